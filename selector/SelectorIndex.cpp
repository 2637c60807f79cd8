#include "selector/SelectorIndex.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <tuple>
#include <unordered_map>

#include "rules/ItemTypes.h"
#include "toolbox/KeptFile.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

constexpr std::string_view kMagic = "VARNEL-SELECTOR-INDEX";
constexpr std::uint32_t kFormatVersion = 3;
constexpr std::string_view kKind = "selector";
// No category comes near these; a kept file that claims more is damaged.
constexpr std::uint32_t kMaxTypes = 1000;
constexpr std::uint64_t kMaxKeptBytes = std::uint64_t{1} << 32;
// The items whose values one statement reads.
constexpr std::size_t kItemsPerRun = 2000;
// The non-empty values of the items ?1 (a JSON list) for the attribute types ?2 (a JSON list),
// each row with its item, type, value and row id.
constexpr std::string_view kRunValues =
    "SELECT k.ITEM_ID, k.KEYWORD_TYPE_ID, k.VALUE, k.rowid FROM json_each(?1) AS j CROSS JOIN json_each(?2) AS t "
    "CROSS JOIN KEYWORD_VALUES AS k ON k.ITEM_ID = j.value AND k.KEYWORD_TYPE_ID = t.value "
    "WHERE ifnull(k.VALUE, '') <> ''";

// Zero bytes up to the next multiple of `align` of what `out` holds: the lists of items and
// places stand aligned in the file, so that an index read from it looks into it as it stands.
void Pad(ByteWriter& out, std::size_t align) {
    static constexpr char kZeros[8] = {};
    out.Raw(kZeros, (align - out.bytes().size() % align) % align);
}

// Skips the zero bytes Pad wrote (`whole` the bytes `in` reads); false when they are not there.
bool SkipPad(ByteReader& in, std::string_view whole, std::size_t align) {
    const std::size_t at = whole.size() - in.Left();
    const std::string_view pad = in.Raw((align - at % align) % align, 1);
    return in.ok() && std::all_of(pad.begin(), pad.end(), [](char c) { return c == 0; });
}

// The list of `T` that `raw` holds (its bytes aligned for `T`).
template <class T>
std::span<const T> ListOf(std::string_view raw) {
    return {reinterpret_cast<const T*>(raw.data()), raw.size() / sizeof(T)};
}

// Where the kept index of `key` and `typeIds` of the catalogue file of `catalog` stands in `folder`.
std::optional<KeptPlace> PlaceOf(const db::Database& catalog, const std::string& folder, const std::string& key,
                                 const std::vector<std::int64_t>& typeIds) {
    // The whole key: the format, the catalogue file and its version, the category, the types.
    std::string whole = key + "|";
    for (std::int64_t t : typeIds) whole += std::to_string(t) + ",";
    return KeptPlace::For(folder, kKind, kFormatVersion, catalog.isOpen() ? catalog.path() : std::string(), whole);
}

}  // namespace

SelectorItems ReadSelectorItems(const db::Database& catalog, const std::string& category, bool vessels) {
    // The items as the catalogue finds them, sorted here: where every catalogue order is a whole
    // number and every picture a text or none, (CAT_ORDER, ITEM_ID) orders them as the catalogue's
    // statements do. Pictures are told apart exactly, as the regrouping tells them apart.
    struct Found {
        std::int64_t order = 0, id = 0;
        std::uint32_t picture = SelectorItems::kNoPicture;
    };
    std::vector<Found> found;
    SelectorItems items;
    std::unordered_map<std::string, std::uint32_t> pictureNumber;
    bool plain = true;
    ScanSelectorCategory(catalog, category, vessels, false, [&](const db::RowView& row) {
        // The types are asked before any value is read (a reading may convert it).
        const bool hasPicture = !row.isNull(2);
        if (!row.isInteger(1) || (hasPicture && !row.isText(2))) {
            plain = false;
            return false;
        }
        Found f{row.integer(1), row.integer(0), SelectorItems::kNoPicture};
        if (hasPicture) {
            const auto [at, added] = pictureNumber.try_emplace(std::string(row.text(2)),
                                                               static_cast<std::uint32_t>(items.pictures.size()));
            if (added) items.pictures.push_back(at->first);
            f.picture = at->second;
        }
        found.push_back(f);
        return true;
    });
    if (!plain) {
        // Another order: the catalogue orders the items itself, and the grid is not found from them.
        items.pictures.clear();
        ScanSelectorCategory(catalog, category, vessels, true, [&](const db::RowView& row) {
            items.ids.push_back(row.integer(0));
            return true;
        });
        return items;
    }
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.order != b.order ? a.order < b.order : a.id < b.id; });
    items.ids.reserve(found.size());
    items.pictureOf.reserve(found.size());
    for (const Found& f : found) {
        items.ids.push_back(f.id);
        items.pictureOf.push_back(f.picture);
    }
    return items;
}

