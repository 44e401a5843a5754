#pragma once
// Reading a registration list back: the page that chooses a list file and shows its header
// (PListeLesen0), and the page that compares its players with the register and takes values over
// (PListeLesen1). Both pages share the list read last and the comparison grid.
#include "lists/meldung.h"

#include <QObject>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;
class QWidget;

namespace kb {
class Session;
} // namespace kb

namespace kb::ui {

class ListeLesen : public QObject {
    Q_OBJECT
public:
    explicit ListeLesen(Session &session, QObject *parent = nullptr);
    ~ListeLesen() override;

    // The two pages; the caller puts them into its page area and takes them over.
    QWidget *page0() const { return m_page0; }
    QWidget *page1() const { return m_page1; }

    // Entering the import: lists the export folder. False, after the message, when it holds no
    // list file; the page is then not shown.
    bool btnKaderblattImportierenClick();

    // The rows of the comparison grid, as the printout and the tests see them.
    const QList<QStringList> &zeilen() const { return m_zeilen; }

Q_SIGNALS:
    // Asks the page area to show page 0 (choose a file) or page 1 (comparison).
    void seiteZeigen(int seite);

public Q_SLOTS:
    void btnImportVerzClick();
    void btnArchivVerzClick();
    void cmbDateiClick(int index);
    void btnDateiVerschiebenClick();
    void btnMeldLoeschClick();
    void btnWeiter2Click();
    void btnZurueck3Click();
    void G3ClickCell(int row, int column);
    // One take-over per field of the comparison panel, by its position in abgleichFelder().
    void uebernehmen(int feld);
    void btnAllesUebernehmenClick();
    void btnStammSpeichernClick();
    void fehlerfrei1Click();
    void Fehlerliste1Click();
    void vollstndig1Click();

private:
    struct Feldzeile {
        QLabel *meld = nullptr;        // text and date fields
        QLineEdit *stamm = nullptr;    // text and date fields
        QCheckBox *meldBox = nullptr;  // gender, active
        QCheckBox *stammBox = nullptr; // gender, active
        QToolButton *knopf = nullptr;
    };

    void buildPage0();
    void buildPage1();
    void listFolder(const QString &folder);
    void kopfLeeren();
    QString gewaehlteDatei() const; // file name of the chosen item, empty when none
    QString gezeigterOrdner() const;
    void fuelleGrid();
    void FelderInit();
    void setzeSchalter(int feld, bool stamm, bool meld);
    bool StammSpeichern();
    void ZeileLoeschen();
    void ListeDrucken(int art);
    void aktualisiereKnoepfe();

    Session &m_session;
    QWidget *m_page0 = nullptr;
    QWidget *m_page1 = nullptr;

    QToolButton *m_importVerz = nullptr, *m_archivVerz = nullptr;
    QComboBox *m_datei = nullptr;
    QList<QLabel *> m_kopf; // the header labels in the order of kopfFelder
    QToolButton *m_drucken = nullptr, *m_verschieben = nullptr, *m_loeschen = nullptr, *m_weiter = nullptr;

    QTableWidget *m_grid = nullptr;
    QList<Feldzeile> m_felder;
    QToolButton *m_alles = nullptr, *m_speichern = nullptr, *m_zurueck = nullptr;
    QLabel *m_ohnePrivat = nullptr; // says that the private fields are not compared
    QLabel *m_neu = nullptr;        // says that the shown player is not in the register

    MeldungTabelle m_gelesen;    // the list read last
    bool m_hatListe = false;     // a list is read and still chosen
    bool m_privateDaten = true;  // the list carries the players' private fields
    QList<QStringList> m_zeilen; // rows of G3 without its title row
    int m_aktuell = -1;          // the grid row shown on the panel
};

} // namespace kb::ui
