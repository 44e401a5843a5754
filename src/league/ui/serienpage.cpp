/*
 * Shows the games of one team of the loaded plan in a grid with its longest runs below, and prints
 * them. A stacked widget holds this content at index 0 and a notice at index 1, and the index
 * doubles as state: choosing a team and refreshing do nothing while the notice stands. setPlan
 * fills the chooser with signals blocked and then computes the first team itself. Later choices
 * reach cmbVereineChange, which stores the team, has SerieBerechnen read its series and then emits
 * teamChosen.
 */
#include "serienpage.h"

#include "core/log.h"
#include "league/development.h"
#include "league/seriesgrid.h"
#include "report/reportoutput.h"
#include "report/ui/reportpreview.h"
#include "session/session.h"
#include "widgets/dialogs.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kb::ui {

using league::SeriesGridModel;

QLabel *addNoticePage(QStackedWidget *body) {
    auto *notice = new QLabel(body);
    notice->setObjectName(QStringLiteral("lblHinweis"));
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notice->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold; padding: 12px;"));
    body->addWidget(notice);
    return notice;
}

SerienPage::SerienPage(Session &session, QWidget *parent)
    : QWidget(parent), m_session(session), m_model(new SeriesGridModel(this)) {
    setObjectName(QStringLiteral("PageSerien"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);

    layout->addLayout(buildClubRow());

    m_body = new QStackedWidget(this);
    // The order of these two pages fixes the numbers tested and set further down: content 0,
    // notice 1. m_body has to exist already, because buildSeries makes its widgets children of it.
    m_body->addWidget(buildSeries());
    m_notice = addNoticePage(m_body);
    layout->addWidget(m_body, 1);

    connect(m_cmbVereine, &QComboBox::currentIndexChanged, this, &SerienPage::cmbVereineChange);
    connect(m_btnDrucken, &QPushButton::clicked, this, &SerienPage::btnSerieDruckenClick);
    // Comes last because it clears the chooser, the labels and the model built above; the page
    // starts on its notice.
    clearPlan();
}

// The team to show, its name and the printout.
QHBoxLayout *SerienPage::buildClubRow() {
    auto *top = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("&Verein"), this);
    m_cmbVereine = new QComboBox(this);
    m_cmbVereine->setObjectName(QStringLiteral("cmbVereine"));
    m_cmbVereine->setMinimumWidth(260);
    caption->setBuddy(m_cmbVereine);
    m_lblVerein = new QLabel(this);
    m_lblVerein->setObjectName(QStringLiteral("lblVerein"));
    m_lblVerein->setFrameShape(QFrame::Panel);
    m_lblVerein->setFrameShadow(QFrame::Sunken);
    m_lblVerein->setMinimumWidth(260);
    m_lblVerein->setStyleSheet(QStringLiteral("color: blue; font-weight: bold; padding: 3px;"));
    m_lblVNr = new QLabel(this);
    m_lblVNr->setObjectName(QStringLiteral("lblVNr"));
    // Kept up to date with the team's number but hidden, and placed in no layout.
    m_lblVNr->hide();
    m_btnDrucken = new QPushButton(QStringLiteral("&drucken"), this);
    m_btnDrucken->setObjectName(QStringLiteral("btnSerieDrucken"));
    m_btnDrucken->setToolTip(QStringLiteral("alle Spiele des Vereins mit den Serien drucken"));
    top->addWidget(caption);
    top->addWidget(m_cmbVereine);
    top->addSpacing(12);
    top->addWidget(m_lblVerein);
    top->addStretch(1);
    top->addWidget(m_btnDrucken);
    return top;
}

// The games of the team in a grid and its longest runs below.
QWidget *SerienPage::buildSeries() {
    auto *content = new QWidget(m_body);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 6, 0, 0);
    m_grid = new QTableView(content);
    m_grid->setObjectName(QStringLiteral("GSerie"));
    m_grid->setModel(m_model);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setMinimumSectionSize(8);
    m_grid->verticalHeader()->setMinimumSectionSize(4);
    m_grid->horizontalHeader()->setDefaultSectionSize(24);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->setShowGrid(true);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->setMouseTracking(true);
    contentLayout->addWidget(m_grid, 1);
    contentLayout->addLayout(buildRuns(content));
    return content;
}

