/*
 * Declares a widget that holds the state of one update run: the table rows, the byte counters, and
 * the flags for being busy or closing. Folders, settings and the way the main program is started
 * can all be handed in, so a caller can use the window without touching the real ones.
 */
#pragma once
// The updater's window: checks the update server and installs newer files.
#include "domain/updateinfo.h"
#include "domain/updatesettings.h"

#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace kb::update {

class HttpClient;

class TStart : public QWidget {
    Q_OBJECT
public:
    // The defaults are evaluated at each call that leaves them out, so folders and settings are
    // looked up when the window is created.
    explicit TStart(const Places &places = Places::locate(), const Settings &settings = Settings::current(),
                    QWidget *parent = nullptr);
    ~TStart() override;

    // How the main program is started when the window closes (tests record it instead).
    using ProgramStarter = std::function<bool(const QString &program)>;
    void setProgramStarter(ProgramStarter starter) { m_startProgram = std::move(starter); }

    static QString applicationTitle();

public Q_SLOTS:
    void btnTestClick();
    void btnUpdateClick();
    void btnEndeClick();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void buildFileTable();
    QHBoxLayout *buildButtons();
    void FormCreate();
    void showRows();
    void paintRow(int row);
    void setBusy(bool busy);
    bool stopIfClosing();
    void transferStarted();
    void transferProgress(qint64 received);
    void transferEnded();

    Places m_places;
    Settings m_settings;
    QList<InfoRow> m_rows;
    // 64 bits wide, so totals beyond 2 GB do not overflow.
    qint64 m_downloaded = 0;
    qint64 m_currentSize = 0;
    bool m_busy = false;
    bool m_updateWasEnabled = true;
    bool m_closeRequested = false;
    bool m_closed = false;
    ProgramStarter m_startProgram;

    // These pointers have no initialiser, so the constructor must set them before anything reads
    // them.
    HttpClient *m_http;
    QTableWidget *G;
    QPlainTextEdit *Memo1;
    QLabel *lblDatei;
    QProgressBar *PB;
    QProgressBar *PBGesamt;
    QPushButton *btnTest;
    QPushButton *btnUpdate;
    QPushButton *btnEnde;
};

} // namespace kb::update
