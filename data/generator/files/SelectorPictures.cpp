// The selector's pictures: the title banner of every category, group and keyword group
// (pictures/pselector, "/" in a name written as "-"), the explanation pictures
// (pictures/WhyVarnel), the whirlpool pictures and the two window backgrounds.
#include <set>

#include <QLinearGradient>

#include "data/generator/files/Drawing.h"
#include "data/generator/files/GifWriter.h"
#include "data/generator/files/Writers.h"

namespace varnel::demo {

namespace {

void Gif(const QImage& image, const std::string& path) {
    // WriteGif reports failure by returning false. Here that becomes an exception, as Save does
    // for JPEGs.
    if (!WriteGif(image, QString::fromStdString(path))) throw std::runtime_error("cannot write " + path);
}

// Draws a 154 by 243 panel. `serviceParts` chooses the grey gradient over the blue one. The logo
// goes at the top, then the bold 14-pixel heading centred from y 44, then the 11-pixel wrapped
// body from y 92.
QImage WhyPanel(const QString& heading, const QString& body, bool serviceParts) {
    QImage image(154, 243, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient g(0, 0, 0, 243);
    g.setColorAt(0, serviceParts ? QColor(70, 70, 78) : QColor(28, 58, 96));
    g.setColorAt(1, serviceParts ? QColor(140, 140, 150) : QColor(120, 160, 200));
    p.fillRect(image.rect(), g);
    DrawLogo(p, QRectF(8, 8, 138, 30), QColor(230, 200, 120));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(8, 44, 138, 40), Qt::AlignCenter | Qt::TextWordWrap, heading);
    f.setPixelSize(11);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(10, 92, 134, 140), Qt::AlignLeft | Qt::TextWordWrap, body);
    return image;
}

QString WhyText(const std::string& file) {
    // The tests run in order and the first match wins. For example, a file named "ToiletSuite.gif"
    // gets the toilet sentence, not the suite one. Matching is case-sensitive, and a file matching
    // nothing gets the general sentence.
    if (file.find("Toilet") != std::string::npos) return "Every Varnel toilet is flush-tested at the factory.";
    if (file.find("Vessel") != std::string::npos) return "Vessels: service parts for the drain and overflow.";
    if (file.find("CastIron") != std::string::npos) return "Enameled cast iron keeps its gloss for a lifetime.";
    if (file.find("Whirlpool") != std::string::npos) return "Quiet pumps and jets you can adjust one by one.";
    if (file.find("Faucet") != std::string::npos) return "Ceramic disc valves: drip-free for life.";
    if (file.find("Suite") != std::string::npos) return "Every piece of a suite is made to match.";
    return "Varnel quality in every detail.";
}

}  // namespace

void WriteSelectorPictures(const DemoContext& c) {
    std::set<std::string> done;
    for (const DemoCatalog* cat : {&c.data.product, &c.data.service}) {
        // `name` is a copy, so replacing '/' leaves the catalogue's titles alone. The banner still
        // shows the original text: "Baths/Whirlpools" is drawn with its slash but saved as
        // "Baths-Whirlpools.gif".
        for (std::string name : cat->selectorTitles) {
            const QString shown = QString::fromStdString(name);
            for (char& ch : name)
                if (ch == '/') ch = '-';
            // Duplicates are checked after the replacement. So "A/B" and "A-B" share one file, and
            // the first one seen draws it.
            if (!done.insert(name).second) continue;
            Gif(TitleBanner(shown, 370, 35), c.path("pictures/pselector/" + name + ".gif"));
        }
    }
    // The set is emptied so that the explanation pictures are deduplicated on their own. A file
    // name that was also a title would otherwise be skipped.
    done.clear();
    for (const DemoCatalog* cat : {&c.data.product, &c.data.service}) {
        for (const std::string& file : cat->whyPictures) {
            if (!done.insert(file).second) continue;
            // An rfind starting at position 0 can only match at the start, so this is a prefix
            // test for "SP_".
            const bool sp = file.rfind("SP_", 0) == 0;
            Gif(WhyPanel(sp ? "Parts & Service" : "Why Varnel?", WhyText(file), sp), c.path("pictures/WhyVarnel/" + file));
        }
    }
    // Writes two whirlpool pictures, 1 and 2. Each has the fixture in its left 60 pixels and its
    // label in the 110 pixels to the right.
    for (int i = 1; i <= 2; ++i) {
        QImage image(173, 48, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        DrawFixture(p, QRectF(0, 0, 60, 48), Shape::Whirlpool, QColor(247, 247, 242));
        p.setPen(QColor(40, 40, 48));
        p.drawText(QRectF(62, 0, 110, 48), Qt::AlignVCenter | Qt::TextWordWrap,
                   i == 1 ? QStringLiteral("Residential whirlpools") : QStringLiteral("Commercial whirlpools"));
        // The painter is ended before the image is saved, so all painting is finished when the
        // file is written.
        p.end();
        Gif(image, c.path("www/images/SP_whirlpool_" + std::to_string(i) + ".gif"));
    }
    // Two 640 by 451 backgrounds with a diagonal gradient. `sp` chooses the grey palette for the
    // service-parts one. Both are saved as JPEG at quality 85.
    for (const auto& [file, sp] : {std::pair<const char*, bool>{"www/images/z800_bkgrnlogolrg.jpg", false},
                                   std::pair<const char*, bool>{"www/images/SP_bkgrnLogosm.jpg", true}}) {
        QImage image(640, 451, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 640, 451);
        g.setColorAt(0, sp ? QColor(226, 226, 230) : QColor(232, 238, 244));
        g.setColorAt(1, sp ? QColor(196, 196, 204) : QColor(200, 214, 230));
        p.fillRect(image.rect(), g);
        // The watermark stands in the top left corner, which no control of the window covers.
        DrawLogo(p, QRectF(8, 6, 220, 50), sp ? QColor(170, 170, 180) : QColor(170, 186, 206));
        p.end();
        if (!image.save(QString::fromStdString(c.path(file)), "JPEG", 85)) throw std::runtime_error("cannot write background");
    }
}

}  // namespace varnel::demo
