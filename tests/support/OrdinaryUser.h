#pragma once
// File permissions as an ordinary user meets them. Root reads and writes any
// file whatever its mode, so for root this thread's filesystem user becomes
// "nobody" for the scope; for any other user nothing changes. Tests then make
// files unreadable or folders unwritable with their modes alone.
#include <sys/fsuid.h>
#include <unistd.h>

namespace varnel {

class AsOrdinaryUser {
public:
    static constexpr uid_t kNobody = 65534;
    AsOrdinaryUser() : switched_(::geteuid() == 0) {
        if (switched_) {
            ::setfsgid(kNobody);
            ::setfsuid(kNobody);
        }
    }
    ~AsOrdinaryUser() {
        if (switched_) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

private:
    bool switched_;
};

}  // namespace varnel
