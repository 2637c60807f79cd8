// Builders whose pages are not made yet: each does nothing, so that their
// links leave the browser where it is. Each moves to a source file of its own
// when its page is built.
#include "pages/CatalogPages.h"

namespace varnel {

void CatalogPages::CreateSearchByDesc(std::string&) {}
void CatalogPages::CreateSearchByDescWithSpecSheets(std::string&) {}
void CatalogPages::CreateFaucetFamilyThumbs(std::string&) {}
void CatalogPages::CreateFaucetFamily(std::string&) {}
void CatalogPages::CreateKeyWordThumbnails(std::string&) {}
void CatalogPages::CreateSimilarList(std::string&) {}
void CatalogPages::CreateSearchByModNum(std::string&, bool& found) { found = false; }
void CatalogPages::CreateTechDocs(std::string&) {}

}  // namespace varnel
