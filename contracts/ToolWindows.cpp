/*
 * Sets the selector's background to the Parts & Service picture or the catalogue's, resolved under
 * the CDLocPath setting, loading the selector first when needed.
 */
#include "contracts/ToolWindows.h"

#include "app/App.h"
#include "toolbox/Text.h"

namespace varnel {

void SetSelectorBackground(const App& app, bool servicePartsMode, ProductSelectWindow& selector) {
    const char* picture = servicePartsMode ? "www/images/SP_bkgrnLogosm.jpg" : "www/images/z800_bkgrnlogolrg.jpg";
    if (!selector.IsLoaded()) selector.Load();
    selector.SetBackgroundPicture(Paths::Resolve(WithoutTrailingSeparator(app.settings.CDLocPath), picture));
}

}  // namespace varnel
