#pragma once
// The data-location dialog on screen: the message, the path box, "OK",
// "E&xit" and "&Browse..." in a column on the right, and Alt+I for "&Info".
// Every edit and button goes to the core dialog (app/frmNoCD.h); the dialog
// closes when the core says it is no longer showing.
#include "ports/StartupViews.h"

namespace varnel {

class QtNoCDView : public NoCDView {
public:
    void ShowModal(frmNoCD& form) override;
};

}  // namespace varnel
