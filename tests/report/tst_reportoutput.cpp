// The shared report machinery: scratch tables, datasets, variables, templates, pages and exports.
#include "core/clock.h"
#include "report/printtest.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QTextDocument>

using namespace kb;
using Scratch = ReportOutput::Scratch;

// Drives the report path from end to end. Rows go into scratch tables, readDataset turns them into
// a ReportDataset, fill or prepare merges datasets and variables with a template into a
// PreparedReport, and ReportDocument lays that out and writes the files. Tests that touch a
// scratch table open a ProgramFolder of their own first; those that only fill an HTML string do
// without one. A slot ending in _data supplies the rows for the slot of the same name, which then
// runs once for each row. PDF results are read back with the helpers in kbtest.
class TestReportOutput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row, not just once for each slot. The fixed day is what
    // pagesCarryHeaderAndPageNumbers finds in the page footers as 01.06.2017.
    void init() { Clock::setFixed(QDateTime(QDate(2017, 6, 1), QTime(12, 0))); }
    // Qt Test calls this after a failed test too, so the fixed day is taken back either way.
    void cleanup() { Clock::setFixed({}); }

    void scratchTableColumns_data();
    void scratchTableColumns();
    void secondPrintoutReplacesRows();
    void rowsComeBackInTheOrderAdded_data();
    void rowsComeBackInTheOrderAdded();
    void rowNotFittingTheTableIsRefused();
    void valuesAsPrinted();
    void copiedSelectionWithBoundValue();
    void textVariablesReachTheTemplateUnchanged_data();
    void textVariablesReachTheTemplateUnchanged();
    void missingOrBrokenTemplateNamesTheFile_data();
    void missingOrBrokenTemplateNamesTheFile();
    void templateIsReadAtEveryPrintout();
    void shippedTemplateCopiedWhenMissing();
    void everyTemplateFillsAndLaysOut_data();
    void everyTemplateFillsAndLaysOut();
    void pagesCarryHeaderAndPageNumbers();
    void listRowsAreNotSplitBetweenPages_data();
    void listRowsAreNotSplitBetweenPages();
    void listWiderThanThePageIsShownWhole();
    void pdfMetadata();
    void exportsTextCsvHtmlOdtPng();
};

// The expected lists follow the order of the declaration. They hold the type as readDataset
// reports it, which is not always the word used to create the column.
void TestReportOutput::scratchTableColumns_data() {
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("types");
    QTest::newRow("plain") << "Name VARCHAR(30), GebDat DATE, Aktiv LOGICAL"
                           << QStringList{"Name", "GebDat", "Aktiv"}
                           << QStringList{"VARCHAR(30)", "DATE", "LOGICAL"};
    // Key and index clauses stand among the columns but are no columns: seven entries give five
    // names. AUTOINC comes back as INTEGER and MEMO as TEXT, while the other types keep their
    // spelling and length.
    QTest::newRow("counter and indexes")
        << "Zaehler AUTOINC, Spieltag SMALLINT, Verein1 VARCHAR(30), Quote FLOAT, Text MEMO, "
           "PRIMARY KEY idxPrimary (Zaehler), INDEX IdxSpieltag (Spieltag NOCASE)"
        << QStringList{"Zaehler", "Spieltag", "Verein1", "Quote", "Text"}
        << QStringList{"INTEGER", "SMALLINT", "VARCHAR(30)", "FLOAT", "TEXT"};
}

// Reads the table back while it is still empty, so names and types must come from the table's
// definition and not from its rows.
void TestReportOutput::scratchTableColumns() {
    QFETCH(QString, columns);
    QFETCH(QStringList, names);
    QFETCH(QStringList, types);
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    QVERIFY(ReportOutput::RecreateScratchTable(Scratch::Temp, columns).ok());
    const Result<ReportDataset> ds = ReportOutput::readDataset(Scratch::Temp);
    QVERIFY2(ds.ok(), qPrintable(ds.error()));
    // Templates open their row section with this name, as in {{#frxDBTemp}}, so changing it would
    // leave their lists unfilled.
    QCOMPARE(ds->name, QStringLiteral("frxDBTemp"));
    QCOMPARE(ds->columns, names);
    QCOMPARE(ds->types, types);
    QVERIFY(ds->rows.isEmpty());
}

