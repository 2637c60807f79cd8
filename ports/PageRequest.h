#pragma once
// Port: one request of a catalogue page (a page, a frame, a picture, a
// script, a socket), as the browser asks it, and the rule that lets it go on
// or stops it (app/PageAccess.h). The browser's request guard
// (adapters/qt/PageRequestGuard.h) puts every request to the rule.
#include <functional>
#include <string>

namespace varnel {

struct PageRequest {
    std::string scheme;     // of the address asked for, lower case: "file", "http", "ws", ...
    std::string path;       // of a "file" address: its local path, decoded ("" when it names another host)
    bool navigation = false;  // the main frame or a frame goes to the address
    std::string requester;  // scheme of the page that asks, lower case ("" when unknown)
};

// True when the request may go on.
using PageRule = std::function<bool(const PageRequest& request)>;

}  // namespace varnel
