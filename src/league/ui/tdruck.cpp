/*
 * Lets the user choose in a modal dialog what to print of a league, with one page for fixtures and
 * one for results and tables. The constructor builds both pages and then calls opening, which
 * loads dates and matchday counts and sets the defaults. After that, small slots keep dependent
 * controls in step. A print click packs the controls into an Auswahl and passes it to the report
 * through runReport, so the report gets plain values and no widgets. For the radio buttons held in
 * arrays, the position in the array is the value passed on.
 */
#include "tdruck.h"

#include "core/calendar.h"
#include "report/reportoutput.h"
#include "report/ui/reportpreview.h"
#include "session/session.h"
#include "widgets/dialogs.h"
#include "widgets/shippedfiles.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kb::ui {
namespace {

const QString kCaption = QStringLiteral("Spielpläne, Ergebnisse und Tabellen drucken");
// The text of row 0 in both team lists; markedTeam knows this entry by its position, not by its
// wording.
const QString kNoTeam = QStringLiteral("keinen Verein markieren");
const int kHelpTopic = 280;

// Radio buttons with the same parent exclude each other, so the parent passed in decides which
// buttons form one choice.
QRadioButton *radio(const char *name, const QString &text, QWidget *parent, QLayout *layout) {
    auto *b = new QRadioButton(text, parent);
    b->setObjectName(QLatin1String(name));
    layout->addWidget(b);
    return b;
}

// Unlike radio, this leaves it to the caller to add the box to a layout.
QCheckBox *check(const char *name, const QString &text, QWidget *parent) {
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QComboBox *combo(const char *name, QWidget *parent) {
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setMinimumContentsLength(10);
    return c;
}

QListWidget *teamList(const char *name, const QStringList &teams, QWidget *parent) {
    auto *l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    l->addItem(kNoTeam);
    // Entry 0 of the names and all empty names are left out, so a row need not match the index in
    // teams. The names "", "A", "", "B" give the rows no team, A and B: B is in row 2 but has
    // index 3. For this reason markedTeam returns the text and not a number.
    for (int i = 1; i < teams.size(); ++i)
        if (!teams[i].isEmpty())
            l->addItem(teams[i]);
    l->setCurrentRow(0);
    return l;
}

// An empty string means no team: for row 0, and for -1 when no row is current.
QString markedTeam(const QListWidget *list) {
    const int row = list->currentRow();
    return row <= 0 ? QString() : list->item(row)->text();
}

// The buttons every page ends with.
QHBoxLayout *pageButtons(QWidget *page, const char *printName, QDialog *dialog, const Folders &folders,
                         int helpTopic) {
    // Help and close are connected here. The print button only gets its name, by which each page
    // finds it afterwards to connect its own slot.
    auto *row = new QHBoxLayout;
    auto *help = new QPushButton(QStringLiteral("Hilfe"), page);
    // folders is captured by reference, so the object passed in has to live as long as the dialog.
    QObject::connect(help, &QPushButton::clicked, dialog,
                     [dialog, &folders, helpTopic] { openHelpTopic(dialog, folders, helpTopic); });
    row->addWidget(help);
    row->addStretch(1);
    auto *print = new QPushButton(QStringLiteral("drucken"), page);
    print->setObjectName(QLatin1String(printName));
    print->setDefault(true);
    row->addWidget(print);
    auto *close = new QPushButton(QStringLiteral("schließen"), page);
    markCloseButton(close);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addWidget(close);
    return row;
}

} // namespace

// exec blocks until the dialog closes, so session and staffel have to stay valid only for this
// call.
void showDruck(QWidget *parent, const Session &session, const DruckStaffel &staffel, TDruck::Page page) {
    TDruck dialog(session, staffel, page, parent);
    dialog.exec();
}

TDruck::TDruck(const Session &session, const DruckStaffel &staffel, Page page, QWidget *parent)
    : QDialog(parent), m_session(session), m_staffel(staffel) {
    setObjectName(QStringLiteral("TDruck"));
    setWindowTitle(kCaption);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PC1"));
    // The order of the tabs has to match the values of Page, because page serves directly as the
    // tab index below.
    m_tabs->addTab(buildSchedulePage(), QStringLiteral("Spielpläne"));
    m_tabs->addTab(buildResultsPage(), QStringLiteral("Ergebnisse und Tabellen"));
    layout->addWidget(m_tabs);
    m_tabs->setCurrentIndex(page);
    // F1 opens the dialog's own page; the help buttons open the page of their tab.
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // Works whichever control of the dialog has the focus.
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this,
            [this] { openHelpTopic(this, m_session.folders(), kHelpTopic); });
    // Has to come last, because it fills and sets controls on both pages.
    opening();
}

