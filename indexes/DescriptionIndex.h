#pragma once
// What the description search reads of a catalogue, held in memory: for every item of the
// catalogue its titles and thumbnail description joined (TITLE_1, TITLE_2, THUMBNAIL_DESC, a
// missing text joining as empty text), and what the search narrows and orders its finds by:
// whether the item is a product, its keyword values, its catalogue order and its picture.
// Reading them from the database for every search costs a scan of the whole item and keyword
// tables; the catalogue file does not change while it is open, so they are read once per
// catalogue file.
//
// Items share texts: a catalogue of a million items holds a few hundred different ones. Each
// different text is held once and matched once per search (with the database layer's wildcard
// rules), and the items found through the texts they hold; keyword values likewise.
//
// All this is also kept in the install folder's index folder, one file per version of the
// catalogue file (written once, by whoever read it from the database): a later opening of the
// same file maps that file instead of reading the database. The kept file is read as
// untrusted input (every size, offset and index checked); one that does not fit is read again
// from the database and written anew.
//
// Its three parts: the format (DescriptionFormat.cpp: the kept file written, read and
// checked), the build (DescriptionBuild.cpp: the items read from the catalogue, or taken from
// the kept file) and the query (DescriptionIndex.cpp: what is held, and the search over it).
// Who reads when (in the background, at a catalogue's opening) is the page builders' affair.
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"

namespace varnel {

class DescriptionIndex {
public:
    DescriptionIndex() = default;
    DescriptionIndex(const DescriptionIndex&) = delete;
    DescriptionIndex& operator=(const DescriptionIndex&) = delete;

    // The folder where the texts are kept between runs ("" keeps none).
    void KeepIn(std::string folder) { keptFolder_ = std::move(folder); }
    const std::string& KeptFolder() const { return keptFolder_; }

    // A run of texts end to end: text i runs from ends[i - 1] (0 for the first) to ends[i].
    struct Strings {
        std::size_t count = 0;
        const std::uint64_t* ends = nullptr;
        const char* chars = nullptr;

        std::string_view operator[](std::size_t i) const {
            const std::uint64_t begin = i == 0 ? 0 : ends[i - 1];
            return {chars + begin, static_cast<std::size_t>(ends[i] - begin)};
        }
        std::uint64_t Size() const { return count == 0 ? 0 : ends[count - 1]; }
    };

    // What is held of a catalogue's items, item by item in the item table's order (ids rising).
    // The arrays live in `storage` (memory of their own or a mapped kept file).
    struct Items {
        std::size_t count = 0;
        const long long* ids = nullptr;
        // The item's joined text: one of `texts`, ASCII letters in lower case.
        const std::uint32_t* text = nullptr;
        // The item's picture (IMAGE): one of `pictures`, or kNoPicture for a Null.
        const std::uint32_t* picture = nullptr;
        // The item's catalogue order (CAT_ORDER); see `plainOrder`.
        const long long* order = nullptr;
        // kProduct: ITEM_TYPE is "Root/Var" (any letter case); kKeyworded: the item has keyword rows.
        const std::uint8_t* kind = nullptr;
        // The item's keyword values that are not Null, each once: value[valueEnds[i - 1]] (0 for
        // the first item) up to value[valueEnds[i]], each one of `values`.
        const std::uint64_t* valueEnds = nullptr;
        const std::uint32_t* value = nullptr;
        Strings texts, pictures, values;
        // Every catalogue order is a whole number (of at most 53 bits) and every picture text
        // or Null, so that `order` and `picture` regroup the items as their rows would be.
        bool plainOrder = true;
        // The keyword rows were read (kKeyworded, `valueEnds` and `value`): items read without
        // them answer only searches that are not narrowed by keywords.
        bool keywords = true;
        std::shared_ptr<const void> storage;
    };
    static constexpr std::uint32_t kNoPicture = 0xFFFFFFFFu;
    static constexpr std::uint8_t kProduct = 1;
    static constexpr std::uint8_t kKeyworded = 2;

    // ---- the build (DescriptionBuild.cpp)

    // Collects the items as they are read: every item first, in the order of their ids, then
    // their keyword values, in the order of their items.
    class ItemsBuilder {
    public:
        void Reserve(std::size_t items);
        // Adds an item whose text is `parts` joined. `order` counts only when `plainOrder` (the
        // catalogue order is a whole number of at most 53 bits); `picture` none for a Null,
        // and `plainPicture` false for one that is no text.
        void Add(long long id, std::initializer_list<std::string_view> parts, long long order, bool plainOrder,
                 std::optional<std::string_view> picture, bool plainPicture, bool product);
        // The number of a keyword value among the values held (added when new).
        std::uint32_t Value(std::string_view value);
        // The keyword rows of a run of items from the one at `from` on (past those given
        // before): for each whether it has keyword rows, and where its values that are not
        // Null end in `values` (numbers from Value, each once for an item).
        void Keywords(std::size_t from, const std::vector<std::uint8_t>& keyworded,
                      const std::vector<std::uint64_t>& ends, const std::vector<std::uint32_t>& values);
        // Adds the items `part` collected (without keyword rows), after those held: a part of
        // the items read apart, whose ids all follow the ids held.
        void Append(ItemsBuilder&& part);
        // The items; `keywords` false when no keyword rows were given.
        Items Finish(bool keywords = true);

