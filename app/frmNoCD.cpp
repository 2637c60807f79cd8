#include "app/frmNoCD.h"

#include "app/App.h"
#include "app/Startup.h"
#include "ini/IniFile.h"
#include "app/SystemHelpers.h"
#include "toolbox/Text.h"

namespace varnel {

void frmNoCD::Load() {
    // Qt lays the dialog out for the display's fonts itself; there is nothing
    // to rescale here.
    RestoreCursor(app_);
    txtPath = app_.settings.CDLocPath;
    Label1 =
        "The CD files are not available in the location specified below.\r\rPlease insert the CD into the "
        "specified location, or enter another location.";
    Caption = kProductTitle;
    Loaded = true;
    ExitRequested = false;
}

namespace {

// A folder whose name holds a line break cannot be kept in the settings file:
// tells the user and answers false.
bool AcceptableFolder(App& app, const std::string& folder) {
    if (!HoldsLineBreak(folder)) return true;
    app.dialogs().MsgBox("The folder name holds a line break, which the settings cannot keep. Please rename the "
                         "folder or choose another one.",
                         MsgButtons::OK, MsgIcon::Exclamation, kProductTitle);
    return false;
}

}  // namespace

void frmNoCD::btnRetry_Click() {
    // Blanks around the path go, and one trailing separator ("/" alone, the
    // root folder, stays as it is). A folder the settings cannot keep is
    // refused and the dialog stays.
    if (!AcceptableFolder(app_, txtPath)) return;
    app_.settings.CDLocPath = WithoutTrailingSeparator(Trim(txtPath));
    app_.settings.CDLocPrefix = app_.settings.CDLocPath + "/";
    Unload();
}

void frmNoCD::btnBrowse_Click() {
    const std::string folder = BrowseForFolder(app_, "Locate the CD-ROM");
    if (!folder.empty() && AcceptableFolder(app_, folder)) txtPath = folder;
}

void frmNoCD::RequestExit() {
    ExitRequested = true;
    Showing = false;
}

void frmNoCD::btnInfo_Click() {
    PlayClickSound(app_);
    Showing = false;
}

void frmNoCD::Form_KeyPress(int keyAscii) {
    if (keyAscii == kEscape) RequestExit();
}

void frmNoCD::Unload() {
    Loaded = false;
    Showing = false;
}

}  // namespace varnel
