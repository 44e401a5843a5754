/*
 * Window for compacting, repairing, backing up and restoring the database. The work is done by the
 * functions of Datensicherung; the window picks folders and files, shows sizes and progress, and
 * reports results. A long operation runs in the window's own thread inside a Busy block, while
 * showProgress keeps the window painted and m_busy turns away further actions. showSicherung is
 * the way in: it builds the window, calls FormCreate to fill it, runs it and afterwards opens the
 * database again, except after a restore, when the program is to end.
 */
#include "sicherung.h"

#include "backup/datensicherung.h"
#include "core/appinfo.h"
#include "core/calendar.h"
#include "core/clock.h"
#include "core/folders.h"
#include "mail/ui/mailsendendialog.h"
#include "session/session.h"
#include "widgets/dialogs.h"
#include "widgets/shippedfiles.h"
#include "widgets/waitcursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

namespace kb::ui {
namespace {

const QString kBytes = QStringLiteral(" Bytes");
const QString kBackupTitle = QStringLiteral("Daten sichern");
const QString kRestoreTitle = QStringLiteral("Daten wiederherstellen");
const int kHelpTopic = 480;

QString native(const QString &path) {
    return QDir::toNativeSeparators(path);
}

// The colour is set in a copy of the label's own palette, so its other colours stay as they are.
QLabel *redLabel(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(255, 0, 0));
    label->setPalette(p);
    return label;
}

QLabel *valueLabel(const QString &name, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPushButton *button(const QString &name, const QString &caption, QWidget *parent) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise; Enter in the file name
    // field could then press one of them.
    b->setAutoDefault(false);
    b->setMinimumWidth(170);
    return b;
}

} // namespace

// While one long operation runs, every action of the window is disabled and closing is refused;
// the window is still painted from the progress reports.
class TSicherStart::Busy {
public:
    // m_busy is set first, so an event delivered by processEvents below already finds the window
    // busy. Each widget's state is noted before it is disabled, in the order of actions().
    explicit Busy(TSicherStart *w) : m_w(w) {
        m_w->m_busy = true;
        for (QWidget *b : actions()) {
            m_enabled << b->isEnabled();
            b->setEnabled(false);
        }
        m_cursor.emplace();
        // Lets the disabled buttons be painted before the operation blocks the thread.
        QCoreApplication::processEvents();
    }
    // Gives each widget back the state it had before instead of enabling them all: with the data
    // on a server the compaction button was noted as disabled and stays so.
    ~Busy() {
        m_cursor.reset();
        const QList<QWidget *> list = actions();
        for (int i = 0; i < list.size(); ++i)
            list[i]->setEnabled(m_enabled.value(i));
        m_w->m_busy = false;
    }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    // The position in this list links a widget to its noted state, so the order has to be the same
    // in the constructor and the destructor. A new action that must not run during an operation
    // belongs in here.
    QList<QWidget *> actions() const {
        return {
            m_w->m_btnKompress,  m_w->m_btnReparieren, m_w->m_btnOrdnerWaehlen, m_w->m_btnSicherung,
            m_w->m_btnMail,      m_w->m_FO1,           m_w->m_btnFO1,           m_w->m_btnWiederherstellen,
            m_w->m_btnSchliessen};
    }
    TSicherStart *m_w;
    QList<bool> m_enabled;
    std::optional<WaitCursor> m_cursor; // set after the actions are disabled, given back before
};

// Only builds the window; the values come from FormCreate, which has to be called before the
// window is shown. The build methods create the widgets that connectActions uses, so they run
// first.
TSicherStart::TSicherStart(Session &session, QWidget *parent) : QDialog(parent), m_session(session) {
    setObjectName(QStringLiteral("TSicherStart"));
    setWindowTitle(QStringLiteral("Datensicherung"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildMaintenanceBox());
    layout->addWidget(buildBackupBox());
    layout->addWidget(buildRestoreBox());
    layout->addLayout(buildBottomRow());
    connectActions();

    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, &TSicherStart::FormHelp);
}

