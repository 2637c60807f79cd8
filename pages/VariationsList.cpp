// The variations list of a product.
#include "pages/CatalogPages.h"

namespace varnel {

void CatalogPages::CreateVariationsList(std::string&) {}
db::Recordset CatalogPages::OpenVariations(const std::string&) { return {}; }
std::string CatalogPages::BuildBulletList(db::Recordset&, std::string& varList, const std::string&, const std::string&,
                                          const std::string&) {
    return varList;
}

}  // namespace varnel
