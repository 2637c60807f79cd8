#pragma once
// Ports: the screen side of the two start-up windows. The core windows
// (app/frmSplash.h, app/frmNoCD.h) hold the state and run the procedures;
// these views draw them and hand back what only the screen knows.
#include <string>

namespace varnel {

class frmNoCD;

// The splash window's screen side.
class SplashView {
public:
    virtual ~SplashView() = default;
    struct Size {
        int width = 0;
        int height = 0;
    };
    // Loads the picture file into the picture box; answers its size in
    // pixels, 0 x 0 when there is no picture to load.
    virtual Size LoadPicture(const std::string& path) = 0;
    // The height in pixels that the window's font needs for `text` (which may
    // hold line breaks).
    virtual int TextHeight(const std::string& text) = 0;
};

// The data-location dialog's screen side.
class NoCDView {
public:
    virtual ~NoCDView() = default;
    // Shows the dialog modally: draws the form's texts, hands every edit of the
    // path box and every button or key to the form's handlers, and returns
    // when the form says it is hidden or unloaded (frmNoCD::Showing false).
    virtual void ShowModal(frmNoCD& form) = 0;
};

}  // namespace varnel
