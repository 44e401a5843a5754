/*
 * Runs the league window: a tool bar over stacked pages for loading, importing, results, fixtures,
 * standings, series and chart, which share the plan held in the session's league state.
 * ResultsDirty marks typed results not stored yet; steps that move on call saveResultsIfDirty
 * first and stop when it returns false. Loading a plan fills the series page and the matchday list
 * and enables the view buttons. After that chooseMatchday sets CurrentMatchday and
 * SpieltagAnzeigen refills the three matchday views. m_saving holds back the change follower while
 * this window itself writes.
 */
#include "spielbetrieb.h"

#include "core/clock.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/viewsettings.h"
#include "entwicklungpage.h"
#include "league/leaguestate.h"
#include "league/plans.h"
#include "league/results.h"
#include "league/scheduleimport.h"
#include "league/standings.h"
#include "league/tiebreak.h"
#include "league/ui/tdruck.h"
#include "masterdata/clubdata.h"
#include "matchdaypages.h"
#include "planlistmodel.h"
#include "serienpage.h"
#include "session/session.h"
#include "spielevereins.h"
#include "web/homepage.h"
#include "widgets/changefollower.h"
#include "widgets/dialogs.h"
#include "widgets/shippedfiles.h"
#include "widgets/toolbar.h"
#include "widgets/waitcursor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace kb::ui {
namespace {

const QString kCaption = QStringLiteral("Spielbetrieb");

// Every button names what it does in its tooltip, with its key where it has one.
QToolButton *captionedButton(ToolGroup *group, const char *name, const QString &text, const QString &hint,
                             QStyle::StandardPixmap icon, const QKeySequence &key = {}) {
    QToolButton *b = group->addButton(QLatin1String(name), text, hint, QString(), key);
    b->setIcon(group->style()->standardIcon(icon));
    b->setIconSize(QSize(24, 24));
    return b;
}

QLabel *valueLabel(const char *name, QWidget *parent) {
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// The loaded plan as the print dialog reads it.
DruckStaffel druckStaffel(const league::LeagueState &state) {
    const league::LoadedLeagueState &l = state.LoadedLeague;
    // Filled by position, so these values have to stay in the order of DruckStaffel's members. The
    // team names follow below in the order of LeagueTeams.
    DruckStaffel s{l.PlanID,     l.Bezeichnung, l.Spielzeit,  l.PlanTyp,           l.Spieltage, l.Vereine,
                   l.Aufsteiger, l.Absteiger,   l.Relegation, l.RelegationAbstieg, {}};
    for (const league::Vereine &v : std::as_const(state.LeagueTeams))
        s.teamNames << v.Name;
    return s;
}

QString filesText(qsizetype n) {
    return n == 1 ? QStringLiteral("1 Datei") : QString::number(n) + QStringLiteral(" Dateien");
}

// What a publication did, for the message after the button and for the row of the results page.
QString publishedText(const web::PublishReport &r, const QString &folder) {
    const QString where = QDir::toNativeSeparators(folder);
    if (r.written.isEmpty())
        return QStringLiteral(
                   "Die Seiten der Spielzeit %1 in\n%2\nsind schon auf dem neuesten Stand; es wurde "
                   "keine Datei geändert.")
            .arg(r.season, where);
    // The second placeholder carries just the plural ending: one file gives "wurde 1 Datei", two
    // give "wurden 2 Dateien". Passing the values in one arg call fills the placeholders in a
    // single pass, so a percent sign in the folder name is not taken for another placeholder.
    QString text = QStringLiteral("Für die Spielzeit %1 wurde%2 %3 nach\n%4\ngeschrieben")
                       .arg(r.season, r.written.size() == 1 ? QString() : QStringLiteral("n"),
                            filesText(r.written.size()), where);
    if (r.unchanged > 0)
        text += QStringLiteral("; %1 unverändert").arg(filesText(r.unchanged));
    return text + u'.';
}

} // namespace

// Blocks in exec until the league window is closed. Restore owns the window and, on leaving the
// function, deletes it before it shows the main window again.
void showSpielbetrieb(QWidget *mainWindow, Session &session) {
    auto *window = new TSpielbetrieb(session, mainWindow);
    // Closing must not delete the window, because Restore does so at the end of the function; both
    // together would delete it twice.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    if (mainWindow)
        window->move(mainWindow->geometry().center() - window->rect().center());
    // The main window comes back however the league window ends.
    struct Restore {
        QWidget *main;
        TSpielbetrieb *window;
        ~Restore() {
            delete window;
            if (main)
                main->show();
        }
    } restore{mainWindow, window};
    // Hidden after Restore is set up, so that leaving the function from here on brings it back.
    if (mainWindow)
        mainWindow->hide();
    window->exec();
}

TSpielbetrieb::TSpielbetrieb(Session &session, QWidget *parent) : QDialog(parent), m_session(session) {
    setObjectName(QStringLiteral("TSpielbetrieb"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 6, 0);
    top->addWidget(buildToolBar(), 1);
    layout->addLayout(top);
    // The navigator sits in the header row of the matchday page shown, so the tool bar keeps its room.
    buildNavigator();

    // The pages are added in the order of the Page values, because showPage passes such a value
    // straight to setCurrentIndex. A page put in between shifts the numbers behind it and has to
    // be entered in Page at the same place.
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("PC1"));
    m_pages->addWidget(buildLoadPage());
    m_pages->addWidget(buildImportPage());
    m_matchdayPages = new MatchdayPages(this);
    m_pages->addWidget(m_matchdayPages->resultsPage());
    m_pages->addWidget(m_matchdayPages->planPage());
    m_pages->addWidget(m_matchdayPages->tablesPage());
    // Typing marks the results as changed at the accepted key, before the cell is left. From then
    // on the steps that call saveResultsIfDirty store them first.
    connect(m_matchdayPages, &MatchdayPages::resultKeyAccepted, this, [this] {
        m_session.league().LoadedLeague.ResultsDirty = true;
        m_matchdayPages->setSaveEnabled(true);
    });
    connect(m_matchdayPages, &MatchdayPages::saveClicked, this, &TSpielbetrieb::btnErgSpeichernClick);
    connect(m_matchdayPages, &MatchdayPages::clubGamesClicked, this, &TSpielbetrieb::btnSpieleVereinClick);
    m_matchdayPages->addResultsFooter(buildHomepageRow());
    connect(m_matchdayPages, &MatchdayPages::tieBreakChosen, this, &TSpielbetrieb::cbTabellenregelChange);
    m_serien = new SerienPage(m_session, m_pages);
    m_teams = m_serien->teams();
    m_pages->addWidget(m_serien);
    m_entwick = new EntwicklungPage(m_session, m_pages);
    m_pages->addWidget(m_entwick);
    // The first chart team and the series team are one choice.
    connect(m_serien, &SerienPage::teamChosen, m_entwick, &EntwicklungPage::setFirstTeam);
    // The two connections pass a choice back and forth; chooseTeam returns at once for the team
    // already shown, so a choice coming back starts no second computation.
    connect(m_entwick, &EntwicklungPage::firstTeamChosen, m_serien, &SerienPage::chooseTeam);
    layout->addWidget(m_pages, 1);

    setMinimumSize(800, 572);
    resize(800, 572);

    // Results saved by another program are shown without closing the window; typed results stay.
    m_follower = new ChangeFollower(
        this, {[this](const QString &art, int planId) {
                   // An empty kind is taken as a change that may concern any plan, while a named
                   // one counts when it is "Ergebnis" for the loaded plan. Without a loaded plan
                   // nothing is followed. The function after this one answers false while this
                   // window is writing.
                   const int loaded = m_session.league().LoadedLeague.PlanID;
                   return loaded > 0 && (art.isEmpty() || (art == u"Ergebnis" && planId == loaded));
               },
               [this] { return !m_saving; }, [this] { otherProgramSaved(); }});

    // Window creation: nothing loaded, the view buttons wait for a plan, the plan list is shown;
    // then the plan and matchday shown last come back.
    clearPreview();
    for (QToolButton *b : std::as_const(m_viewButtons))
        b->setEnabled(false);
    // The league state belongs to the session and outlasts this window, so a plan number left from
    // an earlier opening is dropped. With number 0, saveResults returns true at once and the next
    // call gets through to the plan list.
    m_session.league().LoadedLeague.PlanID = 0;
    btnStaffelladenClick();
    // Needs the plan list filled by the line above, since it looks up the remembered plan there.
    reopenLastPlace();
}

TSpielbetrieb::~TSpielbetrieb() = default;

QWidget *TSpielbetrieb::buildToolBar() {
    auto *bar = new ToolBarPanel(this);
    // Returns the button it connects, so that creating, connecting and keeping a button fit into
    // one expression.
    const auto connectTo = [this](QToolButton *b, void (TSpielbetrieb::*slot)()) {
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    ToolGroup *g = bar->addGroup(QStringLiteral("Spielplan"));
    connectTo(captionedButton(g, "btnStaffelladen", QStringLiteral("laden"), QStringLiteral("Staffel laden"),
                              QStyle::SP_DialogOpenButton),
              &TSpielbetrieb::btnStaffelladenClick);
    connectTo(captionedButton(g, "btnSpielplanImportieren", QStringLiteral("importieren"),
                              QStringLiteral("Spielplan importieren"), QStyle::SP_ArrowDown),
              &TSpielbetrieb::btnSpielplanImportierenClick);
    QToolButton *spDruck =
        connectTo(captionedButton(g, "btnSpDruck", QStringLiteral("drucken"),
                                  QStringLiteral("Spielplan drucken"), QStyle::SP_FileDialogDetailedView),
                  &TSpielbetrieb::btnSpDruckClick);

    g = bar->addGroup(QStringLiteral("Spielbetrieb"));
    QToolButton *plan = connectTo(captionedButton(g, "btnSpielplan", QStringLiteral("Spielplan"),
                                                  QStringLiteral("Spiele des Spieltags anzeigen"),
                                                  QStyle::SP_FileDialogListView),
                                  &TSpielbetrieb::btnSpielplanClick);
    QToolButton *results =
        connectTo(captionedButton(g, "btnErgebnisse", QStringLiteral("Ergebnisse"),
                                  QStringLiteral("Ergebnisse eingeben"), QStyle::SP_FileDialogContentsView),
                  &TSpielbetrieb::btnErgebnisseClick);
    QToolButton *tables = connectTo(captionedButton(g, "btnTabellen", QStringLiteral("Tabellen"),
                                                    QStringLiteral("Tabelle nach dem Spieltag anzeigen"),
                                                    QStyle::SP_FileDialogInfoView),
                                    &TSpielbetrieb::btnTabellenClick);
    QToolButton *ergDruck = connectTo(captionedButton(g, "btnErgDruck", QStringLiteral("drucken"),
                                                      QStringLiteral("Ergebnisse und Tabellen drucken"),
                                                      QStyle::SP_FileDialogDetailedView),
                                      &TSpielbetrieb::btnErgDruckClick);

    g = bar->addGroup(QStringLiteral("Statistik"));
    QToolButton *chart =
        connectTo(captionedButton(g, "btnEntwick", QStringLiteral("Entwickl."),
                                  QStringLiteral("Tabellenentwicklung als Diagramm"), QStyle::SP_ArrowUp),
                  &TSpielbetrieb::btnEntwickClick);
    QToolButton *series =
        connectTo(captionedButton(g, "btnSerien", QStringLiteral("Serien"),
                                  QStringLiteral("Serien einer Mannschaft"), QStyle::SP_BrowserReload),
                  &TSpielbetrieb::btnSerienClick);
    // The buttons that need a loaded plan. They are switched on by btnPlanLadenClick and off again
    // by unloadIfGone; loading, importing, club games, help and closing stay available without a
    // plan.
    m_viewButtons = {spDruck, plan, results, tables, ergDruck, chart, series};

    g = bar->addGroup(QString());
    connectTo(captionedButton(g, "btnSpieleVerein", QStringLiteral("Vereinsspiele"),
                              QStringLiteral("Spiele eines Vereins"), QStyle::SP_DirHomeIcon),
              &TSpielbetrieb::btnSpieleVereinClick);
    connectTo(captionedButton(g, "btnHilfe", QStringLiteral("Hilfe"), QStringLiteral("Hilfe zu dieser Seite"),
                              QStyle::SP_DialogHelpButton, QKeySequence(Qt::Key_F1)),
              &TSpielbetrieb::btnHilfeClick);
    QToolButton *ende = connectTo(
        captionedButton(g, "btnEnde", QStringLiteral("Ende"), QString(), QStyle::SP_DialogCloseButton),
        &TSpielbetrieb::btnEndeClick);
    // Escape closes the dialog itself (reject), which saves typed results first.
    ende->setToolTip(hintWithKey(QStringLiteral("Fenster schließen"), QKeySequence(Qt::Key_Escape)));
    bar->addStretch();
    return bar;
}

// There is one navigator for the three matchday pages. It starts hidden, and showPage moves it
// into the header row of the page in front.
QWidget *TSpielbetrieb::buildNavigator() {
    m_navigator = new QGroupBox(QStringLiteral("Spieltag"), this);
    m_navigator->setObjectName(QStringLiteral("pnlSteuer"));
    auto *row = new QHBoxLayout(m_navigator);
    row->setContentsMargins(4, 2, 4, 2);
    const auto arrow = [this, row](const char *name, const QString &text, const QString &hint,
                                   void (TSpielbetrieb::*slot)()) {
        auto *b = new QToolButton(m_navigator);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        connect(b, &QToolButton::clicked, this, slot);
        row->addWidget(b);
    };
    arrow("btnErsterSpieltag", QStringLiteral("|<"), QStringLiteral("erster Spieltag"),
          &TSpielbetrieb::btnErsterSpieltagClick);
    arrow("btnSpieltagZurueck", QStringLiteral("<"), QStringLiteral("einen Spieltag zurück"),
          &TSpielbetrieb::btnSpieltagZurueckClick);
    m_matchdays = new QComboBox(m_navigator);
    m_matchdays->setObjectName(QStringLiteral("cmbSpieltag"));
    m_matchdays->setMinimumContentsLength(3);
    // activated comes from a choice by the user and not from setCurrentIndex. chooseMatchday can
    // therefore set the list itself without being called again through cmbSpieltagChange.
    connect(m_matchdays, &QComboBox::activated, this, &TSpielbetrieb::cmbSpieltagChange);
    row->addWidget(m_matchdays);
    arrow("btnSpieltagVor", QStringLiteral(">"), QStringLiteral("einen Spieltag vor"),
          &TSpielbetrieb::btnSpieltagVorClick);
    arrow("btnLetzterSpieltag", QStringLiteral(">|"), QStringLiteral("letzter Spieltag"),
          &TSpielbetrieb::btnLetzterSpieltagClick);
    m_navigator->setVisible(false);
    return m_navigator;
}

QWidget *TSpielbetrieb::buildLoadPage() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("PageLaden"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 10, 12, 10);
    auto *caption = new QLabel(QStringLiteral("Gespeicherte Spielpläne"), page);
    QFont f = caption->font();
    f.setBold(true);
    caption->setFont(f);
    layout->addWidget(caption);

    m_planList = new PlanListModel(page);
    m_planView = new QTableView(page);
    m_planView->setObjectName(QStringLiteral("G"));
    m_planView->setModel(m_planList);
    m_planView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_planView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_planView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_planView->verticalHeader()->hide();
    m_planView->verticalHeader()->setDefaultSectionSize(m_planView->fontMetrics().height() + 6);
    m_planView->horizontalHeader()->setHighlightSections(false);
    // Only name, season and code are shown; the other columns serve loading.
    for (int c = 0; c < league::PlanListRow::ColumnCount; ++c)
        m_planView->setColumnHidden(c, true);
    m_planView->setColumnHidden(league::PlanListRow::Bezeichnung, false);
    m_planView->setColumnHidden(league::PlanListRow::Spielzeit, false);
    m_planView->setColumnHidden(league::PlanListRow::Kennung, false);
    m_planView->setColumnWidth(league::PlanListRow::Bezeichnung, 272);
    m_planView->setColumnWidth(league::PlanListRow::Spielzeit, 136);
    m_planView->setColumnWidth(league::PlanListRow::Kennung, 80);
    m_planView->setMaximumWidth(272 + 136 + 80 + 24);
    connect(m_planView, &QTableView::doubleClicked, this, &TSpielbetrieb::GDblClick);
    // A double click can raise activated too, with the mouse button still down. The test for
    // pressed buttons leaves that case to doubleClicked, so the plan is not loaded twice.
    connect(m_planView, &QTableView::activated, this, [this](const QModelIndex &index) {
        // Enter on a row loads it, as the double click does.
        if (!QApplication::mouseButtons())
            GDblClick(index);
    });

    auto *row = new QHBoxLayout;
    row->addWidget(m_planView, 1);
    auto *buttons = new QVBoxLayout;
    auto *load = new QPushButton(QStringLiteral("Staffel / Pokal laden"), page);
    load->setObjectName(QStringLiteral("btnPlanLaden"));
    connect(load, &QPushButton::clicked, this, &TSpielbetrieb::btnPlanLadenClick);
    auto *remove = new QPushButton(QStringLiteral("Spielplan löschen"), page);
    remove->setObjectName(QStringLiteral("btnPlanLoeschen"));
    connect(remove, &QPushButton::clicked, this, &TSpielbetrieb::btnPlanLoeschenClick);
    buttons->addWidget(load);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    row->addLayout(buttons);
    row->addStretch(0);
    layout->addLayout(row, 1);
    return page;
}

QWidget *TSpielbetrieb::buildImportPage() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("PageImport"));
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(12, 10, 12, 10);

    auto *group = new QGroupBox(QStringLiteral(" Importdatei wählen "), page);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *groupLayout = new QHBoxLayout(group);
    m_files = new QListWidget(group);
    m_files->setObjectName(QStringLiteral("ListBox1"));
    m_files->setMinimumWidth(200);
    // Follows the current row, so the arrow keys show a preview as a click does. m_listing is set
    // while listFolder rebuilds the list, and row changes in that time are ignored.
    connect(m_files, &QListWidget::currentRowChanged, this, [this] {
        if (!m_listing)
            ListBox1Click();
    });
    groupLayout->addWidget(m_files, 1);
    auto *folderButtons = new QVBoxLayout;
    const auto folderButton = [group, folderButtons](const char *name, const QString &text,
                                                     const QString &hint) {
        auto *b = new QToolButton(group);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        folderButtons->addWidget(b);
        return b;
    };
    m_importFolder = folderButton("btnIVerz", QStringLiteral("Import-Export"),
                                  QStringLiteral("Spielpläne aus Import-Export-Verzeichnis anzeigen"));
    m_archiveFolder = folderButton("btnAVerz", QStringLiteral("Archiv"),
                                   QStringLiteral("Spielpläne aus Archiv-Verzeichnis anzeigen"));
    for (QToolButton *b : {m_importFolder, m_archiveFolder})
        b->setCheckable(true);
    // In an exclusive group one of the two buttons stays checked once one has been, so
    // selectedFolder needs to ask just the import button; not checked means archive.
    auto *folders = new QButtonGroup(group);
    folders->setExclusive(true);
    folders->addButton(m_importFolder);
    folders->addButton(m_archiveFolder);
    m_importFolder->setChecked(true);
    connect(m_importFolder, &QToolButton::clicked, this, &TSpielbetrieb::btnIVerzClick);
    connect(m_archiveFolder, &QToolButton::clicked, this, &TSpielbetrieb::btnAVerzClick);
    folderButtons->addSpacing(12);
    QToolButton *remove = folderButton("btnIDateiLoeschen", QStringLiteral("Datei löschen"),
                                       QStringLiteral("Importdatei löschen"));
    connect(remove, &QToolButton::clicked, this, &TSpielbetrieb::btnIDateiLoeschenClick);
    folderButtons->addStretch(1);
    groupLayout->addLayout(folderButtons);
    layout->addWidget(group, 1);

    auto *preview = new QVBoxLayout;
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft);
    m_bemerk = valueLabel("lblBemerk", page);
    m_bemerk->setWordWrap(true);
    m_staffelname = valueLabel("lblStaffelname", page);
    m_spielzeit = valueLabel("lblSpielzeit", page);
    m_kennung = valueLabel("lblKennung", page);
    m_staffelleiter = valueLabel("lblStaffelleiter", page);
    m_staffelleiter->setWordWrap(true);
    m_staffelname->setWordWrap(true);
    form->addRow(QStringLiteral("Information"), m_bemerk);
    form->addRow(QStringLiteral("Staffel / Pokal"), m_staffelname);
    form->addRow(QStringLiteral("Spielzeit"), m_spielzeit);
    form->addRow(QStringLiteral("Kennung"), m_kennung);
    form->addRow(QStringLiteral("Staffelleiter"), m_staffelleiter);
    preview->addLayout(form);
    preview->addStretch(1);
    m_import = new QPushButton(QStringLiteral("Spielplan\nimportieren"), page);
    m_import->setObjectName(QStringLiteral("btnPlanImport"));
    m_import->setMinimumHeight(48);
    // Stays off until ListBox1Click has read a file whose preview says it can be imported.
    m_import->setEnabled(false);
    connect(m_import, &QPushButton::clicked, this, &TSpielbetrieb::btnPlanImportClick);
    preview->addWidget(m_import, 0, Qt::AlignRight);
    layout->addLayout(preview, 1);
    return page;
}