// The longest runs without defeat and without win: all games, home games, away games.
QHBoxLayout *SerienPage::buildRuns(QWidget *content) {
    auto *results = new QHBoxLayout;
    const char *names[6] = {"Label6", "Label10", "Label12", "Label13", "Label17", "Label20"};
    const QString titles[3] = {QStringLiteral("Alle Spiele"), QStringLiteral("Heimspiele"),
                               QStringLiteral("Auswärtssp.")};
    for (int p = 0; p < 3; ++p) {
        auto *box = new QGroupBox(titles[p], content);
        auto *form = new QFormLayout(box);
        for (int k = 0; k < 2; ++k) {
            // Slot 2 * p + k joins group and line. The home games' run without win has p = 1 and k
            // = 1, so it is slot 3, named Label13; SerieBerechnen lists its six values in this
            // same order.
            QLabel *&value = m_runs[2 * p + k];
            value = new QLabel(box);
            value->setObjectName(QLatin1String(names[2 * p + k]));
            value->setStyleSheet(QStringLiteral("font-weight: bold;"));
            form->addRow(k == 0 ? QStringLiteral("längste Serie ohne Niederlage:")
                                : QStringLiteral("längste Serie ohne Sieg:"),
                         value);
        }
        results->addWidget(box);
    }
    results->addStretch(1);
    return results;
}

SerienPage::~SerienPage() = default;

void SerienPage::setPlan(const league::LoadedLeagueState &plan, const QList<league::Vereine> &teamsInOrder,
                         const QList<league::Vereine> &teamsByNumber) {
    m_plan = plan;
    m_team = 0;
    {
        // Adding the first entry to an empty list selects it. Unblocked, that could start a
        // computation before the team count below is checked.
        const QSignalBlocker block(m_cmbVereine);
        m_cmbVereine->clear();
        // The two blanks between number and name are the mark at which cmbVereineChange cuts the
        // name out again; the number itself travels as the entry's data.
        for (const league::Vereine &v : teamsInOrder)
            m_cmbVereine->addItem(QString::number(v.StaffNr) + QStringLiteral("  ") + v.Name, v.StaffNr);
        m_cmbVereine->setMaxVisibleItems(std::max(1, m_cmbVereine->count()));
    }
    // When the counts do not agree the notice replaces the content. m_team is still 0 from above,
    // so refresh and the printout have nothing to work on.
    if (Status s = league::checkTeamCount(plan.Vereine, teamsByNumber); !s.ok()) {
        m_model->setSeries({});
        m_lblVerein->clear();
        m_lblVNr->clear();
        m_btnDrucken->setEnabled(false);
        logFailure(lcUi, s);
        showNotice(s.error());
        return;
    }
    // The content has to be in front before the call at the end, since cmbVereineChange returns at
    // once while the notice stands.
    m_body->setCurrentIndex(0);
    // The list already stands on its first entry (filled without signals): compute it here.
    m_cmbVereine->setCurrentIndex(m_cmbVereine->count() > 0 ? 0 : -1);
    cmbVereineChange(m_cmbVereine->currentIndex());
}

void SerienPage::clearPlan() {
    m_plan = {};
    m_team = 0;
    const QSignalBlocker block(m_cmbVereine);
    m_cmbVereine->clear();
    m_model->setSeries({});
    m_lblVerein->clear();
    m_lblVNr->clear();
    for (QLabel *l : m_runs)
        l->clear();
    m_btnDrucken->setEnabled(false);
    showNotice(QStringLiteral("Es ist kein Spielplan geladen."));
}

void SerienPage::showNotice(const QString &text) {
    m_notice->setText(text);
    m_body->setCurrentIndex(1);
}

