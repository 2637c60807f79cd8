#pragma once
// The page builders of the main window: every catalogue page that is not a
// static page of the data folder. The dispatcher and the selector reach them
// through PageBuilders; each builder fills a template of the data folder with
// the catalogue's and the prices' data and writes, registers and shows its
// page through the PageGenerator.
//
// One source file per kind of page holds its builder and the procedures only
// it uses (CategoryThumbnails.cpp, DetailPage.cpp, DetailDescriptions.cpp,
// DetailColors.cpp, DetailBottom.cpp, VariationsList.cpp ...).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "contracts/PageBuilders.h"
#include "pages/DescriptionReading.h"
#include "pages/PageGenerator.h"
#include "pages/SearchByDesc.h"
#include "pages/ThumbnailGrid.h"
#include "db/Database.h"

namespace varnel {

struct App;
class PageBuilderLink;

// The licensed-line designs that have a coordinating-design button on the
// detail page, joined by ":::".
inline constexpr std::string_view kCoordinatingDesigns = "Briar Rose:::Ivy Trellis:::Willow Bough";

class CatalogPages : public PageBuilders {
public:
    CatalogPages(App& app, PageBuilderLink& form);
    CatalogPages(const CatalogPages&) = delete;
    CatalogPages& operator=(const CatalogPages&) = delete;
    ~CatalogPages() override;

    PageGenerator& generator() { return gen_; }

    // ---- PageBuilders
    PageShown CreateBathAccessGroupThumbnails(const std::string& address) override;
    PageShown CreateCFDThumbnails(const std::string& address) override;
    PageShown CreateFablewoodThumbnails(const std::string& address) override;
    PageShown CreateFablewoodGroupThumbnails(const std::string& address) override;
    PageShown CreateSearchByDesc(const std::string& address, const PageCompletion& later) override;
    PageShown CreateSearchByDescWithSpecSheets(const std::string& address, const PageCompletion& later) override;
    PageShown CreateFaucetFamilyThumbs(const std::string& address) override;
    PageShown CreateFaucetFamily(const std::string& address) override;
    PageShown CreateFrameTemp(int pageNumber) override;
    PageShown ShowDetailPage(const std::string& address, int pageNumber) override;
    PageShown CreateKeyWordThumbnails(const std::string& address, const PageCompletion& later) override;
    PageShown CreateSimilarList(const std::string& address, const PageCompletion& later) override;
    PageShown CreateSearchByModNum(const std::string& address) override;
    PageShown CreateRelationshipThumbnails(const std::string& address, const std::string& accessories = "") override;
    PageShown CreateOtherPatterns(const std::string& address) override;
    PageShown CreateGroupThumbnails(const std::string& address) override;
    PageShown CreateTechDocs(const std::string& address) override;
    PageShown CreateVariationsList(const std::string& address) override;
    PageShown CreateSuiteCollectionThumbnails(const std::string& address) override;
    PageShown CreateGlossaryFrame() override;
    PageShown CreateDefinitions(const std::string& letters) override;
    using PageBuilders::CreateThumbnails;
    PageShown CreateThumbnails(const CriteriaList& criteria, db::ConstRecordsetRef products,
                               const GridCells* cells) override;
    // Starts reading the description search's texts in the background (stops it once closed);
    // a search waiting for the texts of a catalogue left goes unanswered, and so does a keyword
    // page waiting for its group's cells.
    void CatalogueChanged() override;

    // ---- procedures the builders share
    // The criteria table of the category thumbnail page: two chosen criteria
    // to a table row; "" when no criterion has a value.
    static std::string BuildCriteriaTable(const CriteriaList& criteria);

    // Fills a product detail template with one product: model number,
    // descriptions, picture, bullet list, colour swatches and prices. The top
    // page (target "ProductDetailTop") addresses pictures and links by the
    // data folder's file address; the bottom page by its base tag. Answers
    // the colour chosen for the product: "N/A" when it has no colours, its
    // colour when it has one, else "" (none chosen yet).
    std::string FillDetailTemplate(std::string& page, const std::string& product,
                                   const std::string& target);

    // Fills the bottom page's buttons: accessories, add to project, other
    // relations, faucet family, variations, suites and collections, licensed
    // line, coordinating design and product data sheet.
    void FillRelationshipButtons(std::string& page, const std::string& product,
                                 const std::string& title);

    // The title of the group of the suites and collections whose title
    // contains `name` less its last two characters, if one does; none for
    // a name that leaves nothing to look for.
    std::optional<std::string> IsInSuitesAndCollections(const std::string& name);

    // The variations of a product number ("1234", or "1234-2" with its
    // variant part), in the catalogue's order.
    db::Recordset OpenVariations(const std::string& product);

