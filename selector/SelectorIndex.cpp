#include "selector/SelectorIndex.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "toolbox/KeptFile.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

constexpr std::string_view kMagic = "VARNEL-SELECTOR-INDEX";
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::string_view kKind = "selector";
// No category comes near these; a kept file that claims more is damaged.
constexpr std::uint32_t kMaxTypes = 1000;
constexpr std::uint64_t kMaxKeptBytes = std::uint64_t{1} << 32;

}  // namespace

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
    out.U64(items_.size());
    out.Raw(items_.data(), items_.size() * sizeof(std::int64_t));
    out.U32(static_cast<std::uint32_t>(types_.size()));
    for (const TypeEntry& t : types_) {
        out.I64(t.typeId);
        out.U32(static_cast<std::uint32_t>(t.values.size()));
        for (const ValueEntry& v : t.values) {
            out.Text(v.text);
            out.U64(v.places.size());
            out.Raw(v.places.data(), v.places.size() * sizeof(std::uint32_t));
        }
    }
    return std::move(out.bytes());
}

std::optional<SelectorIndex> SelectorIndex::Parse(std::string_view bytes, const std::string& key) {
    ByteReader in(bytes);
    if (in.Raw(kMagic.size(), 1) != kMagic || in.U32() != kFormatVersion || in.Text() != key || !in.ok())
        return std::nullopt;
    SelectorIndex index;
    const std::uint64_t itemCount = in.U64();
    const std::string_view items = in.Raw(itemCount, sizeof(std::int64_t));
    if (!in.ok() || itemCount > UINT32_MAX) return std::nullopt;
    index.items_.resize(static_cast<std::size_t>(itemCount));
    if (itemCount) std::memcpy(index.items_.data(), items.data(), items.size());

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
            value.text = std::string(in.Text());
            value.folded = LCase(value.text);
            const std::uint64_t placeCount = in.U64();
            const std::string_view places = in.Raw(placeCount, sizeof(std::uint32_t));
            if (!in.ok() || value.text.empty() || placeCount == 0 || placeCount > itemCount) return std::nullopt;
            // Values sorted and told apart, places sorted, each once and inside the category.
            if (!type.values.empty() && !(type.values.back().folded < value.folded)) return std::nullopt;
            value.places.resize(static_cast<std::size_t>(placeCount));
            std::memcpy(value.places.data(), places.data(), places.size());
            std::uint32_t last = 0;
            for (std::size_t p = 0; p < value.places.size(); ++p) {
                if ((p > 0 && value.places[p] <= last) || value.places[p] >= itemCount) return std::nullopt;
                last = value.places[p];
            }
            type.values.push_back(std::move(value));
        }
        index.types_.push_back(std::move(type));
    }
    if (!in.AtEnd()) return std::nullopt;
    return index;
}

SelectorIndex SelectorIndex::Keep(const db::Database& catalog, const std::string& folder, const std::string& key,
                                  const std::function<std::vector<std::int64_t>()>& items,
                                  const std::vector<std::int64_t>& typeIds, bool* kept) {
    // The whole key: the format, the catalogue file and its version, the category, the types.
    std::string whole = key + "|";
    for (std::int64_t t : typeIds) whole += std::to_string(t) + ",";
    const std::optional<KeptPlace> place =
        KeptPlace::For(folder, kKind, kFormatVersion, catalog.isOpen() ? catalog.path() : std::string(), whole);
    return KeepOrBuild<SelectorIndex>(
        place, kMaxKeptBytes, [](std::string_view bytes, const std::string& k) { return Parse(bytes, k); },
        [&] { return Build(catalog, items(), typeIds); },
        [](const SelectorIndex& index, const std::string& k) { return index.Serialize(k); }, kept);
}

SelectorIndex SelectorIndex::Build(const db::Database& catalog, const std::vector<std::int64_t>& items,
                                   const std::vector<std::int64_t>& typeIds) {
    SelectorIndex index;
    index.items_ = items;
    std::unordered_map<std::int64_t, std::uint32_t> placeOf;
    placeOf.reserve(items.size() * 2);
    for (std::size_t i = 0; i < items.size(); ++i) placeOf.emplace(items[i], static_cast<std::uint32_t>(i));

    for (std::int64_t typeId : typeIds) {
        if (index.Type(typeId)) continue;
        TypeEntry type;
        type.typeId = typeId;
        // Every value of the type, read in the catalogue's value order, so
        // equal values (letter case aside) come together.
        const db::Recordset rows = catalog.openSnapshot(
            "SELECT ITEM_ID, VALUE FROM KEYWORD_VALUES WHERE KEYWORD_TYPE_ID = ?1 AND ifnull(VALUE, '') <> '' "
            "ORDER BY VALUE COLLATE NOCASE",
            {typeId});
        std::string lastFolded;
        for (long r = 0; r < rows.recordCount(); ++r) {
            const std::vector<db::Value>& row = rows.row(r);
            auto it = placeOf.find(row[0].toInt());
            if (it == placeOf.end()) continue;
            std::string text = row[1].text();
            std::string folded = LCase(text);
            if (type.values.empty() || folded != lastFolded) {
                lastFolded = folded;
                type.values.push_back({std::move(text), std::move(folded), {}});
            }
            type.values.back().places.push_back(it->second);
        }
        for (ValueEntry& v : type.values) {
            std::sort(v.places.begin(), v.places.end());
            v.places.erase(std::unique(v.places.begin(), v.places.end()), v.places.end());
        }
        index.types_.push_back(std::move(type));
    }
    return index;
}

const SelectorIndex::TypeEntry* SelectorIndex::Type(std::int64_t typeId) const {
    for (const TypeEntry& t : types_)
        if (t.typeId == typeId) return &t;
    return nullptr;
}

const std::vector<std::uint32_t>* SelectorIndex::Places(const SelectorFilter& f) const {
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
    std::vector<const std::vector<std::uint32_t>*> lists;
    for (const SelectorFilter& f : filters) {
        const std::vector<std::uint32_t>* places = Places(f);
        if (!places) return {};
        lists.push_back(places);
    }
    std::sort(lists.begin(), lists.end(), [](auto* a, auto* b) { return a->size() < b->size(); });
    std::vector<std::uint32_t> result = *lists.front();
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
    if (all) return items_;
    std::vector<std::int64_t> ids;
    ids.reserve(places.size());
    for (std::uint32_t p : places) ids.push_back(items_[p]);
    return ids;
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
            values.push_back(v.text);
            continue;
        }
        for (std::uint32_t p : v.places)
            if (in[p]) {
                values.push_back(v.text);
                break;
            }
    }
    return values;
}

}  // namespace varnel
