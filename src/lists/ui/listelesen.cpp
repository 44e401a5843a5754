/*
 * Imports a player list file in two steps: page 0 picks a file and shows its header, page 1
 * compares each player in it with the register. cmbDateiClick reads the file and fills m_gelesen,
 * m_zeilen and m_privateDaten, which the grid, the panel and the printout then share. G3ClickCell
 * puts one row on the panel and remembers it in m_aktuell. The take-over buttons change the
 * panel's widgets alone; the register is written when the player is saved, after which the row
 * leaves the grid. Both pages must be built before a file is read, because reading also updates
 * widgets of page 1.
 */
#include "listelesen.h"

#include "core/folders.h"
#include "lists/abgleich.h"
#include "lists/abgleichdruck.h"
#include "lists/listfiles.h"
#include "lists/scrambler.h"
#include "masterdata/players.h"
#include "report/reportoutput.h"
#include "report/ui/reportpreview.h"
#include "session/session.h"
#include "widgets/caption.h"
#include "widgets/dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kb::ui {
namespace {

const QString kStartTitel = QStringLiteral("Spielerkaderblatt importieren");
const QString kVerschiebenTitel = QStringLiteral("Importdatei verschieben");
const QString kLoeschenTitel = QStringLiteral("Importdatei löschen");
const QString kDruckTitel = QStringLiteral("Abgleich drucken");

// Header labels: objectName, caption, header line of the list.
struct KopfFeld {
    const char *name;
    const char *caption;
    // Passed to MeldungTabelle::kopf() to fetch the text for this label.
    int zeile;
};
// The order matters: buildPage0 creates one label per entry in m_kopf, and cmbDateiClick fills
// m_kopf[i] from kKopf[i]. Captions contain non-ASCII letters such as the one in "Straße" and are
// converted with fromUtf8; the object names are plain ASCII.
const KopfFeld kKopf[] = {
    {"lblVName", "Verein", KopfZeile::Verein},
    {"lblVNr", "Vereinsnummer", KopfZeile::Vereinsnummer},
    {"lblSpielzeit", "Spielzeit", KopfZeile::Spielzeit},
    {"lblName", "Name", KopfZeile::Name},
    {"lblStrasse", "Straße", KopfZeile::Strasse},
    {"lblOrt", "Ort", KopfZeile::Ort},
    {"lblTelefon", "Telefon (p)", KopfZeile::TelefonP},
    {"lblTelefonG", "Telefon (g)", KopfZeile::TelefonG},
    {"lblTelMobil", "Mobiltelefon", KopfZeile::TelMobil},
    {"lblFax", "Fax", KopfZeile::Fax},
    {"lblEMail", "EMail", KopfZeile::EMail},
    {"LblBemerkung", "Bemerkung", KopfZeile::Bemerkung},
};
// Index of lblEMail in kKopf, counted from 0, and so also in m_kopf. It has to be adjusted when an
// entry is inserted before it or the table is reordered, otherwise the tool tip lands on another
// label.
constexpr int kEMailKopf = 10;

// Both styles set the text colour along with the background, since a dark system palette would
// otherwise put light text on these light fields.
const QString kWeiss = QStringLiteral("background-color: white; color: black;");
const QString kRot = QStringLiteral("background-color: rgb(255, 155, 155); color: black;");
// The grid rows of players who differ from the register or are new, in the panel's red.
const QColor kRotZeile(255, 155, 155);
const QString kNeuHinweis = QStringLiteral("Neuer Spieler: noch nicht in den Stammdaten");
const QString kAbweichendHinweis = QStringLiteral("Die Daten weichen von den Stammdaten ab");

// Builds the uniform buttons of both pages. The name is read as Latin-1, while text and hint
// arrive as finished QStrings, so umlauts belong in those two and not in the name.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &text, const QString &hint,
                        QStyle::StandardPixmap icon) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

