// The window "Adressen drucken" through its widgets, and its printout.
#include "core/clock.h"
#include "masterdata/adressdruck.h"
#include "masterdata/ui/adressendrucken.h"
#include "report/printtest.h"
#include "report/ui/reportpreview.h"
#include "widgettestutil.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>

using namespace kb;

namespace {

// Reads the Name column from the model, in row order, so the result doesn't depend on scrolling,
// hidden columns or the width of a cell.
QStringList listedNames(QTableView *view) {
    QStringList names;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        names << view->model()->index(r, AdressListeModel::Name).data().toString();
    return names;
}

// Sends a real mouse click to the middle of the row's Name cell. visualRect gives viewport
// coordinates, so the event has to go to the viewport and not to the view around it. The row must
// exist, because an invalid index has an empty rectangle and the click would miss.
void clickRow(QTableView *view, int row) {
    const QModelIndex idx = view->model()->index(row, AdressListeModel::Name);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(idx).center());
}

} // namespace

// The window tests keep one order: open a folder, load data where the case needs some, set up the
// scripted dialogs, then build the window. The window comes last because its constructor already
// reads the addresses and may show a message.
class TestAdressenDrucken : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Clock::setFixed(QDateTime(QDate(2017, 6, 1), QTime(12, 0))); }
    // Runs after every test function and data row, also after a failed one. The presenters set
    // below capture local variables by reference, so one left installed would point to variables
    // that no longer exist.
    void cleanup() {
        Clock::setFixed({});
        ui::setReportPresenter({});
    }

    void modelPassesTester();
    void openingListsClubsFunctionsAndNamedEntries();
    void choosingClubAndFunctionNarrowsTheList_data();
    void choosingClubAndFunctionNarrowsTheList();
    void emptyAddressBookDisablesPrinting();
    void nothingMarkedWarns();
    void printsMarkedEntriesWithChosenGroups_data();
    void printsMarkedEntriesWithChosenGroups();
    void commandLineWritesPdf();
};

void TestAdressenDrucken::modelPassesTester() {
    AdressListeModel model;
    // The tester listens to the model's signals, so it has to be attached before the first setRows
    // to check the resets and changes that follow.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    AdressZeile a;
    a.name = "A";
    AdressZeile b;
    b.name = "B";
    model.setRows({a, b});
    // Only B in row 1 gets the mark: its Mark cell reads "1" and its background changes, while A
    // in row 0 has to stay white.
    model.toggleMark(1);
    QCOMPARE(model.index(1, AdressListeModel::Mark).data().toString(), QStringLiteral("1"));
    QCOMPARE(model.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 170));
    QCOMPARE(model.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    model.markAll(true);
    QCOMPARE(model.markedRows().size(), 2);
    // Emptied while both rows are still marked, so the model also has to cope with marks whose
    // rows disappear.
    model.setRows({});
    QCOMPARE(model.rowCount(), 0);
}

void TestAdressenDrucken::openingListsClubsFunctionsAndNamedEntries() {
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    kbtest::loadFixture("printouts/adressen.sql");
    ui::ScriptedDialogs dialogs;
    ui::TAdrDruck w(pf.session.reportContext());
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Adressen drucken"));
    QCOMPARE(kbtest::itemTexts(w.findChild<QComboBox *>("cmbVerein")),
             (QStringList{"alle Vereine", "FC Süd", "TSV Nord"}));
    QCOMPARE(kbtest::itemTexts(w.findChild<QComboBox *>("cmbFunktion")),
             (QStringList{"alle Funktionen", "Jugendleiter", "Kassierer", "Schiedsrichter", "Trainer"}));
    auto *L = w.findChild<QTableView *>("L");
    QCOMPARE(listedNames(L),
             (QStringList{"Albrecht", "Brandt", "Claus", "Dietz"})); // no entry without surname
    // Hidden columns form one block at the end: a column is hidden exactly when its number is
    // firstHiddenColumn or higher.
    for (int c = 0; c < AdressListeModel::ColumnCount; ++c)
        QCOMPARE(L->isColumnHidden(c), c >= AdressListeModel::firstHiddenColumn);
    // The boxes start checked. The printing test relies on this, since it clears each group with a
    // single click.
    for (const char *name : {"chkDVerein", "chkDTelefon", "chkDBemerkung"})
        QVERIFY(w.findChild<QCheckBox *>(name)->isChecked());
    QVERIFY(dialogs.shown.isEmpty());
}