QWidget *TSpielbetrieb::buildHomepageRow() {
    // The results page has the room the tool bar lacks, and publishing follows the entry of results.
    auto *box = new QGroupBox(QStringLiteral("Homepage"));
    box->setObjectName(QStringLiteral("pnlHomepage"));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    auto *publishNow = new QPushButton(QStringLiteral("Für die &Homepage"), box);
    publishNow->setObjectName(QStringLiteral("btnHomepage"));
    publishNow->setToolTip(QStringLiteral("Tabellen, Ergebnisse und Termine der Spielzeit als Seiten für die "
                                          "Homepage in den Zielordner schreiben"));
    connect(publishNow, &QPushButton::clicked, this, &TSpielbetrieb::btnHomepageClick);
    grid->addWidget(publishNow, 0, 0);
    m_homepageFolder = new QLabel(box);
    m_homepageFolder->setObjectName(QStringLiteral("lblHomepageOrdner"));
    m_homepageFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_homepageFolder->setMinimumWidth(40);
    grid->addWidget(m_homepageFolder, 0, 1);
    auto *choose = new QPushButton(QStringLiteral("&Zielordner …"), box);
    choose->setObjectName(QStringLiteral("btnHomepageOrdner"));
    choose->setToolTip(
        QStringLiteral("Ordner wählen, in den die Seiten für die Homepage geschrieben werden"));
    connect(choose, &QPushButton::clicked, this, &TSpielbetrieb::btnHomepageOrdnerClick);
    grid->addWidget(choose, 0, 2);
    m_autoHomepage = new QCheckBox(
        QStringLiteral("&Nach dem Speichern der Ergebnisse für die Homepage veröffentlichen"), box);
    m_autoHomepage->setObjectName(QStringLiteral("cbAutoHomepage"));
    m_autoHomepage->setChecked(ViewSettings(m_session.folders()).homepageAfterSave());
    // clicked is raised by the user and not by setChecked, so cbAutoHomepageClick can take the
    // tick away again without calling itself.
    connect(m_autoHomepage, &QCheckBox::clicked, this, &TSpielbetrieb::cbAutoHomepageClick);
    grid->addWidget(m_autoHomepage, 1, 0, 1, 3);
    // What the last publication did; a save that published by itself says so here, not in a box.
    m_homepageDone = new QLabel(box);
    m_homepageDone->setObjectName(QStringLiteral("lblHomepage"));
    m_homepageDone->setWordWrap(true);
    m_homepageDone->setVisible(false);
    grid->addWidget(m_homepageDone, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    showHomepageFolder();
    return box;
}

// Gives 0 for a page without a help topic, which are the fixtures and the standings; btnHilfeClick
// then opens nothing.
int TSpielbetrieb::helpTopic(int page) {
    switch (page) {
    case PageLaden:
        return 320;
    case PageImport:
        return 310;
    case PageErgebnisse:
        return 85;
    case PageSerien:
        return 350;
    case PageEntwick:
        return 340;
    default:
        return 0;
    }
}

void TSpielbetrieb::showPage(Page page) {
    m_pages->setCurrentIndex(page);
    const bool matchdayPage = page == PageErgebnisse || page == PagePlan || page == PageTabellen;
    // headerRow counts from 0, so the three matchday pages have to follow one another in Page:
    // with results as the first, fixtures give 1 and standings 2. Adding the navigator to one row
    // takes it out of the row where it was.
    if (matchdayPage)
        m_matchdayPages->headerRow(page - PageErgebnisse)->addWidget(m_navigator);
    m_navigator->setVisible(matchdayPage);
}

// True means the caller may go on, because nothing was typed or it is stored now. On false the
// typed cells are still in the grid, and the caller has to stop before anything refills it.
bool TSpielbetrieb::saveResultsIfDirty() {
    if (!m_session.league().LoadedLeague.ResultsDirty)
        return true;
    return saveResults();
}

void TSpielbetrieb::btnErgSpeichernClick() {
    saveResults();
}

// Saves the changed cells and repeats this as long as games turn out to be in conflict and the
// user decides them. It ends with success, with a failure that names no conflict, or with
// "Abbrechen". Without a plan there is nothing to save, which counts as success.
bool TSpielbetrieb::saveResults() {
    league::LoadedLeagueState &l = m_session.league().LoadedLeague;
    if (l.PlanID <= 0)
        return true;
    Status saved;
    for (;;) {
        // Read anew in each round, because the decisions alter the set: a game taken over from the
        // store drops out, a kept one is sent again.
        const QList<league::ResultInput> changed = m_matchdayPages->changedResults();
        QList<league::ResultConflict> conflicts;
        m_matchdayPages->setSaving(true);
        // Set for the write itself, so that the follower does not refill the grid in the middle of
        // it. It is off again before any question opens.
        m_saving = true;
        // The inner function ends the wait cursor before a conflict question or an error message
        // appears.
        saved = [&] {
            WaitCursor busy;
            return league::ErgebnisseSpeichern(l.PlanID, l.Spieltage, changed, &m_session.league(),
                                               &conflicts);
        }();
        m_saving = false;
        m_matchdayPages->setSaving(false);
        // A failed save that lists conflicts is a matter for the user to decide; one without
        // conflicts is a real failure and is reported below.
        if (saved.ok() || conflicts.isEmpty())
            break;
        // Another official saved some of these games meanwhile: each is decided, then saved again.
        if (!decideConflicts(conflicts))
            return false;
    }
    if (!saved.ok()) {
        // The typed input stays, and so does the flag.
        error(this, QStringLiteral("Ergebnisse speichern"), saved);
        // Other programs' results that came meanwhile are shown around it.
        m_follower->settled();
        return false;
    }
    // The order matters: the flag goes once the results are stored, and the refill then makes the
    // stored values the ones later typing is compared with.
    l.ResultsDirty = false;
    SpieltagAnzeigen();
    // Whether publishing works has no effect on the return value. The results are stored by now,
    // so the step that asked for the save goes on.
    if (m_autoHomepage->isChecked())
        publish(true);
    return true;
}

bool TSpielbetrieb::decideConflicts(const QList<league::ResultConflict> &conflicts) {
    // Decisions take effect only when every game is decided: "Abbrechen" leaves all as typed.
    QList<bool> keep;
    for (const league::ResultConflict &c : conflicts) {
        const Answer answer = questionWithCancel(
            this, QStringLiteral("Ergebnis inzwischen geändert"),
            QStringLiteral("Dieses Ergebnis wurde inzwischen anders gespeichert:\n\n") +
                league::conflictText(c) +
                QStringLiteral("\n\nJa: Ihre Eingabe speichern (das gespeicherte Ergebnis wird "
                               "überschrieben).\nNein: das gespeicherte Ergebnis übernehmen.\n"
                               "Abbrechen: nichts speichern; Ihre Eingaben bleiben stehen."));
        if (answer == Answer::Cancel)
            return false;
        keep << (answer == Answer::Yes);
    }
    // keep[i] is the answer for conflicts[i]. Answers Ja, Nein, Ja keep the first, take over the
    // second and keep the third; Ja, Nein, Abbrechen never get here and change nothing.
    for (qsizetype i = 0; i < conflicts.size(); ++i) {
        if (keep[i])
            m_matchdayPages->keepTyped(conflicts[i]);
        else
            m_matchdayPages->takeStored(conflicts[i]);
    }
    return true;
}

// Called by the follower when another program has stored something. It uses refill instead of
// fill, because fill would replace cells the user has typed but not saved.
void TSpielbetrieb::otherProgramSaved() {
    const league::LeagueState &state = m_session.league();
    if (state.LoadedLeague.PlanID <= 0)
        return;
    // On a failure the pages keep what they show; a box now would interrupt the user for a step he
    // did not take, and the next step reads again.
    if (const QString failure = m_matchdayPages->refill(state, m_session.club().club.number);
        !failure.isEmpty())
        return logFailure(lcUi, Status::failure(failure));
    // Only the page in front is read again here; the series and chart buttons read theirs anew
    // when pressed.
    if (m_pages->currentIndex() == PageSerien)
        m_serien->refresh();
    else if (m_pages->currentIndex() == PageEntwick)
        m_entwick->reread(state.LeagueTeams);
}

// Fills fixtures, results and standings from the store for CurrentMatchday. This replaces the
// results grid, so callers first save typed results or have the user's decision about them. The
// save button goes off, since the fresh grid holds no input.
void TSpielbetrieb::SpieltagAnzeigen() {
    m_follower->readNow();
    const QString failure = m_matchdayPages->fill(m_session.league(), m_session.club().club.number);
    m_matchdayPages->setSaveEnabled(false);
    if (!failure.isEmpty())
        error(this, kCaption, failure);
}

// Plan list page.

void TSpielbetrieb::btnStaffelladenClick() {
    if (!saveResultsIfDirty())
        return;
    // A failed repair is reported but does not end the step; the plan list is still shown and
    // read.
    if (Status s = league::SpielplanRepairs(); !s.ok())
        error(this, kCaption, s);
    showPage(PageLaden);
    PlanListeLaden();
}

void TSpielbetrieb::PlanListeLaden() {
    Result<QList<league::PlanListRow>> rows = league::PlanListeLaden();
    if (!rows.ok()) {
        // An emptied list makes selectedPlan return null, so load and delete do nothing after a
        // failed read.
        m_planList->setRows({});
        return error(this, kCaption, rows);
    }
    m_planList->setRows(rows.value());
    if (!rows->isEmpty())
        m_planView->selectRow(0);
}

// Looks for the plan's number in the rows listed now, so a plan stored since needs PlanListeLaden
// first. When the number is missing the selection stays where it was.
bool TSpielbetrieb::selectPlan(int planId) {
    for (int r = 0; r < m_planList->rowCount(); ++r)
        if ((*m_planList->row(r))[league::PlanListRow::IDNr].toInt() == planId) {
            m_planView->selectRow(r);
            return true;
        }
    return false;
}

// Finds the remembered plan in the list, checks that it is the same one, loads it and goes to the
// remembered matchday. The place is read before loading because btnPlanLadenClick stores a new one
// with the matchday the plan opens on.
void TSpielbetrieb::reopenLastPlace() {
    const ViewSettings::LeaguePlace place = ViewSettings(m_session.folders()).lastLeaguePlace();
    if (place.planId <= 0 || !selectPlan(place.planId))
        return;
    // A number used again by a later plan is not the plan left.
    const league::PlanListRow &row = *selectedPlan();
    // Number, season and code must agree. If plan 7 was deleted and a plan of another season now
    // has number 7, the first row is selected and nothing is loaded.
    if (row[league::PlanListRow::Spielzeit] != place.spielzeit ||
        row[league::PlanListRow::Kennung] != place.kennung) {
        m_planView->selectRow(0);
        return;
    }
    btnPlanLadenClick();
    // Loading returns no result, so the plan number in the league state shows whether it worked. A
    // remembered matchday beyond the plan's range is ignored by chooseMatchday.
    if (m_session.league().LoadedLeague.PlanID == place.planId)
        chooseMatchday(place.matchday);
}

// Stores plan, season, code and matchday for the next opening of the window. Without a loaded plan
// an empty place overwrites the one stored before.
void TSpielbetrieb::rememberPlace() {
    const league::LoadedLeagueState &l = m_session.league().LoadedLeague;
    ViewSettings::LeaguePlace place;
    if (l.PlanID > 0)
        place = {l.PlanID, l.Spielzeit, l.Kennung, l.CurrentMatchday};
    ViewSettings(m_session.folders()).setLastLeaguePlace(place);
}

// Without a current row the first one counts; an empty list gives null. The pointer holds until
// the list is filled again.
const league::PlanListRow *TSpielbetrieb::selectedPlan() const {
    const QModelIndex current = m_planView->currentIndex();
    return m_planList->row(current.isValid() ? current.row() : 0);
}

void TSpielbetrieb::GDblClick(const QModelIndex &) {
    btnPlanLadenClick();
}

void TSpielbetrieb::btnPlanLadenClick() {
    const league::PlanListRow *row = selectedPlan();
    if (!row || row->cells[league::PlanListRow::Bezeichnung].trimmed().isEmpty())
        return;
    // Lasts to the end of the function, so it covers loading as well as filling the pages.
    WaitCursor busy;
    // Puts the plan into the session's league state and returns its teams in stored order. On a
    // failure the function ends before the pages, the matchday list and the buttons are touched.
    Result<QList<league::Vereine>> teams = league::loadPlan(m_session.league(), *row);
    if (!teams.ok())
        return error(this, kCaption, teams);
    league::LoadedLeagueState &l = m_session.league().LoadedLeague;
    // The standings mark the teams with a deduction or correction from the start, not only after
    // the next save.
    if (Status s = league::refreshTeamDeductions(m_session.league()); !s.ok())
        error(this, kCaption, s);

    // Takes the teams twice: in stored order for the chooser and, from LeagueTeams, by number for
    // the check of the team count.
    m_serien->setPlan(l, teams.value(), m_session.league().LeagueTeams);

    // Matchday n stands at index n - 1: with CurrentMatchday 12 the list is set to index 11.
    // Setting it raises no activated, so the views are not filled here.
    m_matchdays->clear();
    for (int i = 1; i <= l.Spieltage; ++i)
        m_matchdays->addItem(QString::number(i));
    m_matchdays->setCurrentIndex(l.CurrentMatchday - 1);

    for (QToolButton *b : std::as_const(m_viewButtons))
        b->setEnabled(true);
    // The standings page fills the three views, once: each fill reads the matchday again.
    btnTabellenClick();
    rememberPlace();
}

void TSpielbetrieb::btnPlanLoeschenClick() {
    const league::PlanListRow *row = selectedPlan();
    if (!row || row->cells[league::PlanListRow::IDNr].trimmed().isEmpty())
        return;
    // row points into the model's list; the copy stays valid whatever happens to that list while
    // the question is open.
    const league::PlanListRow plan = *row;
    if (!question(this, league::PlanTexts::deleteCaption,
                  league::PlanTexts::deleteQuestion(plan[league::PlanListRow::Bezeichnung],
                                                    plan[league::PlanListRow::Spielzeit]),
                  false))
        return;
    const int planId = plan[league::PlanListRow::IDNr].toInt();
    if (Status s = league::deletePlan(planId); !s.ok())
        error(this, league::PlanTexts::deleteCaption, s);
    else
        unloadIfGone(planId);
    // Read again after a failure as well, so that the list shows what is really stored.
    PlanListeLaden();
}

// Called after a plan was deleted or replaced by an import. It acts when that plan is the loaded
// one: the league state, series page, matchday list and matchday pages are emptied and the view
// buttons go off. A number of 0, as when an import replaced nothing, ends at once.
void TSpielbetrieb::unloadIfGone(int planId) {
    if (planId <= 0 || m_session.league().LoadedLeague.PlanID != planId)
        return;
    m_session.league().unload();
    m_serien->clearPlan();
    m_matchdays->clear();
    for (QToolButton *b : std::as_const(m_viewButtons))
        b->setEnabled(false);
    m_matchdayPages->clear();
    // Comes after unload, so the place stored is the one of a window without a plan and the next
    // opening does not look for the old one.
    rememberPlace();
}

// Import page.

void TSpielbetrieb::btnSpielplanImportierenClick() {
    if (!saveResultsIfDirty())
        return;
    showPage(PageImport);
    // Checking a button in code raises no clicked, so the folder has to be listed explicitly
    // afterwards.
    m_importFolder->setChecked(true);
    listFolder();
}

void TSpielbetrieb::btnIVerzClick() {
    m_importFolder->setChecked(true);
    listFolder();
}

void TSpielbetrieb::btnAVerzClick() {
    m_archiveFolder->setChecked(true);
    listFolder();
}

// ListBox1Click appends the file name directly to this text, so both folder settings have to end
// with a separator.
QString TSpielbetrieb::selectedFolder() const {
    return m_importFolder->isChecked() ? m_session.folders().exportDir : m_session.folders().archiveDir;
}

void TSpielbetrieb::listFolder() {
    // Clearing and filling the list moves the current row. The flag keeps these moves from reading
    // files, and the list ends with no row chosen.
    m_listing = true;
    m_files->clear();
    m_files->addItems(league::scheduleFiles(selectedFolder()));
    m_files->setCurrentRow(-1);
    m_listing = false;
}

void TSpielbetrieb::clearPreview() {
    for (QLabel *l : {m_bemerk, m_staffelname, m_spielzeit, m_kennung, m_staffelleiter})
        l->clear();
}

// Drops the old preview and switches the import off before the new file is read, so a file that
// fails to read leaves nothing behind to import. m_preview and m_previewPath are set together:
// btnPlanImportClick stores the one and moves the other to the archive.
void TSpielbetrieb::ListBox1Click() {
    clearPreview();
    m_import->setEnabled(false);
    m_preview = {};
    m_previewPath.clear();
    const QListWidgetItem *item = m_files->currentItem();
    if (!item)
        return;
    const QString path = selectedFolder() + item->text();
    Result<league::ScheduleFile> file = league::readScheduleFile(path);
    if (!file.ok())
        return error(this, league::ScheduleTexts::caption, file);
    m_preview = file.value();
    m_previewPath = path;
    const league::SchedulePreview p = league::previewOf(m_preview);
    m_bemerk->setText(p.information);
    m_staffelname->setText(p.bezeichnung);
    m_kennung->setText(p.kennung);
    m_spielzeit->setText(p.spielzeit);
    m_staffelleiter->setText(p.staffelleiter);
    // A file of an older version still shows its details, but the import button stays off.
    if (p.importable())
        m_import->setEnabled(true);
    else
        error(this, league::ScheduleTexts::caption, league::ScheduleTexts::olderVersion);
}

// Converts the file read for the preview, looks for a plan of the same season and code, asks
// before replacing it and then imports. Up to the import each failure or refusal ends the
// function, so the file stays in its folder and the preview on the page.
void TSpielbetrieb::btnPlanImportClick() {
    const QString &caption = league::ScheduleTexts::caption;
    Result<league::ScheduleRows> rows = league::convertSchedule(m_preview);
    if (!rows.ok())
        return error(this, caption,
                     Status::failure(QStringLiteral("Der Spielplan kann nicht importiert werden.\n\n") +
                                         rows.error() + QStringLiteral("\n\nEs wurde nichts gespeichert."),
                                     rows.status().cause()));
    Result<int> existing = league::findExistingPlan(rows->spielzeit, rows->kennung);
    if (!existing.ok())
        return error(this, caption, existing);
    // A number above 0 is a stored plan that the import would replace, which needs the user's
    // consent. Otherwise no question is asked, and the number is handed to importSchedule either
    // way.
    if (existing.value() > 0 &&
        !question(this, league::ImportTexts::replaceCaption,
                  league::ImportTexts::replaceQuestion(m_kennung->text(), m_spielzeit->text()), false))
        return;
    // The inner function ends the wait cursor before the messages that follow.
    Result<int> imported = [&] {
        WaitCursor busy;
        return league::importSchedule(rows.value(), existing.value());
    }();
    if (!imported.ok())
        return error(this, caption,
                     Status::failure(QStringLiteral("Der Spielplan kann nicht importiert werden.\n\n") +
                                         imported.error() +
                                         QStringLiteral("\n\nEs wurde nichts gespeichert."),
                                     imported.status().cause()));
    // If the replaced plan is the loaded one, the pages still show its old games and are emptied.
    // The new plan is loaded further down if the user agrees.
    unloadIfGone(existing.value());
    m_import->setEnabled(false);
    // The message that tells of the import offers to load the new plan at once.
    bool load = false;
    // A file from the import folder moves to the archive after its import; one chosen in the
    // archive stays there. If the move fails the plan is imported all the same, so this is just a
    // warning, and loading is not offered.
    if (m_importFolder->isChecked()) {
        Result<QString> archived = league::moveToArchive(m_previewPath, m_session.folders().archiveDir);
        if (archived.ok())
            load = question(this, caption,
                            league::ImportTexts::importedAndMoved(
                                archived.value(), QDir::toNativeSeparators(m_session.folders().archiveDir)) +
                                league::ImportTexts::loadNow,
                            true);
        else
            warning(this, caption,
                    Status::failure(QStringLiteral("Der Spielplan wurde importiert.\n\n") + archived.error(),
                                    archived.status().cause()));
        clearPreview();
    } else {
        load =
            question(this, caption,
                     league::ImportTexts::importedFromArchive.trimmed() + league::ImportTexts::loadNow, true);
    }
    // A moved file has left the folder, so the list is read again.
    listFolder();
    if (load) {
        // The new plan is not in the list yet, so the list is read before the plan is looked up.
        // btnPlanLadenClick then loads the selected row and ends on the standings page.
        PlanListeLaden();
        if (selectPlan(imported.value()))
            btnPlanLadenClick();
    }
}

void TSpielbetrieb::btnIDateiLoeschenClick() {
    const QListWidgetItem *item = m_files->currentItem();
    if (!item)
        return;
    if (!question(this, league::ImportTexts::deleteFileCaption, league::ImportTexts::deleteFileQuestion,
                  false))
        return;
    if (const Status deleted = league::deleteScheduleFile(selectedFolder(), item->text()); !deleted.ok())
        error(this, league::ImportTexts::deleteFileCaption, deleted);
    // List and preview are renewed after a failure too; the import goes off because no file is
    // chosen any more.
    listFolder();
    clearPreview();
    m_import->setEnabled(false);
}

// Matchday pages and navigation.

void TSpielbetrieb::btnSpielplanClick() {
    if (!saveResultsIfDirty())
        return;
    m_session.league().LoadedLeague.ResultsDirty = false;
    // The list's index counts from 0 and matchdays from 1. An empty list gives -1 and so matchday
    // 0, which chooseMatchday ignores.
    chooseMatchday(m_matchdays->currentIndex() + 1);
    showPage(PagePlan);
}

void TSpielbetrieb::btnErgebnisseClick() {
    // Typed results are saved like before every other page change, never dropped; the grid then
    // shows what is stored, also when another program saved results meanwhile.
    if (!saveResultsIfDirty())
        return;
    SpieltagAnzeigen();
    showPage(PageErgebnisse);
}

void TSpielbetrieb::btnTabellenClick() {
    if (!saveResultsIfDirty())
        return;
    SpieltagAnzeigen();
    // Has to follow the fill, which sets the bye line for the matchday.
    m_matchdayPages->hideByeLine();
    m_session.league().LoadedLeague.ResultsDirty = false;
    showPage(PageTabellen);
}

// The common way to another matchday for the list, the arrows, the fixtures button and the
// reopening. Numbers outside 1 to Spieltage are ignored. Callers save typed results first, because
// those cells belong to the matchday still set and are replaced by the fill.
void TSpielbetrieb::chooseMatchday(int matchday) {
    league::LoadedLeagueState &l = m_session.league().LoadedLeague;
    if (matchday < 1 || matchday > l.Spieltage)
        return;
    // Set before the fill, which reads the matchday from the league state, and before
    // rememberPlace, which stores it.
    l.CurrentMatchday = matchday;
    m_matchdays->setCurrentIndex(matchday - 1);
    SpieltagAnzeigen();
    rememberPlace();
}

void TSpielbetrieb::cmbSpieltagChange(int index) {
    // The list has already moved to the new entry when this is called, so a failed save has to
    // turn it back.
    if (!saveResultsIfDirty()) {
        // The list shows the matchday the user stays on.
        m_matchdays->setCurrentIndex(m_session.league().LoadedLeague.CurrentMatchday - 1);
        return;
    }
    chooseMatchday(index + 1);
}

void TSpielbetrieb::btnErsterSpieltagClick() {
    if (!saveResultsIfDirty())
        return;
    chooseMatchday(1);
}

void TSpielbetrieb::btnLetzterSpieltagClick() {
    if (!saveResultsIfDirty())
        return;
    chooseMatchday(m_session.league().LoadedLeague.Spieltage);
}

void TSpielbetrieb::btnSpieltagVorClick() {
    if (!saveResultsIfDirty())
        return;
    const league::LoadedLeagueState &l = m_session.league().LoadedLeague;
    // With 34 matchdays, 33 leads to 34, and on 34 the button just saves what was typed.
    if (l.CurrentMatchday < l.Spieltage)
        chooseMatchday(l.CurrentMatchday + 1);
}

void TSpielbetrieb::btnSpieltagZurueckClick() {
    if (!saveResultsIfDirty())
        return;
    const league::LoadedLeagueState &l = m_session.league().LoadedLeague;
    // The first matchday is 1, so going back starts from 2.
    if (l.CurrentMatchday >= 2)
        chooseMatchday(l.CurrentMatchday - 1);
}

// Stores the chosen rule for the plan and shows the standings under it. Typed results are saved
// before the rule changes; if that fails, the rule stays and the list shows the stored one again.
void TSpielbetrieb::cbTabellenregelChange() {
    const league::LoadedLeagueState &l = m_session.league().LoadedLeague;
    if (l.PlanID <= 0)
        return;
    const league::TieBreak rule = m_matchdayPages->tieBreak();
    const Result<league::TieBreak> stored = league::planTieBreak(l.PlanID);
    // Choosing the rule already stored costs no recomputation. If the stored rule cannot be read,
    // the change is tried all the same.
    if (stored.ok() && stored.value() == rule)
        return;
    // Typed results belong to the standings computed under the new rule; when they cannot be
    // saved, they stay and so does the rule.
    if (!saveResultsIfDirty()) {
        if (stored.ok())
            m_matchdayPages->showTieBreak(stored.value());
        return;
    }
    m_matchdayPages->setRecomputing(true);
    // As in saveResults, the follower is held back while this window writes.
    m_saving = true;
    const Status changed = [&] {
        WaitCursor busy;
        return league::setPlanTieBreak(l.PlanID, rule);
    }();
    m_saving = false;
    m_matchdayPages->setRecomputing(false);
    // A failure is reported without ending the step, so the pages are filled again in both cases.
    if (!changed.ok())
        error(this, QStringLiteral("Tabellenregel"), changed);
    // The rule as stored now, and every position under it; the chart and the series read theirs
    // when shown.
    SpieltagAnzeigen();
}

// Other tool bar buttons.

void TSpielbetrieb::btnSpDruckClick() {
    if (!saveResultsIfDirty())
        return;
    showDruck(this, m_session, druckStaffel(m_session.league()), TDruck::Spielplaene);
}

void TSpielbetrieb::btnErgDruckClick() {
    if (!saveResultsIfDirty())
        return;
    showDruck(this, m_session, druckStaffel(m_session.league()), TDruck::ErgebnisseTabellen);
}

void TSpielbetrieb::btnSpieleVereinClick() {
    if (!saveResultsIfDirty())
        return;
    showSpieleVerein(this, m_session);
}

void TSpielbetrieb::btnEntwickClick() {
    if (!saveResultsIfDirty())
        return;
    // Handed over at each press of the button, so the chart gets the plan and teams loaded now,
    // with typed results already saved.
    m_entwick->prepare(m_session.league().LoadedLeague, m_session.league().LeagueTeams);
    showPage(PageEntwick);
}

void TSpielbetrieb::btnSerienClick() {
    if (!saveResultsIfDirty())
        return;
    // The series of the chosen team as stored now, not as at its choice.
    m_serien->refresh();
    showPage(PageSerien);
}

// The club's web pages.

void TSpielbetrieb::showHomepageFolder() {
    const QString folder = ViewSettings(m_session.folders()).homepageFolder();
    const QString shown =
        folder.isEmpty() ? QStringLiteral("noch kein Zielordner gewählt") : QDir::toNativeSeparators(folder);
    m_homepageFolder->setText(QStringLiteral("Ziel: ") + shown);
    m_homepageFolder->setToolTip(shown);
}

// False means the user cancelled and the stored folder is unchanged. The publish button and the
// checkbox then give up their step, while the folder button has nothing further to do.
bool TSpielbetrieb::chooseHomepageFolder() {
    const QString current = ViewSettings(m_session.folders()).homepageFolder();
    const QString chosen = Dialogs::instance().existingDirectory(
        this, QStringLiteral("Zielordner für die Homepage"), current.isEmpty() ? QDir::homePath() : current);
    if (chosen.isEmpty())
        return false;
    ViewSettings(m_session.folders()).setHomepageFolder(QDir::cleanPath(chosen));
    showHomepageFolder();
    return true;
}

void TSpielbetrieb::btnHomepageOrdnerClick() {
    chooseHomepageFolder();
}

void TSpielbetrieb::cbAutoHomepageClick(bool checked) {
    // Publishing by itself needs a folder; without one the box stays off.
    if (checked && ViewSettings(m_session.folders()).homepageFolder().isEmpty() && !chooseHomepageFolder()) {
        m_autoHomepage->setChecked(false);
        return;
    }
    // Reached when the box is switched off or a folder is set, so the setting is not stored as on
    // without a folder.
    ViewSettings(m_session.folders()).setHomepageAfterSave(checked);
}

void TSpielbetrieb::btnHomepageClick() {
    // Typed results belong on the pages.
    if (!saveResultsIfDirty())
        return;
    // Asks for the folder on first use; cancelling ends the step, but the results saved just above
    // stay saved.
    if (ViewSettings(m_session.folders()).homepageFolder().isEmpty() && !chooseHomepageFolder())
        return;
    publish(false);
}

// Writes the web pages and reports the outcome. afterSave tells who asked: after a save a success
// appears just in the row of the results page, after the button also in a message. Failures open a
// box in both cases, and after a save its text adds that the results themselves are stored.
void TSpielbetrieb::publish(bool afterSave) {
    const QString folder = ViewSettings(m_session.folders()).homepageFolder();
    if (folder.isEmpty())
        return;
    const QString &caption = web::PublishTexts::caption;
    const ClubData &own = m_session.club().club;
    const QString season =
        m_session.league().LoadedLeague.PlanID > 0 ? m_session.league().LoadedLeague.Spielzeit : QString();
    // The inner function closes the progress dialog and ends the wait cursor before a message
    // opens. The empty button text leaves out a cancel button, and the range 0 to 0 shows a busy
    // bar until the first callback brings a total.
    Result<web::PublishReport> report = [&] {
        QProgressDialog progress(QStringLiteral("Die Seiten für die Homepage werden geschrieben …"),
                                 QString(), 0, 0, this);
        progress.setObjectName(QStringLiteral("dlgHomepage"));
        progress.setWindowTitle(caption);
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(300);
        WaitCursor busy;
        return web::veroeffentlichen(folder, {own.number, own.name}, season, [&](int done, int total) {
            // The total goes first because the value is measured against it: 3 of 12 fills a
            // quarter of the bar.
            progress.setMaximum(total);
            progress.setValue(done);
        });
    }();
    if (!report.ok()) {
        m_homepageDone->setText(QStringLiteral("Die Seiten für die Homepage wurden nicht geschrieben."));
        m_homepageDone->setVisible(true);
        if (!afterSave)
            return error(this, caption, report);
        return error(
            this, caption,
            Status::failure(QStringLiteral("Die Ergebnisse sind gespeichert, aber die Seiten für die "
                                           "Homepage wurden nicht geschrieben.\n\n") +
                                report.error(),
                            report.status().cause()));
    }
    const QString text = publishedText(report.value(), folder);
    const web::PublishReport &r = report.value();
    m_homepageDone->setText(QStringLiteral("Zuletzt veröffentlicht um %1 Uhr: ")
                                .arg(Clock::now().toString(QStringLiteral("HH:mm"))) +
                            (r.written.isEmpty()
                                 ? QStringLiteral("keine Datei geändert.")
                                 : filesText(r.written.size()) + QStringLiteral(" geschrieben.")));
    m_homepageDone->setVisible(true);
    if (!afterSave)
        information(this, caption, text);
}

void TSpielbetrieb::btnHilfeClick() {
    const int topic = helpTopic(m_pages->currentIndex());
    if (topic == 0)
        return;
    openHelpTopic(this, m_session.folders(), topic);
}

void TSpielbetrieb::btnEndeClick() {
    // The close event of a QDialog calls reject, so this button, the title bar and Escape meet in
    // the same place.
    close();
}

void TSpielbetrieb::reject() {
    // Closing is always possible; typed results that cannot be saved are given up only when the
    // user says so.
    if (!saveResultsIfDirty() &&
        !question(this, kCaption,
                  QStringLiteral("Die eingegebenen Ergebnisse wurden nicht gespeichert.\n\n"
                                 "Soll das Fenster trotzdem geschlossen werden ?"),
                  false))
        return;
    // The flag lives in the session and would outlast the window, so results the user has given up
    // must not stay marked as unsaved.
    m_session.league().LoadedLeague.ResultsDirty = false;
    QDialog::reject();
}

} // namespace kb::ui
