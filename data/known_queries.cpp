// Writes the C++ table of the stored queries of data/sql that the program
// checks an updated database against (update/KnownQueries.h).
//
//   varnel_known_queries SQL_FOLDER OUT.cpp
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "data/generator/SqlSource.h"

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

std::string Table(const char* function, DatabaseKind kind, const std::string& sqlFolder) {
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SQL_FOLDER OUT.cpp\n", argv[0]);
        return 2;
    }
    try {
        std::ostringstream out;
        out << "// Written by the build from data/sql (data/known_queries.cpp); do not edit.\n"
            << "#include \"update/KnownQueries.h\"\n\nnamespace varnel {\n\n"
            << Table("KnownCatalogQueries", DatabaseKind::Catalog, argv[1])
            << Table("KnownPricesQueries", DatabaseKind::Prices, argv[1]) << "}  // namespace varnel\n";
        std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
        file << out.str();
        return file ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
