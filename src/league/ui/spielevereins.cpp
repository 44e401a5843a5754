/*
 * Shows one club's games of a season in a modal dialog, prints them and exports them as a calendar
 * file. A new season resets the date range and refills the leagues, a new league checks whether
 * the own club plays there, and both lead to SpieleListen, which builds a filter from the controls
 * and hands the result to the model. m_shownNr and m_shownName say whose games are listed and must
 * be settled before listing. m_games is the result that printout and export share. While code
 * fills the combo boxes, their change signals are blocked or not yet connected.
 */
#include "spielevereins.h"

#include "core/clock.h"
#include "core/folders.h"
#include "league/spieleics.h"
#include "masterdata/clubdata.h"
#include "report/reportoutput.h"
#include "report/ui/reportpreview.h"
#include "session/session.h"
#include "widgets/dateedit.h"
#include "widgets/dialogs.h"
#include "widgets/shippedfiles.h"
#include "widgets/toolbar.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kb::ui {

using league::ClubGamesTexts::caption;

// The list of games: league, date, time, matchday, home, away, result, and three hidden columns
// (empty, home and away score codes).
class TPBSpVerein::GamesModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // The list is swapped inside a model reset, so the view rereads the row count and drops its
    // selection. Without the reset the view could ask for rows that no longer exist. The dialog
    // keeps its own m_games for printing and export, so both have to be set together, as
    // SpieleListen does.
    void setGames(const QList<league::ClubGame> &games) {
        beginResetModel();
        m_games = games;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(m_games.size());
    }
    // Columns 0 to 6 are visible, 7 to 9 are hidden by buildGamesGrid. A further visible column
    // needs a change here, in the headings, in data and in the widths of the grid.
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 10; }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        static const char *const headings[] = {"Staffel", "Datum", "Zeit", "Tag", "Heim", "Gast", "Erg."};
        // Only the seven visible columns have a caption. Other sections, the row header and other
        // roles go to the base class, which answers the display role with the section number plus
        // one.
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 7)
            return QString::fromUtf8(headings[section]);
        return QAbstractTableModel::headerData(section, o, role);
    }
    QVariant data(const QModelIndex &index, int role) const override {
        // Turns away indexes that are out of range, come from another model or have a parent, so
        // the at() below gets only rows that exist in m_games.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const int c = index.column();
        if (role == Qt::TextAlignmentRole)
            return int((c == 1 || c == 2 || c == 3 || c == 6 ? Qt::AlignHCenter : Qt::AlignLeft) |
                       Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        const league::ClubGame &g = m_games.at(index.row());
        switch (c) {
        case 0:
            return g.staffel;
        case 1:
            return g.datumText();
        case 2:
            return g.zeit;
        case 3:
            return QString::number(g.spieltag);
        case 4:
            return g.heim;
        case 5:
            return g.ausw;
        case 6:
            return g.erg;
        case 8:
            return QString::number(g.toreV1);
        case 9:
            return QString::number(g.toreV2);
        default:
            return QString();
        }
    }

private:
    QList<league::ClubGame> m_games;
};

