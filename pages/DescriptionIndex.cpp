#include "pages/DescriptionIndex.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <limits>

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

// The catalogue file the texts are read from, as it is now: a file replaced (another inode) or
// changed (another size or time), or its write-ahead log changed, is read again. Reopening the
// same file, as every visit of a catalogue's main page does, keeps the texts.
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

// How many items one statement of the reading reads: at a million items the whole table in
// one statement takes a fifth of the window's statement limit, a run of these a few hundredths.
constexpr long kTextsPerStatement = 50000;

// Reads the joined texts through `catalog` row by row, straight into the end-to-end store, in
// runs of ids that each begin after the last id read (its own statement each, so no one
// statement grows with the catalogue): false when `cancelled` said so before the end (it is
// asked every few thousand items).
template <typename Cancelled>
bool ReadTexts(const db::Database& catalog, DescriptionIndex::Texts& out, Cancelled cancelled) {
    out = {};
    DescriptionIndex::TextsBuilder texts;
    const db::Recordset count = catalog.openSnapshot("SELECT count(*) FROM ITEM_INFO_ROOT_VAR_GROUP");
    texts.Reserve(static_cast<std::size_t>(count.row(0)[0].toInt()));
    long seen = 0;
    bool stopped = false;
    long long after = std::numeric_limits<long long>::min();
    for (long run = kTextsPerStatement; run == kTextsPerStatement && !stopped;) {
        run = 0;
        catalog.scan(
            "SELECT ITEM_ID, TITLE_1, TITLE_2, THUMBNAIL_DESC FROM ITEM_INFO_ROOT_VAR_GROUP WHERE ITEM_ID > ?1 "
            "ORDER BY ITEM_ID LIMIT ?2",
            {after, kTextsPerStatement}, [&](const db::RowView& row) {
                if (++seen % 4096 == 0 && cancelled()) {
                    stopped = true;
                    return false;
                }
                // Ids that do not rise (not whole numbers) would begin the same run again.
                const long long id = row.integer(0);
                if (id <= after) {
                    run = 0;
                    return false;
                }
                after = id;
                ++run;
                texts.Add(id, {row.text(1), row.text(2), row.text(3)});
                return true;
            });
    }
    if (stopped || cancelled()) return false;
    out = texts.Finish();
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
constexpr std::uint32_t kKeptFormat = 1;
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

}  // namespace

void DescriptionIndex::TextsBuilder::Reserve(std::size_t items) {
    ids_.reserve(items);
    ends_.reserve(items);
    chars_.reserve(items * 64);
}

void DescriptionIndex::TextsBuilder::Add(long long id, std::initializer_list<std::string_view> parts) {
    const std::size_t start = chars_.size();
    for (std::string_view part : parts) chars_.append(part);
    // ASCII letters to lower case: a loop the compiler turns into vector code.
    for (char* c = chars_.data() + start; c != chars_.data() + chars_.size(); ++c) {
        const auto u = static_cast<unsigned char>(*c);
        *c = static_cast<char>(u | (static_cast<unsigned char>(u - 'A') < 26 ? 0x20 : 0));
    }
    ids_.push_back(id);
    ends_.push_back(chars_.size());
}

DescriptionIndex::Texts DescriptionIndex::TextsBuilder::Finish() {
    struct Owned {
        std::vector<long long> ids;
        std::vector<std::uint64_t> ends;
        std::string chars;
    };
    auto owned = std::make_shared<Owned>(Owned{std::move(ids_), std::move(ends_), std::move(chars_)});
    Texts t;
    t.count = owned->ids.size();
    t.ids = owned->ids.data();
    t.ends = owned->ends.data();
    t.chars = owned->chars.data();
    t.storage = owned;
    *this = {};
    return t;
}

std::string DescriptionIndex::Serialize(const Texts& texts, const std::string& key) {
    ByteWriter out;
    out.Raw(kKeptMagic.data(), kKeptMagic.size());
    out.U32(kKeptFormat);
    out.Text(key);
    // The arrays start on a multiple of 8 bytes, so that a mapped file reads them in place.
    while (out.bytes().size() % 8) out.bytes().push_back('\0');
    out.U64(texts.count);
    out.U64(texts.Size());
    out.Raw(texts.ids, texts.count * sizeof(long long));
    out.Raw(texts.ends, texts.count * sizeof(std::uint64_t));
    out.Raw(texts.chars, static_cast<std::size_t>(texts.Size()));
    return std::move(out.bytes());
}

