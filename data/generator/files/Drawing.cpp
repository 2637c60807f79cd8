#include "data/generator/files/Drawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace varnel::demo {

namespace {

// The outline colour of every Body path and of some plain strokes.
const QColor kLine(70, 72, 78);

// Fills a path with a soft top-left light on the body colour and outlines it.
void Body(QPainter& p, const QPainterPath& path, const QColor& tint, bool metal = false) {
    // The gradient runs along the diagonal of the path's bounding box, so the light falls from the
    // top left whatever the path's size. Metal gets alternating light and dark bands, and ceramic
    // a gentle light-to-dark fade. The brush and pen set here stay set, which is why later plain
    // drawing, such as the whirlpool jets or the towel ring, sets its own.
    const QRectF r = path.boundingRect();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    if (metal) {
        g.setColorAt(0.0, tint.lighter(150));
        g.setColorAt(0.35, tint.lighter(115));
        g.setColorAt(0.5, tint.darker(125));
        g.setColorAt(0.7, tint.lighter(130));
        g.setColorAt(1.0, tint.darker(140));
    } else {
        g.setColorAt(0.0, tint.lighter(108));
        g.setColorAt(0.6, tint);
        g.setColorAt(1.0, tint.darker(118));
    }
    p.setBrush(g);
    p.setPen(QPen(kLine, 1.2));
    p.drawPath(path);
}

QPainterPath Rounded(double x, double y, double w, double h, double r) {
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

QPainterPath Ellipse(double cx, double cy, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), rx, ry);
    return path;
}

// Shapes are drawn in a 100 x 100 box.
void Toilet(QPainter& p, const QColor& c, bool wall) {
    // The wall-hung version has no tank. The tank is drawn first so that the seat can lie over its
    // lower edge.
    if (!wall) Body(p, Rounded(30, 6, 40, 30, 4), c);  // tank
    QPainterPath bowl;
    bowl.moveTo(22, 44);
    bowl.cubicTo(22, 70, 40, 78, 50, 78);
    bowl.cubicTo(60, 78, 78, 70, 78, 44);
    bowl.closeSubpath();
    QPainterPath base;
    if (wall) {
        base.addRoundedRect(QRectF(38, 72, 24, 8), 3, 3);
    } else {
        base.moveTo(38, 74);
        base.lineTo(34, 94);
        base.lineTo(66, 94);
        base.lineTo(62, 74);
        base.closeSubpath();
    }
    // Drawing order gives the layering: the base goes under the bowl, and the seat ellipse, drawn
    // last, covers the bowl's top edge.
    Body(p, base, c);
    Body(p, bowl, c);
    Body(p, Ellipse(50, 42, 29, 6), c.darker(104));  // seat
    if (!wall) Body(p, Rounded(34, 10, 6, 3, 1), QColor(200, 204, 210), true);  // trip lever
    // A wall-hung toilet gets a flush plate in place of the trip lever.
    if (wall) Body(p, Rounded(40, 10, 20, 14, 2), QColor(200, 204, 210), true);  // flush plate
}

