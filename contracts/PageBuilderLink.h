#pragma once
// What the page builders see of the main window: what every tool window sees
// (MainWindowLink: navigate, the wait indicator, the navigation state to
// read) and the few things only pages need: the run's PageBook, stopping the
// browser's loading and switching the window's repainting off while a page is
// put together. A builder answers what it changed of the navigation state
// (PageShown); its caller applies it. The main window's WindowLink
// implements it.
#include "contracts/MainWindowLink.h"
#include "contracts/PageBook.h"

namespace varnel {

class PageBuilderLink : public MainWindowLink {
public:
    // The generated pages of the run and their result sets.
    virtual PageBook& pages() = 0;
    // Stops what the browser is loading; the page on show stays.
    virtual void StopNavigation() = 0;
    // Switches the window's repainting on or off.
    virtual void SetRedraw(bool on) = 0;

    // Switches the window's repainting off for its lifetime.
    class RedrawOff {
    public:
        explicit RedrawOff(PageBuilderLink& link) : link_(link) { link_.SetRedraw(false); }
        ~RedrawOff() { link_.SetRedraw(true); }
        RedrawOff(const RedrawOff&) = delete;
        RedrawOff& operator=(const RedrawOff&) = delete;

    private:
        PageBuilderLink& link_;
    };
};

}  // namespace varnel
