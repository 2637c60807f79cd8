// The product detail page: the frame page and its top and bottom pages.
#include "pages/CatalogPages.h"

namespace varnel {

void CatalogPages::CreateFrameTemp(int) {}
void CatalogPages::ShowDetailPage(std::string&, int, bool& blnFound) { blnFound = false; }
void CatalogPages::FillDetailTemplate(std::string&, const std::string&, const std::string&) {}
void CatalogPages::FillColorsAndPrices(std::string&, const std::string&, bool) {}
void CatalogPages::FillRelationshipButtons(std::string&, const std::string&, const std::string&) {}
bool CatalogPages::IsInSuitesAndCollections(std::string&) { return false; }

}  // namespace varnel
