#pragma once
// The texts the description search reads, held in memory: for every item of the catalogue its
// titles and thumbnail description joined (TITLE_1, TITLE_2, THUMBNAIL_DESC, a missing text
// joining as empty text). Reading them from the database for every search costs a scan of the
// whole item table; the catalogue file does not change while it is open, so the texts are read
// once per catalogue file and matched here with the database layer's wildcard rules.
//
// The reading can start in the background as soon as a catalogue opens (Prefetch): a job reads
// the texts through a read-only connection of its own on the same file, so the first search
// finds them ready. A search that comes before the job has started reads them itself (the job
// then reads nothing); one that comes while the job reads waits for its result, never reading
// twice. A reading whose catalogue is closed or switched before it ends is cancelled and its
// result dropped.
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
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

    // Starts reading the texts of `catalog` on a worker of `jobs`. Nothing starts when the texts
    // held, or being read, are those of its file as it is now. A reading of another file (or of
    // this file as it was) is cancelled first. A closed `catalog` only cancels.
    void Prefetch(const db::Database& catalog, Jobs& jobs);
    // Cancels a reading in progress (its catalogue was closed); its result is dropped. The texts
    // already held stay until a search finds them stale.
    void CancelReading();

    // The ids of the items whose joined text contains every word (the Like pattern
    // "*" + word + "*" of the database layer: wildcards in a word keep their meaning, letter
    // case does not count, a malformed pattern matches nothing), in the item table's order.
    // Empty words are contained in every text. Reads the texts of `catalog` first when they
    // are not those of its file as it is now, or takes them from the background reading.
    const std::vector<long long>& Match(const db::Database& catalog, const std::vector<std::string>& words);

    // The texts held are those of `catalog`'s file as it is now.
    bool Holds(const db::Database& catalog) const;
    // How many times the texts were read whole from a catalogue file (here or in the background).
    int Loads() const;

    // The joined texts of a catalogue, item by item in the item table's order, ASCII letters in
    // lower case. The characters are held end to end in large blocks that never move once
    // written (growing one buffer would copy it again and again into fresh memory).
    struct Texts {
        std::vector<long long> ids;
        std::vector<std::string_view> texts;  // into `blocks`
        std::vector<std::unique_ptr<char[]>> blocks;
        char* next = nullptr;  // the free end of the last block
        std::size_t room = 0;  // and its length
        // Adds an item whose text is `parts` joined.
        void Add(long long id, std::initializer_list<std::string_view> parts);
    };

private:
    struct Reading;

    void Load(const db::Database& catalog);
    // Takes the texts of the background reading for the file state `key`; false when there is
    // no such reading or it gave nothing (the caller reads them itself).
    bool TakeReading(const std::string& key);
    void Adopt(Reading& r);

    std::string key_;  // the catalogue file (and its state) the texts are of
    Texts texts_;
    std::vector<long long> found_;
    std::shared_ptr<Reading> reading_;
    std::shared_ptr<std::atomic<int>> loads_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace varnel
