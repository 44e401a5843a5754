#pragma once
// The league window "Spielbetrieb": plan list, schedule import and the matchday pages; the main
// window is hidden while it is open.
#include "league/schedulefile.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QModelIndex;
class QPushButton;
class QStackedWidget;
class QTableView;
class QToolButton;

namespace kb {
class Session;
}

namespace kb::league {
struct PlanListRow;
struct ResultConflict;
} // namespace kb::league

namespace kb::ui {

class ChangeFollower;
class MatchdayPages;
class EntwicklungPage;
class PlanListModel;
class SerienPage;

void showSpielbetrieb(QWidget *mainWindow, Session &session);

class TSpielbetrieb : public QDialog {
    Q_OBJECT
public:
    // Pages of PC1, in this order.
    enum Page { PageLaden, PageImport, PageErgebnisse, PagePlan, PageTabellen, PageSerien, PageEntwick };

    explicit TSpielbetrieb(Session &session, QWidget *parent = nullptr);
    ~TSpielbetrieb() override;

    static int helpTopic(int page); // 0 for a page without topic
    QStackedWidget *pages() const { return m_pages; }
    PlanListModel *planList() const { return m_planList; }

    // Fills the matchday pages for LoadedLeague.CurrentMatchday (the views come with the results entry).
    void SpieltagAnzeigen();

public Q_SLOTS:
    void btnStaffelladenClick();
    void btnSpielplanImportierenClick();
    void btnSpDruckClick();
    void btnSpielplanClick();
    void btnErgebnisseClick();
    void btnTabellenClick();
    void btnErgDruckClick();
    void btnEntwickClick();
    void btnSerienClick();
    void btnSpieleVereinClick();
    void btnHomepageClick();
    void btnHomepageOrdnerClick();
    void cbAutoHomepageClick(bool checked);
    void btnHilfeClick();
    void btnEndeClick();
    void btnPlanLadenClick();
    void GDblClick(const QModelIndex &index);
    void btnPlanLoeschenClick();
    void btnIVerzClick();
    void btnAVerzClick();
    void ListBox1Click();
    void btnPlanImportClick();
    void btnIDateiLoeschenClick();
    void cmbSpieltagChange(int index);
    void btnErsterSpieltagClick();
    void btnSpieltagZurueckClick();
    void btnSpieltagVorClick();
    void btnLetzterSpieltagClick();
    void cbTabellenregelChange();
    void reject() override;

private:
    Session &m_session;
    // The loaded plan was deleted or replaced: nothing is loaded any more.
    void unloadIfGone(int planId);
    QWidget *buildToolBar();
    QWidget *buildNavigator();
    QWidget *buildLoadPage();
    QWidget *buildImportPage();
    void showPage(Page page);
    void PlanListeLaden();
    // Selects the listed plan with this number; false when it is not listed.
    bool selectPlan(int planId);
    // The plan and matchday shown last, when that plan is still stored; else the plan list stays.
    void reopenLastPlace();
    // Keeps the loaded plan and matchday for the next opening.
    void rememberPlace();
    const league::PlanListRow *selectedPlan() const;
    // Typed results are saved before leaving the matchday or page; false when the save failed and
    // the user stays with the typed input.
    bool saveResultsIfDirty();
    void btnErgSpeichernClick();
    bool saveResults();
    // Asks per game whether the typed result or the one saved meanwhile stays; false on "Abbrechen".
    bool decideConflicts(const QList<league::ResultConflict> &conflicts);
    void chooseMatchday(int matchday);
    // The publishing controls under the results grid.
    QWidget *buildHomepageRow();
    // Asks for the folder of the web pages and keeps it; false when the user chose none.
    bool chooseHomepageFolder();
    void showHomepageFolder();
    // Writes the pages of the loaded plan's season; after a save, success is only noted in the row,
    // and a failure says that the results are saved all the same.
    void publish(bool afterSave);
    // Another program saved results of the loaded plan: its views read again, typed input kept.
    void otherProgramSaved();
    void clearPreview();
    void listFolder();
    QString selectedFolder() const;

    QStackedWidget *m_pages = nullptr;
    MatchdayPages *m_matchdayPages = nullptr;
    QGroupBox *m_navigator = nullptr;
    QComboBox *m_matchdays = nullptr;
    QComboBox *m_teams = nullptr;
    SerienPage *m_serien = nullptr;
    EntwicklungPage *m_entwick = nullptr;
    PlanListModel *m_planList = nullptr;
    QTableView *m_planView = nullptr;
    QListWidget *m_files = nullptr;
    QToolButton *m_importFolder = nullptr;
    QToolButton *m_archiveFolder = nullptr;
    QPushButton *m_import = nullptr;
    QLabel *m_bemerk = nullptr;
    QLabel *m_staffelname = nullptr;
    QLabel *m_spielzeit = nullptr;
    QLabel *m_kennung = nullptr;
    QLabel *m_staffelleiter = nullptr;
    QCheckBox *m_autoHomepage = nullptr;
    QLabel *m_homepageFolder = nullptr;
    QLabel *m_homepageDone = nullptr;
    QList<QToolButton *> m_viewButtons;
    bool m_listing = false;
    bool m_saving = false;
    ChangeFollower *m_follower = nullptr;
    // The previewed file and its parsed cells, until the next preview.
    QString m_previewPath;
    league::ScheduleFile m_preview;
};

} // namespace kb::ui
