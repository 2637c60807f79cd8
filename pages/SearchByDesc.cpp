// The description searches: products found by words of their titles and
// thumbnail description, optionally narrowed to a keyword value and, in
// Parts & Service, to the products whose service documents mention a text.
// The result is a grid page SearchByDesc<n>.html.
#include "pages/SearchByDesc.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "app/App.h"
#include "app/Databases.h"
#include "app/SystemHelpers.h"
#include "contracts/LinkProtocol.h"
#include "contracts/PageBuilderLink.h"
#include "pages/CatalogPages.h"
#include "pages/DescriptionIndex.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

constexpr std::string_view kKey = "DKEY ";

// The keyword types whose values name a product's service documents (the
// service-parts documents without the three general parts lists).
constexpr std::string_view kDocumentTypes =
    "3186, 3191, 3196, 3201, 3286, 3586, 4286, 4291, 4296, 4301, 4306, 4311, 4316, 4321, 4326, 4331, 4336, "
    "4341, 4346, 4351, 4356, 4361, 4366, 4371, 4376, 4381, 4386, 4391, 4396";

constexpr std::string_view kNoMatchTitle = "No match found";
constexpr std::string_view kNoDocumentMatch = "No match found for this search";
constexpr std::string_view kNoProductMatch = "No Products found with a matching description.";

// The fields of the result, in the order the grid and the regrouping read
// them.
constexpr std::string_view kItemFields =
    "i.ITEM_NUMBER AS ITEM_NUMBER, i.ITEM_ID AS ITEM_ID, i.IMAGE AS IMAGE, i.TITLE_1 AS TITLE_1, "
    "i.TITLE_2 AS TITLE_2, i.DIMENSIONS AS DIMENSIONS, i.ITEM_TYPE AS ITEM_TYPE, i.SIM_PROD_DESC AS SIM_PROD_DESC, "
    "i.THUMBNAIL_DESC AS THUMBNAIL_DESC, i.CAT_ORDER AS CAT_ORDER";

// The conditions of a search as SQL over the item table `i`, with the typed texts as
// parameter values. The products whose texts hold every word come from the description index
// (as a list of ids); the keyword row is asked for with EXISTS, which finds each product once
// as the join with its keyword rows made distinct would.
struct Conditions {
    std::string sql;
    std::vector<db::Value> params;
    bool none = false;  // no product holds the words
};

Conditions SearchConditions(DescriptionIndex& index, const db::Database& catalog, const DescriptionSearch& s) {
    Conditions c;
    if (std::any_of(s.words.begin(), s.words.end(), [](const std::string& w) { return !w.empty(); })) {
        const std::vector<long long>& ids = index.Match(catalog, s.words);
        if (ids.empty()) {
            c.none = true;
            return c;
        }
        std::string list = "[";
        for (long long id : ids) list += std::to_string(id) + ",";
        list.back() = ']';
        c.params.emplace_back(std::move(list));
        c.sql += " AND i.ITEM_ID IN (SELECT value FROM json_each(?1))";
    }
    if (s.keywordJoin) {
        c.sql += " AND EXISTS (SELECT 1 FROM KEYWORD_VALUES k WHERE k.ITEM_ID = i.ITEM_ID";
        if (s.valueCondition) {
            c.params.emplace_back(s.value);
            c.sql += " AND jetlike(k.VALUE, ?" + std::to_string(c.params.size()) + ")";
        }
        c.sql += ")";
    }
    return c;
}

// Splits at every blank; "a  b" gives "a", "" and "b", "" gives one empty word.
std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = text.find(' ', start);
        words.push_back(text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) return words;
        start = blank + 1;
    }
}

