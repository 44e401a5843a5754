/*
 * Builds a dialog that lists addresses, lets the user mark rows and prints from them. The
 * constructor creates the widgets, connects them, fills the two choice lists and runs the first
 * listing; a later change in either list goes through the same listing method, which replaces the
 * model's rows. Marks are kept in the model, so mouse, keyboard and the two marking buttons all
 * change the same state, and the print slot asks the model for it.
 */
#include "adressendrucken.h"

#include "masterdata/adressdruck.h"
#include "report/reportoutput.h"
#include "report/ui/reportpreview.h"
#include "widgets/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kb::ui {
namespace {

// The height is a minimum, not a fixed size, so a two-line caption in a larger font can still make
// the button taller.
QPushButton *button(QWidget *parent, const char *name, const QString &text) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(44);
    return b;
}

// Boxes start checked, so printing without touching them asks for all three optional parts.
QCheckBox *check(QWidget *parent, const char *name, const QString &text) {
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    c->setChecked(true);
    return c;
}

} // namespace

TAdrDruck::TAdrDruck(ReportContext context, QWidget *parent)
    : QDialog(parent), m_model(new AdressListeModel(this)), m_context(std::move(context)) {
    setObjectName(QStringLiteral("TAdrDruck"));
    setWindowTitle(Adressendruck::titel);

    QGroupBox *druck = buildPrintBox();
    QGroupBox *auswahl = buildSelectionBox();
    QGroupBox *mark = buildMarkBox();
    btnEnde = button(this, "btnEnde", QStringLiteral("&beenden"));
    markCloseButton(btnEnde);

    auto *top = new QHBoxLayout;
    top->addWidget(druck);
    top->addWidget(auswahl);
    top->addWidget(mark);
    top->addStretch(1);
    top->addWidget(btnEnde, 0, Qt::AlignBottom);

    // Creates L, which has no value before this call, so it has to run before the layout and the
    // connections use it.
    buildList();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(L, 1);
    resize(1120, 620);

    connect(btnDrucken, &QPushButton::clicked, this, &TAdrDruck::btnDruckenClick);
    connect(btnAllesMark, &QPushButton::clicked, this, &TAdrDruck::btnAllesMarkClick);
    connect(btnMarkLoesch, &QPushButton::clicked, this, &TAdrDruck::btnMarkLoeschClick);
    connect(btnEnde, &QPushButton::clicked, this, &TAdrDruck::btnEndeClick);
    connect(L, &QTableView::clicked, this, &TAdrDruck::LClick);

    // Opening: the two choice lists, then the listing without club and function.
    const Result<QStringList> vereine = Adressendruck::vereine();
    // Both lists are read before either is checked. If one fails, neither box is filled; if both
    // fail, only the club error is shown. The listing below still runs in each case.
    const Result<QStringList> funktionen = Adressendruck::funktionen();
    if (!vereine || !funktionen) {
        ui::error(this, Adressendruck::titel, vereine ? funktionen.error() : vereine.error());
    } else {
        cmbVerein->addItems(vereine.value());
        cmbFunktion->addItems(funktionen.value());
    }
    // Connected only after filling: adding items to an empty box moves its index from -1 to 0 and
    // would start a listing for each box before the one below.
    connect(cmbVerein, &QComboBox::currentIndexChanged, this, &TAdrDruck::cmbAuswahlChange);
    connect(cmbFunktion, &QComboBox::currentIndexChanged, this, &TAdrDruck::cmbAuswahlChange);
    Listing(QString(), QString());
}

// The print button and what the printout shows.
QGroupBox *TAdrDruck::buildPrintBox() {
    auto *druck = new QGroupBox(QStringLiteral("drucken"), this);
    btnDrucken = button(druck, "btnDrucken", QStringLiteral("&drucken"));
    btnDrucken->setToolTip(QStringLiteral("die markierten Adressen drucken"));
    chkDVerein = check(druck, "chkDVerein", QStringLiteral("Verein, Funktion"));
    chkDTelefon = check(druck, "chkDTelefon", QStringLiteral("Telefonnummern, Mail-Adresse"));
    chkDBemerkung = check(druck, "chkDBemerkung", QStringLiteral("Bemerkung"));
    auto *checks = new QVBoxLayout;
    checks->setSpacing(2);
    checks->addWidget(chkDVerein);
    checks->addWidget(chkDTelefon);
    checks->addWidget(chkDBemerkung);
    auto *druckLayout = new QHBoxLayout(druck);
    druckLayout->addWidget(btnDrucken);
    druckLayout->addLayout(checks);
    return druck;
}

// Club and function the listing is limited to.
QGroupBox *TAdrDruck::buildSelectionBox() {
    auto *auswahl = new QGroupBox(QStringLiteral("Auswahl"), this);
    cmbVerein = new QComboBox(auswahl);
    cmbVerein->setObjectName(QStringLiteral("cmbVerein"));
    cmbFunktion = new QComboBox(auswahl);
    cmbFunktion->setObjectName(QStringLiteral("cmbFunktion"));
    for (QComboBox *c : {cmbVerein, cmbFunktion})
        c->setMinimumWidth(200);
    auto *auswahlLayout = new QGridLayout(auswahl);
    auto *lblVerein = new QLabel(QStringLiteral("&Verein"), auswahl);
    // The buddy makes the label's mnemonic work: Alt+V moves the focus to the club box.
    lblVerein->setBuddy(cmbVerein);
    auto *lblFunktion = new QLabel(QStringLiteral("&Funktion"), auswahl);
    lblFunktion->setBuddy(cmbFunktion);
    auswahlLayout->addWidget(lblVerein, 0, 0);
    auswahlLayout->addWidget(cmbVerein, 0, 1);
    auswahlLayout->addWidget(lblFunktion, 1, 0);
    auswahlLayout->addWidget(cmbFunktion, 1, 1);
    return auswahl;
}

