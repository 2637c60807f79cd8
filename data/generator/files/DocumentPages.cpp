// Pictures of the technical-documents page: the stand-in picture of a product that the
// Parts & Service catalogue does not know (www/pimages/Default.jpg, and default.jpg, the
// spelling the page's picture takes), and the preview picture that shows a service document's
// first page while the mouse is over its link (www/images/DocPreview.gif).
#include "data/generator/files/Drawing.h"
#include "data/generator/files/GifWriter.h"
#include "data/generator/files/Writers.h"

namespace varnel::demo {

namespace {

QImage NoPicture() {
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 192, 176), 2, Qt::DashLine));
    p.drawRoundedRect(QRectF(20, 20, 260, 260), 10, 10);
    DrawLogo(p, QRectF(60, 90, 180, 48), QColor(190, 180, 160));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(16);
    p.setFont(f);
    p.setPen(QColor(120, 120, 128));
    p.drawText(QRectF(30, 160, 240, 60), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Picture not available"));
    return image;
}

QImage DocumentPreview() {
    QImage image(100, 129, QImage::Format_RGB32);
    image.fill(QColor(250, 249, 246));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(0, 0, 100, 12), QColor(80, 80, 90));
    p.setPen(QColor(196, 190, 178));
    for (int y = 26; y < 110; y += 8) p.drawLine(QPointF(10, y), QPointF(y % 16 ? 78 : 90, y));
    p.setBrush(QColor(200, 60, 50));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(56, 96, 36, 22), 3, 3);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(56, 96, 36, 22), Qt::AlignCenter, QStringLiteral("PDF"));
    return image;
}

}  // namespace

void WriteDocumentPagePictures(const DemoContext& c) {
    const QImage none = NoPicture();
    for (const char* name : {"www/pimages/Default.jpg", "www/pimages/default.jpg"})
        if (!none.save(QString::fromStdString(c.path(name)), "JPEG", 88)) throw std::runtime_error(std::string("cannot write ") + name);
    if (!WriteGif(DocumentPreview(), QString::fromStdString(c.path("www/images/DocPreview.gif"))))
        throw std::runtime_error("cannot write www/images/DocPreview.gif");
}

}  // namespace varnel::demo