// The text copy of a document: www/pdfhtml/<NAME IN CAPITALS> with ".PDF"
// as ".HTML".
std::string DocumentCopyName(const std::string& document) {
    std::string name = UCase(document);
    ReplaceAll(name, ".PDF", ".HTML");
    return name;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The products that satisfy the search's conditions and whose service
// documents' text copies (www/pdfhtml) contain the document text, in any
// letter case. A document without a copy finds nothing.
std::unordered_set<long long> ItemsWithDocumentText(const App& app, const DescriptionSearch& s, const Conditions& c) {
    if (c.none) return {};
    const db::Recordset docs = app.dbCatalog.openSnapshot(
        "SELECT i.ITEM_ID AS ITEM_ID, d.VALUE AS VALUE FROM ITEM_INFO_ROOT_VAR_GROUP i "
        "JOIN KEYWORD_VALUES d ON d.ITEM_ID = i.ITEM_ID WHERE d.KEYWORD_TYPE_ID IN (" +
            std::string(kDocumentTypes) + ")" + c.sql + " ORDER BY i.ITEM_ID, d.KEYWORD_TYPE_ID, d.SEQ",
        c.params);
    const std::string wanted = FoldedText(s.documentText);
    std::unordered_map<std::string, bool> copies;  // copy name -> holds the text
    std::unordered_set<long long> found;
    for (long r = 0; r < docs.recordCount(); ++r) {
        const std::string document = docs.row(r)[1].text();
        if (!ContainsNoCase(document, "PDF")) continue;
        const std::string name = DocumentCopyName(document);
        auto known = copies.find(name);
        if (known == copies.end()) {
            const std::string path = app.GetFilePath("\\www\\pdfhtml\\" + name);
            bool holds = false;
            if (!path.empty() && app.FileExists(path)) {
                const std::string text = ReadWhole(path);
                holds = !text.empty() && FoldedText(text).find(wanted) != std::string::npos;
            }
            known = copies.emplace(name, holds).first;
        }
        if (known->second) found.insert(docs.row(r)[0].toInt());
    }
    return found;
}

}  // namespace

DescriptionSearch ParseDescriptionSearch(std::string& address, bool servicePartsMode) {
    ReplaceAll(address, "%20", " ");
    auto argumentOf = [](const std::string& a) {
        const std::size_t key = a.find(kKey);
        return key == std::string::npos ? std::string() : a.substr(key + kKey.size());
    };

    DescriptionSearch s;
    s.title = Trim(argumentOf(address));
    ReplaceAll(address, "'s", "");
    ReplaceAll(address, "'", "");
    const std::string argument = argumentOf(address);

    const std::size_t colon = argument.find(':');
    std::size_t bar = std::string::npos;
    if (servicePartsMode) bar = argument.find('|', colon == std::string::npos ? 0 : colon + 1);
    const bool hasColon = colon != std::string::npos;
    const bool hasBar = bar != std::string::npos;

    std::string wordsPart;
    if (!hasColon && !hasBar) {
        wordsPart = Trim(argument);
        s.words = SplitWords(wordsPart);
    } else if (hasColon) {
        wordsPart = argument.substr(0, colon);
        s.words = SplitWords(wordsPart);
        s.value = Trim(hasBar ? argument.substr(colon + 1, bar - colon - 1) : argument.substr(colon + 1));
        if (hasBar) s.documentText = Trim(argument.substr(bar + 1));
    } else {
        s.value = argument.substr(0, bar);
        s.documentText = argument.substr(bar + 1);
    }
    ReplaceAll(s.value, "\\", "/");

    s.keywordJoin = hasColon || hasBar;
    s.valueCondition = servicePartsMode ? s.keywordJoin && !s.value.empty() : hasColon;
    s.documentSearch = servicePartsMode && !IsTextBoxEmpty(s.documentText);

    ReplaceAll(s.title, ":", wordsPart.empty() ? "" : " ");
    if (servicePartsMode) ReplaceAll(s.title, "|", s.documentText.empty() ? "" : " ");
    return s;
}