// Both printouts use the same scratch table with different columns. The second
// RecreateScratchTable must drop the old definition together with its row; otherwise A and B, or
// the row with x, would show up in the second list.
void TestReportOutput::secondPrintoutReplacesRows() {
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    QVERIFY(ReportOutput::RecreateScratchTable(Scratch::Temp, "A VARCHAR(5), B SMALLINT").ok());
    QVERIFY(ReportOutput::insertRow(Scratch::Temp, {"x", 1}).ok());
    QVERIFY(ReportOutput::RecreateScratchTable(Scratch::Temp, "C VARCHAR(5)").ok());
    QVERIFY(ReportOutput::appendRows(Scratch::Temp, {{{"C", "neu"}}}).ok());
    const Result<ReportDataset> ds = ReportOutput::readDataset(Scratch::Temp);
    QVERIFY2(ds.ok(), qPrintable(ds.error()));
    QCOMPARE(ds->columns, QStringList{"C"});
    QCOMPARE(ds->rows.size(), 1);
    QCOMPARE(ds->text(0, 0), QStringLiteral("neu"));
}

void TestReportOutput::rowsComeBackInTheOrderAdded_data() {
    QTest::addColumn<QString>("columns");
    QTest::addColumn<int>("rows"); // more than one statement takes
    // The index on Name tempts a database to hand rows back sorted by name, and the table has no
    // column that records the order in which they were added.
    QTest::newRow("no counter of its own")
        << "Name VARCHAR(30), Nr SMALLINT, INDEX IdxName (Name NOCASE)" << 1234;
    // Here the table brings its own counter, so the test can also check the numbers it assigns.
    QTest::newRow("own counter") << "LfdNr AUTOINC, Name VARCHAR(30), Nr SMALLINT, PRIMARY KEY idxPrimary "
                                    "(LfdNr), INDEX IdxNr (Nr NOCASE)"
                                 << 1234;
    // The smallest list: one row by name and one by position, two in all.
    QTest::newRow("one row") << "Name VARCHAR(30), Nr SMALLINT" << 1;
}

// Names that no text order gives back as added, filled by name and by position, read back in the
// order added on either backend.
void TestReportOutput::rowsComeBackInTheOrderAdded() {
    QFETCH(QString, columns);
    QFETCH(int, rows);
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    const QStringList names = {"zander", "Äpfel", "apfel", "Zander", "", "ölz", "Ober"};
    // Seven names and three suffixes repeat after 21 rows: row 0 is zander0, row 7 zander1 and row
    // 21 zander0 again. Duplicates are therefore part of the test, and the empty name becomes a
    // bare digit, as in row 4 with 1.
    const auto nameOf = [&](int i) -> QString { return names[i % names.size()] + QString::number(i % 3); };
    // True only for the data row whose first column is LfdNr; it decides the shape of the
    // positional rows and the expected columns.
    const bool counter = columns.startsWith("LfdNr");
    QList<QVariantMap> byName;
    QList<QVariantList> byPosition;
    for (int i = 0; i < rows; ++i) {
        QVariantMap named;
        named.insert("Name", nameOf(i));
        // Odd rows get no number by name but do get one by position, so the two halves of the
        // table differ and can be told apart when read back.
        named.insert("Nr", i % 2 ? QVariant() : QVariant(i));
        byName << named;
        QVariantList positional;
        // A positional row needs one value for each column, so the counter gets a null in its
        // place and the table numbers the row itself. Rows given by name simply leave LfdNr out.
        if (counter)
            positional << QVariant();
        positional << nameOf(i) << i;
        byPosition << positional;
    }
    QVERIFY(ReportOutput::RecreateScratchTable(Scratch::Temp, columns).ok());
    QVERIFY(ReportOutput::appendRows(Scratch::Temp, byName).ok());
    QVERIFY(ReportOutput::insertRows(Scratch::Temp, byPosition).ok());
    const Result<ReportDataset> ds = ReportOutput::readDataset(Scratch::Temp);
    QVERIFY2(ds.ok(), qPrintable(ds.error()));
    QCOMPARE(ds->columns, counter ? QStringList({"LfdNr", "Name", "Nr"}) : QStringList({"Name", "Nr"}));
    // Both batches must be there: 1234 rows given by name followed by 1234 given by position make
    // 2468.
    QCOMPARE(ds->rows.size(), 2 * rows);
    // Looked up by name because the counter, where there is one, moves both columns one place to
    // the right.
    const int name = ds->columns.indexOf("Name"), nr = ds->columns.indexOf("Nr");
    for (int r = 0; r < 2 * rows; ++r) {
        // Maps a table row back to the index it was built from. With 1234 rows, table row 1235 is
        // index 1 of the positional batch and must show the number 1, while table row 1 is index 1
        // of the named batch and must show nothing.
        const int i = r % rows;
        QCOMPARE(ds->text(r, name), nameOf(i));
        // A value not given stays empty, also where the server reads a missing number.
        QCOMPARE(ds->text(r, nr), r < rows && i % 2 ? QString() : QString::number(i));
        // The counter starts at 1 and runs on across the two calls, so the first positional row of
        // the long list is number 1235.
        if (counter)
            QCOMPARE(ds->text(r, 0), QString::number(r + 1));
    }
}

