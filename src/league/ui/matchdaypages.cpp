/*
 * Builds three pages for one matchday (result entry, fixtures, standings) and keeps them in step
 * with the database. read() gathers everything into a Content; fill() clears the pages and shows
 * it, while refill() refreshes pages in use without losing typed input. Each results row carries
 * both its current cells and the texts it was loaded with. changedResults() compares the two to
 * find what must be saved, and keepTyped() or takeStored() settles a game whose stored result has
 * changed meanwhile. ResultDelegate turns key presses into cell texts and reports them through
 * resultKeyAccepted().
 */
#include "matchdaypages.h"

#include "core/calendar.h"
#include "core/changelog.h"
#include "league/leaguestate.h"
#include "league/matchday.h"
#include "league/matchdayview.h"
#include "league/results.h"
#include "league/standings.h"
#include "league/standingsnotes.h"
#include "league/tiebreak.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace kb::ui {

// A read-only or partly editable grid of texts with row colours and per-column alignment.
class GridModel : public QAbstractTableModel {
public:
    // One line of a grid: texts and colours for the view, plus bookkeeping that only the results
    // grid fills. The view sees the bookkeeping only through ruling (entry colour) and changedBy
    // (tooltip).
    struct Row {
        QStringList cells;
        QColor foreground = Qt::black;
        QColor background; // invalid: the grid's own colour
        QString toolTip;
        // Results grid: the stored game, its name in messages, the cells as filled in, the stored
        // result then, and who changed it last (shown over the result cells).
        int zaehler = 0, spielNr = 0;
        // heim and gast are the goal cells as loaded, the baseline for detecting typed input;
        // heimName and gastName are the teams' names. seen must stay the stored result the user
        // was shown, because it goes along with the save.
        QString label, heim, gast, heimName, gastName, seen, changedBy;
        bool ruling = false;
    };

    // The number of headers fixes the number of columns, so each row needs as many cells, and the
    // alignment list one entry per column.
    GridModel(QStringList headers, QList<Qt::Alignment> alignment, QObject *parent)
        : QAbstractTableModel(parent), m_headers(std::move(headers)), m_alignment(std::move(alignment)) {}

    // The fixtures and standings grids leave both lists empty, which makes them read-only and
    // untinted.
    QList<int> editable;     // columns that can be edited
    QList<int> tinted;       // columns drawn on the entry colour
    QColor tint, rulingTint; // entry colour of normal and of ruled games

    // Direct access for changing the bookkeeping fields. It sends no dataChanged and checks no
    // range, so displayed texts go through setCell() and the caller must pass an existing row.
    Row &row(int row) { return m_rows[row]; }
    void setRows(QList<Row> rows) {
        // A reset makes an attached view drop its current cell and any open editor, which is why
        // refreshes during input prefer replaceRow().
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const QList<Row> &rows() const { return m_rows; }
    // Puts one row in place of another; the cells are told one by one, so that an editor open on
    // one of them shows the new text.
    void replaceRow(int row, Row value) {
        // A row outside the grid is ignored; otherwise the bookkeeping fields are replaced along
        // with the texts.
        if (row < 0 || row >= m_rows.size())
            return;
        m_rows[row] = std::move(value);
        for (int c = 0; c < m_headers.size(); ++c)
            Q_EMIT dataChanged(index(row, c), index(row, c));
    }
    // New rows of a grid only read: in place when their number is the same, so the view keeps its
    // place; else the grid starts anew.
    void updateRows(QList<Row> rows) {
        // The number of rows alone decides here, not which games or teams they hold. That is
        // enough for grids without input; refill() compares the games themselves for the results
        // grid.
        if (rows.size() != m_rows.size())
            return setRows(std::move(rows));
        for (int r = 0; r < rows.size(); ++r)
            replaceRow(r, std::move(rows[r]));
    }
    void setCell(int row, int column, const QString &text) {
        // An unchanged text sends no signal, so writing the same value again causes no repaint.
        // The column is not checked and must exist in the row.
        if (row < 0 || row >= m_rows.size() || m_rows[row].cells[column] == text)
            return;
        m_rows[row].cells[column] = text;
        Q_EMIT dataChanged(index(row, column), index(row, column));
    }
    // Gives an empty string for a row or column that does not exist, so callers need no range
    // check.
    QString cell(int row, int column) const { return m_rows.value(row).cells.value(column); }

    int rowCount(const QModelIndex &parent = {}) const override {
        // Cells of a flat table have no children, so a valid parent must report zero rows; the
        // same goes for columns.
        return parent.isValid() ? 0 : m_rows.size();
    }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : m_headers.size();
    }
    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid())
            return {};
        const Row &r = m_rows[index.row()];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // Display and editing use the same text, so an editor opens with exactly what the cell
            // shows.
            return r.cells.value(index.column());
        case Qt::ForegroundRole:
            return r.foreground;
        case Qt::BackgroundRole:
            // The entry colour goes before the row's own background. In the results grid, columns
            // 5 to 7 therefore stay tinted whatever the row holds.
            if (tinted.contains(index.column()))
                return r.ruling ? rulingTint : tint;
            return r.background.isValid() ? QVariant(r.background) : QVariant();
        case Qt::TextAlignmentRole:
            return int(m_alignment.value(index.column()) | Qt::AlignVCenter);
        case Qt::ToolTipRole: {
            QString tip = r.toolTip;
            // The last change is added on the tinted cells only. A ruled game shows the ruling
            // text there first, then the change on a new line; elsewhere in the row just the
            // ruling text appears.
            if (tinted.contains(index.column()) && !r.changedBy.isEmpty())
                tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + r.changedBy;
            return tip.isEmpty() ? QVariant() : QVariant(tip);
        }
        default:
            return {};
        }
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override {
        // Commits from an editor arrive here. Columns not listed as editable are refused, matching
        // flags().
        if (!index.isValid() || role != Qt::EditRole || !editable.contains(index.column()))
            return false;
        setCell(index.row(), index.column(), value.toString());
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (index.isValid() && editable.contains(index.column()))
            f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= m_headers.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_headers[section];
        if (role == Qt::TextAlignmentRole)
            return int(m_alignment.value(section) | Qt::AlignVCenter);
        return {};
    }

