#pragma once
// A scripted Dialogs: records every message box and answers from a queue of
// scripted answers (OK, or the first button, when the queue is empty).
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ports/Dialogs.h"
#include "ports/Printer.h"

namespace varnel {

class FakeDialogs : public Dialogs {
public:
    struct Shown {
        std::string text;
        MsgButtons buttons;
        MsgIcon icon;
        std::string title;
    };

    MsgAnswer MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title) override {
        shown.push_back({text, buttons, icon, title});
        if (!answers.empty()) {
            const MsgAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::OK;
    }

    std::string BrowseForFolder(const std::string& title, const std::string& startFolder) override {
        browseTitles.push_back(title);
        if (folders.empty()) return "";
        std::string f = folders.front();
        folders.pop_front();
        return f;
    }

    std::string SaveFileName(const std::string& title, const std::string& startPath,
                             const std::string& filter) override {
        saveRequests.push_back({title, startPath, filter});
        if (saveNames.empty()) return "";
        std::string f = saveNames.front();
        saveNames.pop_front();
        return f;
    }

    bool PrintSetup() override {
        ++printSetups;
        if (printSetupAnswers.empty()) return true;
        const bool a = printSetupAnswers.front();
        printSetupAnswers.pop_front();
        return a;
    }

    // Opened on `settings`: records them; answers as PrintSetup() does and,
    // when confirmed, leaves the scripted choice in them (if any).
    bool PrintSetup(PrintSettings& settings) override {
        printSetupsOpenedOn.push_back(settings);
        if (!PrintSetup()) return false;
        if (printChoice) settings = *printChoice;
        return true;
    }

    // Texts of the messages shown, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Shown& s : shown) out.push_back(s.text);
        return out;
    }

    std::vector<Shown> shown;
    std::deque<MsgAnswer> answers;     // scripted answers, first used first
    std::deque<std::string> folders;   // scripted folder-browse results
    std::vector<std::string> browseTitles;

    struct SaveRequest {
        std::string title, startPath, filter;
    };
    std::vector<SaveRequest> saveRequests;
    std::deque<std::string> saveNames;     // scripted save-file results ("" cancels)
    int printSetups = 0;
    std::deque<bool> printSetupAnswers;    // scripted print-setup answers (true when empty)
    std::vector<PrintSettings> printSetupsOpenedOn;
    std::optional<PrintSettings> printChoice;  // the printer and settings the user picks
};

}  // namespace varnel