// Label for a value read from a list: the user can select and copy the text but not edit it.
QLabel *wertLabel(QWidget *parent, const QString &name) {
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText); // texts from a file are never mark-up
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A check box that shows a value but cannot be changed by the user.
QCheckBox *anzeigeBox(QWidget *parent, const QString &name, const QString &text) {
    auto *b = new QCheckBox(text, parent);
    b->setObjectName(name);
    // Mouse events pass through the box and it takes no focus, so neither click nor key toggles
    // it, yet it is not greyed out as a disabled box would be. setChecked from the code still
    // works, which setzeSchalter and uebernehmen rely on.
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// The placeholder row comes first so that the grid has a row before any file is read. fuelleGrid
// needs the table made in buildPage1 and therefore runs last.
ListeLesen::ListeLesen(Session &session, QObject *parent) : QObject(parent), m_session(session) {
    m_zeilen << leereAbgleichZeile();
    buildPage0();
    buildPage1();
    fuelleGrid();
}

ListeLesen::~ListeLesen() = default;

void ListeLesen::buildPage0() {
    m_page0 = new QWidget;
    m_page0->setObjectName(QStringLiteral("PListeLesen0"));
    auto *layout = new QVBoxLayout(m_page0);
    layout->setContentsMargins(12, 8, 12, 8);

    auto *bar = new QHBoxLayout;
    m_importVerz = toolButton(m_page0, "btnImportVerz", QStringLiteral("I"),
                              QStringLiteral("Meldungen aus Import-Export-Verzeichnis anzeigen"),
                              QStyle::SP_DirOpenIcon);
    m_archivVerz =
        toolButton(m_page0, "btnArchivVerz", QStringLiteral("A"),
                   QStringLiteral("Meldungen aus Archiv-Verzeichnis anzeigen"), QStyle::SP_DirClosedIcon);
    // A button group is exclusive by default, so exactly one of the two folder buttons is checked
    // once the first has been set. gezeigterOrdner and aktualisiereKnoepfe depend on this and look
    // at m_importVerz alone.
    auto *group = new QButtonGroup(m_page0);
    for (QToolButton *b : {m_importVerz, m_archivVerz}) {
        b->setCheckable(true);
        group->addButton(b);
        bar->addWidget(b);
    }
    m_importVerz->setChecked(true);
    connect(m_importVerz, &QToolButton::clicked, this, &ListeLesen::btnImportVerzClick);
    connect(m_archivVerz, &QToolButton::clicked, this, &ListeLesen::btnArchivVerzClick);

    auto *dateiLabel = new QLabel(QStringLiteral("Import-&Datei"), m_page0);
    m_datei = new QComboBox(m_page0);
    m_datei->setObjectName(QStringLiteral("cmbDatei"));
    m_datei->setMinimumContentsLength(36);
    m_datei->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    dateiLabel->setBuddy(m_datei);
    // activated is emitted when the user picks an entry, not when the code changes the index.
    // Refilling the box in listFolder therefore does not start reading a file.
    connect(m_datei, &QComboBox::activated, this, &ListeLesen::cmbDateiClick);
    bar->addSpacing(12);
    bar->addWidget(dateiLabel);
    bar->addWidget(m_datei, 1);
    bar->addSpacing(12);

    m_drucken = toolButton(m_page0, "btnListeDrucken", QStringLiteral("Drucken"),
                           QStringLiteral("Abgleich mit dem Spielerbestand drucken"),
                           QStyle::SP_FileDialogDetailedView);
    auto *menu = new QMenu(m_drucken);
    // The entries are connected by position further down, so the order here must stay fehlerfrei,
    // Fehlerliste, vollständig, or the menu texts would start the wrong printout.
    const std::pair<const char *, const char *> eintraege[] = {
        {"fehlerfrei1", "fehlerfrei"}, {"Fehlerliste1", "Fehlerliste"}, {"vollstndig1", "vollständig"}};
    for (const auto &[name, text] : eintraege) {
        QAction *a = menu->addAction(QString::fromUtf8(text));
        a->setObjectName(QLatin1String(name));
    }
    const QList<QAction *> actions = menu->actions();
    connect(actions[0], &QAction::triggered, this, &ListeLesen::fehlerfrei1Click);
    connect(actions[1], &QAction::triggered, this, &ListeLesen::Fehlerliste1Click);
    connect(actions[2], &QAction::triggered, this, &ListeLesen::vollstndig1Click);
    m_drucken->setMenu(menu);
    // The button has no action of its own: a press opens the menu at once, and the chosen entry
    // starts the printout.
    m_drucken->setPopupMode(QToolButton::InstantPopup);
    m_verschieben =
        toolButton(m_page0, "btnDateiVerschieben", QStringLiteral("Archivieren"),
                   QStringLiteral("Datei in Archiv-Verzeichnis verschieben"), QStyle::SP_ArrowRight);
    m_loeschen = toolButton(m_page0, "btnMeldLoesch", QStringLiteral("Löschen"),
                            QStringLiteral("Datei löschen"), QStyle::SP_TrashIcon);
    connect(m_verschieben, &QToolButton::clicked, this, &ListeLesen::btnDateiVerschiebenClick);
    connect(m_loeschen, &QToolButton::clicked, this, &ListeLesen::btnMeldLoeschClick);
    for (QToolButton *b : {m_drucken, m_verschieben, m_loeschen})
        bar->addWidget(b);
    layout->addLayout(bar);

    auto *kopf = new QGroupBox(QStringLiteral(" Spielerkaderblatt "), m_page0);
    kopf->setObjectName(QStringLiteral("grpKopf"));
    auto *grid = new QGridLayout(kopf);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(16);
    int row = 0;
    // One row per header entry, caption on the left and value on the right. Appending to m_kopf
    // inside this loop is what keeps its indexes equal to those of kKopf. The remark is the one
    // value that may wrap over several lines.
    for (const KopfFeld &k : kKopf) {
        QLabel *wert = wertLabel(kopf, QLatin1String(k.name));
        wert->setWordWrap(k.zeile == KopfZeile::Bemerkung);
        grid->addWidget(new QLabel(QString::fromUtf8(k.caption), kopf), row, 0, Qt::AlignTop);
        grid->addWidget(wert, row++, 1);
        m_kopf << wert;
    }
    layout->addWidget(kopf);
    layout->addStretch(1);

    auto *unten = new QHBoxLayout;
    unten->addStretch(1);
    m_weiter = toolButton(m_page0, "btnWeiter2", QStringLiteral("weiter"),
                          QStringLiteral("weiter zum Einlesen der Kaderblatt"), QStyle::SP_ArrowForward);
    // Stays off until cmbDateiClick has read a list that carries the own club number.
    m_weiter->setEnabled(false);
    connect(m_weiter, &QToolButton::clicked, this, &ListeLesen::btnWeiter2Click);
    unten->addWidget(m_weiter);
    layout->addLayout(unten);
    // Has to follow the creation of the file box and of the print, archive and delete buttons, as
    // it uses all of them.
    aktualisiereKnoepfe();
}

void ListeLesen::buildPage1() {
    m_page1 = new QWidget;
    m_page1->setObjectName(QStringLiteral("PListeLesen1"));
    auto *layout = new QHBoxLayout(m_page1);
    layout->setContentsMargins(8, 8, 8, 8);

    m_grid = new QTableWidget(m_page1);
    m_grid->setObjectName(QStringLiteral("G3"));
    m_grid->setColumnCount(G3Spalte::Anzahl);
    m_grid->setHorizontalHeaderLabels(abgleichTitel());
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The columns from sichtbar up to Anzahl stay in the table but are hidden. fuelleGrid fills
    // them as well, so a cell's column number matches its position in the row of m_zeilen.
    for (int c = G3Spalte::sichtbar; c < G3Spalte::Anzahl; ++c)
        m_grid->setColumnHidden(c, true);
    // The number column has room for the mark "neu".
    const int breiten[G3Spalte::sichtbar] = {52, 100, 80, 64, 76, 88, 88};
    for (int c = 0; c < G3Spalte::sichtbar; ++c)
        m_grid->setColumnWidth(c, breiten[c]);
    connect(m_grid, &QTableWidget::cellClicked, this, &ListeLesen::G3ClickCell);
    // Moving through the rows with the keyboard compares as a click does.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int column, int oldRow, int) {
        // Requiring a new row keeps a sideways move from comparing again, which would throw away
        // values taken over but not yet saved. The focus test ignores changes of the current cell
        // made by code, so callers of setCurrentCell call G3ClickCell themselves. qMax is needed
        // because G3ClickCell ignores column 0: a move down in column 0 is passed on as column 1.
        if (row >= 0 && row != oldRow && m_grid->hasFocus())
            G3ClickCell(row, qMax(1, column));
    });
    auto *links = new QVBoxLayout;
    links->addWidget(m_grid, 1);
    auto *legende = new QLabel(QStringLiteral("Rot: Daten weichen von den Stammdaten ab; "
                                              "„neu“: Spieler ist noch nicht in den Stammdaten"),
                               m_page1);
    legende->setObjectName(QStringLiteral("lblLegende"));
    legende->setWordWrap(true);
    links->addWidget(legende);
    layout->addLayout(links, 1);

    auto *panel = new QWidget(m_page1);
    panel->setObjectName(QStringLiteral("pnlAbgleich"));
    auto *rechts = new QVBoxLayout(panel);
    rechts->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    grid->addWidget(caption(QStringLiteral("Spieler aus Meldung"), panel), 0, 1);
    auto *stammKopf = new QVBoxLayout;
    stammKopf->setSpacing(2);
    stammKopf->addWidget(caption(QStringLiteral("Spieler aus Stammdaten"), panel));
    m_neu = new QLabel(QStringLiteral("neu – noch nicht in den Stammdaten"), panel);
    m_neu->setObjectName(QStringLiteral("lblNeu"));
    m_neu->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_neu->hide();
    stammKopf->addWidget(m_neu);
    grid->addLayout(stammKopf, 0, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    const QList<AbgleichFeld> &felder = abgleichFelder();
    // Each field becomes one row of the panel: caption in column 0, value from the list in 1,
    // take-over button in 2, value from the register in 3. m_felder grows in step with
    // abgleichFelder(), so one index serves both lists.
    for (int i = 0; i < felder.size(); ++i) {
        const AbgleichFeld &f = felder[i];
        Feldzeile z;
        // Row 0 holds the two column captions, so field 0 sits in grid row 1.
        const int row = i + 1;
        // A switch gets the two check boxes and leaves meld and stamm null; the other kinds do the
        // reverse. Code that uses a Feldzeile must know which pair is set, as uebernehmen does by
        // testing stammBox.
        if (f.art == AbgleichFeld::Art::Schalter) {
            const QString text =
                f.spalte == G3Spalte::Geschlecht ? QStringLiteral("männlich") : QStringLiteral("aktiv");
            z.meldBox = anzeigeBox(panel, f.meld, text);
            z.stammBox = anzeigeBox(panel, f.stamm, text);
            grid->addWidget(z.meldBox, row, 1);
            grid->addWidget(z.stammBox, row, 3);
        } else {
            grid->addWidget(new QLabel(f.bezeichnung, panel), row, 0);
            z.meld = wertLabel(panel, f.meld);
            z.meld->setFrameShape(QFrame::StyledPanel);
            z.meld->setMinimumWidth(96);
            z.meld->setAutoFillBackground(true);
            z.stamm = new QLineEdit(panel);
            z.stamm->setObjectName(f.stamm);
            // The register side cannot be typed into. What gets saved is therefore either the
            // register's own value or one taken over from the list.
            z.stamm->setReadOnly(true);
            z.stamm->setMinimumWidth(96);
            z.stamm->setFocusPolicy(Qt::ClickFocus);
            grid->addWidget(z.meld, row, 1);
            grid->addWidget(z.stamm, row, 3);
        }
        z.knopf = new QToolButton(panel);
        z.knopf->setObjectName(f.knopf);
        z.knopf->setArrowType(Qt::RightArrow);
        z.knopf->setToolTip(f.hinweis());
        z.knopf->setAccessibleName(f.hinweis());
        z.knopf->setFocusPolicy(Qt::StrongFocus);
        // The index is captured by value, because z is a local copy that ends with this pass of
        // the loop.
        connect(z.knopf, &QToolButton::clicked, this, [this, i] { uebernehmen(i); });
        grid->addWidget(z.knopf, row, 2);
        m_felder << z;
    }
    rechts->addLayout(grid);
    m_ohnePrivat = new QLabel(ReconciliationTexts::ohnePrivateDaten, panel);
    m_ohnePrivat->setObjectName(QStringLiteral("lblOhnePrivateDaten"));
    m_ohnePrivat->setWordWrap(true);
    m_ohnePrivat->hide();
    rechts->addWidget(m_ohnePrivat);
    rechts->addStretch(1);

    auto *knoepfe = new QHBoxLayout;
    m_zurueck = toolButton(panel, "btnZurueck3", QStringLiteral("zurück"), QStringLiteral("zurück"),
                           QStyle::SP_ArrowBack);
    m_alles = toolButton(panel, "btnAllesUebernehmen", QStringLiteral("alles\nübernehmen"),
                         QStringLiteral("alles übernehmen"), QStyle::SP_ArrowRight);
    m_speichern = toolButton(panel, "btnStammSpeichern", QStringLiteral("Daten des\nSpielers\nspeichern"),
                             QStringLiteral("Daten des Spielers speichern"), QStyle::SP_DialogSaveButton);
    connect(m_zurueck, &QToolButton::clicked, this, &ListeLesen::btnZurueck3Click);
    connect(m_alles, &QToolButton::clicked, this, &ListeLesen::btnAllesUebernehmenClick);
    connect(m_speichern, &QToolButton::clicked, this, &ListeLesen::btnStammSpeichernClick);
    knoepfe->addWidget(m_zurueck);
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_alles);
    knoepfe->addWidget(m_speichern);
    rechts->addLayout(knoepfe);
    layout->addWidget(panel, 1);
    // Runs after the loop and after m_neu exists, since it uses both. Until a list is read,
    // m_privateDaten is true.
    FelderInit();
}

