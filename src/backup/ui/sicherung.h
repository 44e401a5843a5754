#pragma once
// The backup window, modal, with the main database closed while it is open.
#include <QDialog>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kb {
class Session;
}

namespace kb::ui {

// Returns true when the program must end (after a restore).
bool showSicherung(QWidget *parent, Session &session);

class TSicherStart : public QDialog {
    Q_OBJECT
public:
    explicit TSicherStart(Session &session, QWidget *parent = nullptr);
    ~TSicherStart() override;

    // Fills the window and closes the main database; the caller reopens it afterwards.
    void FormCreate();
    // True after a restore: the program ends.
    bool restored() const { return m_restored; }

public Q_SLOTS:
    void btnKompressClick();
    void btnReparierenClick();
    void btnOrdnerWaehlenClick();
    void btnSicherungClick();
    void btnMailClick();
    void btnFO1Click();
    void FO1Change();
    void btnWiederherstellenClick();
    // F1: the help page of the window.
    void FormHelp();
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Session &m_session;
    class Busy;
    QGroupBox *buildMaintenanceBox();
    QGroupBox *buildBackupBox();
    QGroupBox *buildRestoreBox();
    QHBoxLayout *buildBottomRow();
    void connectActions();
    void showSizeAfter();
    void showProgress(qint64 done, qint64 total);
    QString archivePath() const;

    QLabel *m_lblOrdnerText;
    QLabel *m_lblVor, *m_lblNach, *m_lblGewinn, *m_lblOrdner, *m_lblSicherordner, *m_lblSicherdatei;
    QPushButton *m_btnKompress, *m_btnReparieren, *m_btnOrdnerWaehlen, *m_btnSicherung, *m_btnMail;
    QPushButton *m_btnFO1, *m_btnWiederherstellen, *m_btnSchliessen;
    QLineEdit *m_FO1;
    QProgressBar *m_lp1;
    qint64 m_vor = 0;
    qint64 m_nach = 0;
    bool m_busy = false;
    bool m_restored = false;
};

} // namespace kb::ui