// PedestalLav draws only its pedestal and then falls through to the wall-basin drawing, so the two
// share basin, rim and faucet.
void Lavatory(QPainter& p, const QColor& c, Shape s) {
    switch (s) {
        case Shape::PedestalLav: {
            QPainterPath ped;
            ped.moveTo(42, 48);
            ped.cubicTo(44, 70, 40, 86, 36, 94);
            ped.lineTo(64, 94);
            ped.cubicTo(60, 86, 56, 70, 58, 48);
            ped.closeSubpath();
            Body(p, ped, c);
            [[fallthrough]];
        }
        case Shape::WallLav: {
            QPainterPath basin;
            basin.moveTo(12, 34);
            basin.lineTo(88, 34);
            basin.cubicTo(86, 46, 70, 54, 50, 54);
            basin.cubicTo(30, 54, 14, 46, 12, 34);
            basin.closeSubpath();
            Body(p, basin, c);
            Body(p, Rounded(10, 28, 80, 7, 3), c.lighter(104));
            Body(p, Rounded(47, 18, 6, 11, 2), QColor(200, 204, 210), true);  // faucet
            Body(p, Rounded(40, 20, 20, 4, 2), QColor(200, 204, 210), true);
            // The exposed trap is drawn only for the true wall lavatory, since for a pedestal
            // lavatory the pedestal stands where the trap would be.
            if (s == Shape::WallLav) Body(p, Rounded(46, 54, 8, 16, 2), QColor(200, 204, 210), true);  // trap
            break;
        }
        case Shape::VesselLav: {
            Body(p, Rounded(6, 66, 88, 8, 1), QColor(190, 170, 140));  // counter
            QPainterPath bowl;
            bowl.moveTo(22, 36);
            bowl.lineTo(78, 36);
            bowl.cubicTo(78, 58, 64, 66, 50, 66);
            bowl.cubicTo(36, 66, 22, 58, 22, 36);
            bowl.closeSubpath();
            Body(p, bowl, c);
            Body(p, Ellipse(50, 36, 28, 5), c.darker(110));
            break;
        }
        // Besides UndercounterLav, any other shape passed in lands here.
        default: {  // undercounter, self-rimming
            Body(p, Rounded(6, 40, 88, 10, 1), QColor(190, 170, 140));
            Body(p, Ellipse(50, 45, 32, 9), c.darker(106));
            Body(p, Ellipse(50, 46, 26, 6), c.darker(116));
            Body(p, Rounded(47, 24, 6, 16, 2), QColor(200, 204, 210), true);
            break;
        }
    }
}

void Bath(QPainter& p, const QColor& c, bool whirlpool) {
    QPainterPath tub;
    tub.moveTo(6, 40);
    tub.lineTo(94, 40);
    tub.lineTo(88, 78);
    tub.lineTo(12, 78);
    tub.closeSubpath();
    Body(p, tub, c);
    Body(p, Rounded(4, 36, 92, 7, 3), c.lighter(104));
    Body(p, Rounded(14, 78, 8, 6, 1), c.darker(110));
    Body(p, Rounded(78, 78, 8, 6, 1), c.darker(110));
    Body(p, Rounded(82, 24, 4, 13, 1), QColor(200, 204, 210), true);
    // Five jet dots, 14 units apart from x = 22 to x = 78, along y = 58.
    if (whirlpool) {
        p.setBrush(QColor(150, 190, 220));
        p.setPen(QPen(kLine, 0.8));
        for (int i = 0; i < 5; ++i) p.drawEllipse(QPointF(22 + i * 14, 58), 2.4, 2.4);
    }
}

void Sink(QPainter& p, const QColor& c, Shape s) {
    const bool utility = s == Shape::UtilitySink, bar = s == Shape::BarSink;
    // The body is centred on x = 50. It is 50 units wide for a bar sink and 84 otherwise, and the
    // utility sink is deeper (44 against 28).
    const double w = bar ? 50 : 84, x = 50 - w / 2, h = utility ? 44 : 28;
    Body(p, Rounded(x, 40, w, h, 4), c);
    const int bowls = (s == Shape::KitchenSink) ? 2 : 1;
    // Splits the inner width, with 6 units of margin on each side and 6 between bowls. For the
    // kitchen sink, (84 - 12 - 6) / 2 = 33 per bowl; a bar sink's single bowl is 50 - 12 = 38.
    const double bw = (w - 12 - (bowls - 1) * 6) / bowls;
    for (int i = 0; i < bowls; ++i) Body(p, Rounded(x + 6 + i * (bw + 6), 44, bw, h - 8, 3), c.darker(112));
    Body(p, Rounded(47, 22, 6, 18, 2), QColor(200, 204, 210), true);
    Body(p, Rounded(47, 22, 20, 5, 2), QColor(200, 204, 210), true);
    if (utility) {
        // The legs start at y = 84, the bottom of the 40 + 44 utility body.
        Body(p, Rounded(x + 4, 84, 5, 12, 1), c.darker(110));
        Body(p, Rounded(x + w - 9, 84, 5, 12, 1), c.darker(110));
    }
}

