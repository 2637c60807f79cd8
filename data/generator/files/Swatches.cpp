// Colour swatches of the prices database: the small tile of the detail page and the large
// picture shown when the mouse is over it.
#include "data/generator/files/Drawing.h"
#include "data/generator/files/GifWriter.h"
#include "data/generator/files/Writers.h"

namespace varnel::demo {

void WriteSwatches(const DemoContext& c) {
    for (const Color& color : c.data.prices.colors) {
        const QColor tint = Tint(ColorTint(color.code));
        const QString name = QString::fromStdString(color.name1.value_or(color.name));
        if (color.tile && !WriteGif(Swatch(41, 42, tint, {}), QString::fromStdString(c.path("www/tile/" + *color.tile))))
            throw std::runtime_error("cannot write tile " + *color.tile);
        if (color.swatch &&
            !WriteGif(Swatch(150, 150, tint, name), QString::fromStdString(c.path("www/window/" + *color.swatch))))
            throw std::runtime_error("cannot write swatch " + *color.swatch);
    }
}

}  // namespace varnel::demo