// Compaction and repair of the database.
QGroupBox *TSicherStart::buildMaintenanceBox() {
    auto *maintenance = new QGroupBox(QStringLiteral("Datenbank komprimieren / reparieren"), this);
    auto *grid = new QGridLayout(maintenance);
    // These labels stay empty until FormCreate fills in the size before and showSizeAfter the
    // other two.
    m_lblVor = valueLabel(QStringLiteral("lblVor"), maintenance);
    m_lblNach = valueLabel(QStringLiteral("lblNach"), maintenance);
    m_lblGewinn = valueLabel(QStringLiteral("lblGewinn"), maintenance);
    QPalette red = m_lblGewinn->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    m_lblGewinn->setPalette(red);
    grid->addWidget(new QLabel(QStringLiteral("Größe der Datenbank vor der Komprimierung:"), maintenance), 0,
                    0);
    grid->addWidget(m_lblVor, 0, 1, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("Größe der Datenbank nach der Komprimierung:"), maintenance), 1,
                    0);
    grid->addWidget(m_lblNach, 1, 1, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("Gewinn:"), maintenance), 2, 0);
    grid->addWidget(m_lblGewinn, 2, 1, Qt::AlignRight);
    m_btnKompress =
        button(QStringLiteral("btnKompress"), QStringLiteral("Datenbank komprimieren"), maintenance);
    m_btnReparieren =
        button(QStringLiteral("btnReparieren"), QStringLiteral("Datenbank reparieren"), maintenance);
    grid->addWidget(m_btnKompress, 0, 3);
    grid->addWidget(m_btnReparieren, 1, 3);
    grid->setColumnMinimumWidth(1, 140);
    grid->setColumnStretch(2, 1);
    return maintenance;
}

// Making a backup file and mailing it.
QGroupBox *TSicherStart::buildBackupBox() {
    auto *backup = new QGroupBox(kBackupTitle, this);
    auto *bgrid = new QGridLayout(backup);
    bgrid->addWidget(new QLabel(QStringLiteral("Wählen Sie für die Datensicherung möglichst \n"
                                               "ein externes Laufwerk (z.B. USB-Stick)"),
                                backup),
                     0, 0, 1, 3);
    // Kept as a member because FormCreate changes the wording when the data live on a server.
    m_lblOrdnerText =
        new QLabel(QStringLiteral("Die zu sichernde Datenbank befindet sich im Ordner:"), backup);
    bgrid->addWidget(m_lblOrdnerText, 1, 0);
    m_lblOrdner = valueLabel(QStringLiteral("lblOrdner"), backup);
    bgrid->addWidget(m_lblOrdner, 1, 1, 1, 2);
    m_btnOrdnerWaehlen = button(QStringLiteral("btnOrdnerWaehlen"), QStringLiteral("Ordner wählen"), backup);
    bgrid->addWidget(
        new QLabel(QStringLiteral("Ziellaufwerk / -ordner für \nDatensicherung auswählen"), backup), 2, 0);
    bgrid->addWidget(m_btnOrdnerWaehlen, 2, 1, Qt::AlignLeft);
    m_lblSicherordner = valueLabel(QStringLiteral("lblSicherordner"), backup);
    m_lblSicherordner->setWordWrap(true);
    bgrid->addWidget(new QLabel(QStringLiteral("Sicherungsordner:"), backup), 3, 0);
    bgrid->addWidget(m_lblSicherordner, 3, 1, 1, 2);
    bgrid->addWidget(new QLabel(QStringLiteral("Name der Sicherungsdatei:"), backup), 4, 0);
    m_lblSicherdatei = valueLabel(QStringLiteral("lblSicherdatei"), backup);
    bgrid->addWidget(m_lblSicherdatei, 4, 1, 1, 2);
    auto *backupButtons = new QHBoxLayout;
    m_btnSicherung = button(QStringLiteral("btnSicherung"), kBackupTitle, backup);
    m_btnMail = button(QStringLiteral("btnMail"),
                       QStringLiteral("Sicherungsdatei an \n%1 versenden").arg(AppInfo::makerName), backup);
    // Stays disabled until a backup has been written in this window, as there is no file to send
    // before that.
    m_btnMail->setEnabled(false);
    backupButtons->addWidget(m_btnSicherung);
    backupButtons->addWidget(m_btnMail);
    backupButtons->addStretch();
    bgrid->addLayout(backupButtons, 5, 0, 1, 3);
    bgrid->setColumnStretch(2, 1);
    return backup;
}