void Faucet(QPainter& p, const QColor& c, Shape s) {
    // The tint is the finish colour, and every faucet part is drawn as metal.
    const QColor m = c;
    Body(p, Rounded(20, 82, 60, 8, 3), m, true);  // deck plate
    if (s == Shape::KitchenFaucet) {
        QPainterPath spout;
        spout.moveTo(46, 84);
        spout.lineTo(46, 30);
        spout.cubicTo(46, 10, 78, 10, 78, 30);
        spout.lineTo(78, 44);
        spout.lineTo(72, 44);
        spout.lineTo(72, 30);
        spout.cubicTo(72, 18, 52, 18, 52, 30);
        spout.lineTo(52, 84);
        spout.closeSubpath();
        Body(p, spout, m, true);
        Body(p, Rounded(52, 58, 16, 5, 2), m, true);  // handle
    } else if (s == Shape::BathFaucet) {
        Body(p, Ellipse(50, 48, 30, 30), m, true);  // escutcheon
        Body(p, Ellipse(50, 48, 8, 8), m.darker(110), true);
        Body(p, Rounded(50, 45, 26, 6, 3), m, true);
    } else {
        Body(p, Rounded(44, 44, 12, 40, 4), m, true);
        QPainterPath spout;
        spout.moveTo(46, 48);
        spout.cubicTo(46, 34, 70, 34, 72, 48);
        spout.lineTo(66, 48);
        spout.cubicTo(64, 40, 52, 40, 52, 48);
        spout.closeSubpath();
        Body(p, spout, m, true);
        Body(p, Rounded(14, 66, 16, 18, 3), m, true);
        Body(p, Rounded(70, 66, 16, 18, 3), m, true);
        Body(p, Rounded(12, 62, 20, 5, 2), m, true);
        Body(p, Rounded(68, 62, 20, 5, 2), m, true);
    }
}

void Accessory(QPainter& p, const QColor& c, Shape s) {
    switch (s) {
        case Shape::TowelBar:
            Body(p, Rounded(8, 40, 12, 20, 3), c, true);
            Body(p, Rounded(80, 40, 12, 20, 3), c, true);
            Body(p, Rounded(14, 47, 72, 6, 3), c, true);
            break;
        case Shape::RobeHook:
            Body(p, Ellipse(50, 30, 12, 12), c, true);
            {
                QPainterPath hook;
                hook.moveTo(46, 34);
                hook.lineTo(46, 64);
                hook.cubicTo(46, 78, 70, 78, 70, 62);
                hook.lineTo(64, 62);
                hook.cubicTo(64, 70, 52, 70, 52, 62);
                hook.lineTo(54, 34);
                hook.closeSubpath();
                Body(p, hook, c, true);
            }
            break;
        case Shape::TissueHolder:
            Body(p, Rounded(10, 30, 12, 24, 3), c, true);
            Body(p, Rounded(18, 38, 58, 6, 3), c, true);
            Body(p, Ellipse(50, 58, 22, 18), QColor(250, 250, 248));
            break;
        case Shape::TowelRing:
            Body(p, Rounded(40, 16, 20, 14, 3), c, true);
            // The ring is a thick stroke with no brush, so its middle stays open.
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(c.darker(120), 6));
            p.drawEllipse(QPointF(50, 58), 24, 24);
            break;
        // Covers SoapDish and any other shape passed in.
        default:  // soap dish
            Body(p, Rounded(30, 28, 40, 14, 3), c, true);
            Body(p, Ellipse(50, 56, 30, 12), c, true);
            break;
    }
}

