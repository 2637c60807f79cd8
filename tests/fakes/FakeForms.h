#pragma once
// A window as the registry sees it, recording what was done to it into a
// shared log ("hide frmX", "unload frmX").
#include <functional>
#include <string>
#include <vector>

#include "ports/Forms.h"
#include "app/WindowRegistry.h"

namespace varnel {

class FakeForm : public FormHandle {
public:
    FakeForm(std::string name, std::string title, std::vector<std::string>& log)
        : name(std::move(name)), title(std::move(title)), log_(log) {}
    void Hide() override {
        visible = false;
        log_.push_back("hide " + name);
    }
    void Unload() override {
        loaded = false;
        log_.push_back("unload " + name);
        if (onUnload) onUnload();
    }
    std::string Title() const override { return title; }

    std::string name, title;
    bool visible = true, loaded = true;
    std::function<void()> onUnload;

private:
    std::vector<std::string>& log_;
};

}  // namespace varnel
