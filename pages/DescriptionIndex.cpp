#include "pages/DescriptionIndex.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <thread>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "db/JetLike.h"
#include "toolbox/KeptFile.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace varnel {

namespace {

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

// The item type of a product, compared as the catalogue's item type column compares (ASCII
// letters in any case).
bool IsProductType(std::string_view type) {
    constexpr std::string_view kProductType = "root/var";
    if (type.size() != kProductType.size()) return false;
    for (std::size_t i = 0; i < type.size(); ++i) {
        char c = type[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kProductType[i]) return false;
    }
    return true;
}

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
std::string KeyOf(const std::string& path) {
    std::string key = path;
    for (const std::string& file : {path, path + "-wal"}) {
        struct stat st;
        if (::stat(file.c_str(), &st) != 0) continue;
        key += "|" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + "|" + std::to_string(st.st_size) +
               "|" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    }
    return key;
}

// A run of texts held once each, as they are added.
class DistinctStrings {
public:
    // The number of `text`, added when new.
    std::uint32_t Of(std::string_view text) {
        const auto found = numbers_.find(text);
        if (found != numbers_.end()) return found->second;
        const auto n = static_cast<std::uint32_t>(ends_.size());
        chars_.append(text);
        ends_.push_back(chars_.size());
        numbers_.emplace(std::string(text), n);
        return n;
    }
    std::size_t size() const { return ends_.size(); }
    std::string_view operator[](std::size_t i) const {
        const std::uint64_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(chars_).substr(begin, ends_[i] - begin);
    }
    std::vector<std::uint64_t>& ends() { return ends_; }
    std::string& chars() { return chars_; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> numbers_;
    std::vector<std::uint64_t> ends_;
    std::string chars_;
};

// How many items one statement of the reading reads: at a million items the whole item table
// in one statement takes a fifth of the window's statement limit, a run of these a few
// hundredths; the keyword rows (about ten an item) in shorter runs.
constexpr long kItemsPerStatement = 20000;
constexpr std::size_t kKeywordItemsPerStatement = 5000;
// The keyword rows, ten times as many as the items, are read in parts side by side, each
// through a connection of its own: a part for this many items, at most four, and no more than
// half the machine's cores.
constexpr std::size_t kItemsPerKeywordPart = 50000;
constexpr std::size_t kMostKeywordParts = 4;
// How much lower than the program's the priority of a part's own thread is (a nice value).
constexpr int kPartNiceness = 10;

// The largest catalogue order that a double (the order the regrouping compares) tells apart
// from its neighbours.
constexpr long long kPlainOrderLimit = 1LL << 53;

// The keyword rows of the items at positions [from, to) of the catalogue's items: for each
// whether it has rows, and its values that are not Null, each once, numbered in the part's own
// `distinct`.
struct KeywordPart {
    std::size_t from = 0, to = 0;
    std::vector<std::uint8_t> keyworded;  // one for each item of the part
    std::vector<std::uint64_t> ends;      // one for each item: where its values end in `values`
    std::vector<std::uint32_t> values;
    DistinctStrings distinct;
};

// Reads `part` through `catalog`, in runs of items (a statement each); `ids` are the items' ids,
// rising. Stops early when `stop()` says so (it is asked every few thousand rows).
template <typename Stop>
void ReadKeywords(const db::Database& catalog, const std::vector<long long>& ids, KeywordPart& part, Stop stop) {
    const std::size_t count = part.to - part.from;
    part.keyworded.assign(count, 0);
    part.ends.reserve(count);
    long seen = 0;
    for (std::size_t from = part.from; from < part.to; from += kKeywordItemsPerStatement) {
        const std::size_t to = std::min(part.to, from + kKeywordItemsPerStatement);
        std::size_t at = from;
        catalog.scan(
            "SELECT ITEM_ID, VALUE FROM KEYWORD_VALUES WHERE ITEM_ID >= ?1 AND ITEM_ID <= ?2 ORDER BY ITEM_ID",
            {ids[from], ids[to - 1]}, [&](const db::RowView& row) {
                if (++seen % 4096 == 0 && stop()) return false;
                // Only a whole number is the id of an item.
                if (!row.isInteger(0)) return true;
                const long long id = row.integer(0);
                while (at < to && ids[at] < id) ++at;
                if (at == to || ids[at] != id) return true;
                // The values of the items before it are complete.
                const std::size_t item = at - part.from;
                while (part.ends.size() < item) part.ends.push_back(part.values.size());
                part.keyworded[item] = 1;
                if (row.isNull(1)) return true;
                const std::uint32_t v = part.distinct.Of(row.text(1));
                const std::size_t begin = part.ends.empty() ? 0 : part.ends.back();
                if (std::find(part.values.begin() + static_cast<std::ptrdiff_t>(begin), part.values.end(), v) ==
                    part.values.end())
                    part.values.push_back(v);
                return true;
            });
        if (stop()) return;
    }
    while (part.ends.size() < count) part.ends.push_back(part.values.size());
}

// Reads the items through `catalog` row by row, straight into the builder: the item table in
// runs of ids that each begin after the last id read (a statement each, so no one statement
// grows with the catalogue), then the keyword rows of runs of items, in parts side by side.
// False when `cancelled` said so before the end (it is asked every few thousand rows, from
// every part). A part that fails throws its failure here.
template <typename Cancelled>
bool ReadItems(const db::Database& catalog, DescriptionIndex::Items& out, Cancelled cancelled) {
    out = {};
    DescriptionIndex::ItemsBuilder items;
    std::vector<long long> ids;
    const db::Recordset count = catalog.openSnapshot("SELECT count(*) FROM ITEM_INFO_ROOT_VAR_GROUP");
    const auto expected = static_cast<std::size_t>(std::max<long long>(0, count.row(0)[0].toInt()));
    items.Reserve(expected);
    ids.reserve(expected);
    std::atomic<bool> stopped = false;
    auto stop = [&] {
        if (!stopped && cancelled()) stopped = true;
        return stopped.load();
    };
    long seen = 0;
    long long after = std::numeric_limits<long long>::min();
    for (long run = kItemsPerStatement; run == kItemsPerStatement && !stopped;) {
        run = 0;
        catalog.scan(
            "SELECT ITEM_ID, TITLE_1, TITLE_2, THUMBNAIL_DESC, CAT_ORDER, IMAGE, ITEM_TYPE "
            "FROM ITEM_INFO_ROOT_VAR_GROUP WHERE ITEM_ID > ?1 ORDER BY ITEM_ID LIMIT ?2",
            {after, kItemsPerStatement}, [&](const db::RowView& row) {
                if (++seen % 4096 == 0 && stop()) return false;
                // Ids that do not rise (not whole numbers) would begin the same run again.
                const long long id = row.integer(0);
                if (id <= after) {
                    run = 0;
                    return false;
                }
                after = id;
                ++run;
                const long long order = row.isInteger(4) ? row.integer(4) : 0;
                const bool plainOrder = row.isInteger(4) && order <= kPlainOrderLimit && order >= -kPlainOrderLimit;
                std::optional<std::string_view> picture;
                if (!row.isNull(5)) picture = row.text(5);
                items.Add(id, {row.text(1), row.text(2), row.text(3)}, order, plainOrder, picture,
                          row.isNull(5) || row.isText(5), row.isText(6) && IsProductType(row.text(6)));
                ids.push_back(id);
                return true;
            });
    }
    if (stopped) return false;

    // The keyword rows in parts: the first through `catalog` here, the others each on a thread
    // and a connection of its own.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t partCount = std::clamp<std::size_t>(
        std::min({(ids.size() + kItemsPerKeywordPart - 1) / kItemsPerKeywordPart, cores / 2, kMostKeywordParts}), 1,
        kMostKeywordParts);
    std::vector<KeywordPart> parts(partCount);
    for (std::size_t k = 0; k < partCount; ++k) {
        parts[k].from = ids.size() * k / partCount;
        parts[k].to = ids.size() * (k + 1) / partCount;
    }
    std::vector<std::exception_ptr> failures(partCount);
    std::vector<std::thread> threads;
    for (std::size_t k = 1; k < partCount; ++k) {
        threads.emplace_back([&, k] {
            // Below the program's priority: the parts side by side must not take the processor
            // from the window's thread. (Their statements are short runs, far from the limit
            // even when the machine is busy.)
            ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kPartNiceness);
            try {
                const db::Database own = db::Database::open(catalog.path(), db::OpenMode::ReadOnly);
                ReadKeywords(own, ids, parts[k], stop);
            } catch (...) {
                failures[k] = std::current_exception();
                stopped = true;
            }
        });
    }
    try {
        ReadKeywords(catalog, ids, parts[0], stop);
    } catch (...) {
        failures[0] = std::current_exception();
        stopped = true;
    }
    for (std::thread& t : threads) t.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    if (stopped || cancelled()) return false;

