#pragma once
// The series page of the league window: the team chooser, the series grid with its hints, the
// longest runs and the printout.
#include "league/leaguestate.h"
#include "league/series.h"

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace kb {
class Session;
}
namespace kb::league {
class SeriesGridModel;
}

namespace kb::ui {

// The label that stands in for a page's content when a plan cannot be shown (chart and series).
QLabel *addNoticePage(QStackedWidget *body);

class SerienPage : public QWidget {
    Q_OBJECT
public:
    explicit SerienPage(Session &session, QWidget *parent = nullptr);
    ~SerienPage() override;

    // A plan was loaded: fills the team chooser in stored order and computes the first team's series.
    void setPlan(const league::LoadedLeagueState &plan, const QList<league::Vereine> &teamsInOrder,
                 const QList<league::Vereine> &teamsByNumber);
    // No plan loaded any more.
    void clearPlan();
    // Chooses a team by its number (as choosing it in the list does); false when the plan has none.
    bool chooseTeam(int team);
    // Computes the chosen team's series again from the stored results.
    void refresh();

    int team() const { return m_team; }
    QComboBox *teams() const { return m_cmbVereine; }
    const league::SeriesGridModel *grid() const { return m_model; }

public Q_SLOTS:
    void cmbVereineChange(int index);
    void btnSerieDruckenClick();

Q_SIGNALS:
    void teamChosen(int team);

private:
    QHBoxLayout *buildClubRow();
    QWidget *buildSeries();
    QHBoxLayout *buildRuns(QWidget *content);
    void SerieBerechnen();
    void showNotice(const QString &text);

    Session &m_session;
    league::LoadedLeagueState m_plan;
    int m_team = 0;
    league::SeriesGridModel *m_model;
    QComboBox *m_cmbVereine;
    QLabel *m_lblVerein;
    QLabel *m_lblVNr;
    QPushButton *m_btnDrucken;
    QStackedWidget *m_body;
    QLabel *m_notice;
    QTableView *m_grid;
    QLabel *m_runs[6]; // Label6, Label10, Label12, Label13, Label17, Label20
};

} // namespace kb::ui
