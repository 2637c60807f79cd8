#pragma once
// The loaded windows of the program, by name and in the order they loaded.
//
// Every window registers when it loads and is forgotten when it unloads; the
// helpers that find, hide and close windows by name work on this list only,
// so they see the program's own windows and nothing else.
#include <string>
#include <string_view>
#include <vector>

#include "ports/Forms.h"

namespace varnel {

class WindowRegistry final : public FormRegistry {
public:
    void Register(const std::string& name, FormHandle* form) override;
    void Unregister(const FormHandle* form) override;

    // True when a loaded window has exactly that name (letter case counts).
    bool IsFormLoaded(std::string_view name) const;
    // Unloads the first loaded window with exactly that name; nothing when
    // none. Answers whether one was unloaded.
    bool UnloadFormByName(std::string_view name);

    // The Esc shutdown: unloads every loaded window except the main window,
    // the most recently loaded first, and the main window ("frmMain") last;
    // the main window's unload ends the program.
    void UnloadBackground();

private:
    struct Entry {
        std::string name;
        FormHandle* form;
    };
    // Takes the entry out of the list before the window hears of it, so that
    // a window that unregisters itself while unloading finds nothing to do.
    void Unload(std::size_t index);

    std::vector<Entry> entries_;
};

}  // namespace varnel