// Restoring a backup file.
QGroupBox *TSicherStart::buildRestoreBox() {
    auto *restore = new QGroupBox(kRestoreTitle, this);
    auto *rgrid = new QGridLayout(restore);
    rgrid->addWidget(redLabel(QStringLiteral("VORSICHT: bestehende Daten werden überschrieben !"), restore),
                     0, 0, 1, 3);
    rgrid->addWidget(new QLabel(QStringLiteral("Sicherungsdatei auswählen:"), restore), 1, 0);
    m_FO1 = new QLineEdit(restore);
    m_FO1->setObjectName(QStringLiteral("FO1"));
    m_FO1->setMinimumWidth(320);
    rgrid->addWidget(m_FO1, 1, 1);
    m_btnFO1 = button(QStringLiteral("btnFO1"), QStringLiteral("Durchsuchen …"), restore);
    m_btnFO1->setMinimumWidth(0);
    m_btnFO1->setToolTip(QStringLiteral("Sicherungsdatei wählen"));
    rgrid->addWidget(m_btnFO1, 1, 2);
    m_btnWiederherstellen = button(QStringLiteral("btnWiederherstellen"), kRestoreTitle, restore);
    // FO1Change enables it once the field names a file with the extension of an archive.
    m_btnWiederherstellen->setEnabled(false);
    rgrid->addWidget(m_btnWiederherstellen, 2, 0, Qt::AlignLeft);
    rgrid->setColumnStretch(1, 1);
    return restore;
}

// The progress bar and the close button.
QHBoxLayout *TSicherStart::buildBottomRow() {
    auto *bottom = new QHBoxLayout;
    m_lp1 = new QProgressBar(this);
    m_lp1->setObjectName(QStringLiteral("lp1"));
    m_lp1->setRange(0, 100);
    m_lp1->setValue(0);
    bottom->addWidget(m_lp1, 1);
    m_btnSchliessen = button(QStringLiteral("btnSchliessen"), QStringLiteral("Schließen"), this);
    m_btnSchliessen->setMinimumWidth(0);
    markCloseButton(m_btnSchliessen);
    m_btnSchliessen->setToolTip(QStringLiteral("beenden"));
    bottom->addWidget(m_btnSchliessen);
    return bottom;
}

void TSicherStart::connectActions() {
    connect(m_btnKompress, &QPushButton::clicked, this, &TSicherStart::btnKompressClick);
    connect(m_btnReparieren, &QPushButton::clicked, this, &TSicherStart::btnReparierenClick);
    connect(m_btnOrdnerWaehlen, &QPushButton::clicked, this, &TSicherStart::btnOrdnerWaehlenClick);
    connect(m_btnSicherung, &QPushButton::clicked, this, &TSicherStart::btnSicherungClick);
    connect(m_btnMail, &QPushButton::clicked, this, &TSicherStart::btnMailClick);
    connect(m_btnFO1, &QPushButton::clicked, this, &TSicherStart::btnFO1Click);
    // textChanged is emitted for typing and for setText alike, so a name from the file chooser
    // passes the same check as a typed one.
    connect(m_FO1, &QLineEdit::textChanged, this, &TSicherStart::FO1Change);
    connect(m_btnWiederherstellen, &QPushButton::clicked, this, &TSicherStart::btnWiederherstellenClick);
    // Closing by the button goes through the overridden reject, which refuses it during an
    // operation.
    connect(m_btnSchliessen, &QPushButton::clicked, this, &TSicherStart::reject);
}

TSicherStart::~TSicherStart() = default;

