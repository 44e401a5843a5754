// Times the everyday steps against a PostgreSQL server as if it stood across a network: every packet
// passes the relay `delayrelay`, which holds it 10 ms each way and counts the round trips.
// Data: a 24-team plan of 46 matchdays with results up to matchday 40, and 1,000 players.
// Steps: the start (openProgramFolder), the league window opened with its plan list and the plan
// loaded, one matchday's results saved (with all standings computed again and the views refilled),
// the player page's list, one player shown and saved, the candidates of a registration list, the player list
// printout's scratch table, and the import of a real season with its first standings. Each line gives the
// median time and the round trips of one run.
//
// The server: KADERBLATT_DATENBANK names an empty database to use, or the benchmark starts its own
// with tests/pg/pgserver.sh and stops it at the end. The data are written straight to the server,
// without the relay; only the timed steps pass it.
// Usage: bench_server [runs]   (default 3)
#include "benchplayers.h"
#include "core/database.h"
#include "core/folders.h"
#include "core/serveraddress.h"
#include "league/leaguestate.h"
#include "league/plans.h"
#include "league/results.h"
#include "league/schedulefile.h"
#include "league/scheduleimport.h"
#include "league/standings.h"
#include "league/ui/spielbetrieb.h"
#include "lists/kaderliste.h"
#include "masterdata/players.h"
#include "masterdata/spielerliste.h"
#include "session/session.h"

#include "league/leaguetest.h"
#include "testutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int kPlayers = 1000;
constexpr int kDelayMs = 10;

QTextStream &out() {
    static QTextStream stream(stdout);
    return stream;
}

// Runs pgserver.sh; its last line of output, or an empty text on failure.
QString pgServer(const QStringList &args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("bash"),
            QStringList{QStringLiteral(KB_SOURCE_DIR "/tests/pg/pgserver.sh")} + args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u'\n');
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

// The relay in front of the server: started with the server's address, it tells its own port.
class Relay {
public:
    bool start(const QString &host, int port) {
        m_process.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/delayrelay"));
        m_process.setArguments({host, QString::number(port), QString::number(kDelayMs)});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return false;
        m_port = readLine().toInt();
        return m_port > 0;
    }
    int port() const { return m_port; }
    // The round trips since the last call.
    qint64 count() {
        m_process.write("count\n");
        return readLine().toLongLong();
    }
    ~Relay() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
    }

private:
    QString readLine() {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(10000))
                return {};
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    QProcess m_process;
    int m_port = 0;
};

struct Measured {
    double ms = 0;
    qint64 roundTrips = 0;
};

// Median time of `runs` runs; the round trips of the last one (every run makes the same).
Measured measure(Relay &relay, int runs, const std::function<void()> &prepare,
                 const std::function<void()> &work) {
    std::vector<double> times;
    Measured m;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        relay.count();
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(clock.nsecsElapsed() / 1e6);
        m.roundTrips = relay.count();
    }
    std::sort(times.begin(), times.end());
    m.ms = times[times.size() / 2];
    return m;
}

void report(const QString &step, const Measured &m, const QString &goal = QString()) {
    out() << step << " | " << QString::number(m.ms, 'f', 0) << " | " << m.roundTrips << " | "
          << (goal.isEmpty() ? QStringLiteral("-") : goal) << '\n';
    out().flush();
}

