#include "toolbox/PictureGroups.h"

#include <cstdint>
#include <unordered_map>

namespace varnel {

std::vector<std::vector<long>> GroupByPicture(const std::vector<long>& rows,
                                              const std::function<std::optional<std::string_view>(long)>& picture) {
    // Pictures are grouped by their text; rows without a picture form one
    // group apart from every text picture.
    std::unordered_map<std::string_view, std::size_t> groupOf;
    groupOf.reserve(rows.size());
    std::size_t noPicture = SIZE_MAX;
    std::vector<std::vector<long>> groups;
    for (long i : rows) {
        const std::optional<std::string_view> text = picture(i);
        std::size_t group = groups.size();
        if (!text) {
            if (noPicture == SIZE_MAX) noPicture = group;
            group = noPicture;
        } else {
            group = groupOf.try_emplace(*text, group).first->second;
        }
        if (group == groups.size()) groups.emplace_back();
        groups[group].push_back(i);
    }
    return groups;
}

}  // namespace varnel
