/*
 * Declares the dialog and a single function that runs it; choice slots refill the model through
 * Listing, mark slots and the event filter change marks in it, and the print slot reads it.
 */
#pragma once
// The window "Adressen drucken": list the address book by club and function, mark, print; modal,
// opened from the address page.
#include "report/reportoutput.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QModelIndex;
class QPushButton;
class QTableView;

namespace kb {
class AdressListeModel;
}

namespace kb::ui {

class TAdrDruck : public QDialog {
    Q_OBJECT
public:
    explicit TAdrDruck(ReportContext context, QWidget *parent = nullptr);
    ~TAdrDruck() override;

public Q_SLOTS:
    void btnDruckenClick();
    void cmbAuswahlChange();
    void LClick(const QModelIndex &index);
    void btnAllesMarkClick();
    void btnMarkLoeschClick();
    void btnEndeClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGroupBox *buildPrintBox();
    QGroupBox *buildSelectionBox();
    QGroupBox *buildMarkBox();
    void buildList();
    void Listing(const QString &verein, const QString &funktion);

    // These pointers have no initial value; the constructor and the build methods set them, and
    // the Qt parent owns the objects.
    QPushButton *btnDrucken;
    QCheckBox *chkDVerein, *chkDTelefon, *chkDBemerkung;
    QComboBox *cmbVerein, *cmbFunktion;
    QPushButton *btnAllesMark, *btnMarkLoesch, *btnEnde;
    QTableView *L;
    AdressListeModel *m_model;
    // The dialog's own context, handed to the report each time something is printed.
    ReportContext m_context;
};

void showAdressenDrucken(QWidget *parent, const ReportContext &context);

} // namespace kb::ui
