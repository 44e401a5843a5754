#pragma once
// The player selection dialog and the player printout dialog with their panels.
#include "masterdata/playerselection.h"

#include <QDialog>
#include <QGroupBox>
#include <functional>

class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kb {
struct SelectionPresets;
struct SpielerDruckAuswahl;
} // namespace kb

namespace kb::ui {

// A captioned group of radio buttons; the index is the checked button's position.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString &objectName, const QString &caption, const QStringList &choices,
               QWidget *parent);
    int index() const; // -1 when none is checked
    void setIndex(int index);
    QRadioButton *button(int index) const;

Q_SIGNALS:
    void clicked(int index);

private:
    QButtonGroup *m_group;
};

// Fills a year selector with its entries (empty, then current year - 4 down to - 70).
void fillYearSelector(QComboBox *combo);
// Selects the entry with this text; the empty entry when there is none.
void selectYear(QComboBox *combo, const QString &year);

// The age class and birth-year selectors of a player selection; two hidden labels hold the bounds
// the selection filters by.
class YearRange {
public:
    struct Names {
        const char *klasse, *von, *bis, *lower, *upper;
    };
    YearRange(QWidget *parent, const Names &names);

    QComboBox *klasse() const { return m_klasse; }
    QComboBox *von() const { return m_von; }
    QComboBox *bis() const { return m_bis; }

    void prepare();       // start sequence: year entries, "alle Spieler"
    void applyClass();    // the years of the chosen class
    void applyYearPick(); // the years after one was picked by hand
    // The stored class, handled as if picked, then the stored years.
    void restore(const SelectionPresets &presets, const std::function<void()> &classPicked);
    // Class, years and bounds as shown; activity and gender are the caller's.
    PlayerSelection selection() const;
    void storeIn(SelectionPresets &presets) const;

private:
    void selectYears(const QString &von, const QString &bis);
    void showBounds();
    QComboBox *m_klasse, *m_von, *m_bis;
    QLabel *m_lower, *m_upper;
};

// PnlSpielerAuswahl: class, birth years, activity and gender of the player list.
class SpielerAuswahlPanel : public QFrame {
    Q_OBJECT
public:
    explicit SpielerAuswahlPanel(QWidget *parent = nullptr);
    void prepareSelectors(); // start sequence: year entries, "alle Spieler"
    void restore(const SelectionPresets &presets);
    // The selection as shown; activity and gender as given (the stored presets apply).
    PlayerSelection selection(int aktiv, int geschlecht) const;
    SelectionPresets presets() const; // what "speichern" stores

public Q_SLOTS:
    void cmbAltersklasse3Click();
    void cmbJVon1Click();

private:
    YearRange m_range;
    RadioGroup *m_aktiv, *m_geschlecht;
};

// pnlSpielerDruck: the selection of the player list printout and its description.
class SpielerDruckPanel : public QFrame {
    Q_OBJECT
public:
    explicit SpielerDruckPanel(QWidget *parent = nullptr);
    void prepareSelectors();
    void restore(const SelectionPresets &presets);
    SpielerDruckAuswahl auswahl() const;

public Q_SLOTS:
    void cmbAlterClick();
    void cmbJVonClick();
    void Beschreibung();

private:
    PlayerSelection selection() const;
    YearRange m_range;
    QLineEdit *m_beschreibung;
    RadioGroup *m_aktiv, *m_geschlecht, *m_privat;
};

// A modal dialog "KADERBLATT 8" with an information icon, an instruction, a borrowed panel and a
// row of buttons; the panel goes back to its owner when the dialog ends.
class TaskDialog : public QDialog {
    Q_OBJECT
public:
    TaskDialog(const QString &objectName, const QString &instruction, QWidget *panel, QWidget *parent);
    ~TaskDialog() override;
    // A button that ends the dialog with `result`, or only reports its click when `closes` is false.
    QPushButton *addButton(const QString &objectName, const QString &text, int result, bool closes = true);

Q_SIGNALS:
    void buttonClicked(int result);

private:
    QWidget *m_panel;
    QWidget *m_owner;
    QHBoxLayout *m_buttons;
};

} // namespace kb::ui
