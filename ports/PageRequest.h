#pragma once
// Port: one request of a catalogue page (a page, a frame, a picture, a
// script, a socket), as the browser asks it, and the rule that lets it go on
// or stops it (app/PageAccess.h). The browser's request guard
// (adapters/qt/PageRequestGuard.h) puts every request to the rule.
#include <functional>
#include <string>
#include <string_view>

namespace varnel {

struct PageRequest {
    std::string scheme;     // of the address asked for, lower case: "file", "http", "ws", ...
    std::string path;       // of a "file" address: its local path, decoded ("" when it names another host)
    bool navigation = false;  // the main frame or a frame goes to the address
    std::string requester;  // scheme of the page that asks, lower case ("" when unknown)
};

// True when the request may go on.
using PageRule = std::function<bool(const PageRequest& request)>;

// True for the schemes of addresses on other machines ("http", "https", "ftp", "ws", "wss").
inline bool IsNetworkScheme(std::string_view scheme) {
    for (std::string_view s : {"http", "https", "ftp", "ws", "wss"})
        if (scheme == s) return true;
    return false;
}

}  // namespace varnel
