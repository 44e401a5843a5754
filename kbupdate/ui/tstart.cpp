/*
 * Drives the updater window: one button runs the check, another installs what it offered, and
 * closing the window starts the main program. Check and installation run inside the click handlers
 * while the client's signals move the progress bars, so window events can arrive in the middle of
 * an operation. The busy flag keeps a second operation from starting and turns a close request
 * into an abort. m_rows carries the result of the check to the installation and is also what the
 * table shows.
 */
#include "tstart.h"

#include "domain/httpclient.h"
#include "domain/updatecheck.h"

#include "core/fileutil.h"
#include "widgets/dialogs.h"
#include "widgets/waitcursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace kb::update {
namespace {

const QString caption = QStringLiteral("KADERBLATT - Internet-Updates installieren");
const QString checkTitle = QStringLiteral("Internet-Updates");
const QString installTitle = QStringLiteral("Internet-Updates installieren");

// The order has to match the header labels in buildFileTable and the value list in showRows.
// ColumnCount stays last because it serves as the number of columns.
enum Column {
    ColName,
    ColSize,
    ColDate,
    ColVersion,
    ColHash,
    ColLocalDate,
    ColLocalVersion,
    ColMark,
    ColumnCount
};

const QColor offeredColour(255, 196, 196);

// Progress bars work with int while sizes have 64 bits. A size of 3000000000 becomes 2147483647,
// and a negative one becomes 0.
int barValue(qint64 value) {
    return int(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}

// The started program outlives the updater and gets its own folder as working directory.
bool startDetached(const QString &program) {
    return QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
}

} // namespace

// The start function is held in a member, and closeEvent calls it through that member.
TStart::TStart(const Places &places, const Settings &settings, QWidget *parent)
    : QWidget(parent), m_places(places), m_settings(settings), m_startProgram(startDetached),
      m_http(new HttpClient(this)) {
    setObjectName(QStringLiteral("TStart"));
    setWindowTitle(caption);

    auto *heading = new QLabel(caption, this);
    heading->setObjectName(QStringLiteral("lblUeberschrift"));
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    headingFont.setBold(true);
    heading->setFont(headingFont);

    buildFileTable();

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMinimumWidth(420);

    lblDatei = new QLabel(this);
    lblDatei->setObjectName(QStringLiteral("lblDatei"));
    PB = new QProgressBar(this);
    PB->setObjectName(QStringLiteral("PB"));
    auto *lblGesamt = new QLabel(QStringLiteral("gesamt"), this);
    lblGesamt->setObjectName(QStringLiteral("lblGesamt"));
    PBGesamt = new QProgressBar(this);
    PBGesamt->setObjectName(QStringLiteral("PBGesamt"));
    for (QProgressBar *bar : {PB, PBGesamt}) {
        // The range must not be 0 to 0, because Qt then shows a moving busy indicator instead of
        // an empty bar.
        bar->setRange(0, 1);
        bar->setValue(0);
    }

    QHBoxLayout *buttonRow = buildButtons();

    auto *lists = new QHBoxLayout;
    lists->addWidget(G, 2);
    lists->addWidget(Memo1, 5);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(lists, 1);
    layout->addWidget(lblDatei);
    layout->addWidget(PB);
    layout->addWidget(lblGesamt);
    layout->addWidget(PBGesamt);
    layout->addSpacing(6);
    layout->addLayout(buttonRow);
    setTabOrder(btnTest, btnUpdate);
    setTabOrder(btnUpdate, btnEnde);
    resize(820, 520);

    connect(m_http, &HttpClient::transferStarted, this, &TStart::transferStarted);
    connect(m_http, &HttpClient::transferProgress, this, &TStart::transferProgress);
    connect(m_http, &HttpClient::transferEnded, this, &TStart::transferEnded);

    // Comes last because it uses the table, the file label and the install button created above.
    FormCreate();
}

// The files of the update with their state; details only where needed.
void TStart::buildFileTable() {
    G = new QTableWidget(0, ColumnCount, this);
    G->setObjectName(QStringLiteral("G"));
    G->setHorizontalHeaderLabels({QStringLiteral("Datei"), QStringLiteral("Größe"), QStringLiteral("Datum"),
                                  QStringLiteral("Version"), QStringLiteral("SHA-256"),
                                  QStringLiteral("lokales Datum"), QStringLiteral("lokale Version"),
                                  QStringLiteral("Update")});
    G->verticalHeader()->hide();
    G->horizontalHeader()->setStretchLastSection(false);
    G->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    G->setEditTriggers(QAbstractItemView::NoEditTriggers);
    G->setSelectionBehavior(QAbstractItemView::SelectRows);
    G->setSelectionMode(QAbstractItemView::SingleSelection);
    G->setMinimumWidth(220);
}

// Check, install and close; checking is the default.
QHBoxLayout *TStart::buildButtons() {
    btnTest = new QPushButton(QStringLiteral("auf Updates prüfen"), this);
    btnTest->setObjectName(QStringLiteral("btnTest"));
    btnUpdate = new QPushButton(QStringLiteral("Updates installieren"), this);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnEnde = new QPushButton(QStringLiteral("beenden"), this);
    btnEnde->setObjectName(QStringLiteral("btnEnde"));
    kb::ui::markCloseButton(btnEnde);
    btnTest->setDefault(true);
    connect(btnTest, &QPushButton::clicked, this, &TStart::btnTestClick);
    connect(btnUpdate, &QPushButton::clicked, this, &TStart::btnUpdateClick);
    connect(btnEnde, &QPushButton::clicked, this, &TStart::btnEndeClick);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnTest);
    buttons->addWidget(btnUpdate);
    buttons->addStretch(1);
    buttons->addWidget(btnEnde);
    return buttons;
}

