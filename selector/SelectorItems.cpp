#include "selector/SelectorItems.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "db/InParts.h"
#include "indexes/PictureCells.h"
#include "rules/ItemTypes.h"

namespace varnel {

SelectorItems ReadSelectorItems(const db::Database& catalog, const std::string& category, bool vessels) {
    // The items as the catalogue finds them, sorted here: where every catalogue order is a whole
    // number and every picture a text or none, (CAT_ORDER, ITEM_ID) orders them as the catalogue's
    // statements do. Pictures are told apart exactly, as the regrouping tells them apart. The
    // items of a large catalogue are read in ranges of ids side by side, each range with its
    // pictures numbered as it meets them.
    struct Found {
        std::int64_t order = 0, id = 0;
        std::uint32_t picture = SelectorItems::kNoPicture;
    };
    struct Part {
        std::vector<Found> found;
        std::vector<std::string> pictures;
        std::unordered_map<std::string, std::uint32_t> number;
    };
    SelectorItems items;
    const std::vector<db::IdRange> ranges =
        db::IdRanges(catalog, "ITEM_INFO_ROOT_VAR_GROUP", "ITEM_ID", db::MostReadParts() * db::kPiecesAPart);
    if (ranges.empty()) return items;
    std::vector<Part> parts(ranges.size());
    std::atomic<bool> stopped{false};
    std::atomic<bool> plain{true};
    db::InPieces(catalog, parts.size(), stopped, [&](std::size_t, std::size_t k, const db::Database& on) {
        Part& part = parts[k];
        ScanSelectorCategory(
            on, category, vessels, false,
            [&](const db::RowView& row) {
                if (stopped) return false;
                if (!RowMakesCells(row, 1, 2)) {
                    plain = false;
                    stopped = true;
                    return false;
                }
                Found f{row.integer(1), row.integer(0), SelectorItems::kNoPicture};
                if (!row.isNull(2)) {
                    const auto [at, added] = part.number.try_emplace(std::string(row.text(2)),
                                                                     static_cast<std::uint32_t>(part.pictures.size()));
                    if (added) part.pictures.push_back(at->first);
                    f.picture = at->second;
                }
                part.found.push_back(f);
                return true;
            },
            ranges[k]);
    });
    if (!plain) {
        // Another order: the catalogue orders the items itself, and the grid is not found from them.
        ScanSelectorCategory(catalog, category, vessels, true, [&](const db::RowView& row) {
            items.ids.push_back(row.integer(0));
            return true;
        });
        return items;
    }
    // The ranges in the order of their ids: the pictures numbered as one reading meets them.
    std::unordered_map<std::string, std::uint32_t> pictureNumber;
    std::vector<Found> found;
    for (Part& part : parts) {
        std::vector<std::uint32_t> number(part.pictures.size());
        for (std::size_t p = 0; p < number.size(); ++p) {
            const auto next = static_cast<std::uint32_t>(items.pictures.size());
            const auto [at, added] = pictureNumber.try_emplace(std::move(part.pictures[p]), next);
            if (added) items.pictures.push_back(at->first);
            number[p] = at->second;
        }
        for (Found f : part.found) {
            if (f.picture != SelectorItems::kNoPicture) f.picture = number[f.picture];
            found.push_back(f);
        }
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