    // The parts in turn, their values numbered among all the catalogue's values.
    for (KeywordPart& part : parts) {
        std::vector<std::uint32_t> number(part.distinct.size());
        for (std::size_t v = 0; v < number.size(); ++v) number[v] = items.Value(part.distinct[v]);
        for (std::uint32_t& v : part.values) v = number[v];
        items.Keywords(part.from, part.keyworded, part.ends, part.values);
    }
    out = items.Finish();
    return true;
}

// Where `needle` (two characters or more) first stands in `n` characters at `s`, or null.
// Sixteen places are tried at once on the needle's first and last characters; only where
// both agree is the rest compared.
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

constexpr std::string_view kKeptKind = "description";
constexpr std::string_view kKeptMagic = "VARNEL-DESC-TXT1";  // 16 characters
constexpr std::uint32_t kKeptFormat = 2;
constexpr std::uint64_t kMaxKeptBytes = std::uint64_t{1} << 36;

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

// A run of texts whose ends are checked: each end at or after the one before, the last the
// characters' size.
bool EndsHold(const std::uint64_t* ends, std::uint64_t count, std::uint64_t size) {
    std::uint64_t last = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (ends[i] < last) return false;
        last = ends[i];
    }
    return last == size;
}

}  // namespace

struct DescriptionIndex::ItemsBuilder::Distinct {
    DistinctStrings texts, pictures, values;
};