    // `list` followed by one bullet per row of `items` (every row for
    // "ALLIMAGES", else the rows whose IMAGE is the filter), each linking
    // `linkKey` + " " + ITEM_NUMBER, the rows in groups of a hundred (one
    // <tbody> each), with the RECORDCOUNT marker filled with their number;
    // empty text when the set has no rows.
    std::string BuildBulletList(db::Recordset& items, std::string list, const std::string& linkKey,
                                const std::string& pictureFolder, const std::string& imageFilter);
    // BuildBulletList's list alone, without the hourglass: it may be made off the window's thread.
    static std::string BulletListRows(db::Recordset& items, std::string list, const std::string& linkKey,
                                      const std::string& imageFilter);

    // The criteria list last given to CreateThumbnails.
    CriteriaList SelectorCriteria{};

    // The keyword page of a Parts & Service direct-document group opens the
    // last PDF document among its products' documents; nothing happens when
    // they have none. The group's rows become the results, left past their
    // last row.
    NavigationChange CheckFaucetSink(const std::string& keywordTypeId);

    // True for the service-parts document types: 2786, 2791, 2796, 3186,
    // 3191, 3196, 3201, 3286, 3586 and every fifth type from 4286 to 4396.
    static bool IsTechDocType(long long keywordTypeId);

private:
    // The description search of either catalogue, numbering its pages with
    // `counter`: answered at once, or, while the catalogue's texts are still
    // being read, by a search of its own off the window's thread, to `later`.
    NavigationChange SearchByDescription(const std::string& address, bool withSpecSheets, PageCounter& counter,
                                         const PageCompletion& later);
    // The products found by a description search (searched in the index, or those `given` found)
    // and their page.
    NavigationChange AnswerDescriptionSearch(const DescriptionSearch& s, PageCounter& counter, bool inPass,
                                             std::optional<DescriptionIndex::Found> given);
    // The texts the description searches read, once per catalogue file.
    DescriptionReading descriptionIndex_;
    // The search of its own while the texts are read (only the last asked for).
    BackgroundWork::Work descriptionSearch_;

    // ---- steps several builders share (CatalogPages.cpp)
    // The grid of a regrouped set: links `linkKey`, the lists of shared pictures outside any
    // product selection.
    static ThumbnailGridOptions RegroupedGridOptions(const std::string& linkKey);
    // The key of a search page's product links: TKEY in Parts & Service, else SKEY.
    std::string SearchLinkKey() const;
    // Puts `products` in catalogue order with the products sharing a picture together: the sorted
    // set becomes the results of `change`, and its grid (links `linkKey`, the lists of shared
    // pictures outside any product selection) is the answer.
    std::string RegroupedGrid(const db::Recordset& products, const std::string& linkKey, NavigationChange& change);
    // Fills `page` (thumbnail.html) with the base tag, `title`, the grid and the rule under the
    // title, puts on the Parts & Service skin, and publishes it with `shown` as the next page of
    // `counter`.
    void PublishTitledGrid(std::string page, PageCounter& counter, const std::string& title,
                           const std::string& thumbnails, const db::ConstRecordsetRef& shown);
    // A search's page: the products found, regrouped (RegroupedGrid, into the results of
    // `change`; their documents in Parts & Service), on `page` (thumbnail.html) under "<n> matches
    // for '<searched>'", in the Parts & Service skin, published as the next page of `counter`.
    void PublishSearchResult(std::string page, const db::Recordset& found, const std::string& searched,
                             PageCounter& counter, NavigationChange& change);
    // A search's page of `count` products, `shown`, whose grid is `thumbnails`: on `page`
    // (thumbnail.html) under "<count> matches for '<searched>'", in the Parts & Service skin,
    // published as the next page of `counter`.
    void PublishSearchPage(std::string page, const std::string& thumbnails, long count, const std::string& searched,
                           PageCounter& counter, const db::ConstRecordsetRef& shown);
    // ---- the similar-products list (SimilarList.cpp)
    // How the rows of one picture of a page's result set are read by their items' ids through a
    // given connection (a keyword group's, from its kept pictures): none when they cannot be.
    using PictureReader = std::function<std::optional<db::Recordset>(
        const db::Database& catalog, const db::Value& picture, const std::vector<std::string>& only)>;
    // The result set `set` of a page reads its rows of a picture as `read` does.
    void RememberPictureReader(const db::ConstRecordsetRef& set, PictureReader read);
    // How `set` reads its rows of a picture; empty for a set not remembered.
    PictureReader PictureReaderOf(const db::ConstRecordsetRef& set);
    std::vector<std::pair<std::weak_ptr<const db::Recordset>, PictureReader>> pictureReaders_;
    // The list of `picture`'s products of the page on show read off the window's thread, when
    // its set reads them by their ids: its page comes through `later` with `change`. False when
    // the set reads them otherwise (the caller makes the list now from `pageRows()`).
    bool ReadSimilarListApart(const std::string& picture, const NavigationChange& change, const PageCompletion& later,
                              const std::function<db::ConstRecordsetRef()>& pageRows);
    // The list page of the products of `picture` among `set`; `list`, when given, is their
    // bulleted list already made.
    void PublishSimilarList(const std::string& picture, const db::ConstRecordsetRef& set,
                            const std::string* list = nullptr);
    // The key of the links of a picture's list: a product's detail page, or its documents in
    // Parts & Service.
    std::string SimilarListLinkKey() const;
    // The list being read off the window's thread (only the last asked for).
    BackgroundWork::Work similarList_;

