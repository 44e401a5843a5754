// kb_htmltopdf: renders an HTML file to an A4 PDF with page numbers, used at build time for the manual.
//   kb_htmltopdf INPUT.html OUTPUT.pdf [--title TITLE] [--creator CREATOR]
// The title defaults to the <title> of the document. Needs a Qt platform; the build runs it offscreen.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTextStream>
#include <QUrl>

namespace {

constexpr int resolution = 300;   // dots per inch of the PDF's coordinate system
constexpr double marginMm = 20.0; // page margins on all sides
constexpr double footerMm = 9.0;  // baseline of the page number, up from the bottom edge

double mmToDots(double mm) {
    return mm * resolution / 25.4;
}

int fail(const QString &message) {
    QTextStream(stderr) << "kb_htmltopdf: " << message << '\n';
    return 1;
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString title, creator = QStringLiteral("Kaderblatt");
    for (qsizetype i = 0; i < args.size();) {
        if ((args[i] == u"--title" || args[i] == u"--creator") && i + 1 < args.size()) {
            (args[i] == u"--title" ? title : creator) = args[i + 1];
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    if (args.size() != 2)
        return fail(
            QStringLiteral("Aufruf: kb_htmltopdf EINGABE.html AUSGABE.pdf [--title TITEL] [--creator NAME]"));

    QFile input(args[0]);
    if (!input.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1 kann nicht gelesen werden: %2").arg(args[0], input.errorString()));
    const QString html = QStringDecoder(QStringDecoder::Utf8).decode(input.readAll());

    QPdfWriter writer(args[1]);
    writer.setResolution(resolution);
    // The margins are drawn by hand so that the page number can sit inside the bottom margin.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setCreator(creator);

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&writer); // lay out at the PDF's resolution
    doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    doc.setDocumentMargin(0);
    doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(args[0]).absoluteFilePath())); // images next to the file
    doc.setHtml(html);
    if (title.isEmpty())
        title = doc.metaInformation(QTextDocument::DocumentTitle);
    writer.setTitle(title);

    const QRectF paper = writer.pageLayout().fullRectPixels(resolution);
    const double margin = mmToDots(marginMm);
    const QSizeF body(paper.width() - 2 * margin, paper.height() - 2 * margin);
    doc.setPageSize(body);
    const int pages = doc.pageCount();

    QPainter painter;
    if (!painter.begin(&writer))
        return fail(QStringLiteral("%1 kann nicht geschrieben werden").arg(args[1]));
    QFont footerFont(QStringLiteral("DejaVu Sans"));
    footerFont.setPointSizeF(8.5);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.save();
        painter.translate(margin, margin - page * body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(QPointF(0, page * body.height()), body);
        context.palette.setColor(QPalette::Text, Qt::black);
        painter.setClipRect(context.clip);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();

        painter.setFont(footerFont);
        painter.setPen(QColor(0x5b, 0x6b, 0x7c));
        const QRectF footer(margin, paper.height() - mmToDots(footerMm) - mmToDots(5), body.width(),
                            mmToDots(5));
        painter.drawLine(QPointF(margin, footer.top() - mmToDots(1.5)),
                         QPointF(margin + body.width(), footer.top() - mmToDots(1.5)));
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom, title);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("Seite %1 von %2").arg(page + 1).arg(pages));
    }
    if (!painter.end())
        return fail(QStringLiteral("%1 kann nicht geschrieben werden").arg(args[1]));
    return 0;
}
