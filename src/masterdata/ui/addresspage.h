#pragma once
// The address page: one address in fields, all addresses in a list, search and printout.
#include "masterdata/addresses.h"
#include "masterdata/ui/recordpagebase.h"

class QComboBox;
class QLineEdit;

namespace kb {
class Session;
}

namespace kb::ui {

class AddressPage : public RecordPageBase {
    Q_OBJECT
public:
    explicit AddressPage(Session &session, QWidget *parent = nullptr);

    // Showing the page: the list read again, the focus in the club field.
    void showPage();

public Q_SLOTS:
    void btnAdrNeuClick();
    void btnAdrDruckenClick();
    void edAdresseSuchenKeyUp();

protected:
    Status showRecord(qint64 id) override;
    void showNewRecord() override;
    Result<Stored> storeFields(qint64 id) override;
    void takeStoredAsSeen() override;
    QString recordSubject() const override;
    Status deleteRecord(qint64 id) override;
    Result<QList<ListRow>> readRows() override;
    bool newRecordIsEmpty() const override;
    QString caption() const override;
    QString changeArt() const override { return QStringLiteral("Adresse"); }
    QString pendingQuestion() const override;
    QWidget *firstField() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RecordToolBar buildToolBar();
    QWidget *buildFields();
    void fieldsFrom(const AddressRecord &a);
    AddressRecord recordFromFields() const;

    Session &m_session;
    struct Field {
        QLineEdit *edit;
        QString AddressRecord::*member;
    };
    QList<Field> m_fields;
    QComboBox *m_anrede;
    QLineEdit *m_suchen;
    AddressRecord m_shown;                 // the record as loaded: the input is saved over it
    std::optional<AddressRecord> m_stored; // as stored by someone else, after a save found it changed
};

} // namespace kb::ui