// The search of both catalogues: the product catalogue's links show the
// product (SKEY), Parts & Service's its documents (TKEY). The hourglass shows
// until the search is answered. Words need the catalogue's texts: while they
// are still being read in the background, the search is answered when the
// reading ends (the window meanwhile free), its page then handed to the
// browser and what it changed to the main window. Only the last search asked
// is answered; one asked before goes unanswered.
NavigationChange CatalogPages::SearchByDescription(const std::string& address, bool withSpecSheets,
                                                   PageCounter& counter) {
    descriptionIndex_.WhenRead(nullptr);
    descriptionIndex_.KeepIn(KeptIndexFolder(app_));
    std::string typed = address;
    const DescriptionSearch s = ParseDescriptionSearch(typed, withSpecSheets);
    const bool needsTexts = std::any_of(s.words.begin(), s.words.end(), [](const std::string& w) { return !w.empty(); });
    if (needsTexts && app_.ports.jobs && app_.dbCatalog.isOpen() && !descriptionIndex_.Holds(app_.dbCatalog)) {
        form_.StartWaitAnim();
        ShowHourglass(app_);
        descriptionIndex_.Prefetch(app_.dbCatalog, *app_.ports.jobs);
        descriptionIndex_.WhenRead([this, s, &counter] {
            form_.Apply(AnswerDescriptionSearch(s, counter, false));
            RestoreCursor(app_);
        });
        return {};
    }
    WaitCursor wait(app_);
    return AnswerDescriptionSearch(s, counter, true);
}

// Finds the products of search `s` and shows them on the next page of
// `counter`; a search that finds nothing says so, stops the wait indicator
// (and, `inPass`, the browser's loading) and writes no page.
NavigationChange CatalogPages::AnswerDescriptionSearch(const DescriptionSearch& s, PageCounter& counter, bool inPass) {
    form_.StartWaitAnim();
    NavigationChange change;
    auto noMatch = [&](std::string_view message) {
        if (inPass) form_.StopNavigation();
        form_.StopWaitAnim();
        gen_.Report(std::string(message), MsgIcon::Information, std::string(kNoMatchTitle));
    };
    const bool ok = gen_.Attempt([&] {
        const Conditions c = SearchConditions(descriptionIndex_, app_.dbCatalog, s);

        std::unordered_set<long long> found;
        if (s.documentSearch) {
            found = ItemsWithDocumentText(app_, s, c);
            if (found.empty()) {
                noMatch(kNoDocumentMatch);
                return;
            }
        }

        std::string template_ = gen_.ReadTemplate("thumbnail.html");
        db::Recordset rs = app_.dbCatalog.openSnapshot(
            std::string("SELECT ") + std::string(kItemFields) +
                " FROM ITEM_INFO_ROOT_VAR_GROUP i WHERE i.ITEM_TYPE = 'Root/Var'" + (c.none ? " AND 0" : c.sql),
            c.params);
        if (s.documentSearch) {
            std::vector<std::vector<db::Value>> rows;
            const int id = rs.fieldIndex("ITEM_ID");
            for (long r = 0; r < rs.recordCount(); ++r)
                if (found.count(rs.row(r)[id].toInt())) rows.push_back(rs.row(r));
            rs = db::Recordset(rs.columns(), std::move(rows));
        }
        change.results = db::MakeRef(rs);
        if (rs.recordCount() == 0) {
            noMatch(kNoProductMatch);
            return;
        }

        PublishSearchResult(std::move(template_), rs, s.title, counter, change);
    });
    if (!ok) form_.StopWaitAnim();
    return change;
}

void CatalogPages::CatalogueChanged() {
    const bool waiting = descriptionIndex_.Waiting();
    descriptionIndex_.KeepIn(KeptIndexFolder(app_));
    if (app_.dbCatalog.isOpen() && app_.ports.jobs)
        descriptionIndex_.Prefetch(app_.dbCatalog, *app_.ports.jobs);
    else
        descriptionIndex_.CancelReading();
    // A search waiting for the texts of the catalogue left goes unanswered.
    if (waiting && !descriptionIndex_.Waiting()) RestoreCursor(app_);
}

NavigationChange CatalogPages::CreateSearchByDesc(const std::string& address) {
    return SearchByDescription(address, false, SearchByDescPageNumber);
}

NavigationChange CatalogPages::CreateSearchByDescWithSpecSheets(const std::string& address) {
    return SearchByDescription(address, true, SearchByDescSpecPageNumber);
}

}  // namespace varnel
