#pragma once
// Small plans written straight into the league tables, for the league views' tests.
#include "league/standings.h"
#include "testutil.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace kbtest {

struct PlanTeam {
    int nr;
    QString stamm;
    QString name;
};

struct PlanGame {
    int spieltag;
    int v1, v2;
    int t1 = -1, t2 = -1; // result codes of both sides
    QString datum;        // yyyy-mm-dd, empty for none
    QString zeit = QStringLiteral("15:00");
    int spielNr = 0; // 0: numbered in order
    QString platzNr = QStringLiteral("0");
};

struct PlanHeader {
    QString name = QStringLiteral("Kreisliga");
    QString season = QStringLiteral("2017/2018");
    QString kennung = QStringLiteral("KL");
    QString typ = QStringLiteral("S");
    int vereine = 0; // 0: the number of teams
    int spieltage = 0;
};

// The stored result text of a game as the views show it.
inline QString resultText(int t1, int t2) {
    if (t1 == -3)
        return QStringLiteral("verl.");
    if (t1 == -5)
        return QStringLiteral("ausg.");
    if (t1 >= 0 && t2 >= 0)
        return QString::number(t1) + QStringLiteral(" : ") + QString::number(t2);
    return QString();
}

// Writes the plan and returns its IDNr; the standings are computed for every matchday.
inline int addPlan(const PlanHeader &h, const QList<PlanTeam> &teams, const QList<PlanGame> &games) {
    exec("INSERT INTO PlanID (Bezeichnung, Vereine, Spieltage, Spielzeit, PlanTyp, Dreipunkte, Tordifferenz, "
         "Kennung, Spieldauer, Aufsteiger, Absteiger, Relegation, RelegationAbstieg) "
         "VALUES (?, ?, ?, ?, ?, 1, 1, ?, 90, 0, 0, 0, 0)",
         {h.name, h.vereine > 0 ? h.vereine : int(teams.size()), h.spieltage, h.season, h.typ, h.kennung});
    const int plan = scalar("SELECT MAX(IDNr) FROM PlanID").toInt();
    for (const PlanTeam &t : teams)
        exec("INSERT INTO StVereine (PlanID, StaffNr, StammNr, Name, Abzug, AusserKon, KorrTore, KorrGegen) "
             "VALUES (?, ?, ?, ?, 0, 0, 0, 0)",
             {plan, t.nr, t.stamm, t.name});
    const auto stammOf = [&](int nr) {
        for (const PlanTeam &t : teams)
            if (t.nr == nr)
                return t.stamm;
        return QString();
    };
    int number = 0;
    for (const PlanGame &g : games) {
        ++number;
        const bool counted = (g.t1 >= 0 && g.t2 >= 0) || g.t1 == -7 || g.t2 == -7;
        const int w1 = g.t1 == -7 ? 2 : std::max(0, g.t1), w2 = g.t2 == -7 ? 2 : std::max(0, g.t2);
        const int p1 = !counted ? 0 : w1 > w2 ? 3 : w1 == w2 ? 1 : 0;
        const int p2 = !counted ? 0 : w2 > w1 ? 3 : w1 == w2 ? 1 : 0;
        exec("INSERT INTO Spielplan (PlanID, Spieltag, Verein1, Verein2, Verein1Stamm, Verein2Stamm, ToreV1, "
             "ToreV2, ErgText, DatumAngesetzt, Zeit, SpielNr, SpielNrAnzeige, PlatzNr, SchiriNr, Linie1, "
             "Linie2, "
             "ToreV1Wert, ToreV2Wert, GToreV1Wert, GToreV2Wert, PktV1, PktV2, Ausg, PokalHeim, PokalAusw) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', '0', '0', ?, ?, ?, ?, ?, ?, ?, 0, 0)",
             {plan,
              g.spieltag,
              g.v1,
              g.v2,
              stammOf(g.v1),
              stammOf(g.v2),
              g.t1,
              g.t2,
              resultText(g.t1, g.t2),
              g.datum.isEmpty() ? QVariant() : QVariant(g.datum),
              g.zeit,
              g.spielNr > 0 ? g.spielNr : number,
              g.spielNr > 0 ? g.spielNr : number,
              g.platzNr,
              counted ? w1 : 0,
              counted ? w2 : 0,
              counted ? w2 : 0,
              counted ? w1 : 0,
              p1,
              p2,
              g.t1 == -5 ? 1 : 0});
    }
    if (h.spieltage > 0) {
        const kb::Status s = kb::league::TabellenBerechnen(plan, 1, h.spieltage);
        if (!s.ok())
            qWarning().noquote() << s.error();
    }
    return plan;
}

// Saves a picture of the window when KB_SCREENSHOT_DIR names a folder (for looking at the windows).
inline void maybeScreenshot(QWidget *w, const QString &name) {
    const QString dir = qEnvironmentVariable("KB_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + u'/' + name);
}

} // namespace kbtest
