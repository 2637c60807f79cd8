// Pictures of www/images that the generated pages name: the relation-type buttons of the
// catalogue, the glossary's letter buttons, the detail page's buttons and warranty logo, and
// the pictures of the two page skins.
#include <algorithm>
#include <cmath>
#include <set>

#include <QLinearGradient>

#include "data/generator/files/Drawing.h"
#include "data/generator/files/GifWriter.h"
#include "data/generator/files/Writers.h"

namespace varnel::demo {

namespace {

// Wraps WriteGif so a failed write stops the whole run with a runtime_error naming the path.
void Gif(const QImage& image, const std::string& path) {
    if (!WriteGif(image, QString::fromStdString(path))) throw std::runtime_error("cannot write " + path);
}

// Main blue of the buttons, the enabled glossary letters and the first logo.
const QColor kBlue(46, 84, 132);

// The buttons of the detail page's bottom frame (645 pixels wide): seven of them, the most the
// page's button row is given, stand side by side with the row's spacing (7 x 82 + 8 x 4 plus
// the page's margins).
constexpr int kButtonWidth = 82;
// Shared by every button here, including the 96-pixel-wide one.
constexpr int kButtonHeight = 40;
// Gold of the add-to-project button and of the warranty disc.
const QColor kGold(200, 160, 70);

// Draws a 23 by 25 glossary letter button: blue with a white letter when enabled, all greys when
// not.
QImage Letter(QChar letter, bool enabled) {
    QImage image(23, 25, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(enabled ? kBlue : QColor(200, 200, 204));
    p.setPen(enabled ? kBlue.darker(140) : QColor(170, 170, 176));
    // The half-pixel offset puts the antialiased one-pixel outline on pixel centres so it stays
    // sharp.
    p.drawRoundedRect(QRectF(0.5, 0.5, 22, 24), 4, 4);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(enabled ? Qt::white : QColor(150, 150, 156));
    p.drawText(QRectF(0, 0, 23, 25), Qt::AlignCenter, QString(letter));
    return image;
}

// Draws a vertical gradient from a lighter to a darker base, with the word mark in the upper 62
// percent and the text line in the band below. The font is a sixth of the height, for example 11
// pixels for a height of 71.
QImage Logo(int width, int height, const QString& line, const QColor& base) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, base.lighter(120));
    g.setColorAt(1, base.darker(120));
    p.fillRect(image.rect(), g);
    DrawLogo(p, QRectF(0, 2, width, height * 0.62), Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(height / 6);
    p.setFont(f);
    p.setPen(QColor(230, 210, 150));
    p.drawText(QRectF(0, height * 0.62, width, height * 0.36), Qt::AlignCenter, line);
    return image;
}

// Makes a square background tile of the base colour with per-pixel noise and soft diagonal
// stripes; the same seed always gives the same tile.
QImage Texture(int size, const QColor& base, int seed) {
    QImage image(size, size, QImage::Format_RGB32);
    // Multiplying spreads nearby seeds apart before the generator starts.
    std::uint32_t s = static_cast<std::uint32_t>(seed) * 2654435761u;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // A linear congruential step per pixel; its top byte modulo 19 gives a shift d from -9
            // to 9.
            s = s * 1664525u + 1013904223u;
            const int d = static_cast<int>((s >> 24) % 19) - 9;
            // Stripes run along x + 0.7y with a period of about 57 pixels (2π times 9) and stay
            // within ±8 after truncation.
            const int v = static_cast<int>(8 * std::sin((x + y * 0.7) / 9.0));
            // The same offset goes to all three channels, so the noise changes brightness, not
            // hue; clamping keeps each channel within 0..255.
            image.setPixel(x, y, qRgb(std::clamp(base.red() + d + v, 0, 255), std::clamp(base.green() + d + v, 0, 255),
                                      std::clamp(base.blue() + d + v, 0, 255)));
        }
    }
    return image;
}

}  // namespace

