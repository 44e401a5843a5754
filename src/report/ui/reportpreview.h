#pragma once
// The modal print preview of a prepared report: print, page setup, zoom, page navigation, exports.
#include <QPrintPreviewDialog>
#include <functional>
#include <memory>

class QPrinter;

namespace kb {
struct PreparedReport;
class ReportDocument;
template <class T> class Result;
} // namespace kb

namespace kb::ui {

struct ExportFormat;

class ReportPreviewDialog : public QPrintPreviewDialog {
    Q_OBJECT
public:
    explicit ReportPreviewDialog(const PreparedReport &report, QWidget *parent = nullptr);
    ~ReportPreviewDialog() override;

    ReportDocument &document() { return *m_doc; }

private:
    ReportPreviewDialog(std::unique_ptr<QPrinter> printer, const PreparedReport &report, QWidget *parent);
    void buildExportButton();
    void fitWidthOnce();
    QString askFileName(const QString &filter, const QString &suffix);
    // Asks for a file name and writes the report in one of the export formats.
    void exportAs(const ExportFormat &format);

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<ReportDocument> m_doc;
    bool m_zoomSet = false;
};

// Shows the preview modally; returns when the user closes it.
void showReport(QWidget *parent, const PreparedReport &report);

// What a printout does with its prepared report: the preview, or in tests a replacement.
using ReportPresenter = std::function<void(QWidget *parent, const PreparedReport &report)>;
void setReportPresenter(ReportPresenter presenter); // an empty function restores the preview
void presentReport(QWidget *parent, const PreparedReport &report);

// Builds a printout under the wait cursor, then shows it; a failure is shown as an error message
// with `title`. Returns whether the report was shown.
bool runReport(QWidget *parent, const QString &title, const std::function<Result<PreparedReport>()> &build);

} // namespace kb::ui