namespace {

// The standard icon is used only when no resource is given; btnHilfe passes both, so its standard
// icon is ignored. The minimum width is the text plus 12 pixels but not below 56: a text of 30
// pixels gives 56, one of 70 gives 82.
QToolButton *toolButton(ToolGroup *group, const char *name, const QString &text, const QString &hint,
                        QStyle::StandardPixmap icon, const QString &resource = QString(),
                        const QKeySequence &key = {}) {
    QToolButton *b = group->addButton(QLatin1String(name), text, hint, resource, key);
    if (resource.isEmpty())
        b->setIcon(group->style()->standardIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setMinimumWidth(std::max(56, b->fontMetrics().horizontalAdvance(text) + 12));
    return b;
}

} // namespace

// The dialog is a local object and exec blocks until it closes, so parent and session have to stay
// alive only for this call.
void showSpieleVerein(QWidget *parent, Session &session) {
    TPBSpVerein window(session, parent);
    window.exec();
}

// Members are initialised in the order of the header, so m_clubNr is already trimmed when
// m_shownNr copies it. The pointers to the controls have no value until the build methods have
// run. openLatestSeason therefore comes after all five: it reads the side buttons and date fields
// and may show the team panel.
TPBSpVerein::TPBSpVerein(Session &session, QWidget *parent)
    : QDialog(parent), m_session(session), m_clubNr(session.club().club.number.trimmed()),
      m_clubName(session.club().club.name), m_shownNr(m_clubNr), m_shownName(m_clubName),
      m_model(new GamesModel(this)) {
    setObjectName(QStringLiteral("TPBSpVerein"));
    setWindowTitle(caption);

    QWidget *bar = buildToolBar();
    QGridLayout *choices = buildChoices();
    QLabel *text = buildCaption();
    QWidget *noClub = buildNoClubPanel();
    QTableView *games = buildGamesGrid();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(bar);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(10, 6, 10, 0);
    body->addLayout(choices);
    // While hidden, the panel takes no room, and the caption moves up to the choices.
    body->addWidget(noClub);
    body->addWidget(text);
    body->addWidget(games, 1);
    layout->addLayout(body, 1);
    resize(920, 600);

    openLatestSeason();
    // Connected after the opening, which has filled the lists and shown the games itself.
    connect(m_cmbSaison, &QComboBox::currentIndexChanged, this, &TPBSpVerein::cmbSaisonChange);
    connect(m_cmbStaffel, &QComboBox::currentIndexChanged, this, &TPBSpVerein::cmbStaffelChange);
    connect(m_cmbMannschaft, &QComboBox::currentIndexChanged, this, &TPBSpVerein::cmbMannschaftChange);
}

QWidget *TPBSpVerein::buildToolBar() {
    auto *bar = new ToolBarPanel(this);
    ToolGroup *druck = bar->addGroup(QStringLiteral("Drucken"));
    QToolButton *btnDruck =
        toolButton(druck, "btnDruck", QStringLiteral("&drucken"), QStringLiteral("die Spiele drucken"),
                   QStyle::SP_FileDialogContentsView);
    QToolButton *btnKalender = toolButton(druck, "btnKalender", QStringLiteral("&Kalender"),
                                          QStringLiteral("die Spiele als Kalenderdatei (.ics) speichern"),
                                          QStyle::SP_DialogSaveButton);
    ToolGroup *ausgabe = bar->addGroup(QStringLiteral("Ausgabe"));
    m_btnGesamt = toolButton(ausgabe, "btnGesamt", QStringLiteral("&alle"), QStringLiteral("alle Spiele"),
                             QStyle::SP_FileDialogListView);
    m_btnHeim = toolButton(ausgabe, "btnHeim", QStringLiteral("H&eim"), QStringLiteral("Heimspiele"),
                           QStyle::SP_DirHomeIcon);
    m_btnAusw = toolButton(ausgabe, "btnAusw", QStringLiteral("A&uswärts"), QStringLiteral("Auswärtsspiele"),
                           QStyle::SP_ArrowForward);
    // Exclusive, so one of the three sides is on at a time. side() relies on this: it tests Heim
    // and Auswärts and takes everything else as all games.
    m_sides = new QButtonGroup(this);
    m_sides->setExclusive(true);
    for (QToolButton *b : {m_btnGesamt, m_btnHeim, m_btnAusw}) {
        b->setCheckable(true);
        m_sides->addButton(b);
    }
    // setChecked emits no clicked signal, so nothing is listed yet; the first listing comes from
    // openLatestSeason.
    m_btnGesamt->setChecked(true);
    ToolGroup *programm = bar->addGroup(QStringLiteral("Programm"));
    QToolButton *btnHilfe = toolButton(programm, "btnHilfe", QStringLiteral("Hilfe"), QStringLiteral("Hilfe"),
                                       QStyle::SP_DialogHelpButton, QStringLiteral(":/icons/hilfe.png"),
                                       QKeySequence(Qt::Key_F1));
    QToolButton *btnEnde = toolButton(programm, "btnEnde", QStringLiteral("&Ende"),
                                      QStringLiteral("Fenster schließen"), QStyle::SP_DialogCloseButton);
    bar->addStretch();

    connect(btnDruck, &QToolButton::clicked, this, &TPBSpVerein::btnDruckClick);
    connect(btnKalender, &QToolButton::clicked, this, &TPBSpVerein::btnKalenderClick);
    connect(m_btnGesamt, &QToolButton::clicked, this, &TPBSpVerein::btnGesamtClick);
    connect(m_btnHeim, &QToolButton::clicked, this, &TPBSpVerein::btnHeimClick);
    connect(m_btnAusw, &QToolButton::clicked, this, &TPBSpVerein::btnAuswClick);
    connect(btnHilfe, &QToolButton::clicked, this, &TPBSpVerein::btnHilfeClick);
    connect(btnEnde, &QToolButton::clicked, this, &TPBSpVerein::btnEndeClick);
    return bar;
}

// Season, league and date range, each under its caption.
QGridLayout *TPBSpVerein::buildChoices() {
    auto *choices = new QGridLayout;
    m_cmbSaison = new QComboBox(this);
    m_cmbSaison->setObjectName(QStringLiteral("cmbSaison"));
    m_cmbSaison->setMinimumWidth(120);
    m_cmbStaffel = new QComboBox(this);
    m_cmbStaffel->setObjectName(QStringLiteral("cmbStaffel"));
    m_cmbStaffel->setMinimumWidth(260);
    m_datVon = new DateEdit(this);
    m_datVon->setObjectName(QStringLiteral("cmbDatVon"));
    m_datBis = new DateEdit(this);
    m_datBis->setObjectName(QStringLiteral("cmbDatBis"));
    // Puts the caption into row 0 and its field into row 1 of the same column. The buddy lets the
    // mnemonic of the label, such as Alt+S for "&Spielzeit", move the focus to the field.
    const auto labelled = [&](const QString &text, QWidget *buddy, int column) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        choices->addWidget(l, 0, column);
        choices->addWidget(buddy, 1, column);
    };
    labelled(QStringLiteral("&Spielzeit"), m_cmbSaison, 0);
    labelled(QStringLiteral("S&taffel"), m_cmbStaffel, 1);
    labelled(QStringLiteral("Dat&um"), m_datVon, 2);
    labelled(QStringLiteral("&bis"), m_datBis, 3);
    // Column 4 holds no widget and takes the spare width, which keeps the four fields together on
    // the left.
    choices->setColumnStretch(4, 1);

