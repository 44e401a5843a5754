/*
 * Shows a prepared report in Qt's print preview dialog and saves it to files from there. runReport
 * builds the report and reports a failure; on success it passes the report to presentReport, which
 * calls the installed presenter or else opens the dialog. The dialog keeps its own ReportDocument,
 * which serves both the preview's paint requests and the export menu. An export asks for a file
 * name, writes, and ends in finishExport, which shows the error or opens the file.
 */
#include "reportpreview.h"

#include "printouts/reportdocument.h"
#include "printouts/reportoutput.h"
#include "widgets/dialogs.h"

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

// A static inside the function is constructed on first use, so setReportPresenter works whatever
// the initialization order. An empty presenter means the preview dialog.
ReportPresenter &presenter() {
    static ReportPresenter p;
    return p;
}

// The page layout has to be set before the dialog sees the printer, because the preview takes
// paper size and orientation from it.
std::unique_ptr<QPrinter> makePrinter(const PreparedReport &report) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(ReportDocument::pageLayoutFor(report.landscape));
    printer->setDocName(report.title);
    printer->setCreator(report.context.settings.pdfAuthor);
    return printer;
}

const QString kExportTitle = QStringLiteral("Exportieren");

} // namespace

ReportPreviewDialog::ReportPreviewDialog(const PreparedReport &report, QWidget *parent)
    : ReportPreviewDialog(makePrinter(report), report, parent) {}

// The base class is initialized first and gets the raw pointer; only then does m_printer take
// ownership. The moved-from argument must not be used after that.
ReportPreviewDialog::ReportPreviewDialog(std::unique_ptr<QPrinter> printer, const PreparedReport &report,
                                         QWidget *parent)
    : QPrintPreviewDialog(printer.get(), parent), m_printer(std::move(printer)),
      m_doc(std::make_unique<ReportDocument>(report)) {
    setObjectName(QStringLiteral("TReportPreview"));
    setWindowTitle(QStringLiteral("Druckvorschau – %1").arg(report.title));
    // Qt emits this again whenever the preview has to be redrawn, so the page layout is read from
    // the printer handed in and follows changes made in the dialog.
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *p) { m_doc->print(*p, p->pageLayout()); });

    auto *menu = new QMenu(this);
    const struct {
        const char *name;
        QString text;
        void (ReportPreviewDialog::*slot)();
    } actions[] = {
        {"actExportPdf", QStringLiteral("PDF-Datei …"), &ReportPreviewDialog::exportPdf},
        {"actExportOdt", QStringLiteral("OpenDocument-Text …"), &ReportPreviewDialog::exportOdt},
        {"actExportHtml", QStringLiteral("HTML-Seite …"), &ReportPreviewDialog::exportHtml},
        {"actExportText", QStringLiteral("Textdatei …"), &ReportPreviewDialog::exportText},
        {"actExportCsv", QStringLiteral("CSV-Datei (Daten) …"), &ReportPreviewDialog::exportCsv},
        {"actExportPng", QStringLiteral("PNG-Bilder der Seiten …"), &ReportPreviewDialog::exportPng},
    };
    for (const auto &a : actions) {
        QAction *action = menu->addAction(a.text);
        action->setObjectName(QLatin1String(a.name));
        connect(action, &QAction::triggered, this, a.slot);
    }
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("btnExportieren"));
    button->setText(QStringLiteral("Exportieren"));
    button->setToolTip(QStringLiteral("Als Datei speichern: PDF, OpenDocument, HTML, Text, CSV oder PNG"));
    button->setIcon(QIcon::fromTheme(QStringLiteral("document-save-as")));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(menu);
    // The toolbar belongs to QPrintPreviewDialog, which has no accessor for it, so it is looked up
    // by type.
    if (auto *bar = findChild<QToolBar *>()) {
        bar->addSeparator();
        bar->addWidget(button);
    }
    // The dialog first fits the page into the window; once the pages exist they are shown at
    // their real size, from the top of the first page.
    if (auto *preview = findChild<QPrintPreviewWidget *>())
        connect(
            preview, &QPrintPreviewWidget::previewChanged, this,
            [this, preview] {
                // previewChanged comes more than once; only the first one sets the zoom, so a zoom
                // the user picks later is kept.
                if (m_zoomSet)
                    return;
                m_zoomSet = true;
                // Through the zoom field, so the dialog's own zoom buttons follow.
                auto *zoom = findChild<QComboBox *>();
                if (zoom && zoom->lineEdit()) {
                    zoom->lineEdit()->setText(QStringLiteral("100%"));
                    // setText alone does not emit editingFinished, and the dialog applies a typed
                    // zoom on that signal.
                    Q_EMIT zoom->lineEdit()->editingFinished();
                } else {
                    preview->setZoomFactor(1.0);
                }
                if (auto *view = preview->findChild<QGraphicsView *>()) {
                    view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
                    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
                }
            },
            Qt::QueuedConnection);
    // Leaves a margin on small screens: 1024 x 728 available gives 984 x 668, while 1920 x 1040
    // gives the full 1000 x 900.
    const QRect screen = (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    resize(std::min(1000, screen.width() - 40), std::min(900, screen.height() - 60));
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

// Proposes the report title as file name, with characters that file systems reject replaced:
// "Liste 1/2" becomes "Liste 1_2". exportDir is put directly in front, so it has to bring its own
// trailing separator. An empty result means there is no file to write.
QString ReportPreviewDialog::askFileName(const QString &filter, const QString &suffix) {
    QString base = m_doc->report().title;
    base.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|])")), QStringLiteral("_"));
    if (base.isEmpty())
        base = QStringLiteral("Bericht");
    QString name = Dialogs::instance().saveFileName(
        this, kExportTitle, m_doc->report().context.exportDir + base + suffix, filter);
    // A name typed without a suffix gets the default one, "liste" becoming "liste.pdf"; a suffix
    // the user typed is left alone, even a different one.
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += suffix;
    return name;
}

