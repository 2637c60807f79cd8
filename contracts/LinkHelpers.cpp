/*
 * Answers small look-ups from App's settings, paths and catalogue database, and from the current
 * page's cached result set. Folder addresses pass through FolderUrl, product look-ups run named
 * catalogue queries as snapshots, and image filters read PageBook's current recordset.
 * WrapWithBreaks and IsImageLink work on their text alone, and nothing here keeps state between
 * calls.
 */
#include "contracts/LinkHelpers.h"


#include "app/App.h"
#include "contracts/PageBook.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

// Blanks and a trailing separator are dropped before FileUrl, so a folder given as " /cd/ " yields
// the same address as "/cd".
std::string FolderUrl(const std::string& folder) { return FileUrl(WithoutTrailingSeparator(Trim(folder))); }

}  // namespace

std::string CDLocURL(const App& app) { return FolderUrl(app.settings.CDLocPath); }

std::string HDLocURL(const App& app) { return FolderUrl(app.paths.InstallFolder()); }

bool IsSpecialItemID(const std::string& productNumber) {
    return productNumber == "11687" || productNumber == "11656";
}

std::string LookupProductCategory(const App& app, const std::string& productNumber) {
    db::QueryDef q = app.dbCatalog.queryDef("GetProdProdCat");
    q.setParam("Product Number", productNumber);
    db::Recordset rs = q.openSnapshot();
    // Only the first field of the first row is read; any further rows are ignored.
    if (rs.eof()) return {};
    return rs[0].text();
}

db::Recordset GetOtherPatterns(const App& app, const std::string& productNumber) {
    db::QueryDef category = app.dbCatalog.queryDef("GetProductCategory");
    category.setParam("Product Number", productNumber);
    db::Recordset c = category.openSnapshot();
    db::QueryDef patterns = app.dbCatalog.queryDef("GetOtherPatternsInfo");
    // With no category row, the patterns query still runs once so that the empty answer carries
    // that query's columns, and callers can name its fields.
    if (c.eof()) {
        // No category: no other patterns. Asked with a category no row has,
        // the query answers its fields and no rows.
        patterns.setParam("Product Category", db::Value());
        db::Recordset none = patterns.openSnapshot();
        return db::Recordset(none.columns(), {});
    }
    // The category comes from the VALUE field of the first category row.
    patterns.setParam("Product Category", c["VALUE"]);
    return patterns.openSnapshot();
}

std::string WrapWithBreaks(const std::string& text) {
    // A line closes once the text up to a blank reaches 25 characters. For "aaaaaaaaaa bbbbbbbbbb
    // cccccccccc dd", the candidates run 10, 21, then 32 characters long, so the break falls at
    // the third blank and the result ends in "cccccccccc<BR>dd".
    if (text.size() < 26) return text;
    std::string out;
    std::size_t lineStart = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t blank = text.find(' ', from);
        if (blank == std::string::npos) break;
        const std::string candidate = text.substr(lineStart, blank - lineStart);
        if (ContainsNoCase(candidate, "<br>")) break;
        if (candidate.size() >= 25) {
            out += candidate;
            out += "<BR>";
            lineStart = blank + 1;
        }
        from = blank + 1;
    }
    out += text.substr(lineStart);
    return out;
}

db::RecordsetRef FilterRecordset(const db::Recordset& rs, std::string_view field, const std::string& value) {
    return db::MakeRef(rs.filter(field, db::Value(value)));
}

db::RecordsetRef GetImageRecordset(const PageBook& pages, const std::string& text,
                                   const std::vector<std::string>& only) {
    const db::ConstRecordsetRef& current = pages.CurrentPageRecordset();
    if (!current) return db::MakeRef(db::Recordset());
    std::string picture;
    // The picture runs from just after the first "##" up to the next "||", or to the end of the
    // text when there is none. For "Chair ##img1.jpg ||" this gives "img1.jpg". Text without "##"
    // filters on an empty picture.
    const std::size_t open = text.find("##");
    if (open != std::string::npos) {
        const std::size_t close = text.find("||", open);
        picture = Trim(text.substr(open + 2, close == std::string::npos ? std::string::npos : close - open - 2));
    }
    return db::MakeRef(current->filter("IMAGE", db::Value(picture), only));
}

bool IsImageLink(const std::string& text) {
    // Only the end check uses the trimmed text; "##" may stand anywhere in it.
    return EndsWith(Trim(text), "||") && text.find("##") != std::string::npos;
}

}  // namespace varnel