// Called once for each page, since a widget can have only one parent.
QWidget *TDruck::heading(QWidget *page) const {
    auto *l = new QLabel(m_staffel.bezeichnung + QStringLiteral(", Spielzeit ") + m_staffel.spielzeit, page);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    l->setFont(f);
    return l;
}

QWidget *TDruck::buildSchedulePage() {
    // Created without a parent; addTab makes the tab widget its owner.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSpielplan"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(heading(page));
    auto *grid = new QGridLayout;

    auto *sort = new QGroupBox(QStringLiteral("Sortierung"), page);
    auto *sortLayout = new QVBoxLayout(sort);
    const char *sortNames[] = {"chkSort0", "chkSort1", "chkSort2", "chkSort3"};
    const QString sortTexts[] = {QStringLiteral("Spieltag / Spiele wie erfasst"),
                                 QStringLiteral("Spieltag / Spiele nach Datum und Zeit"),
                                 QStringLiteral("Spieltagdatum / Spiele wie erfasst"),
                                 QStringLiteral("Spieltagdatum / Spiele nach Datum und Zeit")};
    // The index is the sort mode: 0 and 1 go by matchday, 2 and 3 by matchday date, and the odd
    // ones order the games by date and time. chkSortClick and spielplanAuswahl depend on these
    // positions, so names and texts have to keep this order.
    for (int i = 0; i < 4; ++i) {
        m_sort[i] = radio(sortNames[i], sortTexts[i], sort, sortLayout);
        connect(m_sort[i], &QRadioButton::clicked, this, &TDruck::chkSortClick);
    }
    grid->addWidget(sort, 0, 0);

    auto *dz = new QGroupBox(QStringLiteral("Datum / Zeit"), page);
    auto *dzLayout = new QVBoxLayout(dz);
    const char *dzNames[] = {"chkDatumZeit0", "chkDatumZeit1", "chkDatumZeit2"};
    const QString dzTexts[] = {QStringLiteral("mit Datum und Zeit"), QStringLiteral("mit Zeit"),
                               QStringLiteral("ohne Datum und Zeit")};
    // The index is passed on as datumZeit: 0 for date and time, 1 for time, 2 for neither.
    for (int i = 0; i < 3; ++i) {
        m_datumZeit[i] = radio(dzNames[i], dzTexts[i], dz, dzLayout);
        connect(m_datumZeit[i], &QRadioButton::clicked, this, &TDruck::chkDatumZeitClick);
    }
    m_umbruch = check("UmbruchCheck",
                      QStringLiteral("unterschiedliche Termine innerhalb \neines Spieltags trennen"), dz);
    // Fits the default sort mode 0; chkSortClick enables the box for modes 1 and 3.
    m_umbruch->setEnabled(false);
    dzLayout->addWidget(m_umbruch);
    grid->addWidget(dz, 0, 1);

    auto *sr = new QGroupBox(QStringLiteral("Schiedsrichter / Plätze"), page);
    auto *srLayout = new QVBoxLayout(sr);
    const char *srNames[] = {"chkSchiri0", "chkSchiri1", "chkSchiri2", "chkSchiri3"};
    const QString srTexts[] = {QStringLiteral("ohne Schiedsrichter / Plätze"),
                               QStringLiteral("mit Schiedsrichtern und Plätzen"),
                               QStringLiteral("mit Schiedsrichtern"), QStringLiteral("mit Plätzen")};
    // No slot is connected, because no other control depends on this choice; it is read when
    // printing.
    for (int i = 0; i < 4; ++i)
        m_schiri[i] = radio(srNames[i], srTexts[i], sr, srLayout);
    grid->addWidget(sr, 1, 0);

    auto *days = new QGroupBox(QStringLiteral("Spieltage drucken"), page);
    auto *daysLayout = new QGridLayout(days);
    m_alleTage = new QRadioButton(QStringLiteral("alle"), days);
    m_alleTage->setObjectName(QStringLiteral("AlleTageCheck"));
    m_bereich = new QRadioButton(QStringLiteral("Bereich Spieltage"), days);
    m_bereich->setObjectName(QStringLiteral("BereichCheck"));
    m_spieltagDatum = new QRadioButton(QStringLiteral("Bereich Spieltagdatum"), days);
    m_spieltagDatum->setObjectName(QStringLiteral("SpieltagDatumCheck"));
    m_von = combo("cmbVon", days);
    m_bis = combo("cmbBis", days);
    m_datumVon = combo("cmbDatumVon", days);
    m_datumBis = combo("cmbDatumBis", days);
    daysLayout->addWidget(m_alleTage, 0, 0, 1, 4);
    daysLayout->addWidget(m_bereich, 1, 0, 1, 4);
    daysLayout->addWidget(new QLabel(QStringLiteral("von"), days), 2, 0);
    daysLayout->addWidget(m_von, 2, 1);
    daysLayout->addWidget(new QLabel(QStringLiteral("bis"), days), 2, 2);
    daysLayout->addWidget(m_bis, 2, 3);
    daysLayout->addWidget(m_spieltagDatum, 3, 0, 1, 4);
    daysLayout->addWidget(new QLabel(QStringLiteral("von"), days), 4, 0);
    daysLayout->addWidget(m_datumVon, 4, 1);
    daysLayout->addWidget(new QLabel(QStringLiteral("bis"), days), 4, 2);
    daysLayout->addWidget(m_datumBis, 4, 3);
    // clicked here and activated below come from user input, not from setChecked or
    // setCurrentIndex. So opening can set defaults, and the slots can correct other controls,
    // without starting a slot again.
    for (QRadioButton *b : {m_alleTage, m_bereich, m_spieltagDatum})
        connect(b, &QRadioButton::clicked, this, &TDruck::TageCheckClick);
    for (QComboBox *c : {m_von, m_bis})
        connect(c, &QComboBox::activated, this, &TDruck::cmbVonBisChange);
    for (QComboBox *c : {m_datumVon, m_datumBis})
        connect(c, &QComboBox::activated, this, &TDruck::cmbDatumCloseUp);
    grid->addWidget(days, 1, 1);

    auto *more = new QGroupBox(QStringLiteral("weitere Einstellungen"), page);
    auto *moreLayout = new QVBoxLayout(more);
    m_ausgVerl =
        check("chkAusgVerl", QStringLiteral("ausgefallene / verlegte Spiele \nchronologisch einfügen"), more);
    m_bstriche =
        check("BstricheCheck", QStringLiteral("Bindestriche zwischen \nVereinsnamen untereinander"), more);
    moreLayout->addWidget(m_ausgVerl);
    moreLayout->addWidget(m_bstriche);
    moreLayout->addStretch(1);
    grid->addWidget(more, 0, 2);

    auto *mark = new QGroupBox(QStringLiteral("Verein markieren"), page);
    auto *markLayout = new QVBoxLayout(mark);
    m_lb = teamList("LB", m_staffel.teamNames, mark);
    markLayout->addWidget(m_lb);
    grid->addWidget(mark, 1, 2);
    layout->addLayout(grid, 1);

    layout->addLayout(pageButtons(page, "btnDruck", this, m_session.folders(), 370));
    // The button is found by the name given to pageButtons; if the two strings differed, it would
    // print nothing.
    connect(page->findChild<QPushButton *>(QStringLiteral("btnDruck")), &QPushButton::clicked, this,
            &TDruck::btnDruckClick);
    return page;
}