    connect(m_datVon, &DateEdit::editingFinished, this, &TPBSpVerein::cmbDatVonExit);
    connect(m_datBis, &DateEdit::editingFinished, this, &TPBSpVerein::cmbDatBisExit);
    // A day picked in one calendar leads on to the other field.
    connect(m_datVon, &DateEdit::dayPicked, m_datBis, [this] { m_datBis->lineEdit()->setFocus(); });
    connect(m_datBis, &DateEdit::dayPicked, m_datVon, [this] { m_datVon->lineEdit()->setFocus(); });
    return choices;
}

// What is listed, in bold blue above the games.
QLabel *TPBSpVerein::buildCaption() {
    m_lblText = new QLabel(this);
    m_lblText->setObjectName(QStringLiteral("lblText"));
    QFont f = m_lblText->font();
    f.setBold(true);
    // Relative to the inherited font, so 10 points become 11.5.
    f.setPointSizeF(f.pointSizeF() * 1.15);
    m_lblText->setFont(f);
    m_lblText->setStyleSheet(QStringLiteral("color: blue;"));
    return m_lblText;
}

QWidget *TPBSpVerein::buildNoClubPanel() {
    // Shown when the club number matches no team of the chosen leagues: why the list is empty, and
    // the teams of those leagues to pick from.
    auto *keinVerein = new QFrame(this);
    keinVerein->setObjectName(QStringLiteral("pnlKeinVerein"));
    keinVerein->setFrameShape(QFrame::StyledPanel);
    auto *keinVereinRow = new QHBoxLayout(keinVerein);
    keinVereinRow->setContentsMargins(8, 6, 8, 6);
    m_lblKeinVerein = new QLabel(keinVerein);
    m_lblKeinVerein->setObjectName(QStringLiteral("lblKeinVerein"));
    m_lblKeinVerein->setWordWrap(true);
    m_cmbMannschaft = new QComboBox(keinVerein);
    m_cmbMannschaft->setObjectName(QStringLiteral("cmbMannschaft"));
    m_cmbMannschaft->setMinimumContentsLength(28);
    // The width follows the 28 characters set above and not the longest entry, so a long team name
    // does not widen the window.
    m_cmbMannschaft->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cmbMannschaft->setToolTip(QStringLiteral("die Spiele dieser Mannschaft anzeigen"));
    m_lblKeinVerein->setBuddy(m_cmbMannschaft);
    keinVereinRow->addWidget(m_lblKeinVerein, 1);
    keinVereinRow->addWidget(m_cmbMannschaft);
    // Stays hidden until checkOwnClub finds teams without the own club among them.
    keinVerein->setVisible(false);
    m_pnlKeinVerein = keinVerein;
    return keinVerein;
}