std::vector<std::int64_t> SelectorIndex::TypeIds() const {
    std::vector<std::int64_t> ids;
    for (const TypeEntry& t : types_) ids.push_back(t.typeId);
    return ids;
}

std::string SelectorIndex::Serialize(const std::string& key) const {
    ByteWriter out;
    out.Raw(kMagic.data(), kMagic.size());
    out.U32(kFormatVersion);
    out.Text(key);
    Pad(out, sizeof(std::int64_t));
    out.U64(items_.size());
    out.Raw(items_.data(), items_.size() * sizeof(std::int64_t));
    out.U32(static_cast<std::uint32_t>(types_.size()));
    for (const TypeEntry& t : types_) {
        out.I64(t.typeId);
        out.U32(static_cast<std::uint32_t>(t.values.size()));
        for (const ValueEntry& v : t.values) {
            out.Text(v.text);
            Pad(out, sizeof(std::uint32_t));
            out.U64(v.places.size());
            out.Raw(v.places.data(), v.places.size() * sizeof(std::uint32_t));
        }
    }
    out.U32(pictured_ ? 1 : 0);
    if (pictured_) {
        out.U32(static_cast<std::uint32_t>(pictures_.size()));
        for (std::string_view picture : pictures_) out.Text(picture);
        Pad(out, sizeof(std::uint32_t));
        out.Raw(pictureOf_.data(), pictureOf_.size() * sizeof(std::uint32_t));
    }
    return std::move(out.bytes());
}

std::optional<SelectorIndex> SelectorIndex::Parse(std::string_view bytes, const std::string& key,
                                                  std::shared_ptr<const void> owner) {
    // The lists are looked at where they stand: the bytes must begin aligned for them.
    if (reinterpret_cast<std::uintptr_t>(bytes.data()) % alignof(std::int64_t) != 0) return std::nullopt;
    ByteReader in(bytes);
    if (in.Raw(kMagic.size(), 1) != kMagic || in.U32() != kFormatVersion || in.Text() != key || !in.ok())
        return std::nullopt;
    SelectorIndex index;
    if (!SkipPad(in, bytes, sizeof(std::int64_t))) return std::nullopt;
    const std::uint64_t itemCount = in.U64();
    const std::string_view items = in.Raw(itemCount, sizeof(std::int64_t));
    if (!in.ok() || itemCount > UINT32_MAX) return std::nullopt;
    index.items_ = ListOf<std::int64_t>(items);

    const std::uint32_t typeCount = in.U32();
    if (!in.ok() || typeCount > kMaxTypes) return std::nullopt;
    for (std::uint32_t t = 0; t < typeCount; ++t) {
        TypeEntry type;
        type.typeId = in.I64();
        if (index.Type(type.typeId)) return std::nullopt;
        const std::uint32_t valueCount = in.U32();
        // Every value takes at least its text's length, one character and its place count.
        if (!in.ok() || valueCount > bytes.size() / 13) return std::nullopt;
        type.values.reserve(valueCount);
        for (std::uint32_t v = 0; v < valueCount; ++v) {
            ValueEntry value;
            value.text = in.Text();
            value.folded = LCase(value.text);
            if (!SkipPad(in, bytes, sizeof(std::uint32_t))) return std::nullopt;
            const std::uint64_t placeCount = in.U64();
            const std::string_view places = in.Raw(placeCount, sizeof(std::uint32_t));
            if (!in.ok() || value.text.empty() || placeCount == 0 || placeCount > itemCount) return std::nullopt;
            // Values sorted and told apart, places sorted, each once and inside the category.
            if (!type.values.empty() && !(type.values.back().folded < value.folded)) return std::nullopt;
            value.places = ListOf<std::uint32_t>(places);
            for (std::size_t p = 0; p < value.places.size(); ++p)
                if ((p > 0 && value.places[p] <= value.places[p - 1]) || value.places[p] >= itemCount)
                    return std::nullopt;
            type.values.push_back(std::move(value));
        }
        index.types_.push_back(std::move(type));
    }

    // The items' pictures: each a place among the pictures, or none.
    const std::uint32_t pictured = in.U32();
    if (!in.ok() || pictured > 1) return std::nullopt;
    if (pictured == 1) {
        const std::uint32_t pictureCount = in.U32();
        // Every picture is some item's, and takes at least its length.
        if (!in.ok() || pictureCount > itemCount || pictureCount > in.Left() / 4) return std::nullopt;
        index.pictures_.reserve(pictureCount);
        for (std::uint32_t p = 0; p < pictureCount; ++p) index.pictures_.push_back(in.Text());
        if (!SkipPad(in, bytes, sizeof(std::uint32_t))) return std::nullopt;
        const std::string_view pictureOf = in.Raw(itemCount, sizeof(std::uint32_t));
        if (!in.ok()) return std::nullopt;
        index.pictureOf_ = ListOf<std::uint32_t>(pictureOf);
        for (std::uint32_t p : index.pictureOf_)
            if (p >= pictureCount && p != SelectorItems::kNoPicture) return std::nullopt;
        index.pictured_ = true;
    }
    if (!in.AtEnd()) return std::nullopt;
    index.storage_ = std::move(owner);
    return index;
}