void TestReportOutput::rowNotFittingTheTableIsRefused() {
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    QVERIFY(ReportOutput::RecreateScratchTable(Scratch::Temp, "A VARCHAR(5), B SMALLINT").ok());
    // The second row has one value for two columns. The first row would fit by itself, which is
    // what makes the check for an empty table below meaningful.
    const Status s = ReportOutput::insertRows(Scratch::Temp, {{"x", 1}, {"y"}});
    QVERIFY(!s.ok());
    QVERIFY2(s.error().startsWith("Die Zeilen des Ausdrucks passen nicht"), qPrintable(s.error()));
    const Result<ReportDataset> ds = ReportOutput::readDataset(Scratch::Temp);
    QVERIFY2(ds.ok(), qPrintable(ds.error()));
    // The call takes all rows or none: the fitting row must not stay behind when a later one is
    // refused.
    QVERIFY(ds->rows.isEmpty());
}

// Covers how stored values turn into printed text, and the separate question whether a value
// counts as set.
void TestReportOutput::valuesAsPrinted() {
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    QVERIFY(ReportOutput::RecreateScratchTable(Scratch::Temp, "D DATE, L LOGICAL, N SMALLINT, T VARCHAR(10)")
                .ok());
    // Dates go in as ISO text and come out as day, month and year. The zero here must print as 0
    // although isSet reports it as not set.
    QVERIFY(ReportOutput::insertRow(Scratch::Temp, {"2005-03-01", 1, 0, ""}).ok());
    QVERIFY(ReportOutput::insertRow(Scratch::Temp, {QVariant(), 0, 7, "x"}).ok());
    // The date 1899-12-30 stands for no date and must print as empty text, just like the three
    // nulls beside it.
    QVERIFY(ReportOutput::insertRow(Scratch::Temp, {"1899-12-30", QVariant(), QVariant(), QVariant()}).ok());
    const Result<ReportDataset> ds = ReportOutput::readDataset(Scratch::Temp);
    QVERIFY2(ds.ok(), qPrintable(ds.error()));
    const QStringList expected[] = {{"01.03.2005", "1", "0", ""}, {"", "0", "7", "x"}, {"", "", "", ""}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            QCOMPARE(ds->text(r, c), expected[r][c]);
    QVERIFY(ds->isSet(0, 1));
    QVERIFY(!ds->isSet(0, 2)); // zero counts as not set
    QVERIFY(!ds->isSet(2, 0)); // the zero date is no date
}

void TestReportOutput::copiedSelectionWithBoundValue() {
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    // Loaded after the program folder is open. The test relies on the fixture holding exactly one
    // player with pass number 1003.
    kbtest::loadFixture("printouts/spieler.sql");
    QVERIFY(ReportOutput::RecreateScratchTable(Scratch::Temp,
                                               "Name VARCHAR(30), Passnummer VARCHAR(12), Gebdat VARCHAR(10)")
                .ok());
    // Names the columns of the scratch table that receive the selected values. Gebdat is text of
    // ten characters here, although it is filled from the players' birth date.
    const QStringList columns{"Name", "Passnummer", "Gebdat"};
    const QString select = "SELECT Name, Passnummer, GebDat FROM Spieler WHERE Passnummer = ?";
    // A pass number that looks like SQL is only a value; one without a player adds nothing.
    for (const QString pass : {"1003", "1' OR '1'='1", "9999"})
        QVERIFY(ReportOutput::insertSelected(columns, select, {pass}).ok());
    const Result<ReportDataset> ds = ReportOutput::readDataset(Scratch::Temp);
    QVERIFY2(ds.ok(), qPrintable(ds.error()));
    // Three calls, one row. Pasted into the statement as text, the second pass number would make
    // its condition true for every player and copy them all; as a bound value it matches nobody.
    // No match is still a success, so each call returns ok.
    QCOMPARE(ds->rows.size(), 1);
    QCOMPARE(ds->text(0, 0), QStringLiteral("Özdemir"));
}

// Each value holds characters that mean something to one of the stages it passes, such as quoting,
// HTML or template tags.
void TestReportOutput::textVariablesReachTheTemplateUnchanged_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("apostrophe") << "SV O'Neill 09";
    QTest::newRow("two apostrophes") << "''";
    QTest::newRow("markup") << "<b>A & B</b> \"zitiert\"";
    // Filled in once and not scanned again: a second pass over the result would replace {{VName}}
    // and stumble over {{#x}}, a section that is never closed.
    QTest::newRow("mustache tags") << "{{VName}} {{#x}}";
    QTest::newRow("umlauts") << "Fußballverein Größenwahn";
}