QTableView *TPBSpVerein::buildGamesGrid() {
    m_lb = new QTableView(this);
    m_lb->setObjectName(QStringLiteral("LB"));
    // The model has to be set before the widths and hidden columns below: until then the header
    // has no sections they could apply to.
    m_lb->setModel(m_model);
    m_lb->verticalHeader()->hide();
    m_lb->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_lb->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lb->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lb->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lb->setAlternatingRowColors(true);
    const int widths[] = {220, 86, 56, 40, 190, 190, 60};
    for (int c = 0; c < 7; ++c)
        m_lb->setColumnWidth(c, widths[c]);
    for (int c = 7; c <= 9; ++c)
        m_lb->setColumnHidden(c, true);
    m_lb->horizontalHeader()->setStretchLastSection(true);
    return m_lb;
}

// The seasons, the latest chosen, its date range, then the leagues and the games.
void TPBSpVerein::openLatestSeason() {
    const Result<QStringList> seasons = league::clubSeasons();
    // After a failed query the box stays empty, and the window goes on as if there were no season.
    if (!seasons)
        error(this, caption, seasons);
    else
        m_cmbSaison->addItems(seasons.value());
    if (m_cmbSaison->count() > 0) {
        m_cmbSaison->setCurrentIndex(0);
    } else {
        // The disabled season box is the mark for "no season". StaffelListe, checkOwnClub and
        // SpieleListen test it before they query anything.
        m_cmbSaison->setEnabled(false);
        m_cmbStaffel->setEnabled(false);
    }
    // Has to come before StaffelListe, which already lists games and takes the dates from the
    // fields.
    setSeasonRange();
    StaffelListe();
    updateCaption();
}

// The controls and the model are children of the dialog, so Qt deletes them with it.
TPBSpVerein::~TPBSpVerein() = default;

// The region is asked for at each showing, so the marked holidays follow the session's setting at
// that time.
void TPBSpVerein::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    MarkHolidays(m_datVon, m_session.holidayRegion());
    MarkHolidays(m_datBis, m_session.holidayRegion());
    updateCaption();
}

league::GameSide TPBSpVerein::side() const {
    if (m_btnHeim->isChecked())
        return league::GameSide::Heim;
    if (m_btnAusw->isChecked())
        return league::GameSide::Ausw;
    return league::GameSide::Alle;
}

// Reads m_shownName and the checked side button, so it has to run again after either of them
// changes.
void TPBSpVerein::updateCaption() {
    m_lblText->setText(m_shownName + QStringLiteral(" - ") + league::sideText(side()));
}

// Replaces both dates, including those the user has typed.
void TPBSpVerein::setSeasonRange() {
    const auto [von, bis] = league::seasonRange(m_cmbSaison->currentText());
    m_datVon->setDate(von);
    m_datBis->setDate(bis);
}

void TPBSpVerein::StaffelListe() {
    {
        // clear and addItem change the current index, and each such change would start
        // cmbStaffelChange on a half-filled list. The block ends with the braces, and the check
        // and the listing then run once.
        const QSignalBlocker block(m_cmbStaffel);
        m_cmbStaffel->clear();
        // Entry 0 carries plan number 0, which stands for all leagues of the season. It is present
        // even when the league query fails or there is no season, so SpieleListen finds a current
        // entry.
        m_cmbStaffel->addItem(QStringLiteral("alle"), 0);
        m_cmbStaffel->setCurrentIndex(0);
        if (m_cmbSaison->isEnabled()) {
            const Result<QList<league::LeagueChoice>> leagues =
                league::seasonLeagues(m_cmbSaison->currentText());
            if (!leagues)
                error(this, caption, leagues);
            else
                for (const league::LeagueChoice &l : leagues.value())
                    m_cmbStaffel->addItem(l.name, l.id);
        }
    }
    // Has to precede the listing, because it sets m_shownNr, the club number of the filter, back
    // to the own club.
    checkOwnClub();
    SpieleListen();
    updateCaption();
}