std::optional<DescriptionIndex::Texts> DescriptionIndex::Parse(std::string_view bytes, const std::string& key,
                                                               std::shared_ptr<const void> holder) {
    ByteReader in(bytes);
    if (in.Raw(kKeptMagic.size(), 1) != kKeptMagic || in.U32() != kKeptFormat || in.Text() != key || !in.ok())
        return std::nullopt;
    const std::size_t header = bytes.size() - in.Left();
    in.Raw((8 - header % 8) % 8, 1);
    const std::uint64_t count = in.U64();
    const std::uint64_t size = in.U64();
    const std::string_view ids = in.Raw(count, sizeof(long long));
    const std::string_view ends = in.Raw(count, sizeof(std::uint64_t));
    const std::string_view chars = in.Raw(size, 1);
    if (!in.AtEnd()) return std::nullopt;
    if (reinterpret_cast<std::uintptr_t>(ids.data()) % alignof(long long) != 0) return std::nullopt;
    Texts t;
    t.count = static_cast<std::size_t>(count);
    t.ids = reinterpret_cast<const long long*>(ids.data());
    t.ends = reinterpret_cast<const std::uint64_t*>(ends.data());
    t.chars = chars.data();
    // Every text inside the characters, in order.
    std::uint64_t last = 0;
    for (std::size_t i = 0; i < t.count; ++i) {
        if (t.ends[i] < last) return std::nullopt;
        last = t.ends[i];
    }
    if (last != size) return std::nullopt;
    t.storage = std::move(holder);
    return t;
}

template <typename Cancelled>
bool DescriptionIndex::ReadOrKeep(const db::Database& catalog, const std::string& folder, const std::string& key,
                                  Texts& out, bool& kept, Cancelled cancelled) {
    kept = false;
    const std::optional<FileIdentity> identity = IdentityOf(catalog.path());
    const std::string whole = std::to_string(kKeptFormat) + "|" + key;
    std::string path;
    if (!folder.empty() && identity) {
        path = KeptFilePath(folder, kKeptKind, catalog.path(), *identity, whole);
        if (std::shared_ptr<const KeptMapping> mapped = MapKeptFile(path, kMaxKeptBytes, false)) {
            if (std::optional<Texts> texts = Parse(mapped->bytes(), whole, mapped)) {
                out = std::move(*texts);
                kept = true;
                return true;
            }
        }
    }
    if (!ReadTexts(catalog, out, cancelled)) return false;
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
    Texts texts;
    std::string readKey;  // the file state the texts were read from

    // Only the program's thread reads and writes these. `dropped`: the index no longer wants
    // the result (switched, closed, destroyed, or already taken).
    bool dropped = false;
    std::shared_ptr<Job> job;
    std::function<void()> then;  // the answer waiting for the reading

    // The job's work: reads through a read-only connection of its own, never the program's.
    void Work(JobControl& control) {
        if (control.Cancelled()) return;
        Texts found;
        std::string before;
        bool ok = false;
        bool kept = false;
        try {
            before = KeyOf(path);
            const db::Database own = db::Database::open(path, db::OpenMode::ReadOnly);
            ok = ReadOrKeep(own, keptFolder, before, found, kept, [&] { return control.Cancelled(); });
            // A file replaced while it was read gives texts of no one state.
            ok = ok && KeyOf(path) == before;
        } catch (...) {
            ok = false;
        }
        if (!ok) return;
        ++*(kept ? keptLoads : loads);
        texts = std::move(found);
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
        texts_ = std::move(r.texts);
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
    ReadOrKeep(catalog, keptFolder_, key, texts_, kept, [] { return false; });
    key_ = key;
    ++*(kept ? keptLoads_ : loads_);
}

const std::vector<long long>& DescriptionIndex::Match(const db::Database& catalog,
                                                      const std::vector<std::string>& words) {
    if (!Holds(catalog)) {
        CancelReading();
        Load(catalog);
    }
    std::vector<Word> conditions;
    for (const std::string& w : words) {
        if (w.empty()) continue;
        conditions.emplace_back(w);
        if (!conditions.back().pattern.valid()) {
            found_.clear();
            return found_;
        }
    }
    found_.clear();
    auto holdsAll = [&](std::string_view text) {
        for (const Word& w : conditions)
            if (!w.in(text)) return false;
        return true;
    };
    // The word with the longest plain part leads: only the texts that hold that part are
    // tried, found by one pass over all the characters instead of one look per text.
    const Word* lead = nullptr;
    for (const Word& w : conditions)
        if (!w.needle.empty() && (!lead || w.needle.size() > lead->needle.size())) lead = &w;
    if (!lead) {
        for (std::size_t i = 0; i < texts_.count; ++i)
            if (holdsAll(texts_.Text(i))) found_.push_back(texts_.ids[i]);
        return found_;
    }
    const std::uint64_t total = texts_.Size();
    const std::string_view needle = lead->needle;
    std::uint64_t from = 0;
    while (from < total) {
        const char* hit = FindText(texts_.chars + from, static_cast<std::size_t>(total - from), needle);
        if (!hit) break;
        const auto at = static_cast<std::uint64_t>(hit - texts_.chars);
        // The text the place is in: the first whose end lies past it.
        const std::size_t i = static_cast<std::size_t>(std::upper_bound(texts_.ends, texts_.ends + texts_.count, at) - texts_.ends);
        if (at + needle.size() > texts_.ends[i]) {
            from = at + 1;  // runs on into the next text: no find
            continue;
        }
        if (holdsAll(texts_.Text(i))) found_.push_back(texts_.ids[i]);
        from = texts_.ends[i];
    }
    return found_;
}

}  // namespace varnel