private:
    QStringList m_headers;
    QList<Qt::Alignment> m_alignment;
    QList<Row> m_rows;
};

namespace {

// Column numbers of the results grid. The order must match the headers, widths and alignment
// letters in buildResultsPage() and the cell list in read(); a column moved in one place must move
// in all of them.
enum ResultColumn {
    ColNr,
    ColDatum,
    ColZeit,
    ColHeim,
    ColGast,
    ColToreHeim,
    ColTrenner,
    ColToreGast,
    ColSpielNr
};

// Texts written into the home goals cell when A or V is pressed. They are not digits, so rowLeft()
// shows no colon beside them.
const QString kAusg = QStringLiteral("ausg.");
const QString kVerl = QStringLiteral("verl.");

// The date as the grids show it: abbreviated weekday, comma, day, month, two-digit year.
QString gridDate(const QDate &date) {
    // A game without a date gets an empty cell. With one, 3 May 2024 ends in ", 03.05.24" after
    // the weekday.
    if (!date.isValid())
        return {};
    return shortGermanWeekday(date) + QStringLiteral(", ") + date.toString(QStringLiteral("dd.MM.yy"));
}

// Key rules of the results grid, applied to the cell being edited.
class ResultDelegate : public QStyledItemDelegate {
public:
    ResultDelegate(GridModel *model, MatchdayPages *pages, QObject *parent)
        : QStyledItemDelegate(parent), m_model(model), m_pages(pages) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The event filter receives just the editor, so its cell is stored on it as
            // properties. refill() reads them too, to find the row being typed in. They stay right
            // because rows are exchanged in place, while a reset closes the editor.
            line->setProperty("resultRow", index.row());
            line->setProperty("resultColumn", index.column());
        }
        return editor;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        auto *line = qobject_cast<QLineEdit *>(object);
        // Everything but key presses keeps the default treatment, including the commit when the
        // editor loses the focus.
        if (!line || event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(object, event);
        auto *key = static_cast<QKeyEvent *>(event);
        const int row = line->property("resultRow").toInt();
        const int column = line->property("resultColumn").toInt();
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The order matters: the text is committed to the model and the editor closed before
            // nextEntry() moves on, since moving opens an editor in the next cell.
            Q_EMIT m_pages->resultKeyAccepted();
            Q_EMIT commitData(line);
            Q_EMIT closeEditor(line, QAbstractItemDelegate::NoHint);
            m_pages->nextEntry(row, column);
            return true;
        case Qt::Key_Delete:
            // Emptying a cell is input too: a result cleared this way must be saved like a typed one.
            Q_EMIT m_pages->resultKeyAccepted();
            return QStyledItemDelegate::eventFilter(object, event);
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            // Tab leaves the grid for the next control, keeping what was typed; Enter moves within it.
            auto *view = qobject_cast<QAbstractItemView *>(line->parentWidget()->parentWidget());
            Q_EMIT commitData(line);
            Q_EMIT closeEditor(line, QAbstractItemDelegate::NoHint);
            if (view) {
                // The key is sent to the view itself once the editor is closed. As the results
                // grid has Tab navigation switched off, the view passes the focus to the next or
                // previous control instead of moving to another cell.
                QKeyEvent tab(QEvent::KeyPress, key->key(), key->modifiers());
                QCoreApplication::sendEvent(view, &tab);
            }
            return true;
        }
        // Moving the text cursor or leaving with Escape is no input, so these keys keep their
        // default handling and resultKeyAccepted() is not sent.
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Escape:
        case Qt::Key_Up:
        case Qt::Key_Down:
            return QStyledItemDelegate::eventFilter(object, event);
        case Qt::Key_A:
        case Qt::Key_V:
            // With Ctrl, Alt or Meta held the key is swallowed. Ctrl+V thus cannot paste arbitrary
            // text into a result cell, nor does it count as the letter V.
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                return true;
            Q_EMIT m_pages->resultKeyAccepted();
            if (key->key() == Qt::Key_A) {
                m_model->setCell(row, ColToreHeim, kAusg);
                m_model->setCell(row, ColTrenner, QString());
            } else {
                // The home cell takes the word whichever of the two goal cells is being edited,
                // and the guest cell is emptied.
                m_model->setCell(row, ColToreHeim, kVerl);
                m_model->setCell(row, ColToreGast, QString());
            }
            // The editor must take over the model's text, or its old content would be written back
            // on commit. After V in the guest cell it becomes empty; after V in the home cell it
            // shows "verl.".
            line->setText(m_model->cell(row, column));
            return true;
        default:
            break;
        }
        const QString text = key->text();
        // Only the plain digits 0 to 9 pass. Returning false lets the line edit insert the digit
        // itself, at its cursor or over its selection.
        if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9' &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            Q_EMIT m_pages->resultKeyAccepted();
            return false; // the digit goes into the cell
        }
        return true; // every other key, Backspace included, is discarded
    }