// False comes back for an unknown number and also while the notice stands, even if the list holds
// the team. A team that is chosen already counts as success and is not computed again.
bool SerienPage::chooseTeam(int team) {
    const int index = m_cmbVereine->findData(team);
    if (index < 0 || m_body->currentIndex() != 0)
        return false;
    if (index == m_cmbVereine->currentIndex())
        return true;
    m_cmbVereine->setCurrentIndex(index); // computes through cmbVereineChange
    return true;
}

// Needs a loaded plan, a chosen team and the content in front; otherwise the call has no effect.
void SerienPage::refresh() {
    if (m_plan.PlanID > 0 && m_team > 0 && m_body->currentIndex() == 0)
        SerieBerechnen();
}

// An emptied list reports index -1, which ends here like a missing plan.
void SerienPage::cmbVereineChange(int index) {
    if (index < 0 || m_plan.PlanID <= 0 || m_body->currentIndex() != 0)
        return;
    m_team = m_cmbVereine->itemData(index).toInt();
    m_lblVNr->setText(QString::number(m_team));
    const QString text = m_cmbVereine->itemText(index);
    // Takes everything after the first double blank: "17  Name" gives "Name", and a name with a
    // double blank of its own stays whole.
    m_lblVerein->setText(text.section(QStringLiteral("  "), 1));
    SerieBerechnen();
    // Sent after the computation, and also when that failed, so listeners follow the choice in
    // both cases.
    Q_EMIT teamChosen(m_team);
}

// Reads the team's series by plan and team number and spreads it over grid and run labels. On a
// failure the grid is emptied and printing is switched off until a later computation succeeds.
void SerienPage::SerieBerechnen() {
    const Result<league::TeamSeries> series = league::SerieBerechnen(m_plan.PlanID, m_team);
    if (!series) {
        m_model->setSeries({});
        m_btnDrucken->setEnabled(false);
        return error(this, league::SeriesTexts::printCaption, series);
    }
    m_model->setSeries(series.value());
    // Spans belong to the view, not to the model, so those of the previous series are removed
    // before new ones are laid over this series' columns.
    m_grid->clearSpans();
    const int columns = m_model->columnCount();
    // At least 80 wide, and wide enough for the bold row labels in the font of this desktop.
    QFont bold = m_grid->font();
    bold.setBold(true);
    m_grid->setColumnWidth(
        0, std::max(80, QFontMetrics(bold).horizontalAdvance(league::SeriesTexts::heimspiele) + 12));
    for (int r = 0; r < SeriesGridModel::RowCount; ++r) {
        // Rows without a height of their own, where rowHeight gives 0 or less, keep the default
        // section size.
        if (const int h = SeriesGridModel::rowHeight(r); h > 0)
            m_grid->setRowHeight(r, h);
        // Separator and spacer rows run across the whole grid as one cell; with a single column
        // there is nothing to join.
        if ((SeriesGridModel::isSeparator(r) || SeriesGridModel::isSpacer(r)) && columns > 1)
            m_grid->setSpan(r, 0, 1, columns);
    }
    const league::TeamSeries &s = series.value();
    const int values[6] = {s.all.unbeaten,     s.all.winless,       s.homeRuns.unbeaten,
                           s.homeRuns.winless, s.awayRuns.unbeaten, s.awayRuns.winless};
    for (int i = 0; i < 6; ++i)
        m_runs[i]->setText(league::gamesText(values[i]));
    m_btnDrucken->setEnabled(true);
}

void SerienPage::btnSerieDruckenClick() {
    if (m_team <= 0)
        return;
    // Series and name come from the model and the label, so the report is given what the page
    // shows for the team.
    const league::TeamSeries series = m_model->series();
    const QString name = m_lblVerein->text();
    runReport(this, league::SeriesTexts::printCaption, [&] {
        return league::serieDruckVorbereiten(m_session.reportContext(), series, name, m_plan.Bezeichnung,
                                             m_plan.Spielzeit);
    });
}

} // namespace kb::ui
