#pragma once
// A small random-number generator whose sequence depends only on its seed, the same on every
// platform and library (the standard distributions are not), so the demo data is the same
// wherever it is generated.
#include <cstdint>
#include <string_view>
#include <vector>

namespace varnel::demo {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // A stream of its own for one key (an item number, a topic): the values drawn for one
    // item do not change when other items are added or removed.
    Random(std::uint64_t seed, std::string_view key) : state_(seed ^ Hash(key)) {}

    std::uint64_t next() {
        // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1 (0 for n <= 0).
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // lo .. hi inclusive.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // True with the given chance in percent.
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    const T& pick(const std::vector<T>& v) { return v[static_cast<std::size_t>(below(static_cast<int>(v.size())))]; }

    // FNV-1a of a text.
    static std::uint64_t Hash(std::string_view key) {
        std::uint64_t h = 0xCBF29CE484222325ull;
        for (unsigned char c : key) {
            h ^= c;
            h *= 0x100000001B3ull;
        }
        return h;
    }

private:
    std::uint64_t state_;
};

}  // namespace varnel::demo
