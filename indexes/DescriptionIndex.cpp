// The description index's query: what is held, and the search over it.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "db/JetLike.h"
#include "indexes/DescriptionIndex.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace varnel {

namespace {

// How many finds one statement reads the keyword rows of (about ten rows each).
constexpr std::size_t kFindsPerStatement = 5000;

void LowerAscii(std::string& s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

bool IsAscii(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?#[") != std::string::npos; }

// The longest run of ASCII characters of a pattern that stand for themselves (outside a
// "[...]" list, no wildcard), in lower case: every text the pattern matches holds it.
std::string LongestLiteralRun(const std::string& pattern) {
    std::string best, run;
    bool inList = false;
    for (char c : pattern) {
        if (inList) {
            if (c == ']') inList = false;
            continue;
        }
        const bool literal = c != '*' && c != '?' && c != '#' && c != '[' && static_cast<unsigned char>(c) < 0x80;
        if (literal) {
            run += c;
        } else {
            if (run.size() > best.size()) best = run;
            run.clear();
            inList = c == '[';
        }
    }
    if (run.size() > best.size()) best = run;
    LowerAscii(best);
    return best;
}

// The catalogue file the items are read from, as it is now: a file replaced (another inode)
// or changed (another size or time), or its write-ahead log changed, is read again. Reopening
// the same file, as every visit of a catalogue's main page does, keeps what is held.
const char* FindText(const char* s, std::size_t n, std::string_view needle) {
    const std::size_t k = needle.size();
    if (k == 0) return s;
    if (n < k) return nullptr;
    if (k == 1) return static_cast<const char*>(std::memchr(s, needle[0], n));
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i last = _mm_set1_epi8(needle[k - 1]);
    for (; i + k - 1 + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + k - 1));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        while (mask) {
            const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
            if (std::memcmp(s + i + bit + 1, needle.data() + 1, k - 2) == 0) return s + i + bit;
            mask &= mask - 1;
        }
    }
#endif
    for (; i + k <= n; ++i)
        if (s[i] == needle[0] && std::memcmp(s + i, needle.data(), k) == 0) return s + i;
    return nullptr;
}


// One word of the search: a plain word of ASCII characters is looked for as it is (in lower
// case, as the texts are held), any other through the layer's Like pattern after a look for
// its longest plain part.
struct Word {
    explicit Word(const std::string& word) : pattern("*" + word + "*") {
        plain = IsAscii(word) && !HasWildcard(word);
        needle = plain ? word : LongestLiteralRun(word);
        if (plain) LowerAscii(needle);
    }
    bool in(std::string_view text) const {
        if (!needle.empty() && !FindText(text.data(), text.size(), needle)) return false;
        return plain || pattern.matches(text);
    }
    db::LikePattern pattern;
    bool plain = false;
    std::string needle;
};

// Which of `texts` contain every word of `conditions` (one flag each). The word with the
// longest plain part leads: only the texts that hold that part are tried, found by one pass
// over all the characters instead of one look per text.
std::vector<char> TextsHolding(const DescriptionIndex::Strings& texts, const std::vector<Word>& conditions) {
    std::vector<char> holds(texts.count, 0);
    auto holdsAll = [&](std::string_view text) {
        for (const Word& w : conditions)
            if (!w.in(text)) return false;
        return true;
    };
    const Word* lead = nullptr;
    for (const Word& w : conditions)
        if (!w.needle.empty() && (!lead || w.needle.size() > lead->needle.size())) lead = &w;
    if (!lead) {
        for (std::size_t i = 0; i < texts.count; ++i) holds[i] = holdsAll(texts[i]);
        return holds;
    }
    const std::uint64_t total = texts.Size();
    const std::string_view needle = lead->needle;
    std::uint64_t from = 0;
    while (from < total) {
        const char* hit = FindText(texts.chars + from, static_cast<std::size_t>(total - from), needle);
        if (!hit) break;
        const auto at = static_cast<std::uint64_t>(hit - texts.chars);
        // The text the place is in: the first whose end lies past it.
        const auto i = static_cast<std::size_t>(std::upper_bound(texts.ends, texts.ends + texts.count, at) - texts.ends);
        if (at + needle.size() > texts.ends[i]) {
            from = at + 1;  // runs on into the next text: no find
            continue;
        }
        holds[i] = holdsAll(texts[i]);
        from = texts.ends[i];
    }
    return holds;
}

}  // namespace

bool DescriptionIndex::Holds(const db::Database& catalog) const {
    return !key_.empty() && catalog.isOpen() && key_ == FileState(catalog.path());
}

void DescriptionIndex::Take(Reading reading) {
    items_ = std::move(reading.items);
    key_ = std::move(reading.state);
    ++(reading.kept ? keptLoads_ : loads_);
}

