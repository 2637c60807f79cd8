#include "data/generator/files/Writers.h"

namespace varnel::demo {

const std::vector<Writer>& Writers() {
    static const std::vector<Writer> writers = {
        {"databases", false, &WriteDatabaseFiles},
        {"item pictures", true, &WriteItemPictures},
        {"photos", true, &WritePhotos},
        {"swatches", true, &WriteSwatches},
        {"selector pictures", true, &WriteSelectorPictures},
        {"page graphics", true, &WritePageGraphics},
        {"documents", true, &WriteDocuments},
        {"sounds", true, &WriteSounds},
        {"splash", true, &WriteSplash},
    };
    return writers;
}

void GenerateDemoData(const DemoContext& context, bool files) {
    for (const auto& w : Writers())
        if (files || !w.file) w.write(context);
}

}  // namespace varnel::demo
