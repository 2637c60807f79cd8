// The similar-products list simTemp<n>.html: the products that share one
// catalogue picture, reached from the "Available Options" link (LKEY) or the
// picture of a run in a grid (LKEY, NKEY). Which products are meant follows
// from where the grid was built: the page on show, the last search or group
// result, or a product group.
#include "app/App.h"
#include "contracts/LinkHelpers.h"
#include "contracts/LinkProtocol.h"
#include "contracts/PageBuilderLink.h"
#include "pages/CatalogPages.h"
#include "pages/Html.h"
#include "pages/PageTexts.h"
#include "rules/ItemTypes.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

struct SimilarLink {
    std::string picture;
    std::string groupArgument;  // NKEY: a group item id or NOTPRODSEL
};

// Reads "LKEY <picture>.jpg  <list argument>", "LKEY <picture>.jpg" or
// "NKEY <picture>,<argument>". A link whose picture is not named with
// ".jpg" takes the text up to the two blanks before the list argument (or
// to its end).
SimilarLink ReadSimilarLink(const std::string& address) {
    SimilarLink link;
    const std::size_t lkey = address.find("LKEY");
    if (lkey != std::string::npos) {
        const std::size_t blank = address.find(' ', lkey);
        if (blank == std::string::npos) return link;
        const std::size_t jpg = address.find(".jpg", lkey);
        std::size_t length;
        if (jpg != std::string::npos && jpg >= blank)
            length = jpg - lkey;  // the file name, its ".jpg" and one more character
        else {
            const std::size_t list = address.find("  ", blank + 1);
            length = list == std::string::npos ? std::string::npos : list - blank - 1;
        }
        link.picture = Trim(address.substr(blank + 1, length));
        return link;
    }
    const std::size_t nkey = address.find("NKEY");
    if (nkey == std::string::npos) return link;
    const std::string rest = Trim(address.substr(std::min(address.size(), nkey + 5)));
    const std::size_t comma = rest.find(',');
    link.picture = Trim(rest.substr(0, comma));
    if (comma != std::string::npos) link.groupArgument = Trim(rest.substr(comma + 1));
    return link;
}

// The fields the list shows.
const std::vector<std::string> kListFields = {"IMAGE", "ITEM_NUMBER", "SIM_PROD_DESC", "TITLE_1", "TITLE_2"};

}  // namespace

PageShown CatalogPages::CreateSimilarList(const std::string& address, const PageCompletion& later) {
    similarList_.Drop();
    NavigationChange change;
    gen_.Attempt([&] {
        const Navigation& nav = form_.Nav();
        const bool lkey = address.find("LKEY") != std::string::npos;
        const SimilarLink link = ReadSimilarLink(address);
        if (lkey) change.category = nav.Categories().Newest();
        if (link.groupArgument == kNotProductSelection) change.category = "";
        const std::string category = change.category.value_or(nav.CurrentCategory());

        // The rows of the page on show that have the picture, with the fields the list shows
        // alone: a picture of a large group can stand for tens of thousands of products.
        const std::string token = "##" + link.picture + "||";
        auto pageRows = [this, token] { return GetImageRecordset(form_.pages(), token, kListFields); };
        auto groupRows = [&] {
            db::QueryDef q = app_.dbCatalog.queryDef("GetProductsInGroupInfo");
            q.setParam("Group Item ID", link.groupArgument);
            db::RecordsetRef members = db::MakeRef(q.openSnapshot());
            return members->recordCount() > 0 ? members : pageRows();
        };
        const bool groupCategory = EqualsNoCase(GetItemType(category), "Group");
        db::ConstRecordsetRef set;
        bool fromPage = false;
        if ((link.groupArgument.empty() && category.empty()) || category == kSimilarProductsException) {
            fromPage = true;
        } else if (nav.SelectorRecordset() && !groupCategory && !category.empty()) {
            if (nav.SelectorRecordset()->recordCount() == 0)
                set = nav.ThumbnailRecordset() ? nav.ThumbnailRecordset() : db::MakeRef(db::Recordset());
            else if (IsImageLink(address))
                fromPage = true;
            else
                set = groupRows();
        } else if (groupCategory) {
            set = groupRows();
        } else {
            fromPage = true;
        }
        if (fromPage && ReadSimilarListApart(link.picture, change, later, pageRows)) {
            change = {};
            return;
        }
        if (fromPage) set = pageRows();
        PublishSimilarList(link.picture, set);
    });
    return {change};
}

