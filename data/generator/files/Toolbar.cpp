// The main window's pictures: the toolbar strip of each catalogue mode, the
// toolbar with its roll-over pictures, and the window buttons; and the
// brochures the literature pages offer.
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/generator/files/PdfDate.h"
#include "data/generator/files/Writers.h"

namespace varnel::demo {

namespace {

// The two modes' colours: the strip's gradient, its rule and the highlight
// of a button under the mouse.
struct Scheme {
    // PaintStrip draws `to` at the top and `from` at the bottom, with `rule` as the 2-pixel bottom
    // line. `icon` is the stroke of a plain button. `hot` fills a highlighted button, and
    // `hotIcon` is that button's stroke.
    QColor from, to, rule, icon, hot, hotIcon;
};
// In both schemes `hot` equals `rule`, and `hotIcon` equals `from`. A highlighted icon is
// therefore drawn in the strip's darkest colour on the accent fill.
const Scheme kCatalogue{QColor(20, 49, 79), QColor(35, 87, 127), QColor(201, 165, 92), QColor(234, 241, 246),
                        QColor(201, 165, 92), QColor(20, 49, 79)};
const Scheme kServiceParts{QColor(43, 47, 51), QColor(74, 81, 88), QColor(208, 128, 43), QColor(240, 240, 236),
                           QColor(208, 128, 43), QColor(43, 47, 51)};

// None leaves a cell empty and is never highlighted, even when it is the hot index.
enum class Icon { None, Back, Home, Search, Folder, Print, Gear, PickList };

// The width and height of a toolbar cell, and the height of the toolbar and the mode strip.
constexpr int kCell = 28;

void SaveBmp(const QImage& image, const std::string& path) {
    // Every bitmap is converted to RGB888 before saving, so all of them are written from one
    // 24-bit format whatever they were painted in. A failed save throws.
    if (!image.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(path), "BMP"))
        throw std::runtime_error("cannot write " + path);
}

void PaintStrip(QPainter& p, const QRect& r, const Scheme& s) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, s.to);
    g.setColorAt(1, s.from);
    p.fillRect(r, g);
    // r.bottom() is the last row, height minus 1, so the rule covers the last two rows. For a
    // 28-pixel strip those are rows 26 and 27.
    p.fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 2), s.rule);
}

void DrawIcon(QPainter& p, Icon icon, const QRectF& cell, const QColor& color) {
    // After the translation, each icon is drawn in cell coordinates 0..28. The restore undoes the
    // translation, pen and brush, so neither the next cell nor the caller sees them.
    p.save();
    p.translate(cell.topLeft());
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
        case Icon::None:
            break;
        case Icon::Back: {
            QPainterPath a;
            a.moveTo(17, 7);
            a.lineTo(9, 14);
            a.lineTo(17, 21);
            p.drawPath(a);
            p.drawLine(QPointF(10, 14), QPointF(21, 14));
            break;
        }
        case Icon::Home: {
            QPainterPath h;
            h.moveTo(6, 14);
            h.lineTo(14, 7);
            h.lineTo(22, 14);
            p.drawPath(h);
            p.drawRect(QRectF(8.5, 13, 11, 9));
            p.drawLine(QPointF(14, 22), QPointF(14, 17));
            break;
        }
        case Icon::Search:
            p.drawEllipse(QPointF(12, 12), 5.5, 5.5);
            p.drawLine(QPointF(16, 16), QPointF(22, 22));
            break;
        case Icon::Folder: {
            QPainterPath f;
            f.moveTo(6, 9);
            f.lineTo(11, 9);
            f.lineTo(13, 11);
            f.lineTo(22, 11);
            f.lineTo(22, 21);
            f.lineTo(6, 21);
            f.closeSubpath();
            p.drawPath(f);
            break;
        }
        case Icon::Print:
            p.drawRect(QRectF(9, 6, 10, 6));
            p.drawRect(QRectF(6, 12, 16, 7));
            p.drawRect(QRectF(9, 17, 10, 5));
            break;
        case Icon::Gear:
            p.drawEllipse(QPointF(14, 14), 4, 4);
            // The gear's eight teeth sit 45 degrees apart. Each is a radial stroke from 6 to 8.5
            // pixels out from the centre, just outside the ring of radius 4. Each tooth's own save
            // and restore keeps the rotations from adding up.
            for (int i = 0; i < 8; ++i) {
                p.save();
                p.translate(14, 14);
                p.rotate(i * 45);
                p.drawLine(QPointF(0, 6), QPointF(0, 8.5));
                p.restore();
            }
            break;
        case Icon::PickList:
            p.drawRect(QRectF(8, 7, 12, 15));
            p.drawLine(QPointF(11, 12), QPointF(17, 12));
            p.drawLine(QPointF(11, 15), QPointF(17, 15));
            p.drawLine(QPointF(11, 18), QPointF(15, 18));
            p.drawLine(QPointF(11, 6), QPointF(17, 6));
            break;
    }
    p.restore();
}

