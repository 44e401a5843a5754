// Times the list file work on lists of growing size: scrambling a buffer, writing a list
// (text, scrambling, file) and reading it back (file, scrambling, splitting). The scrambler is
// set against its floor in the same run: XOR over 64-bit words with the key repeated into one word.
#include "lists/meldung.h"
#include "lists/scrambler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstring>

namespace {

QStringList player(int n) {
    return QStringList{QString::number(n),
                       QStringLiteral("P%1").arg(100000 + n),
                       QStringLiteral("Müller"),
                       QStringLiteral("Jürgen"),
                       "03.04.2005",
                       "01.07.2017",
                       "01.07.2017",
                       "Hauptstraße 12",
                       "12345",
                       "Musterstadt",
                       "0123 456789",
                       "0123 987654",
                       "0170 1234567",
                       "",
                       "j@example.org",
                       "",
                       "",
                       QStringLiteral("MüllerJürgen"),
                       "1",
                       "1",
                       "0",
                       "1",
                       "",
                       ""};
}

template <class F> double bestOf(int rounds, F f) {
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

// The floor of the scrambler: an eight-byte key as one 64-bit word over whole words.
void xorWords(QByteArray &data, quint64 key) {
    char *d = data.data();
    const qsizetype words = data.size() / 8;
    for (qsizetype i = 0; i < words; ++i) {
        quint64 v;
        std::memcpy(&v, d + 8 * i, 8);
        v ^= key;
        std::memcpy(d + 8 * i, &v, 8);
    }
}

double gbPerSecond(qsizetype bytes, double ms) {
    return bytes / (ms / 1000) / 1e9;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString key = kb::defaultListFileKey();
    const QString path = dir.filePath(QStringLiteral("4711-beliebig-0.SKBc"));

    {
        // 16 MB, as many times over as a short list would take in the same time.
        QByteArray big(16 << 20, 'x');
        const QByteArray key8 = kb::keyBytes(key);
        quint64 word = 0;
        std::memcpy(&word, key8.leftJustified(8, '\0').constData(), 8);
        const double program = bestOf(15, [&] { kb::DateiCodieren(big, key8, 3); });
        const double floor = bestOf(15, [&] { xorWords(big, word); });
        out << "Verschlüsseln 16 MB: " << QString::number(gbPerSecond(big.size(), program), 'f', 1)
            << " GB/s, Boden (XOR über 64-Bit-Wörter) "
            << QString::number(gbPerSecond(big.size(), floor), 'f', 1) << " GB/s, Verhältnis "
            << QString::number(program / floor, 'f', 1) << "x\n";
    }
    for (int players : {30, 1000, 10000}) {
        kb::MeldungKopf k;
        k.verein = QStringLiteral("SV Grün-Weiß Musterstadt");
        k.vereinsnummer = QStringLiteral("4711");
        QList<QStringList> rows;
        for (int i = 1; i <= players; ++i)
            rows << player(i);
        QByteArray text = kb::meldungText(k, rows);
        const double kb = text.size() / 1024.0;
        const double scramble = bestOf(20, [&] { kb::DateiCodieren(text, kb::keyBytes(key)); });
        const double write = bestOf(10, [&] { (void)kb::MeldungErstellen(path, k, rows, false, key); });
        const double read = bestOf(10, [&] { (void)kb::MeldungLesen(path, key); });
        out << players << " Spieler, " << QString::number(kb, 'f', 1) << " KB: verschlüsseln "
            << QString::number(scramble * 1000 / kb, 'f', 2) << " µs/KB, schreiben "
            << QString::number(write * 1000 / kb, 'f', 1) << " µs/KB (" << write << " ms), lesen "
            << QString::number(read * 1000 / kb, 'f', 1) << " µs/KB (" << read << " ms)\n";
    }
    return 0;
}