TStart::~TStart() = default;

QString TStart::applicationTitle() {
    return QStringLiteral("KADERBLATT - Update");
}

void TStart::FormCreate() {
    // Only the file name stays visible. The hidden columns are filled all the same, so showing one
    // needs no other change.
    for (int c = ColName + 1; c < ColumnCount; ++c)
        G->setColumnHidden(c, true);
    // An information file from an earlier run must not be taken for a current one.
    removeQuietly(m_places.infoFile());
    lblDatei->clear();
    btnUpdate->setEnabled(true);
}

// On entry the state of the install button is remembered, and on leaving it is restored. A handler
// can change m_updateWasEnabled in between to choose the state afterwards. Calls must not be
// nested: a second setBusy(true) would remember the button as already disabled.
void TStart::setBusy(bool busy) {
    m_busy = busy;
    if (busy)
        m_updateWasEnabled = btnUpdate->isEnabled();
    btnTest->setEnabled(!busy);
    btnUpdate->setEnabled(!busy && m_updateWasEnabled);
}

// The window was asked to close during a transfer: the transfer is given up and the window closes
// once the operation has unwound.
bool TStart::stopIfClosing() {
    if (!m_closeRequested)
        return false;
    // The zero timer fires from the event loop, after the calling click handler has returned, so
    // the window does not close underneath it.
    QTimer::singleShot(0, this, &QWidget::close);
    return true;
}

void TStart::btnTestClick() {
    if (m_busy)
        return;
    WaitCursor wait;
    setBusy(true);
    Memo1->clear();
    m_rows.clear();
    showRows();
    // Has to follow setBusy(true), which overwrites the value. The old rows are gone, so a failed
    // check leaves nothing to install and the button stays off.
    m_updateWasEnabled = false;
    // No size is known for the information file and its signature, so transferStarted falls back
    // to a range of 0 to 1.
    m_currentSize = 0;

    CheckResult check = checkForUpdates(*m_http, m_settings, m_places);
    // Busy must end before stopIfClosing: closeEvent would otherwise refuse the postponed close
    // again.
    setBusy(false);
    if (stopIfClosing())
        return;
    // The wait cursor goes before any message box opens, as the user has to click there.
    wait.release();
    switch (check.failure) {
    case CheckResult::Failure::None:
        break;
    // A failed download is shown as plain information; a missing, untrusted or invalid information
    // file counts as an error.
    case CheckResult::Failure::DownloadFailed:
        return kb::ui::information(this, applicationTitle(), check.message);
    default:
        return kb::ui::error(this, checkTitle, check.message);
    }
    m_rows = check.rows;
    showRows();
    Memo1->setPlainText(offerText(m_rows).join(u'\n'));
    btnUpdate->setEnabled(offerOf(m_rows).count > 0);
    PB->setValue(0);
    PBGesamt->setValue(0);
}