QWidget *TDruck::buildResultsPage() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabErgebnisse"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(heading(page));
    auto *grid = new QGridLayout;

    auto *out = new QGroupBox(QStringLiteral("Ausgabe"), page);
    auto *outLayout = new QVBoxLayout(out);
    m_ergTab = radio("chkErgTab", QStringLiteral("Ergebnisse und Tabellen"), out, outLayout);
    m_erg = radio("chkErg", QStringLiteral("Ergebnisse"), out, outLayout);
    m_tab = radio("chkTab", QStringLiteral("Tabellen"), out, outLayout);
    m_ergTab->setChecked(true);
    for (QRadioButton *b : {m_ergTab, m_erg, m_tab})
        connect(b, &QRadioButton::clicked, this, &TDruck::chkAusgabeClick);
    grid->addWidget(out, 0, 0);

    auto *with = new QGroupBox(QStringLiteral("Ergebnisse mit"), page);
    auto *withLayout = new QVBoxLayout(with);
    m_mitDatumZeit = check("chkDatumZeit", QStringLiteral("Datum und Zeit"), with);
    m_mitSpielnummer = check("chkSpielnummer", QStringLiteral("Spielnummer"), with);
    m_mitDatumZeit->setChecked(true);
    m_mitSpielnummer->setChecked(true);
    withLayout->addWidget(m_mitDatumZeit);
    withLayout->addWidget(m_mitSpielnummer);
    grid->addWidget(with, 1, 0);

    auto *range = new QGroupBox(QStringLiteral("Bereich"), page);
    auto *rangeLayout = new QGridLayout(range);
    m_letzter = new QRadioButton(QStringLiteral("letzter Erfassungsspieltag"), range);
    m_letzter->setObjectName(QStringLiteral("chkLetzterErfassungsspieltag"));
    m_bereichSpieltag = new QRadioButton(QStringLiteral("Bereich Spieltag"), range);
    m_bereichSpieltag->setObjectName(QStringLiteral("RadioButton2"));
    m_letzter->setChecked(true);
    // Both lists stay empty until opening knows m_maxGeladen.
    m_spTagVon = combo("cmbSpTagVon", range);
    m_spTagBis = combo("cmbSpTagBis", range);
    rangeLayout->addWidget(m_letzter, 0, 0, 1, 4);
    rangeLayout->addWidget(m_bereichSpieltag, 1, 0, 1, 4);
    rangeLayout->addWidget(new QLabel(QStringLiteral("von"), range), 2, 0);
    rangeLayout->addWidget(m_spTagVon, 2, 1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("bis"), range), 2, 2);
    rangeLayout->addWidget(m_spTagBis, 2, 3);
    for (QRadioButton *b : {m_letzter, m_bereichSpieltag})
        connect(b, &QRadioButton::clicked, this, &TDruck::chkBereichClick);
    // Keeps the range ordered, as the fixtures page does.
    for (QComboBox *c : {m_spTagVon, m_spTagBis})
        connect(c, &QComboBox::activated, this, [this] {
            if (m_spTagBis->currentIndex() < m_spTagVon->currentIndex())
                m_spTagBis->setCurrentIndex(m_spTagVon->currentIndex());
        });
    grid->addWidget(range, 0, 1, 2, 1);

    auto *mark = new QGroupBox(QStringLiteral("Markierungen"), page);
    auto *markLayout = new QVBoxLayout(mark);
    m_lb1 = teamList("LB1", m_staffel.teamNames, mark);
    markLayout->addWidget(m_lb1);
    m_aufAb = check("chkAufAb", QStringLiteral("Aufsteiger, Absteiger, Relegation"), mark);
    m_aufAb->setChecked(true);
    markLayout->addWidget(m_aufAb);
    grid->addWidget(mark, 0, 2, 2, 1);
    layout->addLayout(grid, 1);

    layout->addLayout(pageButtons(page, "btnDruckErg", this, m_session.folders(), 380));
    connect(page->findChild<QPushButton *>(QStringLiteral("btnDruckErg")), &QPushButton::clicked, this,
            &TDruck::btnDruckErgClick);
    // setChecked has emitted no clicked, so the slot is called by hand to disable the two lists
    // while the last matchday is chosen.
    chkBereichClick();
    return page;
}

