#pragma once
// Ports: one loaded window of the program, as the window registry sees it,
// and the registry's door through which windows come and go.
//
// Every window registers itself with the registry (app/WindowRegistry.h)
// under its name ("frmMain", "frmSplash" ...) when it loads; the registry
// then finds and unloads windows by name without knowing how they are drawn. The Qt windows register through adapters/qt/QtForms.h.
#include <string>

namespace varnel {

class FormHandle {
public:
    virtual ~FormHandle() = default;
    // Closes the window for good. The registry has already forgotten it.
    virtual void Unload() = 0;
};

// Where a window registers when it loads and is forgotten when it goes.
class FormRegistry {
public:
    // Records a window that has loaded. A handle registered twice stays once.
    virtual void Register(const std::string& name, FormHandle* form) = 0;
    // Forgets a window (it unloaded by itself). Unknown handles are ignored.
    virtual void Unregister(const FormHandle* form) = 0;

protected:
    ~FormRegistry() = default;
};

}  // namespace varnel
