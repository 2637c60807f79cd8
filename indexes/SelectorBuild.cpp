// The selector index's build: a category's attribute values read from the catalogue, and the
// index kept and taken from its kept file.
#include <algorithm>
#include <atomic>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "db/IdList.h"
#include "db/InParts.h"
#include "indexes/SelectorIndex.h"
#include "toolbox/KeptFile.h"
#include "toolbox/Text.h"
#include "toolbox/TextHash.h"

namespace varnel {

namespace {

constexpr std::uint64_t kMaxKeptBytes = std::uint64_t{1} << 32;
// The items whose values one statement reads: at most kMostItemsARun (no statement grows with
// the category), and small enough that a category gives each part several runs (a part slowed
// by the machine leaves its next runs to the others), but not under kFewestItemsARun.
constexpr std::size_t kMostItemsARun = 2000;
constexpr std::size_t kFewestItemsARun = 250;
// An item the category does not hold.
constexpr std::uint32_t kNoPlace = std::numeric_limits<std::uint32_t>::max();
// The values of the items ?1 (a JSON list), each row with its item, type, value and row id. Each
// item's rows are found once and walked in the index; the types asked for and the values not
// empty are sorted out as the rows pass (seeking each type of each item took three times as
// long, and sorting them out in the statement longer than here).
constexpr std::string_view kRunValues =
    "SELECT k.ITEM_ID, k.KEYWORD_TYPE_ID, k.VALUE, k.rowid FROM json_each(?1) AS j "
    "CROSS JOIN KEYWORD_VALUES AS k ON k.ITEM_ID = j.value";

// A category's values of one attribute type while they are read: each value once, by its folded
// text, with the spelling of its first row in the catalogue's order (the lowest item, then the
// first row of that item), whatever order its rows are read in.
struct ValueFound {
    std::string text, folded;
    std::int64_t item = 0, row = 0;  // where its spelling was read
    std::vector<std::uint32_t> places;
};
struct TypeFound {
    std::int64_t typeId = 0;
    std::deque<ValueFound> values;
    std::unordered_map<std::string, std::size_t> valueOf;  // by folded text
    // By the text as a row spells it: most rows spell a value as a row before them did, and are
    // found without folding or copying their text.
    TextMap<std::size_t> spelledAs;
};

// Gives `known` the spelling `text` of the row `row` of item `item` when that row comes earlier
// in the catalogue's order than the one its spelling was read from.
void TakeEarlierSpelling(ValueFound& known, std::string_view text, std::int64_t item, std::int64_t row) {
    if (std::tie(item, row) >= std::tie(known.item, known.row)) return;
    known.text = text;
    known.item = item;
    known.row = row;
}

// Adds a row of the catalogue, the value `text` of the item at `place`, to `t`.
void AddRow(TypeFound& t, std::string_view text, std::int64_t item, std::int64_t row, std::uint32_t place) {
    std::size_t value;
    if (const auto spelled = t.spelledAs.find(text); spelled != t.spelledAs.end()) {
        value = spelled->second;
        TakeEarlierSpelling(t.values[value], text, item, row);
    } else {
        std::string folded = LCase(text);
        const auto [at, added] = t.valueOf.try_emplace(folded, t.values.size());
        value = at->second;
        if (added)
            t.values.push_back({std::string(text), std::move(folded), item, row, {}});
        else
            TakeEarlierSpelling(t.values[value], text, item, row);
        t.spelledAs.emplace(std::string(text), value);
    }
    t.values[value].places.push_back(place);
}

// Adds to `t` the value `v` read by another part: its places, and its spelling when read earlier.
void Merge(TypeFound& t, ValueFound&& v) {
    const auto [at, added] = t.valueOf.try_emplace(v.folded, t.values.size());
    if (added) {
        t.values.push_back(std::move(v));
        return;
    }
    ValueFound& known = t.values[at->second];
    known.places.insert(known.places.end(), v.places.begin(), v.places.end());
    TakeEarlierSpelling(known, v.text, v.item, v.row);
}

// Where the kept index of `key` and `typeIds` of the catalogue file of `catalog` stands in `folder`.
std::optional<KeptPlace> PlaceOf(const db::Database& catalog, const std::string& folder, const std::string& key,
                                 const std::vector<std::int64_t>& typeIds) {
    // The whole key: the format, the catalogue file and its version, the category, the types.
    std::string whole = key + "|";
    for (std::int64_t t : typeIds) whole += std::to_string(t) + ",";
    return KeptPlace::For(folder, SelectorIndex::kKeptKind, SelectorIndex::kKeptFormat, catalog.isOpen() ? catalog.path() : std::string(), whole);
}

// The indexes handed over and not yet in their kept files, by their whole keys (the catalogue
// file's version in them): an opening meanwhile takes the index as its kept file will hold it.
class BeingKept {
public:
    // The index `index` found under `key` while the entry stands.
    class Entry {
    public:
        Entry(BeingKept& kept, std::string key, const SelectorIndex& index) : kept_(kept), key_(std::move(key)) {
            const std::lock_guard<std::mutex> hold(kept_.lock_);
            kept_.indexes_.emplace_back(key_, index);
        }
        ~Entry() {
            const std::lock_guard<std::mutex> hold(kept_.lock_);
            auto& all = kept_.indexes_;
            const auto at = std::find_if(all.begin(), all.end(), [&](const auto& k) { return k.first == key_; });
            if (at != all.end()) all.erase(at);
        }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

