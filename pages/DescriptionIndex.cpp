#include "pages/DescriptionIndex.h"

#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "db/JetLike.h"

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

// Reads the joined texts through `catalog` row by row, straight into the end-to-end store:
// false when `cancelled` said so before the end (it is asked every few thousand items).
template <typename Cancelled>
bool ReadTexts(const db::Database& catalog, DescriptionIndex::Texts& out, Cancelled cancelled) {
    out = {};
    const db::Recordset count = catalog.openSnapshot("SELECT count(*) FROM ITEM_INFO_ROOT_VAR_GROUP");
    const auto items = static_cast<std::size_t>(count.row(0)[0].toInt());
    out.ids.reserve(items);
    out.texts.reserve(items);
    long seen = 0;
    bool stopped = false;
    catalog.scan(
        "SELECT ITEM_ID, TITLE_1, TITLE_2, THUMBNAIL_DESC FROM ITEM_INFO_ROOT_VAR_GROUP ORDER BY ITEM_ID", {},
        [&](const db::RowView& row) {
            if (++seen % 4096 == 0 && cancelled()) {
                stopped = true;
                return false;
            }
            out.Add(row.integer(0), {row.text(1), row.text(2), row.text(3)});
            return true;
        });
    return !stopped && !cancelled();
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
        if (!needle.empty() && text.find(needle) == std::string::npos) return false;
        return plain || pattern.matches(text);
    }
    db::LikePattern pattern;
    bool plain = false;
    std::string needle;
};

}  // namespace

void DescriptionIndex::Texts::Add(long long id, std::initializer_list<std::string_view> parts) {
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    if (size > room) {
        room = std::max(kBlock, size);
        blocks.push_back(std::make_unique_for_overwrite<char[]>(room));
        next = blocks.back().get();
    }
    char* to = next;
    for (std::string_view part : parts) {
        if (!part.empty()) std::memcpy(to, part.data(), part.size());
        to += part.size();
    }
    // ASCII letters to lower case: a loop the compiler turns into vector code.
    for (char* c = next; c != to; ++c) {
        const auto u = static_cast<unsigned char>(*c);
        *c = static_cast<char>(u | (static_cast<unsigned char>(u - 'A') < 26 ? 0x20 : 0));
    }
    ids.push_back(id);
    texts.emplace_back(next, size);
    next = to;
    room -= size;
}

// A background reading of one catalogue file, shared by the index (on the program's thread) and
// its job (on a worker). The stage moves Waiting -> Reading -> Read or Failed on the worker, or
// Waiting -> TakenOver when a search came first and read the texts itself.
struct DescriptionIndex::Reading {
    enum class Stage { Waiting, Reading, Read, Failed, TakenOver };

    std::string path;
    std::string key;  // the file state the reading was started for
    std::shared_ptr<std::atomic<int>> loads;

    std::mutex lock;
    std::condition_variable changed;
    Stage stage = Stage::Waiting;
    Texts texts;
    std::string readKey;  // the file state the texts were read from

    // The index no longer wants the result (switched, closed, destroyed, or already taken);
    // only the program's thread reads and writes it.
    bool dropped = false;
    std::shared_ptr<Job> job;

    // The job's work: reads through a read-only connection of its own, never the program's.
    void Work(JobControl& control) {
        {
            std::lock_guard<std::mutex> hold(lock);
            if (stage != Stage::Waiting) return;
            stage = Stage::Reading;
        }
        Texts read;
        std::string before;
        bool ok = false;
        try {
            before = KeyOf(path);
            const db::Database own = db::Database::open(path, db::OpenMode::ReadOnly);
            ok = ReadTexts(own, read, [&] { return control.Cancelled(); });
            // A file replaced while it was read gives texts of no one state.
            ok = ok && KeyOf(path) == before;
        } catch (...) {
            ok = false;
        }
        if (ok) ++*loads;
        {
            std::lock_guard<std::mutex> hold(lock);
            if (ok) {
                texts = std::move(read);
                readKey = std::move(before);
            }
            stage = ok ? Stage::Read : Stage::Failed;
        }
        changed.notify_all();
    }
};

DescriptionIndex::~DescriptionIndex() { CancelReading(); }

int DescriptionIndex::Loads() const { return *loads_; }

bool DescriptionIndex::Holds(const db::Database& catalog) const {
    return !key_.empty() && catalog.isOpen() && key_ == KeyOf(catalog.path());
}

void DescriptionIndex::CancelReading() {
    if (!reading_) return;
    reading_->dropped = true;
    if (reading_->job) reading_->job->Cancel();
    reading_.reset();
}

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
    r->loads = loads_;
    reading_ = r;
    // The completion runs on the program's thread; a reading dropped by then (the index may be
    // gone) leaves everything alone.
    r->job = jobs.Start([r](JobControl& control) { r->Work(control); },
                        [this, r] {
                            if (r->dropped) return;
                            Adopt(*r);
                        });
}

void DescriptionIndex::Adopt(Reading& r) {
    {
        std::lock_guard<std::mutex> hold(r.lock);
        if (r.stage == Reading::Stage::Read) {
            texts_ = std::move(r.texts);
            key_ = r.readKey;
        }
    }
    CancelReading();
}

bool DescriptionIndex::TakeReading(const std::string& key) {
    if (!reading_ || reading_->key != key) {
        CancelReading();
        return false;
    }
    Reading& r = *reading_;
    {
        std::unique_lock<std::mutex> hold(r.lock);
        if (r.stage == Reading::Stage::Waiting) {
            // The job has not started: the search reads the texts itself and the job finds
            // nothing left to do.
            r.stage = Reading::Stage::TakenOver;
            hold.unlock();
            CancelReading();
            return false;
        }
        // Only for what is left of the reading.
        r.changed.wait(hold, [&] { return r.stage != Reading::Stage::Reading; });
        if (r.stage != Reading::Stage::Read || r.readKey != key) {
            hold.unlock();
            CancelReading();
            return false;
        }
    }
    Adopt(r);
    return true;
}

void DescriptionIndex::Load(const db::Database& catalog) {
    key_.clear();
    const std::string key = KeyOf(catalog.path());
    ReadTexts(catalog, texts_, [] { return false; });
    key_ = key;
    ++*loads_;
}

const std::vector<long long>& DescriptionIndex::Match(const db::Database& catalog,
                                                      const std::vector<std::string>& words) {
    const std::string key = KeyOf(catalog.path());
    if (key_.empty() || key_ != key) {
        if (!TakeReading(key)) Load(catalog);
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
    for (std::size_t i = 0; i < texts_.ids.size(); ++i) {
        bool all = true;
        for (const Word& w : conditions) {
            if (!w.in(texts_.texts[i])) {
                all = false;
                break;
            }
        }
        if (all) found_.push_back(texts_.ids[i]);
    }
    return found_;
}

}  // namespace varnel
