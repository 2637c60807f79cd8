#pragma once
// The window operations of a tool window, done by the tool-window host: a
// base for the selector and the project windows, which add their own
// procedures (ShowPage, their buttons) and call Show() to appear.
#include <string>

#include "mainwindow/ToolWindows.h"
#include "platform/ToolWindowHost.h"

namespace varnel {

template <typename Interface>
class HostedToolWindow : public Interface {
public:
    HostedToolWindow(ToolWindowHost& host, std::string name) : host_(host), name_(std::move(name)) {}

    std::string Name() const override { return name_; }
    bool IsLoaded() const override { return host_.IsLoaded(name_); }
    bool IsVisible() const override { return host_.IsVisible(name_); }
    void Load() override { host_.Load(name_); }
    void Hide() override { host_.Hide(name_); }
    void Unload() override { host_.Unload(name_); }
    Size OuterSize() const override { return host_.OuterSize(name_); }
    void Move(Point topLeft) override { host_.Move(name_, topLeft); }
    void PrintImage() override { host_.PrintImage(name_); }

protected:
    // Shows the window over the browser where it was placed.
    void Show() { host_.Show(name_); }
    void ShowModalWindow() { host_.ShowModal(name_); }
    ToolWindowHost& host() { return host_; }

private:
    ToolWindowHost& host_;
    std::string name_;
};

}  // namespace varnel