// May run only once, after both pages are built: it appends to the lists without clearing them, so
// a second call would double their entries.
void TDruck::opening() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every way out of the method. Override cursors form a stack, so each
    // one set needs one restore.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    const int plan = m_staffel.planId;
    Result<bool> complete = SpielplanDruck::spieltagDatenVollstaendig(plan);
    // A failed check counts as incomplete, so the choices that need dates are switched off as
    // well; its error is shown at the end of the method.
    m_spTagDatMoeglich = complete.ok() && complete.value();
    if (!m_spTagDatMoeglich) {
        // Takes the wait cursor off while the user reads the message. It is set again afterwards,
        // so that Restore finds one to remove at the end.
        QApplication::restoreOverrideCursor();
        warning(
            this, QStringLiteral("Spielplan drucken"),
            QStringLiteral("Es wurde nicht für alle Spieltage ein Spieltagdatum erfasst.\n\n"
                           "Eine Sortierung nach Spieltagdatum ist nicht möglich.\n"
                           "Ausgefallene und verlegte Spiele können nicht chronologisch eingefügt werden.\n"
                           "Eine Auswahl \"Bereich Spieltagdatum von.. bis..\" ist nicht möglich."));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The state of m_sort[2] also decides below whether the dates are loaded at all.
        m_sort[2]->setEnabled(false);
        m_sort[3]->setEnabled(false);
        m_ausgVerl->setChecked(false);
        m_ausgVerl->setEnabled(false);
        m_spieltagDatum->setEnabled(false);
        m_datumVon->setEnabled(false);
        m_datumBis->setEnabled(false);
    }
    if (m_sort[2]->isEnabled()) {
        Result<QList<QDate>> dates = SpielplanDruck::termindaten(plan);
        if (dates.ok())
            for (const QDate &d : dates.value()) {
                // The text is for the user, the QDate in the item data for comparing and for the
                // report. Both lists get the same dates in the same order, so an index means the
                // same day in either.
                m_datumVon->addItem(formatGermanDate(d), d);
                m_datumBis->addItem(formatGermanDate(d), d);
            }
        // The range opens with the first and the last date; in empty lists both get -1, which is
        // no selection.
        m_datumVon->setCurrentIndex(m_datumVon->count() > 0 ? 0 : -1);
        m_datumBis->setCurrentIndex(m_datumBis->count() - 1);
    }
    // Defaults.
    m_alleTage->setChecked(true);
    m_sort[0]->setChecked(true);
    m_datumZeit[0]->setChecked(true);
    m_schiri[0]->setChecked(true);
    m_ausgVerl->setChecked(m_spTagDatMoeglich);
    m_bstriche->setChecked(true);
    // Checking sort mode 0 by code does not start chkSortClick, so its result for that mode is set
    // by hand: matchday range on, date range off. A click on mode 2 or 3 enables the date range.
    m_bereich->setEnabled(true);
    m_von->setEnabled(true);
    m_bis->setEnabled(true);
    m_spieltagDatum->setEnabled(false);
    m_datumVon->setEnabled(false);
    m_datumBis->setEnabled(false);
    // Matchday i stands at index i - 1. With 34 matchdays the range opens as 1 to 34, at the
    // indexes 0 and 33.
    for (int i = 1; i <= m_staffel.spieltage; ++i) {
        m_von->addItem(QString::number(i));
        m_bis->addItem(QString::number(i));
    }
    m_von->setCurrentIndex(m_von->count() > 0 ? 0 : -1);
    m_bis->setCurrentIndex(m_bis->count() - 1);

    Result<int> loaded = SpielplanDruck::maxGeladen(plan);
    // If the number cannot be read, the results page offers matchday 1 alone.
    m_maxGeladen = loaded.ok() ? loaded.value() : 1;
    m_letzter->setText(QStringLiteral("  letzter Erfassungsspieltag der geladenen Staffel  (") +
                       QString::number(m_maxGeladen) + u')');
    // Ends at m_maxGeladen and not at the last matchday of the plan: with 12 of 34 the lists run
    // from 1 to 12.
    for (int i = 1; i <= m_maxGeladen; ++i) {
        m_spTagVon->addItem(QString::number(i));
        m_spTagBis->addItem(QString::number(i));
    }
    m_spTagVon->setCurrentIndex(0);
    m_spTagBis->setCurrentIndex(m_spTagBis->count() - 1);
    if (!complete.ok())
        error(this, kCaption, complete);
}

