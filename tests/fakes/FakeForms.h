#pragma once
// A window as the registry sees it, recording its unloading into a shared
// log ("unload frmX").
#include <functional>
#include <string>
#include <vector>

#include "ports/Forms.h"
#include "app/WindowRegistry.h"

namespace varnel {

class FakeForm : public FormHandle {
public:
    FakeForm(std::string name, std::vector<std::string>& log) : name(std::move(name)), log_(log) {}
    void Unload() override {
        loaded = false;
        log_.push_back("unload " + name);
        if (onUnload) onUnload();
    }

    std::string name;
    bool loaded = true;
    std::function<void()> onUnload;

private:
    std::vector<std::string>& log_;
};

}  // namespace varnel
