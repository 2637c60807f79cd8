#pragma once
// Port: message boxes, the folder-browse, save-file and print-setup dialogs.
//
// The core asks every question and shows every message through this port, so
// that the whole behaviour runs headless in tests against a scripted fake.
// Texts and titles are passed exactly as the program writes them.
#include <string>

namespace varnel {

struct PrintSettings;

enum class MsgIcon { None, Information, Exclamation, Question, Stop };
enum class MsgButtons { OK, OKCancel, YesNo };
enum class MsgAnswer { OK, Cancel, Yes, No };

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows a message box and answers the button pressed. During a navigation
    // pass of the browser only OK-only boxes may be shown: they are queued and
    // appear once the pass has returned, and the call answers OK at once.
    virtual MsgAnswer MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                             const std::string& title) = 0;

    // The system's folder-browse dialog: the chosen folder's full path, or ""
    // when the user cancels.
    virtual std::string BrowseForFolder(const std::string& title, const std::string& startFolder) = 0;

    // The system's save-file dialog: the full path chosen, or "" when the user
    // cancels. `filter` is "Description (*.ext)"; an existing file is only
    // answered after the dialog asked whether to replace it.
    virtual std::string SaveFileName(const std::string& title, const std::string& startPath,
                                     const std::string& filter) = 0;

    // The system's print-setup dialog for the current printer, a PDF file
    // offered in a printer's place: true when the user confirms it (the
    // printer or file and its settings then hold for the next print), false
    // when the user cancels or there is nothing to print on.
    virtual bool PrintSetup() = 0;

    // The print-setup dialog for one print, opened on `settings` (its
    // orientation above all). True when the user confirms it: `settings` then
    // hold the printer (or the PDF file) and the settings chosen. False when
    // the user cancels; `settings` stay as they were.
    virtual bool PrintSetup(PrintSettings& settings) = 0;
};

}  // namespace varnel
