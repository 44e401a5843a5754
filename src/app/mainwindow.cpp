/*
 * Builds the main window and carries it from start to shutdown. The constructor makes the widgets;
 * FormCreate then opens the program folder through hooks and applies the stored style and place,
 * and a failure to open ends the start before the window is shown. Tool bar buttons lead to
 * handlers, and those that leave the current page settle it first, then switch the page stack or
 * open another window. Closing goes through closeEvent, which settles a pending record and runs
 * the shutdown once. The window keeps only a reference to the Session, so the caller's object has
 * to outlive it.
 */
#include "mainwindow.h"

#include "backup/ui/datenbankpanel.h"
#include "backup/ui/sicherung.h"
#include "core/calendar.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/schema.h"
#include "core/startup.h"
#include "core/viewsettings.h"
#include "infodialog.h"
#include "league/ui/spielbetrieb.h"
#include "lists/ui/exportdateien.h"
#include "lists/ui/kaderblattassistent.h"
#include "lists/ui/listelesen.h"
#include "masterdata/clubdata.h"
#include "masterdata/ui/addresspage.h"
#include "masterdata/ui/appearance.h"
#include "masterdata/ui/clubpage.h"
#include "masterdata/ui/playerpage.h"
#include "session/session.h"
#include "updatehandoff.h"
#include "widgets/dateedit.h"
#include "widgets/dialogs.h"
#include "widgets/shippedfiles.h"
#include "widgets/toolbar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

// The icons live in the ui library; a static library needs its resources pulled in by hand.
static void initResources() {
    // The macro declares a function of its own and must not be used inside a namespace, which is
    // why this helper stands above kb::ui.
    Q_INIT_RESOURCE(kaderblatt);
}

