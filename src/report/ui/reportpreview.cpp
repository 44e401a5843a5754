/*
 * Shows a prepared report in Qt's print preview dialog and adds an export menu to it. Printouts
 * enter through runReport, which builds the report and passes it to presentReport; from there it
 * goes to an installed presenter or, without one, to the modal dialog of showReport. Inside the
 * dialog one ReportDocument serves the preview, the printing and the exports. The export formats
 * sit in a static table that both the menu and exportAs work from.
 */
#include "reportpreview.h"

#include "report/reportdocument.h"
#include "report/reportoutput.h"
#include "widgets/dialogs.h"
#include "widgets/waitcursor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace kb::ui {
namespace {

// The one presenter shared by setReportPresenter and presentReport. It starts out empty, which
// presentReport takes as the request for the normal preview.
ReportPresenter &presenter() {
    static ReportPresenter p;
    return p;
}

// The page layout is set here, before the dialog sees the printer, so the first painting already
// has the report's orientation.
std::unique_ptr<QPrinter> makePrinter(const PreparedReport &report) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(ReportDocument::pageLayoutFor(report.landscape));
    printer->setDocName(report.title);
    printer->setCreator(report.context.settings.pdfAuthor);
    return printer;
}

const QString kExportTitle = QStringLiteral("Exportieren");

} // namespace

// A file format of the export menu.
struct ExportFormat {
    // Becomes the object name of the menu action, by which it can be found; read as Latin-1.
    const char *action;
    QString menuText;
    QString filter;
    // Includes the dot, because askFileName appends it to the name as it stands.
    QString suffix;
    std::function<Status(ReportDocument &, const QString &)> write;
    bool open; // the written file is shown
};

namespace {

// The list must stay static: the menu actions keep references to its elements and use them long
// after buildExportButton has returned.
const QList<ExportFormat> &exportFormats() {
    static const QList<ExportFormat> formats = {
        {"actExportPdf", QStringLiteral("PDF-Datei …"), QStringLiteral("PDF-Dateien (*.pdf)"),
         QStringLiteral(".pdf"), &ReportDocument::writePdf, true},
        {"actExportOdt", QStringLiteral("OpenDocument-Text …"), QStringLiteral("OpenDocument-Text (*.odt)"),
         QStringLiteral(".odt"), &ReportDocument::writeOdt, true},
        {"actExportHtml", QStringLiteral("HTML-Seite …"), QStringLiteral("HTML-Seiten (*.html *.htm)"),
         QStringLiteral(".html"), &ReportDocument::writeHtml, true},
        {"actExportText", QStringLiteral("Textdatei …"), QStringLiteral("Textdateien (*.txt)"),
         QStringLiteral(".txt"), &ReportDocument::writeText, true},
        {"actExportCsv", QStringLiteral("CSV-Datei (Daten) …"), QStringLiteral("CSV-Dateien (*.csv)"),
         QStringLiteral(".csv"), &ReportDocument::writeCsv, true},
        // One file a page: there is no single file to show.
        {"actExportPng", QStringLiteral("PNG-Bilder der Seiten …"), QStringLiteral("PNG-Bilder (*.png)"),
         QStringLiteral(".png"),
         [](ReportDocument &doc, const QString &name) { return doc.writePng(name).status(); }, false},
    };
    return formats;
}

} // namespace

ReportPreviewDialog::ReportPreviewDialog(const PreparedReport &report, QWidget *parent)
    : ReportPreviewDialog(makePrinter(report), report, parent) {}

// The base class needs a finished printer, and bases are initialised before members. So the
// printer comes in as a parameter, its raw pointer goes to the base, and only then does m_printer
// take over ownership.
ReportPreviewDialog::ReportPreviewDialog(std::unique_ptr<QPrinter> printer, const PreparedReport &report,
                                         QWidget *parent)
    : QPrintPreviewDialog(printer.get(), parent), m_printer(std::move(printer)),
      m_doc(std::make_unique<ReportDocument>(report)) {
    setObjectName(QStringLiteral("TReportPreview"));
    setWindowTitle(QStringLiteral("Druckvorschau – %1").arg(report.title));
    // The pages are painted anew at each request, with the layout of the printer passed in, so a
    // change made in the page setup takes effect.
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *p) { m_doc->print(*p, p->pageLayout()); });

    buildExportButton();
    fitWidthOnce();
    // Most of the available screen, centred on it: never larger than the screen.
    const QRect screen = (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // On an available area of 1920 x 1040 this gives 1400 x 936; on one 1366 wide the width is
    // 1229.
    resize(std::min(1400, screen.width() * 9 / 10), screen.height() * 9 / 10);
    // Needs the new size, so it follows resize(): rect() starts at 0,0, and subtracting its centre
    // from the screen's gives the top left corner.
    move(screen.center() - rect().center());
}