// Receives every shape that DrawFixture does not route to another helper. The default case draws a
// valve body for anything left over.
void Other(QPainter& p, const QColor& c, Shape s) {
    switch (s) {
        case Shape::Bidet: {
            QPainterPath bowl;
            bowl.moveTo(24, 40);
            bowl.cubicTo(24, 70, 40, 76, 50, 76);
            bowl.cubicTo(60, 76, 76, 70, 76, 40);
            bowl.closeSubpath();
            Body(p, Rounded(38, 72, 24, 22, 3), c);
            Body(p, bowl, c);
            Body(p, Ellipse(50, 40, 26, 6), c.darker(106));
            Body(p, Rounded(46, 26, 8, 10, 2), QColor(200, 204, 210), true);
            break;
        }
        case Shape::Urinal:
            Body(p, Rounded(28, 10, 44, 80, 20), c);
            break;
        case Shape::ShowerHead: {
            Body(p, Rounded(8, 20, 40, 5, 2), c, true);
            QPainterPath head;
            head.moveTo(44, 22);
            head.lineTo(72, 40);
            head.lineTo(80, 56);
            head.lineTo(56, 58);
            head.closeSubpath();
            Body(p, head, c, true);
            p.setPen(QPen(QColor(120, 170, 210), 1.2, Qt::DashLine));
            for (int i = 0; i < 5; ++i) p.drawLine(QPointF(60 + i * 4, 60), QPointF(54 + i * 6, 94));
            break;
        }
        case Shape::ShowerReceptor:
            Body(p, Rounded(8, 56, 84, 22, 4), c);
            Body(p, Rounded(14, 58, 72, 14, 3), c.darker(108));
            Body(p, Ellipse(50, 65, 5, 2.5), QColor(200, 204, 210), true);
            break;
        case Shape::ToiletSeat:
            Body(p, Ellipse(50, 56, 30, 36), c);
            Body(p, Ellipse(50, 58, 16, 22), QColor(255, 255, 255));
            Body(p, Rounded(36, 16, 28, 6, 2), QColor(200, 204, 210), true);
            break;
        case Shape::Enclosure:
            // The semi-transparent brush gives the glass panel its see-through look, and the rail
            // is drawn over the panel's top.
            p.setBrush(QColor(210, 228, 238, 140));
            p.setPen(QPen(QColor(170, 174, 180), 2.5));
            p.drawRect(QRectF(14, 14, 72, 80));
            p.drawLine(QPointF(50, 14), QPointF(50, 94));
            Body(p, Rounded(10, 8, 80, 8, 3), c);
            break;
        case Shape::Tank:
            Body(p, Rounded(22, 20, 56, 56, 5), c);
            Body(p, Rounded(20, 14, 60, 9, 3), c.lighter(104));
            break;
        case Shape::Kit:
            Body(p, Rounded(20, 30, 60, 50, 2), QColor(214, 190, 150));
            p.setPen(QPen(kLine, 1));
            p.drawLine(QPointF(20, 44), QPointF(80, 44));
            break;
        case Shape::Suite:
            Toilet(p, c, false);
            break;
        default: {  // a part: a valve body
            Body(p, Rounded(30, 30, 40, 40, 6), c, true);
            Body(p, Rounded(40, 12, 20, 20, 3), c, true);
            Body(p, Rounded(14, 42, 18, 16, 2), c, true);
            Body(p, Rounded(68, 42, 18, 16, 2), c, true);
            break;
        }
    }
}

// The size is in points, not pixels, unlike DrawLogo and the document page fonts.
QFont Font(double pointSize, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

}  // namespace