// Decides whether the team panel is needed. A team picked earlier is dropped first, so the own
// club is shown again after each change of season or league. The panel appears only when teams
// were found and none has the own number. Without teams, also after a failed query, there is
// nothing to pick and it is hidden.
void TPBSpVerein::checkOwnClub() {
    m_shownNr = m_clubNr;
    m_shownName = m_clubName;
    QList<league::TeamChoice> teams;
    if (m_cmbSaison->isEnabled() && m_cmbStaffel->count() > 0) {
        const int planId = m_cmbStaffel->currentIndex() > 0 ? m_cmbStaffel->currentData().toInt() : 0;
        const Result<QList<league::TeamChoice>> found =
            league::seasonTeams(m_cmbSaison->currentText(), planId);
        if (!found)
            error(this, caption, found);
        else
            teams = found.value();
    }
    // The numbers are compared as text, so "0123" and "123" are different clubs here.
    const bool ownClubPlays = std::any_of(
        teams.cbegin(), teams.cend(), [this](const league::TeamChoice &t) { return t.stammNr == m_clubNr; });
    // Refilling the box would otherwise start cmbMannschaftChange and a listing of its own; the
    // callers list the games once this method is done.
    const QSignalBlocker block(m_cmbMannschaft);
    m_cmbMannschaft->clear();
    if (teams.isEmpty() || ownClubPlays) {
        m_pnlKeinVerein->setVisible(false);
        return;
    }
    const QString leagueName = m_cmbStaffel->currentIndex() > 0 ? m_cmbStaffel->currentText() : QString();
    m_lblKeinVerein->setText(league::ClubGamesTexts::keinTeam(m_clubNr, leagueName));
    m_cmbMannschaft->addItem(league::ClubGamesTexts::mannschaftWaehlen);
    for (const league::TeamChoice &t : std::as_const(teams)) {
        // The entry shows name and number together, the item data keeps them apart: the number in
        // the user role for the filter, the bare name one role higher for the caption, the
        // printout and the calendar.
        m_cmbMannschaft->addItem(t.name + QStringLiteral(" (") + t.stammNr + u')', t.stammNr);
        m_cmbMannschaft->setItemData(m_cmbMannschaft->count() - 1, t.name, Qt::UserRole + 1);
    }
    m_cmbMannschaft->setCurrentIndex(0);
    m_pnlKeinVerein->setVisible(true);
}

// Entry 0 is the prompt and not a team, so it leads back to the own club, as does -1. Number and
// name change as a pair; otherwise the caption would name another team than the one listed.
void TPBSpVerein::cmbMannschaftChange(int index) {
    if (index > 0) {
        m_shownNr = m_cmbMannschaft->itemData(index).toString();
        m_shownName = m_cmbMannschaft->itemData(index, Qt::UserRole + 1).toString();
    } else {
        m_shownNr = m_clubNr;
        m_shownName = m_clubName;
    }
    SpieleListen();
    updateCaption();
}

void TPBSpVerein::SpieleListen() {
    if (m_cmbStaffel->count() == 0)
        return;
    if (m_cmbStaffel->currentIndex() < 0)
        m_cmbStaffel->setCurrentIndex(0);
    if (!m_cmbSaison->isEnabled()) {
        // No season of any league or cup: nothing to list.
        m_games.clear();
        m_model->setGames(m_games);
        return;
    }
    league::ClubGamesFilter filter;
    filter.clubNr = m_shownNr;
    filter.planId = m_cmbStaffel->currentData().toInt();
    filter.side = side();
    filter.von = m_datVon->date();
    filter.bis = m_datBis->date();
    // The comparison needs two valid dates. The start date stays, the end date is corrected in its
    // field, and the corrected range takes effect with the next listing.
    if (filter.von.isValid() && filter.bis.isValid() && filter.bis < filter.von) {
        warning(this, QString(), league::ClubGamesTexts::bisVorVon);
        m_datBis->setDate(league::correctedBis(filter.von));
        filter.von = filter.bis = QDate(); // this listing runs without a date condition
    }
    const Result<QList<league::ClubGame>> games = league::SpieleListen(filter);
    // After a failure the list is emptied before the message appears, so no games of an earlier
    // filter stay on screen or reach the printout.
    m_games = games ? games.value() : QList<league::ClubGame>();
    m_model->setGames(m_games);
    if (!games)
        error(this, caption, games);
}

