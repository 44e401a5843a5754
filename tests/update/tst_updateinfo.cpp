// The updater's rules on the information file and the local files, without a window.
#include "domain/signing.h"
#include "domain/updateinfo.h"
#include "domain/updatesettings.h"
#include "testutil.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kb::update;

namespace {

// 64 hex digits, the length of a SHA-256 in text form. It matches none of the local files written
// here, and rows that expect no offer still pass, so the hash plays no part in deciding what is
// offered.
const QString hash(64, u'a');

// Builds one line of the information file: name, size, date, version and hash, separated by tabs.
// The size is fixed at 10, and a file without a version keeps its empty field, so the hash stays
// in fifth place.
QByteArray line(const QString &name, const QString &date, const QString &version = {}) {
    return (name + u"\t10\t" + date + u'\t' + version + u'\t' + hash + u'\n').toUtf8();
}

} // namespace

// Works from the text of the information file towards the decision: names and lines are parsed,
// rows are compared with files in a temporary folder, and the offer is put into words. The
// signature and the publisher's filling-in of sizes and hashes are tested separately. Functions
// ending in _data supply the rows for the test of the same name, which runs once per row.
class TestUpdateInfo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bareNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bare");
        QTest::newRow("template") << "KB_Spielplan.fr3" << true;
        QTest::newRow("with blank") << "Kaderblatt Handbuch.PDF" << true;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("here") << "." << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("up and over") << "../kaderblatt8" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("sub folder") << "Berichte/KB_Liste.fr3" << false;
        // Backslash and drive colon are refused on every platform, although they are ordinary
        // characters in a Linux file name.
        QTest::newRow("windows folder") << "Berichte\\KB_Liste.fr3" << false;
        QTest::newRow("drive") << "C:KB_Liste.fr3" << false;
        // The escape ends before the dot, as a dot is no hex digit, so the name contains the
        // single character 1.
        QTest::newRow("control character") << "KB_\x01.fr3" << false;
    }
    void bareNames() {
        QFETCH(QString, name);
        QFETCH(bool, bare);
        QCOMPARE(isBareName(name), bare);
    }

    // The position of a line decides which folder its file belongs to, so it must be counted after
    // dropping blank lines and lines without a name. Here six lines go in and four rows come out:
    // KB_A.fr3 stands on the sixth line but gets line number 4.
    void emptyLinesAreDroppedBeforePositions() {
        const QByteArray text = line("kaderblatt8", "01.03.2017", "8.0.0.2") + "\r\n" +
                                line("Handbuch.PDF", "01.03.2017") + "\tohne Namen\n" +
                                line("Hilfe.chm", "01.03.2017") + line("KB_A.fr3", "02.03.2017");
        const auto rows = parseInfo(text);
        QVERIFY2(rows.ok(), qPrintable(rows.error()));
        QCOMPARE(rows->size(), 4);
        QCOMPARE(rows->at(3).name, QStringLiteral("KB_A.fr3"));
        QCOMPARE(rows->at(3).line, 4);
        // The first three positions belong to the program folder, later ones to the report folder.
        // Index 3 is position 4 and therefore the first outside.
        QVERIFY(!rows->at(3).inProgramFolder());
        QVERIFY(rows->at(2).inProgramFolder());
        QCOMPARE(rows->at(0).version, QStringLiteral("8.0.0.2"));
        QCOMPARE(rows->at(0).date, QDate(2017, 3, 1));
    }

    void refusedLines_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        // Day and month need two digits, so 1.3.2017 is refused where 01.03.2017 passes.
        QTest::newRow("date")
            << line("kaderblatt8", "1.3.2017")
            << "Zeile 1 der Update-Informationen: \"1.3.2017\" ist kein gültiges Datum (Datei "
               "\"kaderblatt8\").";
        QTest::newRow("size")
            << QByteArray("kaderblatt8\tzehn\t01.03.2017\t\t" + hash.toLatin1())
            << "Zeile 1 der Update-Informationen: \"zehn\" ist keine gültige Dateigröße (Datei "
               "\"kaderblatt8\").";
        // The line ends after the version, so the fifth field is absent.
        QTest::newRow("no hash")
            << QByteArray("kaderblatt8\t10\t01.03.2017\t8.0.0.2\n")
            << "Zeile 1 der Update-Informationen: Für die Datei \"kaderblatt8\" fehlt die "
               "SHA-256-Prüfsumme.";
        // The first line is valid, yet the whole text is refused: one bad line is enough, and the
        // message names its number.
        QTest::newRow("folder in line 2")
            << line("kaderblatt8", "01.03.2017") + line("../../.bashrc", "01.03.2017")
            << "Zeile 2 der Update-Informationen: Der Dateiname \"../../.bashrc\" ist "
               "nicht erlaubt; zulässig ist nur ein Dateiname ohne Ordnerangabe.";
    }
    void refusedLines() {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        const auto rows = parseInfo(text);
        QVERIFY(!rows.ok());
        QCOMPARE(rows.error(), error);
    }

    // Which local file is offered; the local files carry a late time of day.
    void offeredFiles_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QByteArray>("local"); // content, empty: no local file
        QTest::addColumn<QDate>("localDay");
        QTest::addColumn<QString>("publishedDate");
        QTest::addColumn<QString>("publishedVersion");
        QTest::addColumn<bool>("offered");
        const QByteArray v1 = "KBFILEVERSION=8.0.0.1";
        const QDate march(2017, 3, 1);
        // At position 1 a higher version is enough by itself, even though the published date is a
        // month older than the local one.
        QTest::newRow("newer version, older date") << 1 << v1 << march << "01.02.2017"
                                                   << "8.0.0.2" << true;
        QTest::newRow("same version, same date") << 1 << v1 << march << "01.03.2017"
                                                 << "8.0.0.1" << false;
        // With equal versions the date decides, so a rebuilt program of the same version is still
        // offered.
        QTest::newRow("same version, newer date") << 1 << v1 << march << "02.03.2017"
                                                  << "8.0.0.1" << true;
        // Without a marker in the local file there is no version to compare, and the equal date
        // leads to no offer.
        QTest::newRow("no version marker, same date") << 1 << QByteArray("ELF") << march << "01.03.2017"
                                                      << "8.0.0.2" << false;
        QTest::newRow("versions compared as text")
            << 1 << QByteArray("KBFILEVERSION=8.0.9.0") << march << "01.03.2017"
            << "8.0.10.0" << false;
        QTest::newRow("manual of the same day") << 2 << QByteArray("pdf") << march << "01.03.2017"
                                                << "" << false;
        QTest::newRow("help file a day newer") << 3 << QByteArray("chm") << march << "02.03.2017"
                                               << "" << true;
        // A missing file is offered whatever its date, here one from the year 2000. The local day
        // is unused in this row.
        QTest::newRow("template missing locally") << 4 << QByteArray() << march << "01.01.2000"
                                                  << "" << true;
        QTest::newRow("template older on the server") << 5 << QByteArray("fr3") << march << "28.02.2017"
                                                      << "" << false;
    }
    void offeredFiles() {
        QFETCH(int, position);
        QFETCH(QByteArray, local);
        QFETCH(QDate, localDay);
        QFETCH(QString, publishedDate);
        QFETCH(QString, publishedVersion);
        QFETCH(bool, offered);
        QTemporaryDir dir;
        const Places places = Places::under(dir.path());
        QByteArray text;
        // Filler lines push the file under test to the wanted position: for position 4, Datei1 to
        // Datei3 come first. The target is therefore the last row.
        for (int i = 1; i < position; ++i)
            text += line(QStringLiteral("Datei%1").arg(i), "01.01.2000");
        const QString name = QStringLiteral("Ziel");
        text += line(name, publishedDate, publishedVersion);
        auto rows = parseInfo(text);
        QVERIFY(rows.ok());
        // The file goes into the folder that belongs to its position. At 23:59 a date that slipped
        // into the next day would show up: the help file published on 02.03. must still be newer
        // than the local one of 01.03.
        if (!local.isEmpty())
            QVERIFY(kbtest::writeBytes((position <= 3 ? places.programDir : places.reportDir) + name, local,
                                       QDateTime(localDay, QTime(23, 59))));
        compareWithLocal(rows.value(), places);
        const InfoRow &row = rows->constLast();
        QCOMPARE(row.offered, offered);
        if (!local.isEmpty())
            QCOMPARE(row.localDate, localDay.toString("dd.MM.yyyy"));
        if (position == 1 && local == "ELF")
            QCOMPARE(row.localVersion, QStringLiteral("Keine Versionsnummer"));
    }

    void offerOfOneFile() {
        InfoRow row;
        row.line = 4;
        row.name = QStringLiteral("KB_Liste.fr3");
        row.dateText = QStringLiteral("01.03.2017");
        row.size = 2048;
        row.offered = true;
        // A second row that is not offered must add neither a line nor its 5 bytes: the total
        // stays 2048, not 2053, and the wording stays singular.
        InfoRow current = row;
        current.offered = false;
        current.size = 5;
        const QStringList text = offerText({current, row});
        QCOMPARE(text.first(), QStringLiteral("Im Internet steht eine neue Version zur Installation bereit"));
        QCOMPARE(text.at(2), QStringLiteral("Druckdatei \"KB_Liste.fr3\" vom 01.03.2017"));
        QCOMPARE(text.at(5), QStringLiteral("Gesamtgröße des Downloads: 2048 Bytes"));
        QCOMPARE(offerText({current}), QStringList{"Ihr KADERBLATT - Programmsystem ist aktuell."});
    }

    // The number picks a case in the switch of the test; 0 has no case and leaves data, signature
    // and key as they were made.
    void signatures_data() {
        QTest::addColumn<int>("damage");
        QTest::addColumn<bool>("valid");
        QTest::newRow("as signed") << 0 << true;
        QTest::newRow("one byte more") << 1 << false;
        QTest::newRow("other key") << 2 << false;
        QTest::newRow("not base64") << 3 << false;
        QTest::newRow("truncated signature") << 4 << false;
        QTest::newRow("empty key") << 5 << false;
    }
    void signatures() {
        QFETCH(int, damage);
        QFETCH(bool, valid);
        const auto key = generateKeyPair();
        const auto other = generateKeyPair();
        QVERIFY(key.ok() && other.ok());
        QByteArray data = line("kaderblatt8", "01.03.2017", "8.0.0.2");
        auto sig = signData(data, key->privatePem);
        QVERIFY(sig.ok());
        QByteArray signature = sig.value();
        QByteArray publicKey = key->publicKey;
        switch (damage) {
        case 1:
            data += ' ';
            break;
        case 2:
            publicKey = other->publicKey;
            break;
        case 3:
            signature = "###";
            break;
        case 4:
            // Cut after decoding and encoded again, so the text is still valid base64 and the
            // refusal has to come from the length of the signature.
            signature = QByteArray::fromBase64(signature).left(63).toBase64();
            break;
        case 5:
            publicKey.clear();
            break;
        }
        QCOMPARE(verifySignature(data, signature, publicKey), valid);
        // The public key can be derived again from the private one, whatever was done to the
        // copies above.
        QCOMPARE(publicKeyOf(key->privatePem).value(), key->publicKey);
    }

    // fromBase64 skips characters it does not know, so a damaged constant would show up here as a
    // different length.
    void builtInKeyIsAKey() { QCOMPARE(QByteArray::fromBase64(defaultPublicKey).size(), 32); }

    // The size 0 is replaced by the real 3 bytes of "abc", and the missing version becomes an
    // empty field so that the hash lands in fifth place. Line ends and the blank line come through
    // unchanged.
    void publisherFillsSizesAndHashes() {
        QTemporaryDir dir;
        QVERIFY(kbtest::writeBytes(dir.filePath("KB_Liste.fr3"), "abc", QDateTime::currentDateTime()));
        const auto filled = fillSizesAndHashes("KB_Liste.fr3\t0\t01.03.2017\r\n\r\n", dir.path());
        QVERIFY2(filled.ok(), qPrintable(filled.error()));
        QCOMPARE(filled.value(),
                 QByteArray("KB_Liste.fr3\t3\t01.03.2017\t\t"
                            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\r\n\r\n"));
        // A listed file that is not in the folder makes the whole call fail, and the error names
        // it.
        const auto missing = fillSizesAndHashes("KB_Fehlt.fr3\t0\t01.03.2017\n", dir.path());
        QVERIFY(!missing.ok());
        QVERIFY(missing.error().contains("KB_Fehlt.fr3"));
    }
};

QTEST_GUILESS_MAIN(TestUpdateInfo)
#include "tst_updateinfo.moc"