bool ListeLesen::btnKaderblattImportierenClick() {
    kopfLeeren();
    m_hatListe = false;
    // setChecked does not emit clicked, so the folder has to be listed explicitly in the next
    // step.
    m_importVerz->setChecked(true);
    listFolder(m_session.folders().exportDir);
    if (m_datei->count() == 0) {
        error(m_page0, kStartTitel,
              QStringLiteral("Im Ordner\n\n") + QDir::toNativeSeparators(m_session.folders().exportDir) +
                  QStringLiteral("\n\nwurde keine Importdatei gefunden !"));
        return false;
    }
    m_weiter->setEnabled(false);
    aktualisiereKnoepfe();
    return true;
}

// Refills the file box and leaves nothing chosen. The callers refresh the buttons afterwards,
// because this method does not.
void ListeLesen::listFolder(const QString &folder) {
    m_datei->clear();
    for (const QString &name : listFileNames(folder))
        m_datei->addItem(name, QString(folder + name));
    // Adding the first item to an empty combo box makes it current. Without this reset, a file
    // would look chosen and could be archived or deleted although nobody had picked it.
    m_datei->setCurrentIndex(-1);
}

QString ListeLesen::gezeigterOrdner() const {
    return m_importVerz->isChecked() ? m_session.folders().exportDir : m_session.folders().archiveDir;
}

