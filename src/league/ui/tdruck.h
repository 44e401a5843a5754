/*
 * Declares a dialog with two pages of print options and the queries that hand the chosen options
 * out as Auswahl values. The slots are the entry points for the buttons, the option changes and
 * the matchday controls. Both pages share one session and one division, which are given at
 * construction and stay the same objects for the dialog's life.
 */
#pragma once
// The print dialog of the league window: fixtures list, and results with standings.
#include "league/spielplandruck.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QTabWidget;

namespace kb {
class Session;
}

namespace kb::ui {

class TDruck : public QDialog {
    Q_OBJECT
public:
    enum Page { Spielplaene, ErgebnisseTabellen };

    TDruck(const Session &session, const DruckStaffel &staffel, Page page, QWidget *parent = nullptr);

    bool spTagDatMoeglich() const { return m_spTagDatMoeglich; }
    int maxGeladen() const { return m_maxGeladen; }
    SpielplanDruck::Auswahl spielplanAuswahl() const;
    ErgTabDruck::Auswahl ergTabAuswahl() const;

public Q_SLOTS:
    void btnDruckClick();
    void btnDruckErgClick();
    void chkSortClick();
    void chkDatumZeitClick();
    void TageCheckClick();
    void cmbVonBisChange();
    void cmbDatumCloseUp();
    void chkAusgabeClick();
    void chkBereichClick();

private:
    QWidget *buildSchedulePage();
    QWidget *buildResultsPage();
    QWidget *heading(QWidget *page) const;
    void opening();

    // Held by reference, so the session must outlive the dialog; the division below is the
    // dialog's own copy and has no such tie.
    const Session &m_session;
    DruckStaffel m_staffel;
    bool m_spTagDatMoeglich = true;
    int m_maxGeladen = 1;
    // The control pointers from here on, arrays included, start as null, so none may be used
    // before its page has been built.
    QTabWidget *m_tabs = nullptr;
    QRadioButton *m_sort[4] = {};
    QRadioButton *m_datumZeit[3] = {};
    QRadioButton *m_schiri[4] = {};
    QCheckBox *m_umbruch = nullptr, *m_ausgVerl = nullptr, *m_bstriche = nullptr;
    QRadioButton *m_alleTage = nullptr, *m_bereich = nullptr, *m_spieltagDatum = nullptr;
    QComboBox *m_von = nullptr, *m_bis = nullptr, *m_datumVon = nullptr, *m_datumBis = nullptr;
    QListWidget *m_lb = nullptr, *m_lb1 = nullptr;
    QRadioButton *m_ergTab = nullptr, *m_erg = nullptr, *m_tab = nullptr;
    QCheckBox *m_mitDatumZeit = nullptr, *m_mitSpielnummer = nullptr, *m_aufAb = nullptr;
    QRadioButton *m_letzter = nullptr, *m_bereichSpieltag = nullptr;
    QComboBox *m_spTagVon = nullptr, *m_spTagBis = nullptr;
};

// Opens the dialog modally on one of its pages.
void showDruck(QWidget *parent, const Session &session, const DruckStaffel &staffel, TDruck::Page page);

} // namespace kb::ui
