#pragma once
// The live count and the value lists of the product selector, answered from
// memory: for the open category, each attribute value and the sorted places
// of the items that carry it. Counting a choice is intersecting those lists;
// a value list keeps the values that still have an item among the items the
// other choices leave. The chained stored queries give the same answers (a
// test holds the two together); they stay the reference and give the rows of
// the results page.
//
// Its three parts: the format (SelectorFormat.cpp: the kept file written, read
// and checked), the build (SelectorBuild.cpp: the values read from the
// catalogue, kept and taken from the kept file) and the query
// (SelectorIndex.cpp). Which items a category holds is the selector's rule
// (selector/SelectorItems.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"
#include "indexes/PictureCells.h"

namespace varnel {

// The items of a category as its index is built from them: their ids in
// catalogue order (CAT_ORDER, then ITEM_ID) and each one's picture.
struct SelectorItems {
    static constexpr std::uint32_t kNoPicture = UINT32_MAX;

    // Items given without their pictures.
    SelectorItems(std::vector<std::int64_t> items = {}) : ids(std::move(items)) {}

    std::vector<std::int64_t> ids;
    // The picture of each item, a place in `pictures` (kNoPicture: none).
    // Empty when the items do not tell their grid (ids given alone, a
    // catalogue order that is no whole number, a picture that is no text):
    // the results page then regroups its rows whole.
    std::vector<std::uint32_t> pictureOf;
    std::vector<std::string> pictures;
};

// One chosen attribute value.
struct SelectorFilter {
    std::int64_t typeId = 0;
    std::string value;
};

class SelectorIndex {
public:
    SelectorIndex() = default;

    // The index of `items` (the category's items, any order) for the attribute
    // types `typeIds`, read from the catalogue's KEYWORD_VALUES. Values are
    // told apart as the catalogue's text columns compare them (ASCII letter
    // case aside); empty values are no values. `stop()` (when given) is asked
    // on the calling thread between the runs of items it reads: once it
    // answers true the index is left unfinished (its caller drops it). Throws
    // db::DbError.
    static SelectorIndex Build(const db::Database& catalog, SelectorItems items,
                               const std::vector<std::int64_t>& typeIds, const std::function<bool()>& stop = {});

    // The index of one category kept in `folder` for the catalogue file of
    // `catalog` as it is now, for `key` (the category and how its items are
    // chosen) and `typeIds`; none when there is no kept file, or it is
    // damaged, of another format or of another version of the catalogue
    // file. The file is mapped, never copied, and read as untrusted input.
    static std::optional<SelectorIndex> Kept(const db::Database& catalog, const std::string& folder,
                                             const std::string& key, const std::vector<std::int64_t>& typeIds);
    // Builds the index of the items `items()` answers and keeps it in
    // `folder` (as Kept finds it) for the next opening, unless `stop()`
    // (when given) answers true once it is built: nothing unfinished is
    // kept. With `folder` empty or unwritable nothing is kept. `built` (when
    // given) has the index as soon as it is built, before it is kept. Throws
    // db::DbError.
    static SelectorIndex BuildAndKeep(const db::Database& catalog, const std::string& folder, const std::string& key,
                                      const std::function<SelectorItems()>& items,
                                      const std::vector<std::int64_t>& typeIds,
                                      const std::function<bool()>& stop = {},
                                      const std::function<void(const SelectorIndex&)>& built = {});
    // Kept, else BuildAndKeep; `kept` (when given) says whether the index was
    // read from its kept file. Throws db::DbError.
    static SelectorIndex Keep(const db::Database& catalog, const std::string& folder, const std::string& key,
                              const std::function<SelectorItems()>& items, const std::vector<std::int64_t>& typeIds,
                              bool* kept = nullptr);

    // The kept files' kind (the start of their names), magic and format's number.
    static constexpr std::string_view kKeptKind = "selector";
    static constexpr std::string_view kKeptMagic = "VARNEL-SELECTOR-INDEX";
    static constexpr std::uint32_t kKeptFormat = 3;

    // The index in the kept files' format, under `key`.
    std::string Serialize(const std::string& key) const;
    // The index that `bytes` hold for `key`, looking into them where they
    // stand (`owner` keeps them: a kept file mapped, or bytes just made);
    // none when they are not one (any size, order, place or alignment out of
    // bounds), or are of another key.
    static std::optional<SelectorIndex> Parse(std::string_view bytes, const std::string& key,
                                              std::shared_ptr<const void> owner);

    // The attribute types of the index, in the order they were built.
    std::vector<std::int64_t> TypeIds() const;
    // The number of items of the category.
    long Size() const { return static_cast<long>(items_.size()); }
    // The number of items that carry every value of `filters` (all items for
    // none). A type the index lacks, or a value no item carries, leaves none.
    long Count(const std::vector<SelectorFilter>& filters) const;
    // The item ids that carry every value of `filters`, in the order given to Build.
    std::vector<std::int64_t> Items(const std::vector<SelectorFilter>& filters) const;
    // The values of `typeId` carried by an item that carries every value of
    // `others`, sorted as the catalogue sorts its text (ASCII letter case
    // aside), each once in the spelling of its first item.
    std::vector<std::string> Values(std::int64_t typeId, const std::vector<SelectorFilter>& others) const;
    // The cells of the results grid of the items that carry every value of
    // `filters`, as the grid over their rows regrouped by picture shows them
    // (see CellsByPicture); none when the index was built without its items'
    // pictures.
    std::optional<std::vector<PictureCell>> Cells(const std::vector<SelectorFilter>& filters) const;

private:
    // The lists below look into what `storage_` keeps, never copied: the bytes
    // of a kept file (an index read from its kept file is the file), or the
    // lists a build made.
    using Places = std::span<const std::uint32_t>;
    struct ValueEntry {
        std::string_view text;  // as the first item spells it
        std::string folded;     // in lower case, the sort key
        Places places;          // sorted item places
    };
    struct TypeEntry {
        std::int64_t typeId = 0;
        std::vector<ValueEntry> values;  // sorted by folded text
    };
    const TypeEntry* Type(std::int64_t typeId) const;
    const Places* PlacesOf(const SelectorFilter& f) const;
    // The places that pass every filter; `all` true (and the answer empty)
    // when there is no filter.
    std::vector<std::uint32_t> Matching(const std::vector<SelectorFilter>& filters, bool& all) const;

    std::shared_ptr<const void> storage_;
    std::span<const std::int64_t> items_;
    std::vector<TypeEntry> types_;
    // As SelectorItems holds them; `pictured_` false when the index has none.
    bool pictured_ = false;
    Places pictureOf_;
    std::vector<std::string_view> pictures_;
};

}  // namespace varnel