private:
    GridModel *m_model;
    MatchdayPages *m_pages;
};

// The text cursor over the result cells, the arrow elsewhere.
class CursorByColumn : public QObject {
public:
    // The view becomes the parent and deletes the filter, so the caller need not keep a pointer.
    // Mouse tracking is needed because moves without a pressed button would otherwise not be
    // reported.
    CursorByColumn(QTableView *view) : QObject(view), m_view(view) {
        view->viewport()->setMouseTracking(true);
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::MouseMove) {
            // Right of the last column columnAt() gives -1, which falls outside the range and so
            // shows the arrow.
            const int column = m_view->columnAt(static_cast<QMouseEvent *>(event)->position().toPoint().x());
            m_view->viewport()->setCursor(column >= ColToreHeim && column <= ColToreGast ? Qt::IBeamCursor
                                                                                         : Qt::ArrowCursor);
        }
        // The event is only watched; returning true would keep mouse moves from the view.
        return false;
    }

private:
    QTableView *m_view;
};

// Common set-up of the three grids. Widths are given per column from the left. Editing is off
// here, and the results page switches it on again for its own grid.
QTableView *grid(const char *name, GridModel *model, const QList<int> &widths, QWidget *parent) {
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setHighlightSections(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setWordWrap(false);
    for (int c = 0; c < widths.size(); ++c)
        view->setColumnWidth(c, widths[c]);
    return view;
}

// One letter per column: c centres, r aligns right, and any other letter aligns left. In
// "lllllrcrr" the home goals are right-aligned, the colon centred and the guest goals
// right-aligned, so a result sits around its colon.
QList<Qt::Alignment> alignments(const QString &codes) {
    QList<Qt::Alignment> list;
    for (const QChar c : codes)
        list << (c == u'c' ? Qt::AlignHCenter : c == u'r' ? Qt::AlignRight : Qt::AlignLeft);
    return list;
}

} // namespace

// The grid models are children of this object, while views, labels and buttons belong to their
// pages. Each build function sets members that later calls use unchecked, so all three must run
// before anything is filled.
MatchdayPages::MatchdayPages(QObject *parent) : QObject(parent) {
    m_resultsPage = buildResultsPage();
    m_planPage = buildPlanPage();
    m_tablesPage = buildTablesPage();
}

MatchdayPages::~MatchdayPages() = default;

// Creates the frame of a page: a bold header line above an empty vertical layout. The index (0
// results, 1 fixtures, 2 standings) is the slot for header label and header row, so each page
// needs its own. The page has no parent until it is placed in another widget.
QWidget *MatchdayPages::page(const char *name, const char *header, int index) {
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 6, 12, 10);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(page);
    label->setObjectName(QLatin1String(header));
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    label->setFont(f);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(label, 1);
    layout->addLayout(row);
    m_headerRows[index] = row;
    m_headers[index] = label;
    return page;
}