// The export menu, beside the dialog's own tool buttons.
void ReportPreviewDialog::buildExportButton() {
    auto *menu = new QMenu(this);
    for (const ExportFormat &format : exportFormats()) {
        QAction *action = menu->addAction(format.menuText);
        action->setObjectName(QLatin1String(format.action));
        connect(action, &QAction::triggered, this, [this, &format] { exportAs(format); });
    }
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("btnExportieren"));
    button->setText(QStringLiteral("Exportieren"));
    button->setToolTip(QStringLiteral("Als Datei speichern: PDF, OpenDocument, HTML, Text, CSV oder PNG"));
    button->setIcon(QIcon::fromTheme(QStringLiteral("document-save-as")));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A click opens the menu at once, as the button has no action of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(menu);
    if (auto *bar = findChild<QToolBar *>()) {
        bar->addSeparator();
        bar->addWidget(button);
    }
}

// Once the pages exist they are shown fitted to the window's width, from the top of the first page,
// so a landscape list shows all its columns on any screen.
void ReportPreviewDialog::fitWidthOnce() {
    // The connection is queued, so the zoom is changed only after the code that sent the signal
    // has returned to the event loop.
    if (auto *preview = findChild<QPrintPreviewWidget *>())
        connect(
            preview, &QPrintPreviewWidget::previewChanged, this,
            [this, preview] {
                // The preview can report changes again later, for instance after a new
                // orientation. Without this flag each of them would undo the zoom the user has
                // chosen.
                if (m_zoomSet)
                    return;
                m_zoomSet = true;
                // Through the dialog's own action, so its zoom buttons and field follow.
                const QString fitWidth = QCoreApplication::translate("QPrintPreviewDialog", "Fit width");
                // The action is recognised by its text, translated in the same context as the
                // dialog's own. If none matches, the pointer stays null and the preview widget is
                // fitted directly.
                QAction *fit = nullptr;
                for (QAction *action : findChildren<QAction *>())
                    if (action->text() == fitWidth)
                        fit = action;
                if (fit)
                    fit->trigger();
                else
                    preview->fitToWidth();
                // Done after the fit, since changing the zoom can move the scroll position.
                if (auto *view = preview->findChild<QGraphicsView *>())
                    view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
            },
            Qt::QueuedConnection);
}

// Defined here because the header only declares QPrinter and ReportDocument, and the unique_ptr
// members need the complete types to delete them.
ReportPreviewDialog::~ReportPreviewDialog() = default;

// Suggests a name made from the report title and returns the chosen one, or an empty text when
// none was chosen. The folder and the name are simply joined, so exportDir has to end with a
// separator.
QString ReportPreviewDialog::askFileName(const QString &filter, const QString &suffix) {
    QString base = m_doc->report().title;
    // Each character that Windows forbids in file names becomes one underscore: "Plan 1/2: Herren"
    // turns into "Plan 1_2_ Herren".
    base.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|])")), QStringLiteral("_"));
    if (base.isEmpty())
        base = QStringLiteral("Bericht");
    QString name = Dialogs::instance().saveFileName(
        this, kExportTitle, m_doc->report().context.exportDir + base + suffix, filter);
    // "Liste" becomes "Liste.pdf", while "Liste.txt" stays as typed. The empty name must stay
    // empty, because exportAs takes it as a cancelled export.
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += suffix;
    return name;
}

void ReportPreviewDialog::exportAs(const ExportFormat &format) {
    const QString name = askFileName(format.filter, format.suffix);
    if (name.isEmpty())
        return;
    // Covers the writing only and is released before either message, so no message box appears
    // under the wait cursor.
    WaitCursor wait;
    const Status written = format.write(*m_doc, name);
    wait.release();
    if (!written.ok())
        return ui::error(this, kExportTitle, written);
    // Where the file is comes first, so that it is known also when no program can show it.
    const QFileInfo file(name);
    ui::information(this, kExportTitle,
                    format.open ? QStringLiteral("Die Datei wurde gespeichert:\n") +
                                      QDir::toNativeSeparators(file.absoluteFilePath())
                                : QStringLiteral("Die Seiten wurden als Bilder gespeichert, eine Datei je "
                                                 "Seite, im Ordner\n") +
                                      QDir::toNativeSeparators(file.absolutePath()));
    if (format.open)
        Dialogs::instance().openUrl(QUrl::fromLocalFile(name));
}

// exec() blocks until the dialog is closed; the dialog, its printer and its document then go with
// the stack frame.
void showReport(QWidget *parent, const PreparedReport &report) {
    ReportPreviewDialog dialog(report, parent);
    dialog.exec();
}

void setReportPresenter(ReportPresenter p) {
    presenter() = std::move(p);
}

void presentReport(QWidget *parent, const PreparedReport &report) {
    if (presenter())
        presenter()(parent, report);
    else
        showReport(parent, report);
}

// The build function runs exactly once. The wait cursor is released before the result is shown, as
// the preview may stay open for a long time. True means only that the report was handed on, not
// that it was printed or exported.
bool runReport(QWidget *parent, const QString &title, const std::function<Result<PreparedReport>()> &build) {
    WaitCursor wait;
    const Result<PreparedReport> report = build();
    wait.release();
    if (!report) {
        ui::error(parent, title, report);
        return false;
    }
    presentReport(parent, report.value());
    return true;
}

} // namespace kb::ui
