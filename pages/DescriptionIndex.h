#pragma once
// The texts the description search reads, held in memory: for every item of the catalogue its
// titles and thumbnail description joined (TITLE_1, TITLE_2, THUMBNAIL_DESC, a missing text
// joining as empty text). Reading them from the database for every search costs a scan of the
// whole item table; the catalogue file does not change while it is open, so the texts are read
// once per catalogue file and matched here with the database layer's wildcard rules.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/Database.h"

namespace varnel {

class DescriptionIndex {
public:
    // The ids of the items whose joined text contains every word (the Like pattern
    // "*" + word + "*" of the database layer: wildcards in a word keep their meaning, letter
    // case does not count, a malformed pattern matches nothing), in the item table's order.
    // Empty words are contained in every text. Reads the texts of `catalog` first when they
    // are not those of its file as it is now.
    const std::vector<long long>& Match(const db::Database& catalog, const std::vector<std::string>& words);

    // How many times the texts were read from a catalogue file.
    int Loads() const { return loads_; }

private:
    void Load(const db::Database& catalog);

    std::string key_;                 // the catalogue file (and its state) the texts are of
    std::vector<long long> ids_;
    std::vector<std::string> texts_;  // joined, ASCII letters in lower case
    std::vector<long long> found_;
    int loads_ = 0;
};

}  // namespace varnel