QWidget *MatchdayPages::buildResultsPage() {
    QWidget *p = page("PageErgebnisse", "pnlSpieltag2", 0);
    // The cast relies on page() having given the widget a QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(p->layout());
    m_results = new GridModel({QStringLiteral("Spielnr."), QStringLiteral("Datum"), QStringLiteral("Zeit"),
                               QStringLiteral("Heim"), QStringLiteral("Gast"), QStringLiteral("Tore"),
                               QStringLiteral(":"), QStringLiteral("Tore"), QStringLiteral("SpielNr")},
                              alignments(QStringLiteral("lllllrcrr")), this);
    m_results->editable = {ColToreHeim, ColToreGast};
    m_results->tinted = {ColToreHeim, ColTrenner, ColToreGast};
    m_results->tint = QColor(255, 255, 198);
    m_results->rulingTint = QColor(255, 214, 153);
    m_gErg = grid("GErg", m_results, {64, 90, 45, 170, 170, 40, 14, 40, 0}, p);
    // The hidden column keeps the game's spielNr, since the first column shows a different number,
    // spielNrAnzeige, for a league plan.
    m_gErg->setColumnHidden(ColSpielNr, true);
    // These triggers include a change of the current cell, so a goal cell opens its editor as soon
    // as it is reached by mouse or by nextEntry(). Cells in other columns stay closed because the
    // model does not flag them editable.
    m_gErg->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_gErg->setSelectionMode(QAbstractItemView::NoSelection);
    m_gErg->setTabKeyNavigation(false); // Tab goes on to the next control; Enter moves within the grid
    m_gErg->setItemDelegate(new ResultDelegate(m_results, this, m_gErg));
    new CursorByColumn(m_gErg);
    // Leaving a row, by key or by mouse, sets its colon afresh. Moving between the two goal cells
    // of one game does not trigger this.
    connect(m_gErg->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &, const QModelIndex &previous) {
                if (previous.isValid())
                    rowLeft(previous.row());
            });
    layout->addWidget(m_gErg, 1);

    auto *bottom = new QHBoxLayout;
    auto *hint = new QLabel(QStringLiteral("Eingabe ' a ' für ausgefallene, ' v ' für verlegte Spiele"), p);
    hint->setObjectName(QStringLiteral("Label7"));
    bottom->addWidget(hint);
    m_lblSaving = new QLabel(QStringLiteral("Ergebnisse werden gespeichert, Tabellen werden berechnet"), p);
    m_lblSaving->setObjectName(QStringLiteral("lblErgSpeichern"));
    m_lblSaving->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_lblSaving->setVisible(false);
    bottom->addWidget(m_lblSaving, 1);
    m_save = new QPushButton(QStringLiteral("Ergebnisse speichern"), p);
    m_save->setObjectName(QStringLiteral("btnErgSpeichern"));
    m_save->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_save->setToolTip(QStringLiteral("Ergebnisse speichern und Tabellen berechnen (Strg+S, F4)"));
    m_save->setEnabled(false);
    connect(m_save, &QPushButton::clicked, this, &MatchdayPages::saveClicked);
    // The keys of the register pages; they act while the button is shown and enabled.
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::Key_F4)})
        connect(new QShortcut(keys, m_save), &QShortcut::activated, m_save, &QPushButton::click);
    bottom->addWidget(m_save);
    layout->addLayout(bottom);
    return p;
}

// Puts a further line below the save button. The results page becomes its parent and from then on
// deletes it.
void MatchdayPages::addResultsFooter(QWidget *row) {
    row->setParent(m_resultsPage);
    static_cast<QVBoxLayout *>(m_resultsPage->layout())->addWidget(row);
}

QWidget *MatchdayPages::buildPlanPage() {
    QWidget *p = page("PagePlan", "pnlSpieltag", 1);
    auto *layout = static_cast<QVBoxLayout *>(p->layout());
    m_fixtures = new GridModel({QStringLiteral("Spielnr."), QStringLiteral("Datum"), QStringLiteral("Zeit"),
                                QStringLiteral("Heim"), QStringLiteral("Gast"), QStringLiteral("Ergebnis"),
                                QStringLiteral("Schiedsrichter"), QStringLiteral("Platz")},
                               alignments(QStringLiteral("lccllcll")), this);
    m_gs = grid("GS", m_fixtures, {58, 90, 45, 150, 150, 64, 110, 118}, p);
    m_gs->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_gs, 1);
    auto *bye = new QHBoxLayout;
    m_lblSf = new QLabel(QStringLiteral("spielfrei:"), p);
    m_lblSf->setObjectName(QStringLiteral("lblSf"));
    m_lblSpielfrei = new QLabel(p);
    m_lblSpielfrei->setObjectName(QStringLiteral("lblSpielfrei"));
    m_lblSpielfrei->setWordWrap(true);
    bye->addWidget(m_lblSf, 0, Qt::AlignTop);
    bye->addWidget(m_lblSpielfrei, 1);
    auto *clubGames = new QPushButton(QStringLiteral("Spiele eines Vereins"), p);
    clubGames->setObjectName(QStringLiteral("AdvGlowButton1"));
    clubGames->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(clubGames, &QPushButton::clicked, this, &MatchdayPages::clubGamesClicked);
    bye->addWidget(clubGames, 0, Qt::AlignTop);
    layout->addLayout(bye);
    // No matchday is loaded yet, so there is nothing to name beside the label.
    hideByeLine();
    return p;
}

