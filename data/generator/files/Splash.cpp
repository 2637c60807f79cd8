// The splash picture shown while the program starts: pictures/splash.dib, a Windows bitmap.
#include <QLinearGradient>

#include "data/generator/files/Drawing.h"
#include "data/generator/files/Writers.h"

namespace varnel::demo {

// Draws a 480 by 320 vertical gradient with the logo and two centred lines of text. Below them
// sits a suite drawing on a translucent white panel with alpha 40.
void WriteSplash(const DemoContext& c) {
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient g(0, 0, 0, 320);
    g.setColorAt(0, QColor(24, 50, 86));
    g.setColorAt(1, QColor(96, 136, 178));
    p.fillRect(image.rect(), g);
    DrawLogo(p, QRectF(0, 24, 480, 70), QColor(232, 204, 128));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(22);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 96, 480, 30), Qt::AlignCenter, QStringLiteral("Varnel Company CD"));
    f.setPixelSize(13);
    p.setFont(f);
    p.drawText(QRectF(0, 124, 480, 20), Qt::AlignCenter, QStringLiteral("Z800 Edition  -  Fixtures, Faucets, Parts & Service"));
    p.setBrush(QColor(255, 255, 255, 40));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(90, 160, 300, 140), 10, 10);
    DrawFixture(p, QRectF(100, 162, 280, 136), Shape::Suite, QColor(247, 247, 242));
    // The painter is ended before saving. "BMP" is named explicitly, so the format does not depend
    // on the file's ".dib" suffix.
    p.end();
    if (!image.save(QString::fromStdString(c.path("pictures/splash.dib")), "BMP"))
        throw std::runtime_error("cannot write the splash picture");
}

}  // namespace varnel::demo
