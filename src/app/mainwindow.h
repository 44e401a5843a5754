#pragma once
// The main window: tool bar, page area, start sequence and shutdown.
#include "core/result.h"
#include "widgets/recordpage.h"

#include <QMainWindow>

class QComboBox;
class QStackedWidget;
class QToolButton;

namespace kb {
class Session;
struct OpenFolderReport;
} // namespace kb

namespace kb::ui {

class AddressPage;
class ClubPage;
class DatenbankPanel;
class DateEdit;
class ListeLesen;
class PlayerPage;
class TKaderblatt;

class TStart : public QMainWindow {
    Q_OBJECT
public:
    // Page indexes of the page area; the help topics follow them.
    enum Page {
        PVerein,
        PSpieler,
        PAdressen,
        PKaderblatt0,
        PKaderblatt1,
        PKaderblatt2,
        PListeLesen0,
        PListeLesen1
    };

    explicit TStart(Session &session, QWidget *parent = nullptr);
    ~TStart() override;

    // The start sequence: the session opens the program folder, the window adds its own steps.
    // A failure (a database that cannot be opened) ends the start.
    Status FormCreate();

    static int helpTopic(int pageIndex);
    QStackedWidget *pages() const { return m_pages; }
    ClubPage *clubPage() const { return m_clubPage; }
    PlayerPage *playerPage() const { return m_playerPage; }
    AddressPage *addressPage() const { return m_addressPage; }
    // The date fields of the player page whose calendars mark holidays.
    QList<DateEdit *> playerDateFields() const;

public Q_SLOTS:
    void btnVereinClick();
    void btnSpielerClick();
    void btnAdressenClick();
    void btnHandbuchClick();
    void btnHilfeClick();
    void btnInfoClick();
    void btnEndeClick();
    void btnKaderblattErstellenClick();
    void btnExportdateienClick();
    void btnKaderblattImportierenClick();
    void btnSpielbetriebClick();
    void btnSicherungClick();
    void btnUpdateClick();
    void cmbSkinClick(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void buildToolBar();
    void buildPages();
    void FormActivate();
    void FormCloseQuery();
    // Leaving the current page for another page or window: the club page saves its pending edit and
    // players get the club number; the player and address pages ask about a pending change. False
    // when the page must stay (a save failed).
    bool leavePage();
    // The player or address page settles a pending change (asks); false when it stays pending.
    bool settleRecordPage();
    void showPage(Page page);
    bool applyStyle(int index);
    // Window-only steps of the start sequence.
    void makeStartupCopy();
    void applyStoredStyle();
    // Size and place of the last session, kept on the available screen.
    void restorePlace();
    void reportOpenProblems(const OpenFolderReport &report);
    void showVersionInTitle();

    Session &m_session;
    QStackedWidget *m_pages = nullptr;
    ClubPage *m_clubPage = nullptr;
    DatenbankPanel *m_datenbank = nullptr;
    PlayerPage *m_playerPage = nullptr;
    AddressPage *m_addressPage = nullptr;
    TKaderblatt *m_wizard = nullptr;
    ListeLesen *m_listeLesen = nullptr;
    QComboBox *m_skin = nullptr;
    bool m_firstActivation = false;
    bool m_shutDown = false;
};

} // namespace kb::ui