QWidget *MatchdayPages::buildTablesPage() {
    QWidget *p = page("PageTabellen", "pnlSpieltag1", 2);
    auto *layout = static_cast<QVBoxLayout *>(p->layout());
    // Each column has its own header: "Pl. (vor)" over the positions, "Tore : Gegen" over the goals;
    // the two narrow spacer columns hold nothing.
    m_standings =
        new GridModel({QStringLiteral("Pl."), QStringLiteral("("), QStringLiteral("vor)"), QString(),
                       QStringLiteral("Verein"), QStringLiteral("Spiele"), QStringLiteral("G"),
                       QStringLiteral("U"), QStringLiteral("V"), QStringLiteral("Tore"), QStringLiteral(":"),
                       QStringLiteral("Gegen"), QStringLiteral("Diff."), QStringLiteral("Punkte"), QString()},
                      alignments(QStringLiteral("rcrllrrrrrcrrrr")), this);
    // Two-digit positions need a little more room than the classic widths; the team column takes the rest.
    m_gTab = grid("GTab", m_standings, {34, 14, 40, 8, 181, 52, 40, 40, 40, 44, 12, 52, 52, 60, 12}, p);
    // Column 4 holds the team name; it absorbs the width left over, so long names gain most from a
    // wider window.
    m_gTab->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    m_gTab->setSelectionMode(QAbstractItemView::NoSelection);
    m_gTab->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(m_gTab, 1);

    // The plan's rule for teams level on points, changed here where its effect shows.
    auto *bottom = new QHBoxLayout;
    auto *ruleLabel = new QLabel(QStringLiteral("&Tabellenregel bei Punktgleichheit:"), p);
    ruleLabel->setObjectName(QStringLiteral("lblTabellenregel"));
    m_tieBreak = new QComboBox(p);
    m_tieBreak->setObjectName(QStringLiteral("cbTabellenregel"));
    // The rule itself is stored as item data, so tieBreak() and showTieBreak() do not depend on
    // the order or wording of the entries.
    for (const league::TieBreak rule :
         {league::TieBreak::Tordifferenz, league::TieBreak::Torquotient, league::TieBreak::DirekterVergleich})
        m_tieBreak->addItem(league::tieBreakLabel(rule), int(rule));
    m_tieBreak->setToolTip(QStringLiteral("Wonach Vereine mit gleich vielen Punkten geordnet werden; "
                                          "eine andere Regel berechnet alle Tabellen der Staffel neu."));
    // Stays disabled until showNotes() has a rule read from the plan, so nothing can be chosen
    // without a plan.
    m_tieBreak->setEnabled(false);
    ruleLabel->setBuddy(m_tieBreak);
    // activated is sent for a choice by the user, not for setCurrentIndex(). showTieBreak() can
    // therefore set the box without setting off a new calculation. It is also sent when the entry
    // already shown is picked again.
    connect(m_tieBreak, &QComboBox::activated, this, &MatchdayPages::tieBreakChosen);
    bottom->addWidget(ruleLabel);
    bottom->addWidget(m_tieBreak);
    m_lblRecomputing = new QLabel(QStringLiteral("Tabellen werden berechnet"), p);
    m_lblRecomputing->setObjectName(QStringLiteral("lblTabellenBerechnen"));
    m_lblRecomputing->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_lblRecomputing->setVisible(false);
    bottom->addWidget(m_lblRecomputing);
    bottom->addStretch(1);
    m_lblKorrektur = new QLabel(league::StandingsNoteTexts::correctionLegend, p);
    m_lblKorrektur->setObjectName(QStringLiteral("lblKorrektur"));
    m_lblKorrektur->setVisible(false);
    bottom->addWidget(m_lblKorrektur);
    layout->addLayout(bottom);
    return p;
}

league::TieBreak MatchdayPages::tieBreak() const {
    return league::TieBreak(m_tieBreak->currentData().toInt());
}

void MatchdayPages::showTieBreak(league::TieBreak rule) {
    // A rule missing from the list gives index -1, which leaves the box without a selection.
    m_tieBreak->setCurrentIndex(m_tieBreak->findData(int(rule)));
}

// The box is locked while the tables are calculated, so a second rule cannot be chosen in between.
// repaint() draws the notice at once, as it would otherwise wait for the event loop, which a long
// calculation holds up.
void MatchdayPages::setRecomputing(bool recomputing) {
    m_lblRecomputing->setVisible(recomputing);
    m_tieBreak->setEnabled(!recomputing);
    if (recomputing)
        m_lblRecomputing->repaint();
}

void MatchdayPages::hideByeLine() {
    m_lblSf->setVisible(false);
    m_lblSpielfrei->setVisible(false);
}

// Brings all three pages to the state without a plan. Typed results are dropped with the rows, so
// saving is disabled as well.
void MatchdayPages::clear() {
    for (QLabel *h : m_headers)
        h->clear();
    m_fixtures->setRows({});
    m_results->setRows({});
    m_standings->setRows({});
    m_tieBreak->setEnabled(false);
    m_lblKorrektur->setVisible(false);
    m_lblSpielfrei->clear();
    hideByeLine();
    setSaveEnabled(false);
}

// What the three pages show of one matchday, as read from the database.
struct MatchdayPages::Content {
    QString header, spielfrei;
    QList<GridModel::Row> fixtures, results, standings;
    // Empty as long as the rule has not been read; showNotes() then keeps the rule box disabled.
    std::optional<league::TieBreak> rule;
    bool corrected = false; // a team of the standings is marked for a deduction or correction
};

