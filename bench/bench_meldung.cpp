// Times the list file work on lists of growing size: scrambling a buffer, writing a list
// (text, scrambling, file) and reading it back (file, scrambling, splitting).
#include "lists/meldung.h"
#include "lists/scrambler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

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

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString key = kb::defaultListFileKey();
    const QString path = dir.filePath(QStringLiteral("4711-beliebig-0.SKBc"));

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
