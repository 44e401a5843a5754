/*
 * Follows a schedule export from raw bytes to rows ready for the database. decodeScheduleBytes
 * turns bytes into text, splitScheduleLine cuts a line into fields, and parseSchedule builds
 * numbered records from the lines after the heading. previewOf then sums up the header, and
 * convertSchedule returns either typed rows or a German message that names line, field and column.
 * Small inputs are built in memory around a minimal valid header; the wider checks read the sample
 * files liga.MSP and pokal.MSP. Nothing here touches a database, so a failure points at reading or
 * conversion.
 */
#include "core/fileutil.h"
#include "league/schedulefile.h"
#include "leaguetest.h"

#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace kb::league;
using kb::Result;
using kbtest::leagueFile;
using kbtest::scheduleRows;

namespace {

// Looks a value up by column name, so the tests don't depend on column positions. The row must be
// laid out in the order of the given column list, because the index found there is used on the row
// directly.
QVariant valueOf(const Row &row, const QStringList &columns, const QString &column) {
    const qsizetype i = columns.indexOf(column);
    // A name that is missing from the list is a mistake in the test itself. Aborting keeps it from
    // passing as a wrong or NULL value.
    if (i < 0)
        qFatal("no column %s", qPrintable(column));
    return row[i];
}

// A heading, a valid header record and one more line.
QByteArray fileWith(const QByteArray &line) {
    // Counting from the record kind as field 0, this sets field 1 to Liga, field 2 to 4 teams,
    // field 3 to 3 matchdays, field 5 to the season and field 7 to S. The team and matchday counts
    // matter: the limit of 6 games in refused_data comes from them.
    QByteArray pid = "PID\tLiga\t4\t3\t0\t2017/2018\t\tS";
    // Adds 24 empty fields, 8 to 31, so the header is long enough for the reader without giving
    // these fields values.
    for (int i = 8; i <= 31; ++i)
        pid += '\t';
    return "Kopf\r\n" + pid + "\r\n" + line + "\r\n";
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and the slot of the same name then runs once per row, fetching the columns by name with QFETCH.
// The column names and types in both must therefore agree.
class TestScheduleFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows cover how the encoding is chosen: a byte order mark selects UTF-8 or UTF-16, and
    // without one the bytes are read as Windows-1252.
    void decoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // The bytes 0x80, 0x84, 0x93 and 0x9F lie in the range where Windows-1252 differs from
        // Latin-1. A plain Latin-1 conversion would turn them into control characters instead of
        // €, the quotation marks and Ÿ.
        QTest::newRow("Windows-1252")
            << QByteArray("\x80 \xe4\xf6\xfc\xdf \x84x\x93 \x9f") << QStringLiteral("€ äöüß „x“ Ÿ");
        QTest::newRow("UTF-8 mark") << QByteArray("\xef\xbb\xbf\xc3\xa4\xe2\x82\xac") << QStringLiteral("ä€");
        // The length is given because the text holds a zero byte; without it QByteArray would stop
        // there. After the mark, E4 00 is U+00E4 and AC 20 is U+20AC, low byte first.
        QTest::newRow("UTF-16 LE mark") << QByteArray("\xff\xfe\xe4\x00\xac\x20", 6) << QStringLiteral("ä€");
        QTest::newRow("UTF-16 BE mark") << QByteArray("\xfe\xff\x00\xe4\x20\xac", 6) << QStringLiteral("ä€");
        // The two bytes would form a single ä in UTF-8. Without a mark there is no guessing from
        // the content, so C3 becomes Ã and A4 becomes ¤.
        QTest::newRow("UTF-8 without mark is read as Windows-1252")
            << QByteArray("\xc3\xa4") << QStringLiteral("Ã¤");
        // Names go to terminals and printouts: control characters go, tab and line ends stay.
        QTest::newRow("control characters") << QByteArray("FC\x01 N\x1b[2Jord\x7f\t\x81x\x00y\r\n", 20)
                                            << QStringLiteral("FC N[2Jord\txy\r\n");
        // The literal is split before A and B because both are hex digits and would otherwise be
        // taken into the preceding escape. U+001B and U+0085 are dropped after decoding. In
        // Windows-1252 the byte 0x85 would be a printable character, so the filter has to work on
        // the text and not on the bytes.
        QTest::newRow("control characters in UTF-16") << QByteArray("\xff\xfe"
                                                                    "A\x00\x1b\x00\x85\x00"
                                                                    "B\x00",
                                                                    10)
                                                      << QStringLiteral("AB");
    }
    void decoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeScheduleBytes(bytes), text);
    }

    // Every byte reads as the system's Windows-1252 converter reads it, the five bytes without a
    // character included.
    void decodingAsIcu() {
        // Qt offers this converter by name only when it is built with a library that knows it,
        // hence the skip below instead of a failure.
        QStringDecoder icu("windows-1252");
        if (!icu.isValid())
            QSKIP("no Windows-1252 converter here");
        // Holds the values 1 to 255 in rising order. It begins with 01 02 03, which is no byte
        // order mark, so the Windows-1252 path is taken.
        QByteArray bytes;
        // The counter is an int because a byte-sized one could not reach 256 to end the loop.
        for (int b = 1; b < 256; ++b)
            bytes.append(char(b));
        // The converter may give control characters for bytes that have no printable one, while
        // decodeScheduleBytes has already dropped them. The reference therefore goes through the
        // same filter before the comparison.
        QCOMPARE(decodeScheduleBytes(bytes), kb::withoutControlCharacters(icu.decode(bytes)));
        // The literal is split because the e after \xdf is a hex digit and would become part of
        // the escape.
        QCOMPARE(decodeScheduleBytes("Stra\xdf"
                                     "e"),
                 QStringLiteral("Straße")); // no byte of 0x80 to 0x9F
    }

    void lineEnds_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("CR LF") << QByteArray("Kopf\r\nV\r\nSR\r\n") << QStringList{"V", "SR"}
                               << QList<int>{2, 3};
        QTest::newRow("CR") << QByteArray("Kopf\rV\rSR") << QStringList{"V", "SR"} << QList<int>{2, 3};
        QTest::newRow("LF") << QByteArray("Kopf\nV\nSR\n") << QStringList{"V", "SR"} << QList<int>{2, 3};
        QTest::newRow("mixed, empty line kept")
            << QByteArray("Kopf\r\n\nV\rSR") << QStringList{"", "V", "SR"} << QList<int>{2, 3, 4};
        // The first line starts like a header record but is still taken as the heading, which
        // leaves no records at all.
        QTest::newRow("heading only") << QByteArray("PID\tnur Kopf") << QStringList{} << QList<int>{};
    }
    void lineEnds() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, kinds);
        QFETCH(QList<int>, lines);
        const ScheduleFile f = parseSchedule(bytes);
        // Kinds and line numbers are collected in parallel lists, so a missing or extra record
        // shows as a different length in both.
        QStringList gotKinds;
        QList<int> gotLines;
        for (const ScheduleRecord &r : f.records)
            gotKinds << r.kind().toString(), gotLines << r.line;
        QCOMPARE(gotKinds, kinds);
        QCOMPARE(gotLines, lines);
    }

    // Quoting follows the usual rules of delimited text: a quote counts as an opening one only at
    // the start of a field, and a doubled quote inside stands for one.
    void fields_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        // A tab at the end opens one more field, which is empty. Fields are addressed by number,
        // so it must not be lost.
        QTest::newRow("plain") << "a\tb c\t" << QStringList{"a", "b c", ""};
        QTest::newRow("leading blanks dropped, trailing kept") << "  a\t   b " << QStringList{"a", "b "};
        // The tab between the quotes belongs to the value: the line gives two fields, not three.
        QTest::newRow("quoted with tab") << "\"x\ty\"\tz" << QStringList{"x\ty", "z"};
        QTest::newRow("doubled quote") << "\"SV \"\"Ost\"\"\"" << QStringList{"SV \"Ost\""};
        QTest::newRow("blanks before a quote") << "  \"q\"\t1" << QStringList{"q", "1"};
        // Text behind the closing quote is joined to the value without its quotes, so this field
        // reads q r.
        QTest::newRow("text after the closing quote") << "\"q\" r\t1" << QStringList{"q r", "1"};
        // A quote that is not closed takes the rest of the line, tabs included. The line still
        // gives a field instead of an error.
        QTest::newRow("unterminated quote") << "\"offen\tbis Ende" << QStringList{"offen\tbis Ende"};
        QTest::newRow("quote inside a field") << "a\"b" << QStringList{"a\"b"};
        // An empty line gives one empty field, not an empty list, which fits the record of empty
        // kind in lineEnds.
        QTest::newRow("empty") << "" << QStringList{""};
    }
    void fields() {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(splitScheduleLine(line), fields);
    }

    // Checks the preview of a good file and then the cases in which the user must not be offered
    // an import.
    void preview() {
        Result<ScheduleFile> f = readScheduleFile(leagueFile("liga.MSP"));
        QVERIFY(f.ok());
        const SchedulePreview p = previewOf(f.value());
        // This text is the heading line of the file; the values below it come from the header
        // record.
        QCOMPARE(p.information, "RUNVEX Export Kreisliga");
        QCOMPARE(p.bezeichnung, "Kreisliga Süd");
        QCOMPARE(p.spielzeit, "2017/2018");
        QCOMPARE(p.kennung, "KLS");
        QCOMPARE(p.staffelleiter, "Hans Müller, Tel. 0123 €");
        QVERIFY(p.importable());

        // Without a PID record the preview refuses the import and convertSchedule refuses as well.
        // The second check matters for callers that skip the preview.
        const ScheduleFile withoutPid = parseSchedule("Kopf\r\nSTV\t1\t1\tA\r\n");
        QVERIFY(!previewOf(withoutPid).importable());
        Result<ScheduleRows> refused = convertSchedule(withoutPid);
        QVERIFY(!refused.ok());
        QCOMPARE(refused.error(), ScheduleTexts::olderVersion);
        // Having a PID record is not enough: this one has an empty field 1 and ends after field 2.
        QVERIFY(!previewOf(parseSchedule("Kopf\r\nPID\t\t4\r\n")).importable());
        // The heading is never a record, even when it looks like one.
        QVERIFY(!previewOf(parseSchedule("PID\tLiga\t4\r\n")).importable());
    }

    // Expected header values of liga.MSP, one row per column, so a shifted field is reported under
    // the name of its column.
    void headerFields_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("name") << "Bezeichnung" << QVariant("Kreisliga Süd");
        QTest::newRow("teams") << "Vereine" << QVariant(4);
        QTest::newRow("matchdays") << "Spieltage" << QVariant(3);
        QTest::newRow("boolean 1") << "Kontrolle" << QVariant(1);
        // The time in the file is dropped and the date is stored in ISO form, year first.
        QTest::newRow("date with time") << "Erstellt" << QVariant("2017-07-01");
        QTest::newRow("three points") << "Dreipunkte" << QVariant(1);
        // Here an empty header field becomes 0. An empty Abzug in a team record becomes NULL
        // instead, as values_data shows, so the rule depends on the column.
        QTest::newRow("empty promotion places give 0") << "Aufsteiger" << QVariant(0);
        QTest::newRow("blank relegation places give 0") << "Absteiger" << QVariant(0);
        // The value holds a real CR LF pair between its two lines. The import test reads the same
        // text back from the database.
        QTest::newRow("closing text with line breaks") << "Endetext1" << QVariant("Zeile eins\r\nZeile zwei");
        QTest::newRow("league official") << "Lizenz" << QVariant("Hans Müller, Tel. 0123 €");
        QTest::newRow("field 21") << "Relegation" << QVariant(1);
        QTest::newRow("field 22") << "RelegationAbstieg" << QVariant(2);
        QTest::newRow("goal difference") << "Tordifferenz" << QVariant(1);
        QTest::newRow("field 24") << "LfdNrStaffelleiter" << QVariant(55);
        QTest::newRow("district") << "KreisNr" << QVariant("K12");
        QTest::newRow("association") << "VerbandNr" << QVariant("V1");
        QTest::newRow("code") << "Kennung" << QVariant("KLS");
        QTest::newRow("seniors") << "Senioren" << QVariant(1);
        QTest::newRow("youth") << "Junioren" << QVariant(0);
        QTest::newRow("women") << "Frauen" << QVariant(1);
        QTest::newRow("girls") << "Maedchen" << QVariant(0);
        // The count agrees with the two games that gameFields finds in the same file.
        QTest::newRow("game count, field 20 ignored") << "AnzSpiele" << QVariant(2);
        // This column has no field of its own in the file. Since Tordifferenz is 1 here, the rule
        // becomes the text tordifferenz.
        QTest::newRow("tie-break rule from the goal-difference flag")
            << "Tabellenregel" << QVariant("tordifferenz");
    }
    void headerFields() {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        const ScheduleRows rows = scheduleRows("liga.MSP");
        // Compared as text, so the number 4 and the string 4 count as equal. A NULL would read as
        // an empty string and still differ from 0, which keeps the rows about empty places
        // meaningful.
        QCOMPARE(valueOf(rows.plan, planColumns(), column).toString(), value.toString());
    }

    // Game 0 of liga.MSP has its fields filled and game 1 leaves most of them empty. Together they
    // pin down both the mapping of fields to columns and the value for an empty field.
    void gameFields_data() {
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value"); // invalid: NULL
        const QStringList counted = {"SpielNrRueck", "SpielNrAnzeige", "SchiriKosten", "Zuschauer"};
        // The ten FP columns carry the different values 1 to 10, so a mix-up between any two of
        // them is noticed. The same holds for the two dates, the 12th and the 13th of August.
        const QList<std::pair<const char *, QVariant>> full = {{"Spieltag", 1},
                                                               {"Verein1", 1},
                                                               {"Verein2", 2},
                                                               {"Verein1Stamm", "10001"},
                                                               {"Verein2Stamm", "10002"},
                                                               {"ToreV1", 2},
                                                               {"ToreV2", 1},
                                                               {"Tore90V1", 2},
                                                               {"Tore90V2", 1},
                                                               {"ToreHzV1", 1},
                                                               {"ToreHzV2", 0},
                                                               {"SchiriNr", "SR7"},
                                                               {"PlatzNr", "PL3"},
                                                               {"Linie1", "L1"},
                                                               {"Linie2", "L2"},
                                                               {"Datum", "2017-08-12"},
                                                               {"DatumAngesetzt", "2017-08-13"},
                                                               {"Zeit", "15:00"},
                                                               {"Wertung", 1},
                                                               {"WertDruck", 0},
                                                               {"ErgText", "2 : 1"},
                                                               {"Zusatz", "n.V."},
                                                               {"SpielNr", 11},
                                                               {"SpielNrRueck", 21},
                                                               {"SpielNrAnzeige", 5},
                                                               {"SchiriKosten", 12.5},
                                                               {"Zuschauer", 150},
                                                               {"FPGelbHeim", 1},
                                                               {"FPGRHeim", 2},
                                                               {"FPRotHeim", 3},
                                                               {"FPZeitHeim", 4},
                                                               {"FPExtraHeim", 5},
                                                               {"FPGelbAusw", 6},
                                                               {"FPGRAusw", 7},
                                                               {"FPRotAusw", 8},
                                                               {"FPZeitAusw", 9},
                                                               {"FPExtraAusw", 10},
                                                               {"WertOpt", 1},
                                                               {"ToreV1Orig", 2},
                                                               {"ToreV2Orig", 1},
                                                               {"ToreV1Wert", 2},
                                                               {"GToreV1Wert", 1},
                                                               {"ToreV2Wert", 1},
                                                               {"GToreV2Wert", 2},
                                                               {"PktV1", 3},
                                                               {"PktV2", 0},
                                                               {"Ausg", 0},
                                                               {"PokalHeim", 0},
                                                               {"PokalAusw", 0},
                                                               {"Spielart", 1},
                                                               {"BText", "Spiel\r\nabgebrochen"}};
        // A column added to gameColumns without an expected value here makes the sizes differ.
        // This keeps the list complete when the table grows.
        QCOMPARE(full.size(), gameColumns().size());
        // The column name goes into the row name, so a failure says which column is wrong without
        // looking at the values.
        for (const auto &[column, value] : full)
            QTest::addRow("full %s", column) << 0 << QString::fromLatin1(column) << value;
        // Empty fields 24 to 50 are 0, the booleans among them False; empty fields up to 23 stay empty.
        const QList<std::pair<const char *, QVariant>> sparse = {{"Tore90V1", QVariant()},
                                                                 {"SchiriNr", QVariant()},
                                                                 {"Datum", QVariant()},
                                                                 {"ErgText", QVariant()},
                                                                 {"SpielNr", 12},
                                                                 {"SpielNrRueck", 0},
                                                                 {"SpielNrAnzeige", 0},
                                                                 {"SchiriKosten", 0},
                                                                 {"Zuschauer", 0},
                                                                 {"FPGelbHeim", 0},
                                                                 {"FPExtraAusw", 0},
                                                                 {"WertOpt", 0},
                                                                 {"ToreV1Orig", 0},
                                                                 {"GToreV2Wert", 0},
                                                                 {"PktV2", 0},
                                                                 {"Ausg", 0},
                                                                 {"PokalHeim", 0},
                                                                 {"PokalAusw", 0},
                                                                 {"Spielart", 0},
                                                                 {"BText", QVariant()}};
        // Index 1 selects the sparse game. An invalid QVariant stands for NULL, while 0 demands a
        // real zero.
        for (const auto &[column, value] : sparse)
            QTest::addRow("empty %s", column) << 1 << QString::fromLatin1(column) << value;
    }
    void gameFields() {
        QFETCH(int, game);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        const ScheduleRows rows = scheduleRows("liga.MSP");
        // The number of games is checked before one is picked by index, so a missing game fails
        // the test instead of reading past the list.
        QCOMPARE(rows.games.size(), 2);
        const QVariant got = valueOf(rows.games[game], gameColumns(), column);
        // NULL needs its own check: as text it would equal an empty string, and the difference
        // between the two would go unnoticed.
        if (!value.isValid())
            QVERIFY2(got.isNull(), qPrintable(got.toString()));
        else
            QCOMPARE(got.toString(), value.toString());
    }

    // Compares whole rows of the remaining tables as joined text, which also fixes the order of
    // the columns.
    void otherRecords() {
        const ScheduleRows rows = scheduleRows("liga.MSP");
        // Writes NULL out as a word, because an empty string and NULL would otherwise look the
        // same between two bars.
        const auto texts = [](const Row &row) {
            QStringList t;
            for (const QVariant &v : row)
                t << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            return t.join(u'|');
        };
        QCOMPARE(rows.dates.size(), 2);
        // Both date rows belong to matchday 1. The first has NULL in its second column and the
        // other has N; loading a matchday later tells them apart by this.
        QCOMPARE(texts(rows.dates[0]), "1|NULL|2017-08-12|15:00|1. Spieltag|SG West|2017-08-13");
        QCOMPARE(texts(rows.dates[1]), "1|N|2017-08-20|18:30|Nachholtermin|NULL|NULL");
        // value(0) gives an empty row when the list is empty, so a missing record shows as a
        // failed comparison and not as a crash.
        QCOMPARE(texts(rows.byes.value(0)), "1|4|10004");
        QCOMPARE(rows.teams.size(), 4);
        // The doubled quotes of the file have become single ones. Abzug is 3, AusserKon is 0 and
        // KorrTore is -5, so negative corrections survive.
        QCOMPARE(texts(rows.teams[1]), "2|10002|SV \"Ost\"|3|0|-5|2|b|1");
        // Value 29 is GTorquotient with its fraction kept. The single NULL is at the end of the
        // row: an empty quotient is not turned into 0.
        QCOMPARE(texts(rows.tables.value(0)),
                 "1|1|1|0|1|1|0|0|2|1|3|0|1|1|0|0|2|1|3|0|0|0|0|0|0|0|0|0|2.5|2|NULL");
        QCOMPARE(rows.clubs.size(), 2);
        QCOMPARE(texts(rows.clubs[1]), "10009|Verein \"Neu\" e.V.");
        QCOMPARE(texts(rows.districts.value(0)), "K12|Kreis Süd|V1");
        QCOMPARE(texts(rows.venues.value(0)), "PL3|Sportplatz Am Wald|10001");
        QCOMPARE(texts(rows.referees.value(0)), "SR7|Schmidt|Karl");
    }

    // In a cup plan SpielNrAnzeige repeats SpielNr, 101 and 102 here. In the league file game 12
    // keeps a SpielNrAnzeige of 0.
    void cupStoresGameNumberAsShown() {
        const ScheduleRows rows = scheduleRows("pokal.MSP");
        QCOMPARE(rows.games.size(), 2);
        QCOMPARE(valueOf(rows.games[0], gameColumns(), "SpielNr").toInt(), 101);
        QCOMPARE(valueOf(rows.games[0], gameColumns(), "SpielNrAnzeige").toInt(), 101);
        // A team number of 0 is allowed in a game, though the team list refuses it. The home side
        // is given by PokalHeim, which holds the number of game 101.
        QCOMPARE(valueOf(rows.games[1], gameColumns(), "Verein1").toInt(), 0);
        QCOMPARE(valueOf(rows.games[1], gameColumns(), "PokalHeim").toInt(), 101);
        QCOMPARE(valueOf(rows.games[1], gameColumns(), "SpielNrAnzeige").toInt(), 102);
        QVERIFY(valueOf(rows.plan, planColumns(), "Erstellt").isNull()); // "0" is no date
        QCOMPARE(rows.kennung, "KP");
    }

    // Single STV records that show how text becomes a boolean, a number or a shortened name. Field
    // 3 is Name, 4 is Abzug, 5 is AusserKon and 6 is KorrTore.
    void values_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value"); // "NULL" for none
        QTest::newRow("boolean exactly 1") << QByteArray("STV\t1\t1\tA\t0\t1") << "AusserKon"
                                           << "1";
        // Booleans are compared as text with 1, not read as numbers. The same leading zero is
        // harmless in a number, where 007 gives 7.
        QTest::newRow("boolean 01 is False") << QByteArray("STV\t1\t1\tA\t0\t01") << "AusserKon"
                                             << "0";
        QTest::newRow("boolean empty is False") << QByteArray("STV\t1\t1\tA\t0\t") << "AusserKon"
                                                << "0";
        QTest::newRow("negative number") << QByteArray("STV\t1\t1\tA\t0\t0\t-5") << "KorrTore"
                                         << "-5";
        QTest::newRow("number with blanks") << QByteArray("STV\t1\t1\tA\t 7 ") << "Abzug"
                                            << "7";
        // Empty stays NULL in this number column, while the empty boolean above becomes 0.
        QTest::newRow("empty number") << QByteArray("STV\t1\t1\tA\t") << "Abzug"
                                      << "NULL";
        QTest::newRow("leading zeros") << QByteArray("STV\t1\t1\tA\t007") << "Abzug"
                                       << "7";
        QTest::newRow("plus sign") << QByteArray("STV\t1\t1\tA\t+4") << "Abzug"
                                   << "4";
        QTest::newRow("negative zero") << QByteArray("STV\t1\t1\tA\t0\t0\t-0") << "KorrTore"
                                       << "0";
        // This is 2^31 - 1, the last value accepted. One more, 2147483648, is refused in
        // refused_data.
        QTest::newRow("largest int") << QByteArray("STV\t1\t1\tA\t2147483647") << "Abzug"
                                     << "2147483647";
        // The name has 34 characters and the column takes 30, so the last four are cut without an
        // error. Numbers that don't fit are refused instead.
        QTest::newRow("long name cut to the column")
            << QByteArray("STV\t1\t1\t1234567890123456789012345678901234") << "Name"
            << "123456789012345678901234567890";
    }
    void values() {
        QFETCH(QByteArray, line);
        QFETCH(QString, column);
        QFETCH(QString, value);
        Result<ScheduleRows> rows = convertSchedule(parseSchedule(fileWith(line)));
        QVERIFY2(rows.ok(), qPrintable(rows.error()));
        const QVariant v = valueOf(rows->teams.value(0), teamColumns(), column);
        QCOMPARE(v.isNull() ? QStringLiteral("NULL") : v.toString(), value);
    }

    // Date fields that are accepted. The result is ISO text with two-digit day and month, or NULL
    // for an empty field and for 0.
    void dates_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << QByteArray("") << "NULL";
        QTest::newRow("0") << QByteArray("0") << "NULL";
        QTest::newRow("date") << QByteArray("12.08.2017") << "2017-08-12";
        QTest::newRow("short date") << QByteArray("1.8.2017") << "2017-08-01";
        QTest::newRow("with time") << QByteArray("12.08.2017 15:30:00") << "2017-08-12";
        // Two blanks before the time and a one-digit hour are accepted, and the time has no effect
        // on the result.
        QTest::newRow("with time, no seconds") << QByteArray("1.8.2017  9:05") << "2017-08-01";
        QTest::newRow("blanks around") << QByteArray("  12.08.2017 ") << "2017-08-12";
        // The year keeps its four digits with the leading zero. Without it, the text would no
        // longer be a valid ISO date or sort correctly.
        QTest::newRow("year below 1000") << QByteArray("3.10.0999") << "0999-10-03";
    }
    void dates() {
        QFETCH(QByteArray, field);
        QFETCH(QString, value);
        // The empty field 2 puts the tested text in field 3, which is Datum.
        Result<ScheduleRows> rows = convertSchedule(parseSchedule(fileWith("TERM\t1\t\t" + field)));
        QVERIFY2(rows.ok(), qPrintable(rows.error()));
        const QVariant v = valueOf(rows->dates.value(0), dateColumns(), "Datum");
        QCOMPARE(v.isNull() ? QStringLiteral("NULL") : v.toString(), value);
    }

    // Each message gives the line in the file, the field counted from 1 after the record kind, the
    // column and mostly the refused text. Some rows list only the beginning, since the test
    // compares the start of the message.
    void refused_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters in a number")
            << QByteArray("SPLAN\t1\t1\t2\t\t\tx") << "Zeile 3, Feld 6 (ToreV1): „x“";
        // The range depends on the column: 40000 is too much for Spieltag, while Abzug accepts
        // values up to 2147483647.
        QTest::newRow("number too large")
            << QByteArray("SPLAN\t40000") << "Zeile 3, Feld 1 (Spieltag): „40000“";
        QTest::newRow("malformed date")
            << QByteArray("TERM\t1\t\t32.13.2017") << "Zeile 3, Feld 3 (Datum): „32.13.2017“";
        // The form is right, but 2017 is not a leap year, so the calendar has to be checked as
        // well as the pattern.
        QTest::newRow("no such day") << QByteArray("TERM\t1\t\t29.02.2017") << "Zeile 3, Feld 3 (Datum)";
        QTest::newRow("two-digit year") << QByteArray("TERM\t1\t\t1.8.17") << "Zeile 3, Feld 3 (Datum)";
        QTest::newRow("year 0") << QByteArray("TERM\t1\t\t1.8.0000") << "Zeile 3, Feld 3 (Datum)";
        QTest::newRow("text after the date")
            << QByteArray("TERM\t1\t\t1.8.2017x") << "Zeile 3, Feld 3 (Datum)";
        QTest::newRow("minus alone") << QByteArray("SPLAN\t-") << "Zeile 3, Feld 1 (Spieltag): „-“";
        QTest::newRow("digits then letters") << QByteArray("SPLAN\t12a") << "Zeile 3, Feld 1 (Spieltag)";
        QTest::newRow("int too large")
            << QByteArray("STV\t1\t1\tA\t2147483648") << "Zeile 3, Feld 4 (Abzug): „2147483648“";
        // Twelve digits are refused although their value is just 1, so the length counts here and
        // not only the result. Short leading zeros as in 007 pass.
        QTest::newRow("more digits than an int has")
            << QByteArray("STV\t1\t1\tA\t000000000001") << "Zeile 3, Feld 4 (Abzug)";
        // After field 2 come 26 tabs and one more, which makes 27 and puts the text in field 29.
        // Its two commas make it no decimal number.
        QTest::newRow("malformed decimal") << QByteArray("TAB\t1\t1" + QByteArray(26, '\t') + "\t1,2,3")
                                           << "Zeile 3, Feld 29 (GTorquotient)";
        QTest::newRow("team above 24") << QByteArray("SPLAN\t1\t1\t25") << "Zeile 3, Feld 3 (Verein2): „25“";
        QTest::newRow("negative team") << QByteArray("SPLAN\t1\t-1\t2") << "Zeile 3, Feld 2 (Verein1)";
        QTest::newRow("team 0 in the team list")
            << QByteArray("STV\t0\t1\tA") << "Zeile 3, Feld 1 (StaffNr): „0“";
        QTest::newRow("table row of team 25") << QByteArray("TAB\t25\t1") << "Zeile 3, Feld 1 (Verein)";
        QTest::newRow("team twice")
            << QByteArray("STV\t3\t1\tA\r\nSTV\t3\t2\tB")
            << "Zeile 4, Feld 1 (StaffNr): die Mannschaftsnummer 3 kommt mehrfach vor";
        // Each team plays once per matchday: 4 teams and 3 matchdays allow 6 games.
        QTest::newRow("more games than teams and matchdays allow")
            << QByteArray("SPLAN\t1\t1\t2\r\n").repeated(7)
            << "Die Datei enthält 7 Spiele. Bei 4 Mannschaften und 3 Spieltagen sind höchstens 6 Spiele "
               "möglich";
        QTest::newRow("second header")
            << QByteArray("PID\tNoch eine") << "Zeile 3: die Importdatei enthält mehr als einen Satz „PID“";
    }
    void refused() {
        QFETCH(QByteArray, line);
        QFETCH(QString, message);
        Result<ScheduleRows> rows = convertSchedule(parseSchedule(fileWith(line)));
        QVERIFY(!rows.ok());
        // The full message is printed on failure, because the comparison covers only its
        // beginning.
        QVERIFY2(rows.error().startsWith(message), qPrintable(rows.error()));
    }

    // A file larger than any league's is refused without being read whole.
    void fileOverTheSizeLimitIsRefused() {
        // The large file lives in a temporary folder that is removed with its contents when the
        // test ends.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("riesig.MSP"));
        QFile source(leagueFile("liga.MSP"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QFile big(path);
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write(source.readAll());
        // Extending the file fills the rest with zero bytes, so no large buffer is needed. One
        // byte above the limit tests the boundary itself.
        QVERIFY(big.resize(maxScheduleBytes + 1)); // a valid start, then more than the limit
        // Closing writes out buffered data before readScheduleFile opens the same path.
        big.close();
        const Result<ScheduleFile> file = readScheduleFile(path);
        QVERIFY(!file.ok());
        QVERIFY2(file.error().contains(QStringLiteral("ist größer als 32 MB")), qPrintable(file.error()));
        QVERIFY(file.error().contains(path));
    }
};

// Runs the tests with a core application, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestScheduleFile)
#include "tst_schedulefile.moc"
