// The registration list file: layout, encoding, scrambling, reading rules, names and checks.
#include "lists/ansi.h"
#include "lists/listfiles.h"
#include "lists/meldung.h"
#include "lists/scrambler.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace kb;
using kbtest::fileBytes;
using kbtest::writeBytes;

namespace {

// Eight characters long; nineByteFileUsesKeyOneToEightThenOne() depends on that length.
const QString kKey = QStringLiteral("Tulpen47");

// A missing fixture stops the whole program, since an empty array would make comparisons fail for
// a misleading reason. KB_TEST_DATA has to be a string literal, because it is joined with
// "/lists/" at compile time.
QByteArray fixture(const char *name) {
    QFile f(QStringLiteral(KB_TEST_DATA "/lists/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", name);
    return f.readAll();
}

// Takes the bytes by value: DateiCodieren works in place, and the caller's data stay as they were.
QByteArray scrambled(QByteArray bytes) {
    DateiCodieren(bytes, kKey.toLatin1());
    return bytes;
}

// The list of the fixture file kind1_one_player.
MeldungKopf fixtureHeader() {
    // These values must agree with the fixture to the letter, since a list made from them is
    // compared byte for byte. Umlauts, ß and the euro sign bring in characters outside ASCII, and
    // the euro sign is one that Latin-1 lacks.
    MeldungKopf k;
    k.art = 1;
    k.verein = QStringLiteral("SV Grün-Weiß Musterstadt");
    k.vereinsnummer = QStringLiteral("4711");
    k.kennung = QStringLiteral("0000");
    k.spielzeit = QStringLiteral("2017/2018");
    k.name = QStringLiteral("Hans Müller");
    k.strasse = QStringLiteral("Hauptstraße 1");
    k.ort = QStringLiteral("12345 Musterstadt");
    k.telefonP = QStringLiteral("0123 456");
    k.telMobil = QStringLiteral("0170 1234567");
    k.email = QStringLiteral("hans@example.org");
    k.jahrgangVon = QStringLiteral("2005");
    k.bemerkung = QStringLiteral("Beitrag 5 € bezahlt");
    return k;
}

QStringList fixturePlayer() {
    // The position carries the meaning: entry n belongs to field n of the player line, so the
    // empty strings hold places and must not be dropped. Index 1 is the pass number, 14 the mail
    // address, 17 the sort text and 23 the last field.
    return QStringList{"1",
                       "P12345",
                       "Özdemir",
                       "Jürgen",
                       "03.04.2005",
                       "01.07.2017",
                       "01.07.2017",
                       "Weg 2",
                       "12345",
                       "Musterstadt",
                       "0123 789",
                       "",
                       "",
                       "",
                       "j@example.org",
                       "",
                       "",
                       "ÖzdemirJürgen",
                       "1",
                       "1",
                       "0",
                       "1",
                       "",
                       ""};
}

// A full grid row as the wizard holds it: 24 fields and the selection mark.
QStringList gridRow(QStringList fields) {
    // The added cell is the 25th of the row and stays out of the file; reading gives back 24
    // fields.
    fields << QStringLiteral("0");
    return fields;
}

} // namespace

// Writing goes from a header and grid rows through meldungText(), which yields plain Windows-1252
// bytes, and through DateiCodieren() into the file; MeldungLesen() goes the opposite way into a
// table of cells. Tests of the text rules skip the file and call parseMeldung() on the output of
// meldungText(). Slots that write files use a temporary folder of their own, so they do not depend
// on each other.
class TestMeldung : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void kind1ListIsByteForByteTheExpectedFile() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("4711-beliebig-0.SKBc"));
        // A named variable, because MeldungErstellen() can change the rows it is given. The call
        // of meldungText() below sees them as they are after writing.
        QList<QStringList> rows{gridRow(fixturePlayer())};
        const Status s = MeldungErstellen(target, fixtureHeader(), rows, false, kKey);
        QVERIFY2(s.ok(), qPrintable(s.error()));
        // This compares the scrambled file and the next check the plain text; if this one alone
        // fails, the fault lies in the scrambling or the writing and not in the layout.
        QCOMPARE(fileBytes(target), fixture("kind1_one_player.SKBc"));
        QCOMPARE(meldungText(fixtureHeader(), rows), fixture("kind1_one_player.txt"));
        // Only the list is left in the folder, no intermediate file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"4711-beliebig-0.SKBc"});

        const QList<QByteArray> lines = fixture("kind1_one_player.txt").split('\n');
        // 17 header lines, 2 empty ones, 1 player and the tail make 21 pieces, so the player line
        // has index 19.
        QCOMPARE(lines.size(), 17 + 2 + 1 + 1); // the last line end leaves an empty tail
        // A tab follows the last field too, hence 24 tabs for 24 fields and not 23.
        QCOMPARE(lines.at(19).count('\t'), 24);
    }

    // Every field filled with its own name: the player line holds them in the file's order, and
    // reading gives each back under its key.
    void playerLineKeepsTheFieldOrder() {
        // Starts with one empty string per field. Filling through the Feld keys and not by
        // position lets the test notice when a key and its column part ways.
        QStringList player(Feld::Anzahl);
        const std::pair<int, const char *> named[] = {
            {Feld::Nr, "Nr"},
            {Feld::Passnummer, "PassNr"},
            {Feld::Name, "Name"},
            {Feld::Vorname, "Vorname"},
            {Feld::GebDat, "GebDat"},
            {Feld::SpielBerPflicht, "SpielBerPflicht"},
            {Feld::SpielBerFreund, "SpielBerFreund"},
            {Feld::Strasse, "Strasse"},
            {Feld::PLZ, "PLZ"},
            {Feld::Ort, "Ort"},
            {Feld::Telefon1, "Telefon1"},
            {Feld::Telefon2, "Telefon2"},
            {Feld::TelMobil, "TelMobil"},
            {Feld::Telefax, "Telefax"},
            {Feld::EMail, "EMail"},
            {Feld::SpBerEnde, "SpBerEnde"},
            {Feld::SpielBerSenioren, "SpielBerSenioren"},
            {Feld::Sortierung, "Sortierung"},
            {Feld::Geschlecht, "Geschlecht"},
            {Feld::Aktiv, "Aktiv"},
            {Feld::Vertragsspieler, "Vertragsspieler"},
            {Feld::Kategorie, "Kategorie"},
            {Feld::VertragVon, "VertragVon"},
            {Feld::VertragBis, "VertragBis"},
        };
        for (const auto &[feld, name] : named)
            player[feld] = QLatin1String(name);
        const QByteArray text = meldungText(fixtureHeader(), {gridRow(player)});
        // Three line ends in a row close the last header line and the two empty lines, so the
        // player line begins 6 bytes after the first of them. mid() runs to the end of the text,
        // so the comparison also proves that nothing follows the player.
        const QByteArray line = text.mid(text.indexOf("\r\n\r\n\r\n") + 6);
        QCOMPARE(line,
                 QByteArray("Nr\tPassNr\tName\tVorname\tGebDat\tSpielBerPflicht\tSpielBerFreund\t"
                            "Strasse\tPLZ\tOrt\tTelefon1\tTelefon2\tTelMobil\tTelefax\tEMail\tSpBerEnde\t"
                            "SpielBerSenioren\tSortierung\tGeschlecht\tAktiv\tVertragsspieler\t"
                            "Kategorie\tVertragVon\tVertragBis\t\r\n"));
        // The selection mark added by gridRow() was not written, so the bare 24 fields come back.
        QCOMPARE(parseMeldung(text).spielerZeilen(), QList<QStringList>{player});
    }

    void readingTheExpectedFile() {
        const Result<MeldungTabelle> t =
            MeldungLesen(QStringLiteral(KB_TEST_DATA "/lists/kind1_one_player.SKBc"), kKey);
        QVERIFY(t.ok());
        // 17 + 2 + 1 = 20. Here the last line end adds no row, unlike the plain split at line
        // feeds in the first test.
        QCOMPARE(t->rowCount(), 20);
        QCOMPARE(t->kopf(KopfZeile::Verein), QStringLiteral("SV Grün-Weiß Musterstadt"));
        QCOMPARE(t->kopf(KopfZeile::Bemerkung), QStringLiteral("Beitrag 5 € bezahlt"));
        // A header row consists of label, empty cell and value, so the value is the third cell.
        QCOMPARE(t->row(0), (QStringList{"Art", "", "1"}));
        QVERIFY(t->row(17).isEmpty());
        QVERIFY(!t->hatAltersklasse());
        QCOMPARE(t->spielerZeilen(), QList<QStringList>{fixturePlayer()});
    }

    // The line depends on the kind and not on the value: kinds 1 and 2 leave it out although 3 is
    // set, and kind 4 writes it even for 0. It comes on top of the other header lines and so moves
    // the first player from row 19 to row 20.
    void ageClassLine_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<int>("altersklasse");
        QTest::addColumn<QString>("line17");
        QTest::addColumn<int>("firstPlayerRow");
        QTest::newRow("kind 1") << 1 << 3 << QString() << 19;
        QTest::newRow("kind 2") << 2 << 3 << QString() << 19;
        QTest::newRow("kind 3") << 3 << 8 << QStringLiteral("Altersklasse\t\t8") << 20;
        QTest::newRow("kind 4") << 4 << 0 << QStringLiteral("Altersklasse\t\t0") << 20;
    }
    void ageClassLine() {
        QFETCH(int, art);
        QFETCH(int, altersklasse);
        QFETCH(QString, line17);
        QFETCH(int, firstPlayerRow);
        MeldungKopf k = fixtureHeader();
        k.art = art;
        k.altersklasse = altersklasse;
        // A second player shows that spielerZeilen() finds the right first row and goes on to the
        // last, with either length of header.
        QStringList second = fixturePlayer();
        second[0] = QStringLiteral("2");
        second[1] = QStringLiteral("P2");
        const QByteArray plain = meldungText(k, {fixturePlayer(), second});
        const QList<QByteArray> lines = plain.split('\n');
        // Splitting at line feeds leaves the carriage return on the line, and chopped(1) takes it
        // off. For kinds 1 and 2 that carriage return is all there is.
        QCOMPARE(QString::fromLatin1(lines.at(17)).chopped(1), line17.isEmpty() ? QString() : line17);
        const MeldungTabelle t = parseMeldung(plain);
        QCOMPARE(t.hatAltersklasse(), !line17.isEmpty());
        QCOMPARE(t.cell(firstPlayerRow, 1), QStringLiteral("P12345"));
        QCOMPARE(t.spielerZeilen().size(), 2);
        QCOMPARE(t.spielerZeilen().at(1).at(1), QStringLiteral("P2"));
    }

    void scramblingTwiceRestores() {
        QByteArray all;
        // 773 bytes contain every byte value, and 773 = 96 * 8 + 5, so the data end in the middle
        // of a pass through the key.
        for (int i = 0; i < 256 * 3 + 5; ++i)
            all.append(char(i));
        QByteArray once = scrambled(all);
        QVERIFY(once != all);
        // The bytes are combined with the repeated key by XOR, so the same call from the same key
        // position undoes itself.
        QCOMPARE(scrambled(once), all);
        // In blocks, with the key position carried on, the bytes are the same as in one piece.
        QByteArray a = all.left(13), b = all.mid(13);
        // The second part continues at position 13, which for eight key bytes is 13 mod 8 = 5.
        // Started at 0 again it would give other bytes.
        DateiCodieren(a, kKey.toLatin1(), 0);
        DateiCodieren(b, kKey.toLatin1(), 13);
        QCOMPARE(a + b, once);
    }

    // The word-wise routine gives the bytes of one key byte after the other, from any key
    // position, for any length and start in the buffer, with keys of lengths that do and do not
    // divide eight.
    void scramblingMatchesByteWise_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("8 Zeichen") << kKey.toLatin1();
        // This key and others below contain bytes above 0x7F, which are negative where char is
        // signed; widened carelessly to a word, they would disturb the neighbouring bytes.
        QTest::newRow("1 Zeichen") << QByteArray("\xA5");
        QTest::newRow("3 Zeichen") << QByteArray("x\x01\xFF");
        QTest::newRow("12 Zeichen") << QByteArray("Schluessel12");
        QTest::newRow("13 Zeichen") << QByteArray("Ungerade13ab\x80");
    }
    void scramblingMatchesByteWise() {
        QFETCH(QByteArray, key);
        const auto byteWise = [&key](QByteArray bytes, qsizetype keyPos) {
            // The reference, one byte at a time: with 8 key bytes and keyPos 7, byte 0 takes key
            // byte 7 and byte 1 begins again with key byte 0.
            for (qsizetype i = 0; i < bytes.size(); ++i)
                bytes[i] = char(bytes[i] ^ key[(keyPos + i) % key.size()]);
            return bytes;
        };
        QByteArray all;
        // 131 is odd, so 256 successive steps give 256 different byte values, and neighbours
        // differ clearly. A mix-up of positions therefore shows in the result.
        for (int i = 0; i < 3000; ++i)
            all.append(char((i * 131 + 7) & 0xFF));
        // The short lengths lie around one word: nothing, less than eight bytes, exactly eight,
        // one more. The longest, 2900, plus the largest start, 8, stays within the 3000 bytes, so
        // mid() is not cut short.
        for (const qsizetype length : {0, 1, 7, 8, 9, 255, 256, 257, 1023, 2900}) {
            for (qsizetype start = 0; start < 9; ++start) {
                // Goes up to twice the key length, so positions beyond the key have to be reduced:
                // with 13 key bytes the last one is 26, which is key byte 0 again.
                for (qsizetype keyPos = 0; keyPos < 2 * key.size() + 1; ++keyPos) {
                    const QByteArray part = all.mid(start, length);
                    // Cut from the front of a buffer: the data need not start on a word.
                    QByteArray slice = all;
                    // Until here slice shares its data with all. Once detached it has a buffer of
                    // its own, where removing the front can simply move the start along, so that
                    // the data begin off a word boundary.
                    slice.detach();
                    slice.remove(0, start);
                    slice.truncate(length);
                    DateiCodieren(slice, key, keyPos);
                    QCOMPARE(slice, byteWise(part, keyPos));
                }
            }
        }
        // Handled in blocks of any size, the file gives the bytes of one piece.
        const QByteArray whole = byteWise(all, 0);
        for (const qsizetype block : {1, 5, 8, 100, 1000}) {
            QByteArray joined;
            for (qsizetype pos = 0; pos < all.size(); pos += block) {
                QByteArray chunk = all.mid(pos, block);
                // The offset in the file serves as key position as it stands: for the block at
                // 1000 and a key of 13 bytes, the routine has to begin with key byte 1000 mod 13 =
                // 12.
                DateiCodieren(chunk, key, pos);
                joined += chunk;
            }
            QCOMPARE(joined, whole);
        }
    }

    void nineByteFileUsesKeyOneToEightThenOne() {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("neun"));
        // Zero bytes combined with the key by XOR give the key itself, so the result can be read
        // directly: the eight key bytes, then the first one again.
        QVERIFY(writeBytes(source, QByteArray(9, '\0')));
        const QString target = dir.filePath(QStringLiteral("neun.SKBc"));
        QVERIFY(DateiCodieren(kKey, source, target).ok());
        QCOMPARE(fileBytes(target), QByteArray("Tulpen47T"));
        // Source and target may be one file; twice gives the bytes back.
        QVERIFY(DateiCodieren(kKey, target, target).ok());
        QCOMPARE(fileBytes(target), QByteArray(9, '\0'));
        QVERIFY(!DateiCodieren(kKey, dir.filePath(QStringLiteral("fehlt")), target).ok());
    }

    // Two conditions must meet before a value is emptied: the field is a date, and 1899 stands at
    // index 6, as in 30.12.1899. The value 1899.01.01 fails the second; "Allee 1899", whose number
    // also begins at index 6, fails the first.
    void zeroDateRule_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("birth date 1899") << int(Feld::GebDat) << "30.12.1899"
                                         << "";
        QTest::newRow("contract end 1899") << int(Feld::VertragBis) << "01.01.1899"
                                           << "";
        QTest::newRow("senior eligibility 1899") << int(Feld::SpielBerSenioren) << "30.12.1899"
                                                 << "";
        QTest::newRow("date 1900 kept") << int(Feld::GebDat) << "01.01.1900"
                                        << "01.01.1900";
        QTest::newRow("1899 elsewhere in a date") << int(Feld::GebDat) << "1899.01.01"
                                                  << "1899.01.01";
        // Not dates: a telephone number or mail address with 1899 at that place is data.
        QTest::newRow("telephone kept") << int(Feld::Telefon1) << "06151 1899 12"
                                        << "06151 1899 12";
        QTest::newRow("mail kept") << int(Feld::EMail) << "hans.m1899@example.org"
                                   << "hans.m1899@example.org";
        QTest::newRow("street kept") << int(Feld::Strasse) << "Allee 1899"
                                     << "Allee 1899";
    }
    void zeroDateRule() {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, written);
        QTemporaryDir dir;
        QStringList player = fixturePlayer();
        player[field] = value;
        QStringList unnumbered = player; // a row without pass number is skipped and left as it is
        unnumbered[Feld::Passnummer].clear();
        QList<QStringList> rows{gridRow(player), gridRow(unnumbered)};
        const QString target = dir.filePath(QStringLiteral("l.SKBc"));
        QVERIFY(MeldungErstellen(target, fixtureHeader(), rows, false, kKey).ok());
        // The wizard's grid shows what the file holds.
        QCOMPARE(rows.at(0).at(field), written);
        QCOMPARE(rows.at(1).at(field), value);
        // The date is emptied in its place and not removed, so the row keeps its 24 fields and the
        // selection mark.
        QCOMPARE(rows.at(0).size(), 25);
        const Result<MeldungTabelle> t = MeldungLesen(target, kKey);
        QVERIFY(t.ok());
        // Two rows went in; the one without a pass number is not in the file.
        QCOMPARE(t->spielerZeilen().size(), 1);
        QCOMPARE(t->spielerZeilen().at(0).value(field), written);
    }

    void privateDataExcluded() {
        QTemporaryDir dir;
        QStringList player = fixturePlayer();
        // The private fields form one unbroken range of keys, so a new key placed between Strasse
        // and EMail would count as private here. Each field gets a text of its own, so the failure
        // output tells which one slipped through.
        for (int f = Feld::Strasse; f <= Feld::EMail; ++f)
            player[f] = QStringLiteral("privat %1").arg(f);
        QList<QStringList> rows{gridRow(player)};
        const QString target = dir.filePath(QStringLiteral("l.SKBc"));
        QVERIFY(MeldungErstellen(target, fixtureHeader(), rows, true, kKey).ok());
        const Result<MeldungTabelle> t = MeldungLesen(target, kKey);
        QVERIFY(t.ok());
        const QStringList line = t->spielerZeilen().at(0);
        for (int f = 0; f < Feld::Anzahl; ++f) {
            const bool isPrivate = f >= Feld::Strasse && f <= Feld::EMail;
            QCOMPARE(line.value(f), isPrivate ? QString() : player.at(f));
            // The caller's rows are blanked as well, so the grid agrees with the file after
            // writing.
            QCOMPARE(rows.at(0).at(f), line.value(f));
        }
        // The sender's own data stay in the header.
        QCOMPARE(t->kopf(KopfZeile::Strasse), QStringLiteral("Hauptstraße 1"));
        QCOMPARE(t->kopf(KopfZeile::EMail),
                 QStringLiteral(
                     "hans@example.org")); // The last header line says that the private fields were left out.
        // Kind 1 has no age class line, so this one takes row 17, in the usual shape of label,
        // empty cell and value. The two empty lines then follow from row 18 on.
        QCOMPARE(t->row(17), (QStringList{"PrivateDaten", "", "0"}));
        QVERIFY(t->row(18).isEmpty());
        QVERIFY(!t->fuehrtPrivateDaten());
    }

    // Where the private-data line goes, and what a reader concludes without it.
    void privateDataLine_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("privat");
        QTest::addColumn<bool>("filled"); // the player holds private data
        QTest::addColumn<int>("line");    // row of the "PrivateDaten" line, -1 for none
        QTest::addColumn<bool>("carried");
        // The line decides: the player was given filled private fields, yet the list counts as
        // carrying none.
        QTest::newRow("kind 1 without") << 1 << false << true << 17 << false;
        QTest::newRow("kind 3 without: after the age class") << 3 << false << true << 18 << false;
        QTest::newRow("with private data: no line") << 1 << true << true << -1 << true;
        // Without the line the reader has to judge by the players, and empty private fields count
        // as left out. The case above has no line either, but filled fields, and counts as
        // carrying them.
        QTest::newRow("older list, fields empty") << 1 << true << false << -1 << false;
    }
    void privateDataLine() {
        QFETCH(int, art);
        QFETCH(bool, privat);
        QFETCH(bool, filled);
        QFETCH(int, line);
        QFETCH(bool, carried);
        MeldungKopf k = fixtureHeader();
        k.art = art;
        // meldungText() takes this choice from the header, whereas MeldungErstellen() has a
        // parameter for it.
        k.privateDaten = privat;
        QStringList player = fixturePlayer();
        for (int f = Feld::Strasse; f <= Feld::EMail; ++f)
            player[f] = filled ? QStringLiteral("x") : QString();
        const MeldungTabelle t = parseMeldung(meldungText(k, {player}));
        // Checks all rows, so the line is proven to stand at its one place and nowhere else; with
        // -1 no row may have it.
        for (int r = 0; r < t.rowCount(); ++r)
            QCOMPARE(t.cell(r, 0) == u"PrivateDaten", r == line);
        // In kind 1 the private-data line stands at row 17, just where kind 3 has its age class,
        // so the place alone cannot tell the two apart.
        QCOMPARE(t.hatAltersklasse(), art == 3);
        QCOMPARE(t.spielerZeilen().size(), 1);
        QCOMPARE(t.fuehrtPrivateDaten(), carried);
    }

    void splitFields_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("header line") << "Art\t\t1" << QStringList{"Art", "", "1"};
        // A tab ends the field before it and does not open a new one at the end of the line. This
        // is why a player line with 24 tabs gives 24 fields and not 25.
        QTest::newRow("trailing tab adds no field") << "a\tb\t" << QStringList{"a", "b"};
        QTest::newRow("empty field before trailing tab") << "a\t\t" << QStringList{"a", ""};
        QTest::newRow("only a tab") << "\t" << QStringList{""};
        QTest::newRow("empty line") << "" << QStringList{};
        QTest::newRow("leading blanks dropped") << "  a\t   b" << QStringList{"a", "b"};
        QTest::newRow("blanks before a tab") << "a\t  \tb" << QStringList{"a", "", "b"};
        // Blanks before a field are skipped, but not when they are the last character of the line.
        // Of the two blanks in the next case the first is skipped and the second becomes the
        // field.
        QTest::newRow("last character blank stays") << "a\t " << QStringList{"a", " "};
        QTest::newRow("two blanks leave one") << "a\t  " << QStringList{"a", " "};
        QTest::newRow("inner blanks kept") << "a b \tc" << QStringList{"a b ", "c"};
        QTest::newRow("quoted") << "\"a b\"\tc" << QStringList{"a b", "c"};
        QTest::newRow("quoted holds a tab") << "\"a\tb\"\tc" << QStringList{"a\tb", "c"};
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\"\tc" << QStringList{"say \"hi\"", "c"};
        // After the closing quote the rest is ignored up to the next tab, and the field behind
        // that tab is read normally.
        QTest::newRow("text after closing quote dropped") << "\"ab\"cd\tx" << QStringList{"ab", "x"};
        QTest::newRow("empty quoted") << "\"\"\tx" << QStringList{"", "x"};
        // An unclosed quote swallows the rest of the line: its own field comes back empty, and the
        // d behind the next tab is lost.
        QTest::newRow("closing quote missing") << "a\t\"bc\td" << QStringList{"a", ""};
        // A quote counts as quoting at the start of a field, after blanks have been skipped;
        // further inside, as in the next case, it is an ordinary character.
        QTest::newRow("blank then quote") << "  \"q\"\tz" << QStringList{"q", "z"};
        QTest::newRow("quote inside a field") << "a\"b\tc" << QStringList{"a\"b", "c"};
    }
    void splitFields() {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        // The kb:: is needed, because inside the class the plain name means this slot and hides
        // the function.
        QCOMPARE(kb::splitFields(line), fields);
    }

    void splitLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("lone cr and lf") << "a\rb\nc" << QStringList{"a", "b", "c"};
        // Empty lines must survive, because header values and players are found by row number and
        // two empty lines separate the parts.
        QTest::newRow("empty lines kept") << "a\r\n\r\n\r\nb" << QStringList{"a", "", "", "b"};
        // CR LF is taken as one line end, a lone CR or LF as one too. In the opposite order they
        // are therefore two, with an empty line between them.
        QTest::newRow("lf cr is two ends") << "a\n\rb" << QStringList{"a", "", "b"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void splitLines() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(kb::splitLines(text), lines);
    }

    void headerValuesReadBack_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        // Values go into the file without quoting, so what comes back follows the rules of
        // splitFields(): a tab ends the value, leading blanks go, and a quote at the front is
        // taken as quoting. These rows pin down what is lost.
        QTest::newRow("tab splits the value") << "vor\tnach"
                                              << "vor";
        QTest::newRow("leading blanks lost") << "   Text"
                                             << "Text";
        QTest::newRow("leading double quote") << "\"Zitat\" und mehr"
                                              << "Zitat";
        QTest::newRow("unclosed quote") << "\"offen"
                                        << "";
        // CR and LF each become a blank, hence two between the words. Left as they were, they
        // would begin new lines and push the players off row 19.
        QTest::newRow("line break kept on its line") << "eins\r\nzwei"
                                                     << "eins  zwei";
        QTest::newRow("umlauts and euro") << "ÄÖÜäöüß €‚„…–—"
                                          << "ÄÖÜäöüß €‚„…–—";
        // Ł and ź are not in Windows-1252 and become question marks, while ó stays. The emoji
        // takes two UTF-16 units but gives a single question mark.
        QTest::newRow("outside the code page") << "Łódź 😀"
                                               << "?ód? ?";
    }
    void headerValuesReadBack() {
        QFETCH(QString, written);
        QFETCH(QString, read);
        QTemporaryDir dir;
        MeldungKopf k = fixtureHeader();
        k.bemerkung = written;
        QStringList player = fixturePlayer();
        // The same text goes into the player line, so that line is damaged too. The pass number
        // stands before the name and can still be read.
        player[Feld::Name] = written;
        QList<QStringList> rows{player};
        const QString target = dir.filePath(QStringLiteral("l.SKBc"));
        QVERIFY(MeldungErstellen(target, k, rows, false, kKey).ok());
        const Result<MeldungTabelle> t = MeldungLesen(target, kKey);
        QVERIFY(t.ok());
        QCOMPARE(t->kopf(KopfZeile::Bemerkung), read);
        // Later header lines stay at their places.
        QCOMPARE(t->kopf(KopfZeile::Altersklasse), QString());
        QCOMPARE(t->cell(19, Feld::Passnummer), QStringLiteral("P12345"));
    }

    void windows1252() {
        // Covers all 256 bytes, including those to which Windows-1252 assigns no character, such
        // as 0x81; they too have to survive the way to QString and back.
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        QCOMPARE(toWindows1252(fromWindows1252(all)), all);
        QCOMPARE(toWindows1252(QStringLiteral("€ÄäÖöÜüß")), QByteArray("\x80\xC4\xE4\xD6\xF6\xDC\xFC\xDF"));
        // These three bytes lie between 0x80 and 0x9F, where Windows-1252 differs from Latin-1;
        // read as Latin-1 they would become control characters.
        QCOMPARE(fromWindows1252(QByteArray("\x80\x8A\x9F")), QStringLiteral("€ŠŸ"));
    }

    void fileName_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("staffel");
        QTest::addColumn<int>("altersklasse");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("name");
        // A name consists of club number, a part for the kind and a counter, joined by hyphens.
        // Kind 1 gets "beliebig" although a year is given.
        QTest::newRow("kind 1") << 1 << "2005"
                                << ""
                                << "" << 0 << QStringList{} << "4711-beliebig-0.SKBc";
        // Counter 1 is taken by a name that differs in letter case, so 2 is the first free one.
        QTest::newRow("first free counter")
            << 1 << ""
            << ""
            << "" << 0 << QStringList{"4711-beliebig-0.SKBc", "4711-beliebig-1.skbc"}
            << "4711-beliebig-2.SKBc";
        QTest::newRow("one year") << 2 << "2005"
                                  << ""
                                  << "" << 0 << QStringList{} << "4711-Jahrgang 2005-0.SKBc";
        // The two years follow each other with nothing in between: 2004 and 2005 give 20042005.
        QTest::newRow("year range") << 2 << "2004"
                                    << "2005"
                                    << "" << 0 << QStringList{} << "4711-Jahrgang 20042005-0.SKBc";
        // A slash would be read as a folder separator, so it becomes a hyphen. For kind 3 the
        // league group names the file, not the age class.
        QTest::newRow("league group with slash")
            << 3 << ""
            << ""
            << "Kreisliga A/B" << 2 << QStringList{} << "4711-Kreisliga A-B-0.SKBc";
        // The search for a free counter uses the name after the replacement: A-B-0 exists, so
        // A-B-1 follows.
        QTest::newRow("slash name taken")
            << 3 << ""
            << ""
            << "A/B" << 2 << QStringList{"4711-A-B-0.SKBc"} << "4711-A-B-1.SKBc";
        QTest::newRow("age class") << 4 << ""
                                   << ""
                                   << "" << 1 << QStringList{} << "4711-A-Junioren-0.SKBc";
        QTest::newRow("seniors") << 4 << ""
                                 << ""
                                 << "" << 0 << QStringList{} << "4711-Senioren-0.SKBc";
    }
    void fileName() {
        QFETCH(int, art);
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(QString, staffel);
        QFETCH(int, altersklasse);
        QFETCH(QStringList, present);
        QFETCH(QString, name);
        QTemporaryDir dir;
        for (const QString &p : present)
            QVERIFY(writeBytes(dir.filePath(p), "x"));
        MeldungKopf k;
        k.art = art;
        k.jahrgangVon = von;
        k.jahrgangBis = bis;
        k.staffel = staffel;
        k.altersklasse = altersklasse;
        QCOMPARE(meldungDateiname(dir.path() + u'/', QStringLiteral("4711"), artTeil(k)), name);
    }

    void clubNumberCheck_data() {
        QTest::addColumn<QString>("inFile");
        QTest::addColumn<QString>("own");
        QTest::addColumn<bool>("passes");
        QTest::newRow("equal") << "4711"
                               << "4711" << true;
        // Blanks around the number are ignored on both sides, in the file as in the club's own
        // data.
        QTest::newRow("blanks around") << " 4711  "
                                       << "4711 " << true;
        QTest::newRow("other club") << "0815"
                                    << "4711" << false;
        QTest::newRow("empty") << ""
                               << "4711" << false;
    }
    void clubNumberCheck() {
        QFETCH(QString, inFile);
        QFETCH(QString, own);
        QFETCH(bool, passes);
        MeldungKopf k = fixtureHeader();
        k.vereinsnummer = inFile;
        const MeldungTabelle t = parseMeldung(meldungText(k, {}));
        // The plain yes-or-no check and the one with a message must agree on the same table; the
        // list has no players, as the header alone matters.
        QCOMPARE(vereinsnummerPasst(t, own), passes);
        QCOMPARE(pruefeVereinsnummer(t, own).ok(), passes);
    }

    void clubNumberMessage() {
        MeldungKopf k = fixtureHeader();
        k.vereinsnummer = QStringLiteral("0815");
        const Status s = pruefeVereinsnummer(parseMeldung(meldungText(k, {})), QStringLiteral("4711"));
        QCOMPARE(s.error(), QStringLiteral("Die Vereinsnummer aus der Meldung (\"0815\")\n"
                                           "stimmt nicht mit der in den Vereinsdaten\n"
                                           "angegebenen Vereinsnummer (\"4711\") überein !\n"
                                           "\n"
                                           "Die Kaderblatt kann nicht eingelesen werden !\n"));
    }

    void filesThatAreNoList_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Tells whether MeldungLesen() accepts the bytes, not whether they are a list.
        // Unscrambling turns any content into some text, so junk is turned away afterwards by the
        // club number check.
        QTest::addColumn<bool>("readable");
        const QByteArray list = fixture("kind1_one_player.SKBc");
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("truncated in the header") << list.left(40) << true;
        QTest::newRow("plain text, not scrambled") << fixture("kind1_one_player.txt") << true;
        QTest::newRow("binary") << QByteArray(5000, '\xff') << true;
        QTest::newRow("one long line") << scrambled("a\nb\n" + QByteArray(100000, 'x')) << true;
        // One byte over the limit, so the size check is tested right at its edge.
        QTest::newRow("huge") << QByteArray(maxMeldungBytes + 1, 'T') << false;
    }
    void filesThatAreNoList() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.SKBc"));
        QVERIFY(writeBytes(path, bytes));
        const Result<MeldungTabelle> t = MeldungLesen(path, kKey);
        QCOMPARE(t.ok(), readable);
        if (!t.ok()) {
            QVERIFY(t.error().contains(QStringLiteral("zu groß")));
            return;
        }
        const Status check = pruefeVereinsnummer(*t, QStringLiteral("4711"));
        QVERIFY(!check.ok());
        // The message quotes the number found in the file. With a line of 100000 characters that
        // quote could become huge, so the length of the message is bounded.
        QVERIFY(check.error().size() < 400);
    }

    void missingFileIsAMessage() {
        const Result<MeldungTabelle> t = MeldungLesen(QStringLiteral("/nicht/vorhanden.SKBc"), kKey);
        QVERIFY(!t.ok());
        QVERIFY(t.error().contains(QStringLiteral("kann nicht gelesen werden")));
    }

    void failedWriteLeavesNoPartialList() {
        QTemporaryDir dir;
        QList<QStringList> rows{fixturePlayer()};
        const Status missing = MeldungErstellen(dir.filePath(QStringLiteral("fehlt/l.SKBc")), fixtureHeader(),
                                                rows, false, kKey);
        QVERIFY(!missing.ok());
        QVERIFY(missing.error().contains(QStringLiteral("konnte nicht gespeichert werden")));

        // A full disk: the file size limit makes writes fail part-way.
        const QString target = dir.filePath(QStringLiteral("l.SKBc"));
        // An older list under the same name has to be whole after the failure, so the new one may
        // take its place only once it is completely written.
        QVERIFY(writeBytes(target, "alt"));
        // 51 players at more than 100 bytes a line go far beyond the limit of 1000 bytes set
        // below, so the write breaks off in the middle.
        for (int i = 0; i < 50; ++i)
            rows << fixturePlayer();
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // A write beyond the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored, the write fails with an error that the code under test can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // Only the soft limit is lowered; the hard one stays, so the process may raise it again
        // afterwards.
        small.rlim_cur = 1000;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const Status full = MeldungErstellen(target, fixtureHeader(), rows, false, kKey);
        // Limit and handler are restored before the next check, because a failing QVERIFY leaves
        // the slot at once and the limit applies to the whole process, including a test log
        // written to a file.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!full.ok());
        QCOMPARE(fileBytes(target), QByteArray("alt"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"l.SKBc"});
    }

    void listingIgnoresLetterCase() {
        QTemporaryDir dir;
        const QString d = dir.path() + u'/';
        // The ending counts in any letter case, but it must be the complete end of the name: .SKB
        // is too short, and .SKBc.bak has something behind it.
        for (const char *n : {"b.skbc", "a.SKBc", "c.SKBC", "d.SKB", "e.txt", "f.SKBc.bak"})
            QVERIFY(writeBytes(d + QLatin1String(n), "x"));
        // A folder with a fitting name is not a list file and must not be offered.
        QDir(d).mkdir(QStringLiteral("g.SKBc"));
        QCOMPARE(listFileNames(d), (QStringList{"a.SKBc", "b.skbc", "c.SKBC"}));
    }

    void oldPlainFilesConverted() {
        QTemporaryDir dir;
        const QString d = dir.path() + u'/';
        const QByteArray plain = fixture("kind1_one_player.txt");
        QVERIFY(writeBytes(d + "A.SKB", plain));
        QVERIFY(writeBytes(d + "klein.skb", plain));       // not exactly ".SKB": left alone
        QVERIFY(writeBytes(d + "B.SKBc", "andere Liste")); // taken name with other content
        QVERIFY(writeBytes(d + "B.SKB", plain));
        QVERIFY(writeBytes(d + "C.SKBc", fixture("kind1_one_player.SKBc"))); // converted before
        QVERIFY(writeBytes(d + "C.SKB", plain));
        QVERIFY(convertOldListFiles(d, kKey).ok());
        const QByteArray expected = fixture("kind1_one_player.SKBc");
        QCOMPARE(fileBytes(d + "A.SKBc"), expected);
        QCOMPARE(fileBytes(d + "B.SKBc"), QByteArray("andere Liste"));
        // B.SKBc is a different list and stays, so the converted one is put beside it with a
        // number in its name.
        QCOMPARE(fileBytes(d + "B.1.SKBc"), expected);
        QCOMPARE(fileBytes(d + "C.SKBc"), expected);
        QDir folder(d);
        folder.setSorting(QDir::Name);
        // A.SKB, B.SKB and C.SKB are gone after the conversion. There is no C.1.SKBc, because
        // C.SKBc already had the same content. In name order B.1.SKBc comes before B.SKBc, as 1
        // sorts before S.
        QCOMPARE(folder.entryList(QDir::Files),
                 (QStringList{"A.SKBc", "B.1.SKBc", "B.SKBc", "C.SKBc", "klein.skb"}));
    }

    void movingKeepsBothFilesAndTheDate() {
        QTemporaryDir dir;
        const QString from = dir.path() + QStringLiteral("/export/"),
                      to = dir.path() + QStringLiteral("/archiv/");
        QDir().mkpath(from);
        QDir().mkpath(to);
        QVERIFY(writeBytes(from + "4711-beliebig-0.SKBc", "neu"));
        QVERIFY(writeBytes(to + "4711-beliebig-0.SKBc", "alt"));
        // The ending in small letters counts as taken too, so .1 is passed over and the moved file
        // gets .2.
        QVERIFY(writeBytes(to + "4711-beliebig-0.1.skbc", "alt 1"));
        // Read before the move, since the source is gone afterwards. The moved file must keep this
        // time and not get the time of the move.
        const QDateTime time = QFileInfo(from + "4711-beliebig-0.SKBc").lastModified();
        const Result<QString> moved = moveListFile(from, to, QStringLiteral("4711-beliebig-0.SKBc"));
        QVERIFY(moved.ok());
        QCOMPARE(moved.value(), QStringLiteral("4711-beliebig-0.2.SKBc"));
        QCOMPARE(fileBytes(to + moved.value()), QByteArray("neu"));
        QCOMPARE(fileBytes(to + "4711-beliebig-0.SKBc"), QByteArray("alt"));
        QCOMPARE(QFileInfo(to + moved.value()).lastModified(), time);
        QVERIFY(!QFile::exists(from + "4711-beliebig-0.SKBc"));
        // The source no longer exists, so a second move has to report an error.
        QVERIFY(!moveListFile(from, to, QStringLiteral("4711-beliebig-0.SKBc")).ok());
    }
};

// Nothing here needs a window, so an application object without a GUI is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestMeldung)
#include "tst_meldung.moc"