void TestAdressenDrucken::choosingClubAndFunctionNarrowsTheList_data() {
    QTest::addColumn<QString>("verein");
    QTest::addColumn<QString>("funktion");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("club") << "TSV Nord"
                          << "alle Funktionen" << QStringList{"Albrecht", "Dietz"};
    QTest::newRow("club and function") << "TSV Nord"
                                       << "Kassierer" << QStringList{"Dietz"};
    // The entry without a club is listed under "alle Vereine" only.
    QTest::newRow("function without club") << "alle Vereine"
                                           << "Schiedsrichter" << QStringList{"Claus"};
    // Kassierer does exist, as Dietz, but in the other club. Only the combination is empty, which
    // leads to the message and the disabled button.
    QTest::newRow("nothing") << "FC Süd"
                             << "Kassierer" << QStringList{};
}

void TestAdressenDrucken::choosingClubAndFunctionNarrowsTheList() {
    QFETCH(QString, verein);
    QFETCH(QString, funktion);
    QFETCH(QStringList, names);
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    kbtest::loadFixture("printouts/adressen.sql");
    ui::ScriptedDialogs dialogs;
    ui::TAdrDruck w(pf.session.reportContext());
    w.show();
    auto *L = w.findChild<QTableView *>("L");
    clickRow(L, 0); // a mark that the next listing clears
    // The list is narrowed in two steps. For FC Süd with Kassierer the club alone must still leave
    // an entry, otherwise the message would appear more than once and the count of one below would
    // fail.
    w.findChild<QComboBox *>("cmbVerein")->setCurrentText(verein);
    w.findChild<QComboBox *>("cmbFunktion")->setCurrentText(funktion);
    QCOMPARE(listedNames(L), names);
    // The click marked Albrecht in row 0. In the "club" case Albrecht is still in row 0 after the
    // new listing, so a mark that was carried over would show here.
    for (int r = 0; r < names.size(); ++r)
        QCOMPARE(L->model()->index(r, AdressListeModel::Mark).data().toString(), QStringLiteral("0"));
    QCOMPARE(w.findChild<QPushButton *>("btnDrucken")->isEnabled(), !names.isEmpty());
    QCOMPARE(dialogs.shown.size(), names.isEmpty() ? 1 : 0);
    if (names.isEmpty())
        QCOMPARE(dialogs.lastText(), QStringLiteral("Keine Daten vorhanden !"));
}

void TestAdressenDrucken::emptyAddressBookDisablesPrinting() {
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    ui::ScriptedDialogs dialogs;
    ui::TAdrDruck w(pf.session.reportContext());
    // The window has not been shown yet, so the message must come from the constructor. No fixture
    // was loaded, which leaves the address book empty.
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].icon, ui::Icon::Error);
    QCOMPARE(dialogs.shown[0].title, QStringLiteral("Adressen drucken"));
    QCOMPARE(dialogs.shown[0].text, QStringLiteral("Keine Daten vorhanden !"));
    QVERIFY(!w.findChild<QPushButton *>("btnDrucken")->isEnabled());
    QVERIFY(!w.findChild<QTableView *>("L")->isEnabled());
}

void TestAdressenDrucken::nothingMarkedWarns() {
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    kbtest::installTemplates(pf.folders);
    kbtest::loadFixture("printouts/adressen.sql");
    ui::ScriptedDialogs dialogs;
    // The presenter takes the place of the preview and only notes that a report arrived. The flag
    // must stay false, because the check for marks has to stop the printout before that point.
    bool printed = false;
    ui::setReportPresenter([&](QWidget *, const PreparedReport &) { printed = true; });
    ui::TAdrDruck w(pf.session.reportContext());
    w.show();
    // Marking everything and then clearing it shows that the warning follows from the marks as
    // they are now, not from a list that was never touched.
    QTest::mouseClick(w.findChild<QPushButton *>("btnAllesMark"), Qt::LeftButton);
    QTest::mouseClick(w.findChild<QPushButton *>("btnMarkLoesch"), Qt::LeftButton);
    QTest::mouseClick(w.findChild<QPushButton *>("btnDrucken"), Qt::LeftButton);
    QVERIFY(!printed);
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].icon, ui::Icon::Warning);
    QCOMPARE(dialogs.shown[0].text, QStringLiteral("Es sind keine Adressen markiert !"));
}