namespace kb::ui {

// The tool bar is built before the pages because the style source handed to the club page reads
// m_skin, which buildToolBar creates.
TStart::TStart(Session &session, QWidget *parent) : QMainWindow(parent), m_session(session) {
    initResources();
    setObjectName(QStringLiteral("TStart"));
    setWindowTitle(QStringLiteral("Spielerkaderblatt"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/kaderblatt.png")));
    // The window is resized freely but never kept maximised: maximising enlarges it to the screen
    // in the normal state (changeEvent).

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);
    buildToolBar();
    buildPages();
    // buildToolBar keeps the bar in no member, so it is found by its type among the window's
    // children.
    layout->addWidget(findChild<ToolBarPanel *>());
    layout->addWidget(m_pages, 1);

    setMinimumSize(792, 548);
    resize(792, 548);
    // Centres the window by subtracting its own centre from the screen's. With 1920 x 1040
    // available at 0,0 the centres are 959,519 and 395,273, so the window moves to 564,246.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Installed on the application, so eventFilter sees the events of other windows and of
    // non-widgets too and has to sort them out itself.
    qApp->installEventFilter(this);
}

TStart::~TStart() {
    // Taken out before the members go away, so no key event reaches eventFilter during
    // destruction.
    qApp->removeEventFilter(this);
}

void TStart::buildToolBar() {
    auto *bar = new ToolBarPanel(this);
    const auto connectButton = [this](QToolButton *b, void (TStart::*slot)()) {
        if (slot)
            connect(b, &QToolButton::clicked, this, slot);
    };
    ToolGroup *g = bar->addGroup(QStringLiteral("Stammdaten"));
    connectButton(g->addButton(QStringLiteral("btnVerein"), QStringLiteral("Verein"),
                               QStringLiteral("Vereinsdaten erfassen / ändern"),
                               QStringLiteral(":/icons/verein.png")),
                  &TStart::btnVereinClick);
    connectButton(g->addButton(QStringLiteral("btnSpieler"), QStringLiteral("Spieler"),
                               QStringLiteral("Spieler"), QStringLiteral(":/icons/spieler.png")),
                  &TStart::btnSpielerClick);
    connectButton(g->addButton(QStringLiteral("btnAdressen"), QStringLiteral("Adressen"),
                               QStringLiteral("Adressen"), QStringLiteral(":/icons/adressen.png")),
                  &TStart::btnAdressenClick);

    g = bar->addGroup(QStringLiteral("Import / Export"));
    connectButton(g->addButton(QStringLiteral("btnKaderblattErstellen"), QStringLiteral("Erstellen"),
                               QStringLiteral("Spielerkaderblatt erstellen und versenden"),
                               QStringLiteral(":/icons/kaderblatt_erstellen.png")),
                  &TStart::btnKaderblattErstellenClick);
    connectButton(g->addButton(QStringLiteral("btnKaderblattImportieren"), QStringLiteral("Einlesen"),
                               QStringLiteral("Spielerkaderblatt einlesen"),
                               QStringLiteral(":/icons/kaderblatt_einlesen.png")),
                  &TStart::btnKaderblattImportierenClick);
    connectButton(g->addButton(QStringLiteral("btnExportdateien"), QStringLiteral("Exportdateien"),
                               QStringLiteral("Exportdateien verwalten"),
                               QStringLiteral(":/icons/exportdateien.png")),
                  &TStart::btnExportdateienClick);

    g = bar->addGroup(QStringLiteral("Spielbetrieb"));
    connectButton(g->addButton(QStringLiteral("btnSpielbetrieb"), QStringLiteral("Spielbetrieb"),
                               QStringLiteral("Spielbetrieb, Spielpläne, Ergebnisse, Tabellen"),
                               QStringLiteral(":/icons/spielbetrieb.png")),
                  &TStart::btnSpielbetriebClick);

    g = bar->addGroup(QStringLiteral("Hilfsprogramme"));
    connectButton(g->addButton(QStringLiteral("btnUpdate"), QStringLiteral("Update"),
                               QStringLiteral("Internet-Update installieren"),
                               QStringLiteral(":/icons/update.png")),
                  &TStart::btnUpdateClick);
    connectButton(g->addButton(QStringLiteral("btnSicherung"), QStringLiteral("Sicherung"),
                               QStringLiteral("Datensicherung"), QStringLiteral(":/icons/sicherung.png")),
                  &TStart::btnSicherungClick);
    connectButton(g->addButton(QStringLiteral("btnInfo"), QStringLiteral("Info"),
                               QStringLiteral("Programminformation"), QStringLiteral(":/icons/info.png")),
                  &TStart::btnInfoClick);

    g = bar->addGroup(QStringLiteral("Einstellungen"));
    m_skin = new QComboBox;
    m_skin->setObjectName(QStringLiteral("cmbSkin"));
    m_skin->setToolTip(QStringLiteral("Erscheinungsbild"));
    m_skin->addItems(styleNames());
    // Takes the focus by Tab or click, but not by turning the mouse wheel over the box.
    m_skin->setFocusPolicy(Qt::StrongFocus);
    // Together with the adjust policy this bases the width on 12 characters instead of the longest
    // style name, which keeps the tool bar narrow.
    m_skin->setMinimumContentsLength(12);
    m_skin->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    g->addWidget(m_skin);
    // activated is emitted only when the user chooses, not by setCurrentIndex. That lets
    // applyStoredStyle preset the box without cmbSkinClick storing the value again.
    connect(m_skin, &QComboBox::activated, this, &TStart::cmbSkinClick);

    bar->addStretch();
    g = bar->addGroup(QString());
    connectButton(g->addButton(QStringLiteral("btnHandbuch"), QStringLiteral("Handbuch"),
                               QStringLiteral("Handbuch"), QStringLiteral(":/icons/handbuch.png")),
                  &TStart::btnHandbuchClick);
    connectButton(g->addButton(QStringLiteral("btnHilfe"), QStringLiteral("Hilfe"), QStringLiteral("Hilfe"),
                               QStringLiteral(":/icons/hilfe.png"), QKeySequence(Qt::Key_F1)),
                  &TStart::btnHilfeClick);
    connectButton(g->addButton(QStringLiteral("btnEnde"), QStringLiteral("Ende"),
                               QStringLiteral("Programm beenden"), QStringLiteral(":/icons/ende.png")),
                  &TStart::btnEndeClick);
}

// The order of the addWidget calls has to match the Page enum, because showPage uses its values as
// stack indexes: club 0, player 1, address 2, wizard 3 to 5, list reading 6 and 7. A page inserted
// here without the enum shifts all later ones and their help topics.
void TStart::buildPages() {
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("PC1"));
    m_clubPage = new ClubPage(m_session);
    m_clubPage->setStyleIndexSource([this] { return m_skin->currentIndex(); });
    m_pages->addWidget(m_clubPage);
    m_datenbank = new DatenbankPanel(m_session, m_clubPage);
    m_clubPage->addSideBox(m_datenbank);
    // The server's data were replaced: show what it holds now, as after a restore.
    connect(m_datenbank, &DatenbankPanel::dataReplaced, this, [this] {
        // The settings are loaded before the page; if that fails, the message is shown and the
        // page is not reloaded.
        if (Result<LizenzRow> r = m_session.loadClubSettings(); !r.ok())
            return error(this, QStringLiteral("Vereinsdaten"), r);
        btnVereinClick();
    });
    m_playerPage = new PlayerPage(m_session);
    m_pages->addWidget(m_playerPage);
    m_addressPage = new AddressPage(m_session);
    m_pages->addWidget(m_addressPage);
    // The wizard counts its pages from 0, and the first callback shifts them into the stack: its
    // page 2 becomes index 5, PKaderblatt2. The second callback takes it back to the club page.
    m_wizard = new TKaderblatt(
        this, m_session,
        {[this](int page) { showPage(Page(PKaderblatt0 + page)); }, [this] { btnVereinClick(); }});
    for (int i = 0; i < 3; ++i)
        m_pages->addWidget(m_wizard->page(i));
    m_listeLesen = new ListeLesen(m_session, this);
    m_pages->addWidget(m_listeLesen->page0());
    m_pages->addWidget(m_listeLesen->page1());
    connect(m_listeLesen, &ListeLesen::seiteZeigen, this,
            [this](int seite) { showPage(seite == 0 ? PListeLesen0 : PListeLesen1); });
    m_pages->setCurrentIndex(PVerein);
}

// Has to run before the window is shown, since the first activation relies on the flag set here.
// On an error nothing after the opening step runs, and the caller gets the status.
Status TStart::FormCreate() {
    // Holidays are marked in the player page's calendars at the first activation.
    m_firstActivation = true;
    // The year and class selectors of the player selection and printout and of the wizard.
    m_playerPage->prepareSelectors();
    m_wizard->prepare();

    OpenFolderHooks hooks;
    hooks.afterWorkFolders = [this] { makeStartupCopy(); };
    hooks.clubDataLoaded = [this](const LizenzRow &row) {
        m_clubPage->showLoaded(row);
        showPage(PVerein);
    };
    const Result<OpenFolderReport> opened = openProgramFolder(m_session, hooks);
    if (!opened.ok())
        return opened.status();

    // From here on the steps rely on the opened folder; applyStoredStyle also needs the row that
    // the clubDataLoaded hook gave to the club page.
    m_datenbank->refresh();
    applyStoredStyle();
    // Wide enough for the tool bar's captions where the screen allows (narrower, it shows icons
    // only); a size the user chose is restored after.
    int width = std::max(792, findChild<ToolBarPanel *>()->captionedWidth());
    // Leaves 40 pixels of the screen free but never goes below the minimum width. With captions
    // needing 1300, a 1024 pixel screen gives 984, and an 800 pixel screen gives 792 rather than
    // 760.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        width = std::min(width, std::max(792, screen->availableGeometry().width() - 40));
    resize(width, height());
    restorePlace();
    reportOpenProblems(opened.value());
    showVersionInTitle();
    return Status::success();
}

void TStart::makeStartupCopy() {
    const Folders &f = m_session.folders();
    Startup::backupAndPrune(f, Clock::today());
    Startup::deleteUpdateLeftovers(f);
}

// An index outside the list leaves the box unchanged but still goes to applyStyle, which records
// it only if the style could be applied.
void TStart::applyStoredStyle() {
    const int skin = m_clubPage->row().skin;
    if (skin >= 0 && skin < m_skin->count())
        m_skin->setCurrentIndex(skin);
    applyStyle(skin);
}

// Without a stored geometry, or with one that Qt rejects, the size and place set so far remain.
void TStart::restorePlace() {
    const QByteArray stored = ViewSettings(m_session.folders()).mainWindowGeometry();
    if (stored.isEmpty() || !restoreGeometry(stored))
        return;
    // A place stored on a larger or another screen is brought back onto the available one.
    const QScreen *where = screen();
    if (!where)
        return;
    const QRect available = where->availableGeometry();
    QRect frame = geometry();
    // The minimum is applied last and so wins over the screen: a stored 2500 x 1300 becomes 1920 x
    // 1040 on a screen of that size, but the width never drops below 792.
    frame.setSize(frame.size().boundedTo(available.size()).expandedTo(minimumSize()));
    // With 0 to 1919 available and a width of 1000, a left edge of 1500 moves to 919. The inner
    // max keeps the upper bound from falling below the lower one when the window is wider than the
    // screen; std::clamp is undefined for such bounds.
    frame.moveLeft(std::clamp(frame.left(), available.left(),
                              std::max(available.left(), available.right() - frame.width())));
    frame.moveTop(std::clamp(frame.top(), available.top(),
                             std::max(available.top(), available.bottom() - frame.height())));
    setGeometry(frame);
}

// Conversion problems do not stop the start; each one gets its own message.
void TStart::reportOpenProblems(const OpenFolderReport &report) {
    for (const QString &problem : report.listConversionErrors)
        warning(this, QStringLiteral("Kaderblatt-Dateien umwandeln"), problem);
}

void TStart::showVersionInTitle() {
    const QString program = mainProgramFile();
    setWindowTitle(QStringLiteral("Kaderblatt, Version ") + FileVersionText(program) +
                   QStringLiteral(" vom ") + FileDate(program).toString(QStringLiteral("dd.MM.yyyy")));
}

QList<DateEdit *> TStart::playerDateFields() const {
    // Birth date, competitive, senior, contract end, contract start, end of eligibility, friendly.
    QList<DateEdit *> fields;
    // Fields are looked up by object name, and a name that is not found is skipped. Renaming a
    // field on the page therefore drops its holiday marks without any error.
    for (const char *name : {"edGebDat", "edSpielBerPflicht", "edSpielBerSen", "edVertragBis", "edVertragVon",
                             "edSpielBerEnde", "edSpielBerFreund"})
        if (auto *field = m_pages->findChild<DateEdit *>(QLatin1String(name)))
            fields << field;
    return fields;
}

// The table is indexed by Page: PAdressen (2) gives topic 7, PListeLesen1 (7) gives 13, and an
// index outside the table gives 2. A new page needs an entry here and a higher bound.
int TStart::helpTopic(int pageIndex) {
    static const int topics[] = {2, 6, 7, 9, 10, 11, 12, 13};
    return pageIndex >= 0 && pageIndex < 8 ? topics[pageIndex] : 2;
}

// Only switches the stack; settling the page being left is up to the caller.
void TStart::showPage(Page page) {
    m_pages->setCurrentIndex(page);
}

// Covers just the two record pages. The club page counts as settled here, since leavePage saves it
// separately.
bool TStart::settleRecordPage() {
    switch (m_pages->currentIndex()) {
    case PSpieler:
        return m_playerPage->settlePendingEdit();
    case PAdressen:
        return m_addressPage->settlePendingEdit();
    default:
        return true;
    }
}

bool TStart::leavePage() {
    if (!settleRecordPage())
        return false;
    if (m_pages->currentIndex() == PVerein && !m_clubPage->VereinSpeichern())
        return false;
    // Runs after the club page has been saved. A failure is reported but does not hold the user on
    // the page.
    if (Status s = Schema::Datentest(m_session.club().club.number); !s.ok())
        error(this, QStringLiteral("Vereinsdaten"), s);
    return true;
}

// Uses settleRecordPage instead of leavePage, so neither the club save nor Datentest runs on this
// path. The page is switched only after its data could be loaded.
void TStart::btnVereinClick() {
    if (!settleRecordPage())
        return;
    if (Status s = m_clubPage->load(); !s.ok())
        return error(this, QStringLiteral("Vereinsdaten"), s);
    showPage(PVerein);
}

void TStart::btnSpielerClick() {
    if (!leavePage())
        return;
    // The stack is switched first, so the page's own showPage runs when it is already the current
    // one.
    showPage(PSpieler);
    m_playerPage->showPage();
}

void TStart::btnAdressenClick() {
    if (!leavePage())
        return;
    showPage(PAdressen);
    m_addressPage->showPage();
}

void TStart::btnHandbuchClick() {
    openShippedFile(this, m_session.folders(), QStringLiteral("Kaderblatt_Handbuch.PDF"),
                    QStringLiteral("Handbuch"), QStringLiteral("Das Handbuch"));
}

// Leaves the current page as it is, pending edits included, and uses it only to pick the topic.
void TStart::btnHilfeClick() {
    openHelpTopic(this, m_session.folders(), helpTopic(m_pages->currentIndex()));
}

void TStart::btnInfoClick() {
    // No separator is inserted between folder and file name, so one of the two parts has to bring
    // it.
    InfoDialog dialog(m_session.folders().programDir + Log::fileName, this);
    dialog.exec();
}

void TStart::btnEndeClick() {
    close();
}

void TStart::btnKaderblattErstellenClick() {
    if (!leavePage())
        return;
    m_wizard->btnKaderblattErstellenClick();
}

void TStart::btnExportdateienClick() {
    if (!leavePage())
        return;
    showExportDateien(this, m_session.folders());
}

void TStart::btnKaderblattImportierenClick() {
    if (!leavePage())
        return;
    // The page changes only when the import reports true; otherwise the user stays where they
    // were.
    if (m_listeLesen->btnKaderblattImportierenClick())
        showPage(PListeLesen0);
}

void TStart::btnSpielbetriebClick() {
    if (!leavePage())
        return;
    showSpielbetrieb(this, m_session);
}

void TStart::btnSicherungClick() {
    if (!leavePage())
        return;
    // True ends the program through the normal close; otherwise the window goes on with freshly
    // loaded data and ends up on the club page, whichever page was open before.
    if (showSicherung(this, m_session)) {
        close();
        return;
    }
    // The database was closed and reopened: show what it holds now.
    if (Result<LizenzRow> r = m_session.loadClubSettings(); !r.ok())
        return error(this, QStringLiteral("Vereinsdaten"), r);
    btnVereinClick();
}

void TStart::btnUpdateClick() {
    // Edits have to be settled now, because handOverToUpdater closes the database before it starts
    // the updater.
    if (!leavePage())
        return;
    if (handOverToUpdater(this, m_session.folders()))
        close();
}

// A style that could not be applied is not stored, so the next start does not run into it again.
void TStart::cmbSkinClick(int index) {
    // Only a choice is stored with the club data: the start applies what is stored without writing.
    if (applyStyle(index))
        if (Status s = ClubRepository::storeSkin(index); !s.ok())
            error(this, QStringLiteral("Erscheinungsbild"), s);
}

// Writes only the view settings; storing the choice with the club data is left to cmbSkinClick.
bool TStart::applyStyle(int index) {
    if (!ApplyAppearanceStyle(index, this))
        return false;
    ViewSettings(m_session.folders()).setStyle(index);
    return true;
}

bool TStart::event(QEvent *e) {
    if (e->type() == QEvent::WindowActivate && m_firstActivation)
        FormActivate();
    return QMainWindow::event(e);
}

void TStart::FormActivate() {
    // Cleared before anything else, because processEvents below can deliver another activation,
    // which would otherwise enter this method again.
    m_firstActivation = false;
    // Visible and painted before the calendars are marked.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
        setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    for (DateEdit *field : playerDateFields())
        MarkHolidays(field, m_session.holidayRegion());
}

void TStart::changeEvent(QEvent *e) {
    QMainWindow::changeEvent(e);
    // Removing the maximised state raises another state change, but isMaximized is false by then,
    // so this does not repeat.
    if (e->type() == QEvent::WindowStateChange && isMaximized()) {
        // Not kept maximised: the normal window takes the whole available screen instead.
        setWindowState(windowState() & ~Qt::WindowMaximized);
        // The new geometry is set from the event loop, after the current state change has been
        // handled. The area is copied, so the screen object is not needed later, and the timer is
        // dropped if the window is destroyed first.
        if (const QScreen *s = screen())
            QTimer::singleShot(0, this, [this, area = s->availableGeometry()] { setGeometry(area); });
    }
}

bool TStart::eventFilter(QObject *watched, QEvent *e) {
    // The type check also makes the static_cast below valid, as the application filter receives
    // events for objects that are not widgets.
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    // Dialogs are windows of their own, so Return keeps its usual effect there.
    if (w->window() != this)
        return false;
    const auto *key = static_cast<QKeyEvent *>(e);
    // Enter on the number pad carries the keypad modifier, so that one is ignored; Shift, Ctrl or
    // Alt let the key pass on unchanged.
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        // Return works like Tab in this window. Returning true keeps the key from the focused
        // widget, so a button is not pressed by it.
        focusNextChild();
        return true;
    }
    if (plain && (key->key() == Qt::Key_F3 || key->key() == Qt::Key_F4)) {
        const int page = m_pages->currentIndex();
        // The cast gives null for a page that is not a RecordPage; F3 and F4 then go on to the
        // focused widget.
        auto *records = dynamic_cast<RecordPage *>(m_pages->currentWidget());
        if ((page == PSpieler || page == PAdressen) && records) {
            if (key->key() == Qt::Key_F3)
                records->insertRecordByKey();
            else
                records->saveRecordByKey();
            return true;
        }
    }
    return false;
}

// Once the shutdown has run, a further close is accepted without asking again.
void TStart::closeEvent(QCloseEvent *e) {
    // A typed change of a player or an address is not lost silently; a failed save keeps the window.
    if (!m_shutDown && !settleRecordPage())
        return e->ignore();
    FormCloseQuery();
    e->accept();
}

void TStart::FormCloseQuery() {
    if (m_shutDown)
        return;
    // Set before the steps below, so a second close during an error message cannot run them twice.
    m_shutDown = true;
    ViewSettings(m_session.folders()).setMainWindowGeometry(saveGeometry());
    // Must come before Database::close. An error here is reported but no longer stops the
    // shutdown.
    if (Status s = m_clubPage->savePending(); !s.ok())
        error(this, QStringLiteral("Vereinsdaten"), s);
    Database::close();
    Startup::deleteEpxFiles(m_session.folders());
}

} // namespace kb::ui