void DescriptionIndex::ItemsBuilder::Reserve(std::size_t items) {
    ids_.reserve(items);
    order_.reserve(items);
    text_.reserve(items);
    picture_.reserve(items);
    kind_.reserve(items);
}

void DescriptionIndex::ItemsBuilder::Add(long long id, std::initializer_list<std::string_view> parts, long long order,
                                         bool plainOrder, std::optional<std::string_view> picture, bool plainPicture,
                                         bool product) {
    if (!distinct_) distinct_ = std::make_shared<Distinct>();
    scratch_.clear();
    for (std::string_view part : parts) scratch_.append(part);
    // ASCII letters to lower case: a loop the compiler turns into vector code.
    for (char& c : scratch_) {
        const auto u = static_cast<unsigned char>(c);
        c = static_cast<char>(u | (static_cast<unsigned char>(u - 'A') < 26 ? 0x20 : 0));
    }
    ids_.push_back(id);
    order_.push_back(plainOrder ? order : 0);
    text_.push_back(distinct_->texts.Of(scratch_));
    picture_.push_back(picture ? distinct_->pictures.Of(*picture) : kNoPicture);
    kind_.push_back(product ? kProduct : 0);
    plainOrder_ = plainOrder_ && plainOrder && plainPicture;
}

std::uint32_t DescriptionIndex::ItemsBuilder::Value(std::string_view value) {
    if (!distinct_) distinct_ = std::make_shared<Distinct>();
    return distinct_->values.Of(value);
}

