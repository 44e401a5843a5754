/*
 * Draws the table positions of one or two teams over a range of matchdays as a line chart, next to
 * controls for teams, colours, range, background and output. prepare comes first: it loads the
 * table of a plan and fills the boxes, and reread later refreshes that table. Choices of team,
 * line colour and matchday end in EntwicklungZeichnen, which redraws from m_table, m_first,
 * m_second and the boxes; m_filling holds it back while prepare fills them. Teams and matchdays
 * count from 1, box indexes from 0. Saving and copying grab the view as shown, printing lays the
 * chart out at a fixed size.
 */
#include "entwicklungpage.h"

#include "core/folders.h"
#include "core/log.h"
#include "league/development.h"
#include "report/reportoutput.h"
#include "report/ui/reportpreview.h"
#include "serienpage.h"
#include "session/session.h"
#include "widgets/colorpicker.h"
#include "widgets/dialogs.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QRadialGradient>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <cmath>

namespace kb::ui {
namespace {

const QColor kLine1 = Qt::red;
const QColor kLine2(0, 255, 0);
const QColor kGradientStart(204, 255, 255);
const QColor kGradientEnd = Qt::white;

// The buttons show an icon and no text, so the hint doubles as the name a screen reader announces.
QToolButton *actionButton(QWidget *parent, const char *name, const QString &hint,
                          QStyle::StandardPixmap icon) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setMinimumSize(40, 36);
    return b;
}

// Ticks on whole numbers, at most about 25 labels.
void integerTicks(QValueAxis *axis, int from, int to) {
    // Dynamic ticks sit at the anchor plus multiples of the interval. A fixed tick count would
    // divide the range evenly and could land between whole numbers.
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(1);
    // For 1 to 34 this is 34 / 25.0 = 1.36, rounded up to 2, so the ticks are 1, 3, 5 up to 33.
    // Whole-number division would give 1 and 34 labels. The max keeps the interval at 1 when the
    // range is empty, as with to = 0.
    axis->setTickInterval(std::max(1, int(std::ceil((to - from + 1) / 25.0))));
    axis->setLabelFormat(QStringLiteral("%d"));
    // A single matchday still needs an axis with some width.
    if (from == to)
        axis->setRange(from - 0.5, to + 0.5);
    else
        axis->setRange(from, to);
}

} // namespace

EntwicklungPage::EntwicklungPage(Session &session, QWidget *parent) : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("PageEntwick"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(buildChart(), 1);

    auto *side = new QVBoxLayout;
    side->addWidget(buildTeamsGroup());
    side->addWidget(buildMatchdayGroup());
    side->addWidget(buildGradientGroup());
    side->addWidget(buildOutputGroup());
    side->addStretch(1);
    layout->addLayout(side);
    // Needs the chart from buildChart and the pickers and direction box from buildGradientGroup,
    // so it has to follow both.
    applyGradient();
}

EntwicklungPage::~EntwicklungPage() = default;

