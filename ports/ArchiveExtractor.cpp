/*
 * Gives the ArchiveErrc values their texts through a single category object, so only a refused
 * archive's message carries its failure's detail.
 */
#include "ports/ArchiveExtractor.h"

namespace varnel {

namespace {

class ArchiveFailures : public FailureCategory {
public:
    const char* name() const noexcept override { return "archive"; }
    std::string Describe(int value, const std::string& detail) const override {
        switch (static_cast<ArchiveErrc>(value)) {
        // The detail goes on a second line: "File extraction aborted\nPrices.zip: www/x.html is a
        // link.".
        case ArchiveErrc::Refused: return detail.empty() ? kExtractAborted : kExtractAborted + ("\n" + detail);
        case ArchiveErrc::UnknownMethod: return kUnknownMethod;
        case ArchiveErrc::InternalError: break;
        }
        // InternalError, and any value the enum does not name, take this text.
        return kExtractInternalError;
    }
};

}  // namespace

const std::error_category& ArchiveCategory() {
    static const ArchiveFailures category;
    return category;
}

}  // namespace varnel
