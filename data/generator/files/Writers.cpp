/*
 * Lists the topic writers in the order they run and drives one generation. Each writer runs
 * against the shared context, which gathers the relative names of the files written. Then the
 * ".demo-files" list from the previous run is read, and every file it names that this run did not
 * write is deleted. Finally the list is rewritten with this run's names.
 */
#include "data/generator/files/Writers.h"

#include "data/generator/ReportTemplates.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace varnel::demo {

const std::vector<Writer>& Writers() {
    static const std::vector<Writer> writers = {
        {"databases", false, &WriteDatabaseFiles},
        {"report templates", false, &WriteReportTemplates},
        {"colour pages", false, &WriteColorPages},
        {"item pictures", true, &WriteItemPictures},
        {"photos", true, &WritePhotos},
        {"swatches", true, &WriteSwatches},
        {"selector pictures", true, &WriteSelectorPictures},
        {"page graphics", true, &WritePageGraphics},
        {"documents", true, &WriteDocuments},
        {"documents page pictures", true, &WriteDocumentPagePictures},
        {"sounds", true, &WriteSounds},
        {"splash", true, &WriteSplash},
        {"toolbar pictures", true, &WriteToolbarPictures},
        {"literature", true, &WriteLiterature},
    };
    return writers;
}

void GenerateDemoData(const DemoContext& context, bool files) {
    for (const auto& w : Writers())
        if (files || !w.file) w.write(context);

    const std::filesystem::path folder(context.dataFolder);
    const std::filesystem::path manifest = folder / ".demo-files";
    // On a first run the list does not exist yet: the stream fails, the loop reads nothing and
    // nothing is removed.
    std::ifstream old(manifest);
    for (std::string line; std::getline(old, line);) {
        // Only plain relative names of files this generator listed.
        const std::filesystem::path relative(line);
        // A ".." anywhere in a name skips it, so "a..b.gif" is skipped too.
        if (line.empty() || relative.is_absolute() || line.find("..") != std::string::npos) continue;
        if (!context.written.count(line)) std::filesystem::remove(folder / relative);
    }
    // The reading stream is closed before the same file is opened again and truncated.
    old.close();
    std::ofstream out(manifest, std::ios::trunc);
    // Writes one name per line, which is the form the getline loop above reads back on the next
    // run.
    for (const auto& f : context.written) out << f << "\n";
    if (!out) throw std::runtime_error("cannot write " + manifest.string());
}

}  // namespace varnel::demo
