#pragma once
// Scripted views of the start-up windows.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/frmNoCD.h"
#include "ports/StartupViews.h"

namespace varnel {

// The splash view: pictures have the sizes it is told; text is 16 pixels a
// line.
class FakeSplashView : public SplashView {
public:
    Size LoadPicture(const std::string& path) override {
        loaded.push_back(path);
        auto it = pictures.find(path);
        return it == pictures.end() ? Size{} : it->second;
    }
    int TextHeight(const std::string& text) override {
        int lines = 1;
        for (char c : text) lines += c == '\n';
        return lines * lineHeight;
    }
    std::map<std::string, Size> pictures;  // path -> size of the picture there
    std::vector<std::string> loaded;
    int lineHeight = 16;
};

// The data-location dialog: each showing plays one scripted session of user
// actions on the form. When the script runs out the user presses E&xit (and
// `ranOut` tells the test).
class FakeNoCDView : public NoCDView {
public:
    using Action = std::function<void(frmNoCD&)>;
    struct Seen {
        std::string caption, label, path;
    };

    void ShowModal(frmNoCD& form) override {
        seen.push_back({form.Caption, form.Label1, form.txtPath});
        if (sessions.empty()) {
            ranOut = true;
            form.btnExit_Click();
            return;
        }
        std::vector<Action> session = std::move(sessions.front());
        sessions.pop_front();
        for (Action& act : session) {
            if (!form.Showing) break;
            act(form);
        }
        // A session that leaves the dialog up would never end: close it.
        if (form.Showing) {
            stuck = true;
            form.Form_Unload();
        }
    }

    // Actions of a session.
    static Action Type(std::string text) {
        return [text](frmNoCD& f) { f.txtPath = text; };
    }
    static Action Ok() { return [](frmNoCD& f) { f.btnRetry_Click(); }; }
    static Action Browse() { return [](frmNoCD& f) { f.btnBrowse_Click(); }; }
    static Action Exit() { return [](frmNoCD& f) { f.btnExit_Click(); }; }
    static Action Info() { return [](frmNoCD& f) { f.btnInfo_Click(); }; }
    static Action Key(int code) { return [code](frmNoCD& f) { f.Form_KeyPress(code); }; }
    static Action Close() { return [](frmNoCD& f) { f.Form_Unload(); }; }

    std::deque<std::vector<Action>> sessions;
    std::vector<Seen> seen;
    bool ranOut = false;
    bool stuck = false;
};

}  // namespace varnel
