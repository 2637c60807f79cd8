#pragma once
// A list of items bound to a statement as one value.
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

namespace varnel {

// The ids as one JSON array ("[1,2,3]"): a list of items travels to a
// statement bound as that one value (read there by json_each), never as SQL
// text.
template <class Id>
std::string IdList(const Id* first, std::size_t count) {
    static_assert(std::is_integral_v<Id>, "ids are whole numbers");
    std::string list = "[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) list += ',';
        list += std::to_string(first[i]);
    }
    return list + ']';
}
template <class Id>
std::string IdList(const std::vector<Id>& ids) {
    return IdList(ids.data(), ids.size());
}

}  // namespace varnel
