/*
 * Turns the SQL texts of a folder into a database file. ParseStoredQueries reads a query file in
 * which "-- query:" header lines give each query a name and "|"-separated parameter names, and it
 * checks each statement's ?n references against those names. SplitStatements breaks a schema text
 * into statements that end with ";" at the end of a line. SourceOf maps a DatabaseKind to its
 * schema file and query files, and LoadStoredQueries reads and parses those files in their listed
 * order. CreateDatabase reads and checks every text before it removes the old file, so a bad text
 * throws while the disk is still untouched.
 */
#include "data/generator/SqlSource.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace varnel::demo {

namespace {

// The header must stand at the very start of a line, with no leading spaces, because the match is
// an rfind at position 0.
constexpr std::string_view kQueryHeader = "-- query:";

// The unsigned char cast keeps std::isspace defined for bytes above 127. An all-whitespace or
// empty input gives an empty string.
std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

// Only a line whose first non-space characters are "--" counts: "  -- note" is a comment line,
// while "SELECT 1 -- note" is not.
bool IsCommentLine(std::string_view line) {
    const std::string t = Trim(line);
    return t.rfind("--", 0) == 0;
}

// The pieces are views into `text`, so they live only as long as that text. A final piece after
// the last newline is kept only when it is non-empty: "a\nb\n" gives {"a","b"}, while "a\n\nb"
// gives {"a","","b"}, and empty text gives no lines.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // The <= lets the loop reach the position just after a trailing newline, where the npos branch
    // ends it.
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            if (start < text.size()) lines.push_back(text.substr(start));
            break;
        }
        std::string_view line = text.substr(start, end - start);
        // Removes the '\r' of a CRLF line end.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The numbers n of the "?n" parameter references of a statement, outside quoted text.
std::set<int> ParameterNumbers(std::string_view sql) {
    std::set<int> numbers;
    // While inside a quoted run, `quote` holds the opening quote character, and zero otherwise;
    // this keeps a "?1" inside a string literal out of the set.
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]))) {
            // Reads the whole digit run, so "?12" yields 12 and not 1. The set counts a parameter
            // used twice only once.
            int n = 0;
            std::size_t j = i + 1;
            while (j < sql.size() && std::isdigit(static_cast<unsigned char>(sql[j]))) n = n * 10 + (sql[j++] - '0');
            numbers.insert(n);
            // The loop's ++i then resumes at the first character after the digits.
            i = j - 1;
        }
    }
    return numbers;
}

// Joins the collected body lines, trims them and drops one final ';'. It then requires the set of
// ?n numbers to equal exactly {1..params.size()}. With params {a, b}, a statement using ?1 and ?3
// gives {1,3} against {1,2} and throws. A statement with no ?n and no params passes.
void Finish(StoredQuery& q, std::vector<std::string>& body, std::string_view origin) {
    std::string sql;
    for (const auto& line : body) {
        if (!sql.empty()) sql += '\n';
        sql += line;
    }
    sql = Trim(sql);
    if (!sql.empty() && sql.back() == ';') sql = Trim(std::string_view(sql).substr(0, sql.size() - 1));
    if (sql.empty()) throw std::runtime_error(std::string(origin) + ": query " + q.name + " has no statement");
    const std::set<int> used = ParameterNumbers(sql);
    std::set<int> expected;
    for (int n = 1; n <= static_cast<int>(q.params.size()); ++n) expected.insert(n);
    if (used != expected) {
        throw std::runtime_error(std::string(origin) + ": query " + q.name +
                                 " does not use ?1..?n for its " + std::to_string(q.params.size()) + " parameters");
    }
    q.sql = std::move(sql);
    // Emptying `body` here lets the next header start collecting from nothing, which
    // ParseStoredQueries relies on.
    body.clear();
}

}  // namespace

// Each header closes the previous query through Finish, and the last query is closed after the
// loop. Lines before the first header are ignored. Comment lines inside a body never reach the
// stored SQL.
std::vector<StoredQuery> ParseStoredQueries(std::string_view text, std::string_view origin) {
    std::vector<StoredQuery> queries;
    std::vector<std::string> body;
    std::set<std::string> names;  // upper-cased: names compare without letter case
    for (std::string_view line : Lines(text)) {
        // The header test must come before the comment test, because every header line also starts
        // with "--".
        if (line.rfind(kQueryHeader, 0) == 0) {
            if (!queries.empty()) Finish(queries.back(), body, origin);
            StoredQuery q;
            std::string_view rest = line.substr(kQueryHeader.size());
            // Text before the first '|' is the name, and each later '|'-separated piece is one
            // parameter: "-- query: Find | id | kind" gives name "Find" and params {"id","kind"}.
            // A trailing '|' yields an empty parameter and throws.
            std::size_t bar = rest.find('|');
            q.name = Trim(rest.substr(0, bar));
            while (bar != std::string_view::npos) {
                rest = rest.substr(bar + 1);
                bar = rest.find('|');
                q.params.push_back(Trim(rest.substr(0, bar)));
                if (q.params.back().empty()) {
                    throw std::runtime_error(std::string(origin) + ": query " + q.name + " has an empty parameter name");
                }
            }
            if (q.name.empty()) throw std::runtime_error(std::string(origin) + ": a query header without a name");
            std::string key = q.name;
            // The upper-cased key makes "Find" and "FIND" duplicates, while q.name keeps the case
            // it was written in.
            std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
            if (!names.insert(key).second) throw std::runtime_error(std::string(origin) + ": query " + q.name + " twice");
            queries.push_back(std::move(q));
        } else if (!queries.empty() && !IsCommentLine(line)) {
            // Body lines are stored untrimmed, so their indentation survives into the stored SQL.
            body.emplace_back(line);
        }
    }
    if (!queries.empty()) Finish(queries.back(), body, origin);
    return queries;
}

