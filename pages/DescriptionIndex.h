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
// The reading starts in the background as soon as a catalogue opens (Prefetch): a job reads
// through a read-only connection of its own on the same file, so the first search finds the
// texts ready. A search that comes while the job reads is not held up on the program's
// thread: its answer is handed over to run when the reading ends (WhenRead). A reading whose
// catalogue is closed or switched before it ends is cancelled; its result and the answer
// waiting for it are dropped.
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ports/Jobs.h"
#include "db/Database.h"

namespace varnel {

class DescriptionIndex {
public:
    DescriptionIndex() = default;
    // Cancels a reading still running; its result is dropped.
    ~DescriptionIndex();
    DescriptionIndex(const DescriptionIndex&) = delete;
    DescriptionIndex& operator=(const DescriptionIndex&) = delete;

    // The folder where the texts are kept between runs ("" keeps none).
    void KeepIn(std::string folder) { keptFolder_ = std::move(folder); }

    // Starts reading the texts of `catalog` on a worker of `jobs`. Nothing starts when the texts
    // held, or being read, are those of its file as it is now. A reading of another file (or of
    // this file as it was) is cancelled first. A closed `catalog` only cancels.
    void Prefetch(const db::Database& catalog, Jobs& jobs);
    // Cancels a reading in progress (its catalogue was closed); its result and the answer
    // waiting for it are dropped. The texts already held stay until a search finds them stale.
    void CancelReading();

    // A background reading is under way.
    bool ReadingUnderWay() const { return reading_ != nullptr; }
    // Hands `then` to the reading under way, to run on the program's thread when it has ended
    // (its texts then held, or none when it failed), in place of any answer handed to it
    // before; an empty `then` only drops that one. Without a reading under way nothing is
    // kept. A reading cancelled drops its answer unrun.
    void WhenRead(std::function<void()> then);
    // An answer waits for the reading under way.
    bool Waiting() const;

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
        std::shared_ptr<const void> storage;
    };
    static constexpr std::uint32_t kNoPicture = 0xFFFFFFFFu;
    static constexpr std::uint8_t kProduct = 1;
    static constexpr std::uint8_t kKeyworded = 2;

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
        Items Finish();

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

    // What a search narrows its finds to besides its words.
    struct Narrowing {
        bool productsOnly = false;  // items whose ITEM_TYPE is "Root/Var"
        bool keyworded = false;     // items with keyword rows
        // Items with a keyword value that matches this Like pattern of the database layer as a
        // whole (letter case not counting; a malformed pattern matches nothing).
        std::optional<std::string> value;
    };

    // The positions in Held() of the items whose joined text contains every word (the Like
    // pattern "*" + word + "*" of the database layer: wildcards in a word keep their meaning,
    // letter case does not count, a malformed pattern matches nothing) and that `narrowing`
    // keeps, in the item table's order. Empty words are contained in every text. When what is
    // held is not of `catalog`'s file as it is now, it is read first, here (a reading under way
    // is cancelled): a caller that must not wait asks Holds and WhenRead first.
    std::vector<std::uint32_t> Find(const db::Database& catalog, const std::vector<std::string>& words,
                                    const Narrowing& narrowing);
    // The ids of the items whose joined text contains every word (Find, without narrowing).
    std::vector<long long> Match(const db::Database& catalog, const std::vector<std::string>& words);
    // What is held (what the last Find or Match read or found held).
    const Items& Held() const { return items_; }

    // What is held is of `catalog`'s file as it is now.
    bool Holds(const db::Database& catalog) const;
    // How many times the items were read whole from a catalogue file (here or in the background).
    int Loads() const;
    // How many times they were taken from a kept file instead.
    int KeptLoads() const;

    // The kept file's bytes for `items` under `key`, and the items that a kept file's bytes
    // hold for `key` (none when they are not such a file, of another key, or do not hold
    // together). `bytes` must stay while the answer is used (its storage holds `holder`).
    static std::string Serialize(const Items& items, const std::string& key);
    static std::optional<Items> Parse(std::string_view bytes, const std::string& key,
                                      std::shared_ptr<const void> holder);

private:
    struct Reading;

    void Load(const db::Database& catalog);
    // The items of the catalogue file `path` in state `key`: from its kept file in `folder`
    // when there is one that fits, else read through `catalog` and kept. False when cancelled.
    template <typename Cancelled>
    static bool ReadOrKeep(const db::Database& catalog, const std::string& folder, const std::string& key,
                           Items& out, bool& kept, Cancelled cancelled);
    // The reading `r` has ended: its items (when it read them) become those held, and the
    // answer waiting for it runs.
    void Adopt(Reading& r);

    std::string keptFolder_;
    std::string key_;  // the catalogue file (and its state) the items are of
    Items items_;
    std::shared_ptr<Reading> reading_;
    std::shared_ptr<std::atomic<int>> loads_ = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> keptLoads_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace varnel
