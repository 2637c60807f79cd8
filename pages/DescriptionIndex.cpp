#include "pages/DescriptionIndex.h"

#include <sys/stat.h>

#include "platform/db/JetLike.h"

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
std::string KeyOf(const db::Database& catalog) {
    std::string key = catalog.path();
    for (const std::string& file : {catalog.path(), catalog.path() + "-wal"}) {
        struct stat st;
        if (::stat(file.c_str(), &st) != 0) continue;
        key += "|" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + "|" + std::to_string(st.st_size) +
               "|" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    }
    return key;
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
    bool in(const std::string& text) const {
        if (!needle.empty() && text.find(needle) == std::string::npos) return false;
        return plain || pattern.matches(text);
    }
    db::LikePattern pattern;
    bool plain = false;
    std::string needle;
};

}  // namespace

void DescriptionIndex::Load(const db::Database& catalog) {
    key_.clear();
    ids_.clear();
    texts_.clear();
    const db::Recordset rs = catalog.openSnapshot(
        "SELECT ITEM_ID, ifnull(TITLE_1, '') || ifnull(TITLE_2, '') || ifnull(THUMBNAIL_DESC, '') "
        "FROM ITEM_INFO_ROOT_VAR_GROUP ORDER BY ITEM_ID");
    ids_.reserve(static_cast<std::size_t>(rs.recordCount()));
    texts_.reserve(static_cast<std::size_t>(rs.recordCount()));
    for (long r = 0; r < rs.recordCount(); ++r) {
        ids_.push_back(rs.row(r)[0].toInt());
        texts_.push_back(rs.row(r)[1].text());
        LowerAscii(texts_.back());
    }
    key_ = KeyOf(catalog);
    ++loads_;
}

const std::vector<long long>& DescriptionIndex::Match(const db::Database& catalog,
                                                      const std::vector<std::string>& words) {
    if (key_.empty() || key_ != KeyOf(catalog)) Load(catalog);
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
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        bool all = true;
        for (const Word& w : conditions) {
            if (!w.in(texts_[i])) {
                all = false;
                break;
            }
        }
        if (all) found_.push_back(ids_[i]);
    }
    return found_;
}

}  // namespace varnel
