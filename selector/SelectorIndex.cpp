#include "selector/SelectorIndex.h"

#include <algorithm>
#include <unordered_map>

#include "toolbox/Text.h"

namespace varnel {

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