void DescriptionIndex::ItemsBuilder::Keywords(std::size_t from, const std::vector<std::uint8_t>& keyworded,
                                              const std::vector<std::uint64_t>& ends,
                                              const std::vector<std::uint32_t>& values) {
    if (from < valueEnds_.size() || from + keyworded.size() > ids_.size() || ends.size() != keyworded.size()) return;
    while (valueEnds_.size() < from) valueEnds_.push_back(value_.size());
    const std::uint64_t base = value_.size();
    value_.insert(value_.end(), values.begin(), values.end());
    for (std::size_t i = 0; i < keyworded.size(); ++i) {
        valueEnds_.push_back(base + ends[i]);
        if (keyworded[i]) kind_[from + i] |= kKeyworded;
    }
}

DescriptionIndex::Items DescriptionIndex::ItemsBuilder::Finish() {
    if (!distinct_) distinct_ = std::make_shared<Distinct>();
    while (valueEnds_.size() < ids_.size()) valueEnds_.push_back(value_.size());
    struct Owned {
        std::vector<long long> ids, order;
        std::vector<std::uint32_t> text, picture, value;
        std::vector<std::uint8_t> kind;
        std::vector<std::uint64_t> valueEnds;
        std::shared_ptr<Distinct> distinct;
    };
    auto owned = std::make_shared<Owned>(Owned{std::move(ids_), std::move(order_), std::move(text_),
                                               std::move(picture_), std::move(value_), std::move(kind_),
                                               std::move(valueEnds_), std::move(distinct_)});
    auto strings = [](DistinctStrings& s) {
        return Strings{s.ends().size(), s.ends().data(), s.chars().data()};
    };
    Items items;
    items.count = owned->ids.size();
    items.ids = owned->ids.data();
    items.text = owned->text.data();
    items.picture = owned->picture.data();
    items.order = owned->order.data();
    items.kind = owned->kind.data();
    items.valueEnds = owned->valueEnds.data();
    items.value = owned->value.data();
    items.texts = strings(owned->distinct->texts);
    items.pictures = strings(owned->distinct->pictures);
    items.values = strings(owned->distinct->values);
    items.plainOrder = plainOrder_;
    items.storage = owned;
    *this = {};
    return items;
}

std::string DescriptionIndex::Serialize(const Items& items, const std::string& key) {
    ByteWriter out;
    out.Raw(kKeptMagic.data(), kKeptMagic.size());
    out.U32(kKeptFormat);
    out.Text(key);
    // The arrays start on a multiple of 8 bytes, so that a mapped file reads them in place: the
    // 8-byte arrays first, then the 4-byte ones, then the bytes.
    while (out.bytes().size() % 8) out.bytes().push_back('\0');
    const std::uint64_t entries = items.count == 0 ? 0 : items.valueEnds[items.count - 1];
    auto raw = [&](const void* data, std::size_t size) {
        if (size > 0) out.Raw(data, size);
    };
    for (std::uint64_t n : {std::uint64_t{items.count}, std::uint64_t{items.texts.count}, items.texts.Size(),
                            std::uint64_t{items.pictures.count}, items.pictures.Size(),
                            std::uint64_t{items.values.count}, items.values.Size(), entries,
                            std::uint64_t{items.plainOrder ? 1u : 0u}})
        out.U64(n);
    raw(items.ids, items.count * sizeof(long long));
    raw(items.order, items.count * sizeof(long long));
    raw(items.valueEnds, items.count * sizeof(std::uint64_t));
    raw(items.texts.ends, items.texts.count * sizeof(std::uint64_t));
    raw(items.pictures.ends, items.pictures.count * sizeof(std::uint64_t));
    raw(items.values.ends, items.values.count * sizeof(std::uint64_t));
    raw(items.text, items.count * sizeof(std::uint32_t));
    raw(items.picture, items.count * sizeof(std::uint32_t));
    raw(items.value, static_cast<std::size_t>(entries) * sizeof(std::uint32_t));
    raw(items.kind, items.count);
    raw(items.texts.chars, static_cast<std::size_t>(items.texts.Size()));
    raw(items.pictures.chars, static_cast<std::size_t>(items.pictures.Size()));
    raw(items.values.chars, static_cast<std::size_t>(items.values.Size()));
    return std::move(out.bytes());
}