void TStart::btnUpdateClick() {
    if (m_busy)
        return;
    WaitCursor wait;
    setBusy(true);
    m_downloaded = 0;
    // The maximum is at least 1, even if nothing is offered or all sizes are 0.
    PBGesamt->setRange(0, qMax(1, barValue(offerOf(m_rows).totalSize)));
    PBGesamt->setValue(0);
    Memo1->clear();

    QStringList installedNames;
    InstallSteps steps;
    steps.downloadStarts = [this](const InfoRow &row) {
        m_currentSize = row.size;
        PB->setRange(0, qMax(1, barValue(row.size)));
        lblDatei->setText(row.name);
        // Lets the new file name and the reset bar appear before the download begins.
        QCoreApplication::processEvents();
    };
    // The size is added only once a file is complete, which gives transferProgress its base for
    // the next one. The names are merely collected here, since nothing is installed until the
    // commit. Capturing the local list by reference works because installUpdates returns before it
    // goes out of scope.
    steps.downloaded = [this, &installedNames](const InfoRow &row) {
        m_downloaded += row.size;
        installedNames << row.name;
    };
    const Status s = installUpdates(*m_http, m_settings, m_places, m_rows, steps);
    // Set before setBusy(false), which applies it. Success switches the install button off, and a
    // failure brings back its earlier state so that the user can try again.
    if (s.ok())
        m_updateWasEnabled = false;
    setBusy(false);
    PB->setValue(0);
    lblDatei->clear();
    if (!s.ok()) {
        PBGesamt->setValue(0);
        // A failure caused by closing the window needs no message; the window just closes.
        if (stopIfClosing())
            return;
        Memo1->appendPlainText(s.error());
        wait.release();
        return kb::ui::warning(
            this, installTitle,
            QStringLiteral(
                "Die Installation wurde abgebrochen oder es ist ein Fehler aufgetreten.\n\n"
                "Wiederholen Sie Installation der Updates zu einem späteren Zeitpunkt.\n\n"
                "Beenden Sie dieses Programm.\nKADERBLATT wird anschließend automatisch gestartet.\n"));
    }
    for (const QString &name : std::as_const(installedNames))
        Memo1->appendPlainText(u"Datei \"" + name + u"\" wurde installiert");
    // installUpdates has cleared the marks in m_rows, so repainting turns the rows white and their
    // mark to "0".
    for (int r = 0; r < m_rows.size(); ++r)
        paintRow(r);

    G->scrollToTop();
    PBGesamt->setValue(0);
    wait.release();
    kb::ui::information(this, installTitle,
                        QStringLiteral("Die Updates wurden installiert.\n\nBeenden Sie dieses Programm.\n"
                                       "KADERBLATT wird anschließend automatisch gestartet.\n"));
}

void TStart::btnEndeClick() {
    close();
}

// While an operation runs, closing only aborts the transfer and is refused; the handler then finds
// the request through stopIfClosing and closes the window again. Otherwise the information file is
// removed and the main program started.
void TStart::closeEvent(QCloseEvent *e) {
    if (m_busy) {
        m_closeRequested = true;
        m_http->abort();
        e->ignore();
        return;
    }
    if (!m_closed) {
        // Set before the start is tried: the error box runs its own event loop, and another close
        // event arriving there must not start the program twice.
        m_closed = true;
        removeQuietly(m_places.infoFile());
        const QString program = m_places.mainProgram();
        if (!m_startProgram(program))
            kb::ui::error(this, applicationTitle(),
                          QStringLiteral("Das Programm \"%1\" konnte nicht gestartet werden.")
                              .arg(QDir::toNativeSeparators(program)));
    }
    e->accept();
}

void TStart::showRows() {
    G->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const InfoRow &row = m_rows[r];
        const QStringList values{
            row.name,      QString::number(row.size), row.dateText, row.version, row.sha256,
            row.localDate, row.localVersion,          QString()};
        // The table takes ownership of each item and deletes the one it replaces.
        for (int c = 0; c < ColumnCount; ++c)
            G->setItem(r, c, new QTableWidgetItem(values[c]));
        // Fills the mark cell, which was created with empty text above.
        paintRow(r);
    }
}

void TStart::paintRow(int r) {
    const bool offered = m_rows[r].offered;
    for (int c = 0; c < ColumnCount; ++c)
        if (QTableWidgetItem *item = G->item(r, c))
            item->setBackground(offered ? offeredColour : QColor(Qt::white));
    if (QTableWidgetItem *mark = G->item(r, ColMark))
        mark->setText(offered ? QStringLiteral("1") : QStringLiteral("0"));
}

void TStart::transferStarted() {
    PB->setRange(0, qMax(1, barValue(m_currentSize)));
    PB->setValue(0);
}

void TStart::transferProgress(qint64 received) {
    // QProgressBar ignores values outside its range, so without the limit the bar would stop short
    // when more arrives than expected. For the total, 300 bytes from finished files plus 50 of the
    // current one show as 350.
    PB->setValue(qMin(PB->maximum(), barValue(received)));
    PBGesamt->setValue(qMin(PBGesamt->maximum(), barValue(m_downloaded + received)));
}

void TStart::transferEnded() {
    PB->setValue(0);
}

} // namespace kb::update
