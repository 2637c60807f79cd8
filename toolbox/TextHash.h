#pragma once
// Maps keyed by text that are asked with a view of the text, never a copy of it.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace varnel {

// The hash of a text, however it is held.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// A map by text that `find` answers for a std::string_view without making a string.
template <class T>
using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

}  // namespace varnel