std::optional<DescriptionIndex::Items> DescriptionIndex::Parse(std::string_view bytes, const std::string& key,
                                                               std::shared_ptr<const void> holder) {
    ByteReader in(bytes);
    if (in.Raw(kKeptMagic.size(), 1) != kKeptMagic || in.U32() != kKeptFormat || in.Text() != key || !in.ok())
        return std::nullopt;
    const std::size_t header = bytes.size() - in.Left();
    in.Raw((8 - header % 8) % 8, 1);
    const std::uint64_t count = in.U64();
    const std::uint64_t texts = in.U64(), textChars = in.U64();
    const std::uint64_t pictures = in.U64(), pictureChars = in.U64();
    const std::uint64_t values = in.U64(), valueChars = in.U64();
    const std::uint64_t entries = in.U64();
    const std::uint64_t plainOrder = in.U64();
    const std::string_view ids = in.Raw(count, sizeof(long long));
    const std::string_view order = in.Raw(count, sizeof(long long));
    const std::string_view valueEnds = in.Raw(count, sizeof(std::uint64_t));
    const std::string_view textEnds = in.Raw(texts, sizeof(std::uint64_t));
    const std::string_view pictureEnds = in.Raw(pictures, sizeof(std::uint64_t));
    const std::string_view valueTextEnds = in.Raw(values, sizeof(std::uint64_t));
    const std::string_view text = in.Raw(count, sizeof(std::uint32_t));
    const std::string_view picture = in.Raw(count, sizeof(std::uint32_t));
    const std::string_view value = in.Raw(entries, sizeof(std::uint32_t));
    const std::string_view kind = in.Raw(count, 1);
    const std::string_view textText = in.Raw(textChars, 1);
    const std::string_view pictureText = in.Raw(pictureChars, 1);
    const std::string_view valueText = in.Raw(valueChars, 1);
    if (!in.AtEnd() || plainOrder > 1) return std::nullopt;
    // The numbers index 32-bit arrays; the 8-byte arrays stand on a multiple of 8.
    if (texts > kNoPicture || pictures >= kNoPicture || values > kNoPicture) return std::nullopt;
    if (reinterpret_cast<std::uintptr_t>(ids.data()) % alignof(long long) != 0) return std::nullopt;

    Items t;
    t.count = static_cast<std::size_t>(count);
    t.ids = reinterpret_cast<const long long*>(ids.data());
    t.order = reinterpret_cast<const long long*>(order.data());
    t.valueEnds = reinterpret_cast<const std::uint64_t*>(valueEnds.data());
    t.text = reinterpret_cast<const std::uint32_t*>(text.data());
    t.picture = reinterpret_cast<const std::uint32_t*>(picture.data());
    t.value = reinterpret_cast<const std::uint32_t*>(value.data());
    t.kind = reinterpret_cast<const std::uint8_t*>(kind.data());
    t.texts = {static_cast<std::size_t>(texts), reinterpret_cast<const std::uint64_t*>(textEnds.data()),
               textText.data()};
    t.pictures = {static_cast<std::size_t>(pictures), reinterpret_cast<const std::uint64_t*>(pictureEnds.data()),
                  pictureText.data()};
    t.values = {static_cast<std::size_t>(values), reinterpret_cast<const std::uint64_t*>(valueTextEnds.data()),
                valueText.data()};
    t.plainOrder = plainOrder == 1;

    // Every text inside its characters, in order; every number of an item inside what it
    // numbers; ids rising; each item's values inside the values, in order.
    if (!EndsHold(t.texts.ends, texts, textChars) || !EndsHold(t.pictures.ends, pictures, pictureChars) ||
        !EndsHold(t.values.ends, values, valueChars) || !EndsHold(t.valueEnds, count, entries))
        return std::nullopt;
    for (std::size_t i = 0; i < t.count; ++i) {
        if (i > 0 && t.ids[i] <= t.ids[i - 1]) return std::nullopt;
        if (t.text[i] >= texts || (t.picture[i] >= pictures && t.picture[i] != kNoPicture)) return std::nullopt;
        if (t.kind[i] & ~(kProduct | kKeyworded)) return std::nullopt;
    }
    for (std::uint64_t k = 0; k < entries; ++k)
        if (t.value[k] >= values) return std::nullopt;
    t.storage = std::move(holder);
    return t;
}

