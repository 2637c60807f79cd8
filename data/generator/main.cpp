// Writes the demo data folder: databases, pictures, documents and sounds.
//
//   varnel_demo_generator --out <folder> --sql <data/sql folder> [--seed N] [--products N] [--no-files]
//
// --products sets the number of products of the product catalogue (the hand-designed
// catalogue when left out); --no-files writes the databases only (for large benchmark
// catalogues). The same seed and options always give the same databases, and the same
// files: their creation dates are SOURCE_DATE_EPOCH, or the release date 2000-01-15.
#include <QGuiApplication>
#include <QHashSeed>

#include <cstdlib>
#include <iostream>
#include <string>

#include "data/generator/files/Writers.h"

int main(int argc, char** argv) {
    std::string out, sql;
    varnel::demo::DemoOptions options;
    bool files = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--out") out = value();
        else if (a == "--sql") sql = value();
        else if (a == "--seed") options.seed = std::stoull(value());
        else if (a == "--products") options.products = std::stol(value());
        else if (a == "--no-files") files = false;
        else {
            std::cerr << "unknown option " << a << "\n";
            return 2;
        }
    }
    if (out.empty() || sql.empty()) {
        std::cerr << "usage: varnel_demo_generator --out <folder> --sql <folder> [--seed N] [--products N] [--no-files]\n";
        return 2;
    }
    // Qt's PDF writer embeds its fonts in the order of a hash table: a hash
    // seed of its own each run would order them anew in every build.
    QHashSeed::setDeterministicGlobalSeed();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        const varnel::demo::DemoData data = varnel::demo::BuildDemoData(options);
        varnel::demo::GenerateDemoData({out, sql, data}, files);
    } catch (const std::exception& e) {
        std::cerr << "varnel_demo_generator: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
