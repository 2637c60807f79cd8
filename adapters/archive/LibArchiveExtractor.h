#pragma once
// The update's archive reader over libarchive: ZIP and (gzipped) tar. Every
// member's header is checked before a byte is written; only plain files of
// the kinds an update may bring are written, below the staging folder, with
// the total size and the member count bounded.
#include "ports/ArchiveExtractor.h"

namespace varnel {

class LibArchiveExtractor : public ArchiveExtractor {
public:
    Failure Extract(const std::string& archive, const std::string& staging, const ArchiveLimits& limits,
                    std::vector<std::string>& files) override;
};

}  // namespace varnel
