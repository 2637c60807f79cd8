#pragma once
// Damaged copies of a file the program keeps and must never trust: empty, cut in half,
// lengthened by a byte, and 20 copies with one byte changed at random (seeded).
#include <random>
#include <string>
#include <vector>

namespace varnel {

inline std::vector<std::string> DamagedCopies(const std::string& good) {
    std::mt19937 random(5);
    std::vector<std::string> damaged = {"", good.substr(0, good.size() / 2), good + "x"};
    for (int i = 0; i < 20; ++i) {
        std::string bytes = good;
        bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
        damaged.push_back(bytes);
    }
    return damaged;
}

}  // namespace varnel
