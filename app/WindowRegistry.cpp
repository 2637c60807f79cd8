/*
 * Keeps the program's loaded windows as name-and-pointer entries in load order, entries_ being the
 * only state. Every unload here goes through Unload, which drops the entry before the window hears
 * of it. Register ignores null and an already-listed pointer; names may repeat, and lookups by
 * name take the first match.
 */
#include "app/WindowRegistry.h"

#include <algorithm>

namespace varnel {

namespace {

// The main window closes last: its unload ends the program.
constexpr std::string_view kMainForm = "frmMain";

}  // namespace

void WindowRegistry::Register(const std::string& name, FormHandle* form) {
    if (!form) return;
    for (const Entry& e : entries_) {
        // A window registered twice, even under a new name, keeps its first name and place in the
        // order.
        if (e.form == form) return;
    }
    entries_.push_back({name, form});
}

void WindowRegistry::Unregister(const FormHandle* form) {
    // Removes every entry holding that pointer; nothing when it is not listed.
    std::erase_if(entries_, [form](const Entry& e) { return e.form == form; });
}

bool WindowRegistry::IsFormLoaded(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [name](const Entry& e) { return e.name == name; });
}

bool WindowRegistry::UnloadFormByName(std::string_view name) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name == name) {
            Unload(i);
            return true;
        }
    }
    return false;
}

void WindowRegistry::Unload(std::size_t index) {
    FormHandle* form = entries_[index].form;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    form->Unload();
}

void WindowRegistry::UnloadBackground() {
    // Newest first; a window's unload may unload others, so look again each time.
    for (;;) {
        auto it = std::find_if(entries_.rbegin(), entries_.rend(),
                               [](const Entry& e) { return e.name != kMainForm; });
        if (it == entries_.rend()) break;
        // For [frmMain, A, B], B lies at reverse distance 3 from rend, so index 3-1=2; then A at
        // index 1; then only frmMain is left and the loop ends.
        Unload(static_cast<std::size_t>(std::distance(it, entries_.rend()) - 1));
    }
    // A list with no frmMain ends with nothing more unloaded.
    UnloadFormByName(kMainForm);
}

}  // namespace varnel
