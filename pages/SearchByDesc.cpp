// The description searches: products found by words of their titles and
// thumbnail description, optionally narrowed to a keyword value and, in
// Parts & Service, to the products whose service documents mention a text.
// The result is a grid page SearchByDesc<n>.html.
#include "pages/SearchByDesc.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "app/App.h"
#include "app/Databases.h"
#include "app/SystemHelpers.h"
#include "contracts/LinkProtocol.h"
#include "contracts/PageBuilderLink.h"
#include "pages/CatalogPages.h"
#include "rules/CatalogImageSort.h"
#include "rules/ItemTypes.h"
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


// The products among the items `ids`, as the search's page reads them: its fields, in the
// order of their ids; none for no ids.
db::Recordset ReadProducts(const db::Database& catalog, const std::vector<long long>& ids) {
    std::string sql = std::string("SELECT ") + std::string(kItemFields) +
                      " FROM ITEM_INFO_ROOT_VAR_GROUP i WHERE i.ITEM_TYPE = 'Root/Var'";
    if (ids.empty()) return catalog.openSnapshot(sql + " AND 0");
    return catalog.openSnapshot(sql + " AND i.ITEM_ID IN (SELECT value FROM json_each(?1)) ORDER BY i.ITEM_ID",
                                {db::Value(IdList(ids))});
}

// The rows of `rs` (which has the field ITEM_ID) in the order of `ids`; none when a row of
// one of them is missing.
std::optional<db::Recordset> InIdOrder(const db::Recordset& rs, const std::vector<long long>& ids) {
    const int id = rs.fieldIndex("ITEM_ID");
    std::unordered_map<long long, long> rowOf;
    for (long r = 0; r < rs.recordCount(); ++r) rowOf.emplace(rs.row(r)[id].toInt(), r);
    std::vector<std::vector<db::Value>> rows;
    rows.reserve(ids.size());
    for (long long i : ids) {
        const auto found = rowOf.find(i);
        if (found == rowOf.end()) return std::nullopt;
        rows.push_back(rs.row(found->second));
    }
    return db::Recordset(rs.columns(), std::move(rows));
}

// The products of one picture in a search's regrouped set: its text, where the first stands
// (from 0) and their ids in the set's order.
struct PictureRun {
    std::string picture;
    long firstPlace = 0;
    std::vector<long long> ids;
};

// The rows of a search's regrouped set (whose pictures stand as `pictures` tell) that a filter
// on `field` for `value` keeps, read by their ids alone: those of the pictures equal to the
// value, letter case aside, in the set's order with their places in it. None for a filter on
// another field (or rows missing), which the set then answers from all its rows.
std::optional<db::Recordset> PictureRows(const db::Database& catalog, const std::vector<PictureRun>& pictures,
                                         std::string_view field, const db::Value& value) {
    if (field != "IMAGE") return std::nullopt;
    std::vector<long long> ids;
    std::vector<long> places;
    if (!value.isNull()) {
        const std::string wanted = value.text();
        for (const PictureRun& run : pictures) {
            if (!EqualsNoCase(run.picture, wanted)) continue;
            for (std::size_t k = 0; k < run.ids.size(); ++k) {
                ids.push_back(run.ids[k]);
                places.push_back(run.firstPlace + static_cast<long>(k) + 1);
            }
        }
    }
    std::optional<db::Recordset> rows = InIdOrder(ReadProducts(catalog, ids), ids);
    if (!rows) return std::nullopt;
    return RegroupedPart(std::move(*rows), "", places);
}

// The products found (positions in `items`, in the item table's order) regrouped by picture as
// SortByCatalogImage regroups their rows: the grid's cells, each shown by its first product (the
// products of a picture are one cell, a product without a picture one of its own), and where
// each picture's products stand in the regrouped set.
struct RegroupedFinds {
    std::vector<long long> firstIds;
    std::vector<std::uint32_t> sizes;
    std::shared_ptr<std::vector<PictureRun>> pictures = std::make_shared<std::vector<PictureRun>>();
};