// The error text is used only when ok is false, so callers pass it without checking first.
void ReportPreviewDialog::finishExport(const QString &fileName, bool ok, const QString &error, bool open) {
    if (!ok) {
        ui::error(this, kExportTitle, error);
        return;
    }
    if (open)
        Dialogs::instance().openUrl(QUrl::fromLocalFile(fileName));
}

void ReportPreviewDialog::exportPdf() {
    const QString name = askFileName(QStringLiteral("PDF-Dateien (*.pdf)"), QStringLiteral(".pdf"));
    if (name.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status s = m_doc->writePdf(name);
    // The wait cursor goes before finishExport, which may open a message box.
    QApplication::restoreOverrideCursor();
    finishExport(name, s.ok(), s.error(), true);
}

void ReportPreviewDialog::exportOdt() {
    const QString name = askFileName(QStringLiteral("OpenDocument-Text (*.odt)"), QStringLiteral(".odt"));
    if (name.isEmpty())
        return;
    const Status s = m_doc->writeOdt(name);
    finishExport(name, s.ok(), s.error(), true);
}

void ReportPreviewDialog::exportHtml() {
    const QString name = askFileName(QStringLiteral("HTML-Seiten (*.html *.htm)"), QStringLiteral(".html"));
    if (name.isEmpty())
        return;
    const Status s = m_doc->writeHtml(name);
    finishExport(name, s.ok(), s.error(), true);
}

void ReportPreviewDialog::exportText() {
    const QString name = askFileName(QStringLiteral("Textdateien (*.txt)"), QStringLiteral(".txt"));
    if (name.isEmpty())
        return;
    const Status s = m_doc->writeText(name);
    finishExport(name, s.ok(), s.error(), true);
}

void ReportPreviewDialog::exportCsv() {
    const QString name = askFileName(QStringLiteral("CSV-Dateien (*.csv)"), QStringLiteral(".csv"));
    if (name.isEmpty())
        return;
    const Status s = m_doc->writeCsv(name);
    finishExport(name, s.ok(), s.error(), true);
}

void ReportPreviewDialog::exportPng() {
    const QString name = askFileName(QStringLiteral("PNG-Bilder (*.png)"), QStringLiteral(".png"));
    if (name.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Result<QStringList> written = m_doc->writePng(name);
    QApplication::restoreOverrideCursor();
    // The pages are written as a list of files, so no single one is opened afterwards.
    finishExport(name, written.ok(), written.error(), false);
}

// Blocks until the dialog is closed; the dialog lives on the stack, so report only has to last for
// this call.
void showReport(QWidget *parent, const PreparedReport &report) {
    ReportPreviewDialog dialog(report, parent);
    dialog.exec();
}

// Replaces the presenter for all later reports; setting an empty one brings the preview dialog
// back.
void setReportPresenter(ReportPresenter p) {
    presenter() = std::move(p);
}

void presentReport(QWidget *parent, const PreparedReport &report) {
    if (presenter())
        presenter()(parent, report);
    else
        showReport(parent, report);
}

// The title is used only for the error message. True means the report was built and presented,
// whatever the user then did with it.
bool runReport(QWidget *parent, const QString &title, const std::function<Result<PreparedReport>()> &build) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Result<PreparedReport> report = build();
    // Restored before anything is shown, since the preview and the message box wait for the user.
    QApplication::restoreOverrideCursor();
    if (!report) {
        ui::error(parent, title, report.error());
        return false;
    }
    presentReport(parent, report.value());
    return true;
}

} // namespace kb::ui