    // ---- the keyword page (KeyWordThumbnails.cpp)
    // The keyword page of the group of `address`. With `later`, a group whose cells are not
    // kept has them found in the background and its page shown when they are (nothing answered
    // now, the page's change handed to `later`); without, they are found now.
    NavigationChange KeywordPage(const std::string& address, const PageCompletion* later);
    // Finds and keeps the cells of keyword group `id` on a connection of its own, the
    // hourglass up; when they are kept, the page of `address` is shown and what it changes
    // handed to `later`. False when there is nothing to find them with (no workers, no
    // folder to keep them in): the caller finds them itself.
    bool FindKeywordCellsLater(const std::string& address, const std::string& id, bool skipGroupRows,
                               const PageCompletion& later);
    // Drops the finding of a keyword group's cells: its page never comes, nothing is kept.
    void DropKeywordCellsFinding();
    // The finding of the cells of the group asked for last.
    BackgroundWork::Work cellsFinding_;
    // The page of keyword group `id` read whole and regrouped by picture in memory (a group whose
    // order is no whole number), its grid made with `grid`; what it changes goes into `change`.
    void ShowWholeKeywordGroup(const std::string& id, const ThumbnailGridOptions& grid, NavigationChange& change);
    // Puts the skin, base, grid and heading picture of `category` on `page` (thumbnail.html) and
    // publishes it with the results of `change` as the next keyword page; `category` becomes the
    // current category.
    void PublishKeywordPage(std::string& page, const std::string& category, const std::string& thumbnails,
                            NavigationChange& change);
    // The picture tag of the heading picture of a category or group page:
    // pictures/pselector/<name>.gif of the data folder through the resolver; "" for a name it
    // refuses.
    std::string HeadingPicture(std::string_view name) const;
    // Fills the base tag and the pictures of a group page: IMGTITLE the group's heading picture,
    // IMAGE the picture of the group's own item (none when the catalogue has no item or picture
    // for it). The heading picture's name is the group's with every "/" written "-".
    void FillGroupPictures(std::string& page, const std::string& group);

    // The colour swatches and prices of a detail template; answers the colour chosen (as
    // FillDetailTemplate).
    std::string FillColorsAndPrices(std::string& page, const std::string& productNumber, bool top);

    // The rows of a stored query with one parameter. While a detail request is being made, the
    // rows are read once and shared by its frames (the top and bottom pages read the same
    // product); otherwise each call reads them.
    db::Recordset ProductRows(const db::Database& database, std::string_view query, std::string_view param,
                              const std::string& value);
    // The rows read during the detail request being made; null between requests.
    std::unordered_map<std::string, db::Recordset>* requestRows_ = nullptr;

    // The titles of the suites and collections, read once per catalogue (CatalogueEpoch).
    std::vector<std::string> suiteTitles_;
    std::uint64_t suiteTitlesEpoch_ = 0;

    // The glossary's top page: one button per letter, greyed for a letter
    // without terms.
    void CreateGlossaryTop();
    // Fills the other-patterns template `page` for a product.
    void FillOtherPatternsPage(std::string& page, const std::string& product);

    App& app_;
    PageBuilderLink& form_;
    PageGenerator gen_;

    // The page counters of the numbered pages, one per builder.
    PageCounter ThumbnailPageNumber{"thumbnailtemp"};
    PageCounter RelationshipPageNumber{"relTemp"};
    PageCounter VariationsPageNumber{"varTemp"};
    PageCounter GroupPageNumber{"grouptemp"};
    PageCounter SearchByDescPageNumber{"SearchByDesc"};
    PageCounter SearchByDescSpecPageNumber{"SearchByDesc"};
    PageCounter SearchByModNumPageNumber{"SearchByModNum"};
    PageCounter KeywordPageNumber{"keywordtemp"};
    PageCounter FaucetFamilyThumbsPageNumber{"FaucetFamilyThumbs"};
    PageCounter FaucetFamilyPageNumber{"FaucetFamily"};
    PageCounter BathAccessGroupPageNumber{"BathAccessGroup "};
    PageCounter CFDPageNumber{"CFD "};
    PageCounter FablewoodPageNumber{"VFablewood"};
    PageCounter FablewoodGroupPageNumber{"FablewoodGroup"};
    PageCounter SuiteCollectionPageNumber{"sctemp"};
    PageCounter OtherPatternsPageNumber{"OtherPatterns"};
    PageCounter SimilarListPageNumber{"simTemp"};
};

}  // namespace varnel