RegroupedFinds Regroup(const DescriptionIndex::Items& items, const std::vector<std::uint32_t>& found) {
    std::vector<long> sorted(found.begin(), found.end());
    std::stable_sort(sorted.begin(), sorted.end(), [&](long a, long b) { return items.order[a] < items.order[b]; });
    const std::vector<std::vector<long>> groups =
        GroupByPicture(sorted, [&](long i) -> std::optional<std::string_view> {
            if (items.picture[i] == DescriptionIndex::kNoPicture) return std::nullopt;
            return items.pictures[items.picture[i]];
        });
    RegroupedFinds r;
    long place = 0;
    for (const std::vector<long>& group : groups) {
        const std::uint32_t picture = items.picture[group.front()];
        if (picture == DescriptionIndex::kNoPicture) {
            for (long i : group) {
                r.firstIds.push_back(items.ids[i]);
                r.sizes.push_back(1);
            }
        } else {
            r.firstIds.push_back(items.ids[group.front()]);
            r.sizes.push_back(static_cast<std::uint32_t>(group.size()));
            PictureRun& run = r.pictures->emplace_back();
            run.picture = items.pictures[picture];
            run.firstPlace = place;
            for (long i : group) run.ids.push_back(items.ids[i]);
        }
        place += static_cast<long>(group.size());
    }
    return r;
}