template <typename Cancelled>
bool DescriptionIndex::ReadOrKeep(const db::Database& catalog, const std::string& folder, const std::string& key,
                                  Items& out, bool& kept, Cancelled cancelled) {
    kept = false;
    const std::optional<FileIdentity> identity = IdentityOf(catalog.path());
    const std::string whole = std::to_string(kKeptFormat) + "|" + key;
    std::string path;
    if (!folder.empty() && identity) {
        path = KeptFilePath(folder, kKeptKind, catalog.path(), *identity, whole);
        if (std::shared_ptr<const KeptMapping> mapped = MapKeptFile(path, kMaxKeptBytes, false)) {
            if (std::optional<Items> items = Parse(mapped->bytes(), whole, mapped)) {
                out = std::move(*items);
                kept = true;
                return true;
            }
        }
    }
    if (!ReadItems(catalog, out, cancelled)) return false;
    if (!path.empty() && KeyOf(catalog.path()) == key) WriteKeptFile(path, kKeptKind, Serialize(out, whole));
    return true;
}

// A background reading of one catalogue file, shared by the index (on the program's thread) and
// its job (on a worker). The worker writes the result; the program's thread reads it only in
// the job's completion, which runs after the work has returned.
struct DescriptionIndex::Reading {
    std::string path;
    std::string key;  // the file state the reading was started for
    std::string keptFolder;
    std::shared_ptr<std::atomic<int>> loads;
    std::shared_ptr<std::atomic<int>> keptLoads;

    // The result, written by the work.
    bool read = false;
    Items items;
    std::string readKey;  // the file state the items were read from

    // Only the program's thread reads and writes these. `dropped`: the index no longer wants
    // the result (switched, closed, destroyed, or already taken).
    bool dropped = false;
    std::shared_ptr<Job> job;
    std::function<void()> then;  // the answer waiting for the reading

    // The job's work: reads through a read-only connection of its own, never the program's.
    void Work(JobControl& control) {
        if (control.Cancelled()) return;
        Items found;
        std::string before;
        bool ok = false;
        bool kept = false;
        try {
            before = KeyOf(path);
            const db::Database own = db::Database::open(path, db::OpenMode::ReadOnly);
            ok = ReadOrKeep(own, keptFolder, before, found, kept, [&] { return control.Cancelled(); });
            // A file replaced while it was read gives items of no one state.
            ok = ok && KeyOf(path) == before;
        } catch (...) {
            ok = false;
        }
        if (!ok) return;
        ++*(kept ? keptLoads : loads);
        items = std::move(found);
        readKey = std::move(before);
        read = true;
    }
};

DescriptionIndex::~DescriptionIndex() { CancelReading(); }

int DescriptionIndex::Loads() const { return *loads_; }

int DescriptionIndex::KeptLoads() const { return *keptLoads_; }

bool DescriptionIndex::Holds(const db::Database& catalog) const {
    return !key_.empty() && catalog.isOpen() && key_ == KeyOf(catalog.path());
}