// Fills the window from the session. It runs once the widgets exist and sets the starting size
// that showSizeAfter compares with.
void TSicherStart::FormCreate() {
    const Folders &f = m_session.folders();
    m_lblNach->clear();
    m_lblGewinn->clear();
    // Data on a server: it keeps them in shape itself, and only the backup and restore apply.
    const bool server = Datensicherung::dataOnServer(f);
    m_lblOrdner->setText(server ? Datensicherung::dataLocation(f) : native(f.dataDir));
    if (server) {
        m_lblOrdnerText->setText(QStringLiteral("Die zu sichernde Datenbank liegt auf dem Server:"));
        const QString byServer = QStringLiteral("Die Datenbank auf dem Server pflegt der Server selbst.");
        for (QPushButton *b : {m_btnKompress, m_btnReparieren}) {
            b->setEnabled(false);
            b->setToolTip(byServer);
        }
    }
    // The remembered folder may be gone, for example with an unplugged drive; the folder used
    // instead is written back to the session, so the choosers below start from one that is in use.
    const QString folder = Datensicherung::startFolder(m_session.club().backupFolder, f);
    m_session.club().backupFolder = folder;
    m_lblSicherdatei->setText(Datensicherung::archiveName(Clock::today()));
    m_lblSicherordner->setText(native(folder));
    m_btnSicherung->setEnabled(!folder.isEmpty());
    m_vor = m_nach = 0;
    m_lp1->setValue(0);

    // A failed working copy is only a warning: the window opens all the same and its actions
    // remain available.
    if (Status s = Datensicherung::makeWorkingCopy(f); !s.ok())
        warning(this, windowTitle(), s);
    // A size of 0 means there is no file to measure; the label then stays empty and m_vor stays 0.
    if (const qint64 size = Datensicherung::databaseSize(f); size > 0) {
        m_vor = size;
        m_lblVor->setText(QString::number(size) + kBytes);
    }
}

// The gain is measured against the size found when the window opened, because m_vor is not changed
// here. From 1000000 to 750000 bytes it shows 250000; a second run that reaches 740000 shows
// 260000. It turns negative if the file has grown.
void TSicherStart::showSizeAfter() {
    if (const qint64 size = Datensicherung::databaseSize(m_session.folders()); size > 0) {
        m_nach = size;
        m_lblNach->setText(QString::number(m_nach) + kBytes);
        m_lblGewinn->setText(QString::number(m_vor - m_nach) + kBytes);
    }
}

// Called by the backup and the restore while they work. One of three steps gives 33.3 and shows
// 33, two give 66.7 and show 67; with a total of 0 the bar keeps its value.
void TSicherStart::showProgress(qint64 done, qint64 total) {
    if (total != 0)
        m_lp1->setValue(int(std::lround(double(done) / double(total) * 100.0)));
    // The operation holds the window's thread, so painting happens only here. Clicks handled in
    // this call meet disabled widgets and the m_busy checks.
    QCoreApplication::processEvents();
}

// Reads the path back from the two labels, which are the window's record of the chosen target. The
// folder is shown with the platform's separators and has to be converted to "/" first.
QString TSicherStart::archivePath() const {
    return Datensicherung::withSlash(QDir::fromNativeSeparators(m_lblSicherordner->text())) +
           m_lblSicherdatei->text();
}

void TSicherStart::btnKompressClick() {
    if (m_busy)
        return;
    const QString title = QStringLiteral("Datenbank komprimieren");
    Status s;
    {
        // The inner block ends Busy before a message appears, so the wait cursor is gone and the
        // buttons have their states back by then.
        Busy busy(this);
        s = Datensicherung::compact(m_session.folders());
        // Runs after a failure too, since it measures the file as it is now.
        showSizeAfter();
    }
    if (!s.ok())
        return error(this, title, s);
    information(this, title, QStringLiteral("Die Datenbank wurde komprimiert !"));
}

void TSicherStart::btnReparierenClick() {
    if (m_busy)
        return;
    const QString title = QStringLiteral("Datenbank reparieren");
    // A placeholder, needed because the result must outlive the Busy block; repair overwrites it.
    Result<Datensicherung::RepairReport> r = Status::failure(QString());
    {
        Busy busy(this);
        r = Datensicherung::repair(m_session.folders());
        showSizeAfter();
    }
    if (!r.ok())
        return error(this, title, r);
    // An intact file has only been compacted, so the report about saved rows and the kept damaged
    // file does not apply.
    if (!r->wasDamaged)
        return information(this, title, QStringLiteral("Die Datenbank wurde überprüft und komprimiert !"));
    warning(
        this, title,
        QStringLiteral("Die Datenbank war beschädigt und wurde aus den lesbaren Daten neu aufgebaut "
                       "(%1 Datensätze übernommen).\n\nDie beschädigte Datei wurde als\n%2\naufbewahrt.\n\n"
                       "Bitte prüfen Sie Ihre Daten. Fehlende Daten können Sie aus einer Datensicherung "
                       "wiederherstellen.")
            .arg(r->rowsSaved)
            .arg(native(r->damagedCopy)));
}