// Returns an empty string on success, else the error text of the first step that failed. Content
// is filled step by step, so after a failure it holds what was read up to then: fill() shows that
// part, refill() discards it.
QString MatchdayPages::read(const league::LeagueState &state, const QString &clubNumber, Content &content) {
    const league::LoadedLeagueState &l = state.LoadedLeague;
    Result<int> own = league::ownTeam(l.PlanID, clubNumber);
    if (!own.ok())
        return own.error();
    Result<league::Matchday> day = league::SpieltagLaden(l.PlanID, l.CurrentMatchday);
    if (!day.ok())
        return day.error();
    // Set as soon as the matchday is loaded. fill() takes a non-empty header as the sign that
    // there is a matchday to show.
    content.header = l.Bezeichnung + QStringLiteral("  -  ") + day->bezeichnung;

    const bool cup = l.PlanTyp == u"P";
    const bool isLeague = l.PlanTyp == u"S";
    // The win value only tells rulings apart from plain results.
    const int win = day->winValue;
    // Changes are looked up by plan and game number: game 7 of plan 12 has the key "12/7". One
    // query with the prefix "12/" serves all games of the matchday.
    const QString logKey = QString::number(l.PlanID) + u'/';
    Result<QHash<QString, ChangeLog::Stamp>> stamps =
        ChangeLog::lastChanges(ChangeLog::Art::ergebnis, logKey);
    if (!stamps.ok())
        return stamps.error();
    for (const league::MatchdayGame &g : day->games) {
        // Games of the own team are shown in blue. A team number of 0 or less means there is none,
        // so the check for > 0 must come first.
        const QColor colour = own.value() > 0 && (g.verein1 == own.value() || g.verein2 == own.value())
                                  ? QColor(Qt::blue)
                                  : QColor(Qt::black);
        const QString nr = QString::number(isLeague ? g.spielNrAnzeige : g.spielNr);
        const QString date = gridDate(g.datumAngesetzt);
        const QString heim = state.teamName(g.verein1), gast = state.teamName(g.verein2);
        const league::ResultCells cells = league::resultCells(g, win);
        const bool ruling = league::isRuling(g, win);
        QString toolTip;
        // A game counted 2 : 0 with 3 : 0 points gives "Wertung: gewertet 2 : 0, Punkte 3 : 0."
        // and, on a second line, the note on how long the ruling lasts.
        if (ruling)
            toolTip = QStringLiteral("Wertung: gewertet ") + QString::number(g.toreV1Wert) +
                      QStringLiteral(" : ") + QString::number(g.toreV2Wert) + QStringLiteral(", Punkte ") +
                      QString::number(g.pktV1) + QStringLiteral(" : ") + QString::number(g.pktV2) +
                      QStringLiteral(".\nDie Wertung bleibt erhalten, solange kein neues Ergebnis "
                                     "eingegeben wird.");

        // The fixtures grid shows the names from cupTeamName(), the results grid the plain team
        // names. Messages about a result use the former, so they are copied to heimName and
        // gastName below.
        GridModel::Row f;
        f.cells = {nr,
                   date,
                   g.zeit,
                   league::cupTeamName(heim, g.verein1, g.pokalHeim, cup),
                   league::cupTeamName(gast, g.verein2, g.pokalAusw, cup),
                   league::resultText(g, win),
                   g.schiri.trimmed(),
                   g.platz};
        f.foreground = colour;
        f.toolTip = toolTip;
        content.fixtures << f;

        GridModel::Row r;
        r.cells = {
            nr, date, g.zeit, heim, gast, cells.heim, cells.trenner, cells.gast, QString::number(g.spielNr)};
        r.foreground = colour;
        r.toolTip = toolTip;
        r.ruling = ruling;
        r.zaehler = g.zaehler;
        r.spielNr = g.spielNr;
        // The baseline must equal the cells just set, or the row would count as typed in at once.
        r.heim = cells.heim;
        r.gast = cells.gast;
        r.seen = league::shownResult(g);
        r.changedBy = ChangeLog::stampText(stamps->value(logKey + QString::number(g.spielNr)));
        r.label =
            QStringLiteral("Spiel ") + nr + QStringLiteral(" (") + heim + QStringLiteral(" - ") + gast + u')';
        r.heimName = f.cells[3];
        r.gastName = f.cells[4];
        content.results << r;
    }
    content.spielfrei = day->spielfrei;

    Result<league::TieBreak> rule = league::planTieBreak(l.PlanID);
    if (!rule.ok())
        return rule.error();
    content.rule = rule.value();
    Result<QList<league::StoredStanding>> table = league::shownStandings(l.PlanID, l.CurrentMatchday);
    if (!table.ok())
        return table.error();
    // Why each row stands above the next one, read once for the whole table.
    Result<QList<league::RowExplanation>> explained = league::explainStandings(l.PlanID, l.CurrentMatchday);
    if (!explained.ok())
        return explained.error();
    // Explanations are found by team number, so their order need not match that of the table.
    QHash<int, QString> why;
    for (const league::RowExplanation &e : explained.value())
        why.insert(e.verein, e.sentence);
    const league::ZoneCounts counts = league::zoneCounts(l);
    int i = 0;
    for (const league::StoredStanding &s : table.value()) {
        // The zone colour goes by the row's position in the table, counted from 1, not by the
        // stored place s.platz.
        ++i;
        GridModel::Row r;
        // No previous position before the first matchday.
        const bool vor = s.platzVor > 0;
        // LeagueTeams is indexed by team number. A number outside the list gets no correction text
        // instead of reading past its end.
        const QString correction = s.verein > 0 && s.verein < state.LeagueTeams.size()
                                       ? league::correctionText(state.LeagueTeams[s.verein])
                                       : QString();
        QString name = state.teamName(s.verein);
        if (!correction.isEmpty()) {
            name += u' ' + league::StandingsNoteTexts::correctionMark;
            content.corrected = true;
        }
        QStringList tip;
        // The reason for the position comes first, the correction on the line below. A team with
        // neither gets no tooltip.
        if (const QString sentence = why.value(s.verein); !sentence.isEmpty())
            tip << sentence;
        if (!correction.isEmpty())
            tip << correction + u'.';
        r.toolTip = tip.join(u'\n');
        r.cells = {QString::number(s.platz) + u'.',
                   vor ? QStringLiteral("(") : QString(),
                   vor ? QString::number(s.platzVor) + QStringLiteral(".)") : QString(),
                   QString(),
                   name,
                   QString::number(s.spiele),
                   QString::number(s.gew),
                   QString::number(s.unent),
                   QString::number(s.verl),
                   QString::number(s.tore),
                   QStringLiteral(":"),
                   QString::number(s.gegen),
                   QString::number(s.tore - s.gegen),
                   QString::number(s.plus),
                   QString()};
        r.background = league::zoneColour(league::zoneOf(i, counts));
        r.foreground = own.value() > 0 && s.verein == own.value() ? QColor(Qt::blue) : QColor(Qt::black);
        content.standings << r;
    }
    return {};
}

