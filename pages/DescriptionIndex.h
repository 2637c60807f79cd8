#pragma once
// The texts the description search reads, held in memory: for every item of the catalogue its
// titles and thumbnail description joined (TITLE_1, TITLE_2, THUMBNAIL_DESC, a missing text
// joining as empty text). Reading them from the database for every search costs a scan of the
// whole item table; the catalogue file does not change while it is open, so the texts are read
// once per catalogue file and matched here with the database layer's wildcard rules.
//
// The texts are also kept in the install folder's index folder, one file per version of the
// catalogue file (written once, by whoever read them from the database): a later opening of the
// same file maps that file instead of reading the database, which costs a few milliseconds at a
// million items. The kept file is read as untrusted input; one that does not fit is read again
// from the database and written anew.
//
// The reading starts in the background as soon as a catalogue opens (Prefetch): a job reads
// the texts through a read-only connection of its own on the same file, so the first search
// finds them ready. A search that comes while the job reads is not held up on the program's
// thread: its answer is handed over to run when the reading ends (WhenRead). A reading whose
// catalogue is closed or switched before it ends is cancelled; its result and the answer
// waiting for it are dropped.
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ports/Jobs.h"
#include "db/Database.h"

namespace varnel {

class DescriptionIndex {
public:
    DescriptionIndex() = default;
    // Cancels a reading still running; its result is dropped.
    ~DescriptionIndex();
    DescriptionIndex(const DescriptionIndex&) = delete;
    DescriptionIndex& operator=(const DescriptionIndex&) = delete;

    // The folder where the texts are kept between runs ("" keeps none).
    void KeepIn(std::string folder) { keptFolder_ = std::move(folder); }

    // Starts reading the texts of `catalog` on a worker of `jobs`. Nothing starts when the texts
    // held, or being read, are those of its file as it is now. A reading of another file (or of
    // this file as it was) is cancelled first. A closed `catalog` only cancels.
    void Prefetch(const db::Database& catalog, Jobs& jobs);
    // Cancels a reading in progress (its catalogue was closed); its result and the answer
    // waiting for it are dropped. The texts already held stay until a search finds them stale.
    void CancelReading();

    // A background reading is under way.
    bool ReadingUnderWay() const { return reading_ != nullptr; }
    // Hands `then` to the reading under way, to run on the program's thread when it has ended
    // (its texts then held, or none when it failed), in place of any answer handed to it
    // before; an empty `then` only drops that one. Without a reading under way nothing is
    // kept. A reading cancelled drops its answer unrun.
    void WhenRead(std::function<void()> then);
    // An answer waits for the reading under way.
    bool Waiting() const;

    // The ids of the items whose joined text contains every word (the Like pattern
    // "*" + word + "*" of the database layer: wildcards in a word keep their meaning, letter
    // case does not count, a malformed pattern matches nothing), in the item table's order.
    // Empty words are contained in every text. When the texts held are not those of
    // `catalog`'s file as it is now, they are read first, here (a reading under way is
    // cancelled): a caller that must not wait asks Holds and WhenRead first.
    const std::vector<long long>& Match(const db::Database& catalog, const std::vector<std::string>& words);

    // The texts held are those of `catalog`'s file as it is now.
    bool Holds(const db::Database& catalog) const;
    // How many times the texts were read whole from a catalogue file (here or in the background).
    int Loads() const;
    // How many times they were taken from a kept file instead.
    int KeptLoads() const;

    // The joined texts of a catalogue, item by item in the item table's order, ASCII letters in
    // lower case, end to end in one run of characters: text i runs from ends[i - 1] (0 for the
    // first) to ends[i]. The arrays live in `storage` (memory of their own or a mapped kept file).
    struct Texts {
        std::size_t count = 0;
        const long long* ids = nullptr;
        const std::uint64_t* ends = nullptr;
        const char* chars = nullptr;
        std::shared_ptr<const void> storage;

        std::string_view Text(std::size_t i) const {
            const std::uint64_t begin = i == 0 ? 0 : ends[i - 1];
            return {chars + begin, static_cast<std::size_t>(ends[i] - begin)};
        }
        std::uint64_t Size() const { return count == 0 ? 0 : ends[count - 1]; }
    };
    // Collects the texts as they are read.
    class TextsBuilder {
    public:
        // Adds an item whose text is `parts` joined.
        void Add(long long id, std::initializer_list<std::string_view> parts);
        void Reserve(std::size_t items);
        Texts Finish();

    private:
        std::vector<long long> ids_;
        std::vector<std::uint64_t> ends_;
        std::string chars_;
    };

    // The kept file's bytes for `texts` under `key`, and the texts that a kept file's bytes
    // hold for `key` (none when they are not such a file or of another key). `bytes` must stay
    // while the answer is used (its storage holds `holder`).
    static std::string Serialize(const Texts& texts, const std::string& key);
    static std::optional<Texts> Parse(std::string_view bytes, const std::string& key,
                                      std::shared_ptr<const void> holder);

private:
    struct Reading;

    void Load(const db::Database& catalog);
    // The texts of the catalogue file `path` in state `key`: from its kept file in `folder`
    // when there is one that fits, else read through `catalog` and kept. False when cancelled.
    template <typename Cancelled>
    static bool ReadOrKeep(const db::Database& catalog, const std::string& folder, const std::string& key,
                           Texts& out, bool& kept, Cancelled cancelled);
    // The reading `r` has ended: its texts (when it read them) become those held, and the
    // answer waiting for it runs.
    void Adopt(Reading& r);

    std::string keptFolder_;
    std::string key_;  // the catalogue file (and its state) the texts are of
    Texts texts_;
    std::vector<long long> found_;
    std::shared_ptr<Reading> reading_;
    std::shared_ptr<std::atomic<int>> loads_ = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> keptLoads_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace varnel
