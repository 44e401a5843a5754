#pragma once
// The window "Spiele eines Vereins": the own club's games across the leagues and cups of a season,
// all, home or away, within a date range; printout and calendar export.
#include "league/clubgames.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QLabel;
class QTableView;
class QToolButton;

namespace kb {
class Session;
}

namespace kb::ui {

class DateEdit;

// Shows the window modally; it is freed when closed.
void showSpieleVerein(QWidget *parent, Session &session);

class TPBSpVerein : public QDialog {
    Q_OBJECT
public:
    explicit TPBSpVerein(Session &session, QWidget *parent = nullptr);
    ~TPBSpVerein() override;

    const QList<league::ClubGame> &games() const { return m_games; }
    league::GameSide side() const;
    QString bemerk() const;

public Q_SLOTS:
    void cmbSaisonChange(int index);
    void cmbStaffelChange(int index);
    void btnGesamtClick();
    void btnHeimClick();
    void btnAuswClick();
    void cmbDatVonExit();
    void cmbDatBisExit();
    void btnDruckClick();
    void btnKalenderClick();
    void btnHilfeClick();
    void btnEndeClick();
    void cmbMannschaftChange(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildToolBar();
    QGridLayout *buildChoices();
    QLabel *buildCaption();
    QWidget *buildNoClubPanel();
    QTableView *buildGamesGrid();
    void openLatestSeason();
    void setSeasonRange();
    void StaffelListe();
    void SpieleListen();
    void updateCaption();
    void dateExit(bool von);
    void checkOwnClub();

    Session &m_session;
    const QString m_clubNr;
    const QString m_clubName;
    // The team whose games are listed: the own club, or a team picked when the club number
    // matches no team of the chosen leagues.
    QString m_shownNr;
    QString m_shownName;
    QList<league::ClubGame> m_games;
    class GamesModel;
    GamesModel *m_model;
    QComboBox *m_cmbSaison;
    QComboBox *m_cmbStaffel;
    DateEdit *m_datVon;
    DateEdit *m_datBis;
    QLabel *m_lblText;
    QTableView *m_lb;
    QButtonGroup *m_sides;
    QToolButton *m_btnGesamt;
    QToolButton *m_btnHeim;
    QToolButton *m_btnAusw;
    QWidget *m_pnlKeinVerein;
    QLabel *m_lblKeinVerein;
    QComboBox *m_cmbMannschaft;
};

} // namespace kb::ui