// Finds the result cell being typed in by the keyboard focus. Gives null when the focus is
// elsewhere, including in a line edit outside this grid.
QLineEdit *MatchdayPages::openEditor() const {
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return editor && m_gErg->isAncestorOf(editor) ? editor : nullptr;
}

void MatchdayPages::showByeLine(const QString &spielfrei) {
    // A text of nothing but spaces counts as empty and hides label and names together.
    m_lblSpielfrei->setText(spielfrei);
    m_lblSf->setVisible(!spielfrei.trimmed().isEmpty());
    m_lblSpielfrei->setVisible(!spielfrei.trimmed().isEmpty());
}

// Starts the pages anew, dropping typed results. Without a plan the pages stay empty, which is no
// failure; otherwise the error text from read() is returned, empty on success.
QString MatchdayPages::fill(const league::LeagueState &state, const QString &clubNumber) {
    clear();
    if (state.LoadedLeague.PlanID <= 0)
        return {};
    Content content;
    const QString failure = read(state, clubNumber, content);
    // What was read before a failure is shown, as far as it goes.
    if (!content.header.isEmpty())
        for (QLabel *h : m_headers)
            h->setText(content.header);
    m_fixtures->setRows(content.fixtures);
    m_results->setRows(content.results);
    if (!content.header.isEmpty())
        showByeLine(content.spielfrei);
    m_standings->setRows(content.standings);
    showNotes(content);
    return failure;
}

void MatchdayPages::showNotes(const Content &content) {
    if (content.rule)
        showTieBreak(*content.rule);
    m_tieBreak->setEnabled(content.rule.has_value());
    m_lblKorrektur->setVisible(content.corrected);
}

// Refreshes the shown matchday without clear(), so typed results and the state of the save button
// survive. Unlike fill() it takes nothing from a read that failed part way.
QString MatchdayPages::refill(const league::LeagueState &state, const QString &clubNumber) {
    if (state.LoadedLeague.PlanID <= 0)
        return {};
    Content content;
    if (const QString failure = read(state, clubNumber, content); !failure.isEmpty())
        return failure; // the pages keep what they show
    for (QLabel *h : m_headers)
        h->setText(content.header);
    m_fixtures->updateRows(content.fixtures);
    m_standings->updateRows(content.standings);
    showNotes(content);

    // A game with typed input keeps its row as filled in: the input survives, and the save compares
    // it with the result the user saw.
    QList<bool> typed;
    const QList<GridModel::Row> &shown = m_results->rows();
    const QLineEdit *editor = openEditor();
    for (int r = 0; r < shown.size(); ++r) {
        const GridModel::Row &row = shown[r];
        // Compares with the texts as loaded, not with the newly read ones. A result changed in the
        // database alone thus does not count as typed.
        bool changed = row.cells[ColToreHeim] != row.heim || row.cells[ColToreGast] != row.gast;
        // Text in an open editor has not reached the model yet. If the cell holds "2" and the
        // editor "23", the row is typed in although its cells still match the baseline.
        if (editor && editor->property("resultRow").toInt() == r &&
            editor->text() != row.cells.value(editor->property("resultColumn").toInt()))
            changed = true;
        typed << changed;
    }
    // The same games in the same order, told by zaehler; a different number of games also gives
    // false. Only then does row r mean the same game in both lists.
    const bool sameGames =
        std::equal(shown.begin(), shown.end(), content.results.begin(), content.results.end(),
                   [](const GridModel::Row &a, const GridModel::Row &b) { return a.zaehler == b.zaehler; });
    if (sameGames) {
        // Rows not typed in take the new result and baseline, so the next save compares with
        // current data.
        for (int r = 0; r < shown.size(); ++r)
            if (!typed[r])
                m_results->replaceRow(r, content.results[r]);
    } else if (!typed.contains(true)) {
        // Reached when the list of games has changed and nothing is typed. If something is typed,
        // the results grid stays entirely as it is, since its rows can no longer be matched by
        // position.
        m_results->setRows(content.results);
    }
    return {};
}