void DescriptionIndex::Load(const db::Database& catalog) {
    key_.clear();
    const auto never = [] { return false; };
    std::optional<Reading> reading = ReadOrKeep(catalog, keptFolder_, never);
    if (!reading) {
        // The file changed while it was read: the items, read again, are held for this search
        // alone (of no one state, they are read anew at the next).
        reading.emplace();
        ReadItems(catalog, reading->items, never);
    }
    Take(std::move(*reading));
}

std::vector<std::uint32_t> DescriptionIndex::Search(const Items& items, const std::vector<std::string>& words,
                                                    const Narrowing& narrowing) {
    std::vector<Word> conditions;
    for (const std::string& w : words) {
        if (w.empty()) continue;
        conditions.emplace_back(w);
        if (!conditions.back().pattern.valid()) return {};
    }
    const std::vector<char> textHolds = TextsHolding(items.texts, conditions);
    // Items read without their keyword rows are not narrowed by them.
    const bool byValue = narrowing.value && items.keywords;
    std::vector<char> valueHolds;
    if (byValue) {
        const db::LikePattern pattern(*narrowing.value);
        if (!pattern.valid()) return {};
        valueHolds.resize(items.values.count);
        for (std::size_t v = 0; v < items.values.count; ++v) valueHolds[v] = pattern.matches(items.values[v]);
    }
    const std::uint8_t wanted = (narrowing.productsOnly ? kProduct : 0) |
                                (narrowing.ByKeywords() && items.keywords ? kKeyworded : 0);
    std::vector<std::uint32_t> found;
    for (std::size_t i = 0; i < items.count; ++i) {
        if (!textHolds[items.text[i]] || (items.kind[i] & wanted) != wanted) continue;
        if (byValue) {
            const std::uint64_t begin = i == 0 ? 0 : items.valueEnds[i - 1];
            bool any = false;
            for (std::uint64_t k = begin; k < items.valueEnds[i] && !any; ++k) any = valueHolds[items.value[k]];
            if (!any) continue;
        }
        found.push_back(static_cast<std::uint32_t>(i));
    }
    return found;
}

std::optional<DescriptionIndex::Found> DescriptionIndex::SearchCatalogue(const db::Database& catalog,
                                                                        const std::vector<std::string>& words,
                                                                        const Narrowing& narrowing,
                                                                        const std::function<bool()>& cancelled) {
    Found f;
    if (!ReadItems(catalog, f.items, cancelled, false)) return std::nullopt;
    f.found = Search(f.items, words, narrowing);
    if (!narrowing.ByKeywords() || f.found.empty()) return f;

    // The keyword rows of the finds, a run of them a statement: the finds that have rows (and,
    // for a value, one whose value matches), as the items read whole tell them.
    std::optional<db::LikePattern> pattern;
    if (narrowing.value) {
        pattern.emplace(*narrowing.value);
        if (!pattern->valid()) {
            f.found.clear();
            return f;
        }
    }
    std::vector<char> keep(f.found.size(), 0);
    std::unordered_map<long long, std::size_t> placeOf;
    for (std::size_t from = 0; from < f.found.size(); from += kFindsPerStatement) {
        const std::size_t to = std::min(f.found.size(), from + kFindsPerStatement);
        placeOf.clear();
        std::string ids = "[";
        for (std::size_t k = from; k < to; ++k) {
            const long long id = f.items.ids[f.found[k]];
            placeOf.emplace(id, k);
            if (k > from) ids += ',';
            ids += std::to_string(id);
        }
        ids += ']';
        catalog.scan("SELECT ITEM_ID, VALUE FROM KEYWORD_VALUES WHERE ITEM_ID IN (SELECT value FROM json_each(?1))",
                     {db::Value(ids)}, [&](const db::RowView& row) {
                         // Only a whole number is the id of an item.
                         if (!row.isInteger(0)) return true;
                         const auto at = placeOf.find(row.integer(0));
                         if (at == placeOf.end() || keep[at->second]) return true;
                         if (!pattern)
                             keep[at->second] = 1;
                         else if (!row.isNull(1) && pattern->matches(row.text(1)))
                             keep[at->second] = 1;
                         return true;
                     });
        if (cancelled()) return std::nullopt;
    }
    std::size_t kept = 0;
    for (std::size_t k = 0; k < f.found.size(); ++k)
        if (keep[k]) f.found[kept++] = f.found[k];
    f.found.resize(kept);
    return f;
}

std::vector<std::uint32_t> DescriptionIndex::Find(const db::Database& catalog, const std::vector<std::string>& words,
                                                  const Narrowing& narrowing) {
    if (!Holds(catalog)) Load(catalog);
    return Search(items_, words, narrowing);
}

std::vector<long long> DescriptionIndex::Match(const db::Database& catalog, const std::vector<std::string>& words) {
    std::vector<long long> ids;
    for (std::uint32_t i : Find(catalog, words, {})) ids.push_back(items_.ids[i]);
    return ids;
}

}  // namespace varnel
