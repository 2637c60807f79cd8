// The selector index's query: the count, the items, the value lists and the grid's cells of
// the choices.
#include <algorithm>

#include "indexes/SelectorIndex.h"
#include "toolbox/Text.h"

namespace varnel {

std::vector<std::int64_t> SelectorIndex::TypeIds() const {
    std::vector<std::int64_t> ids;
    for (const TypeEntry& t : types_) ids.push_back(t.typeId);
    return ids;
}
// Scans the types in order and returns the first with that id; Parse refuses a repeated id, so a
// parsed index has at most one match.
const SelectorIndex::TypeEntry* SelectorIndex::Type(std::int64_t typeId) const {
    for (const TypeEntry& t : types_)
        if (t.typeId == typeId) return &t;
    return nullptr;
}

// Folds the chosen value to lower case and binary-searches the values, which are sorted by their
// folded text. For example, "Red" becomes "red" and matches only an entry whose folded text is
// exactly "red". A missing type or value gives null.
const SelectorIndex::Places* SelectorIndex::PlacesOf(const SelectorFilter& f) const {
    const TypeEntry* type = Type(f.typeId);
    if (!type) return nullptr;
    const std::string folded = LCase(f.value);
    auto it = std::lower_bound(type->values.begin(), type->values.end(), folded,
                               [](const ValueEntry& v, const std::string& key) { return v.folded < key; });
    if (it == type->values.end() || it->folded != folded) return nullptr;
    return &it->places;
}

// Any filter whose value has no list empties the whole answer at once, since no item can then
// carry every value.
std::vector<std::uint32_t> SelectorIndex::Matching(const std::vector<SelectorFilter>& filters, bool& all) const {
    all = filters.empty();
    if (all) return {};
    std::vector<const Places*> lists;
    for (const SelectorFilter& f : filters) {
        const Places* places = PlacesOf(f);
        if (!places) return {};
        lists.push_back(places);
    }
    // Sorting the lists shortest first starts the running result as small as possible.
    // set_intersection relies on each list being sorted, which Parse checks for kept files.
    std::sort(lists.begin(), lists.end(), [](auto* a, auto* b) { return a->size() < b->size(); });
    std::vector<std::uint32_t> result(lists.front()->begin(), lists.front()->end());
    std::vector<std::uint32_t> next;
    // The loop stops early once the intersection is empty, because no later list can add places
    // back.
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
    // With no filters, Matching returns nothing and sets `all`, so the count comes from Size.
    return all ? Size() : static_cast<long>(places.size());
}

std::vector<std::int64_t> SelectorIndex::Items(const std::vector<SelectorFilter>& filters) const {
    bool all = false;
    const std::vector<std::uint32_t> places = Matching(filters, all);
    if (all) return {items_.begin(), items_.end()};
    std::vector<std::int64_t> ids;
    ids.reserve(places.size());
    // Places index items_, so the ids come out in the items' stored order.
    for (std::uint32_t p : places) ids.push_back(items_[p]);
    return ids;
}

std::optional<std::vector<PictureCell>> SelectorIndex::Cells(const std::vector<SelectorFilter>& filters) const {
    if (!pictured_) return std::nullopt;
    bool all = false;
    const std::vector<std::uint32_t> places = Matching(filters, all);
    std::vector<long> rows;
    // With no filters, every place from 0 to the item count minus one becomes a row.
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
            // pictureOf_ is indexed by item place, and each entry is either a place in pictures_
            // or kNoPicture.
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
    // The mark per item is built only when filters exist. For example, if the filters leave places
    // {2,5}, a value with places {1,5} is kept and one with {0,3} is dropped.
    if (!all) {
        in.assign(items_.size(), false);
        for (std::uint32_t p : places) in[p] = true;
    }
    // Values are walked in their folded sort order, so the result keeps that order.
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
