/*
 * Maps a category to the item type its selector queries take. Sets the selector window's
 * background picture, choosing it by Parts & Service mode and resolving it against the install
 * path.
 */
#include "selector/SelectorServices.h"

#include "app/App.h"
#include "mainwindow/ToolWindows.h"

namespace varnel {

std::string GetItemType(const std::string& category) {
    static constexpr std::string_view kGroups[] = {"STUDIO SERIES", "STUDIO SERIES - BATH", "SUITES & COLLECTIONS",
                                                   "FABLEWOOD"};
    for (std::string_view g : kGroups)
        if (category == g) return "Group";
    return "Root/Var";
}

void SetSelectorBackground(App& app, ProductSelectWindow* selector) {
    if (!selector) return;
    const char* picture = app.ServicePartsMode ? "www/images/SP_bkgrnLogosm.jpg" : "www/images/z800_bkgrnlogolrg.jpg";
    if (!selector->IsLoaded()) selector->Load();
    // The picture's relative path is resolved against CDLocPath after any trailing separator is
    // dropped.
    selector->SetBackgroundPicture(Paths::Resolve(WithoutTrailingSeparator(app.settings.CDLocPath), picture));
}

}  // namespace varnel
