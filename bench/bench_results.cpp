// Times the results entry of a 24-team, 46-matchday plan through the league window: saving one
// matchday's results with the recomputation of all standings and the refresh of the three views,
// and moving between matchdays (refilling the fixtures, results and standings grids).
// Every matchday before the timed one has results, as late in a season.
#include "../tests/league/leaguetest.h"
#include "core/folders.h"
#include "league/leaguestate.h"
#include "league/results.h"
#include "league/standings.h"
#include "league/ui/spielbetrieb.h"
#include "session/session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const kb::Folders folders = kb::Folders::under(dir.path());
    kb::Session session(folders);
    if (const kb::Status s = kb::openProgramFolder(session).status(); !s.ok()) {
        out << s.error() << '\n';
        return 1;
    }
    const kbtest::Plan plan = kbtest::makePlan(24, 46, QStringLiteral("Verbandsliga"), 2, 1, 3, 1);
    // A failed step is told; the figures of a run with failures do not count.
    bool failed = false;
    const auto check = [&](const kb::Status &s) {
        if (!s.ok()) {
            out << s.error() << '\n';
            failed = true;
        }
    };
    // Results up to matchday 40.
    check(kb::Database::transaction([&] {
        for (int nr = 1; nr <= 40 * 12; ++nr)
            kbtest::setResult(plan.id, nr, nr % 4, (nr / 3) % 3);
        return kb::Status::success();
    }));
    check(kb::league::TabellenBerechnen(plan.id, 1, 46));

    kb::ui::TSpielbetrieb window(session);
    window.show();
    window.findChild<QAbstractButton *>(QStringLiteral("btnStaffelladen"))->click();
    window.findChild<QTableView *>(QStringLiteral("G"))->selectRow(0);
    window.findChild<QAbstractButton *>(QStringLiteral("btnPlanLaden"))->click();
    window.findChild<QAbstractButton *>(QStringLiteral("btnErgebnisse"))->click();
    auto *grid = window.findChild<QTableView *>(QStringLiteral("GErg"));
    auto *save = window.findChild<QAbstractButton *>(QStringLiteral("btnErgSpeichern"));
    auto *next = window.findChild<QAbstractButton *>(QStringLiteral("btnSpieltagVor"));
    auto *back = window.findChild<QAbstractButton *>(QStringLiteral("btnSpieltagZurueck"));
    app.processEvents();

    std::vector<double> saves, moves;
    for (int round = 0; round < 15; ++round) {
        // Twelve games typed on the shown matchday (the model takes the cells as the editor would).
        QAbstractItemModel *m = grid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            m->setData(m->index(r, 5), QString::number((round + r) % 5));
            m->setData(m->index(r, 7), QString::number((round * r) % 4));
        }
        session.league().LoadedLeague.ResultsDirty = true;
        save->setEnabled(true);
        QElapsedTimer t;
        t.start();
        save->click();
        saves.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        (round % 2 == 0 ? next : back)->click();
        moves.push_back(t.nsecsElapsed() / 1e6);
    }
    // The parts: the standings alone, and an empty transaction (the cost of committing to disk).
    std::vector<double> standings, commits, domain;
    for (int i = 0; i < 9; ++i) {
        QElapsedTimer t;
        t.start();
        check(kb::league::TabellenBerechnen(plan.id, 1, 46));
        standings.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        QList<kb::league::ResultInput> rows;
        for (int nr = 481; nr <= 492; ++nr)
            rows.append(
                {nr, nr, QStringLiteral("Spiel"), QString::number(i % 3), QStringLiteral("1"), {}, {}});
        check(kb::league::ErgebnisseSpeichern(plan.id, 46, rows, &session.league()));
        domain.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        check(kb::Database::transaction(
            [] { return kb::Database::exec(QStringLiteral("UPDATE PlanID SET Kontrolle = 1")); }));
        commits.push_back(t.nsecsElapsed() / 1e6);
    }
    out << "Plan: 24 teams, 46 matchdays, 552 games, results up to matchday 40\n";
    out << "save one matchday (12 games) + standings of all matchdays + views: median "
        << QString::number(median(saves), 'f', 1) << " ms, max "
        << QString::number(*std::max_element(saves.begin(), saves.end()), 'f', 1) << " ms\n";
    out << "move to another matchday (three grids refilled): median "
        << QString::number(median(moves), 'f', 1) << " ms, max "
        << QString::number(*std::max_element(moves.begin(), moves.end()), 'f', 1) << " ms\n";
    out << "of which: standings of all matchdays alone " << QString::number(median(standings), 'f', 1)
        << " ms, the save without the window " << QString::number(median(domain), 'f', 1)
        << " ms, one small transaction (commit to disk) " << QString::number(median(commits), 'f', 1)
        << " ms\n";
    if (failed)
        out << "FEHLER: Schritte sind gescheitert, die Zeiten zählen nicht.\n";
    return failed ? 1 : 0;
}