// The first "--" on a line cuts off the rest of that line. A statement ends when a line, after
// that cut, ends in ';', and the semicolon stays in the statement.
std::vector<std::string> SplitStatements(std::string_view text) {
    std::vector<std::string> statements;
    std::string current;
    for (std::string_view line : Lines(text)) {
        if (IsCommentLine(line)) continue;
        // A comment after the statement text on the same line.
        std::string code(line);
        const std::size_t dash = code.find("--");
        if (dash != std::string::npos) code.erase(dash);
        const std::string trimmed = Trim(code);
        if (trimmed.empty()) continue;
        if (!current.empty()) current += '\n';
        // The untrimmed `code` is appended so that inner indentation is kept, and only the whole
        // statement is trimmed when it is pushed.
        current += code;
        if (trimmed.back() == ';') {
            statements.push_back(Trim(current));
            current.clear();
        }
    }
    // Trailing text with no closing ';' still becomes the last statement.
    if (!Trim(current).empty()) statements.push_back(Trim(current));
    return statements;
}

std::string ReadTextFile(const std::string& path) {
    // Binary mode delivers the bytes unchanged, including '\r', which Lines later strips.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The function-local statics are built once, on first use, and the returned references stay valid
// for the life of the program.
const DatabaseSource& SourceOf(DatabaseKind kind) {
    static const DatabaseSource catalog{"catalog_schema.sql", {"catalog_queries.sql", "catalog_selector_queries.sql"}};
    static const DatabaseSource prices{"prices_schema.sql", {"prices_queries.sql"}};
    static const DatabaseSource projects{"projfolder_schema.sql", {"projfolder_queries.sql"}};
    switch (kind) {
        case DatabaseKind::Catalog: return catalog;
        case DatabaseKind::Prices: return prices;
        case DatabaseKind::ProjectFolder: return projects;
    }
    // Reached only for a value outside the three enumerators.
    return catalog;
}

// Queries come in the order of the listed files, then in file order. Each ParseStoredQueries call
// keeps its own name set, so a name repeated in two different files is not caught here. The full
// path serves as the origin in error messages.
std::vector<StoredQuery> LoadStoredQueries(DatabaseKind kind, const std::string& sqlFolder) {
    std::vector<StoredQuery> all;
    for (const auto& file : SourceOf(kind).queries) {
        const std::string path = (std::filesystem::path(sqlFolder) / file).string();
        auto queries = ParseStoredQueries(ReadTextFile(path), path);
        all.insert(all.end(), std::make_move_iterator(queries.begin()), std::make_move_iterator(queries.end()));
    }
    return all;
}

db::Database CreateDatabase(const std::string& path, DatabaseKind kind, const std::string& sqlFolder) {
    const DatabaseSource& source = SourceOf(kind);
    const std::string schemaPath = (std::filesystem::path(sqlFolder) / source.schema).string();
    const std::vector<std::string> schema = SplitStatements(ReadTextFile(schemaPath));
    const std::vector<StoredQuery> queries = LoadStoredQueries(kind, sqlFolder);

    std::error_code ec;
    // The error_code overload makes a missing file no error.
    std::filesystem::remove(path, ec);
    db::Database database = db::Database::create(path);
    database.openSnapshot("PRAGMA journal_mode=DELETE");
    // All schema statements and query rows are committed together by t.commit().
    db::Transaction t(database);
    for (const auto& statement : schema) database.execute(statement);
    std::string params;
    for (const auto& q : queries) {
        params.clear();
        // Rejoins the names the way the header wrote them: {"id","kind"} gives "id|kind", and no
        // params gives an empty string.
        for (std::size_t i = 0; i < q.params.size(); ++i) params += (i ? "|" : "") + q.params[i];
        database.execute("INSERT INTO StoredQueries (Name, Params, Sql) VALUES (?1, ?2, ?3)", {q.name, params, q.sql});
    }
    t.commit();
    return database;
}

}  // namespace varnel::demo
