#pragma once
// What the player and the address page share: one record edited in fields beside a read-only list
// in German name order, browsing, editing and inserting, saving, deleting, nearest search.
#include "core/changelog.h"
#include "core/result.h"
#include "masterdata/recordlistmodel.h"
#include "widgets/recordpage.h"

#include <QWidget>
#include <optional>

class QAbstractButton;
class QFrame;
class QHBoxLayout;
class QIcon;
class QLineEdit;
class QToolButton;
class QModelIndex;
class QTableView;

namespace kb::ui {

class ChangeFollower;

class RecordPageBase : public QWidget, public RecordPage {
    Q_OBJECT
public:
    enum class State { Browse, Edit, Insert };

    State state() const { return m_state; }
    bool isEditing() const { return m_state != State::Browse; }
    // Before the page is left or the program ends: a pending change is saved or dropped as the user
    // answers; a new record still empty is dropped silently. False when the change is still pending
    // (the user cancelled, or its save failed), so the page stays.
    bool settlePendingEdit();

    RecordListModel *model() const { return m_model; }
    QTableView *list() const { return m_list; }
    qint64 currentId() const { return m_currentId; }

    void insertRecordByKey() override;
    void saveRecordByKey() override;

Q_SIGNALS:
    void stateChanged();

protected:
    RecordPageBase(const QStringList &headers, int surnameColumn, int firstNameColumn, QWidget *parent);

    // Fields show the stored record (the key is never 0).
    virtual Status showRecord(qint64 id) = 0;
    // Fields show the defaults of a new record.
    virtual void showNewRecord() = 0;
    // Checks the fields before a save; false stops the save (the check has told the user why).
    virtual bool checkFields() { return true; }
    // Someone else saved or deleted the record since it was shown: nothing was written.
    struct StoreConflict {
        ChangeLog::Stamp stamp; // that change
        bool deleted = false;
    };
    struct Stored {
        qint64 id = 0; // the key of the stored record
        std::optional<StoreConflict> conflict;
    };
    // Stores the fields as the record `id` over the record as shown, or as a new record for 0.
    virtual Result<Stored> storeFields(qint64 id) = 0;
    // After a conflict: the record as stored now becomes the one the fields are saved over, so that
    // the next store overwrites it.
    virtual void takeStoredAsSeen() = 0;
    // The subject of the conflict question: "Dieser Spieler", "Diese Adresse".
    virtual QString recordSubject() const = 0;
    virtual Status deleteRecord(qint64 id) = 0;
    virtual Result<QList<ListRow>> readRows() = 0;
    // True while a new record holds nothing typed yet.
    virtual bool newRecordIsEmpty() const = 0;
    // Caption of the questions and messages ("Spieler", "Adressen") and the text of the question
    // about a pending change.
    virtual QString caption() const = 0;
    virtual QString pendingQuestion() const = 0;
    // Asked before a save, while the fields show the record: what to tell the user when the saved
    // record is not in the list afterwards (it does not match the list's filter). Empty: nothing.
    virtual QString notListedText() const { return {}; }
    // Receives the focus after a new record was started.
    virtual QWidget *firstField() const = 0;
    // The kind of record in other programs' change notices ("Spieler", "Adresse"): the list and the
    // record shown are read again when such a change comes, unless the page is editing (then after
    // the save or cancel). Empty: the page does not follow them.
    virtual QString changeArt() const { return {}; }

    void setList(QTableView *list);
    // Creates the page's list with these column widths, resizable by the user, and sets it.
    QTableView *addList(const QString &objectName, const QList<int> &columnWidths);
    void setButtons(QAbstractButton *neu, QAbstractButton *speichern, QAbstractButton *loeschen);
    // Line edits, combo boxes, check boxes and date fields below `root` mark the record as edited
    // when the user changes them.
    void watchFields(QWidget *root);
    // `area` shows who changed the shown record last, and when, as its tooltip (records of `art` in
    // the record of changes, keyed by their number).
    void setStampArea(QWidget *area, const QString &art);
    // While true, changes of the fields come from the program.
    bool loading() const { return m_loading; }
    void setLoading(bool loading) { m_loading = loading; }

    // Reads the list again and makes `keepId` current (or the first row when it is not listed).
    void reload(qint64 keepId);
    void markEdited();
    bool save();
    void cancel();
    void newRecord();
    void deleteCurrent();
    void moveTo(int row);
    void searchNearest(const QString &text);
    void updateButtons();
    void reportError(const Status &status);
    // Drops a new record and shows the stored record `id` (duplicate pass number).
    void dropNewRecordAndShow(qint64 id, const QString &surname);

private:
    void currentRowChanged(const QModelIndex &current, const QModelIndex &previous);
    void selectRow(int row);
    void showCurrent();
    void setState(State state);
    void showStamp();
    // A save found the record changed or deleted meanwhile: the user's choice. True when the fields
    // are to be stored again (as `id`: the same, or 0 for a new record).
    bool settleConflict(const StoreConflict &conflict, qint64 &id);

    RecordListModel *m_model;
    QTableView *m_list = nullptr;
    QAbstractButton *m_neu = nullptr;
    QAbstractButton *m_speichern = nullptr;
    QAbstractButton *m_loeschen = nullptr;
    State m_state = State::Browse;
    qint64 m_currentId = 0;
    qint64 m_beforeInsert = 0; // current when a new record was started
    QWidget *m_stampArea = nullptr;
    QString m_stampArt;
    bool m_loading = false;
    bool m_syncing = false;
    ChangeFollower *m_follower;
};

// A list of records: whole rows, no editing, following its scroll thumb.
QTableView *createRecordList(const QString &objectName, QWidget *parent);

// The search field of a record list beside its caption, in a row; the page watches its key
// presses through its event filter.
struct SearchRow {
    QHBoxLayout *row;
    QLineEdit *field;
};
SearchRow createSearchRow(QWidget *page, const QString &caption, const QString &objectName);

// A field with its caption above; `extra` stands beside the field (an age label, say).
QWidget *captionedField(const QString &caption, QWidget *field, QWidget *parent, QWidget *extra = nullptr);

// The title and tool bar of a record page: "Neu", "Speichern", "Löschen", a separator, the page's
// own buttons and "Drucken".
struct RecordToolBar {
    QFrame *bar;
    QHBoxLayout *row; // for what the page adds after "Drucken"
    QToolButton *neu;
    QToolButton *speichern;
    QToolButton *loeschen;
    QToolButton *drucken;
    QList<QToolButton *> own;
};
struct ToolButtonSpec {
    QString name;
    QString text;
    QString hint;
};
RecordToolBar createRecordToolBar(QWidget *page, const QString &barName, const QString &title,
                                  const QString &titleName, const QList<ToolButtonSpec> &standard,
                                  const QList<ToolButtonSpec> &own = {});

} // namespace kb::ui
