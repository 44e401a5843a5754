/*
 * Drives a record page as a small state machine: m_state tells whether the fields hold unsaved
 * input, and m_currentId which stored record they show, 0 for none. A row change, button or key
 * leads to save(), reload(), cancel() or newRecord(), which end in setState(), where buttons,
 * listeners and the change follower are brought up to date. Reading and storing are left to
 * virtual methods of the derived page. Two flags tell the program's own actions from the user's:
 * m_syncing for the selection, m_loading for the fields. setList() has to run before anything
 * selects a row. Free functions build the matching widgets.
 */
#include "recordpagebase.h"

#include "core/log.h"
#include "masterdata/recordconflict.h"
#include "widgets/changefollower.h"
#include "widgets/dateedit.h"
#include "widgets/dialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kb::ui {

namespace {

QToolButton *toolButton(const ToolButtonSpec &spec, const QIcon &icon, QWidget *parent) {
    auto *b = new QToolButton(parent);
    b->setObjectName(spec.name);
    b->setText(spec.text);
    b->setToolTip(spec.hint);
    b->setAccessibleName(spec.hint);
    b->setIcon(icon);
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Reached by Tab but not focused by a click, so clicking a button leaves the focus in the
    // field being edited.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

QWidget *captionedField(const QString &caption, QWidget *field, QWidget *parent, QWidget *extra) {
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto *label = new QLabel(caption, box);
    label->setBuddy(field);
    // Long captions take a second line rather than widen their column beyond the window. Every
    // caption keeps room for two lines, its text at the bottom beside its field, so a caption that
    // wraps moves no field and the columns do not follow the length of a text.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // Ignored takes the caption's text width out of the layout, so the field alone sets the width
    // of the column.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    label->setFixedHeight(2 * label->fontMetrics().lineSpacing());
    layout->addWidget(label);
    if (extra) {
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(field);
        // With the only stretch factor in the row, `extra` takes the spare width.
        row->addWidget(extra, 1);
        layout->addLayout(row);
    } else {
        layout->addWidget(field);
    }
    return box;
}

RecordToolBar createRecordToolBar(QWidget *page, const QString &barName, const QString &title,
                                  const QString &titleName, const QList<ToolButtonSpec> &standard,
                                  const QList<ToolButtonSpec> &own) {
    // The buttons are picked by position, so the order counts as well as the number. The assertion
    // is gone in release builds; callers must pass all four.
    Q_ASSERT(standard.size() == 4); // Neu, Speichern, Löschen, Drucken
    RecordToolBar tb{};
    tb.bar = new QFrame(page);
    tb.bar->setObjectName(barName);
    tb.row = new QHBoxLayout(tb.bar);
    tb.row->setContentsMargins(0, 0, 0, 0);
    tb.row->setSpacing(2);
    auto *caption = new QLabel(title, tb.bar);
    caption->setObjectName(titleName);
    QFont tf = caption->font();
    // Relative to the page's font, so the title grows with it: 10 pt gives 16 pt.
    tf.setPointSizeF(tf.pointSizeF() * 1.6);
    tf.setBold(true);
    caption->setFont(tf);
    tb.row->addWidget(caption);
    tb.row->addSpacing(16);
    QStyle *s = page->style();
    tb.neu = toolButton(standard[0], s->standardIcon(QStyle::SP_FileIcon), tb.bar);
    tb.speichern = toolButton(standard[1], s->standardIcon(QStyle::SP_DialogSaveButton), tb.bar);
    tb.loeschen = toolButton(standard[2], s->standardIcon(QStyle::SP_TrashIcon), tb.bar);
    for (QToolButton *b : {tb.neu, tb.speichern, tb.loeschen})
        tb.row->addWidget(b);
    auto *sep = new QFrame(tb.bar);
    sep->setFrameShape(QFrame::VLine);
    sep->setFrameShadow(QFrame::Sunken);
    tb.row->addWidget(sep);
    for (const ToolButtonSpec &spec : own) {
        tb.own << toolButton(spec, s->standardIcon(QStyle::SP_FileDialogContentsView), tb.bar);
        tb.row->addWidget(tb.own.last());
    }
    // Uses the desktop theme's printer icon and falls back to a style icon where the theme has
    // none.
    tb.drucken = toolButton(standard[3],
                            QIcon::fromTheme(QStringLiteral("document-print"),
                                             s->standardIcon(QStyle::SP_FileDialogDetailedView)),
                            tb.bar);
    tb.row->addWidget(tb.drucken);
    return tb;
}

SearchRow createSearchRow(QWidget *page, const QString &caption, const QString &objectName) {
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(caption, page);
    auto *field = new QLineEdit(page);
    field->setObjectName(objectName);
    field->setMaximumWidth(200);
    label->setBuddy(field);
    field->installEventFilter(page);
    row->addWidget(label);
    row->addWidget(field);
    row->addStretch(1);
    return {row, field};
}

QTableView *createRecordList(const QString &objectName, QWidget *parent) {
    auto *view = new QTableView(parent);
    view->setObjectName(objectName);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    // Tab leaves the list for the next widget instead of stepping from cell to cell.
    view->setTabKeyNavigation(false);
    view->verticalHeader()->hide();
    // Row height comes from the font, not the contents: a font height of 16 gives rows of 22
    // pixels.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setStretchLastSection(true);
    // The rows follow the thumb while it is dragged.
    view->verticalScrollBar()->setTracking(true);
    return view;
}

// The follower gets three callbacks: whether a notice concerns this page (an empty art does),
// whether the page is free to reload, and the reload itself. They call virtual methods, so they
// may run only once the derived page is constructed.
RecordPageBase::RecordPageBase(const QStringList &headers, int surnameColumn, int firstNameColumn,
                               QWidget *parent)
    : QWidget(parent), m_model(new RecordListModel(headers, surnameColumn, firstNameColumn, this)),
      m_follower(new ChangeFollower(
          this, {[this](const QString &art, int) { return art.isEmpty() || art == changeArt(); },
                 [this] { return !isEditing(); }, [this] { reload(m_currentId); }})) {}

void RecordPageBase::setList(QTableView *list) {
    m_list = list;
    // setModel() gives the view a new selection model, so the connection below has to come after
    // it; setting another model later would leave the connection on the old one.
    m_list->setModel(m_model);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &RecordPageBase::currentRowChanged);
}

QTableView *RecordPageBase::addList(const QString &objectName, const QList<int> &columnWidths) {
    QTableView *list = createRecordList(objectName, this);
    setList(list);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Widths can be set only now that setList() has given the view its columns. The last column
    // stretches to fill the list, so a width given for it does not hold.
    for (int c = 0; c < columnWidths.size(); ++c)
        list->setColumnWidth(c, columnWidths[c]);
    return list;
}

void RecordPageBase::setButtons(QAbstractButton *neu, QAbstractButton *speichern, QAbstractButton *loeschen) {
    m_neu = neu;
    m_speichern = speichern;
    m_loeschen = loeschen;
    connect(neu, &QAbstractButton::clicked, this, &RecordPageBase::newRecord);
    connect(speichern, &QAbstractButton::clicked, this, [this] { save(); });
    connect(loeschen, &QAbstractButton::clicked, this, &RecordPageBase::deleteCurrent);
    updateButtons();
}

// textEdited and clicked come from the user alone, while the combo box and date signals also fire
// when the program fills the fields; m_loading filters those out. findChildren() sees only what
// exists now, so fields created below `root` later are not watched.
void RecordPageBase::watchFields(QWidget *root) {
    const auto edited = [this] { markEdited(); };
    for (auto *edit : root->findChildren<QLineEdit *>())
        connect(edit, &QLineEdit::textEdited, this, edited);
    for (auto *box : root->findChildren<QCheckBox *>())
        connect(box, &QCheckBox::clicked, this, edited);
    for (auto *combo : root->findChildren<QComboBox *>())
        connect(combo, &QComboBox::currentTextChanged, this, [this] {
            if (!m_loading)
                markEdited();
        });
    // A day picked in a calendar is a change as well as a typed one.
    for (auto *field : root->findChildren<DateEdit *>())
        connect(field, &DateEdit::dateChanged, this, [this] {
            if (!m_loading)
                markEdited();
        });
}

void RecordPageBase::setStampArea(QWidget *area, const QString &art) {
    m_stampArea = area;
    m_stampArt = art;
}

// One query per shown record, not per row of the list.
void RecordPageBase::showStamp() {
    if (!m_stampArea)
        return;
    // Stays empty without a current record or when the query fails, so the tooltip of the record
    // shown before is cleared.
    QString text;
    if (m_currentId != 0) {
        const Result<ChangeLog::Stamp> stamp =
            ChangeLog::lastChange(m_stampArt, QString::number(m_currentId));
        if (stamp.ok())
            text = ChangeLog::stampText(*stamp);
        else // a tooltip is no reason to interrupt browsing
            logPassedOver(lcUi, stamp.status(), "the last change of the shown record is not shown");
    }
    m_stampArea->setToolTip(text);
}

// State and buttons are set before the signal, so listeners already see the new state. The
// follower comes last because it holds the callback that runs reload(), which changes list, fields
// and state again.
void RecordPageBase::setState(State state) {
    m_state = state;
    updateButtons();
    Q_EMIT stateChanged();
    // Other programs' changes that waited for the edit to end.
    if (state == State::Browse)
        m_follower->settled();
}

void RecordPageBase::updateButtons() {
    // m_neu stands for all three buttons, since setButtons() sets them together.
    if (!m_neu)
        return;
    m_neu->setEnabled(!isEditing());
    m_speichern->setEnabled(isEditing());
    m_loeschen->setEnabled(!isEditing() && m_model->rowCount() > 0 && m_currentId != 0);
}

void RecordPageBase::reportError(const Status &status) {
    if (!status.ok())
        error(window(), caption(), status);
}

void RecordPageBase::selectRow(int row) {
    // Changing the current index calls currentRowChanged() at once; without the flag, a selection
    // made by the program would be taken for a move by the user and could start a save.
    m_syncing = true;
    if (row >= 0 && row < m_model->rowCount()) {
        const QModelIndex index = m_model->index(row, 0);
        m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
        m_list->scrollTo(index);
    } else {
        m_list->selectionModel()->clearCurrentIndex();
        m_list->selectionModel()->clearSelection();
    }
    m_syncing = false;
    // Set for an invalid row too: newRecord() passes -1 and relies on idAt() giving 0, the mark
    // for no stored record.
    m_currentId = m_model->idAt(row);
}

// Fills the fields from m_currentId but leaves m_state alone, so callers set the state themselves.
// m_loading is cleared on the error path as well; left set, it would make markEdited() ignore all
// later input.
void RecordPageBase::showCurrent() {
    m_loading = true;
    if (m_currentId != 0) {
        if (const Status s = showRecord(m_currentId); !s.ok()) {
            m_loading = false;
            reportError(s);
            return;
        }
    } else {
        showNewRecord();
    }
    m_loading = false;
    showStamp();
}

void RecordPageBase::reload(qint64 keepId) {
    m_follower->readNow();
    Result<QList<ListRow>> rows = readRows();
    if (!rows.ok()) {
        reportError(rows.status());
        // An empty list stands in for the failed read: no row is found, m_currentId becomes 0 and
        // the fields show the defaults instead of outdated rows.
        rows = QList<ListRow>();
    }
    m_model->setRows(std::move(rows.value()));
    int row = m_model->rowOfId(keepId);
    if (row < 0 && m_model->rowCount() > 0)
        row = 0;
    selectRow(row);
    // Input still in the fields is given up here. The state is set directly so that the page no
    // longer counts as editing while showCurrent() refills them; setState() announces it once they
    // are filled.
    m_state = State::Browse;
    showCurrent();
    setState(State::Browse);
}

void RecordPageBase::currentRowChanged(const QModelIndex &current, const QModelIndex &) {
    if (m_syncing)
        return;
    // Kept as a key, not a row, because save() reads the list again: a new record sorted in above
    // moves row 5 to row 6.
    const qint64 target = m_model->idAt(current.row());
    if (isEditing()) {
        // Like moving a cursor off an edited record: the change is stored first.
        if (m_state == State::Insert && newRecordIsEmpty())
            cancel();
        else if (!save()) {
            // Puts the selection back on the record in the fields. If the failed save has itself
            // replaced the record, m_currentId already names the new one.
            selectRow(m_model->rowOfId(m_currentId));
            return;
        }
        selectRow(m_model->rowOfId(target));
    } else {
        m_currentId = target;
    }
    showCurrent();
    updateButtons();
}

void RecordPageBase::markEdited() {
    if (m_loading || isEditing())
        return;
    // Only the first change gets here; later ones return above. Typing into the blank fields of an
    // empty list, where m_currentId is 0, starts a new record.
    setState(m_currentId != 0 ? State::Edit : State::Insert);
}

// True means the caller may go on, also when there was nothing to save. After a failed check or
// store the state stays as it was and the input remains in the fields.
bool RecordPageBase::save() {
    if (!isEditing())
        return true;
    if (!checkFields())
        return false;
    if (!isEditing()) // the check dropped the record
        return false;
    // Fetched now because reload() below refills the fields.
    const QString notListed = notListedText();
    qint64 target = m_state == State::Insert ? 0 : m_currentId;
    Result<Stored> stored = storeFields(target);
    // Asked again as long as another official keeps saving in between.
    while (stored.ok() && stored->conflict) {
        // May change `target`: if record 17 was deleted meanwhile and the user keeps the input as
        // new, target becomes 0, the next round inserts it, and reload() gets the key returned,
        // not 17.
        if (!settleConflict(*stored->conflict, target))
            return false;
        stored = storeFields(target);
    }
    if (!stored.ok()) {
        reportError(stored.status());
        return false;
    }
    reload(stored->id);
    // A record that no longer matches the list's filter must not vanish without a word.
    if (m_model->rowOfId(stored->id) < 0 && !notListed.isEmpty())
        information(window(), caption(), notListed);
    return true;
}

bool RecordPageBase::settleConflict(const StoreConflict &conflict, qint64 &id) {
    const Answer answer =
        conflict.deleted ? questionWithChoices(window(), caption(),
                                               ConflictTexts::deleted(recordSubject(), conflict.stamp),
                                               ConflictTexts::alsNeu, ConflictTexts::verwerfen)
                         : questionWithChoices(window(), caption(),
                                               ConflictTexts::changed(recordSubject(), conflict.stamp),
                                               ConflictTexts::meineEingabe, ConflictTexts::andereFassung);
    switch (answer) {
    case Answer::Cancel:
        return false; // the input stays in the fields, still to be saved
    case Answer::Yes:
        if (conflict.deleted)
            id = 0;
        else
            takeStoredAsSeen();
        return true;
    case Answer::No:
        break;
    }
    // The stored record, or for one deleted meanwhile the nearest, replaces the input; the move or
    // step that wanted the save stops there, so that the user sees what is stored now.
    reload(m_currentId);
    // False although the page is back in Browse: save() must not store the fields again, as they
    // now show what reload() read.
    return false;
}

void RecordPageBase::cancel() {
    if (!isEditing())
        return;
    m_state = State::Browse;
    // Only a dropped new record has no key here; the page returns to the record shown before it,
    // or to row 0 if that is no longer listed (-1 becomes 0). A cancelled edit keeps its key, and
    // showCurrent() reads the stored values again.
    if (m_currentId == 0 && m_model->rowCount() > 0)
        selectRow(std::max(0, m_model->rowOfId(m_beforeInsert)));
    showCurrent();
    setState(State::Browse);
}

bool RecordPageBase::settlePendingEdit() {
    if (!isEditing())
        return true;
    if (m_state == State::Insert && newRecordIsEmpty()) {
        cancel();
        return true;
    }
    switch (questionWithCancel(window(), caption(), pendingQuestion())) {
    case Answer::Cancel:
        return false; // the user stays with the change
    case Answer::No:
        cancel();
        return true;
    case Answer::Yes:
        break;
    }
    save();
    // Asks the state, not the result of save(): if the user gave up the input in a conflict,
    // save() returns false but nothing is pending any more.
    return !isEditing();
}

void RecordPageBase::newRecord() {
    // A new record still empty is simply started afresh; other pending input must be saved first,
    // and a failed save keeps the page on it.
    if (isEditing() && !(m_state == State::Insert && newRecordIsEmpty()) && !save())
        return;
    // Taken before selectRow(-1) overwrites m_currentId; cancel() goes back to it.
    m_beforeInsert = m_currentId;
    selectRow(-1);
    m_loading = true;
    showNewRecord();
    m_loading = false;
    setState(State::Insert);
    if (QWidget *first = firstField())
        first->setFocus(Qt::OtherFocusReason);
}

// The "Neu" button is disabled while editing, but the key is not, so here newRecord() may first
// have to save a pending change.
void RecordPageBase::insertRecordByKey() {
    newRecord();
}

void RecordPageBase::saveRecordByKey() {
    if (isEditing())
        save();
}

void RecordPageBase::deleteCurrent() {
    if (isEditing() || m_currentId == 0)
        return;
    if (!question(window(), caption(), QStringLiteral("Datensatz löschen?"), false))
        return;
    // The neighbour is looked up while the deleted record is still listed. With five rows,
    // deleting row 1 leads to row 2, and deleting row 4 to row 3.
    const int row = m_model->rowOfId(m_currentId);
    // The record after the deleted one becomes current, or the one before it at the end.
    const qint64 next = row + 1 < m_model->rowCount() ? m_model->idAt(row + 1) : m_model->idAt(row - 1);
    if (const Status s = deleteRecord(m_currentId); !s.ok())
        return reportError(s);
    reload(next);
}

// Leaves m_syncing unset, unlike selectRow(), so the move runs through currentRowChanged() and
// pending input is saved first, just as for a click in the list.
void RecordPageBase::moveTo(int row) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_list->selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                                          QItemSelectionModel::Rows);
    m_list->scrollTo(m_model->index(row, 0));
}

void RecordPageBase::searchNearest(const QString &text) {
    moveTo(m_model->nearest(text));
}

// Discards the input without asking. When checkFields() calls this, save() finds the page in
// Browse afterwards and stops before storing anything.
void RecordPageBase::dropNewRecordAndShow(qint64 id, const QString &surname) {
    m_state = State::Browse;
    int row = m_model->rowOfId(id);
    // A player outside the selection cannot become current; the nearest by name does.
    if (row < 0)
        row = m_model->nearest(surname);
    selectRow(row);
    showCurrent();
    setState(State::Browse);
}

} // namespace kb::ui