void TSicherStart::btnOrdnerWaehlenClick() {
    if (m_busy)
        return;
    // The chooser starts at the session's folder. The new choice is held only in the label until a
    // backup to it has succeeded.
    const QString current = m_session.club().backupFolder;
    const QString chosen = Dialogs::instance().existingDirectory(
        this, QStringLiteral("Sicherungsordner: ") + native(current), current);
    if (chosen.isEmpty())
        return;
    const QString folder = Datensicherung::withSlash(chosen);
    m_lblSicherordner->setText(native(folder));
    // A folder on another file system needs no question, and the button is enabled again in case
    // an earlier choice was declined.
    if (!Datensicherung::onDataFileSystem(folder, m_session.folders())) {
        m_btnSicherung->setEnabled(true);
        return;
    }
    // The button stays disabled while the question is open, and the answer then decides. After a
    // refusal the label still shows the folder, but no backup can be started into it.
    m_btnSicherung->setEnabled(false);
    const bool anyway = question(
        this, kBackupTitle,
        QStringLiteral(
            "Eine Datensicherung sollte nicht auf das Datenlaufwerk ausgeführt werden.\n"
            "Bei einem Defekt der Festplatte geht in diesem Fall auch die Datensicherung verloren!\n\n"
            "Möchten Sie die Datensicherung trotzdem in den gewählten Ordner speichern ?\n\n"),
        false);
    m_btnSicherung->setEnabled(anyway);
}

void TSicherStart::btnSicherungClick() {
    // The button's state counts here as well, so calling this method directly cannot write into a
    // folder the user has declined.
    if (m_busy || !m_btnSicherung->isEnabled())
        return;
    const QString folder = Datensicherung::withSlash(QDir::fromNativeSeparators(m_lblSicherordner->text()));
    m_lblSicherordner->setText(native(folder));
    m_lp1->setValue(0);
    Result<QString> archive = Status::failure(QString());
    Status stored;
    {
        Busy busy(this);
        archive = Datensicherung::backup(m_session.folders(), folder, Clock::today(),
                                         [this](qint64 done, qint64 total) { showProgress(done, total); });
        // The folder is stored only after the archive was written, so a failed backup leaves the
        // remembered one as it was.
        if (archive.ok())
            stored = Datensicherung::storeBackupFolder(m_session.folders(), folder);
    }
    if (!archive.ok())
        return error(this, kBackupTitle, archive);
    m_session.club().backupFolder = folder;
    // No return here: the archive exists even if its folder could not be remembered, so the
    // success message still follows.
    if (!stored.ok())
        error(this, kBackupTitle, stored);
    information(this, kBackupTitle,
                QStringLiteral("Die Datensicherung wurde ausgeführt.\n\n\nDie Sicherungsdatei\n\n") +
                    m_lblSicherdatei->text() + QStringLiteral("\n\nwurde in den Ordner\n\n") +
                    native(folder) + QStringLiteral("\n\ngespeichert!\n"));
    // The states from here on are set after Busy has ended; inside its block they would be
    // overwritten by the ones noted at its start.
    m_btnMail->setEnabled(true);
    // The archive just written is not to be restored over the data it holds in this session.
    m_FO1->setEnabled(false);
    m_btnFO1->setEnabled(false);
    m_btnWiederherstellen->setEnabled(false);
}