// Sets all that depends on the sort mode. Mode 3 gives split true and byDay false: the box for
// separating dates is enabled, the matchday range is off, and the date range is on and selected. A
// click here selects the range button of the mode even when "alle" was chosen before.
void TDruck::chkSortClick() {
    const int mode = m_sort[2]->isChecked() ? 2 : m_sort[3]->isChecked() ? 3 : m_sort[1]->isChecked() ? 1 : 0;
    const bool split = mode == 1 || mode == 3;
    m_umbruch->setEnabled(split);
    // Disabling alone would not do, because spielplanAuswahl reads the check mark without asking
    // whether the box is enabled.
    if (!split)
        m_umbruch->setChecked(false);
    const bool byDay = mode <= 1;
    m_bereich->setEnabled(byDay);
    m_von->setEnabled(byDay);
    m_bis->setEnabled(byDay);
    m_spieltagDatum->setEnabled(!byDay);
    m_datumVon->setEnabled(!byDay);
    m_datumBis->setEnabled(!byDay);
    (byDay ? m_bereich : m_spieltagDatum)->setChecked(true);
}

// The condition equals split in chkSortClick, modes 1 and 3, and the two have to stay the same.
void TDruck::chkDatumZeitClick() {
    m_umbruch->setEnabled(m_sort[1]->isChecked() || m_sort[3]->isChecked());
}

void TDruck::TageCheckClick() {
    // spielplanAuswahl passes on no separate value for "alle"; the full range from first to last
    // matchday stands for it. A range narrowed earlier therefore has to be widened here.
    if (m_alleTage->isChecked()) {
        m_von->setCurrentIndex(0);
        m_bis->setCurrentIndex(m_bis->count() - 1);
    }
}