// The toolbar picture: six buttons of 28 pixels, `hot` highlighted (-1: none).
QImage Toolbar(const Scheme& s, const std::vector<Icon>& icons, int hot) {
    // Six 28-pixel cells take 168 of the 175 pixels, which leaves 7 pixels of plain strip at the
    // right.
    QImage image(175, kCell, QImage::Format_RGB32);
    QPainter p(&image);
    PaintStrip(p, image.rect(), s);
    for (int i = 0; i < static_cast<int>(icons.size()); ++i) {
        const QRectF cell(i * kCell, 0, kCell, kCell);
        // A hot index of -1 matches no cell. A hot index that falls on a None cell draws no
        // highlight.
        if (i == hot && icons[i] != Icon::None) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(s.hot);
            // The highlight is inset 2 pixels on the top and sides and 3 at the bottom, so it
            // stays clear of the rule's two rows.
            p.drawRoundedRect(cell.adjusted(2, 2, -2, -3), 4, 4);
        }
        DrawIcon(p, icons[i], cell, i == hot ? s.hotIcon : s.icon);
    }
    return image;
}

// The strip behind the toolbar: the word mark and the mode's name.
QImage Strip(const Scheme& s, const QString& mode) {
    // The word mark starts at x 196 and the mode name at x 300. Both rectangles are kCell - 2
    // high, so the text is centred over the strip above the rule.
    QImage image(800, kCell, QImage::Format_RGB32);
    QPainter p(&image);
    PaintStrip(p, image.rect(), s);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont mark(QStringLiteral("DejaVu Sans"), 11, QFont::Bold);
    mark.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(mark);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(196, 0, 120, kCell - 2), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("VARNEL"));
    QFont small(QStringLiteral("DejaVu Sans"), 7);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(small);
    p.setPen(s.rule);
    p.drawText(QRect(300, 0, 230, kCell - 2), Qt::AlignVCenter | Qt::AlignLeft, mode);
    return image;
}

// The window buttons: minimise, maximise (or restore) and close, 21 pixels
// each; `hot` highlighted (-1: none).
QImage WindowButtons(bool maximised, int hot) {
    // Neutral, so that the buttons sit on the strip of either mode.
    const Scheme neutral{QColor(18, 20, 23), QColor(46, 50, 55), QColor(18, 20, 23), QColor(255, 255, 255),
                         QColor(201, 165, 92), QColor(18, 20, 23)};
    QImage image(68, 25, QImage::Format_RGB32);
    QPainter p(&image);
    PaintStrip(p, image.rect(), neutral);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 3; ++i) {
        // The cells start at x 1, 22 and 43, each 19 by 19, which fits the three within the 68 by
        // 25 picture.
        const QRectF cell(i * 21 + 1, 3, 19, 19);
        const bool isHot = i == hot;
        p.setPen(QPen(QColor(255, 255, 255, 90), 1));
        // A hot close button is filled red, and a hot minimise or maximise button uses the neutral
        // hot colour. Buttons that are not hot get a faint translucent white.
        p.setBrush(isHot ? (i == 2 ? QColor(196, 58, 49) : neutral.hot) : QColor(255, 255, 255, 25));
        p.drawRoundedRect(cell, 3, 3);
        // The close button keeps its white cross on red. The other hot buttons switch to the dark
        // hotIcon stroke.
        p.setPen(QPen(isHot && i != 2 ? neutral.hotIcon : QColor(255, 255, 255), 1.6));
        p.setBrush(Qt::NoBrush);
        const QPointF c = cell.center();
        if (i == 0) {
            p.drawLine(QPointF(c.x() - 5, c.y() + 4), QPointF(c.x() + 5, c.y() + 4));
        } else if (i == 1 && !maximised) {
            p.drawRect(QRectF(c.x() - 5, c.y() - 5, 10, 9));
        } else if (i == 1) {
            p.drawRect(QRectF(c.x() - 5, c.y() - 2, 8, 7));
            p.drawLine(QPointF(c.x() - 2, c.y() - 2), QPointF(c.x() - 2, c.y() - 5));
            p.drawLine(QPointF(c.x() - 2, c.y() - 5), QPointF(c.x() + 6, c.y() - 5));
            p.drawLine(QPointF(c.x() + 6, c.y() - 5), QPointF(c.x() + 6, c.y() + 2));
            p.drawLine(QPointF(c.x() + 6, c.y() + 2), QPointF(c.x() + 3, c.y() + 2));
        } else {
            p.drawLine(QPointF(c.x() - 4.5, c.y() - 4.5), QPointF(c.x() + 4.5, c.y() + 4.5));
            p.drawLine(QPointF(c.x() + 4.5, c.y() - 4.5), QPointF(c.x() - 4.5, c.y() + 4.5));
        }
    }
    return image;
}