// Resets all that depends on the season: the dates, the league, which goes back to "alle", and a
// picked team.
void TPBSpVerein::cmbSaisonChange(int) {
    setSeasonRange();
    StaffelListe();
    updateCaption();
}

// The date range stays, unlike after a change of season.
void TPBSpVerein::cmbStaffelChange(int) {
    checkOwnClub();
    SpieleListen();
    updateCaption();
}

// A checkable button is already checked when clicked is emitted, so this slot and the next two
// need no argument: caption and filter get the new side from side().
void TPBSpVerein::btnGesamtClick() {
    updateCaption();
    SpieleListen();
}

void TPBSpVerein::btnHeimClick() {
    updateCaption();
    SpieleListen();
}

void TPBSpVerein::btnAuswClick() {
    updateCaption();
    SpieleListen();
}

// Serves both date fields. With an empty field, or one that CheckDateField rejects, nothing is
// listed and the previous games stay. Whichever field was left, only the end date is moved: from
// 10 March to 1 March keeps 10 March as its start.
void TPBSpVerein::dateExit(bool von) {
    DateEdit *field = von ? m_datVon : m_datBis;
    if (field->isEmpty() || !CheckDateField(field))
        return;
    const QDate from = m_datVon->date(), to = m_datBis->date();
    // Corrected here without a warning: the user sees the new date at once.
    if (from.isValid() && to.isValid() && from > to)
        m_datBis->setDate(league::correctedBis(from));
    SpieleListen();
}

void TPBSpVerein::cmbDatVonExit() {
    dateExit(true);
}

void TPBSpVerein::cmbDatBisExit() {
    dateExit(false);
}

// Describes the choices at the moment of the call; the league stays empty for "alle".
QString TPBSpVerein::bemerk() const {
    const QString league = m_cmbStaffel->currentIndex() > 0 ? m_cmbStaffel->currentText() : QString();
    return league::bemerkText(m_cmbSaison->currentText(), league, side(), m_datVon->text(), m_datBis->text());
}

void TPBSpVerein::btnDruckClick() {
    if (m_games.isEmpty())
        return error(this, league::ClubGamesTexts::keineDatenTitel, league::ClubGamesTexts::keineDaten);
    const QList<league::ClubGame> games = m_games;
    const QString remark = bemerk();
    // The lambda refers to the two locals, so it may run only until this slot returns. They are
    // copies, which keeps games and remark as they were at the click.
    runReport(this, caption, [&] {
        return league::spvDruckVorbereiten(m_session.reportContext(), games, m_shownName, remark);
    });
}

void TPBSpVerein::btnKalenderClick() {
    if (m_games.isEmpty())
        return error(this, league::ClubGamesTexts::keineDatenTitel, league::ClubGamesTexts::keineDaten);
    // The export folder with a name that says whose games of which season the file holds.
    const QString proposed =
        m_session.folders().exportDir + league::icsFileName(m_shownName, m_cmbSaison->currentText(), side());
    QString file =
        Dialogs::instance().saveFileName(this, league::IcsTexts::caption, proposed, league::IcsTexts::filter);
    if (file.isEmpty())
        return;
    // Any other ending is kept and the suffix added: "heim" becomes "heim.ics" and "heim.txt"
    // becomes "heim.txt.ics", while "heim.ICS" stays as it is.
    if (QFileInfo(file).suffix().compare(QLatin1String("ics"), Qt::CaseInsensitive) != 0)
        file += QStringLiteral(".ics");
    // Exports the games as listed, so side, league and date range apply to the calendar too.
    const Result<league::IcsCalendar> written =
        league::writeSpieleIcs(file, m_games, m_shownName, Clock::now());
    if (!written)
        return error(this, league::IcsTexts::caption, written);
    information(this, league::IcsTexts::caption,
                league::IcsTexts::written(written->events, written->skipped, file));
}

void TPBSpVerein::btnHilfeClick() {
    openHelpTopic(this, m_session.folders(), 360);
}

void TPBSpVerein::btnEndeClick() {
    close();
}

} // namespace kb::ui