void DescriptionIndex::CancelReading() {
    if (!reading_) return;
    reading_->dropped = true;
    reading_->then = nullptr;
    // The job's completion holds the reading: the reading lets the job go, or the two would
    // keep each other.
    if (std::shared_ptr<Job> job = std::move(reading_->job)) job->Cancel();
    reading_.reset();
}

void DescriptionIndex::WhenRead(std::function<void()> then) {
    if (reading_) reading_->then = std::move(then);
}

bool DescriptionIndex::Waiting() const { return reading_ && reading_->then; }

void DescriptionIndex::Prefetch(const db::Database& catalog, Jobs& jobs) {
    if (!catalog.isOpen()) {
        CancelReading();
        return;
    }
    const std::string key = KeyOf(catalog.path());
    if (key == key_) {
        CancelReading();
        return;
    }
    if (reading_ && reading_->key == key) return;
    CancelReading();
    auto r = std::make_shared<Reading>();
    r->path = catalog.path();
    r->key = key;
    r->keptFolder = keptFolder_;
    r->loads = loads_;
    r->keptLoads = keptLoads_;
    reading_ = r;
    // The completion runs on the program's thread; a reading dropped by then (the index may be
    // gone) leaves everything alone. The job has ended: the reading lets it go.
    r->job = jobs.Start([r](JobControl& control) { r->Work(control); },
                        [this, r] {
                            r->job.reset();
                            if (r->dropped) return;
                            Adopt(*r);
                        });
}

void DescriptionIndex::Adopt(Reading& r) {
    if (r.read) {
        items_ = std::move(r.items);
        key_ = r.readKey;
    }
    const std::function<void()> then = std::move(r.then);
    CancelReading();
    if (then) then();
}

void DescriptionIndex::Load(const db::Database& catalog) {
    key_.clear();
    const std::string key = KeyOf(catalog.path());
    bool kept = false;
    ReadOrKeep(catalog, keptFolder_, key, items_, kept, [] { return false; });
    key_ = key;
    ++*(kept ? keptLoads_ : loads_);
}

std::vector<std::uint32_t> DescriptionIndex::Find(const db::Database& catalog, const std::vector<std::string>& words,
                                                  const Narrowing& narrowing) {
    if (!Holds(catalog)) {
        CancelReading();
        Load(catalog);
    }
    std::vector<Word> conditions;
    for (const std::string& w : words) {
        if (w.empty()) continue;
        conditions.emplace_back(w);
        if (!conditions.back().pattern.valid()) return {};
    }
    const std::vector<char> textHolds = TextsHolding(items_.texts, conditions);
    std::vector<char> valueHolds;
    if (narrowing.value) {
        const db::LikePattern pattern(*narrowing.value);
        if (!pattern.valid()) return {};
        valueHolds.resize(items_.values.count);
        for (std::size_t v = 0; v < items_.values.count; ++v) valueHolds[v] = pattern.matches(items_.values[v]);
    }
    const std::uint8_t wanted = (narrowing.productsOnly ? kProduct : 0) |
                                (narrowing.keyworded || narrowing.value ? kKeyworded : 0);
    std::vector<std::uint32_t> found;
    for (std::size_t i = 0; i < items_.count; ++i) {
        if (!textHolds[items_.text[i]] || (items_.kind[i] & wanted) != wanted) continue;
        if (narrowing.value) {
            const std::uint64_t begin = i == 0 ? 0 : items_.valueEnds[i - 1];
            bool any = false;
            for (std::uint64_t k = begin; k < items_.valueEnds[i] && !any; ++k) any = valueHolds[items_.value[k]];
            if (!any) continue;
        }
        found.push_back(static_cast<std::uint32_t>(i));
    }
    return found;
}

std::vector<long long> DescriptionIndex::Match(const db::Database& catalog, const std::vector<std::string>& words) {
    std::vector<long long> ids;
    for (std::uint32_t i : Find(catalog, words, {})) ids.push_back(items_.ids[i]);
    return ids;
}

}  // namespace varnel
