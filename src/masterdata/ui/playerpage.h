#pragma once
// The player page: one player in fields, the selected players in a list, selection and printout.
#include "masterdata/players.h"
#include "masterdata/ui/recordpagebase.h"

#include <QSet>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kb {
class Session;
}

namespace kb::ui {

class DateEdit;
class SpielerAuswahlPanel;
class SpielerDruckPanel;

class PlayerPage : public RecordPageBase {
    Q_OBJECT
public:
    explicit PlayerPage(Session &session, QWidget *parent = nullptr);

    // Start sequence: the year and class selectors of the selection and printout panels.
    void prepareSelectors();
    // Showing the page: the selection from the stored presets, the list, the focus in the pass number.
    void showPage();
    // The seven date fields in the order their calendars are marked.
    QList<DateEdit *> dateFields() const;
    SpielerAuswahlPanel *auswahlPanel() const { return m_auswahl; }
    SpielerDruckPanel *druckPanel() const { return m_druck; }

    // Buttons of the selection dialog.
    enum DialogButton { Speichern = 1, Schliessen = 2 };

public Q_SLOTS:
    void btnSpielerAuswahlClick();
    void TDia1DialogButtonClick(int button);
    void Spielerauswahl();
    void btnDruckenClick();
    void EditPassnummerChange();
    void EditPassnummerExit();
    void edGebDatChange();
    void edGebDatExit();
    void edSpielerSuchenKeyUp();

protected:
    Status showRecord(qint64 id) override;
    void showNewRecord() override;
    bool checkFields() override;
    Result<Stored> storeFields(qint64 id) override;
    void takeStoredAsSeen() override;
    QString recordSubject() const override;
    Status deleteRecord(qint64 id) override;
    Result<QList<ListRow>> readRows() override;
    bool newRecordIsEmpty() const override;
    QString caption() const override;
    QString changeArt() const override { return QStringLiteral("Spieler"); }
    QString pendingQuestion() const override;
    QString notListedText() const override;
    QWidget *firstField() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildFields();
    void createFieldEditors(QWidget *panel);
    void layOutFields(QWidget *panel, QGridLayout *grid);
    void setFieldTabOrder();
    void connectFields(QWidget *panel);
    QWidget *buildNavigator();
    QHBoxLayout *buildListBar();
    QWidget *buildToolBar();
    void fieldsFrom(const PlayerRecord &p);
    PlayerRecord recordFromFields() const;
    // A new record whose pass number is already stored: says so and shows the stored player.
    bool rejectDuplicatePassnummer();
    void dateFieldLeft(DateEdit *field);
    void datePicked(DateEdit *field);
    void hookCalendar(DateEdit *field);
    QWidget *nextAfter(DateEdit *field) const;

    Session &m_session;
    QLineEdit *m_pass, *m_name, *m_vorname, *m_strasse, *m_plz, *m_ort, *m_tel1, *m_tel2, *m_mobil, *m_fax,
        *m_email, *m_bemerk;
    DateEdit *m_gebDat, *m_pflicht, *m_freund, *m_ende, *m_senioren, *m_vertragVon, *m_vertragBis;
    QCheckBox *m_geschlecht, *m_aktiv;
    QComboBox *m_status, *m_vStatus;
    QLabel *m_alter, *m_summary, *m_passHinweis;
    QLineEdit *m_suchen;
    SpielerAuswahlPanel *m_auswahl;
    SpielerDruckPanel *m_druck;
    PlayerRecord m_shown;                 // the record as loaded, for the columns the page does not show
    std::optional<PlayerRecord> m_stored; // as stored by someone else, after a save found it changed
    bool m_checkingPass = false;
    QSet<const QObject *> m_hookedCalendars;
};

} // namespace kb::ui
