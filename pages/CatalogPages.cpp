#include "pages/CatalogPages.h"

#include "app/App.h"
#include "mainwindow/frmMain.h"

namespace varnel {

CatalogPages::CatalogPages(App& app, frmMain& form) : app_(app), form_(form), gen_(app, form) {}

}  // namespace varnel