// The flag does two jobs: it decides whether the boxes are clicked, and it is the expected answer
// when the text is searched for the optional details.
void TestAdressenDrucken::printsMarkedEntriesWithChosenGroups_data() {
    QTest::addColumn<bool>("groups"); // all three check boxes as they are, or all cleared
    QTest::newRow("all groups") << true;
    QTest::newRow("names and addresses only") << false;
}

void TestAdressenDrucken::printsMarkedEntriesWithChosenGroups() {
    QFETCH(bool, groups);
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    kbtest::installTemplates(pf.folders);
    kbtest::loadFixture("printouts/adressen.sql");
    ui::ScriptedDialogs dialogs;
    QString text;
    // The report is turned into text inside the callback, while the reference to it is valid.
    // simplified() reduces line breaks and runs of blanks to one blank, so that a phrase such as
    // "70173 Stuttgart" is found however it was laid out.
    ui::setReportPresenter([&](QWidget *, const PreparedReport &r) {
        text = kbtest::renderedText(r, pf.dir.path()).simplified();
    });
    ui::TAdrDruck w(pf.session.reportContext());
    w.show();
    // A check box reacts only to clicks on its indicator and label. The click therefore goes near
    // the left edge, since the centre of a wide box may lie beyond the label.
    if (!groups)
        for (const char *name : {"chkDVerein", "chkDTelefon", "chkDBemerkung"})
            QTest::mouseClick(w.findChild<QCheckBox *>(name), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(w.findChild<QPushButton *>("btnAllesMark"), Qt::LeftButton);
    // A click toggles the mark. After everything was marked, clicking row 1 takes Brandt out and
    // leaves rows 0, 2 and 3.
    clickRow(w.findChild<QTableView *>("L"), 1); // Brandt stays out
    QTest::mouseClick(w.findChild<QPushButton *>("btnDrucken"), Qt::LeftButton);
    // Checked first, so that a message which stopped the printout is reported with its text
    // instead of as a missing name.
    QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));

    QVERIFY2(kbtest::inOrder(text, {"Albrecht", "Claus", "Dietz"}), qPrintable(text));
    QVERIFY(!text.contains("Brandt"));
    // Names and addresses belong to every printout, so these must appear whether or not the groups
    // are chosen.
    for (const char *address :
         {"Hauptstraße 5", "70173 Stuttgart", "Am Markt 1", "Gartenstraße 8", "Tom", "Lena"})
        QVERIFY2(text.contains(QString::fromUtf8(address)), address);
    // Comparing with groups covers both directions: with the boxes checked each text must be
    // there, with the boxes cleared none may be.
    for (const char *other :
         {"TSV Nord", "Trainer", "Schiedsrichter", "0711 5551", "0711 5552", "0711 5553", "0170 5554",
          "tom@nord.example", "0172 8881", "Schlüssel für die Halle", "pfeift Jugend"})
        QVERIFY2(text.contains(QString::fromUtf8(other)) == groups,
                 qPrintable(QString::fromUtf8(other) + u'\n' + text));
}

void TestAdressenDrucken::commandLineWritesPdf() {
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    kbtest::installTemplates(pf.folders);
    kbtest::loadFixture("printouts/adressen.sql");
    // The test's own connection is closed before the tool works on the same folder.
    Database::close();
    const QString pdf = pf.dir.filePath("adressen.pdf");
    // The command line has no marks, so the club filter alone picks Albrecht and Dietz. Leaving
    // out the telephone must drop 0172 8881 but keep the function Kassierer.
    const kbtest::ToolRun run =
        kbtest::kbtool(pf, {"drucken", "adressen", "--verein", "TSV Nord", "--ohne-telefon", "--pdf", pdf});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    const QString text = kbtest::pdfText(pdf);
    QVERIFY2(kbtest::inOrder(text, {"Albrecht", "Dietz"}) && !text.contains("Claus"), qPrintable(text));
    QVERIFY(text.contains("Kassierer") && !text.contains("0172 8881"));
}

QTEST_MAIN(TestAdressenDrucken)
#include "tst_adressendrucken.moc"