    private:
        BeingKept& kept_;
        std::string key_;
    };

    std::optional<SelectorIndex> Find(const std::string& key) const {
        const std::lock_guard<std::mutex> hold(lock_);
        for (const auto& [k, index] : indexes_)
            if (k == key) return index;
        return std::nullopt;
    }

private:
    mutable std::mutex lock_;
    std::vector<std::pair<std::string, SelectorIndex>> indexes_;
};

BeingKept& IndexesBeingKept() {
    static BeingKept kept;
    return kept;
}

}  // namespace

std::optional<SelectorIndex> SelectorIndex::Kept(const db::Database& catalog, const std::string& folder,
                                                 const std::string& key, const std::vector<std::int64_t>& typeIds) {
    const std::optional<KeptPlace> place = PlaceOf(catalog, folder, key, typeIds);
    if (!place) return std::nullopt;
    if (std::optional<SelectorIndex> being = IndexesBeingKept().Find(place->key())) return being;
    const std::shared_ptr<const KeptMapping> mapped = place->Map(kMaxKeptBytes);
    if (!mapped) return std::nullopt;
    return Parse(mapped->bytes(), place->key(), mapped);
}

SelectorIndex SelectorIndex::BuildAndKeep(const db::Database& catalog, const std::string& folder,
                                          const std::string& key, const std::function<SelectorItems()>& items,
                                          const std::vector<std::int64_t>& typeIds,
                                          const std::function<bool()>& stop,
                                          const std::function<void(const SelectorIndex&)>& built) {
    // The place is taken before the catalogue is read: an index built from a file that changed
    // meanwhile belongs to no version and is not kept.
    const std::optional<KeptPlace> place = PlaceOf(catalog, folder, key, typeIds);
    SelectorIndex index = Build(catalog, items(), typeIds, stop);
    if (stop && stop()) return index;
    // Found as kept from the handing over until the kept file stands (or failed to be written).
    std::optional<BeingKept::Entry> being;
    if (place) being.emplace(IndexesBeingKept(), place->key(), index);
    if (built) built(index);
    if (place) place->Write(index.Serialize(place->key()));
    return index;
}

SelectorIndex SelectorIndex::Keep(const db::Database& catalog, const std::string& folder, const std::string& key,
                                  const std::function<SelectorItems()>& items,
                                  const std::vector<std::int64_t>& typeIds, bool* kept) {
    std::optional<SelectorIndex> found = Kept(catalog, folder, key, typeIds);
    if (kept) *kept = found.has_value();
    if (found) return std::move(*found);
    return BuildAndKeep(catalog, folder, key, items, typeIds);
}

SelectorIndex SelectorIndex::Build(const db::Database& catalog, SelectorItems given,
                                   const std::vector<std::int64_t>& typeIds, const std::function<bool()>& stop) {
    // What the index looks into: the items and the values as they were read.
    struct Built {
        SelectorItems items;
        std::vector<TypeFound> types;
    };
    const auto built = std::make_shared<Built>();
    built->items = std::move(given);
    const SelectorItems& items = built->items;
    std::unordered_map<std::int64_t, std::uint32_t> placeOf;
    placeOf.reserve(items.ids.size() * 2);
    for (std::size_t i = 0; i < items.ids.size(); ++i) placeOf.emplace(items.ids[i], static_cast<std::uint32_t>(i));

    std::vector<TypeFound> types;
    std::unordered_map<std::int64_t, std::size_t> typeAt;
    for (std::int64_t typeId : typeIds) {
        if (!typeAt.emplace(typeId, types.size()).second) continue;
        types.push_back({typeId, {}, {}, {}});
    }

    // The values of the category's items, read a run of items at a time, the runs side by side
    // (db::InPieces), each keeping what it read apart: the runs joined in their order give each
    // value its places sorted.
    const std::size_t pieces = db::MostReadParts() * db::kPiecesAPart;
    const std::size_t itemsPerRun =
        std::clamp((items.ids.size() + pieces - 1) / pieces, kFewestItemsARun, kMostItemsARun);
    const auto readRun = [&](const db::Database& on, std::vector<TypeFound>& into, std::size_t first) {
        const std::size_t end = std::min(items.ids.size(), first + itemsPerRun);
        const std::vector<std::int64_t> run(items.ids.begin() + static_cast<std::ptrdiff_t>(first),
                                            items.ids.begin() + static_cast<std::ptrdiff_t>(end));
        // An item's rows come together: its place is sought once.
        std::int64_t item = 0;
        std::optional<std::uint32_t> place;
        on.scan(kRunValues, {db::Value(IdList(run))}, [&](const db::RowView& row) {
            if (const std::int64_t next = row.integer(0); !place || next != item) {
                item = next;
                const auto found = placeOf.find(item);
                place = found == placeOf.end() ? kNoPlace : found->second;
            }
            const auto type = typeAt.find(row.integer(1));
            if (type == typeAt.end() || *place == kNoPlace) return true;
            if (row.isNull(2)) return true;
            const bool isText = row.isText(2);
            const std::string_view text = row.text(2);
            if (isText && text.empty()) return true;
            AddRow(into[type->second], text, item, row.integer(3), *place);
            return true;
        });
    };
    const std::size_t runs = (items.ids.size() + itemsPerRun - 1) / itemsPerRun;
    std::vector<std::vector<TypeFound>> runTypes(runs, types);
    std::atomic<bool> stopped{false};
    db::InPieces(catalog, runs, stopped, [&](std::size_t part, std::size_t r, const db::Database& on) {
        // The stop is asked on the thread that asks for the index only.
        if (part == 0 && stop && stop()) stopped = true;
        if (!stopped) readRun(on, runTypes[r], r * itemsPerRun);
    });
    if (runs > 0) types = std::move(runTypes[0]);
    for (std::size_t r = 1; r < runs; ++r)
        for (std::size_t t = 0; t < types.size(); ++t)
            for (ValueFound& v : runTypes[r][t].values) Merge(types[t], std::move(v));

    // The index looks into the lists as they were read (its kept form is written from it later).
    built->types = std::move(types);
    SelectorIndex index;
    index.storage_ = built;
    index.items_ = items.ids;
    for (TypeFound& t : built->types) {
        t.valueOf.clear();
        t.spelledAs.clear();
        TypeEntry& entry = index.types_.emplace_back();
        entry.typeId = t.typeId;
        for (ValueFound& v : t.values) {
            if (!std::is_sorted(v.places.begin(), v.places.end())) std::sort(v.places.begin(), v.places.end());
            v.places.erase(std::unique(v.places.begin(), v.places.end()), v.places.end());
            v.places.shrink_to_fit();
            entry.values.push_back({v.text, v.folded, v.places});
        }
        std::sort(entry.values.begin(), entry.values.end(),
                  [](const ValueEntry& a, const ValueEntry& b) { return a.folded < b.folded; });
    }
    if (items.pictureOf.size() == items.ids.size() && !items.ids.empty()) {
        index.pictured_ = true;
        index.pictureOf_ = items.pictureOf;
        index.pictures_.assign(items.pictures.begin(), items.pictures.end());
    }
    return index;
}
}  // namespace varnel