QString ListeLesen::gewaehlteDatei() const {
    return m_datei->currentIndex() < 0 ? QString() : m_datei->currentText();
}

void ListeLesen::kopfLeeren() {
    for (QLabel *l : m_kopf)
        l->clear();
    // Clearing a label empties its text but not its tool tip, so the old address would still
    // appear there.
    m_kopf[kEMailKopf]->setToolTip(QString());
}

// Derives the state of three buttons from the chosen file, the shown folder and m_hatListe, so it
// has to run after each change to one of them. m_weiter is not covered and is set by the callers.
void ListeLesen::aktualisiereKnoepfe() {
    const bool gewaehlt = !gewaehlteDatei().isEmpty();
    m_verschieben->setEnabled(gewaehlt && m_importVerz->isChecked());
    m_loeschen->setEnabled(gewaehlt);
    m_drucken->setEnabled(m_hatListe);
}

// The button is already checked when clicked arrives, so aktualisiereKnoepfe sees the new folder.
// Clicking the checked button again simply lists the folder afresh.
void ListeLesen::btnImportVerzClick() {
    kopfLeeren();
    m_hatListe = false;
    listFolder(m_session.folders().exportDir);
    m_weiter->setEnabled(false);
    aktualisiereKnoepfe();
}

void ListeLesen::btnArchivVerzClick() {
    kopfLeeren();
    m_hatListe = false;
    listFolder(m_session.folders().archiveDir);
    m_weiter->setEnabled(false);
    aktualisiereKnoepfe();
}

