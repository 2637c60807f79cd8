#pragma once
// The description search's texts of the catalogue on show (DescriptionIndex),
// read in the background as soon as a catalogue opens, so that the searches
// find them ready: the reading is a work of its own (BackgroundWork, unseen,
// lasting while the user moves about the catalogue) through a connection of
// its own. A reading of a catalogue switched or closed before it ends is
// dropped.
#include <string>
#include <vector>

#include "app/BackgroundWork.h"
#include "db/Database.h"
#include "indexes/DescriptionIndex.h"

namespace varnel {

class DescriptionReading {
public:
    DescriptionReading() = default;
    DescriptionReading(const DescriptionReading&) = delete;
    DescriptionReading& operator=(const DescriptionReading&) = delete;

    // The folder where the texts are kept between runs ("" keeps none).
    void KeepIn(std::string folder) { index_.KeepIn(std::move(folder)); }

    // Starts reading the texts of `catalog` (the catalogue on show) through `work`. Nothing
    // starts when the texts held, or being read, are those of its file as it is now. A reading
    // of another file (or of this file as it was) is dropped first. A closed `catalog` only
    // drops.
    void Prefetch(const db::Database& catalog, BackgroundWork& work);
    // Drops a reading in progress (its catalogue was closed): its result is dropped. The texts
    // already held stay until a search finds them stale.
    void CancelReading();

    // A background reading is under way.
    bool ReadingUnderWay() const { return reading_.Running(); }

    // The search over the texts of `catalog`, read here first when they are not held (a
    // reading under way is dropped): a caller that must not wait asks Holds first.
    std::vector<std::uint32_t> Find(const db::Database& catalog, const std::vector<std::string>& words,
                                    const DescriptionIndex::Narrowing& narrowing);
    std::vector<long long> Match(const db::Database& catalog, const std::vector<std::string>& words);
    const DescriptionIndex::Items& Held() const { return index_.Held(); }
    bool Holds(const db::Database& catalog) const { return index_.Holds(catalog); }
    int Loads() const { return index_.Loads(); }
    int KeptLoads() const { return index_.KeptLoads(); }

private:
    DescriptionIndex index_;
    BackgroundWork::Work reading_;
    std::string readingState_;  // the file state the reading under way was started for
};

}  // namespace varnel
