/*
 * Runs a three-page assistant that picks players for a list, stores the list as a file and mails
 * or prints it. On page 0 the kind handlers keep m_art and m_fenster up to date, and
 * btnWeiterClick uses them to load m_kandidaten. Page 1 passes marked rows between m_kandidaten
 * and m_liste, with zeigeGrids redrawing both tables after a change. btnWeiter1Click settles the
 * file name and prepares the mail fields of page 2, where m_gespeichert and four filled fields
 * decide whether the mail buttons work. Call prepare before btnKaderblattErstellenClick, because
 * it fills the year and age class boxes.
 */
#include "kaderblattassistent.h"

#include "core/calendar.h"
#include "core/clock.h"
#include "core/folders.h"
#include "lists/kaderblattdruck.h"
#include "lists/kaderblattmail.h"
#include "lists/listfiles.h"
#include "lists/scrambler.h"
#include "lists/ui/tadrliste.h"
#include "mail/mailsenden.h"
#include "masterdata/adressdruck.h"
#include "masterdata/clubdata.h"
#include "masterdata/ui/clubpage.h"
#include "report/reportoutput.h"
#include "report/ui/reportpreview.h"
#include "session/session.h"
#include "widgets/caption.h"
#include "widgets/dialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>

namespace kb::ui {
namespace {

// Row backgrounds used by zeigeGrids: light yellow for a marked row, light red for a row already
// taken over. A row with another mark value, or none, is white.
const QColor kMarkiert(255, 255, 170);
const QColor kUebernommen(255, 206, 206);

// Returns the pointer it was given with its type unchanged, so a widget can be created, named and
// assigned in one expression. The object name also matters at run time: mailVorbereiten finds one
// label by it.
template <class T> T *named(T *w, const char *name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

QLabel *panelLabel(QWidget *parent, const char *name) {
    auto *l = named(new QLabel(parent), name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumHeight(22);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QString &hint = {}) {
    auto *b = named(new QPushButton(text, parent), name);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

QLineEdit *edit(QWidget *parent, const char *name, int maxLength) {
    auto *e = named(new QLineEdit(parent), name);
    e->setMaxLength(maxLength);
    return e;
}

// Starts with no rows; zeigeGrids sets the row count and creates the cells. It writes value(c) of
// a row into column c, so the labels below must stay in the order of the fields in a KaderZeile,
// with the mark last.
QTableWidget *grid(QWidget *parent, const char *name) {
    auto *g = named(new QTableWidget(0, kKaderSpalten, parent), name);
    // Every column says what it holds: the fields of a player line, then the mark.
    const QStringList headers = {QStringLiteral("Nr."),
                                 QStringLiteral("Passnr."),
                                 QStringLiteral("Name"),
                                 QStringLiteral("Vorname"),
                                 QStringLiteral("Geb.-Dat."),
                                 QStringLiteral("Spielber. (P)"),
                                 QStringLiteral("Spielber. (F)"),
                                 QStringLiteral("Straße"),
                                 QStringLiteral("PLZ"),
                                 QStringLiteral("Ort"),
                                 QStringLiteral("Telefon 1"),
                                 QStringLiteral("Telefon 2"),
                                 QStringLiteral("Mobil"),
                                 QStringLiteral("Fax"),
                                 QStringLiteral("E-Mail"),
                                 QStringLiteral("Spielber.-Ende"),
                                 QStringLiteral("Spielber. (S)"),
                                 QStringLiteral("Sortierung"),
                                 QStringLiteral("Geschlecht"),
                                 QStringLiteral("Aktiv"),
                                 QStringLiteral("Vertragsspieler"),
                                 QStringLiteral("Kategorie"),
                                 QStringLiteral("Vertrag von"),
                                 QStringLiteral("Vertrag bis"),
                                 QStringLiteral("Markierung")};
    // The width loop below reads headers up to index kKaderSpalten - 1, so a new column needs its
    // label in the list above as well.
    Q_ASSERT(headers.size() == kKaderSpalten);
    g->setHorizontalHeaderLabels(headers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Marks are kept in the row data and shown as background colour, so Qt's own selection is
    // switched off. The current cell still moves with the arrow keys, and eventFilter depends on
    // that for the space bar.
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    g->setFocusPolicy(Qt::StrongFocus);
    g->setColumnWidth(0, 34);
    g->setColumnWidth(1, 70);
    g->setColumnWidth(2, 100);
    g->setColumnWidth(3, 90);
    const QFontMetrics header(g->horizontalHeader()->font());
    // From column 4 on, the width follows the label: its text width plus 16 pixels, but at least
    // 76. A label of 50 pixels gives 76, since 66 is too small, and one of 90 pixels gives 106.
    for (int c = 4; c < kKaderSpalten; ++c)
        g->setColumnWidth(c, std::max(76, header.horizontalAdvance(headers[c]) + 16));
    g->setToolTip(QStringLiteral("Klick oder Leertaste: Spieler markieren / Markierung aufheben"));
    return g;
}

// A value with tabs or line breaks would shift the fields of the list file.
QString einzeilig(const QString &text) {
    QString t = text;
    // Characters are replaced one for one, so the length stays the same: a tab between "A" and "B"
    // gives "A B", and a CR LF pair gives two blanks.
    for (QChar &c : t)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return t;
}

} // namespace

// The three pages are built at once because the handlers reach across them: kopf, for example,
// reads inputs of page 0 and the remark of page 2. The pages get no parent here; page() hands them
// out.
TKaderblatt::TKaderblatt(QWidget *window, Session &session, Umgebung umgebung)
    : QObject(window), m_window(window), m_session(session), m_env(std::move(umgebung)) {
    setObjectName(QStringLiteral("TKaderblatt"));
    m_pages[0] = buildPage0();
    m_pages[1] = buildPage1();
    m_pages[2] = buildPage2();
}

TKaderblatt::~TKaderblatt() = default;

// Gives nullptr for an index outside 0 to 2, so a caller has to be ready for that.
QWidget *TKaderblatt::page(int index) const {
    return index >= 0 && index < 3 ? m_pages[index] : nullptr;
}

QWidget *TKaderblatt::buildPage0() {
    auto *page = named(new QWidget, "PKaderblatt0");
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(6);

    // Left: club, season, stored lists, kind of list.
    auto *left = new QVBoxLayout;
    left->addLayout(buildClubRow(page));
    left->addLayout(buildSeasonRow(page));
    left->addWidget(buildStoredGroup(page));
    left->addWidget(buildKindGroup(page));
    left->addStretch(1);

    // Right: filters, private data, sender.
    auto *right = new QVBoxLayout;
    right->addWidget(buildFilterGroup(page));
    right->addWidget(buildPrivateGroup(page));
    right->addWidget(buildSenderGroup(page));
    right->addStretch(1);

    btnWeiter = button(page, "btnWeiter", QStringLiteral("weiter"), QStringLiteral("Spieler auswählen"));
    btnWeiter->setDefault(false);
    btnWeiter->setMinimumWidth(110);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnWeiter);

    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addLayout(bottom, 1, 0, 1, 2);
    // Spare width is shared out by these factors, 5 parts to the left column and 4 to the right.
    // Row 0 takes the spare height, which keeps the button row at the bottom edge.
    grid->setColumnStretch(0, 5);
    grid->setColumnStretch(1, 4);
    grid->setRowStretch(0, 1);

    connect(btnWeiter, &QPushButton::clicked, this, &TKaderblatt::btnWeiterClick);
    return page;
}

// The two labels are more than display: kopf reads the club name and number for the list file back
// from them. They are filled from the club record at the start and from the file header when a
// stored list is loaded.
QHBoxLayout *TKaderblatt::buildClubRow(QWidget *page) {
    auto *club = new QHBoxLayout;
    club->addWidget(new QLabel(QStringLiteral("Verein"), page));
    lblVereinNr = panelLabel(page, "lblVereinNr");
    lblVereinNr->setMinimumWidth(70);
    lblVerein = panelLabel(page, "lblVerein");
    club->addWidget(lblVereinNr);
    club->addWidget(lblVerein, 1);
    return club;
}

// The text of Panel8 is where this class keeps the chosen season. The arrow handlers read it, work
// out the neighbouring season and write it back, and kopf copies it into the file header.
QHBoxLayout *TKaderblatt::buildSeasonRow(QWidget *page) {
    auto *season = new QHBoxLayout;
    season->addWidget(new QLabel(QStringLiteral("Spielzeit"), page));
    btnSpielzeitZurueck = named(new QToolButton(page), "btnSpielzeitZurueck");
    btnSpielzeitZurueck->setArrowType(Qt::LeftArrow);
    btnSpielzeitZurueck->setToolTip(QStringLiteral("eine Spielzeit zurück"));
    Panel8 = panelLabel(page, "Panel8");
    Panel8->setAlignment(Qt::AlignCenter);
    Panel8->setMinimumWidth(90);
    QFont bold = Panel8->font();
    bold.setBold(true);
    Panel8->setFont(bold);
    btnSpielzeitVor = named(new QToolButton(page), "btnSpielzeitVor");
    btnSpielzeitVor->setArrowType(Qt::RightArrow);
    btnSpielzeitVor->setToolTip(QStringLiteral("eine Spielzeit weiter"));
    for (QToolButton *b : {btnSpielzeitZurueck, btnSpielzeitVor})
        b->setFocusPolicy(Qt::StrongFocus);
    season->addWidget(btnSpielzeitZurueck);
    season->addWidget(Panel8);
    season->addWidget(btnSpielzeitVor);
    season->addStretch(1);

    connect(btnSpielzeitZurueck, &QToolButton::clicked, this, &TKaderblatt::btnSpielzeitZurueckClick);
    connect(btnSpielzeitVor, &QToolButton::clicked, this, &TKaderblatt::btnSpielzeitVorClick);
    return season;
}

// Stored lists of the export or the archive folder.
QGroupBox *TKaderblatt::buildStoredGroup(QWidget *page) {
    auto *stored =
        named(new QGroupBox(QStringLiteral(" gespeicherte Meldung laden "), page), "pnlMeldungLaden");
    auto *storedRow = new QHBoxLayout(stored);
    btnIVerz = named(new QToolButton(stored), "btnIVerz");
    btnIVerz->setText(QStringLiteral("Export"));
    btnIVerz->setToolTip(QStringLiteral("Meldungen im Export-Verzeichnis"));
    btnAVerz = named(new QToolButton(stored), "btnAVerz");
    btnAVerz->setText(QStringLiteral("Archiv"));
    btnAVerz->setToolTip(QStringLiteral("Meldungen im Archiv-Verzeichnis"));
    // The button group makes the two folder buttons exclusive, so checking one releases the other.
    auto *folderGroup = new QButtonGroup(this);
    for (QToolButton *b : {btnIVerz, btnAVerz}) {
        b->setCheckable(true);
        b->setFocusPolicy(Qt::StrongFocus);
        folderGroup->addButton(b);
        storedRow->addWidget(b);
    }
    storedRow->addWidget(new QLabel(QStringLiteral("Meldung"), stored));
    cmbMeldungLaden = named(new QComboBox(stored), "cmbMeldungLaden");
    // The width of the box depends on this minimum length instead of its entries, so a long file
    // name does not push the page wider.
    cmbMeldungLaden->setMinimumContentsLength(12);
    cmbMeldungLaden->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    storedRow->addWidget(cmbMeldungLaden, 1);

    // clicked does not fire on setChecked, so code that checks a folder button has to call the
    // handler itself to fill the list, as btnKaderblattErstellenClick does.
    connect(btnIVerz, &QToolButton::clicked, this, &TKaderblatt::btnIVerzClick);
    connect(btnAVerz, &QToolButton::clicked, this, &TKaderblatt::btnAVerzClick);
    // activated reports a choice made by the user. Resetting the box to -1 in listeMeldungen
    // therefore does not start loading a file.
    connect(cmbMeldungLaden, &QComboBox::activated, this, &TKaderblatt::cmbMeldungLadenClick);
    return stored;
}

// The kind of list: any players, birth years, a league's age class and key, an age class.
QGroupBox *TKaderblatt::buildKindGroup(QWidget *page) {
    auto *kind = named(new QGroupBox(QStringLiteral(" Spielerkaderblatt erstellen "), page), "pnlArt");
    auto *kindGrid = new QGridLayout(kind);
    kindGrid->setVerticalSpacing(4);
    chkMeldSpieler = named(new QRadioButton(QStringLiteral("  für beliebige Spieler eines Vereins"), kind),
                           "chkMeldSpieler");
    chkMeldJahrgang = named(new QRadioButton(QStringLiteral(" für Jahrgang"), kind), "chkMeldJahrgang");
    chkMeldStaffel = named(new QRadioButton(QStringLiteral(" für Staffel"), kind), "chkMeldStaffel");
    chkMeldAltersklasse =
        named(new QRadioButton(QStringLiteral(" für Altersklasse"), kind), "chkMeldAltersklasse");
    // One button group joins the four kinds, so exactly one can be selected at a time. Its ids are
    // not used; the handlers record the kind as 1 to 4 in m_art.
    auto *kindButtons = new QButtonGroup(this);
    for (QRadioButton *r : {chkMeldSpieler, chkMeldJahrgang, chkMeldStaffel, chkMeldAltersklasse}) {
        kindButtons->addButton(r);
        // The captions stay whole however narrow the window gets.
        r->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    kindGrid->addWidget(chkMeldSpieler, 0, 0, 1, 5);

    kindGrid->addWidget(chkMeldJahrgang, 1, 0);
    kindGrid->addWidget(new QLabel(QStringLiteral("von"), kind), 1, 1, Qt::AlignRight);
    cmbJahrgangVon = named(new QComboBox(kind), "cmbJahrgangVon");
    kindGrid->addWidget(cmbJahrgangVon, 1, 2);
    kindGrid->addWidget(new QLabel(QStringLiteral("bis"), kind), 1, 3, Qt::AlignRight);
    cmbJahrgangBis = named(new QComboBox(kind), "cmbJahrgangBis");
    kindGrid->addWidget(cmbJahrgangBis, 1, 4);

    kindGrid->addWidget(chkMeldStaffel, 2, 0);
    kindGrid->addWidget(new QLabel(QStringLiteral("Staffel"), kind), 2, 1, Qt::AlignRight);
    edStaffel = edit(kind, "edStaffel", 40);
    kindGrid->addWidget(edStaffel, 2, 2, 1, 3);
    kindGrid->addWidget(new QLabel(QStringLiteral("Staffelkennung"), kind), 3, 1, Qt::AlignRight);
    edKennung = edit(kind, "edKennung", 4);
    edKennung->setText(QStringLiteral("0000"));
    // The pattern also accepts empty text. QLineEdit holds back editingFinished while its
    // validator does not accept the input, so with a stricter pattern edKennungExit would not get
    // to run for a cleared field. The limit of four characters comes from edit above.
    edKennung->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edKennung));
    edKennung->setMaximumWidth(60);
    kindGrid->addWidget(edKennung, 3, 2);
    cmbAltersklasse1 = named(new QComboBox(kind), "cmbAltersklasse1");
    // This box is filled once here, while the one for kind 4 is refilled by prepare. Its positions
    // are used directly as class indexes by cmbAltersklasse1Click.
    cmbAltersklasse1->addItems(Kaderliste::altersklassenStaffel());
    kindGrid->addWidget(cmbAltersklasse1, 3, 3, 1, 2);

    kindGrid->addWidget(chkMeldAltersklasse, 4, 0);
    cmbAltersklasse2 = named(new QComboBox(kind), "cmbAltersklasse2");
    kindGrid->addWidget(cmbAltersklasse2, 4, 2, 1, 3);
    kindGrid->setColumnStretch(2, 1);
    kindGrid->setColumnStretch(4, 1);

    // A radio runs its handler only when it becomes selected, also when selected by the program.
    const auto onSelected = [this](QRadioButton *r, void (TKaderblatt::*slot)()) {
        connect(r, &QRadioButton::toggled, this, [this, slot](bool on) {
            if (on)
                (this->*slot)();
        });
    };
    onSelected(chkMeldSpieler, &TKaderblatt::chkMeldSpielerClick);
    onSelected(chkMeldJahrgang, &TKaderblatt::cmbJahrgangBisClick);
    onSelected(chkMeldStaffel, &TKaderblatt::chkMeldStaffelClick);
    onSelected(chkMeldAltersklasse, &TKaderblatt::chkMeldAltersklasseClick);
    // The four boxes use activated, which ignores changes made by the program. cmbJahrgangBisClick
    // can therefore correct both year boxes with setCurrentIndex without being called again by
    // them.
    connect(cmbJahrgangVon, &QComboBox::activated, this, &TKaderblatt::cmbJahrgangBisClick);
    connect(cmbJahrgangBis, &QComboBox::activated, this, &TKaderblatt::cmbJahrgangBisClick);
    connect(cmbAltersklasse1, &QComboBox::activated, this, &TKaderblatt::cmbAltersklasse1Click);
    connect(cmbAltersklasse2, &QComboBox::activated, this, &TKaderblatt::cmbAltersklasse2Click);
    // textEdited reacts to typing but not to setText. Filling these fields from a stored list
    // therefore does not switch the kind to Staffel.
    connect(edStaffel, &QLineEdit::textEdited, this, &TKaderblatt::edStaffelKeyPress);
    connect(edKennung, &QLineEdit::textEdited, this, &TKaderblatt::edStaffelKeyPress);
    connect(edKennung, &QLineEdit::editingFinished, this, &TKaderblatt::edKennungExit);
    return kind;
}

// Sex and activity of the players offered, kept as the standard.
QGroupBox *TKaderblatt::buildFilterGroup(QWidget *page) {
    auto *filters =
        named(new QGroupBox(QStringLiteral(" Standard für alle Meldungen "), page), "pnlStandard");
    auto *filterGrid = new QGridLayout(filters);
    filterGrid->setVerticalSpacing(2);
    chkFrau = named(new QRadioButton(QStringLiteral("weiblich"), filters), "chkFrau");
    chkMann = named(new QRadioButton(QStringLiteral("männlich"), filters), "chkMann");
    chkFrauMann = named(new QRadioButton(QStringLiteral("alle"), filters), "chkFrauMann");
    chkMAktiv = named(new QRadioButton(QStringLiteral("aktiv"), filters), "chkMAktiv");
    chkMNichtAktiv = named(new QRadioButton(QStringLiteral("nicht aktiv"), filters), "chkMNichtAktiv");
    chkMAktivAlle = named(new QRadioButton(QStringLiteral("alle"), filters), "chkMAktivAlle");
    m_geschlecht = new QButtonGroup(this);
    m_aktiv = new QButtonGroup(this);
    // The ids run from 0 to 2 in the order of the braces and double as the grid column. They are
    // also the values kept in the stored defaults and handed to the player query, so changing the
    // order would change the meaning of settings already saved.
    int id = 0;
    for (QRadioButton *r : {chkFrau, chkMann, chkFrauMann}) {
        m_geschlecht->addButton(r, id);
        filterGrid->addWidget(r, 0, id++);
    }
    // Counting starts again at 0 because the activity group has its own ids, separate from those
    // for the sex.
    id = 0;
    for (QRadioButton *r : {chkMAktiv, chkMNichtAktiv, chkMAktivAlle}) {
        m_aktiv->addButton(r, id);
        filterGrid->addWidget(r, 1, id++);
    }
    btnStandardSpeichern = button(filters, "btnStandardSpeichern", QStringLiteral("als Standard speichern"),
                                  standardSpeichernHint);
    filterGrid->addWidget(btnStandardSpeichern, 2, 0, 1, 3, Qt::AlignRight);

    connect(btnStandardSpeichern, &QPushButton::clicked, this, &TKaderblatt::btnStandardSpeichernClick);
    return filters;
}

QGroupBox *TKaderblatt::buildPrivateGroup(QWidget *page) {
    auto *privat = named(new QGroupBox(QStringLiteral(" private Daten exportieren "), page), "pnlPrivat");
    auto *privatGrid = new QGridLayout(privat);
    auto *privatRow = new QVBoxLayout;
    privatGrid->addLayout(privatRow, 0, 0);
    chkPrivatExport = named(new QRadioButton(QStringLiteral("exportieren"), privat), "chkPrivatExport");
    chkPrivatNichtExport =
        named(new QRadioButton(QStringLiteral("nicht exportieren"), privat), "chkPrivatNichtExport");
    m_privat = new QButtonGroup(this);
    // The ids are stored with the defaults, and btnMeldungSpeichernClick tests for id 1 to leave
    // the private data out of the file. The numbers must therefore stay with their buttons.
    m_privat->addButton(chkPrivatExport, 0);
    m_privat->addButton(chkPrivatNichtExport, 1);
    privatRow->addWidget(chkPrivatExport);
    privatRow->addWidget(chkPrivatNichtExport);
    auto *privatNote = new QLabel(QStringLiteral("Anschrift, Telefon, \nFax, Email-Adresse"), privat);
    privatNote->setEnabled(false);
    privatGrid->addWidget(privatNote, 0, 1, Qt::AlignRight);
    privatGrid->setColumnStretch(1, 1);
    return privat;
}

// Who made the list: name, address and ways to reach them.
QGroupBox *TKaderblatt::buildSenderGroup(QWidget *page) {
    auto *sender =
        named(new QGroupBox(QStringLiteral("  Meldung wurde erstellt von  "), page), "pnlAbsender");
    auto *form = new QGridLayout(sender);
    form->setVerticalSpacing(4);
    // Each entry holds the address of a member pointer, so the loop below can create the input and
    // store it in that member. The number is the greatest text length in characters, not a width
    // in pixels.
    const struct {
        QLineEdit **field;
        const char *name;
        const char *label;
        int width;
    } fields[] = {{&edMeldName, "edMeldName", "Name", 60},
                  {&edMeldStrasse, "edMeldStrasse", "Straße", 40},
                  {&edMeldOrt, "edMeldOrt", "PLZ, Ort", 50},
                  {&edMeldTelPriv, "edMeldTelPriv", "Telefon privat", 30},
                  {&edMeldTelGesch, "edMeldTelGesch", "Telefon geschäftl.", 30},
                  {&edMeldTelMobil, "edMeldTelMobil", "Mobil", 30},
                  {&edMeldTelFax, "edMeldTelFax", "Fax", 30},
                  {&edMeldEMail, "edMeldEMail", "E-Mail", 60}};
    int row = 0;
    for (const auto &f : fields) {
        *f.field = edit(sender, f.name, f.width);
        // Some labels contain letters such as ß and ä, so they must be read as UTF-8. The object
        // names are plain ASCII, which is why named can read them as Latin-1.
        auto *label = new QLabel(QString::fromUtf8(f.label), sender);
        label->setBuddy(*f.field);
        form->addWidget(label, row, 0);
        form->addWidget(*f.field, row++, 1);
    }
    return sender;
}

QWidget *TKaderblatt::buildPage1() {
    auto *page = named(new QWidget, "PKaderblatt1");
    auto *layout = new QGridLayout(page);
    layout->setContentsMargins(12, 8, 12, 8);
    lblMeldung = named(new QLabel(page), "lblMeldung");
    QFont f = lblMeldung->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setBold(true);
    lblMeldung->setFont(f);
    // Below the title: the register players that are never offered, so none is missed without a word.
    lblNichtAngeboten = named(new QLabel(page), "lblNichtAngeboten");
    lblNichtAngeboten->setWordWrap(true);
    lblNichtAngeboten->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblNichtAngeboten->setStyleSheet(QStringLiteral("QLabel { color: rgb(140, 0, 0); }"));
    // Stays hidden until btnWeiterClick has a text for it; an empty text hides it again there.
    lblNichtAngeboten->hide();
    auto *titel = new QVBoxLayout;
    titel->addWidget(lblMeldung);
    titel->addWidget(lblNichtAngeboten);
    layout->addLayout(titel, 0, 0, 1, 3);

    // Builds one side of the page: a title with the two mark buttons above the table. It returns
    // the layout together with the buttons, because the caller still has to place the one and
    // connect the others to the handlers of that particular table.
    const auto gridColumn = [&](const QString &title, QTableWidget *g, const char *mark, const char *unmark) {
        auto *box = new QVBoxLayout;
        auto *head = new QHBoxLayout;
        head->addWidget(caption(title, page), 1);
        auto *all = button(page, mark, QStringLiteral("alle"), QStringLiteral("alles markieren"));
        auto *none = button(page, unmark, QStringLiteral("keine"), QStringLiteral("Markierung entfernen"));
        for (QPushButton *b : {all, none}) {
            b->setMaximumWidth(70);
            head->addWidget(b);
        }
        box->addLayout(head);
        box->addWidget(g, 1);
        // Routes key presses of the table through eventFilter, which is where the space bar gets
        // its meaning.
        g->installEventFilter(this);
        return std::pair{box, std::pair{all, none}};
    };
    LG1 = grid(page, "LG1");
    LG2 = grid(page, "LG2");
    auto [box1, buttons1] =
        gridColumn(QStringLiteral("Spieler aus Stammdaten"), LG1, "btnMark1", "btnMarkLoesch1");
    auto [box2, buttons2] =
        gridColumn(QStringLiteral("Spieler für Meldung"), LG2, "btnMark2", "btnMarkLoesch2");
    layout->addLayout(box1, 1, 0);
    layout->addLayout(box2, 1, 2);

    auto *middle = new QVBoxLayout;
    middle->addStretch(1);
    btnSpielerUebernehmen =
        button(page, "btnSpielerUebernehmen", QStringLiteral("markierte\nSpieler\nübernehmen"),
               QStringLiteral("markierte Spieler in die Meldung übernehmen"));
    btnSpielerEntfernen = button(page, "btnSpielerEntfernen", QStringLiteral("markierte\nSpieler\nentfernen"),
                                 QStringLiteral("markierte Spieler aus der Meldung entfernen"));
    btnSpielerUebernehmen->setIcon(page->style()->standardIcon(QStyle::SP_ArrowRight));
    btnSpielerEntfernen->setIcon(page->style()->standardIcon(QStyle::SP_ArrowLeft));
    middle->addWidget(btnSpielerUebernehmen);
    middle->addSpacing(16);
    middle->addWidget(btnSpielerEntfernen);
    middle->addStretch(1);
    layout->addLayout(middle, 1, 1);

    auto *bottom = new QHBoxLayout;
    btnZurueck = button(page, "btnZurueck", QStringLiteral("zurück"));
    btnWeiter1 = button(page, "btnWeiter1", QStringLiteral("weiter"));
    for (QPushButton *b : {btnZurueck, btnWeiter1})
        b->setMinimumWidth(110);
    bottom->addWidget(btnZurueck);
    bottom->addStretch(1);
    bottom->addWidget(btnWeiter1);
    layout->addLayout(bottom, 2, 0, 1, 3);
    // The two tables share the spare width equally. Column 1 with the transfer buttons has no
    // stretch and stays as narrow as its content.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(1, 1);

    connect(LG1, &QTableWidget::cellClicked, this, &TKaderblatt::LG1ClickCell);
    connect(LG2, &QTableWidget::cellClicked, this, &TKaderblatt::LG2ClickCell);
    connect(buttons1.first, &QPushButton::clicked, this, &TKaderblatt::btnMark1Click);
    connect(buttons1.second, &QPushButton::clicked, this, &TKaderblatt::btnMarkLoesch1Click);
    connect(buttons2.first, &QPushButton::clicked, this, &TKaderblatt::btnMark2Click);
    connect(buttons2.second, &QPushButton::clicked, this, &TKaderblatt::btnMarkLoesch2Click);
    connect(btnSpielerUebernehmen, &QPushButton::clicked, this, &TKaderblatt::btnSpielerUebernehmenClick);
    connect(btnSpielerEntfernen, &QPushButton::clicked, this, &TKaderblatt::btnSpielerEntfernenClick);
    connect(btnZurueck, &QPushButton::clicked, this, &TKaderblatt::btnZurueckClick);
    connect(btnWeiter1, &QPushButton::clicked, this, &TKaderblatt::btnWeiter1Click);
    return page;
}

QWidget *TKaderblatt::buildPage2() {
    auto *page = named(new QWidget, "PKaderblatt2");
    auto *layout = new QGridLayout(page);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setHorizontalSpacing(14);

    auto *left = new QVBoxLayout;
    left->addWidget(caption(QStringLiteral("Bemerkung"), page));
    // The limit also cuts text set by the program, so the remark that btnWeiter1Click composes
    // from date and title is held to 255 characters too.
    edBemerkung = edit(page, "edBemerkung", 255);
    left->addWidget(edBemerkung);
    auto *note = new QLabel(
        QStringLiteral("Tragen Sie hier einen beliebigen Text \nzur Information des Empfängers der "
                       "Kaderblatt ein \n(maximal 255 Zeichen)"),
        page);
    note->setEnabled(false);
    left->addWidget(note);
    left->addSpacing(8);
    left->addWidget(new QLabel(QStringLiteral("Die Meldung wird im Export-Verzeichnis"), page));
    lblExportVerz = panelLabel(page, "lblExportVerz");
    lblExportVerz->setWordWrap(true);
    left->addWidget(lblExportVerz);
    left->addWidget(new QLabel(QStringLiteral("unter dem Namen"), page));
    // This label carries the file name that is really used: listenPfad and
    // btnMeldungSpeichernClick read its text. Changing how the name is displayed here would change
    // the path of the file.
    pnlDateiname = panelLabel(page, "pnlDateiname");
    QFont bold = pnlDateiname->font();
    bold.setBold(true);
    pnlDateiname->setFont(bold);
    left->addWidget(pnlDateiname);
    left->addWidget(new QLabel(QStringLiteral("gespeichert"), page));
    left->addSpacing(8);
    auto *buttons = new QHBoxLayout;
    btnMeldungSpeichern = button(page, "btnMeldungSpeichern", QStringLiteral("Kaderblatt\nspeichern"),
                                 QStringLiteral("Spielerkaderblatt speichern"));
    btnMeldungDrucken = button(page, "btnMeldungDrucken", QStringLiteral("Kaderblatt\ndrucken"),
                               QStringLiteral("Spielerkaderblatt drucken"));
    btnAdressListeDrucken = button(page, "btnAdressListeDrucken", QStringLiteral("Adressliste\ndrucken"),
                                   QStringLiteral("Adressliste aus Spielerkaderblatt drucken"));
    btnMeldungSpeichern->setIcon(page->style()->standardIcon(QStyle::SP_DialogSaveButton));
    for (QPushButton *b : {btnMeldungSpeichern, btnMeldungDrucken, btnAdressListeDrucken}) {
        b->setMinimumHeight(48);
        buttons->addWidget(b);
    }
    left->addLayout(buttons);
    left->addStretch(1);
    btnZurueck2 = button(page, "btnZurueck2", QStringLiteral("zurück"));
    btnZurueck2->setMinimumWidth(110);
    auto *back = new QHBoxLayout;
    back->addWidget(btnZurueck2);
    back->addStretch(1);
    left->addLayout(back);

    layout->addLayout(left, 0, 0);
    layout->addWidget(buildMailGroup(page), 0, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);

    connect(btnMeldungSpeichern, &QPushButton::clicked, this, &TKaderblatt::btnMeldungSpeichernClick);
    connect(btnMeldungDrucken, &QPushButton::clicked, this, &TKaderblatt::btnMeldungDruckenClick);
    connect(btnAdressListeDrucken, &QPushButton::clicked, this, &TKaderblatt::btnAdressListeDruckenClick);
    connect(btnZurueck2, &QPushButton::clicked, this, &TKaderblatt::btnZurueck2Click);
    return page;
}

QWidget *TKaderblatt::buildMailGroup(QWidget *parent) {
    auto *group =
        named(new QGroupBox(QStringLiteral(" Spielerkaderblatt per EMail versenden "), parent), "pnlMail");
    auto *form = new QGridLayout(group);
    form->setVerticalSpacing(4);
    // Counts the form rows while the group is built. Each block below takes the current row and
    // moves on, so a new line can be inserted without renumbering those after it.
    int row = 0;
    // Without a mail program the page says so first, before any word on sending or attaching.
    auto *keinProgramm =
        named(new QLabel(KaderblattMail::ListMailTexts::keinMailprogramm, group), "lblKeinMailprogramm");
    keinProgramm->setWordWrap(true);
    keinProgramm->setToolTip(
        QStringLiteral("Speichern Sie das Kaderblatt und versenden Sie die Datei mit Ihrem "
                       "E-Mail-Zugang als Anlage."));
    keinProgramm->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); font-weight: bold;"));
    keinProgramm->hide();
    form->addWidget(keinProgramm, row++, 0, 1, 3);
    // Puts a label and its input into the current row and then advances. The buddy link lets the
    // label stand for the input, for example for a keyboard shortcut.
    const auto line = [&](const QString &label, QWidget *w) {
        auto *l = new QLabel(label, group);
        l->setBuddy(w);
        form->addWidget(l, row, 0);
        form->addWidget(w, row++, 1, 1, 2);
    };
    cmbVerein = named(new QComboBox(group), "cmbVerein");
    cmbFunktion = named(new QComboBox(group), "cmbFunktion");
    cmbEmpfaenger = named(new QComboBox(group), "cmbEmpfaenger");
    for (QComboBox *c : {cmbVerein, cmbFunktion, cmbEmpfaenger}) {
        c->setMinimumContentsLength(16);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    line(QStringLiteral("Verein"), cmbVerein);
    line(QStringLiteral("Funktion"), cmbFunktion);
    line(QStringLiteral("Empfänger auswählen"), cmbEmpfaenger);
    edNameEmpfaenger = edit(group, "edNameEmpfaenger", 80);
    edMailEmpfaenger = edit(group, "edMailEmpfaenger", 80);
    line(QStringLiteral("Name Empfänger"), edNameEmpfaenger);
    line(QStringLiteral("Mail Empfänger"), edMailEmpfaenger);
    form->addWidget(caption(QStringLiteral("Absender"), group), row++, 0, 1, 3);
    edAbsName = edit(group, "edAbsName", 80);
    edAbsMail = edit(group, "edAbsMail", 80);
    line(QStringLiteral("Name"), edAbsName);
    line(QStringLiteral("Mail-Adresse"), edAbsMail);

    lblMeldWarnung = named(new QLabel(Kaderliste::SquadListTexts::nichtGespeichert, group), "lblMeldWarnung");
    lblMeldWarnung->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); font-weight: bold;"));
    form->addWidget(lblMeldWarnung, row++, 0, 1, 3);

    btnMapiSenden =
        button(group, "btnMapiSenden", QStringLiteral("Kaderblatt versenden\n(mit Anlage)"),
               QStringLiteral("Spielerkaderblatt per EMail mit der Kaderblatt-Datei als Anlage versenden"));
    btnStandardSenden =
        button(group, "btnStandardSenden", QStringLiteral("Kaderblatt versenden \n(Standard-Mailprogramm)"),
               QStringLiteral("Spielerkaderblatt per EMail versenden (Standard)"));
    const auto noteLabel = [group](const QString &text) {
        auto *l = new QLabel(text, group);
        l->setWordWrap(true);
        l->setEnabled(false);
        return l;
    };
    // Both buttons start disabled; edAbsNameChange enables them once the list is saved and the
    // mail fields pass the check.
    for (QPushButton *b : {btnMapiSenden, btnStandardSenden}) {
        b->setMinimumHeight(44);
        b->setMinimumWidth(170);
        b->setEnabled(false);
    }
    // The button is placed without advancing the row, because its note goes beside it in column 2;
    // the note then moves the counter on. The second button follows the same pattern.
    form->addWidget(btnMapiSenden, row, 0, 1, 2);
    form->addWidget(noteLabel(QStringLiteral("übergibt die Mail mit der Kaderblatt-Datei als Anlage an das "
                                             "E-Mail-Programm (xdg-email).")),
                    row++, 2);
    form->addWidget(btnStandardSenden, row, 0, 1, 2);
    form->addWidget(
        noteLabel(QStringLiteral("verwendet das Standard-Mailprogramm.\nDie Export-Datei muss als "
                                 "Anlage hinzugefügt werden !")),
        row++, 2);
    form->addWidget(
        noteLabel(QStringLiteral("Zum EMail-Versand muss \n1. eine Internetverbindung bestehen !\n2. "
                                 "die Kaderblatt gespeichert sein !")),
        row++, 0, 1, 3);
    // The counter now points past the last note, so the stretch falls on an empty row that soaks
    // up the spare height and keeps the form at the top.
    form->setRowStretch(row, 1);
    form->setColumnStretch(2, 1);

    // Both filter boxes share one handler, because the recipients depend on the pair and have to
    // be read again when either changes.
    connect(cmbVerein, &QComboBox::activated, this, &TKaderblatt::cmbVereinClick);
    connect(cmbFunktion, &QComboBox::activated, this, &TKaderblatt::cmbVereinClick);
    connect(cmbEmpfaenger, &QComboBox::activated, this, &TKaderblatt::cmbEmpfaengerClick);
    // textChanged is needed here instead of textEdited: choosing a recipient fills two of these
    // fields by program, and the mail buttons must react to that as well.
    for (QLineEdit *e : {edAbsName, edAbsMail, edNameEmpfaenger, edMailEmpfaenger})
        connect(e, &QLineEdit::textChanged, this, &TKaderblatt::edAbsNameChange);
    connect(btnMapiSenden, &QPushButton::clicked, this, &TKaderblatt::btnMapiSendenClick);
    connect(btnStandardSenden, &QPushButton::clicked, this, &TKaderblatt::btnStandardSendenClick);
    return group;
}

// Forgets a loaded list and fills the boxes that depend on the current year. Afterwards the first
// year box stands on its last entry and the second on the first year. With three years the box has
// four entries, so the positions are 3 and 1.
void TKaderblatt::prepare() {
    m_geladen = false;
    lblExportVerz->setText(QDir::toNativeSeparators(m_session.folders().exportDir));
    const QStringList years = Kaderliste::jahrgaenge(Clock::currentYear());
    for (QComboBox *c : {cmbJahrgangVon, cmbJahrgangBis}) {
        c->clear();
        // The empty entry takes position 0, so real years start at position 1. btnWeiterClick
        // relies on this when it treats position 0 or below as no year chosen.
        c->addItem(QString());
        c->addItems(years);
    }
    cmbJahrgangVon->setCurrentIndex(cmbJahrgangVon->count() - 1);
    cmbJahrgangBis->setCurrentIndex(1);
    cmbAltersklasse2->clear();
    cmbAltersklasse2->addItems(Kaderliste::altersklassenAltersklasse());
    cmbAltersklasse2->setCurrentIndex(0);
}

// ---- start and page 0 ----

void TKaderblatt::btnKaderblattErstellenClick() {
    // Starts a new list: checks the club data, fills page 0 from the club record and the saved
    // defaults, and shows it. Incomplete club data lead to the club page instead. A failed load
    // ends the start with a message, before page 0 is shown.
    ClubSettings &settings = m_session.club();
    if (!LizDatenOK(settings.club)) {
        warning(m_window, ClubTexts::caption, ClubTexts::incompleteOnSave);
        return m_env.zeigeVereinsdaten();
    }
    // Without this reset, btnWeiterClick would still take over the players of a list loaded in an
    // earlier run.
    m_geladen = false;
    btnWeiter->setEnabled(true);
    btnIVerz->setChecked(true);
    // Checking the button by program does not fire clicked, so the file list has to be filled by
    // this direct call.
    btnIVerzClick();

    const Result<LizenzRow> row = ClubRepository::load();
    if (!row)
        return error(m_window, ClubTexts::caption, row);
    lblVerein->setText(row->verein);
    lblVereinNr->setText(row->vereinNr);
    // Trimming removes the joining blank when one part is missing: an empty first name and
    // "Muster" give " Muster" and then "Muster". The line with postcode and town works the same
    // way.
    edMeldName->setText(QString(row->vorname + u' ' + row->name).trimmed());
    edMeldStrasse->setText(row->strasse);
    edMeldOrt->setText(QString(row->plz + u' ' + row->ort).trimmed());
    edMeldTelPriv->setText(row->telefonP);
    edMeldTelGesch->setText(row->telefonG);
    edMeldTelMobil->setText(row->mobil);
    edMeldTelFax->setText(row->fax);
    edMeldEMail->setText(row->email);

    cmbAltersklasse1->setCurrentIndex(0);
    // Setting the index does not fire activated, hence the direct call. It also selects the kind
    // Staffel, so m_art is 3 and m_fenster belongs to position 0 before the user touches anything.
    cmbAltersklasse1Click();
    Panel8->setText(Kaderliste::startSpielzeit(Clock::today()));

    const ListDefaults &d = settings.listDefaults;
    // button() gives null for an id that no button has. A stored value outside the known ids then
    // leaves the selection as it is; the same holds for the two groups below.
    if (QAbstractButton *b = m_geschlecht->button(d.geschlecht))
        b->setChecked(true);
    if (QAbstractButton *b = m_aktiv->button(d.aktiv))
        b->setChecked(true);
    if (QAbstractButton *b = m_privat->button(d.privat))
        b->setChecked(true);

    // Tests the record just loaded, in addition to the settings checked at the beginning. Both
    // name and number must contain more than blanks, otherwise the user is sent to the club page.
    if (!row->verein.trimmed().isEmpty() && !row->vereinNr.trimmed().isEmpty()) {
        m_env.zeigeSeite(0);
        cmbMeldungLaden->setFocus();
        return;
    }
    warning(m_window, Kaderliste::SquadListTexts::titelErstellen, Kaderliste::SquadListTexts::keinVerein);
    m_env.zeigeVereinsdaten();
}

void TKaderblatt::btnSpielzeitZurueckClick() {
    Panel8->setText(Kaderliste::spielzeitZurueck(Panel8->text()));
}

void TKaderblatt::btnSpielzeitVorClick() {
    Panel8->setText(Kaderliste::spielzeitVor(Panel8->text()));
}

// An entry shows the file name and carries the full path as its data, which cmbMeldungLadenClick
// reads. Folder and name are joined without a separator, so the folder must end with one. Position
// -1 leaves the box without a choice.
void TKaderblatt::listeMeldungen(const QString &folder) {
    cmbMeldungLaden->clear();
    for (const QString &name : listFileNames(folder))
        cmbMeldungLaden->addItem(name, QString(folder + name));
    cmbMeldungLaden->setCurrentIndex(-1);
}

void TKaderblatt::btnIVerzClick() {
    listeMeldungen(m_session.folders().exportDir);
}

void TKaderblatt::btnAVerzClick() {
    listeMeldungen(m_session.folders().archiveDir);
}

void TKaderblatt::cmbMeldungLadenClick(int index) {
    // An index outside the box has no data and gives an empty path, so nothing is loaded.
    const QString path = cmbMeldungLaden->itemData(index).toString();
    if (path.isEmpty())
        return;
    // The flag tells btnWeiterClick to preselect the players held in m_gelesen. Both failure
    // branches take it back, because m_gelesen may still hold the table of a list read earlier.
    m_geladen = true;
    Result<MeldungTabelle> read = MeldungLesen(path, listFileKey());
    if (!read) {
        m_geladen = false;
        return error(m_window, ListFileTexts::ladenTitel, read);
    }
    // The check against the club's own number comes before the first input is changed. A refused
    // file therefore leaves the fields of the page as they were.
    if (Status s = pruefeVereinsnummer(read.value(), m_session.club().club.number); !s.ok()) {
        m_geladen = false;
        return error(m_window, ListFileTexts::ladenTitel, s);
    }
    // The table has to outlive this method: its header fills the fields now, but its players are
    // matched against the candidates later, in btnWeiterClick.
    m_gelesen = read.value();
    const MeldungTabelle &t = m_gelesen;
    lblVerein->setText(t.kopf(KopfZeile::Verein));
    lblVereinNr->setText(t.kopf(KopfZeile::Vereinsnummer));
    edStaffel->setText(t.kopf(KopfZeile::Staffel));
    edKennung->setText(t.kopf(KopfZeile::Kennung).left(4));
    Panel8->setText(t.kopf(KopfZeile::Spielzeit));
    const std::pair<QLineEdit *, int> sender[] = {
        {edMeldName, KopfZeile::Name},         {edMeldStrasse, KopfZeile::Strasse},
        {edMeldOrt, KopfZeile::Ort},           {edMeldTelPriv, KopfZeile::TelefonP},
        {edMeldTelGesch, KopfZeile::TelefonG}, {edMeldTelMobil, KopfZeile::TelMobil},
        {edMeldTelFax, KopfZeile::Fax},        {edMeldEMail, KopfZeile::EMail},
        {edBemerkung, KopfZeile::Bemerkung}};
    for (const auto &[field, line] : sender)
        field->setText(t.kopf(line));
    // A year from the file that is not in the box gives -1 from findText, and the box then keeps
    // its present value.
    for (const auto &[combo, line] : {std::pair{cmbJahrgangVon, int(KopfZeile::JahrgangVon)},
                                      std::pair{cmbJahrgangBis, int(KopfZeile::JahrgangBis)}})
        if (const int i = combo->findText(t.kopf(line), Qt::MatchExactly); i >= 0)
            combo->setCurrentIndex(i);

    // The kind is stored as a digit with the same meaning as m_art: 1 any players, 2 birth years,
    // 3 Staffel, 4 age class. Another value leaves the present kind selected.
    const QString art = t.kopf(KopfZeile::Art).trimmed();
    bool ok = false;
    const int klasse = t.kopf(KopfZeile::Altersklasse).trimmed().toInt(&ok);
    if (art == u"1") {
        // Here and for the other kinds the handler is called in addition to selecting the radio.
        // toggled stays silent when that radio was already on, so a second list of the same kind
        // would otherwise keep the m_fenster of the first.
        waehle(chkMeldSpieler);
        chkMeldSpielerClick();
    } else if (art == u"2") {
        waehle(chkMeldJahrgang);
        cmbJahrgangBisClick();
    } else if (art == u"3") {
        waehle(chkMeldStaffel);
        // The number is a position in the box and is used if it converts and lies inside: with
        // five entries, 0 to 4 pass, while 5 or a text leave the box alone. The box must be set
        // before the handler, which reads its index.
        if (t.hatAltersklasse() && ok && klasse >= 0 && klasse < cmbAltersklasse1->count()) {
            cmbAltersklasse1->setCurrentIndex(klasse);
            cmbAltersklasse1Click();
        }
    } else if (art == u"4") {
        waehle(chkMeldAltersklasse);
        if (t.hatAltersklasse() && ok && klasse >= 0 && klasse < cmbAltersklasse2->count()) {
            cmbAltersklasse2->setCurrentIndex(klasse);
            cmbAltersklasse2Click();
        }
    }
}

// Selecting a radio that is already on emits no toggled, and this ends the circle between handlers
// and radios. Choosing a year, for example, runs cmbJahrgangBisClick, which selects its radio;
// that may run the handler a second time, but the next call here changes nothing.
void TKaderblatt::waehle(QRadioButton *radio) {
    radio->setChecked(true);
}

void TKaderblatt::chkMeldSpielerClick() {
    // m_art and m_fenster are set together in this and the other kind handlers. btnWeiterClick
    // queries with m_fenster and checks the inputs by m_art, so the two must describe the same
    // choice.
    m_art = 1;
    m_fenster = Kaderliste::fensterBeliebig(Clock::currentYear());
}

// Serves both year boxes and the radio for birth years. The two positions go through jahrgangRegel
// and are written back first; the window is then made from the texts, so it matches the corrected
// pair on screen.
void TKaderblatt::cmbJahrgangBisClick() {
    const Kaderliste::JahrgangPositionen p =
        Kaderliste::jahrgangRegel({cmbJahrgangVon->currentIndex(), cmbJahrgangBis->currentIndex()});
    cmbJahrgangVon->setCurrentIndex(p.von);
    cmbJahrgangBis->setCurrentIndex(p.bis);
    m_art = 2;
    m_fenster = Kaderliste::fensterJahrgang(cmbJahrgangVon->currentText(), cmbJahrgangBis->currentText());
    waehle(chkMeldJahrgang);
}

void TKaderblatt::chkMeldStaffelClick() {
    cmbAltersklasse1Click();
}

void TKaderblatt::cmbAltersklasse1Click() {
    m_art = 3;
    // A box without a selection reports -1, which is raised to 0 and treated like the first entry.
    m_fenster = Kaderliste::fensterAltersklasse(qMax(0, cmbAltersklasse1->currentIndex()));
    waehle(chkMeldStaffel);
}

void TKaderblatt::chkMeldAltersklasseClick() {
    cmbAltersklasse2Click();
}

void TKaderblatt::cmbAltersklasse2Click() {
    m_art = 4;
    // The kind-4 list has no "beliebig": its positions are one below the class indexes.
    m_fenster = Kaderliste::fensterAltersklasse(qMax(0, cmbAltersklasse2->currentIndex()) + 1);
    waehle(chkMeldAltersklasse);
}

// Typing a Staffel or its number selects that kind. The rest follows from the radio, whose toggled
// signal runs chkMeldStaffelClick and so sets m_art and m_fenster.
void TKaderblatt::edStaffelKeyPress() {
    waehle(chkMeldStaffel);
}

void TKaderblatt::edKennungExit() {
    edKennung->setText(Kaderliste::kennungAuffuellen(edKennung->text()));
}

void TKaderblatt::btnStandardSpeichernClick() {
    // checkedId() is -1 when no button of the group is on. That is passed on as an empty optional,
    // so that -1 cannot be taken for a choice.
    const auto checked = [](QButtonGroup *g) -> std::optional<int> {
        return g->checkedId() >= 0 ? std::optional<int>(g->checkedId()) : std::nullopt;
    };
    // The ui:: prefix selects the free function. Without it the name would resolve to this method
    // itself, whose parameters do not fit.
    ui::btnStandardSpeichernClick(m_window, m_session.club().listDefaults, checked(m_geschlecht),
                                  checked(m_aktiv), checked(m_privat));
}

// Builds page 1 from scratch: both lists are emptied, the inputs checked, the candidates read and
// the title composed. Going back and forward again therefore discards the players chosen so far,
// which is why btnZurueckClick asks first. The page changes at the very end, so a failed check or
// query leaves the user on page 0.
void TKaderblatt::btnWeiterClick() {
    m_kandidaten.clear();
    m_liste.clear();
    zeigeGrids();
    // Position 0 is the empty entry and -1 means no selection; in both cases there is no starting
    // year for kind 2.
    if (m_art == 2 && cmbJahrgangVon->currentIndex() <= 0) {
        warning(m_window, Kaderliste::SquadListTexts::titelErstellen,
                Kaderliste::SquadListTexts::keinJahrgang);
        cmbJahrgangVon->setFocus();
        return;
    }
    if (m_art == 3 && edStaffel->text().trimmed().isEmpty()) {
        warning(m_window, Kaderliste::SquadListTexts::titelErstellen,
                Kaderliste::SquadListTexts::keineStaffel);
        edStaffel->setFocus();
        return;
    }
    // Brings the number into its stored form before the title below reads it, whether or not the
    // field has lost the focus.
    edKennungExit();
    Result<QList<KaderZeile>> candidates =
        Kaderliste::kandidaten(m_fenster, m_geschlecht->checkedId(), m_aktiv->checkedId());
    if (!candidates)
        return error(m_window, Kaderliste::SquadListTexts::titelErstellen, candidates);
    m_kandidaten = candidates.value();
    const Result<Kaderliste::Unvollstaendige> incomplete = Kaderliste::unvollstaendigeSpieler();
    if (!incomplete)
        return error(m_window, Kaderliste::SquadListTexts::titelErstellen, incomplete);
    // The note lists register players who are not offered. An empty text means there is nothing to
    // report, and the next line then hides the label.
    lblNichtAngeboten->setText(Kaderliste::SquadListTexts::nichtAngeboten(incomplete.value()));
    lblNichtAngeboten->setVisible(!lblNichtAngeboten->text().isEmpty());

    Kaderliste::TitelAngaben t;
    t.art = m_art;
    t.jahrgangVon = cmbJahrgangVon->currentText();
    t.jahrgangBis = cmbJahrgangBis->currentIndex() > 0 ? cmbJahrgangBis->currentText() : QString();
    t.staffel = edStaffel->text();
    t.kennung = edKennung->text();
    t.altersklasse = cmbAltersklasse2->currentText();
    lblMeldung->setText(Kaderliste::titel(t));

    zeigeGrids();
    // For a loaded list, its players are marked among the fresh candidates and moved by the same
    // handler as a click on the button. The candidates must be in place first, because the marks
    // are set on their rows. If no candidate ends up marked, the user sees that handler's warning.
    if (m_geladen) {
        Kaderliste::markiereGeladene(m_kandidaten, m_gelesen);
        btnSpielerUebernehmenClick();
    }
    m_env.zeigeSeite(1);
    LG1->setFocus();
}

// ---- page 1 ----

void TKaderblatt::zeigeGrids() {
    // Redraws one table from its list, which holds the truth; the table is just a picture of it.
    // Row r of the table is entry r of the list, and the click handlers depend on that when they
    // use a table row as list index. Sorting in the table would break this link.
    const auto fill = [](QTableWidget *g, const QList<KaderZeile> &rows) {
        g->setUpdatesEnabled(false);
        g->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            const QString &mark = rows[r].value(kMarkSpalte);
            const QColor colour = mark == Mark::markiert      ? kMarkiert
                                  : mark == Mark::uebernommen ? kUebernommen
                                                              : QColor(Qt::white);
            for (int c = 0; c < kKaderSpalten; ++c) {
                // Cells are created once and reused afterwards. When a table grows from 20 to 25
                // rows, new items are made for the 5 added rows and the others just get new text
                // and colours.
                QTableWidgetItem *item = g->item(r, c);
                if (!item) {
                    item = new QTableWidgetItem;
                    g->setItem(r, c, item);
                }
                item->setText(rows[r].value(c));
                item->setBackground(colour);
                // The text colour is fixed because the backgrounds are: with a dark desktop theme
                // the default light text would be hard to read on white or pale yellow.
                item->setForeground(QColor(Qt::black));
                if (c == 0)
                    item->setTextAlignment(Qt::AlignCenter);
            }
        }
        g->setUpdatesEnabled(true);
    };
    fill(LG1, m_kandidaten);
    fill(LG2, m_liste);
}

bool TKaderblatt::listeLeer() const {
    // The list also counts as empty when its first row has no pass number. Later rows are not
    // looked at.
    return m_liste.isEmpty() || m_liste.first().value(Feld::Passnummer).isEmpty();
}

void TKaderblatt::LG1ClickCell(int row, int column) {
    // Besides rows outside the list, this turns away column 0, so a click on the running number
    // does not change the mark. Calls from eventFilter pass column 1 to get through.
    if (row < 0 || row >= m_kandidaten.size() || column <= 0)
        return;
    Kaderliste::markeUmschalten(m_kandidaten[row]);
    zeigeGrids();
}

void TKaderblatt::LG2ClickCell(int row, int column) {
    // Same limits as in LG1ClickCell, applied to the chosen players.
    if (row < 0 || row >= m_liste.size() || column <= 0)
        return;
    Kaderliste::markeUmschalten(m_liste[row]);
    zeigeGrids();
}

void TKaderblatt::btnMark1Click() {
    // Marks are part of the row data, so this and the next three handlers change the list first
    // and then let zeigeGrids show it.
    Kaderliste::alleMarkieren(m_kandidaten, true);
    zeigeGrids();
}

void TKaderblatt::btnMarkLoesch1Click() {
    Kaderliste::alleMarkieren(m_kandidaten, false);
    zeigeGrids();
}

void TKaderblatt::btnMark2Click() {
    Kaderliste::alleMarkieren(m_liste, true);
    zeigeGrids();
}

void TKaderblatt::btnMarkLoesch2Click() {
    Kaderliste::alleMarkieren(m_liste, false);
    zeigeGrids();
}

void TKaderblatt::btnSpielerUebernehmenClick() {
    if (Kaderliste::markierte(m_kandidaten) == 0)
        warning(m_window, Kaderliste::SquadListTexts::titelUebernehmen,
                Kaderliste::SquadListTexts::keineMarkiert);
    // Works on both lists, so both tables are redrawn afterwards. btnWeiterClick calls this method
    // too, to bring in the players of a loaded list.
    Kaderliste::uebernehmen(m_kandidaten, m_liste);
    zeigeGrids();
    LG2->scrollToTop();
}

void TKaderblatt::btnSpielerEntfernenClick() {
    // Takes both lists, because a player leaving the chosen ones also concerns his row among the
    // candidates.
    Kaderliste::entfernen(m_kandidaten, m_liste);
    zeigeGrids();
}

void TKaderblatt::btnZurueckClick() {
    // An empty list can be left without a question. Otherwise the user must agree, since the next
    // btnWeiterClick clears the chosen players.
    if (listeLeer() || question(m_window, Kaderliste::SquadListTexts::zurueckTitel,
                                Kaderliste::SquadListTexts::zurueckFrage, false))
        m_env.zeigeSeite(0);
}

// Enters page 2 with at least one player. Remark, file name and mail fields are made anew each
// time, so a remark typed before going back to page 1 is replaced.
void TKaderblatt::btnWeiter1Click() {
    if (listeLeer())
        return warning(m_window, Kaderliste::SquadListTexts::titelErstellen,
                       Kaderliste::SquadListTexts::keineSpieler);
    btnMapiSenden->setEnabled(false);
    btnStandardSenden->setEnabled(false);
    edBemerkung->setText(formatGermanDate(Clock::today()) + QStringLiteral(", ") + lblMeldung->text());
    // The header is read after the remark has been set. The file name comes from its club number
    // and kind and is fixed here, so repeated saving on page 2 aims at the same name.
    MeldungKopf k = kopf();
    pnlDateiname->setText(meldungDateiname(m_session.folders().exportDir, k.vereinsnummer, artTeil(k)));
    // Also marks the list as not saved, since the players may have changed since the last visit to
    // page 2.
    mailVorbereiten();
    m_env.zeigeSeite(2);
    edBemerkung->setFocus();
}

bool TKaderblatt::eventFilter(QObject *watched, QEvent *event) {
    // The grids are usable from the keyboard: the space bar toggles the mark of the current row.
    if (event->type() == QEvent::KeyPress && (watched == LG1 || watched == LG2) &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        auto *g = static_cast<QTableWidget *>(watched);
        // Without a current cell the row is -1, and the click handlers turn that away.
        const int row = g->currentRow();
        if (watched == LG1)
            LG1ClickCell(row, 1);
        else
            LG2ClickCell(row, 1);
        // Returning true ends the handling of the key, so the table does not act on the space bar
        // as well.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// ---- page 2 ----

int TKaderblatt::altersklassePosition() const {
    // Gives the plain box position for the file header, without the shift by one that
    // cmbAltersklasse2Click applies. cmbMeldungLadenClick puts the same number back into the box,
    // so both sides must use positions. Kinds 1 and 2 have no age class and yield 0.
    if (m_art == 3)
        return qMax(0, cmbAltersklasse1->currentIndex());
    if (m_art == 4)
        return qMax(0, cmbAltersklasse2->currentIndex());
    return 0;
}

// Collects the file header from the inputs of pages 0 and 2. Free text passes through einzeilig so
// that a tab or line break cannot upset the file. Since the widgets are read at call time, saving
// picks up a remark edited shortly before.
MeldungKopf TKaderblatt::kopf() const {
    MeldungKopf k;
    k.art = m_art;
    k.verein = einzeilig(lblVerein->text());
    k.vereinsnummer = einzeilig(lblVereinNr->text());
    k.staffel = einzeilig(edStaffel->text());
    k.kennung = Kaderliste::kennungAuffuellen(edKennung->text());
    k.spielzeit = Panel8->text();
    k.name = einzeilig(edMeldName->text());
    k.strasse = einzeilig(edMeldStrasse->text());
    k.ort = einzeilig(edMeldOrt->text());
    k.telefonP = einzeilig(edMeldTelPriv->text());
    k.telefonG = einzeilig(edMeldTelGesch->text());
    k.telMobil = einzeilig(edMeldTelMobil->text());
    k.fax = einzeilig(edMeldTelFax->text());
    k.email = einzeilig(edMeldEMail->text());
    k.jahrgangVon = cmbJahrgangVon->currentText();
    k.jahrgangBis = cmbJahrgangBis->currentText();
    k.bemerkung = einzeilig(edBemerkung->text());
    k.altersklasse = altersklassePosition();
    return k;
}

QString TKaderblatt::listenPfad() const {
    // Joins folder and name without a separator, so the export folder must end with one. The
    // result is meaningful once btnWeiter1Click has set the name.
    return m_session.folders().exportDir + pnlDateiname->text();
}

void TKaderblatt::btnMeldungSpeichernClick() {
    const QString name = pnlDateiname->text();
    const QString path = listenPfad();
    // The question appears just when a file of that name exists. Without such a file the list is
    // written straight away.
    bool write = true;
    if (fileExistsNoCase(m_session.folders().exportDir, name))
        write = question(m_window, ListFileTexts::speichernTitel, ListFileTexts::ueberschreibenFrage(name),
                         false);
    if (write) {
        // The rows are a working copy that MeldungErstellen may change. They are copied back into
        // m_liste afterwards, so a later print starts from the same values as the file.
        QList<QStringList> rows = Kaderliste::spielerFelder(m_liste);
        // Id 1 stands for not exporting private data. With no button selected the id is -1, and
        // the comparison is false as for id 0.
        const Status s = MeldungErstellen(path, kopf(), rows, m_privat->checkedId() == 1, listFileKey());
        // The grid shows what the file holds (private fields and zero dates emptied).
        for (qsizetype r = 0; r < rows.size() && r < m_liste.size(); ++r)
            for (int c = 0; c < Feld::Anzahl; ++c)
                m_liste[r][c] = rows[r].value(c);
        zeigeGrids();
        // A failed write withdraws the saved state and checks the mail buttons again, so a list
        // that could not be stored cannot be sent. The success lines below are then not reached.
        if (!s.ok()) {
            m_gespeichert = false;
            edAbsNameChange();
            return error(m_window, ListFileTexts::speichernTitel, s);
        }
    }
    // A declined overwrite keeps the existing file as the saved list.
    m_gespeichert = true;
    lblMeldWarnung->hide();
    // The saved state is part of the mail check, so the buttons have to be updated after it
    // changes.
    edAbsNameChange();
    information(m_window, ListFileTexts::speichernTitel,
                Kaderliste::SquadListTexts::gespeichert(m_session.folders().exportDir, name));
}

void TKaderblatt::btnMeldungDruckenClick() {
    Meldungsdruck::Angaben a;
    a.titel = lblMeldung->text();
    a.verein = lblVerein->text();
    a.vereinNr = lblVereinNr->text();
    a.spielzeit = Panel8->text();
    a.name = edMeldName->text();
    a.strasse = edMeldStrasse->text();
    a.ort = edMeldOrt->text();
    a.telPriv = edMeldTelPriv->text();
    a.telGesch = edMeldTelGesch->text();
    a.telMobil = edMeldTelMobil->text();
    a.fax = edMeldTelFax->text();
    a.mail = edMeldEMail->text();
    const QList<QStringList> rows = Kaderliste::spielerFelder(m_liste);
    // The lambda refers to the local rows and data instead of copying them, so it must be run
    // before this method returns.
    runReport(m_window, QStringLiteral("Kaderblatt drucken"),
              [&] { return Meldungsdruck::vorbereiten(m_session.reportContext(), rows, a); });
}

void TKaderblatt::btnAdressListeDruckenClick() {
    // Hands over the pass numbers in the order of the list, not the rows themselves; the remark
    // goes along as text.
    QStringList passnummern;
    for (const KaderZeile &r : m_liste)
        passnummern << r.value(Feld::Passnummer);
    showAdrListe(m_window, m_session, lblVerein->text(), edBemerkung->text(), passnummern);
}

void TKaderblatt::btnZurueck2Click() {
    // No question is needed here: m_liste is left as it is, and btnWeiter1Click leads back to page
    // 2.
    m_env.zeigeSeite(1);
}

// Resets the mail part on entering page 2: recipient filters, recipients, sender from the club
// data and the saved state. A failed read of one filter shows a message and leaves that box empty,
// while the rest is still prepared.
void TKaderblatt::mailVorbereiten() {
    cmbEmpfaenger->clear();
    cmbEmpfaenger->setEnabled(false);
    const auto fillFilter = [this](QComboBox *combo, const Result<QStringList> &values) {
        combo->clear();
        if (!values)
            return error(m_window, KaderblattMail::ListMailTexts::titelVersenden, values);
        combo->addItems(values.value());
        // Position 0 is the starting choice, and cmbVereinClick reads it as no filter. This fits
        // the empty filters passed to AnzeigeMailAdr below.
        combo->setCurrentIndex(0);
    };
    fillFilter(cmbVerein, Adressendruck::vereine());
    fillFilter(cmbFunktion, Adressendruck::funktionen());
    AnzeigeMailAdr(QString(), QString());
    const ClubData &club = m_session.club().club;
    edAbsName->setText(club.contactName);
    edAbsMail->setText(club.email);
    m_gespeichert = false;
    lblMeldWarnung->show();
    // The label has no member of its own, so it is found by the object name given in
    // buildMailGroup. Renaming it there without changing this line would leave the label hidden.
    if (auto *keinProgramm = m_pages[2]->findChild<QLabel *>(QStringLiteral("lblKeinMailprogramm")))
        keinProgramm->setVisible(!Dialogs::instance().hasProgramFor(QUrl(QStringLiteral("mailto:"))));
    // Must come last. Filling the sender fields above already ran the check through textChanged,
    // possibly while m_gespeichert still had its old value.
    edAbsNameChange();
}

// Refills the recipient box for one club and one function, where an empty text means no filter. If
// nobody matches, the box is disabled and a message shown. Otherwise it starts without a choice,
// so the name and address fields keep their text until the user picks someone.
void TKaderblatt::AnzeigeMailAdr(const QString &verein, const QString &funktion) {
    cmbEmpfaenger->clear();
    const Result<QList<MailEmpfaenger>> list = KaderblattMail::empfaenger(verein, funktion);
    if (!list)
        return error(m_window, KaderblattMail::ListMailTexts::titelVersenden, list);
    if (list->isEmpty()) {
        cmbEmpfaenger->setEnabled(false);
        return error(m_window, KaderblattMail::ListMailTexts::titelVersenden,
                     KaderblattMail::ListMailTexts::keineAdressen);
    }
    cmbEmpfaenger->setEnabled(true);
    // The entry shows the name and carries the mail address as its data, from where
    // cmbEmpfaengerClick takes it.
    for (const MailEmpfaenger &e : list.value())
        cmbEmpfaenger->addItem(e.name, e.mail);
    cmbEmpfaenger->setCurrentIndex(-1);
}

void TKaderblatt::cmbVereinClick() {
    // Position 0 or -1 becomes an empty text and so switches this filter off; from position 1 on,
    // the shown text is the filter.
    const QString verein = cmbVerein->currentIndex() > 0 ? cmbVerein->currentText() : QString();
    const QString funktion = cmbFunktion->currentIndex() > 0 ? cmbFunktion->currentText() : QString();
    AnzeigeMailAdr(verein, funktion);
}

void TKaderblatt::cmbEmpfaengerClick(int index) {
    if (index < 0)
        return;
    // Setting the two fields fires textChanged, so the mail buttons are checked again without a
    // call here.
    edNameEmpfaenger->setText(cmbEmpfaenger->itemText(index));
    edMailEmpfaenger->setText(cmbEmpfaenger->itemData(index).toString());
}

// Colours the empty fields and returns whether mailing is allowed. The loop runs through the four
// fields without stopping early, so two empty fields are both coloured at once.
bool TKaderblatt::MailTest() {
    QStringList values;
    for (QLineEdit *e : {edAbsName, edAbsMail, edNameEmpfaenger, edMailEmpfaenger}) {
        const bool filled = !e->text().isEmpty();
        // An invalid QVariant removes the dynamic property again, which takes the "missing" mark
        // off a field that has been filled.
        e->setProperty("kbFieldColour", filled ? QVariant() : QVariant(QStringLiteral("missing")));
        values << e->text();
    }
    return KaderblattMail::mailTest(m_gespeichert, values);
}

void TKaderblatt::edAbsNameChange() {
    // The check has to run even when its answer is not in doubt, because it also updates the
    // colours of the fields.
    const bool allowed = MailTest();
    btnMapiSenden->setEnabled(allowed);
    btnStandardSenden->setEnabled(allowed);
}

void TKaderblatt::btnMapiSendenClick() {
    // Asks for a program for mailto links first. Without one, the message gets the path of the
    // list file and the method ends before MailSenden.
    if (!Dialogs::instance().hasProgramFor(QUrl(QStringLiteral("mailto:"))))
        return error(m_window, KaderblattMail::ListMailTexts::titelVersenden,
                     KaderblattMail::ListMailTexts::ohneMailprogramm(listenPfad()));
    // Subject and remark go along with the path of the saved file, which becomes the attachment.
    // The recipient is the last argument; the three before it are left empty.
    if (const Status s = MailSenden(KaderblattMail::betreff(m_session.club().club.name), edBemerkung->text(),
                                    listenPfad(), QString(), QString(), QString(), edMailEmpfaenger->text());
        !s.ok())
        error(m_window, KaderblattMail::ListMailTexts::titelVersenden, s);
}

void TKaderblatt::btnStandardSendenClick() {
    // The link carries recipient, subject and remark but not the file. For that reason the path is
    // shown in a reminder before the mail program is opened, so the user can attach it by hand.
    const QUrl link = KaderblattMail::standardMailLink(
        edMailEmpfaenger->text(), KaderblattMail::betreff(m_session.club().club.name), edBemerkung->text());
    // The reminder to attach the file makes sense only when a mail program opens afterwards.
    if (!Dialogs::instance().hasProgramFor(link))
        return error(m_window, KaderblattMail::ListMailTexts::titelStandard,
                     KaderblattMail::ListMailTexts::ohneMailprogramm(listenPfad()));
    warning(m_window, KaderblattMail::ListMailTexts::titelStandard,
            KaderblattMail::ListMailTexts::anlageHinzufuegen(listenPfad()));
    Dialogs::instance().openUrl(link);
}

} // namespace kb::ui