std::optional<SelectorIndex> SelectorIndex::Kept(const db::Database& catalog, const std::string& folder,
                                                 const std::string& key, const std::vector<std::int64_t>& typeIds) {
    const std::optional<KeptPlace> place = PlaceOf(catalog, folder, key, typeIds);
    if (!place) return std::nullopt;
    const std::shared_ptr<const KeptMapping> mapped = place->Map(kMaxKeptBytes);
    if (!mapped) return std::nullopt;
    return Parse(mapped->bytes(), place->key(), mapped);
}

SelectorIndex SelectorIndex::BuildAndKeep(const db::Database& catalog, const std::string& folder,
                                          const std::string& key, const std::function<SelectorItems()>& items,
                                          const std::vector<std::int64_t>& typeIds,
                                          const std::function<bool()>& stop) {
    // The place is taken before the catalogue is read: an index built from a file that changed
    // meanwhile belongs to no version and is not kept.
    const std::optional<KeptPlace> place = PlaceOf(catalog, folder, key, typeIds);
    SelectorIndex index = Build(catalog, items(), typeIds, stop);
    if (place && !(stop && stop())) place->Write(index.Serialize(place->key()));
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

SelectorIndex SelectorIndex::Build(const db::Database& catalog, const SelectorItems& items,
                                   const std::vector<std::int64_t>& typeIds, const std::function<bool()>& stop) {
    std::unordered_map<std::int64_t, std::uint32_t> placeOf;
    placeOf.reserve(items.ids.size() * 2);
    for (std::size_t i = 0; i < items.ids.size(); ++i) placeOf.emplace(items.ids[i], static_cast<std::uint32_t>(i));

    // Each type once, in the order given, with its values by their folded text; a value takes
    // the spelling of its first row in the catalogue's order (the lowest item, then the first
    // row of that item).
    struct Value {
        std::string text, folded;
        std::int64_t item = 0, row = 0;  // where its spelling was read
        std::vector<std::uint32_t> places;
    };
    struct Type {
        std::int64_t typeId = 0;
        std::deque<Value> values;
        std::unordered_map<std::string, std::size_t> valueOf;
    };
    std::vector<Type> types;
    std::vector<std::int64_t> typeList;
    std::unordered_map<std::int64_t, std::size_t> typeAt;
    for (std::int64_t typeId : typeIds) {
        if (!typeAt.emplace(typeId, types.size()).second) continue;
        types.push_back({typeId, {}, {}});
        typeList.push_back(typeId);
    }
    const db::Value typeListValue(IdList(typeList));

    // The values of the category's items, read a run of items at a time: no statement grows
    // with the category.
    for (std::size_t first = 0; first < items.ids.size() && !(stop && stop()); first += kItemsPerRun) {
        const std::size_t end = std::min(items.ids.size(), first + kItemsPerRun);
        const std::vector<std::int64_t> run(items.ids.begin() + static_cast<std::ptrdiff_t>(first),
                                            items.ids.begin() + static_cast<std::ptrdiff_t>(end));
        catalog.scan(kRunValues, {db::Value(IdList(run)), typeListValue}, [&](const db::RowView& row) {
            const std::int64_t item = row.integer(0);
            const auto type = typeAt.find(row.integer(1));
            const auto place = placeOf.find(item);
            if (type == typeAt.end() || place == placeOf.end()) return true;
            Type& t = types[type->second];
            const std::int64_t rowId = row.integer(3);
            std::string text(row.text(2));
            std::string folded = LCase(text);
            const auto [at, added] = t.valueOf.try_emplace(folded, t.values.size());
            if (added) {
                t.values.push_back({std::move(text), std::move(folded), item, rowId, {}});
            } else if (Value& v = t.values[at->second]; std::tie(item, rowId) < std::tie(v.item, v.row)) {
                v.text = std::move(text);
                v.item = item;
                v.row = rowId;
            }
            t.values[at->second].places.push_back(place->second);
            return true;
        });
    }

    // The index as it would be read back: its lists look into the bytes of its kept form.
    SelectorIndex draft;
    draft.items_ = items.ids;
    for (Type& t : types) {
        TypeEntry& entry = draft.types_.emplace_back();
        entry.typeId = t.typeId;
        for (Value& v : t.values) {
            std::sort(v.places.begin(), v.places.end());
            v.places.erase(std::unique(v.places.begin(), v.places.end()), v.places.end());
            entry.values.push_back({v.text, v.folded, v.places});
        }
        std::sort(entry.values.begin(), entry.values.end(),
                  [](const ValueEntry& a, const ValueEntry& b) { return a.folded < b.folded; });
    }
    if (items.pictureOf.size() == items.ids.size() && !items.ids.empty()) {
        draft.pictured_ = true;
        draft.pictureOf_ = items.pictureOf;
        draft.pictures_.assign(items.pictures.begin(), items.pictures.end());
    }
    auto bytes = std::make_shared<const std::string>(draft.Serialize({}));
    std::optional<SelectorIndex> built = Parse(*bytes, {}, bytes);
    if (!built) throw db::DbError("The selector's index of the category could not be made.");
    return std::move(*built);
}

const SelectorIndex::TypeEntry* SelectorIndex::Type(std::int64_t typeId) const {
    for (const TypeEntry& t : types_)
        if (t.typeId == typeId) return &t;
    return nullptr;
}

const SelectorIndex::Places* SelectorIndex::PlacesOf(const SelectorFilter& f) const {
    const TypeEntry* type = Type(f.typeId);
    if (!type) return nullptr;
    const std::string folded = LCase(f.value);
    auto it = std::lower_bound(type->values.begin(), type->values.end(), folded,
                               [](const ValueEntry& v, const std::string& key) { return v.folded < key; });
    if (it == type->values.end() || it->folded != folded) return nullptr;
    return &it->places;
}

std::vector<std::uint32_t> SelectorIndex::Matching(const std::vector<SelectorFilter>& filters, bool& all) const {
    all = filters.empty();
    if (all) return {};
    std::vector<const Places*> lists;
    for (const SelectorFilter& f : filters) {
        const Places* places = PlacesOf(f);
        if (!places) return {};
        lists.push_back(places);
    }
    std::sort(lists.begin(), lists.end(), [](auto* a, auto* b) { return a->size() < b->size(); });
    std::vector<std::uint32_t> result(lists.front()->begin(), lists.front()->end());
    std::vector<std::uint32_t> next;
    for (std::size_t k = 1; k < lists.size() && !result.empty(); ++k) {
        next.clear();
        std::set_intersection(result.begin(), result.end(), lists[k]->begin(), lists[k]->end(),
                              std::back_inserter(next));
        result.swap(next);
    }
    return result;
}

long SelectorIndex::Count(const std::vector<SelectorFilter>& filters) const {
    bool all = false;
    const std::vector<std::uint32_t> places = Matching(filters, all);
    return all ? Size() : static_cast<long>(places.size());
}

std::vector<std::int64_t> SelectorIndex::Items(const std::vector<SelectorFilter>& filters) const {
    bool all = false;
    const std::vector<std::uint32_t> places = Matching(filters, all);
    if (all) return {items_.begin(), items_.end()};
    std::vector<std::int64_t> ids;
    ids.reserve(places.size());
    for (std::uint32_t p : places) ids.push_back(items_[p]);
    return ids;
}

std::optional<std::vector<PictureCell>> SelectorIndex::Cells(const std::vector<SelectorFilter>& filters) const {
    if (!pictured_) return std::nullopt;
    bool all = false;
    const std::vector<std::uint32_t> places = Matching(filters, all);
    std::vector<long> rows;
    if (all) {
        rows.resize(items_.size());
        for (std::size_t p = 0; p < rows.size(); ++p) rows[p] = static_cast<long>(p);
    } else {
        rows.assign(places.begin(), places.end());
    }
    // The places follow the catalogue order of the items.
    return CellsByPicture(
        rows,
        [&](long p) -> std::optional<std::string_view> {
            const std::uint32_t picture = pictureOf_[static_cast<std::size_t>(p)];
            if (picture == SelectorItems::kNoPicture) return std::nullopt;
            return pictures_[picture];
        },
        [&](long p) { return items_[static_cast<std::size_t>(p)]; }, [](long) { return false; });
}

std::vector<std::string> SelectorIndex::Values(std::int64_t typeId, const std::vector<SelectorFilter>& others) const {
    std::vector<std::string> values;
    const TypeEntry* type = Type(typeId);
    if (!type) return values;
    bool all = false;
    const std::vector<std::uint32_t> places = Matching(others, all);
    std::vector<bool> in;
    if (!all) {
        in.assign(items_.size(), false);
        for (std::uint32_t p : places) in[p] = true;
    }
    for (const ValueEntry& v : type->values) {
        if (all) {
            values.emplace_back(v.text);
            continue;
        }
        for (std::uint32_t p : v.places)
            if (in[p]) {
                values.emplace_back(v.text);
                break;
            }
    }
    return values;
}

}  // namespace varnel
