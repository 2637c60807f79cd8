#pragma once
// Port: one loaded window of the program, as the window registry sees it.
//
// Every window registers itself with the registry (app/WindowRegistry.h)
// under its name ("frmMain", "frmSplash" ...) when it loads; the registry
// then finds, hides and unloads windows by name without knowing how they are
// drawn. The Qt views register through adapters/qt/QtForms.h.
#include <string>

namespace varnel {

class FormHandle {
public:
    virtual ~FormHandle() = default;
    // Hides the window; it stays loaded.
    virtual void Hide() = 0;
    // Closes the window for good. The registry has already forgotten it.
    virtual void Unload() = 0;
    // The window's text (its title).
    virtual std::string Title() const = 0;
};

}  // namespace varnel
