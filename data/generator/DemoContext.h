#pragma once
// What every writer of the demo data folder is given: the folder to write into, the folder of
// the SQL sources, and the catalogue content.
#include <filesystem>
#include <set>
#include <string>

#include "data/generator/DemoCatalog.h"

namespace varnel::demo {

struct DemoContext {
    std::string dataFolder;
    std::string sqlFolder;
    const DemoData& data;
    // The files asked for through path(), relative to the data folder.
    mutable std::set<std::string> written = {};

    // The full path of a file of the data folder, its folders made.
    std::string path(const std::string& relative) const {
        written.insert(relative);
        const std::filesystem::path p = std::filesystem::path(dataFolder) / relative;
        std::filesystem::create_directories(p.parent_path());
        return p.string();
    }
};

// The four database files: VarnelCD.dta, SPVarnelCD.dta and Prices.dta at the top of the data
// folder, and the empty project-folder database setup/VarnelProjFolder.dta that the setup step
// copies into the install folder.
void WriteDatabaseFiles(const DemoContext& context);

}  // namespace varnel::demo
