// Catalogue pictures of items and the photographs of the glossary and the other patterns.
#include <set>

#include "data/generator/files/Drawing.h"
#include "data/generator/files/Writers.h"

namespace varnel::demo {

namespace {

// Qt's JPEG quality runs from 0 to 100, and 88 is used for every picture in this file. A failed
// save throws, so generation stops instead of going on with a picture missing.
void Save(const QImage& image, const std::string& path) {
    if (!image.save(QString::fromStdString(path), "JPEG", 88)) throw std::runtime_error("cannot write " + path);
}

// The drawing that illustrates a glossary term.
Shape GlossaryShape(const std::string& term) {
    static const std::vector<std::pair<const char*, Shape>> table = {
        {"Aerator", Shape::LavFaucet},   {"Cartridge", Shape::Part},      {"Centerset", Shape::LavFaucet},
        {"Widespread", Shape::LavFaucet}, {"Spout", Shape::KitchenFaucet}, {"Vessel", Shape::VesselLav},
        {"Bidet", Shape::Bidet},         {"Trap", Shape::Part},           {"Wax", Shape::Part},
        {"Flush Valve", Shape::Tank},    {"Elongated", Shape::ToiletSeat}, {"Rough", Shape::Toilet},
        {"Thermostatic", Shape::BathFaucet}, {"China", Shape::PedestalLav}, {"ADA", Shape::WallLav},
    };
    // The table is searched in order and the first word found inside the term wins. The search is
    // a case-sensitive substring match. For example, "Flush Valve Cartridge" finds "Cartridge"
    // before "Flush Valve" and so gets Shape::Part. A term that contains none of the words gets a
    // toilet.
    for (const auto& [word, shape] : table)
        if (term.find(word) != std::string::npos) return shape;
    return Shape::Toilet;
}

}  // namespace

void WriteItemPictures(const DemoContext& c) {
    std::set<std::string> done;
    for (const DemoCatalog* cat : {&c.data.product, &c.data.service}) {
        for (const Picture& pic : cat->pictures) {
            // A file name listed twice, within one catalogue or across both, is drawn only once.
            // The first picture that names it decides its shape, tint and text.
            if (!done.insert(pic.file).second) continue;
            const QColor tint = Tint(pic.tint);
            const QString caption = QString::fromStdString(pic.caption);
            const QString title = QString::fromStdString(pic.title);
            // Every picture gets two sizes: a 120-pixel thumbnail without a title and a 300-pixel
            // picture with the title. Only pictures with `group` set also get the 250 by 188 group
            // picture.
            Save(CataloguePicture(120, 120, pic.shape, tint, caption, {}), c.path("www/tpimages/" + pic.file));
            Save(CataloguePicture(300, 300, pic.shape, tint, caption, title), c.path("www/pimages/" + pic.file));
            if (pic.group) Save(CataloguePicture(250, 188, pic.shape, tint, caption, {}), c.path("www/tgimages/" + pic.file));
        }
    }
}

void WritePhotos(const DemoContext& c) {
    std::set<std::string> done;
    for (const DemoCatalog* cat : {&c.data.product, &c.data.service}) {
        for (const Picture& pic : cat->photos) {
            if (!done.insert(pic.file).second) continue;
            const std::string path = c.path("www/pimages/" + pic.file);
            // Pattern photos are drawn at 300 by 305 from their caption and tint. Every other
            // photo is a 150-pixel glossary picture with a fixed off-white tint. It is captioned
            // with its title, and its shape is looked up from that title.
            if (pic.shape == Shape::Pattern) {
                Save(PatternPhoto(300, 305, QString::fromStdString(pic.caption), Tint(pic.tint)), path);
            } else {
                Save(CataloguePicture(150, 150, GlossaryShape(pic.title), QColor(247, 247, 242),
                                      QString::fromStdString(pic.title), {}),
                     path);
            }
        }
    }
}

}  // namespace varnel::demo