// Writes every page picture into www/images; all but the two background tiles go through Gif, so
// any failure throws.
void WritePageGraphics(const DemoContext& c) {
    // Records file names already written, so a picture named by both catalogues, or again in the
    // fixed list below, is drawn only once and the first label seen wins.
    std::set<std::string> done;
    for (const DemoCatalog* cat : {&c.data.product, &c.data.service})
        for (const auto& [file, label] : cat->relationPictures)
            if (done.insert(file).second)
                Gif(Button(kButtonWidth, kButtonHeight, QString::fromStdString(label), kBlue, Qt::white), c.path("www/images/" + file));

    // Writes two pictures per letter from A to Z: the enabled one and the greyed one whose name
    // ends in g.
    for (char l = 'A'; l <= 'Z'; ++l) {
        Gif(Letter(QChar(l), true), c.path(std::string("www/images/Gloss") + l + ".GIF"));
        Gif(Letter(QChar(l), false), c.path(std::string("www/images/Gloss") + l + "g.GIF"));
    }
    // The detail page's top frame shows this one at 96 pixels wide.
    Gif(Button(96, kButtonHeight, QStringLiteral("Other Patterns"), kBlue, Qt::white),
        c.path("www/images/OtherPatternsGraphic.gif"));
    // Fixed detail-page buttons; any file already made from a catalogue's relation pictures keeps
    // that picture.
    const std::vector<std::pair<const char*, const char*>> buttons = {
        {"CompleteFaucetFamilies.gif", "Faucet Family"},
        {"VariationsGraphic.gif", "Variations"},
        {"CoordColectionGraphic.gif", "Suites"},
        {"fablewoodgraphic.gif", "Fablewood\u2122"},
        {"CoordFablewood.gif", "Coordinating Design"},
        {"SpecGraphic.gif", "Specifications"},
    };
    for (const auto& [file, label] : buttons)
        if (done.insert(file).second) Gif(Button(kButtonWidth, kButtonHeight, QString::fromUtf8(label), kBlue, Qt::white), c.path(std::string("www/images/") + file));
    Gif(TitleBanner(QStringLiteral("Fablewood\u2122 Designs"), 370, 35), c.path("www/images/fablewood.gif"));
    // The detail page's add-to-project button, and the picture of a product without one.
    Gif(Button(kButtonWidth, kButtonHeight, QStringLiteral("Add to Project"), kGold, QColor(40, 30, 10)), c.path("www/images/AddToProject.gif"));
    {
        // Draws a dashed rounded frame on light beige with grey text wrapped inside it.
        QImage image(120, 120, QImage::Format_RGB32);
        image.fill(QColor(246, 243, 236));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(200, 192, 176), 2, Qt::DashLine));
        p.drawRoundedRect(QRectF(6, 6, 108, 108), 8, 8);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(QColor(150, 140, 125));
        p.drawText(QRectF(10, 10, 100, 100), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Picture not available"));
        // The painter is ended so all drawing is finished before the picture is encoded.
        p.end();
        Gif(image, c.path("www/images/nopicture.gif"));
    }

    {
        // Draws a gold disc with the word mark on the left and the warranty text wrapped in the
        // 62-pixel column to its right.
        QImage image(149, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(kGold);
        p.setPen(QPen(kGold.darker(150), 2));
        p.drawEllipse(QRectF(4, 10, 80, 80));
        DrawLogo(p, QRectF(8, 38, 72, 22), Qt::white);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(60, 50, 30));
        p.drawText(QRectF(86, 10, 62, 80), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Lifetime Limited Warranty"));
        p.end();
        Gif(image, c.path("www/images/warrantylogo.GIF"));
    }
    // Both logos share the Logo layout and differ only in size, colour and text line.
    Gif(Logo(197, 71, QStringLiteral("Fixtures and Faucets"), kBlue), c.path("www/images/SheerlineLogob.gif"));
    Gif(Logo(203, 69, QStringLiteral("Parts & Service"), QColor(80, 80, 90)), c.path("www/images/SP_SheerlineSmall.gif"));
    // The two background tiles are saved as JPEG at quality 85 rather than GIF, and either one
    // failing stops the run.
    if (!Texture(96, QColor(214, 206, 190), 1).save(QString::fromStdString(c.path("www/images/VarnelStoneTile.jpg")), "JPEG", 85) ||
        !Texture(96, QColor(196, 200, 206), 2).save(QString::fromStdString(c.path("www/images/bk_tech4.jpg")), "JPEG", 85))
        throw std::runtime_error("cannot write the page backgrounds");
}

}  // namespace varnel::demo