// A brochure of a few pages: a title page and pages of text.
void Brochure(const std::string& path, const QString& title, const QString& subtitle,
              const std::vector<QString>& sections) {
    QPdfWriter pdf(QString::fromStdString(path));
    pdf.setPageSize(QPageSize(QPageSize::Letter));
    // At 150 per inch, the painter's coordinates are device pixels of 1/150 inch, so the 90-pixel
    // margins are 0.6 inch.
    pdf.setResolution(150);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("Varnel Company"));
    QPainter p(&pdf);
    const QRect page(0, 0, pdf.width(), pdf.height());
    // The top third of the title page is a blue band with an 8-pixel gold rule under it. Title and
    // subtitle are placed at fixed distances below that rule.
    p.fillRect(QRect(0, 0, page.width(), page.height() / 3), QColor(20, 49, 79));
    p.fillRect(QRect(0, page.height() / 3, page.width(), 8), QColor(201, 165, 92));
    QFont mark(QStringLiteral("DejaVu Sans"), 34, QFont::Bold);
    mark.setLetterSpacing(QFont::AbsoluteSpacing, 14);
    p.setFont(mark);
    p.setPen(Qt::white);
    p.drawText(QRect(90, 120, page.width() - 180, 120), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VARNEL"));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 20, QFont::Bold));
    p.setPen(QColor(20, 49, 79));
    p.drawText(QRect(90, page.height() / 3 + 60, page.width() - 180, 80), Qt::AlignLeft, title);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    p.drawText(QRect(90, page.height() / 3 + 140, page.width() - 180, 60), Qt::AlignLeft, subtitle);
    // Each section string gets a page of its own after the title page. The font and pen are set
    // again for every page.
    for (const QString& text : sections) {
        pdf.newPage();
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
        p.setPen(QColor(29, 42, 56));
        p.drawText(QRect(90, 90, page.width() - 180, page.height() - 180), Qt::AlignLeft | Qt::TextWordWrap, text);
    }
    // The painter must end, which finishes the PDF file, before SetPdfCreationDate rewrites that
    // file in place. That call throws if the file holds no creation date in QPdfWriter's form.
    p.end();
    SetPdfCreationDate(path);
}

}  // namespace

