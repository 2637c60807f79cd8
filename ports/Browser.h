#pragma once
// Port: the main browser of the catalogue window.
//
// Every navigation of the browser (a click, a frame loading its page, a page
// the program asks for, a step Back) is handed to the main window's
// dispatcher before it starts, as one pass; the pass decides whether the
// browser may go there. Addresses are handed over percent-decoded ("%20" is a
// blank), whole: path, query and fragment.
//
// Requests (Navigate, GoBack) and deferred steps (Later) never run inside the
// running pass or handler: each runs after it has returned, all of them in
// the order they were made, and a requested navigation reaches the dispatcher
// as a pass of its own. So the steps a handler takes after asking for a page
// are in effect before the dispatcher sees that page.
#include <functional>
#include <string>

namespace varnel {

class Browser {
public:
    virtual ~Browser() = default;

    // Asks the browser to load an address (a file URL as CDLocURL and
    // HDLocURL build them, or any URL).
    virtual void Navigate(const std::string& url) = 0;

    // Asks the browser to go `steps` entries back in its history, counted
    // from the entry on show when the request runs. Nothing happens when the
    // history is shorter.
    virtual void GoBack(int steps = 1) = 0;

    // Runs `step` after the running pass or handler has returned, in order
    // with the requests made before and after it. Message boxes that ask a
    // question, tool windows and the price update run this way when a pass
    // needs them.
    virtual void Later(std::function<void()> step) = 0;

    // Stops the page that is loading.
    virtual void Stop() = 0;

    // True when the history holds at least `steps` entries before the one on
    // show.
    virtual bool CanGoBack(int steps = 1) const = 0;

    // The decoded address of the page on show in the main frame ("" before
    // the first page).
    virtual std::string LocationURL() const = 0;

    // The decoded address of the history entry `offset` entries from the one
    // on show (-1: the entry before it); "" when there is none.
    virtual std::string HistoryURL(int offset) const = 0;

    // Prints the page on show through the system's print dialog. Failures are
    // the dialog's to report.
    virtual void Print() = 0;
};

}  // namespace varnel