// Reads the chosen file and passes it on to both pages. A list with a foreign club number is still
// shown and can be printed, but it does not lead on to the comparison.
void ListeLesen::cmbDateiClick(int index) {
    if (index < 0)
        return;
    const QString path = m_datei->itemData(index).toString();
    Result<MeldungTabelle> gelesen = MeldungLesen(path, listFileKey());
    // A file that cannot be read stays chosen, so it can still be deleted or, from the export
    // folder, archived. Printing and going on are switched off.
    if (!gelesen) {
        kopfLeeren();
        m_hatListe = false;
        m_weiter->setEnabled(false);
        aktualisiereKnoepfe();
        return error(m_page0, ListFileTexts::ladenTitel, gelesen);
    }
    m_gelesen = gelesen.value();
    m_hatListe = true;
    for (int i = 0; i < m_kopf.size(); ++i)
        m_kopf[i]->setText(m_gelesen.kopf(kKopf[i].zeile));
    m_kopf[kEMailKopf]->setToolTip(m_gelesen.kopf(KopfZeile::EMail));
    // Going on needs the own club number exactly; the message below forgives surrounding blanks.
    m_weiter->setEnabled(m_gelesen.kopf(KopfZeile::Vereinsnummer) == m_session.club().club.number);
    // Must be set before fuelleGrid and FelderInit, as both use it to decide which fields count in
    // the comparison.
    m_privateDaten = m_gelesen.fuehrtPrivateDaten();
    m_ohnePrivat->setVisible(!m_privateDaten);
    m_zeilen = abgleichZeilen(m_gelesen);
    // No row is on the panel yet, so StammSpeichern refuses to save until G3ClickCell has chosen
    // one.
    m_aktuell = -1;
    fuelleGrid();
    FelderInit();
    aktualisiereKnoepfe();
    // Comes last, so that the page already shows the new list while the message is open.
    if (Status s = pruefeVereinsnummer(m_gelesen, m_session.club().club.number); !s.ok())
        error(m_page0, ListFileTexts::ladenTitel, s);
}

