#pragma once
// The data-location dialog: shown while the data folder named in the settings
// does not hold the catalogue database. The user corrects the location, looks
// for it with the folder browser, or ends the program.
#include <string>

namespace varnel {

struct App;

class frmNoCD {
public:
    explicit frmNoCD(App& app) : app_(app) {}

    // Key code of Esc.
    static constexpr int kEscape = 27;

    // The dialog's controls as the view draws them.
    std::string Caption;
    std::string Label1;
    std::string txtPath;
    // Button captions ("&" marks the access key).
    static constexpr const char* kRetryCaption = "OK";
    static constexpr const char* kExitCaption = "E&xit";
    static constexpr const char* kBrowseCaption = "&Browse...";
    static constexpr const char* kInfoCaption = "&Info";

    // Loaded: the dialog exists (Load ran, no unload since).
    bool Loaded = false;
    // Showing: the view keeps the dialog on screen while this is true.
    bool Showing = false;
    // The user asked to end the program (E&xit or Esc).
    bool ExitRequested = false;

    // Loads the dialog: the location the settings name, the texts.
    void Load();
    // Marks the dialog as shown (before each modal showing).
    void Show() { Showing = true; }

    // "OK": takes the typed location and unloads the dialog.
    void btnRetry_Click();
    // "&Browse...": the chosen folder replaces the text of the path box; it is
    // taken only when the user then presses "OK".
    void btnBrowse_Click();
    // "E&xit": the program ends.
    void btnExit_Click() { RequestExit(); }
    // "&Info": the click sound, and the dialog hides (it comes back at once).
    void btnInfo_Click();
    // Keys pressed anywhere in the dialog: Esc ends the program.
    void Form_KeyPress(int keyAscii);
    // Closed any other way (the window manager's close button): the location
    // stays as it was and the dialog comes back.
    void Form_Unload() { Unload(); }

private:
    // The user asks to end the program.
    void RequestExit();
    // The dialog goes; the start-up shows it afresh while the data folder
    // lacks the catalogue.
    void Unload();

    App& app_;
};

}  // namespace varnel