    private:
        struct Distinct;
        std::shared_ptr<Distinct> distinct_;
        std::vector<long long> ids_, order_;
        std::vector<std::uint32_t> text_, picture_, value_;
        std::vector<std::uint8_t> kind_;
        std::vector<std::uint64_t> valueEnds_;
        std::string scratch_;
        bool plainOrder_ = true;
    };

    // The catalogue file at `path` as it is now, as the items read from it are told apart: a
    // file replaced (another inode) or changed (another size or time), or its write-ahead log
    // changed, is another state. Reopening the same file keeps the state.
    static std::string FileState(const std::string& path);

    // The items of the catalogue read through `catalog`, every item and (with `keywords`) the
    // keyword rows. False when `cancelled` said so before the end (it is asked every few
    // thousand rows). Throws db::DbError.
    static bool ReadItems(const db::Database& catalog, Items& out, const std::function<bool()>& cancelled,
                          bool keywords = true);

    // What a reading of a catalogue file found: its items, the file state they are of, and
    // whether they came from the kept file.
    struct Reading {
        Items items;
        std::string state;
        bool kept = false;
    };
    // The items of the catalogue file `catalog` reads, from its kept file in `folder` when there
    // is one that fits, else read through `catalog` and kept; none when cancelled or when the
    // file changed while it was read. Throws db::DbError.
    static std::optional<Reading> ReadOrKeep(const db::Database& catalog, const std::string& folder,
                                             const std::function<bool()>& cancelled);

    // ---- the format (DescriptionFormat.cpp)

    // The kept file's bytes for `items` under `key`, and the items that a kept file's bytes
    // hold for `key` (none when they are not such a file, of another key, or do not hold
    // together). `bytes` must stay while the answer is used (its storage holds `holder`).
    static std::string Serialize(const Items& items, const std::string& key);
    static std::optional<Items> Parse(std::string_view bytes, const std::string& key,
                                      std::shared_ptr<const void> holder);
    // The kept file's kind (the start of its name), magic and format's number.
    static constexpr std::string_view kKeptKind = "description";
    static constexpr std::string_view kKeptMagic = "VARNEL-DESC-TXT1";
    static constexpr std::uint32_t kKeptFormat = 2;

    // ---- the query (DescriptionIndex.cpp)

    // What a search narrows its finds to besides its words.
    struct Narrowing {
        bool productsOnly = false;  // items whose ITEM_TYPE is "Root/Var"
        bool keyworded = false;     // items with keyword rows
        // Items with a keyword value that matches this Like pattern of the database layer as a
        // whole (letter case not counting; a malformed pattern matches nothing).
        std::optional<std::string> value;

        bool ByKeywords() const { return keyworded || value.has_value(); }
    };

    // The positions in `items` of the items whose joined text contains every word (the Like
    // pattern "*" + word + "*" of the database layer: wildcards in a word keep their meaning,
    // letter case does not count, a malformed pattern matches nothing) and that `narrowing`
    // keeps, in the item table's order. Empty words are contained in every text. Items read
    // without their keyword rows are not narrowed by keywords.
    static std::vector<std::uint32_t> Search(const Items& items, const std::vector<std::string>& words,
                                             const Narrowing& narrowing);

    // What a search found: the items it searched and the positions of its finds among them.
    struct Found {
        Items items;
        std::vector<std::uint32_t> found;
    };
    // The search of a catalogue whose texts are not held (their reading still under way), on
    // its own: the items read through `catalog` without their keyword rows, the words matched
    // over them, and the finds narrowed by the keyword rows of the finds alone. It finds what
    // Search finds over the items read whole. None when `cancelled` said so. Throws
    // db::DbError.
    static std::optional<Found> SearchCatalogue(const db::Database& catalog, const std::vector<std::string>& words,
                                                const Narrowing& narrowing, const std::function<bool()>& cancelled);

    // Search over what is held of `catalog`'s file as it is now, read first, here, when it is
    // not held (a caller that must not wait asks Holds first).
    std::vector<std::uint32_t> Find(const db::Database& catalog, const std::vector<std::string>& words,
                                    const Narrowing& narrowing);
    // The ids of the items whose joined text contains every word (Find, without narrowing).
    std::vector<long long> Match(const db::Database& catalog, const std::vector<std::string>& words);
    // What is held (what the last Find or Match read or found held, or the last reading taken).
    const Items& Held() const { return items_; }

    // What is held is of `catalog`'s file as it is now.
    bool Holds(const db::Database& catalog) const;
    // Holds a reading made elsewhere (a background reading) of the file state `reading.state`.
    void Take(Reading reading);
    // How many times the items were read whole from a catalogue file (here or taken).
    int Loads() const { return loads_; }
    // How many times they were taken from a kept file instead.
    int KeptLoads() const { return keptLoads_; }

private:
    void Load(const db::Database& catalog);

    std::string keptFolder_;
    std::string key_;  // the catalogue file (and its state) the items are of
    Items items_;
    int loads_ = 0;
    int keptLoads_ = 0;
};

}  // namespace varnel