QGroupBox *TAdrDruck::buildMarkBox() {
    auto *mark = new QGroupBox(QStringLiteral("markieren"), this);
    btnAllesMark = button(mark, "btnAllesMark", QStringLiteral("alles\nmarkieren"));
    btnMarkLoesch = button(mark, "btnMarkLoesch", QStringLiteral("Markierung\nlöschen"));
    auto *markLayout = new QHBoxLayout(mark);
    markLayout->addWidget(btnAllesMark);
    markLayout->addWidget(btnMarkLoesch);
    return mark;
}

// The listing, marked by click or space.
void TAdrDruck::buildList() {
    L = new QTableView(this);
    L->setObjectName(QStringLiteral("L"));
    L->setModel(m_model);
    // Marks are the model's business, so the view shows no selection of its own. The current index
    // still follows the arrow keys, and the space key depends on it.
    L->setSelectionMode(QAbstractItemView::NoSelection);
    L->setEditTriggers(QAbstractItemView::NoEditTriggers);
    L->verticalHeader()->hide();
    L->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    L->setToolTip(QStringLiteral("Klick oder Leertaste: Adresse markieren oder Markierung aufheben"));
    // The header has sections only once the model is set, so hiding and sizing columns must come
    // after setModel.
    for (int c = AdressListeModel::firstHiddenColumn; c < AdressListeModel::ColumnCount; ++c)
        L->setColumnHidden(c, true);
    // The loop bound must match the number of widths. The last visible column is stretched over
    // the remaining space in any case.
    const int widths[] = {170, 150, 120, 170, 60, 140, 120, 130};
    for (int c = 0; c < 8; ++c)
        L->setColumnWidth(c, widths[c]);
    L->horizontalHeader()->setStretchLastSection(true);
    L->installEventFilter(this);
}

// Widgets and model are children of the dialog, so Qt deletes them with it.
TAdrDruck::~TAdrDruck() = default;

// An empty string means no restriction on that field. A failed read and an empty result both leave
// the list empty and disabled, but show different messages; the choice boxes stay usable, so
// another choice can be tried.
void TAdrDruck::Listing(const QString &verein, const QString &funktion) {
    const Result<QList<AdressZeile>> rows = Adressendruck::liste(verein, funktion);
    // The rows are replaced before any message appears, so entries of the previous choice do not
    // stay visible behind it.
    m_model->setRows(rows ? rows.value() : QList<AdressZeile>());
    if (!rows) {
        ui::error(this, Adressendruck::titel, rows);
    } else if (rows->isEmpty()) {
        ui::error(this, Adressendruck::titel, Adressendruck::keineDaten);
    }
    // A later listing that finds entries makes the list usable again.
    const bool any = rows && !rows->isEmpty();
    btnDrucken->setEnabled(any);
    L->setEnabled(any);
}

// Index 0 and index -1 (nothing chosen) both count as no restriction. With club index 2 and
// function index 0, the call is Listing(club text, empty).
void TAdrDruck::cmbAuswahlChange() {
    const QString verein = cmbVerein->currentIndex() > 0 ? cmbVerein->currentText() : QString();
    const QString funktion = cmbFunktion->currentIndex() > 0 ? cmbFunktion->currentText() : QString();
    Listing(verein, funktion);
}

// A click in any column toggles the whole row, as only the row number is passed on.
void TAdrDruck::LClick(const QModelIndex &index) {
    if (index.isValid())
        m_model->toggleMark(index.row());
}

void TAdrDruck::btnAllesMarkClick() {
    m_model->markAll(true);
}

void TAdrDruck::btnMarkLoeschClick() {
    m_model->markAll(false);
}

void TAdrDruck::btnEndeClick() {
    close();
}

void TAdrDruck::btnDruckenClick() {
    if (m_model->markedRows().isEmpty()) {
        ui::warning(this, Adressendruck::titel, Adressendruck::nichtsMarkiert);
        return;
    }
    // The boxes are read at each click, so the printout follows their present state.
    Adressendruck::Ausgabe ausgabe;
    ausgabe.verein = chkDVerein->isChecked();
    ausgabe.telefon = chkDTelefon->isChecked();
    ausgabe.bemerkung = chkDBemerkung->isChecked();
    const QList<AdressZeile> rows = m_model->rows();
    // The callback captures the local rows and options by reference, so it may only run while this
    // method is still active.
    runReport(this, Adressendruck::titel,
              [&] { return Adressendruck::vorbereiten(m_context, rows, ausgabe); });
}

bool TAdrDruck::eventFilter(QObject *watched, QEvent *event) {
    // The keyboard marks too: space toggles the current row.
    if (watched == L && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space && L->currentIndex().isValid()) {
        m_model->toggleMark(L->currentIndex().row());
        // Consumes the key, so the table does not handle the space as well; other keys go on as
        // usual.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The window lives on the stack: exec() blocks until it is closed, and then it is destroyed.
void showAdressenDrucken(QWidget *parent, const ReportContext &context) {
    TAdrDruck window(context, parent);
    window.exec();
}

} // namespace kb::ui
