#pragma once
// The chart page of the league window: the positions of one or two teams after every matchday,
// with line colours, matchday range and background gradient; copy, save as image and print.
#include "league/development.h"
#include "league/leaguestate.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QStackedWidget;
class QToolButton;
class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;

namespace kb {
class Session;
}

namespace kb::ui {

class ColorPicker;

class EntwicklungPage : public QWidget {
    Q_OBJECT
public:
    explicit EntwicklungPage(Session &session, QWidget *parent = nullptr);
    ~EntwicklungPage() override;

    // Prepares the page from the stored standings (the chart button does this each time).
    void prepare(const league::LoadedLeagueState &plan, const QList<league::Vereine> &teamsByNumber);
    void EntwicklungZeichnen();
    // The stored standings read again for the chart shown, keeping the teams and matchdays chosen.
    void reread(const QList<league::Vereine> &teamsByNumber);

    // The first team, shared with the series page; sets the list without touching the series.
    void setFirstTeam(int team);
    int firstTeam() const { return m_first; }
    int secondTeam() const { return m_second; }
    const league::DevelopmentTable &table() const { return m_table; }
    QChart *chart() const { return m_chart; }
    QImage chartImage() const; // as shown
    QImage printImage() const; // at the size of the printout

public Q_SLOTS:
    void cmbVereine1Change(int index);
    void cmbVereine2Change(int index);
    void chkVerein2Click();
    void cmbSpTagChange();
    void cmbVerlaufAusrichtChange(int index);
    void clrVChange();
    void btnBildSpeichernClick();
    void btnZwischenAblageClick();
    void btnEntwickDruckClick();

Q_SIGNALS:
    void firstTeamChosen(int team);

private:
    QWidget *buildChart();
    QGroupBox *buildTeamsGroup();
    QGroupBox *buildMatchdayGroup();
    QGroupBox *buildGradientGroup();
    QGroupBox *buildOutputGroup();
    QString name(int team) const;
    void applyGradient();
    void setTitleAndNames();

    Session &m_session;
    league::LoadedLeagueState m_plan;
    league::DevelopmentTable m_table;
    int m_first = 1, m_second = 2;
    bool m_filling = false;

    QStackedWidget *m_body;
    QLabel *m_notice;
    QChart *m_chart;
    QChartView *m_view;
    QLineSeries *m_line1;
    QLineSeries *m_line2;
    QValueAxis *m_axisX;
    QValueAxis *m_axisY;
    QComboBox *m_cmbVereine1;
    QComboBox *m_cmbVereine2;
    QCheckBox *m_chkVerein2;
    ColorPicker *m_clrB1;
    ColorPicker *m_clrB2;
    QComboBox *m_cmbVon;
    QComboBox *m_cmbBis;
    ColorPicker *m_clrVStart;
    ColorPicker *m_clrVEnde;
    QComboBox *m_cmbVerlauf;
    QList<QToolButton *> m_actions;
};

} // namespace kb::ui