void WriteToolbarPictures(const DemoContext& c) {
    const std::string rollovers = "www/toolbarimages/rollovers/";
    SaveBmp(Strip(kCatalogue, QStringLiteral("BATH & KITCHEN FIXTURES")), c.path("www/images/toolbar_picklistz800.bmp"));
    SaveBmp(Strip(kServiceParts, QStringLiteral("PARTS & SERVICE")), c.path("www/images/toolbar_picklist ps.bmp"));

    // The catalogue toolbar's sixth cell is empty, so it has five highlighted pictures, while the
    // service toolbar has six.
    const std::vector<Icon> catalogue = {Icon::Back, Icon::Home, Icon::Search, Icon::Folder, Icon::Print, Icon::None};
    const std::vector<Icon> service = {Icon::Back, Icon::Home, Icon::Gear, Icon::Search, Icon::Print, Icon::PickList};
    SaveBmp(Toolbar(kCatalogue, catalogue, -1), c.path(rollovers + "Z800_wholeUP.bmp"));
    SaveBmp(Toolbar(kServiceParts, service, -1), c.path(rollovers + "PS_wholeUP.bmp"));
    // Name i is the picture with button i highlighted, so these arrays must follow the order of
    // the icon vectors. For example, "Z800_saveDN.bmp" is the Folder cell, and "PS_PShomeDN.bmp"
    // is the Gear cell.
    const char* catalogueHot[] = {"Z800_backDN.bmp", "Z800_homeDN.bmp", "Z800_searchDN.bmp", "Z800_saveDN.bmp",
                                  "Z800_printDN.bmp"};
    for (int i = 0; i < 5; ++i) SaveBmp(Toolbar(kCatalogue, catalogue, i), c.path(rollovers + catalogueHot[i]));
    const char* serviceHot[] = {"PS_backDN.bmp",   "PS_Z800homeDN.bmp", "PS_PShomeDN.bmp",
                                "PS_searchDN.bmp", "PS_printDN.bmp",    "PS_picklistDN.bmp"};
    for (int i = 0; i < 6; ++i) SaveBmp(Toolbar(kServiceParts, service, i), c.path(rollovers + serviceHot[i]));

    SaveBmp(WindowButtons(false, -1), c.path("www/toolbarimages/minmaxclos.bmp"));
    SaveBmp(WindowButtons(true, -1), c.path("www/toolbarimages/minresclos.bmp"));
    // Besides the two pictures with no highlight, each button gets a picture of its own, numbered
    // 1 to 3. Pictures with the maximise glyph end in "a", and those with the restore glyph end in
    // "b".
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        SaveBmp(WindowButtons(false, i), c.path("www/toolbarimages/minmaxclos_" + n + "a.bmp"));
        SaveBmp(WindowButtons(true, i), c.path("www/toolbarimages/minresclos_" + n + "b.bmp"));
    }
}

void WriteLiterature(const DemoContext& c) {
    struct Entry {
        const char* file;
        const char* title;
        const char* subtitle;
        std::vector<QString> pages;
    };
    // Each brochure gets a title page, then one page for each string in `pages`.
    const Entry brochures[] = {
        {"VarnelCatalogue2000.pdf", "Full-Line Catalogue 2000", "Bath and kitchen fixtures, faucets and accessories",
         {QStringLiteral("Toilets, lavatories, baths and whirlpools in vitreous china and enamelled cast iron, "
                         "kitchen and bar sinks, faucets in three finishes and matching accessories."),
          QStringLiteral("All products are shown with their colours, dimensions and suggested list prices. "
                         "Prices are subject to change without notice.")}},
        {"ColourGuide.pdf", "Colours & Finishes", "China colours, enamel colours and faucet finishes",
         {QStringLiteral("White, Biscuit, Bone, Silver, Black and Sage. Polished Chrome, Polished Brass and "
                         "Brushed Nickel.")}},
        {"Fablewood.PDF", "Fablewood Licensed Designs", "Hand-decorated fixtures",
         {QStringLiteral("Briar Rose, Ivy Trellis and Willow Bough: designs fired into the glaze of lavatories, "
                         "toilets and accessories.")}},
        {"Warranty.pdf", "Warranty", "Lifetime, five-year and one-year warranties",
         {QStringLiteral("Vitreous china fixtures carry a lifetime warranty against defects in material and "
                         "workmanship; faucet finishes five years; whirlpool pumps one year.")}},
        {"ServiceManual.pdf", "Service Manual", "Toilets, lavatories and sinks",
         {QStringLiteral("Diagnosis: running toilet, slow fill, weak flush. Repair: flush valve, fill valve, "
                         "tank-to-bowl gasket.")}},
        {"FaucetParts.pdf", "Faucet Parts List", "Cartridges, stems, seats and handles",
         {QStringLiteral("Ceramic disc cartridges by faucet series; handle kits in every finish.")}},
        {"WhirlpoolService.PDF", "Whirlpool Service Guide", "Pumps, jets, heaters and controls",
         {QStringLiteral("Check the air switch, the pump seal and the jet nozzles before replacing the pump.")}},
        {"RoughIn.pdf", "Rough-In Dimensions", "Supply and drain positions of every fixture",
         {QStringLiteral("Toilets: 12 inch rough-in unless noted. Lavatories: 8 inch or 4 inch centres.")}},
    };
    for (const Entry& e : brochures)
        Brochure(c.path(std::string("www/pdfs/") + e.file), QString::fromUtf8(e.title), QString::fromUtf8(e.subtitle),
                 e.pages);
}

}  // namespace varnel::demo
