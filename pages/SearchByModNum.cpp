// The model-number search (the quick finder): the products whose number the
// user typed. One product of the product catalogue opens its detail page (the
// dispatcher does it with the model number this search answers); several, or any in
// Parts & Service, are shown on a grid page SearchByModNum<n>.html.
#include "app/App.h"
#include "contracts/PageBuilderLink.h"
#include "pages/CatalogPages.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

constexpr std::string_view kNoProduct = "No Product found with this model number";

// The typed number: the text after the first "MKEY" (any letter case),
// blanks at both ends removed.
std::string ModelNumberOf(const std::string& address) {
    const std::size_t key = UCase(address).find("MKEY");
    return key == std::string::npos ? std::string() : Trim(address.substr(key + 4));
}

}  // namespace

PageShown CatalogPages::CreateSearchByModNum(const std::string& address) {
    form_.StartWaitAnim();
    const std::string model = ModelNumberOf(address);
    PageShown result;

    const bool ok = gen_.Attempt([&] {
        db::QueryDef q = app_.dbCatalog.queryDef("QuickFinderModelNumber");
        q.setParam("Model Number", model);
        const db::ConstRecordsetRef found = db::MakeRef(q.openSnapshot());
        result.change.results = found;
        const db::Recordset& rs = *found;

        if (rs.recordCount() == 0) {
            gen_.Report(std::string(kNoProduct), MsgIcon::Information, {});
            form_.StopWaitAnim();
            result.outcome = PageShown::Outcome::Nothing;
            return;
        }
        if (rs.recordCount() == 1 && !form_.Nav().ServicePartsMode()) {
            // The detail page of the number as typed; the wait indicator runs
            // until that page has loaded.
            result.outcome = PageShown::Outcome::Product;
            result.product = model;
            return;
        }

        PublishSearchResult(gen_.ReadTemplate("thumbnail.html"), rs, model, SearchByModNumPageNumber, result.change);
    });
    if (!ok) {
        form_.StopWaitAnim();
        // Nothing shown; what changed before the failure stays changed.
        result.outcome = PageShown::Outcome::Nothing;
        result.product.clear();
    }
    return result;
}

}  // namespace varnel