// Reads a 0xRRGGBB value and ignores the top byte: 0x336699 gives (51, 102, 153).
QColor Tint(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

void DrawFixture(QPainter& p, const QRectF& area, Shape shape, const QColor& tint) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The design box becomes the largest square that fits, centred in `area`. For a 200 x 120 area
    // at the origin, side is 120, the shift is (40, 0) and the scale is 1.2, so the box spans x
    // 40..160.
    const double side = std::min(area.width(), area.height());
    p.translate(area.center().x() - side / 2, area.center().y() - side / 2);
    p.scale(side / 100.0, side / 100.0);
    switch (shape) {
        case Shape::Toilet: Toilet(p, tint, false); break;
        case Shape::WallToilet: Toilet(p, tint, true); break;
        case Shape::PedestalLav:
        case Shape::WallLav:
        case Shape::VesselLav:
        case Shape::UndercounterLav: Lavatory(p, tint, shape); break;
        case Shape::Bath: Bath(p, tint, false); break;
        case Shape::Whirlpool: Bath(p, tint, true); break;
        case Shape::KitchenSink:
        case Shape::BarSink:
        case Shape::UtilitySink: Sink(p, tint, shape); break;
        case Shape::LavFaucet:
        case Shape::KitchenFaucet:
        case Shape::BathFaucet: Faucet(p, tint, shape); break;
        case Shape::TowelBar:
        case Shape::RobeHook:
        case Shape::TissueHolder:
        case Shape::TowelRing:
        case Shape::SoapDish: Accessory(p, tint, shape); break;
        // Three scaled copies share the one 100-unit box: the lavatory at 0.55, the toilet at 0.62
        // and the faucet at 0.4. Each copy has its own save/restore, so the translations and
        // scales do not add up.
        case Shape::Suite: {
            // A small grouping: lavatory, toilet and faucet side by side.
            p.save();
            p.translate(-8, 22);
            p.scale(0.55, 0.55);
            Lavatory(p, tint, Shape::PedestalLav);
            p.restore();
            p.save();
            p.translate(30, 16);
            p.scale(0.62, 0.62);
            Toilet(p, tint, false);
            p.restore();
            p.save();
            p.translate(70, 40);
            p.scale(0.4, 0.4);
            // The faucet always takes the fixed chrome colour, not the suite's tint.
            Faucet(p, QColor(200, 204, 210), Shape::LavFaucet);
            p.restore();
            break;
        }
        default: Other(p, tint, shape); break;
    }
    p.restore();
}

QImage CataloguePicture(int width, int height, Shape shape, const QColor& tint, const QString& caption,
                        const QString& title) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The text band takes a quarter of the height when there is a title and a seventh when there
    // is only a caption, and the fixture area ends above it.
    const int textHeight = title.isEmpty() ? height / 7 : height / 4;
    // A floor shadow under the fixture.
    QRadialGradient shadow(QPointF(width / 2.0, height - textHeight - height * 0.06), width * 0.4);
    shadow.setColorAt(0, QColor(0, 0, 0, 40));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(QPointF(width / 2.0, height - textHeight - height * 0.06), width * 0.4, height * 0.05);
    const double margin = width * 0.06;
    // The 6% side margin is used at 0.6 on top, and DrawFixture squares whatever area is left.
    DrawFixture(p, QRectF(margin, margin * 0.6, width - 2 * margin, height - textHeight - margin), shape, tint);
    p.setPen(QColor(40, 40, 48));
    // The caption font grows with the height and never drops below 6 points.
    p.setFont(Font(std::max(6.0, height / 22.0), true));
    QRectF textArea(4, height - textHeight, width - 8, textHeight - 2);
    if (!title.isEmpty()) {
        p.drawText(textArea, Qt::AlignHCenter | Qt::AlignTop, caption);
        p.setFont(Font(std::max(6.0, height / 30.0)));
        p.setPen(QColor(90, 90, 96));
        // The title starts 38% of the way down the text band, below the caption, and wraps between
        // words.
        p.drawText(textArea.adjusted(0, textHeight * 0.38, 0, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   title);
    } else {
        p.drawText(textArea, Qt::AlignCenter, caption);
    }
    return image;
}

// The label shrinks in half-point steps from height / 4.2 until it fits, stopping near 5 points
// even when it still does not fit.
QImage Button(int width, int height, const QString& label, const QColor& base, const QColor& text) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, base.lighter(135));
    g.setColorAt(1, base.darker(115));
    p.setBrush(g);
    p.setPen(QPen(base.darker(160), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), height / 5.0, height / 5.0);
    p.setPen(text);
    // One size for every button of a row: a label too long for one line
    // breaks between its words rather than shrinking out of sight.
    const QRectF area(4, 2, width - 8, height - 4);
    // A label fits only if each single word fits the width, since a word cannot be broken, and the
    // whole word-wrapped label fits the height.
    const auto fits = [&](const QFont& f) {
        const QFontMetricsF m(f);
        for (const QString& word : label.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (m.horizontalAdvance(word) > area.width()) return false;
        return m.boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, label).height() <= area.height();
    };
    double size = height / 4.2;
    QFont f = Font(size, true);
    while (size > 5 && !fits(f)) f = Font(size -= 0.5, true);
    p.setFont(f);
    p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, label);
    return image;
}