void MatchdayPages::nextEntry(int row, int column) {
    // The separator cell is passed over: home goals, away goals, next game's home goals.
    const QModelIndex next =
        column == ColToreHeim ? m_results->index(row, ColToreGast) : m_results->index(row + 1, ColToreHeim);
    // After the guest goals of the last game there is no next cell and the current one stays.
    // Otherwise setting the current cell also opens its editor, through the edit triggers of the
    // grid.
    if (next.isValid())
        m_gErg->setCurrentIndex(next);
}

void MatchdayPages::rowLeft(int row) {
    // The row comes from the view's previous position and may lie outside the rows the grid now
    // holds.
    if (row < 0 || row >= m_results->rowCount())
        return;
    // The colon belongs to a numeric result: "2" and "1" get one, "ausg." does not. It is not
    // compared when looking for changes, so setting it here never makes a row count as typed in.
    const bool digits =
        IsDigitsOnly(m_results->cell(row, ColToreHeim)) && IsDigitsOnly(m_results->cell(row, ColToreGast));
    m_results->setCell(row, ColTrenner, digits ? QStringLiteral(":") : QString());
}

// Lists the games whose goal cells differ from the baseline. A result that was cleared is
// included, one typed back to its old value is not. The rows are left as they are, so a second
// call without a save in between gives the same games.
QList<league::ResultInput> MatchdayPages::changedResults() {
    // An edit still open belongs to the save.
    if (QLineEdit *editor = openEditor())
        Q_EMIT m_gErg->itemDelegate()->commitData(editor);
    QList<league::ResultInput> changed;
    const QList<GridModel::Row> &rows = m_results->rows();
    for (const GridModel::Row &r : rows) {
        const QString heim = r.cells[ColToreHeim], gast = r.cells[ColToreGast];
        if (heim == r.heim && gast == r.gast)
            continue;
        // The values are given by position and must follow the field order of league::ResultInput.
        // seen goes along so that the save can tell whether the stored result has changed since it
        // was shown.
        changed.append({r.zaehler, r.spielNr, r.label, heim, gast, r.heimName, r.gastName, r.seen});
    }
    return changed;
}

// Finds the game by zaehler, as its row may differ from that at the time of the save. Gives -1
// when the grid no longer holds the game, and the callers then do nothing.
int MatchdayPages::resultRow(const league::ResultConflict &conflict) const {
    const QList<GridModel::Row> &rows = m_results->rows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].zaehler == conflict.zaehler)
            return i;
    return -1;
}

// Settles a conflict in favour of the typed result. The newer stored result now counts as seen, so
// the next save no longer takes it for an unknown change. Cells and baseline stay, so the game is
// still listed as changed.
void MatchdayPages::keepTyped(const league::ResultConflict &conflict) {
    if (const int i = resultRow(conflict); i >= 0)
        m_results->row(i).seen = conflict.stored;
}

// Settles a conflict in favour of the database: the typed cells are overwritten with the stored
// ones.
void MatchdayPages::takeStored(const league::ResultConflict &conflict) {
    const int i = resultRow(conflict);
    if (i < 0)
        return;
    const league::ResultCells &c = conflict.storedCells;
    m_results->setCell(i, ColToreHeim, c.heim);
    m_results->setCell(i, ColTrenner, c.trenner);
    m_results->setCell(i, ColToreGast, c.gast);
    GridModel::Row &r = m_results->row(i);
    // With the baseline equal to the cells again, changedResults() no longer lists this game.
    // These fields need no signal, as the tooltip asks for changedBy whenever it is shown.
    r.heim = c.heim;
    r.gast = c.gast;
    r.seen = conflict.stored;
    r.changedBy = ChangeLog::stampText(conflict.stamp);
}

void MatchdayPages::setSaving(bool saving) {
    m_lblSaving->setVisible(saving);
    // Drawn at once, because a save that blocks the event loop would be over before the notice
    // appeared.
    if (saving)
        m_lblSaving->repaint();
}

void MatchdayPages::setSaveEnabled(bool enabled) {
    m_save->setEnabled(enabled);
}

} // namespace kb::ui