// The value must be escaped on its way into the HTML and come back unescaped in the plain text.
// The brackets make lost or added characters at either end visible, and a null text must give ()
// and not leave its tag standing.
void TestReportOutput::textVariablesReachTheTemplateUnchanged() {
    QFETCH(QString, value);
    ReportVariables vars;
    vars.text("Verein", value).text("Leer", QString());
    const Result<PreparedReport> r =
        ReportOutput::fill("<html><body><p>[{{Verein}}]</p><p>({{Leer}})</p></body></html>", vars, {});
    QVERIFY2(r.ok(), qPrintable(r.error()));
    ReportDocument doc(r.value());
    QCOMPARE(doc.plainText(), QStringLiteral("[%1]\n()\n").arg(value));
}

void TestReportOutput::missingOrBrokenTemplateNamesTheFile_data() {
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::newRow("missing") << QByteArray();
    // The file exists and can be read, but its section has no closing tag, so the error arises
    // while filling and must still name the file.
    QTest::newRow("unclosed section") << QByteArray("<p>{{#frxDBTemp}}{{Name}}</p>");
}

void TestReportOutput::missingOrBrokenTemplateNamesTheFile() {
    QFETCH(QByteArray, content);
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    // For the missing case nothing is written, so the report folder gets no template from this
    // test.
    if (!content.isEmpty()) {
        QDir().mkpath(pf.folders.reportDir);
        // The file object lives only in this block. Its destructor closes the file and flushes the
        // content before prepare reads it.
        QFile f(pf.folders.reportDir + Templates::spieler);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The scratch table is in place, so the template is all that can make prepare fail.
    QVERIFY(ReportOutput::RecreateScratchTable(Scratch::Temp, "Name VARCHAR(30)").ok());
    const Result<PreparedReport> r =
        ReportOutput::prepare(pf.session.reportContext(), Templates::spieler, {});
    QVERIFY(!r.ok());
    // The message shows the path with the separators of the platform, so the expected path is
    // converted in the same way before it is compared.
    QVERIFY2(r.error().contains(QDir::toNativeSeparators(pf.folders.reportDir + "KB_Spieler.fr3")),
             qPrintable(r.error()));
    QVERIFY(r.error().startsWith(QStringLiteral("Die Druckvorlage")));
}

// The same file is written twice with different text. A template kept in memory from the first
// printout would return erste Fassung on the second pass and fail the comparison.
void TestReportOutput::templateIsReadAtEveryPrintout() {
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    QDir().mkpath(pf.folders.reportDir);
    QVERIFY(ReportOutput::RecreateScratchTable(Scratch::Temp, "Name VARCHAR(30)").ok());
    for (const QByteArray &text : {QByteArray("<p>erste Fassung</p>"), QByteArray("<p>zweite Fassung</p>")}) {
        QFile f(pf.folders.reportDir + Templates::adressen);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        // Closing flushes the text to disk. Without it, prepare would run while the file is still
        // open and might read it empty.
        f.close();
        const Result<PreparedReport> r =
            ReportOutput::prepare(pf.session.reportContext(), Templates::adressen, {});
        QVERIFY(r.ok());
        // The text holds no tags, so filling must return it unchanged and the comparison shows
        // directly which file was read.
        QCOMPARE(r->html, QString::fromUtf8(text));
    }
}

void TestReportOutput::shippedTemplateCopiedWhenMissing() {
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    // The test program's own folder stands for the install folder.
    const QString shipped = installDir() + "Berichte/";
    QDir().mkpath(shipped);
    // QFile::copy does not overwrite. A file left by a run that stopped at a failed check, and so
    // never reached the removal at the end, would make the copy below fail.
    QFile::remove(shipped + Templates::serien);
    QVERIFY(QFile::copy(QStringLiteral(KB_TEMPLATE_DIR "/KB_Serien.fr3"), shipped + Templates::serien));
    // Makes sure the copy found later comes from templatePath and was not there before.
    QVERIFY(!QFile::exists(pf.folders.reportDir + Templates::serien));
    // The path returned is the one in the report folder, not the shipped one, so the user's own
    // copy is what gets printed.
    QCOMPARE(ReportOutput::templatePath(pf.folders.reportDir, Templates::serien),
             pf.folders.reportDir + Templates::serien);
    QVERIFY(QFile::exists(pf.folders.reportDir + Templates::serien));
    QDir(shipped).removeRecursively();
}

// Takes the names from Templates::all(), so a template added to that list is tested without a
// change here.
void TestReportOutput::everyTemplateFillsAndLaysOut_data() {
    QTest::addColumn<QString>("name");
    for (const QString &t : Templates::all())
        QTest::newRow(qPrintable(t)) << t;
}

// Fills each shipped template with two empty tables. Columns that a template names but the table
// lacks must not leave tags in the text.
void TestReportOutput::everyTemplateFillsAndLaysOut() {
    QFETCH(QString, name);
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    kbtest::installTemplates(pf.folders);
    QVERIFY(ReportOutput::RecreateScratchTable(Scratch::Temp, "Name VARCHAR(30)").ok());
    // Both tables are handed to prepare for every template, so both have to exist beforehand.
    QVERIFY(ReportOutput::RecreateScratchTable(Scratch::Temp1, "Verein VARCHAR(30)").ok());
    const Result<PreparedReport> r =
        ReportOutput::prepare(pf.session.reportContext(), name, {}, {Scratch::Temp, Scratch::Temp1});
    QVERIFY2(r.ok(), qPrintable(r.error()));
    QVERIFY(!r->title.isEmpty());
    // The search for a brace runs over the visible text only. In the HTML itself the braces of a
    // style sheet would be found as well.
    QTextDocument check;
    check.setHtml(r->html);
    QVERIFY(!check.toPlainText().contains(u'{')); // no tag left unfilled
    ReportDocument doc(r.value());
    // Without rows, only the fixed parts of a template remain, and these must fit on one page.
    QCOMPARE(doc.pageCount(), 1);
}

// The header is given as a variable inside the kopfzeile meta tag, so this also shows that tags in
// the head of the document are filled.
void TestReportOutput::pagesCarryHeaderAndPageNumbers() {
    QString html = "<html><head><title>Probe</title><meta name=\"kopfzeile\" content=\"{{V}}\"></head><body>";
    for (int i = 1; i <= 150; ++i)
        html += QStringLiteral("<p>Zeile %1</p>").arg(i);
    html += "</body></html>";
    const Result<PreparedReport> r = ReportOutput::fill(html, ReportVariables().text("V", "TSV O'Neill"), {});
    QVERIFY(r.ok());
    QTemporaryDir dir;
    const QString text = kbtest::renderedText(r, dir.path());
    ReportDocument doc(r.value());
    const int pages = doc.pageCount();
    // Three pages give at least one that is neither first nor last.
    QVERIFY(pages >= 3);
    // The club name is not in the body, so each occurrence is a page header, and the count must
    // equal the number of pages.
    QCOMPARE(text.count(QStringLiteral("TSV O'Neill")), pages);
    for (int p = 1; p <= pages; ++p)
        QVERIFY(text.contains(QStringLiteral("Seite %1 von %2").arg(p).arg(pages)));
    QCOMPARE(text.count(QStringLiteral("gedruckt am 01.06.2017")), pages);
    // The line break at the end keeps Zeile 1 from matching Zeile 10 or Zeile 150.
    QVERIFY(kbtest::inOrder(text, {"Zeile 1\n", "Zeile 75\n", "Zeile 150\n"}));
}

// The only difference between the two rows is the written tbody tag, which decides who lays out
// the list. Both ways must keep rows whole.
void TestReportOutput::listRowsAreNotSplitBetweenPages_data() {
    QTest::addColumn<QString>("body"); // the list body's tag, if written
    QTest::newRow("laid out by Qt") << "";
    QTest::newRow("painted row by row") << "<tbody>";
}

void TestReportOutput::listRowsAreNotSplitBetweenPages() {
    QFETCH(QString, body);
    QString html =
        "<title>Liste</title><table cellspacing=\"0\"><thead><tr><th>Kopf</th><th>Daten</th></tr></thead>" +
        body;
    // Three blocks in the second cell make each row three lines high, so a page break could fall
    // inside it.
    for (int i = 1; i <= 90; ++i)
        html += QStringLiteral(
                    "<tr><td>Z%1</td><td><div>Anfang%1</div><div>Mitte%1</div><div>Ende%1</div></td></tr>")
                    .arg(i);
    html += (body.isEmpty() ? QString() : QStringLiteral("</tbody>")) + "</table><p>Ende der Liste</p>";
    const Result<PreparedReport> r = ReportOutput::fill(html, {}, {});
    QVERIFY(r.ok());
    // Confirms that the intended way is in use. Otherwise both data rows could run through the
    // same code unnoticed.
    QCOMPARE(ReportDocument(r.value()).paintsRowsItself(), !body.isEmpty());
    QTemporaryDir dir;
    // pdftotext ends each page with a form feed, so the split leaves an empty part after the last
    // page, which must not count as a page.
    const QStringList pages = kbtest::renderedText(r, dir.path()).split(u'\f', Qt::SkipEmptyParts);
    QVERIFY(pages.size() >= 4);
    for (int i = 1; i <= 90; ++i) {
        const QString start = QStringLiteral("Anfang%1\n").arg(i);
        const QString end = QStringLiteral("Ende%1\n").arg(i);
        // Gives the first page that holds the word, or the end of the list when none does.
        const auto on = [&](const QString &word) {
            return std::find_if(pages.begin(), pages.end(),
                                [&](const QString &p) { return p.contains(word); });
        };
        // The start must be found, and the end must be on the same page. A missing end gives
        // pages.end(), which differs from the page of the start and fails too. The line breaks in
        // both words keep row 1 from matching row 10.
        QVERIFY2(on(start) != pages.end() && on(start) == on(end), qPrintable(start));
    }
    // Leaves out the first and the last page; of four pages it checks the second and third. The
    // last may hold nothing but the closing paragraph and then needs no list heading.
    for (const QString &p : pages.mid(1, pages.size() - 2))
        QVERIFY(p.contains("Kopf")); // the heading of the list on every page
}

// A list whose columns cannot share the page width (words that do not break) is made smaller to
// fit, not cut off at the right edge; its rows stay whole and in order.
void TestReportOutput::listWiderThanThePageIsShownWhole() {
    QString html =
        "<title>Breit</title><table width=\"100%\"><thead><tr><th>Nr.</th><th>Lang</th><th>Ende</th></tr>"
        "</thead>";
    // The middle cell is a line of 180 characters that may not wrap, far more than fits beside the
    // other columns at normal size. The Rand word in the last column marks the right end of each
    // row.
    for (int i = 1; i <= 120; ++i)
        html += QStringLiteral("<tr><td>%1</td><td style=\"white-space: nowrap\">%2</td><td "
                               "style=\"white-space: nowrap\">Rand%1</td></tr>")
                    .arg(i)
                    .arg(QStringLiteral("Sehr lange Zeile ohne Umbruch ").repeated(6));
    html += "</table>";
    const Result<PreparedReport> r = ReportOutput::fill(html, {}, {});
    QVERIFY(r.ok());
    QTemporaryDir dir;
    ReportDocument doc(r.value());
    const QString pdf = dir.filePath("breit.pdf");
    QVERIFY(doc.writePdf(pdf).ok());
    const QList<kbtest::PdfWord> words = kbtest::pdfWords(pdf);
    QStringList edges;
    for (const kbtest::PdfWord &w : words) {
        // The margin is 15 mm, converted to points as 15 / 25.4 * 72, about 42.5. With 1.5 points
        // of tolerance, a word on a page 595 points wide may reach to about 554.
        if (w.right > w.pageWidth - 15 / 25.4 * 72 + 1.5) // beyond the right margin
            QFAIL(qPrintable(w.text));
        // The last word of the long cell may run into the next one at this size.
        if (const qsizetype at = w.text.indexOf(u"Rand"); at >= 0)
            edges << w.text.mid(at);
    }
    QStringList expected;
    for (int i = 1; i <= 120; ++i)
        expected << QStringLiteral("Rand%1").arg(i);
    // Comparing the whole sequence catches a row that is missing, doubled or out of order, as well
    // as one that lost its right end.
    QCOMPARE(edges.join(u' '), expected.join(u' '));
    // The list is made smaller only as far as the width demands, not until all of it fits on one
    // page.
    QVERIFY(doc.pageCount() >= 2);
}

void TestReportOutput::pdfMetadata() {
    Result<PreparedReport> r = ReportOutput::fill("<title>Liste</title><p>x</p>", {}, {});
    QTemporaryDir dir;
    const QString file = dir.filePath("m.pdf");
    // Set before the ReportDocument is built from the report, so that the document sees the name.
    r.value().context.settings.pdfAuthor = QStringLiteral("Jugendabteilung Süd");
    ReportDocument doc(r.value());
    const Status s = doc.writePdf(file);
    QVERIFY(s.ok());
    QProcess info;
    // pdfinfo, like pdftotext, is an external program and must be found on the path of the machine
    // running the tests.
    info.start("pdfinfo", {"-enc", "UTF-8", file});
    QVERIFY(info.waitForFinished(60000));
    QCOMPARE(info.exitCode(), 0); // a broken cross-reference table would be reported
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // pdfinfo pads its labels with spaces to line up the values, hence the pattern with one or
    // more spaces.
    QVERIFY2(out.contains(QRegularExpression("Author: +Jugendabteilung Süd\n")), qPrintable(out));
    QVERIFY(out.contains(QRegularExpression("Creator: +Jugendabteilung Süd\n")));
    QVERIFY(out.contains(QRegularExpression("Subject: +KADERBLATT\n")));
    QVERIFY(out.contains(QRegularExpression("Title: +Liste\n")));
    // Without its first letter the word matches both Error and error.
    QVERIFY(!QString::fromUtf8(info.readAllStandardError()).contains("rror"));
    QCOMPARE(kbtest::pdfText(file).trimmed().split('\n').contains("x"), true);
}

// Sends one small report through every export. The template shows Leer before Ort, while the CSV
// must follow the column order of the dataset. In the plain text the second column starts two
// spaces after the longest name: 11 characters plus 2, so the name of three letters is followed by
// ten spaces.
void TestReportOutput::exportsTextCsvHtmlOdtPng() {
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    QVERIFY(ReportOutput::RecreateScratchTable(Scratch::Temp,
                                               "Name VARCHAR(30), Ort VARCHAR(30), Leer VARCHAR(5)")
                .ok());
    // Holds what CSV has to quote: a semicolon, which is also the separator, and quotation marks,
    // which are doubled inside a quoted field.
    QVERIFY(ReportOutput::insertRow(Scratch::Temp, {"Meier; Sohn", "Bad \"Neu\"stadt", ""}).ok());
    QVERIFY(ReportOutput::insertRow(Scratch::Temp, {"Ölz", "Ulm", ""}).ok());
    const Result<ReportDataset> ds = ReportOutput::readDataset(Scratch::Temp);
    QVERIFY2(ds.ok(), qPrintable(ds.error()));
    const Result<PreparedReport> r =
        ReportOutput::fill("<title>T</title><h1>Liste</h1><table>{{#frxDBTemp}}<tr><td>{{Name}}</"
                           "td><td>{{Leer}}</td><td>{{Ort}}</td></tr>"
                           "{{/frxDBTemp}}</table>",
                           {}, {ds.value()});
    QVERIFY(r.ok());
    ReportDocument doc(r.value());
    // The CSV has a heading line and keeps the empty column, so each line ends with a separator
    // before its line break. The title and heading of the report do not appear in it.
    QCOMPARE(doc.csv(),
             QStringLiteral("Name;Ort;Leer\r\n\"Meier; Sohn\";\"Bad \"\"Neu\"\"stadt\";\r\nÖlz;Ulm;\r\n"));
    // Empty columns and empty lines are left out, the others aligned.
    QCOMPARE(doc.plainText(), QStringLiteral("Liste\nMeier; Sohn  Bad \"Neu\"stadt\nÖlz          Ulm\n"));

    QTemporaryDir dir;
    QVERIFY(doc.writeHtml(dir.filePath("a.html")).ok());
    QVERIFY(doc.writeOdt(dir.filePath("a.odt")).ok());
    QVERIFY(doc.writeCsv(dir.filePath("a.csv")).ok());
    QVERIFY(doc.writeText(dir.filePath("a.txt")).ok());
    QFile odt(dir.filePath("a.odt"));
    QVERIFY(odt.open(QIODevice::ReadOnly));
    QVERIFY(odt.read(2) == "PK"); // an OpenDocument file is a zip archive
    const Result<QStringList> png = doc.writePng(dir.filePath("a.png"), 72);
    QVERIFY(png.ok());
    // writePng returns the files it wrote. A report of one page keeps exactly the name it was
    // given.
    QCOMPARE(png.value(), QStringList{dir.filePath("a.png")});
    const QImage img(png->first());
    QCOMPARE(img.size(), QSize(595, 842)); // A4 at 72 dpi
    // Writing into a folder that does not exist is an error naming the file.
    const Status bad = doc.writeText(dir.filePath("fehlt/a.txt"));
    QVERIFY(!bad.ok());
    QVERIFY(bad.error().contains("a.txt"));
}

// Supplies main with the application object that fonts and text layout need. The include after it
// is required because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestReportOutput)
#include "tst_reportoutput.moc"