QImage TitleBanner(const QString& name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width, 0);
    g.setColorAt(0, QColor(28, 58, 96));
    g.setColorAt(1, QColor(90, 130, 170));
    p.fillRect(image.rect(), g);
    p.setPen(QColor(230, 200, 120));
    // A gold rule 3 pixels above the bottom, and the text rectangle ends above it.
    p.drawLine(0, height - 3, width, height - 3);
    p.setPen(Qt::white);
    double size = height / 2.6;
    QFont f = Font(size, true);
    const QString text = name.toUpper();
    while (size > 5 && QFontMetrics(f).horizontalAdvance(text) > width - 16) f = Font(size -= 0.5, true);
    p.setFont(f);
    p.drawText(QRectF(10, 0, width - 20, height - 3), Qt::AlignVCenter | Qt::AlignLeft, text);
    return image;
}

QImage Swatch(int width, int height, const QColor& color, const QString& label) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), color);
    // Lighter top and left edges against darker right and bottom edges give the swatch a raised
    // bevel.
    p.setPen(color.lighter(140));
    p.drawLine(0, 0, width - 1, 0);
    p.drawLine(0, 0, 0, height - 1);
    p.setPen(color.darker(150));
    p.drawLine(width - 1, 0, width - 1, height - 1);
    p.drawLine(0, height - 1, width - 1, height - 1);
    if (!label.isEmpty()) {
        p.setRenderHint(QPainter::TextAntialiasing);
        // Light swatches get dark text and dark swatches light text, judged by a lightness above
        // 128.
        p.setPen(color.lightness() > 128 ? QColor(40, 40, 40) : QColor(235, 235, 235));
        double size = height / 14.0;
        QFont f = Font(size, true);
        while (size > 5 && QFontMetrics(f).horizontalAdvance(label) > width - 8) f = Font(size -= 0.5, true);
        p.setFont(f);
        // The label sits in the band from 75% to 97% of the height.
        p.drawText(QRectF(4, height * 0.75, width - 8, height * 0.22), Qt::AlignCenter, label);
    }
    return image;
}

QImage PatternPhoto(int width, int height, const QString& code, const QColor& tint) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 246));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A white pedestal lavatory fills the middle 80% of the picture, and the motifs are painted
    // over its basin.
    DrawFixture(p, QRectF(width * 0.1, height * 0.1, width * 0.8, height * 0.8), Shape::PedestalLav, Qt::white);
    // The decoration: a band of motifs across the basin.
    const QColor ink = tint.darker(170);
    p.setPen(QPen(ink, 1.5));
    p.setBrush(tint.darker(120));
    const uint seed = qHash(code);
    for (int i = 0; i < 9; ++i) {
        // Nine motifs at x from 20% to 80% of the width, 7.5% apart. Bit i of the code's hash
        // lifts motif i by 1.5% of the height, so the code alone decides the up-and-down pattern.
        const double x = width * (0.2 + i * 0.075), y = height * (0.43 + ((seed >> i) & 1) * 0.015);
        p.drawEllipse(QPointF(x, y), width * 0.018, height * 0.012);
    }
    return image;
}

void DrawLogo(QPainter& p, const QRectF& area, const QColor& color) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(color);
    QFont f(QStringLiteral("DejaVu Serif"));
    // The pixel size is 70% of the area height, so the logo scales with the rectangle it is given.
    f.setPixelSize(static_cast<int>(area.height() * 0.7));
    f.setBold(true);
    f.setLetterSpacing(QFont::PercentageSpacing, 115);
    p.setFont(f);
    p.drawText(area, Qt::AlignCenter, QStringLiteral("VARNEL"));
    p.restore();
}

}  // namespace varnel::demo