void CatalogPages::RememberPictureReader(const db::ConstRecordsetRef& set, PictureReader read) {
    std::erase_if(pictureReaders_, [](const auto& entry) { return entry.first.expired(); });
    pictureReaders_.emplace_back(set, std::move(read));
}

CatalogPages::PictureReader CatalogPages::PictureReaderOf(const db::ConstRecordsetRef& set) {
    if (!set) return {};
    for (const auto& [remembered, read] : pictureReaders_)
        if (remembered.lock() == set) return read;
    return {};
}

bool CatalogPages::ReadSimilarListApart(const std::string& picture, const NavigationChange& change,
                                        const PageCompletion& later,
                                        const std::function<db::ConstRecordsetRef()>& pageRows) {
    if (!app_.ports.jobs || picture.empty()) return false;
    const PictureReader read = PictureReaderOf(form_.pages().CurrentPageRecordset());
    if (!read) return false;
    // The rows read on the work's own connection, as the set's own filter reads them on the
    // window's (and none when it cannot: the list is then made from the set, on the window's
    // thread, as without the work).
    // Their bulleted list is made there too: at tens of thousands of rows it is megabytes of text.
    struct Listed {
        db::Recordset rows;
        std::string list;
    };
    using Rows = std::optional<Listed>;
    similarList_ = app_.work.Start<Rows>(
        {},
        [read, picture, linkKey = SimilarListLinkKey()](BackgroundWork::Worker& w) -> Rows {
            try {
                const db::Value value(picture);
                std::optional<db::Recordset> rows = read(w.Catalogue(), value, kListFields);
                if (!rows) return std::nullopt;
                Listed listed{rows->filter("IMAGE", value, kListFields), {}};
                db::Recordset walked = listed.rows;
                listed.list = BulletListRows(walked, "", linkKey, picture);
                return listed;
            } catch (const db::DbError&) {
                return std::nullopt;
            }
        },
        [this, picture, change, later, pageRows](Rows rows) {
            gen_.Attempt([&] {
                if (rows)
                    PublishSimilarList(picture, db::MakeRef(std::move(rows->rows)), &rows->list);
                else
                    PublishSimilarList(picture, pageRows());
            });
            later(PageShown{change});
        });
    return true;
}

std::string CatalogPages::SimilarListLinkKey() const { return form_.Nav().ServicePartsMode() ? "TKEY" : "GKEY"; }

// The list page of the products of `picture` among `set`: their picture over the bulleted list,
// each linking its detail page (its documents in Parts & Service). Nothing is shown when none
// has the picture.
void CatalogPages::PublishSimilarList(const std::string& picture, const db::ConstRecordsetRef& set,
                                      const std::string* list) {
    if (!set || set->recordCount() == 0 || picture.empty()) return;

    // The heading counts the products listed: those with the picture.
    db::Recordset rows = *set;
    long listed = 0;
    const int image = rows.fieldIndex("IMAGE");
    for (long r = 0; r < rows.recordCount(); ++r)
        if (image >= 0 && rows.row(r)[image].text() == picture) ++listed;
    if (listed == 0) return;
    rows.moveFirst();
    const std::string title1 = rows["TITLE_1"].text();
    const std::string bold = title1 + " " + rows["TITLE_2"].text();

    const std::string made = list ? std::string() : BuildBulletList(rows, "", SimilarListLinkKey(), "tpimages", picture);

    std::string page = gen_.ReadTemplate("TSimilarList.html");
    gen_.ApplySkin(page);
    gen_.FillBase(page);
    PageGenerator::Fill(page, "IMGTITLE", gen_.Picture("www/pimages/" + picture));
    PageGenerator::Fill(page, "SELSIMMOD", "Select from these  " + std::to_string(listed) + " available options:");
    PageGenerator::Fill(page, "BOLDSMALL", bold);
    PageGenerator::Fill(page, "TITLE", title1);
    PageGenerator::Fill(page, "SIMILARLIST", list ? *list : made);
    gen_.PublishTemp(SimilarListPageNumber.Next(gen_.pages()), page);
}

}  // namespace varnel