// What a search narrows its finds to besides its words.
DescriptionIndex::Narrowing NarrowingOf(const DescriptionSearch& s) {
    DescriptionIndex::Narrowing narrowing;
    narrowing.keyworded = s.keywordJoin;
    if (s.valueCondition) narrowing.value = s.value;
    return narrowing;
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

// Of the items `ids` (those that satisfy the search's words and value), those whose service
// documents' text copies (www/pdfhtml) contain the document text, in any letter case. A
// document without a copy finds nothing.
std::unordered_set<long long> ItemsWithDocumentText(const App& app, const DescriptionSearch& s,
                                                    const std::vector<long long>& ids) {
    if (ids.empty()) return {};
    const db::Recordset docs = app.dbCatalog.openSnapshot(
        "SELECT i.ITEM_ID AS ITEM_ID, d.VALUE AS VALUE FROM ITEM_INFO_ROOT_VAR_GROUP i "
        "JOIN KEYWORD_VALUES d ON d.ITEM_ID = i.ITEM_ID WHERE d.KEYWORD_TYPE_ID IN (" +
            std::string(kDocumentTypes) +
            ") AND i.ITEM_ID IN (SELECT value FROM json_each(?1)) ORDER BY i.ITEM_ID, d.KEYWORD_TYPE_ID, d.SEQ",
        {db::Value(IdList(ids))});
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

DescriptionSearch ParseDescriptionSearch(std::string address, bool servicePartsMode) {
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
// until the search is answered. The search reads what the description index
// holds of the catalogue. While that is still being read in the background
// (the first search in a new version of the catalogue file), the search runs
// on its own off the window's thread (BackgroundWork), reading only what it
// needs, and is answered when it ends: its page then handed to the browser and
// what it changed to `later`. A search asked meanwhile, or any other move of
// the user, drops it: its page never comes.
NavigationChange CatalogPages::SearchByDescription(const std::string& address, bool withSpecSheets,
                                                   PageCounter& counter, const PageCompletion& later) {
    descriptionSearch_.Drop();
    descriptionIndex_.KeepIn(KeptIndexFolder(app_));
    const DescriptionSearch s = ParseDescriptionSearch(address, withSpecSheets);
    if (app_.ports.jobs && app_.dbCatalog.isOpen() && !descriptionIndex_.Holds(app_.dbCatalog)) {
        form_.StartWaitAnim();
        descriptionIndex_.Prefetch(app_.dbCatalog, app_.work);
        using Found = std::optional<DescriptionIndex::Found>;
        descriptionSearch_ = app_.work.Start<Found>(
            {},
            [s](BackgroundWork::Worker& w) -> Found {
                try {
                    return DescriptionIndex::SearchCatalogue(w.Catalogue(), s.words, NarrowingOf(s),
                                                             [&w] { return w.Cancelled(); });
                } catch (const db::DbError&) {
                    // The search on the window's thread then meets the failure and tells it.
                    return std::nullopt;
                }
            },
            [this, s, &counter, later](Found found) {
                later(PageShown{AnswerDescriptionSearch(s, counter, false, std::move(found))});
            });
        return {};
    }
    WaitCursor wait(app_);
    return AnswerDescriptionSearch(s, counter, true, std::nullopt);
}

// Finds the products of search `s` (or takes those `given` found) and shows
// them on the next page of `counter`; a search that finds nothing says so,
// stops the wait indicator (and, `inPass`, the browser's loading) and writes no
// page.
//
// The index tells the products found, their catalogue order and pictures: the
// page reads from the catalogue only the first product of each cell of its
// grid, and the result set (every product found, regrouped by picture) is read
// when it is first used (a list of a picture's products, a step Back to the
// page). A catalogue whose orders or pictures the index cannot regroup as their
// rows would be has its products read and regrouped at once.
NavigationChange CatalogPages::AnswerDescriptionSearch(const DescriptionSearch& s, PageCounter& counter, bool inPass,
                                                       std::optional<DescriptionIndex::Found> given) {
    form_.StartWaitAnim();
    NavigationChange change;
    auto noMatch = [&](std::string_view message) {
        if (inPass) form_.StopNavigation();
        form_.StopWaitAnim();
        gen_.Report(std::string(message), MsgIcon::Information, std::string(kNoMatchTitle));
    };
    const bool ok = gen_.Attempt([&] {
        std::vector<std::uint32_t> found =
            given ? std::move(given->found) : descriptionIndex_.Find(app_.dbCatalog, s.words, NarrowingOf(s));
        const DescriptionIndex::Items& items = given ? given->items : descriptionIndex_.Held();

        if (s.documentSearch) {
            std::vector<long long> candidates;
            for (std::uint32_t i : found) candidates.push_back(items.ids[i]);
            const std::unordered_set<long long> withText = ItemsWithDocumentText(app_, s, candidates);
            if (withText.empty()) {
                noMatch(kNoDocumentMatch);
                return;
            }
            std::erase_if(found, [&](std::uint32_t i) { return !withText.count(items.ids[i]); });
        }
        std::erase_if(found, [&](std::uint32_t i) { return !(items.kind[i] & DescriptionIndex::kProduct); });
        std::vector<long long> ids;
        ids.reserve(found.size());
        for (std::uint32_t i : found) ids.push_back(items.ids[i]);

        std::string template_ = gen_.ReadTemplate("thumbnail.html");
        if (ids.empty()) {
            change.results = db::MakeRef(ReadProducts(app_.dbCatalog, ids));
            noMatch(kNoProductMatch);
            return;
        }
        if (!items.plainOrder) {
            PublishSearchResult(std::move(template_), ReadProducts(app_.dbCatalog, ids), s.title, counter, change);
            return;
        }

        const RegroupedFinds regrouped = Regroup(items, found);
        std::optional<db::Recordset> firstRows =
            InIdOrder(ReadProducts(app_.dbCatalog, regrouped.firstIds), regrouped.firstIds);
        if (!firstRows) {
            // The catalogue on show is not the file the index was read from (replaced meanwhile).
            PublishSearchResult(std::move(template_), ReadProducts(app_.dbCatalog, ids), s.title, counter, change);
            return;
        }

        const db::Database catalog = app_.dbCatalog;
        change.results = db::MakeRef(SortByCatalogImageAtFirstUse(
            [catalog, ids = std::move(ids)] { return ReadProducts(catalog, ids); }, "",
            [catalog, pictures = regrouped.pictures](std::string_view field, const db::Value& value,
                                                     const std::vector<std::string>& /*every field read*/) {
                return PictureRows(catalog, *pictures, field, value);
            }));
        const std::string thumbnails =
            BuildThumbnailTable(*firstRows, regrouped.sizes, RegroupedGridOptions(SearchLinkKey()));
        PublishSearchPage(std::move(template_), thumbnails, static_cast<long>(found.size()), s.title, counter,
                          *change.results);
    });
    if (!ok) form_.StopWaitAnim();
    return change;
}

void CatalogPages::CatalogueChanged() {
    // The pages still being made for the catalogue left never come.
    DropKeywordCellsFinding();
    descriptionSearch_.Drop();
    descriptionIndex_.KeepIn(KeptIndexFolder(app_));
    if (app_.dbCatalog.isOpen() && app_.ports.jobs)
        descriptionIndex_.Prefetch(app_.dbCatalog, app_.work);
    else
        descriptionIndex_.CancelReading();
}

PageShown CatalogPages::CreateSearchByDesc(const std::string& address, const PageCompletion& later) {
    return {SearchByDescription(address, false, SearchByDescPageNumber, later)};
}

PageShown CatalogPages::CreateSearchByDescWithSpecSheets(const std::string& address, const PageCompletion& later) {
    return {SearchByDescription(address, true, SearchByDescSpecPageNumber, later)};
}

}  // namespace varnel
