// The documents of www/pdfs, written as PDF files through Qt. A Parts & Service document also
// gets a thumbnail of its first page (www/Serviceparts/pdfthumbnails, the name in lower case
// with "pdf" turned into "gif") and, for the document search, a text copy (www/pdfhtml, the
// name in capitals with ".PDF" turned into ".HTML").
#include <set>

#include <QFile>
#include <QPageSize>
#include <QPdfWriter>

#include "data/generator/CatalogBuilder.h"
#include "data/generator/files/Drawing.h"
#include "data/generator/files/GifWriter.h"
#include "data/generator/files/PdfDate.h"
#include "data/generator/files/Writers.h"

namespace varnel::demo {

namespace {

// Moving p past the inserted text means a replacement that contains `from` is not scanned again.
// Every occurrence is replaced, so "pdfspec.pdf" becomes "gifspec.gif".
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
    return s;
}

// Draws the page of a document into a painter whose device is `width` x `height`.
void DrawPage(QPainter& p, double width, double height, const Document& d) {
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(0, 0, width, height), Qt::white);
    // Every length is in hundredths of the device width, so one layout serves both the PDF page
    // and the 100 x 129 thumbnail, where u is exactly 1.
    const double u = width / 100.0;
    // The header band's colour tells a Parts & Service document from the others.
    p.fillRect(QRectF(0, 0, width, 12 * u), d.serviceParts ? QColor(80, 80, 90) : QColor(28, 58, 96));
    DrawLogo(p, QRectF(4 * u, 2 * u, 30 * u, 8 * u), Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(static_cast<int>(5 * u));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRectF(6 * u, 16 * u, 88 * u, 8 * u), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(d.title));
    f.setPixelSize(static_cast<int>(3.6 * u));
    p.setFont(f);
    p.drawText(QRectF(6 * u, 24 * u, 88 * u, 6 * u), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(d.subtitle));
    f.setBold(false);
    f.setPixelSize(static_cast<int>(2.8 * u));
    p.setFont(f);
    // Each body line gets its own row 5u high, starting 34u from the top.
    double y = 34 * u;
    for (const auto& line : d.lines) {
        p.drawText(QRectF(8 * u, y, 84 * u, 5 * u), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(line));
        y += 5 * u;
    }
    p.setPen(QPen(QColor(160, 160, 168), 0.3 * u));
    // The footer rule is placed from `height`, so it sits 10u above the bottom edge whatever the
    // device's proportions.
    p.drawLine(QPointF(6 * u, height - 10 * u), QPointF(94 * u, height - 10 * u));
    f.setPixelSize(static_cast<int>(2.2 * u));
    p.setFont(f);
    p.setPen(QColor(100, 100, 106));
    p.drawText(QRectF(6 * u, height - 9 * u, 88 * u, 5 * u), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Varnel Company. Specifications subject to change without notice."));
}

void WritePdf(const std::string& path, const Document& d) {
    QPdfWriter writer(QString::fromStdString(path));
    writer.setPageSize(QPageSize(QPageSize::Letter));
    // At 72 dots per inch, device units are points, so width() and height() reach DrawPage in
    // points.
    writer.setResolution(72);
    writer.setTitle(QString::fromStdString(d.title + " " + d.subtitle));
    writer.setCreator(QStringLiteral("Varnel Company"));
    QPainter p;
    if (!p.begin(&writer)) throw std::runtime_error("cannot write " + path);
    DrawPage(p, writer.width(), writer.height(), d);
    p.end();
    // Called only after p.end(), when the painter has finished the file at `path`.
    SetPdfCreationDate(path);
}

// Title, subtitle and lines are inserted as they are, with CRLF line ends.
std::string Html(const Document& d) {
    std::string html = "<html><head><title>" + d.title + "</title></head><body>\r\n<h1>" + d.title + "</h1>\r\n<h2>" +
                       d.subtitle + "</h2>\r\n<ul>\r\n";
    for (const auto& line : d.lines) html += "<li>" + line + "</li>\r\n";
    return html + "</ul>\r\n</body></html>\r\n";
}

}  // namespace

void WriteDocuments(const DemoContext& c) {
    // `done` holds the file names already written. A document listed twice, or in both catalogues,
    // is written once, from its first entry, and the product catalogue comes first.
    std::set<std::string> done;
    for (const DemoCatalog* cat : {&c.data.product, &c.data.service}) {
        for (const Document& d : cat->documents) {
            if (!done.insert(d.file).second) continue;
            WritePdf(c.path("www/pdfs/" + d.file), d);
            // Only Parts & Service documents get a thumbnail and possibly a text copy.
            if (!d.serviceParts) continue;
            const std::string thumb = ReplaceAll(Lower(d.file), "pdf", "gif");
            QImage image(100, 129, QImage::Format_RGB32);
            {
                QPainter p(&image);
                DrawPage(p, 100, 129, d);
            }
            if (!WriteGif(image, QString::fromStdString(c.path("www/Serviceparts/pdfthumbnails/" + thumb))))
                throw std::runtime_error("cannot write " + thumb);
            if (d.htmlCopy) {
                // For example, "Valve.pdf" becomes "VALVE.HTML".
                const std::string name = ReplaceAll(Upper(d.file), ".PDF", ".HTML");
                QFile f(QString::fromStdString(c.path("www/pdfhtml/" + name)));
                const std::string html = Html(d);
                if (!f.open(QIODevice::WriteOnly) || f.write(html.data(), static_cast<qint64>(html.size())) < 0)
                    throw std::runtime_error("cannot write " + name);
            }
        }
    }
}

}  // namespace varnel::demo