// The chart of the positions, with the notice shown instead of it while there is nothing to draw.
QWidget *EntwicklungPage::buildChart() {
    m_body = new QStackedWidget(this);
    m_chart = new QChart;
    m_chart->setObjectName(QStringLiteral("CLinieChart"));
    m_line1 = new QLineSeries(m_chart);
    m_line2 = new QLineSeries(m_chart);
    m_chart->addSeries(m_line1);
    m_chart->addSeries(m_line2);
    m_axisX = new QValueAxis(m_chart);
    m_axisX->setTitleText(QStringLiteral("Spieltag"));
    m_axisY = new QValueAxis(m_chart);
    m_axisY->setTitleText(QStringLiteral("Platz"));
    m_axisY->setReverse(true); // position 1 at the top
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    // attachAxis works only once series and axis belong to the chart, hence the loop comes after
    // addSeries and addAxis. Both lines share one pair of axes, which keeps their positions
    // comparable.
    for (QLineSeries *s : {m_line1, m_line2}) {
        s->attachAxis(m_axisX);
        s->attachAxis(m_axisY);
        s->setPointsVisible(false);
    }
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    // The view takes ownership of the chart, which was created without a parent.
    m_view = new QChartView(m_chart, m_body);
    m_view->setObjectName(QStringLiteral("CLinie"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumSize(420, 300);
    // Added first, so the chart is page 0 of the stack. prepare and reread rely on that index, and
    // prepare switches to page 1 for the notice.
    m_body->addWidget(m_view);
    m_notice = addNoticePage(m_body);
    return m_body;
}

// The two teams and their line colours.
QGroupBox *EntwicklungPage::buildTeamsGroup() {
    auto *vereine = new QGroupBox(QStringLiteral("Vereine"), this);
    auto *vGrid = new QGridLayout(vereine);
    m_cmbVereine1 = new QComboBox(vereine);
    m_cmbVereine1->setObjectName(QStringLiteral("cmbVereine1"));
    m_cmbVereine2 = new QComboBox(vereine);
    m_cmbVereine2->setObjectName(QStringLiteral("cmbVereine2"));
    m_clrB1 = new ColorPicker(kLine1, vereine);
    m_clrB1->setObjectName(QStringLiteral("clrB1"));
    m_clrB1->setToolTip(QStringLiteral("Linienfarbe des 1. Vereins"));
    m_clrB2 = new ColorPicker(kLine2, vereine);
    m_clrB2->setObjectName(QStringLiteral("clrB2"));
    m_clrB2->setToolTip(QStringLiteral("Linienfarbe des 2. Vereins"));
    m_chkVerein2 = new QCheckBox(QStringLiteral("&2. Verein"), vereine);
    m_chkVerein2->setObjectName(QStringLiteral("chkVerein2"));
    m_chkVerein2->setChecked(true);
    auto *label1 = new QLabel(QStringLiteral("&1. Verein"), vereine);
    label1->setBuddy(m_cmbVereine1);
    for (QComboBox *c : {m_cmbVereine1, m_cmbVereine2})
        c->setMinimumWidth(190);
    vGrid->addWidget(label1, 0, 0);
    vGrid->addWidget(m_clrB1, 0, 1, Qt::AlignRight);
    vGrid->addWidget(m_cmbVereine1, 1, 0, 1, 2);
    vGrid->addWidget(m_chkVerein2, 2, 0);
    vGrid->addWidget(m_clrB2, 2, 1, Qt::AlignRight);
    vGrid->addWidget(m_cmbVereine2, 3, 0, 1, 2);

    // These signals also fire when code clears or fills the boxes, which is why the slots test
    // m_filling.
    connect(m_cmbVereine1, &QComboBox::currentIndexChanged, this, &EntwicklungPage::cmbVereine1Change);
    connect(m_cmbVereine2, &QComboBox::currentIndexChanged, this, &EntwicklungPage::cmbVereine2Change);
    // clicked is not emitted by setChecked, unlike toggled, so setting the box from code does not
    // run the slot.
    connect(m_chkVerein2, &QCheckBox::clicked, this, &EntwicklungPage::chkVerein2Click);
    connect(m_clrB1, &ColorPicker::colorChanged, this, &EntwicklungPage::EntwicklungZeichnen);
    connect(m_clrB2, &ColorPicker::colorChanged, this, &EntwicklungPage::EntwicklungZeichnen);
    return vereine;
}

QGroupBox *EntwicklungPage::buildMatchdayGroup() {
    auto *spieltag = new QGroupBox(QStringLiteral("Spieltag"), this);
    auto *sRow = new QHBoxLayout(spieltag);
    m_cmbVon = new QComboBox(spieltag);
    m_cmbVon->setObjectName(QStringLiteral("cmbSpTagVon"));
    m_cmbBis = new QComboBox(spieltag);
    m_cmbBis->setObjectName(QStringLiteral("cmbSpTagBis"));
    auto *von = new QLabel(QStringLiteral("&von"), spieltag);
    von->setBuddy(m_cmbVon);
    auto *bis = new QLabel(QStringLiteral("b&is"), spieltag);
    bis->setBuddy(m_cmbBis);
    sRow->addWidget(von);
    sRow->addWidget(m_cmbVon, 1);
    sRow->addWidget(bis);
    sRow->addWidget(m_cmbBis, 1);

    connect(m_cmbVon, &QComboBox::currentIndexChanged, this, &EntwicklungPage::cmbSpTagChange);
    connect(m_cmbBis, &QComboBox::currentIndexChanged, this, &EntwicklungPage::cmbSpTagChange);
    return spieltag;
}

// The colours and direction of the chart's background gradient.
QGroupBox *EntwicklungPage::buildGradientGroup() {
    auto *verlauf = new QGroupBox(QStringLiteral("Farbverlauf"), this);
    auto *fGrid = new QGridLayout(verlauf);
    m_clrVStart = new ColorPicker(kGradientStart, verlauf);
    m_clrVStart->setObjectName(QStringLiteral("clrVStart"));
    m_clrVEnde = new ColorPicker(kGradientEnd, verlauf);
    m_clrVEnde->setObjectName(QStringLiteral("clrVEnde"));
    m_cmbVerlauf = new QComboBox(verlauf);
    m_cmbVerlauf->setObjectName(QStringLiteral("cmbVerlaufAusricht"));
    // applyGradient casts the index of this box to GradientDirection, so the names must come in
    // the order of the enumerators.
    m_cmbVerlauf->addItems(league::gradientDirectionNames());
    fGrid->addWidget(new QLabel(QStringLiteral("Start"), verlauf), 0, 0);
    fGrid->addWidget(m_clrVStart, 0, 1);
    fGrid->addWidget(new QLabel(QStringLiteral("Ende"), verlauf), 0, 2);
    fGrid->addWidget(m_clrVEnde, 0, 3);
    auto *ausricht = new QLabel(QStringLiteral("&Ausrichtung"), verlauf);
    ausricht->setBuddy(m_cmbVerlauf);
    fGrid->addWidget(ausricht, 1, 0, 1, 4);
    fGrid->addWidget(m_cmbVerlauf, 2, 0, 1, 4);

    // Connected after the directions are filled in: applyGradient draws the first one.
    connect(m_cmbVerlauf, &QComboBox::currentIndexChanged, this, &EntwicklungPage::cmbVerlaufAusrichtChange);
    connect(m_clrVStart, &ColorPicker::colorChanged, this, &EntwicklungPage::clrVChange);
    connect(m_clrVEnde, &ColorPicker::colorChanged, this, &EntwicklungPage::clrVChange);
    return verlauf;
}

// Saving, copying and printing the chart.
QGroupBox *EntwicklungPage::buildOutputGroup() {
    auto *ausgabe = new QGroupBox(QStringLiteral("speichern / drucken"), this);
    auto *aRow = new QHBoxLayout(ausgabe);
    QToolButton *save = actionButton(ausgabe, "btnBildSpeichern", QStringLiteral("Bild speichern"),
                                     QStyle::SP_DialogSaveButton);
    QToolButton *copy =
        actionButton(ausgabe, "btnZwischenAblage", QStringLiteral("Grafik in die Zwischenablage kopieren"),
                     QStyle::SP_FileDialogDetailedView);
    QToolButton *print =
        actionButton(ausgabe, "btnEntwickDruck", QStringLiteral("Tabellenentwicklung drucken"),
                     QStyle::SP_FileDialogContentsView);
    // prepare enables and disables the buttons through the indexes 0 to 2, so the list must keep
    // at least these three entries.
    m_actions = {save, copy, print};
    for (QToolButton *b : std::as_const(m_actions))
        aRow->addWidget(b);
    aRow->addStretch(1);

    connect(save, &QToolButton::clicked, this, &EntwicklungPage::btnBildSpeichernClick);
    connect(copy, &QToolButton::clicked, this, &EntwicklungPage::btnZwischenAblageClick);
    connect(print, &QToolButton::clicked, this, &EntwicklungPage::btnEntwickDruckClick);
    return ausgabe;
}

// An unknown number, such as team 2 in a plan with one team, gives an empty name instead of
// reading past the list.
QString EntwicklungPage::name(int team) const {
    return team >= 1 && team <= m_table.teams() ? m_table.names[team - 1] : QString();
}

// Starts the page afresh for a plan: teams 1 and 2, the default line colours and the full range of
// matchdays. The tick for the second team and the background stay as the user left them. m_filling
// is set while the boxes change, since their signals would otherwise redraw from half-filled boxes
// and emit firstTeamChosen.
void EntwicklungPage::prepare(const league::LoadedLeagueState &plan,
                              const QList<league::Vereine> &teamsByNumber) {
    m_plan = plan;
    m_first = 1;
    m_second = 2;
    m_filling = true;
    m_clrB1->setColor(kLine1);
    m_clrB2->setColor(kLine2);
    for (QComboBox *c : {m_cmbVereine1, m_cmbVereine2, m_cmbVon, m_cmbBis})
        c->clear();
    const Result<league::DevelopmentTable> table =
        league::EntwicklungLaden(plan.PlanID, plan.Vereine, plan.Spieltage, teamsByNumber);
    if (!table) {
        // No redraw follows on this path, so the old table and both lines are cleared by hand;
        // otherwise figures of the previous plan would remain.
        m_table = {};
        // Has to be reset before this early return as well, or the slots would go on ignoring the
        // user.
        m_filling = false;
        m_line1->clear();
        m_line2->clear();
        logFailure(lcUi, table.status());
        m_notice->setText(table.error());
        m_body->setCurrentIndex(1);
        for (QWidget *w :
             std::initializer_list<QWidget *>{m_cmbVereine1, m_cmbVereine2, m_chkVerein2, m_cmbVon, m_cmbBis,
                                              m_actions[0], m_actions[1], m_actions[2]})
            w->setEnabled(false);
        return;
    }
    m_table = table.value();
    for (QWidget *w : std::initializer_list<QWidget *>{m_cmbVereine1, m_cmbVereine2, m_chkVerein2, m_cmbVon,
                                                       m_cmbBis, m_actions[0], m_actions[1], m_actions[2]})
        w->setEnabled(true);
    // The loop above enabled this box regardless of the tick, so it is brought back in line with
    // it.
    m_cmbVereine2->setEnabled(m_chkVerein2->isChecked());
    m_body->setCurrentIndex(0);
    m_cmbVereine1->addItems(m_table.names);
    m_cmbVereine2->addItems(m_table.names);
    m_cmbVereine1->setMaxVisibleItems(std::max(1, m_cmbVereine1->count()));
    m_cmbVereine2->setMaxVisibleItems(std::max(1, m_cmbVereine2->count()));
    // Indexes 0 and 1 stand for teams 1 and 2, the values given to m_first and m_second above. The
    // slots do not set them here because m_filling is still true.
    m_cmbVereine1->setCurrentIndex(0);
    m_cmbVereine2->setCurrentIndex(1);
    for (int m = 1; m <= m_table.spieltage; ++m) {
        m_cmbVon->addItem(QString::number(m));
        m_cmbBis->addItem(QString::number(m));
    }
    // The range starts as the whole season: 34 matchdays give the indexes 0 and 33. Without
    // matchdays both boxes get -1, no selection.
    m_cmbVon->setCurrentIndex(m_table.spieltage > 0 ? 0 : -1);
    m_cmbBis->setCurrentIndex(m_table.spieltage - 1);
    // The position axis is set here alone; EntwicklungZeichnen adjusts just the matchday axis. 18
    // teams give the ticks 1 to 18.
    integerTicks(m_axisY, 1, m_table.teams());
    integerTicks(m_axisX, 1, std::max(1, m_table.spieltage));
    // Cleared before the call below, which returns at once while the flag is set.
    m_filling = false;
    EntwicklungZeichnen();
}

// Loads the figures of the same plan again and keeps the chosen teams, range and colours. Nothing
// happens before a plan is set or while the notice is shown; leaving the notice takes a new
// prepare.
void EntwicklungPage::reread(const QList<league::Vereine> &teamsByNumber) {
    if (m_plan.PlanID <= 0 || m_body->currentIndex() != 0)
        return;
    Result<league::DevelopmentTable> table =
        league::EntwicklungLaden(m_plan.PlanID, m_plan.Vereine, m_plan.Spieltage, teamsByNumber);
    // The chart shown stays; the next choice of the page reads again.
    if (!table)
        return logFailure(lcUi, table.status());
    m_table = std::move(table.value());
    EntwicklungZeichnen();
}

// The legend takes its texts from the series names, so these are renewed together with the title
// whenever a team changes.
void EntwicklungPage::setTitleAndNames() {
    m_line1->setName(name(m_first));
    m_line2->setName(name(m_second));
    m_chart->setTitle(league::developmentTitle(name(m_first), name(m_second), m_chkVerein2->isChecked()));
}

void EntwicklungPage::EntwicklungZeichnen() {
    if (m_filling || m_table.teams() == 0)
        return;
    const int von = m_cmbVon->currentIndex() + 1;
    // Keeps the range from running backwards even if the boxes disagree: indexes 4 and 2 mean
    // matchdays 5 and 3, and bis becomes 5.
    const int bis = std::max(von, m_cmbBis->currentIndex() + 1);
    integerTicks(m_axisX, von, bis);
    applyGradient();
    m_line1->setPen(QPen(m_clrB1->color(), 3));
    m_line2->setPen(QPen(m_clrB2->color(), 3));
    // The points are fetched without regard to von and bis; the axis range set above decides which
    // part of the line is visible.
    m_line1->replace(league::developmentPoints(m_table, m_first));
    const bool second = m_chkVerein2->isChecked();
    // Without the second team the series stays in the chart, attached to its axes, and just loses
    // its points. Ticking the box again needs no more than a redraw.
    m_line2->replace(second ? league::developmentPoints(m_table, m_second) : QList<QPointF>());
    setTitleAndNames();
    // A series without points still has its legend entry, so the marker is hidden separately.
    for (QLegendMarker *marker : m_chart->legend()->markers(m_line2))
        marker->setVisible(second);
}

// For a choice made outside the page. The blocker keeps cmbVereine1Change from running, so
// firstTeamChosen is not sent back and the chart is drawn once. A call with the team already shown
// returns early, which also ends an echo from a receiver of that signal.
void EntwicklungPage::setFirstTeam(int team) {
    if (team < 1 || team > m_table.teams() || team == m_first)
        return;
    const QSignalBlocker block(m_cmbVereine1);
    m_cmbVereine1->setCurrentIndex(team - 1);
    m_first = team;
    EntwicklungZeichnen();
}

void EntwicklungPage::cmbVereine1Change(int index) {
    // An index of -1 means that the box has no selection, for instance after clear; it must not
    // become team 0.
    if (m_filling || index < 0)
        return;
    m_first = index + 1;
    EntwicklungZeichnen();
    // Sent after the redraw, so a receiver finds the page already showing the new team.
    Q_EMIT firstTeamChosen(m_first);
}

void EntwicklungPage::cmbVereine2Change(int index) {
    if (m_filling || index < 0)
        return;
    m_second = index + 1;
    EntwicklungZeichnen();
}

void EntwicklungPage::chkVerein2Click() {
    // The selection and m_second survive while the box is disabled, so ticking it again brings
    // back the same team.
    m_cmbVereine2->setEnabled(m_chkVerein2->isChecked());
    EntwicklungZeichnen();
}

void EntwicklungPage::cmbSpTagChange() {
    // A "von" beyond "bis" moves "bis" along, so the axis never runs backwards.
    if (!m_filling && m_cmbBis->currentIndex() < m_cmbVon->currentIndex()) {
        // Without the blocker the change below would run this slot again and draw twice. The rule
        // also works from the other side: with von at 10, choosing 5 for bis puts bis back to 10.
        const QSignalBlocker block(m_cmbBis);
        m_cmbBis->setCurrentIndex(m_cmbVon->currentIndex());
    }
    EntwicklungZeichnen();
}

void EntwicklungPage::cmbVerlaufAusrichtChange(int) {
    applyGradient();
}

void EntwicklungPage::clrVChange() {
    applyGradient();
}

void EntwicklungPage::applyGradient() {
    using Dir = league::GradientDirection;
    const QColor start = m_clrVStart->color(), end = m_clrVEnde->color();
    // The linear and radial gradients keep their data in QGradient itself, so assigning them to
    // this base object loses nothing.
    QGradient gradient;
    // No selection (-1) counts as the first direction.
    switch (Dir(std::max(0, m_cmbVerlauf->currentIndex()))) {
    case Dir::BottomTop:
        // Coordinates are fractions of the chart's area with y pointing down, so this runs from
        // the bottom edge (y = 1) to the top (y = 0) and the start colour lies at the bottom.
        gradient = QLinearGradient(0, 1, 0, 0);
        break;
    case Dir::BottomLeft:
        gradient = QLinearGradient(0, 1, 1, 0);
        break;
    case Dir::Centre:
        // The corners lie about 0.707 from the centre, so with a radius of 0.75 they reach about
        // 94 % of the way to the end colour.
        gradient = QRadialGradient(0.5, 0.5, 0.75);
        break;
    case Dir::TopLeft:
        gradient = QLinearGradient(0, 0, 1, 1);
        break;
    case Dir::LeftRight:
        gradient = QLinearGradient(0, 0, 1, 0);
        break;
    case Dir::RightLeft:
        gradient = QLinearGradient(1, 0, 0, 0);
        break;
    case Dir::TopBottom:
        gradient = QLinearGradient(0, 0, 0, 1);
        break;
    }
    // Must follow the switch, because the assignments there replace the whole gradient including
    // its mode. Without this mode the 0 to 1 coordinates would be read as drawing units and the
    // blend would be squeezed into a corner.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    m_chart->setBackgroundBrush(QBrush(gradient));
    m_chart->setBackgroundVisible(true);
}

QImage EntwicklungPage::chartImage() const {
    // A page never shown has no size of its own; the image gets one a printout can use.
    if (!m_view->isVisible() && m_view->width() < 600)
        m_view->resize(900, 560);
    // grab also renders a hidden widget. The picture has the size of the view, so it varies with
    // the window.
    return m_view->grab().toImage();
}

QImage EntwicklungPage::printImage() const {
    // Laid out once at a size that suits a landscape page, whatever the window's size, then restored.
    const QSizeF shown = m_chart->size();
    const QSize size(1000, 540);
    m_chart->resize(size);
    // A resize leaves the new layout to the event loop. activate carries it out now, so the render
    // below does not draw the old arrangement.
    if (m_chart->layout())
        m_chart->layout()->activate();
    QImage image(size, QImage::Format_RGB32);
    // The pixels of a new QImage are uninitialised, so the fill is needed wherever the chart does
    // not paint.
    image.fill(Qt::white);
    {
        // The inner block destroys the painter, which ends painting before the image is returned.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The source starts at the chart's place in the scene and has the same size as the target,
        // so nothing is scaled or shifted.
        m_chart->scene()->render(&painter, QRectF(QPointF(0, 0), size), QRectF(m_chart->pos(), size));
    }
    // This is the same chart the window shows, so its size and layout are put back before the next
    // repaint.
    m_chart->resize(shown);
    if (m_chart->layout())
        m_chart->layout()->activate();
    return image;
}

void EntwicklungPage::btnZwischenAblageClick() {
    QGuiApplication::clipboard()->setImage(chartImage());
    information(this, league::DevelopmentTexts::copyCaption, league::DevelopmentTexts::copied);
}

void EntwicklungPage::btnBildSpeichernClick() {
    QString file = Dialogs::instance().saveFileName(
        this, league::DevelopmentTexts::saveCaption, m_session.folders().programDir,
        QStringLiteral("PNG-Bilder (*.png);;JPEG-Bilder (*.jpg);;Bitmap-Bilder (*.bmp)"));
    // An empty name means that the dialog was cancelled.
    if (file.isEmpty())
        return;
    QString suffix = QFileInfo(file).suffix().toLower();
    // The suffix decides the format, not the filter picked in the dialog. "liga" becomes
    // "liga.png", and "liga.v2" becomes "liga.v2.png" because "v2" is none of the known ones.
    if (suffix != QLatin1String("png") && suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg") &&
        suffix != QLatin1String("bmp")) {
        file += QStringLiteral(".png");
        suffix = QStringLiteral("png");
    }
    const QByteArray format =
        suffix == QLatin1String("jpeg") ? QByteArray("JPG") : suffix.toUpper().toLatin1();
    // For PNG the quality value steers compression, not fidelity, so -1 leaves it at the default;
    // JPEG is saved at 92 of 100.
    if (!chartImage().save(file, format.constData(), suffix == QLatin1String("png") ? -1 : 92))
        error(this, league::DevelopmentTexts::saveCaption,
              QStringLiteral("Das Bild kann nicht gespeichert werden:\n") + QDir::toNativeSeparators(file));
}

void EntwicklungPage::btnEntwickDruckClick() {
    // Folder and file name are joined without a separator, so tempDbDir has to end with one. The
    // next printout overwrites the file.
    const QString image = m_session.folders().tempDbDir + QStringLiteral("x.png");
    // The lambda holds image by reference, so it may run only while this method is still active.
    runReport(this, league::DevelopmentTexts::printCaption, [&]() -> Result<PreparedReport> {
        // The report receives the path of the picture, so the file has to be written before the
        // report is prepared. If that fails, the message is returned in place of a report.
        if (!printImage().save(image, "PNG"))
            return Status::failure(QStringLiteral("Das Bild des Diagramms kann nicht gespeichert werden:\n") +
                                   QDir::toNativeSeparators(image));
        return league::entwicklungDruckVorbereiten(m_session.reportContext(), image, m_plan.Bezeichnung,
                                                   m_plan.Spielzeit);
    });
}

} // namespace kb::ui
