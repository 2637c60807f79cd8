#pragma once
// Letter-case folding of UTF-8 text, as the database layer compares text:
// ASCII letters and the letters of Latin-1 (À..Þ, Ÿ) match their lower-case
// forms; every other character matches only itself. Used by the wildcard
// matcher, recordset filters and field names.
#include <cstddef>
#include <string_view>

namespace varnel::db {

// A byte that does not begin a well-formed sequence reads as kStrayByte plus
// its value: past the last code point, so it matches only the same stray
// byte and never the Latin-1 letter of that number ("\xC3" alone is not "Ã").
inline constexpr char32_t kStrayByte = 0x110000;

// Reads the code point that starts at s[i] and advances i past it. A byte
// that does not begin a well-formed sequence stands for itself (kStrayByte).
inline char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    const int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return kStrayByte + c;
    }
    char32_t cp = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return kStrayByte + c;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms and values past the last code point are stray bytes too.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))) {
        ++i;
        return kStrayByte + c;
    }
    i += 1 + extra;
    return cp;
}

// The lower-case form of a letter (ASCII and Latin-1); other characters as they are.
inline char32_t FoldCase(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    return c;
}

// The upper-case form of a letter (ASCII and Latin-1); other characters as they are.
inline char32_t UpperCase(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    return c;
}

// True when both texts hold the same characters, letter case aside.
inline bool EqualsFolded(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (ca < 0x80 && cb < 0x80) {
            if (ca != cb && FoldCase(ca) != FoldCase(cb)) return false;
            ++i;
            ++j;
            continue;
        }
        if (FoldCase(NextCodePoint(a, i)) != FoldCase(NextCodePoint(b, j))) return false;
    }
    return i == a.size() && j == b.size();
}

}  // namespace varnel::db
