#include "pages/DescriptionReading.h"

#include <optional>
#include <utility>

namespace varnel {

void DescriptionReading::CancelReading() { reading_.Drop(); }

void DescriptionReading::Prefetch(const db::Database& catalog, BackgroundWork& work) {
    if (!catalog.isOpen() || index_.Holds(catalog)) {
        CancelReading();
        return;
    }
    const std::string state = DescriptionIndex::FileState(catalog.path());
    if (reading_.Running() && readingState_ == state) return;
    CancelReading();
    readingState_ = state;
    using Reading = std::optional<DescriptionIndex::Reading>;
    // Unseen, and no page's: it goes on while the user moves about the catalogue, below the
    // window's priority.
    reading_ = work.Start<Reading>(
        {BackgroundWork::Lasts::UntilClosing, false, true},
        [folder = index_.KeptFolder()](BackgroundWork::Worker& w) -> Reading {
            try {
                return DescriptionIndex::ReadOrKeep(w.Catalogue(), folder, [&w] { return w.Cancelled(); });
            } catch (const db::DbError&) {
                // Nothing held: the next search reads the texts itself, and meets the failure.
                return std::nullopt;
            }
        },
        [this](Reading read) {
            if (read) index_.Take(std::move(*read));
        });
}

std::vector<std::uint32_t> DescriptionReading::Find(const db::Database& catalog, const std::vector<std::string>& words,
                                                    const DescriptionIndex::Narrowing& narrowing) {
    if (!index_.Holds(catalog)) CancelReading();
    return index_.Find(catalog, words, narrowing);
}

std::vector<long long> DescriptionReading::Match(const db::Database& catalog, const std::vector<std::string>& words) {
    if (!index_.Holds(catalog)) CancelReading();
    return index_.Match(catalog, words);
}

}  // namespace varnel
