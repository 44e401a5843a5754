/*
 * Declares a wizard controller that is a QObject rather than a widget: it builds separate page
 * widgets and hands them out by index. User actions arrive in public slots, which work on state
 * shared by the pages, chiefly two row lists, the kind, the birth window and the saved flag. Read
 * accessors pass that state on to printing and file output. Page changes go back to the main
 * window through callbacks supplied at construction.
 */
#pragma once
// The registration list wizard: three pages of the main window's page area (kind and sender,
// candidates and list, saving, printing and sending).
#include "lists/kaderliste.h"
#include "lists/meldung.h"

#include <QObject>
#include <functional>

// Forward declarations suffice because the class holds only pointers to these types. They stand
// outside kb::ui, since inside it they would declare new, unrelated types.
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace kb {
class Session;
} // namespace kb

namespace kb::ui {

class TKaderblatt : public QObject {
    Q_OBJECT
public:
    // What the wizard needs of the main window: switching to one of its own pages (0 to 2) and
    // opening the club page.
    struct Umgebung {
        // Both callbacks must be set before they are used: calling an empty std::function throws
        // std::bad_function_call. Anything they capture by reference must live as long as they can
        // be called.
        std::function<void(int page)> zeigeSeite;
        std::function<void()> zeigeVereinsdaten;
    };

    // The session is kept by reference, so it must outlive this object. The callbacks are taken by
    // value, so a temporary Umgebung is fine.
    TKaderblatt(QWidget *window, Session &session, Umgebung umgebung);
    ~TKaderblatt() override;

    // The three pages, to be placed in the page area (which takes ownership).
    QWidget *page(int index) const;

    // Start sequence: the loaded-list flag cleared, the export folder shown, the year and class
    // selectors filled and preset.
    void prepare();

    // State as the printouts and the file need it.
    const QList<KaderZeile> &kandidatenZeilen() const { return m_kandidaten; }
    // Both list accessors return references to the live members. A caller that needs an unchanging
    // snapshot must copy the list, and must not keep the reference beyond this object's lifetime.
    const QList<KaderZeile> &listenZeilen() const { return m_liste; }
    bool istGespeichert() const { return m_gespeichert; }
    int art() const { return m_art; }
    // Returned by value, so later changes to the window do not reach a copy already fetched.
    Geburtsfenster fenster() const { return m_fenster; }

public Q_SLOTS:
    void btnKaderblattErstellenClick();
    void btnSpielzeitZurueckClick();
    void btnSpielzeitVorClick();
    void btnIVerzClick();
    void btnAVerzClick();
    void cmbMeldungLadenClick(int index);
    void chkMeldSpielerClick();
    void cmbJahrgangBisClick();
    void chkMeldStaffelClick();
    void cmbAltersklasse1Click();
    void chkMeldAltersklasseClick();
    void cmbAltersklasse2Click();
    void edStaffelKeyPress();
    void edKennungExit();
    void btnStandardSpeichernClick();
    void btnWeiterClick();
    // Row and column follow QTableWidget's counting, which starts at 0 and leaves out the headers:
    // (0, 0) is the first data cell.
    void LG1ClickCell(int row, int column);
    void LG2ClickCell(int row, int column);
    void btnMark1Click();
    void btnMarkLoesch1Click();
    void btnMark2Click();
    void btnMarkLoesch2Click();
    void btnSpielerUebernehmenClick();
    void btnSpielerEntfernenClick();
    void btnZurueckClick();
    void btnWeiter1Click();
    void btnMeldungSpeichernClick();
    void btnMeldungDruckenClick();
    void btnAdressListeDruckenClick();
    void btnZurueck2Click();
    void cmbVereinClick();
    void cmbEmpfaengerClick(int index);
    void edAbsNameChange();
    void btnMapiSendenClick();
    void btnStandardSendenClick();

protected:
    // Qt calls this before the watched object handles the event, for objects on which this one was
    // installed as filter. Returning true stops the event there; false lets it through.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Widget pointers below have no initialiser, unlike m_pages, so each must be assigned before a
    // slot or helper reads it.
    QWidget *buildPage0();
    QHBoxLayout *buildClubRow(QWidget *page);
    QHBoxLayout *buildSeasonRow(QWidget *page);
    QGroupBox *buildStoredGroup(QWidget *page);
    QGroupBox *buildKindGroup(QWidget *page);
    QGroupBox *buildFilterGroup(QWidget *page);
    QGroupBox *buildPrivateGroup(QWidget *page);
    QGroupBox *buildSenderGroup(QWidget *page);
    QWidget *buildPage1();
    QWidget *buildPage2();
    QWidget *buildMailGroup(QWidget *parent);