// The plan and the register, written straight to the server.
bool fillDatabase(const kb::Folders &folders, int &planId) {
    kb::Session session(folders);
    if (const kb::Result<kb::OpenFolderReport> r = kb::openProgramFolder(session); !r.ok()) {
        out() << r.error() << '\n';
        return false;
    }
    const kbtest::Plan plan = kbtest::makePlan(24, 46, QStringLiteral("Verbandsliga"), 2, 1, 3, 1);
    planId = plan.id;
    if (planId <= 0 || !kbbench::fillPlayers(kPlayers, true))
        return false;
    const kb::Status results = kb::Database::transaction([&] {
        for (int nr = 1; nr <= 40 * 12; ++nr)
            if (!kbtest::setResult(plan.id, nr, nr % 4, (nr / 3) % 3))
                return kb::Status::failure(QStringLiteral("result"));
        return kb::Status::success();
    });
    return results.ok() && kb::league::TabellenBerechnen(plan.id, 1, 46).ok();
}

} // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = std::max(1, argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 3);

    // The server: the one named, or one of our own.
    QTemporaryDir serverDir;
    const QString pgDir = serverDir.path() + QStringLiteral("/pg");
    QString uri = kb::serverUriFromEnvironment();
    const bool ownServer = uri.isEmpty();
    if (ownServer) {
        uri = pgServer({QStringLiteral("start"), pgDir});
        if (uri.isEmpty()) {
            out() << "Der PostgreSQL-Server konnte nicht gestartet werden.\n";
            return 1;
        }
    }
    const auto stopServer = [&] {
        if (ownServer)
            pgServer({QStringLiteral("stop"), pgDir});
    };
    kb::Result<kb::ServerAddress> address = kb::parseServerUri(uri);
    if (!address.ok()) {
        out() << address.error() << '\n';
        stopServer();
        return 1;
    }
    qputenv(kb::serverUriVariable, uri.toUtf8());

    QTemporaryDir dir;
    const kb::Folders folders = kb::Folders::under(dir.path());
    int planId = 0;
    {
        // A database given from outside must be empty: the benchmark fills it itself.
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("probe"));
        address->configure(probe);
        QSqlQuery q(probe);
        const bool empty =
            probe.open() &&
            q.exec(QStringLiteral(
                "SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = current_schema()")) &&
            q.next() && q.value(0).toInt() == 0;
        q = QSqlQuery();
        probe.close();
        probe = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("probe"));
        if (!empty) {
            out() << "Die Datenbank " << address->describe() << " ist nicht leer (oder nicht erreichbar).\n";
            stopServer();
            return 1;
        }
    }
    if (!fillDatabase(folders, planId)) {
        out() << "Die Daten konnten nicht angelegt werden.\n";
        stopServer();
        return 1;
    }

    Relay relay;
    if (!relay.start(address->host.isEmpty() ? QStringLiteral("127.0.0.1") : address->host,
                     address->port > 0 ? address->port : 5432)) {
        out() << "Das Relais konnte nicht gestartet werden.\n";
        stopServer();
        return 1;
    }
    kb::ServerAddress relayed = address.value();
    relayed.host = QStringLiteral("127.0.0.1");
    relayed.port = relay.port();
    qputenv(kb::serverUriVariable, relayed.shown().toUtf8());

    bool failed = false;
    const auto check = [&](const kb::Status &s) {
        if (!s.ok()) {
            out() << s.error() << '\n';
            failed = true;
        }
    };

    out() << "Server " << address->describe() << " über ein Relais mit " << kDelayMs
          << " ms je Richtung; Plan 24 Mannschaften, 46 Spieltage, Ergebnisse bis Spieltag 40; " << kPlayers
          << " Spieler; Median aus " << runs << " Läufen\n";
    out() << "Schritt | Zeit (ms) | Round trips | Ziel\n";

    // The start: a new session opens the folder, as the program and kbtool do.
    report(QStringLiteral("Start (openProgramFolder)"),
           measure(relay, runs, {},
                   [&] {
                       kb::Session session(folders);
                       check(kb::openProgramFolder(session).status());
                   }),
           QStringLiteral("< 2000 ms"));

    kb::Session session(folders);
    check(kb::openProgramFolder(session).status());

    // The league window: created (it shows the plan list), then the plan loaded.
    std::unique_ptr<kb::ui::TSpielbetrieb> window;
    const Measured opened = measure(
        relay, runs, [&] { window.reset(); },
        [&] { window = std::make_unique<kb::ui::TSpielbetrieb>(session); });
    report(QStringLiteral("Spielbetrieb öffnen (Planliste)"), opened);
    const auto planLoad = [&] {
        window->findChild<QTableView *>(QStringLiteral("G"))->selectRow(0);
        window->findChild<QAbstractButton *>(QStringLiteral("btnPlanLaden"))->click();
    };
    const Measured loaded = measure(relay, runs, {}, planLoad);
    report(QStringLiteral("Plan laden (Tabellen, Ergebnisse, Serien)"), loaded);
    report(QStringLiteral("Spielbetrieb mit Plan zusammen"),
           {opened.ms + loaded.ms, opened.roundTrips + loaded.roundTrips}, QStringLiteral("< 500 ms"));
    if (session.league().LoadedLeague.PlanID != planId) {
        out() << "Der Plan wurde nicht geladen.\n";
        failed = true;
    }

    // One matchday's twelve results typed and saved through the window.
    window->findChild<QAbstractButton *>(QStringLiteral("btnErgebnisse"))->click();
    auto *grid = window->findChild<QTableView *>(QStringLiteral("GErg"));
    auto *save = window->findChild<QAbstractButton *>(QStringLiteral("btnErgSpeichern"));
    int round = 0;
    report(QStringLiteral("Spieltag speichern im Fenster (12 Spiele, alle Tabellen, Ansichten)"),
           measure(
               relay, runs,
               [&] {
                   QAbstractItemModel *m = grid->model();
                   for (int r = 0; r < m->rowCount(); ++r) {
                       m->setData(m->index(r, 5), QString::number((round + r) % 5));
                       m->setData(m->index(r, 7), QString::number((round * r + 1) % 4));
                   }
                   ++round;
                   session.league().LoadedLeague.ResultsDirty = true;
                   save->setEnabled(true);
               },
               [&] { save->click(); }),
           QStringLiteral("< 500 ms"));
    window.reset();

    // The same save without the window: the results and the standings only.
    report(QStringLiteral("  davon ErgebnisseSpeichern allein"), measure(relay, runs, {}, [&] {
               QList<kb::league::ResultInput> rows;
               for (int nr = 481; nr <= 492; ++nr)
                   rows.append({nr,
                                nr,
                                QStringLiteral("Spiel"),
                                QString::number(round++ % 3),
                                QStringLiteral("1"),
                                {},
                                {}});
               check(kb::league::ErgebnisseSpeichern(planId, 46, rows, &session.league()));
           }));
    report(QStringLiteral("  davon TabellenBerechnen allein"),
           measure(relay, runs, {}, [&] { check(kb::league::TabellenBerechnen(planId, 1, 46)); }));

    // The player page's list and the candidates of a registration list.
    int listed = 0;
    report(QStringLiteral("Spielerliste der Spielerseite (%1 Spieler)").arg(kPlayers),
           measure(relay, runs, {}, [&] {
               const kb::Result<QList<kb::ListRow>> rows = kb::PlayerRepository::list(kb::PlayerFilter{});
               check(rows.status());
               listed = rows.ok() ? int(rows->size()) : 0;
           }));
    // One player shown and saved with a changed field, as the player page does: the version check,
    // the record of changes and the notice in one transaction.
    int saves = 0;
    report(QStringLiteral("Spieler anzeigen und speichern (ein Feld, mit Änderungsprotokoll)"),
           measure(relay, runs, {}, [&] {
               const kb::Result<kb::PlayerRecord> seen = kb::PlayerRepository::load(1);
               check(seen.status());
               if (!seen.ok())
                   return;
               kb::PlayerRecord changed = *seen;
               changed.telefon1 = QString::number(++saves);
               const auto saved = kb::PlayerRepository::update(changed, *seen);
               check(saved.status());
               if (saved.ok() && !saved->saved())
                   check(kb::Status::failure(
                       QStringLiteral("Der Spieler wurde als inzwischen geändert gemeldet.")));
           }));
    report(QStringLiteral("Kandidaten eines Kaderblatts (alle Jahrgänge)"), measure(relay, runs, {}, [&] {
               const auto rows = kb::Kaderliste::kandidaten(
                   kb::Kaderliste::fensterBeliebig(QDate::currentDate().year()), 2, 2);
               check(rows.status());
           }));
    // The printout is timed apart: its failure is told once and fails no other figure.
    QString printFailure;
    const Measured printed = measure(relay, runs, {}, [&] {
        if (const kb::Status s = kb::Spielerliste::aufbauen(kb::spielerDruckAuswahl(0, 2, 2, true)); !s.ok())
            printFailure = s.error();
    });
    report(QStringLiteral("Spielerliste drucken: Hilfstabelle füllen") +
               (printFailure.isEmpty() ? QString() : QStringLiteral(" (gescheitert)")),
           printed);
    if (!printFailure.isEmpty())
        out() << "  " << printFailure.simplified() << '\n';
    // A real season imported (replacing itself after the first run) with its first standings.
    const QString seasonFile = QStringLiteral(KB_SOURCE_DIR "/tests/data/league/saison.MSP");
    int imported = 0;
    report(QStringLiteral("Spielplan importieren (saison.MSP, 10 Mannschaften) mit erster Tabelle"),
           measure(relay, runs, {}, [&] {
               const kb::Result<kb::league::ScheduleFile> file = kb::league::readScheduleFile(seasonFile);
               check(file.status());
               if (!file.ok())
                   return;
               const kb::Result<kb::league::ScheduleRows> rows = kb::league::convertSchedule(file.value());
               check(rows.status());
               if (!rows.ok())
                   return;
               const kb::Result<int> existing = kb::league::findExistingPlan(rows->spielzeit, rows->kennung);
               check(existing.status());
               const kb::Result<int> id =
                   kb::league::importSchedule(rows.value(), existing.ok() ? existing.value() : 0);
               check(id.status());
               imported = id.ok() ? id.value() : 0;
               const kb::Result<int> matchdays = kb::league::planSpieltage(imported);
               check(matchdays.status());
               if (matchdays.ok())
                   check(kb::league::TabellenBerechnen(imported, 1, matchdays.value()));
           }));
    if (listed != kPlayers) {
        out() << "Die Spielerliste hat " << listed << " statt " << kPlayers << " Zeilen.\n";
        failed = true;
    }

    kb::Database::close();
    stopServer();
    if (failed)
        out() << "FEHLER: Schritte sind gescheitert, die Zeiten zählen nicht.\n";
    return failed ? 1 : 0;
}
