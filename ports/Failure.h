#pragma once
// How the update's steps fail: an `std::error_code` of the step's own
// category (FTP, archive, install, mail) and, where the message names a file
// or an archive member, that part as `detail`. The database layer and
// printing throw instead.
#include <string>
#include <system_error>
#include <utility>

namespace varnel {

// A category whose message of a failure may take the failure's detail.
class FailureCategory : public std::error_category {
public:
    // The message shown for `value` with `detail` ("" when there is none).
    virtual std::string Describe(int value, const std::string& detail) const = 0;
    std::string message(int value) const final { return Describe(value, ""); }
};

struct Failure {
    Failure() = default;
    Failure(std::error_code why, std::string what = {}) : code(why), detail(std::move(what)) {}

    std::error_code code;
    std::string detail;

    explicit operator bool() const { return static_cast<bool>(code); }
    // The message the user sees; "" when nothing failed.
    std::string Message() const {
        if (!code) return "";
        if (const auto* own = dynamic_cast<const FailureCategory*>(&code.category())) {
            return own->Describe(code.value(), detail);
        }
        return code.message();
    }
};

}  // namespace varnel
