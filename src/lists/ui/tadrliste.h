#pragma once
// The window "Adressliste aus Spielerkaderblatt drucken": the players of the list being assembled
// with their addresses from the register; which columns are printed and the heading.
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kb {
class Session;
}

namespace kb::ui {

class TAdrListe : public QDialog {
    Q_OBJECT
public:
    // Builds the rows once, from the register, for the pass numbers of the list.
    TAdrListe(QWidget *parent, Session &session, const QString &verein, const QString &titel,
              const QStringList &passnummern);

public Q_SLOTS:
    void btnListeDruckenClick();
    void btnEndeClick();

private:
    Session &m_session;
    QString m_verein;
    QString m_fehler; // why the rows could not be built, shown when printing
    QCheckBox *chkPassnr, *chkGebDat, *chkAdresse, *chkTelMail;
    QLineEdit *edTitel;
    QPushButton *btnListeDrucken, *btnEnde;
};

// Shows the window modally.
void showAdrListe(QWidget *parent, Session &session, const QString &verein, const QString &titel,
                  const QStringList &passnummern);

} // namespace kb::ui
