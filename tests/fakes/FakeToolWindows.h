#pragma once
// Recording tool windows that behave as their windows are described to the
// main window: loaded on first use, hidden keeps them loaded, their own close
// buttons hide them and send the browser Back off their placeholder.
#include <string>
#include <vector>

#include "contracts/ToolWindows.h"
#include "ports/Browser.h"
#include "ports/Printer.h"

namespace varnel {

template <typename Interface>
class FakeToolWindow : public Interface {
public:
    explicit FakeToolWindow(std::string name) : name_(std::move(name)) {}

    std::string Name() const override { return name_; }
    bool IsLoaded() const override { return loaded; }
    bool IsVisible() const override { return loaded && visible; }
    void Load() override {
        if (!loaded) {
            loaded = true;
            ++loads;
            log.push_back("Load");
        }
    }
    void Hide() override {
        if (!loaded) return;
        visible = false;
        log.push_back("Hide");
    }
    void Unload() override {
        loaded = visible = false;
        position = {};
        ++unloads;
        log.push_back("Unload");
    }
    Size OuterSize() const override { return size; }
    void Move(Point p) override { position = p; }
    void PrintImage() override {
        log.push_back("PrintImage");
        if (printFails) throw PrintFailure("No printer is installed.", 482);
    }

    // Shows the window (the ShowPage of each kind of window).
    void Show(const std::string& entry) {
        loaded = visible = true;
        log.push_back(entry);
    }

    bool loaded = false;
    bool visible = false;
    Size size{400, 300};
    Point position{-1, -1};
    int loads = 0, unloads = 0;
    bool printFails = false;
    std::vector<std::string> log;

private:
    std::string name_;
};

class FakeSelector : public FakeToolWindow<ProductSelectWindow> {
public:
    FakeSelector() : FakeToolWindow("frmProductSelect") {}
    void ShowPage(const std::string& category, MainWindowLink&, PageCompletion changed_) override {
        changed = std::move(changed_);
        Show("ShowPage " + category);
    }
    NavigationChange ClearChoices() override {
        log.push_back("ClearChoices");
        return cleared;
    }
    void SetTitle(const std::string& caption) override { title = caption; }
    void SetBackgroundPicture(const std::string& path) override { background = path; }
    std::string title, background;
    // What ClearChoices answers it changed.
    NavigationChange cleared;
    // Where the window hands what the user's choices change (given by ShowPage).
    PageCompletion changed;
};

class FakeAddToProject : public FakeToolWindow<AddToProjectFolderWindow> {
public:
    explicit FakeAddToProject(Browser& b) : FakeToolWindow("frmAddToProjectFolder"), browser_(b) {}
    void ShowPage(const std::string& product, const std::string& color, MainWindowLink&,
                  PageCompletion accessoriesShown_) override {
        accessoriesShown = std::move(accessoriesShown_);
        Show("ShowPage " + product + " " + color);
    }
    // Where an accessories page the window opens hands its answer (given by ShowPage).
    PageCompletion accessoriesShown;
    void CancelAddToProject() override {
        log.push_back("CancelAddToProject");
        Hide();
        browser_.GoBack();
    }

private:
    Browser& browser_;
};

class FakeProjectFolder : public FakeToolWindow<ProjectFolderWindow> {
public:
    explicit FakeProjectFolder(Browser& b) : FakeToolWindow("frmProjectFolder"), browser_(b) {}
    void ShowPage(MainWindowLink&) override { Show("ShowPage"); }
    void CloseProjectFolder() override {
        log.push_back("CloseProjectFolder");
        Hide();
        browser_.GoBack();
    }
    void PrintReport() override { log.push_back("PrintReport"); }

private:
    Browser& browser_;
};

class FakePickList : public FakeToolWindow<PickListWindow> {
public:
    explicit FakePickList(Browser& b) : FakeToolWindow("frmPickList"), browser_(b) {}
    void ShowPage(MainWindowLink&) override { Show("ShowPage"); }
    void ClosePickList() override {
        log.push_back("ClosePickList");
        Hide();
        browser_.GoBack();
    }
    void ShowModal() override {
        Show("ShowModal");
        visible = false;  // the user closed it again
    }

private:
    Browser& browser_;
};

// The four tool windows as fakes, for a main window put together in a test.
struct FakeToolWindowSet {
    explicit FakeToolWindowSet(Browser& browser) : addToProject(browser), projectFolder(browser), pickList(browser) {}
    ToolWindows Windows() { return {selector, addToProject, projectFolder, pickList}; }
    // The same with a selector of the caller's own.
    ToolWindows Windows(ProductSelectWindow& ownSelector) {
        return {ownSelector, addToProject, projectFolder, pickList};
    }

    FakeSelector selector;
    FakeAddToProject addToProject;
    FakeProjectFolder projectFolder;
    FakePickList pickList;
};

}  // namespace varnel