    void listeMeldungen(const QString &folder);
    void waehle(QRadioButton *radio);
    void zeigeGrids();
    bool listeLeer() const;
    MeldungKopf kopf() const;
    int altersklassePosition() const;
    void mailVorbereiten();
    void AnzeigeMailAdr(const QString &verein, const QString &funktion);
    bool MailTest();
    QString listenPfad() const;

    QWidget *m_window;
    Session &m_session;
    Umgebung m_env;
    // Valid indexes are 0 to 2, and entries are null until a page is stored. Because the page area
    // owns the placed pages, these pointers dangle once it has deleted them.
    QWidget *m_pages[3] = {};

    // Page 0
    QLabel *lblVereinNr, *lblVerein, *Panel8;
    QToolButton *btnSpielzeitZurueck, *btnSpielzeitVor, *btnIVerz, *btnAVerz;
    QComboBox *cmbMeldungLaden;
    QRadioButton *chkMeldSpieler, *chkMeldJahrgang, *chkMeldStaffel, *chkMeldAltersklasse;
    QComboBox *cmbJahrgangVon, *cmbJahrgangBis, *cmbAltersklasse1, *cmbAltersklasse2;
    QLineEdit *edStaffel, *edKennung;
    QRadioButton *chkFrau, *chkMann, *chkFrauMann, *chkMAktiv, *chkMNichtAktiv, *chkMAktivAlle;
    QRadioButton *chkPrivatExport, *chkPrivatNichtExport;
    // Radio buttons under one parent exclude each other by default; separate groups let each
    // choice be made independently of the others.
    QButtonGroup *m_geschlecht, *m_aktiv, *m_privat;
    QPushButton *btnStandardSpeichern, *btnWeiter;
    QLineEdit *edMeldName, *edMeldStrasse, *edMeldOrt, *edMeldTelPriv, *edMeldTelGesch, *edMeldTelMobil,
        *edMeldTelFax, *edMeldEMail;
    // Page 1
    QLabel *lblMeldung;
    QLabel *lblNichtAngeboten;
    QTableWidget *LG1, *LG2;
    QPushButton *btnSpielerUebernehmen, *btnSpielerEntfernen, *btnZurueck, *btnWeiter1;
    // Page 2
    QLineEdit *edBemerkung;
    QLabel *lblExportVerz, *pnlDateiname, *lblMeldWarnung;
    QPushButton *btnMeldungSpeichern, *btnMeldungDrucken, *btnAdressListeDrucken, *btnZurueck2;
    QComboBox *cmbVerein, *cmbFunktion, *cmbEmpfaenger;
    QLineEdit *edNameEmpfaenger, *edMailEmpfaenger, *edAbsName, *edAbsMail;
    QPushButton *btnMapiSenden, *btnStandardSenden;

    // Until another value is assigned, art() reports 3.
    int m_art = 3;
    Geburtsfenster m_fenster;
    bool m_geladen = false;
    MeldungTabelle m_gelesen;
    bool m_gespeichert = false;
    // Both lists hold the same row type, so a row can move from one to the other without
    // conversion.
    QList<KaderZeile> m_kandidaten, m_liste;
};

} // namespace kb::ui