// Rebuilds the whole grid from m_zeilen. Old items are deleted by clearContents, and the table
// owns the new ones once they are set.
void ListeLesen::fuelleGrid() {
    m_grid->clearContents();
    m_grid->setRowCount(m_zeilen.size());
    // Each player compared with the register as it is now, so the marks follow every save.
    const Result<QList<AbgleichStand>> staende = abgleichStaende(m_zeilen, m_privateDaten);
    for (int r = 0; r < m_zeilen.size(); ++r) {
        const QStringList &z = m_zeilen[r];
        const bool leer = z == leereAbgleichZeile();
        // If the register cannot be read, every row counts as equal: the players are still listed,
        // but without marks, and the message follows once at the end.
        const AbgleichStand stand = staende ? staende->value(r) : AbgleichStand::Gleich;
        // Numbers start at 1, and the placeholder row gets none. A new player at index 2 shows "3
        // neu".
        QString nr = leer ? QString() : QString::number(r + 1);
        if (stand == AbgleichStand::Neu)
            nr += QStringLiteral(" neu");
        for (int c = 0; c < G3Spalte::Anzahl; ++c) {
            auto *item = new QTableWidgetItem(c == G3Spalte::Nr ? nr : z.value(c));
            if (c == G3Spalte::Nr || (c >= G3Spalte::GebDat && c <= G3Spalte::SpBerFreund))
                item->setTextAlignment(Qt::AlignCenter);
            if (stand != AbgleichStand::Gleich) {
                item->setBackground(kRotZeile);
                item->setForeground(QColor(Qt::black));
                item->setToolTip(stand == AbgleichStand::Neu ? kNeuHinweis : kAbweichendHinweis);
            }
            m_grid->setItem(r, c, item);
        }
    }
    if (!staende)
        error(m_page1, kStartTitel, staende);
}

// Moves the chosen file to the archive folder and reports the name it has there, which is why the
// message uses the returned name and not the chosen one. The list already read stays in memory, so
// it can still be printed.
void ListeLesen::btnDateiVerschiebenClick() {
    const QString name = gewaehlteDatei();
    if (name.isEmpty() || !m_importVerz->isChecked())
        return;
    const Result<QString> ziel =
        inArchivVerschieben(m_session.folders().exportDir, m_session.folders().archiveDir, name);
    if (!ziel)
        return error(m_page0, kVerschiebenTitel, ziel);
    information(m_page0, kVerschiebenTitel,
                QStringLiteral("Die Import-Datei wurde unter dem Namen\n\n") + ziel.value() +
                    QStringLiteral("\n\nin das Archiv-Verzeichnis\n\n") +
                    QDir::toNativeSeparators(m_session.folders().archiveDir) +
                    QStringLiteral("\n\nverschoben."));
    listFolder(m_session.folders().exportDir);
    aktualisiereKnoepfe();
}

void ListeLesen::btnMeldLoeschClick() {
    const QString name = gewaehlteDatei();
    if (name.isEmpty())
        return;
    if (!question(m_page0, kLoeschenTitel, QStringLiteral("Soll die markierte Importdatei gelöscht werden ?"),
                  false))
        return;
    // The folder is fetched once, so that deleting and listing again use the same one.
    const QString ordner = gezeigterOrdner();
    const Status s = deleteListFile(ordner, name);
    // Lists the folder again even when deleting failed, so the box matches what is on disk. The
    // error is shown after the page has been reset.
    listFolder(ordner);
    kopfLeeren();
    m_hatListe = false;
    m_weiter->setEnabled(false);
    aktualisiereKnoepfe();
    if (!s.ok())
        error(m_page0, kLoeschenTitel, s);
}

// Opens the comparison at the grid's current row, or at the first row when there is none. The
// panel is filled before the page is shown.
void ListeLesen::btnWeiter2Click() {
    const int row = qMax(0, m_grid->currentRow());
    m_grid->setCurrentCell(row, 1);
    G3ClickCell(row, 1);
    Q_EMIT seiteZeigen(1);
}

