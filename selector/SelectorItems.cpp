#include "selector/SelectorItems.h"

#include <algorithm>
#include <unordered_map>

#include "rules/ItemTypes.h"

namespace varnel {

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

}  // namespace varnel