void TDruck::cmbVonBisChange() {
    // Whichever list was changed, the end gives way: from 10 to 5 becomes 10 to 10. Comparing
    // positions is enough, since both lists hold the same numbers.
    if (m_bis->currentIndex() < m_von->currentIndex())
        m_bis->setCurrentIndex(m_von->currentIndex());
    // Picking a number implies the range, so "alle" goes off without a further click.
    m_bereich->setChecked(true);
}

void TDruck::cmbDatumCloseUp() {
    // Compares the dates in the item data, since the order of the displayed texts need not be that
    // of the days.
    if (m_datumBis->currentData().toDate() < m_datumVon->currentData().toDate())
        m_datumBis->setCurrentIndex(m_datumVon->currentIndex());
}

void TDruck::chkAusgabeClick() {
    // The two boxes concern results only. For tables alone they are disabled but keep their check
    // marks for a later change back.
    const bool results = !m_tab->isChecked();
    m_mitDatumZeit->setEnabled(results);
    m_mitSpielnummer->setEnabled(results);
}

void TDruck::chkBereichClick() {
    const bool range = m_bereichSpieltag->isChecked();
    m_spTagVon->setEnabled(range);
    m_spTagBis->setEnabled(range);
}

SpielplanDruck::Auswahl TDruck::spielplanAuswahl() const {
    SpielplanDruck::Auswahl a;
    // The buttons exclude each other, so at most one index is taken over; the same holds for the
    // two loops below.
    for (int i = 0; i < 4; ++i)
        if (m_sort[i]->isChecked())
            a.sortierung = i;
    // Inserting games in order of time needs a date for each matchday, hence the second condition.
    a.chronologisch = m_ausgVerl->isChecked() && m_spTagDatMoeglich;
    // Read from the text, so the values are matchday numbers from 1 and not list positions; an
    // empty list gives 0.
    a.von = m_von->currentText().toInt();
    a.bis = m_bis->currentText().toInt();
    // The check mark counts only while the sort mode allows a date range.
    a.datumsbereich = m_spieltagDatum->isChecked() && m_spieltagDatum->isEnabled();
    a.datumVon = m_datumVon->currentData().toDate();
    a.datumBis = m_datumBis->currentData().toDate();
    for (int i = 0; i < 3; ++i)
        if (m_datumZeit[i]->isChecked())
            a.datumZeit = i;
    for (int i = 0; i < 4; ++i)
        if (m_schiri[i]->isChecked())
            a.schiri = i;
    a.umbruch = m_umbruch->isChecked();
    a.bindestriche = m_bstriche->isChecked();
    a.verein = markedTeam(m_lb);
    return a;
}

ErgTabDruck::Auswahl TDruck::ergTabAuswahl() const {
    ErgTabDruck::Auswahl a;
    // 1 stands for results, 2 for tables, and 0 for both, the one choice left when neither button
    // is on.
    a.anzeige = m_erg->isChecked() ? 1 : m_tab->isChecked() ? 2 : 0;
    a.datumZeit = m_mitDatumZeit->isChecked();
    a.spielnummer = m_mitSpielnummer->isChecked();
    // The range below is passed on even when the last matchday is chosen; this flag tells which of
    // the two the user wants.
    a.letzter = m_letzter->isChecked();
    a.maxGeladen = m_maxGeladen;
    a.von = m_spTagVon->currentText().toInt();
    a.bis = m_spTagBis->currentText().toInt();
    a.eigener = markedTeam(m_lb1);
    a.aufAb = m_aufAb->isChecked();
    return a;
}

void TDruck::btnDruckClick() {
    // The selection is complete before the report starts. The lambda refers to this local, so it
    // may run only until the slot returns; the same holds in btnDruckErgClick.
    const SpielplanDruck::Auswahl a = spielplanAuswahl();
    runReport(this, QStringLiteral("Spielplan drucken"),
              [&] { return SpielplanDruck::vorbereiten(m_session.reportContext(), m_staffel, a); });
}

void TDruck::btnDruckErgClick() {
    const ErgTabDruck::Auswahl a = ergTabAuswahl();
    runReport(this, QStringLiteral("Ergebnisse und Tabellen drucken"),
              [&] { return ErgTabDruck::vorbereiten(m_session.reportContext(), m_staffel, a); });
}

} // namespace kb::ui
