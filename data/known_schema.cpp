// Writes the C++ tables of what the build makes of data/sql for the catalogue and prices
// files: their schema entries, read from a file made from the schema texts, and their
// stored queries (app/KnownSchema.h). The program checks every catalogue and prices file
// against them. Also the project folder's schema entries and stored queries: the user's
// project folder is checked against them, and an upgrade writes the queries into it.
//
//   varnel_known_schema SQL_FOLDER OUT.cpp
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/generator/SqlSource.h"

using namespace varnel;
using namespace varnel::demo;

namespace {

// A C string literal of `text`, every byte kept.
std::string Literal(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n\"\n        \"";
        } else if (c < 0x20 || c >= 0x7f) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Queries(const char* function, DatabaseKind kind, const std::string& sqlFolder) {
    std::ostringstream out;
    out << "KnownQueries " << function << "() {\n    static const KnownQuery queries[] = {\n";
    for (const StoredQuery& q : LoadStoredQueries(kind, sqlFolder)) {
        std::string params;
        for (std::size_t i = 0; i < q.params.size(); ++i) params += (i ? "|" : "") + q.params[i];
        out << "        {" << Literal(q.name) << ", " << Literal(params) << ",\n        " << Literal(q.sql) << "},\n";
    }
    out << "    };\n    return {queries, sizeof queries / sizeof queries[0]};\n}\n\n";
    return out.str();
}

// The schema entries of a file made from the kind's schema text, as SQLite keeps them.
std::string Objects(const char* function, DatabaseKind kind, const std::string& sqlFolder, const std::string& work) {
    std::ostringstream out;
    out << "KnownObjects " << function << "() {\n    static const KnownObject objects[] = {\n";
    {
        const db::Database file = CreateDatabase(work, kind, sqlFolder);
        const db::Recordset rows =
            file.openSnapshot("SELECT type, name, tbl_name, ifnull(sql, '') FROM sqlite_master ORDER BY type, name");
        for (long i = 0; i < rows.recordCount(); ++i) {
            const auto& row = rows.row(i);
            out << "        {" << Literal(row[0].text()) << ", " << Literal(row[1].text()) << ", "
                << Literal(row[2].text()) << ",\n        " << Literal(row[3].text()) << "},\n";
        }
    }
    std::filesystem::remove(work);
    out << "    };\n    return {objects, sizeof objects / sizeof objects[0]};\n}\n\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SQL_FOLDER OUT.cpp\n", argv[0]);
        return 2;
    }
    try {
        const std::string work = std::string(argv[2]) + ".schema.dta";
        std::ostringstream out;
        out << "// Written by the build from data/sql (data/known_schema.cpp); do not edit.\n"
            << "#include \"app/KnownSchema.h\"\n\nnamespace varnel {\n\n"
            << Queries("KnownCatalogQueries", DatabaseKind::Catalog, argv[1])
            << Queries("KnownPricesQueries", DatabaseKind::Prices, argv[1])
            << Queries("KnownProjectFolderQueries", DatabaseKind::ProjectFolder, argv[1])
            << Objects("KnownCatalogObjects", DatabaseKind::Catalog, argv[1], work)
            << Objects("KnownPricesObjects", DatabaseKind::Prices, argv[1], work)
            << Objects("KnownProjectFolderObjects", DatabaseKind::ProjectFolder, argv[1], work)
            << "}  // namespace varnel\n";
        std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
        file << out.str();
        return file ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