void TSicherStart::btnMailClick() {
    if (m_busy)
        return;
    const QString archive = archivePath();
    // The folder label can have changed since the backup, so the path may name a file that is not
    // there; the click then ends without a message.
    if (!QFileInfo::exists(archive))
        return;
    MailSenden(
        this, QStringLiteral("KADERBLATT - Daten"),
        QStringLiteral("Bitte fügen Sie hier eine möglichst ausführliche Beschreibung des Problems an!"),
        archive, QString(), QString(), QString(), AppInfo::supportMailAddress);
}

void TSicherStart::btnFO1Click() {
    if (m_busy)
        return;
    const QString file = Dialogs::instance().openFileName(this, QStringLiteral("Sicherungsdatei wählen"),
                                                          m_session.club().backupFolder,
                                                          QStringLiteral("Sicherungsdateien (*.max)"));
    // An empty name means the chooser was cancelled, and the field keeps its text. Otherwise
    // setText leads to FO1Change, which sets the restore button.
    if (!file.isEmpty())
        m_FO1->setText(native(file));
}

void TSicherStart::FO1Change() {
    // Looks at the name alone, so "daten.max" and "DATEN.MAX" enable the button and "daten.bak"
    // does not. The contents are checked by the restore itself.
    m_btnWiederherstellen->setEnabled(Datensicherung::isArchiveFile(m_FO1->text().trimmed()));
}

void TSicherStart::btnWiederherstellenClick() {
    if (m_busy || !m_btnWiederherstellen->isEnabled())
        return;
    const QString archive = QDir::fromNativeSeparators(m_FO1->text().trimmed());
    // The question names the day of the archive so that a wrong file is noticed: a name starting
    // with "2024-03-05-" gives 5 March 2024, and a name without a date gives the file's own date.
    if (!question(this, kRestoreTitle,
                  u"Sollen die aktuellen Daten durch die Datensicherung vom " +
                      formatGermanDate(Datensicherung::archiveDate(archive)) + u" ersetzt werden?",
                  false))
        return;
    m_lp1->setValue(0);
    Status s;
    {
        Busy busy(this);
        s = Datensicherung::restore(m_session.folders(), archive,
                                    [this](qint64 done, qint64 total) { showProgress(done, total); });
    }
    // The bar may have stopped partway, so it goes back to 0. The sentence added to the error
    // relies on the restore leaving the current database unchanged when it fails; the cause is
    // passed on with the new text.
    if (!s.ok()) {
        m_lp1->setValue(0);
        return error(this, kRestoreTitle,
                     Status::failure(
                         s.error() + QStringLiteral("\n\nDie bisherigen Daten sind unverändert geblieben."),
                         s.cause()));
    }
    m_lblSicherordner->setText(native(Datensicherung::withSlash(QFileInfo(archive).absolutePath())));
    // Has to be set before done() ends the window, because showSicherung reads it to decide
    // whether to open the database again.
    m_restored = true;
    information(this, kRestoreTitle,
                QStringLiteral("Die Datenwiederherstellung wurde ausgeführt.\n\n\n"
                               "Das Programm KADERBLATT wird aus Sicherheitgründen beendet ! \n\n"));
    done(QDialog::Accepted);
}

void TSicherStart::FormHelp() {
    openHelpTopic(this, m_session.folders(), kHelpTopic);
}

// Escape and the close button both arrive here. While an operation runs the call has no effect,
// since the operation still uses this window for its progress.
void TSicherStart::reject() {
    if (!m_busy)
        QDialog::reject();
}

// The window's frame can close it without the close button, so the same refusal is needed here; an
// ignored event leaves the window open.
void TSicherStart::closeEvent(QCloseEvent *event) {
    if (m_busy)
        return event->ignore();
    QDialog::closeEvent(event);
}

// Returns true only after a restore. The database connection is then not opened again here, and
// the caller is expected to end the program.
bool showSicherung(QWidget *parent, Session &session) {
    TSicherStart window(session, parent);
    window.FormCreate();
    window.exec();
    if (window.restored())
        return true;
    // Operations in the window may have closed the connection, so it is opened again for the rest
    // of the program. A failure is shown to the user, but the return value stays false, as it only
    // tells whether data were restored.
    if (Status s = openDataModule(session); !s.ok())
        error(parent, QStringLiteral("Datensicherung"), s);
    return false;
}

} // namespace kb::ui