void ListeLesen::btnZurueck3Click() {
    Q_EMIT seiteZeigen(0);
}

// Resets the text and date fields to an empty, white state. It expects these to be the first
// textFelder entries of abgleichFelder(), since switches have no meld or stamm to reset. Gender
// and active are left alone here and are set through setzeSchalter.
void ListeLesen::FelderInit() {
    for (int i = 0; i < textFelder; ++i) {
        Feldzeile &z = m_felder[i];
        const bool datum = abgleichFelder()[i].art == AbgleichFeld::Art::Datum;
        z.meld->clear();
        z.stamm->setText(datum ? leeresDatum : QString());
        z.meld->setStyleSheet(kWeiss);
        z.stamm->setStyleSheet(kWeiss);
        // Fields the list does not carry are neither compared nor taken over.
        z.knopf->setEnabled(vergleichbar(i, m_privateDaten));
    }
    m_neu->hide();
}

// Sets both boxes of a switch and marks a difference. With the register on active and the list
// not, the register's box turns red and the arrow is enabled; with equal values it is black and
// the arrow is off.
void ListeLesen::setzeSchalter(int feld, bool stamm, bool meld) {
    Feldzeile &z = m_felder[feld];
    z.meldBox->setChecked(meld);
    z.stammBox->setChecked(stamm);
    const bool anders = stamm != meld;
    z.knopf->setEnabled(anders);
    z.stammBox->setStyleSheet(anders ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
}

// Puts one player on the panel, with the list's values on the left and the register's on the
// right. It starts from a reset panel, so values taken over but not saved are lost when a row is
// chosen again. Column 0 and rows outside the list are ignored.
void ListeLesen::G3ClickCell(int row, int column) {
    if (row < 0 || row >= m_zeilen.size() || column < 1)
        return;
    m_aktuell = row;
    const QStringList &zeile = m_zeilen[row];
    const QList<AbgleichFeld> &felder = abgleichFelder();
    FelderInit();
    for (int i = 0; i < textFelder; ++i)
        m_felder[i].meld->setText(meldWert(zeile, felder[i]));

    std::optional<PlayerRecord> stamm;
    // Without a pass number there is nothing to search for, so stamm stays empty and the player is
    // treated as new.
    if (!zeile.value(G3Spalte::Passnummer).trimmed().isEmpty()) {
        const Result<std::optional<PlayerRecord>> gefunden =
            PlayerRepository::findByPassnummer(zeile.value(G3Spalte::Passnummer));
        if (!gefunden)
            return error(m_page1, ReconciliationTexts::speichernTitel, gefunden);
        stamm = *gefunden;
    }
    if (!stamm) {
        m_neu->show();
        // A player not yet in the register starts from the list's gender and activity.
        for (int i : {FeldNr::Geschlecht, FeldNr::Aktiv}) {
            const bool meld = meldSchalter(zeile, felder[i]);
            setzeSchalter(i, meld, meld);
        }
        // The register side stays empty here, and FelderInit has left the arrows enabled for the
        // fields the list carries, so each can be taken over for the new player.
        return;
    }
    for (int i = 0; i < textFelder; ++i) {
        const AbgleichFeld &f = felder[i];
        Feldzeile &z = m_felder[i];
        const QString wert = stammWert(*stamm, f);
        z.stamm->setText(wert);
        // The register's value is shown but not coloured, and the arrow remains disabled from
        // FelderInit.
        if (!vergleichbar(i, m_privateDaten))
            continue;
        const FeldVergleich v = vergleiche(z.meld->text(), wert, f.art == AbgleichFeld::Art::Datum);
        z.stamm->setStyleSheet(v.stammFarbig ? kRot : kWeiss);
        z.meld->setStyleSheet(v.meldFarbig ? kRot : kWeiss);
        z.knopf->setEnabled(v.uebernehmbar());
    }
    for (int i : {FeldNr::Geschlecht, FeldNr::Aktiv})
        setzeSchalter(i, stammSchalter(*stamm, felder[i]), meldSchalter(zeile, felder[i]));
}

// Copies one value from the list side to the register side of the panel and turns its arrow off.
// Nothing is stored yet; StammSpeichern later reads the register side.
void ListeLesen::uebernehmen(int feld) {
    Feldzeile &z = m_felder[feld];
    if (z.stammBox) {
        z.stammBox->setChecked(z.meldBox->isChecked());
        z.stammBox->setStyleSheet(QStringLiteral("color: black;"));
    } else {
        z.stamm->setText(z.meld->text());
        z.stamm->setStyleSheet(kWeiss);
    }
    z.knopf->setEnabled(false);
}

void ListeLesen::btnAllesUebernehmenClick() {
    // An empty field of a list without private data would otherwise empty the register's address.
    for (int feld : uebernahmeReihenfolge())
        if (vergleichbar(feld, m_privateDaten))
            uebernehmen(feld);
}

// Saves the register side of the panel for the row in m_aktuell. Returns true when the player was
// stored, which is the signal for btnStammSpeichernClick to drop the row.
bool ListeLesen::StammSpeichern() {
    if (m_aktuell < 0 || m_aktuell >= m_zeilen.size())
        return false;
    StammSeite seite;
    // Texts are collected in field order, so seite.texte can be read with the same FeldNr indexes
    // as m_felder.
    for (int i = 0; i < textFelder; ++i)
        seite.texte << m_felder[i].stamm->text();
    seite.geschlecht = m_felder[FeldNr::Geschlecht].stammBox->isChecked();
    seite.aktiv = m_felder[FeldNr::Aktiv].stammBox->isChecked();
    // The kb:: prefix is required: inside the class the plain name would find this method and not
    // the free function.
    const Result<QStringList> s =
        kb::StammSpeichern(seite, m_zeilen[m_aktuell], m_session.club().club.number);
    if (!s.ok()) {
        error(m_page1,
              s.error() == ReconciliationTexts::passnummerFehlt ? ReconciliationTexts::passnummerFehltTitel
                                                                : ReconciliationTexts::speichernTitel,
              s.error());
        return false;
    }
    m_felder[FeldNr::Geschlecht].stammBox->setStyleSheet(QStringLiteral("color: black;"));
    // A returned list that is not empty leads to a warning, not a failure. The player has been
    // saved, so the method still returns true.
    if (!s->isEmpty()) {
        const QString name = seite.texte.value(FeldNr::Name).trimmed() + QStringLiteral(", ") +
                             seite.texte.value(FeldNr::Vorname).trimmed() + QStringLiteral(" (Passnummer ") +
                             seite.texte.value(FeldNr::Passnummer).trimmed() + u')';
        warning(m_page1, ReconciliationTexts::speichernTitel,
                ReconciliationTexts::datumGeleert(name, s.value()));
    }
    return true;
}

// Removes the player just saved and moves on to the next one. It relies on m_aktuell being a valid
// row, which StammSpeichern has checked. The file is not changed, so reading it again brings the
// row back.
void ListeLesen::ZeileLoeschen() {
    if (m_zeilen.size() > 1) {
        m_zeilen.removeAt(m_aktuell);
        // The next player moves up into the freed index, so the row number normally stays. After
        // the last of 5 rows, index 4, is removed, 4 remain and the result is 3.
        const int row = qMin(m_aktuell, int(m_zeilen.size()) - 1);
        fuelleGrid();
        m_grid->setCurrentCell(row, 1);
        // The focus is normally on the save button here, so the grid's own signal does not fill
        // the panel.
        G3ClickCell(row, 1);
    } else {
        // The grid is never left without a row: the placeholder takes the place of the last
        // player, and m_aktuell at -1 stops a further save.
        m_zeilen = {leereAbgleichZeile()};
        m_aktuell = -1;
        fuelleGrid();
        FelderInit();
    }
}

void ListeLesen::btnStammSpeichernClick() {
    if (StammSpeichern())
        ZeileLoeschen();
}

// Prints the comparison of the list read last. m_zeilen no longer holds players saved since the
// file was read, while m_gelesen is still the complete list. art must be a value of
// Abgleichdruck::Art, as it is cast without a check.
void ListeLesen::ListeDrucken(int art) {
    if (!m_hatListe)
        return information(m_page0, kDruckTitel,
                           QStringLiteral("Bitte wählen Sie zuerst eine Importdatei aus."));
    runReport(m_page0, kDruckTitel, [this, art] {
        return Abgleichdruck::vorbereiten(m_session.reportContext(), m_gelesen, m_zeilen,
                                          static_cast<Abgleichdruck::Art>(art));
    });
}

void ListeLesen::fehlerfrei1Click() {
    ListeDrucken(Abgleichdruck::Fehlerfrei);
}

void ListeLesen::Fehlerliste1Click() {
    ListeDrucken(Abgleichdruck::Fehlerliste);
}

void ListeLesen::vollstndig1Click() {
    ListeDrucken(Abgleichdruck::Vollstaendig);
}

} // namespace kb::ui
