#pragma once
// The page builders as the dispatcher and the selector reach them: every
// catalogue page that is not a static page of the data folder is written by
// one of these procedures of the main window, which fill a template of the
// data folder, write the page into the install folder, register it (PageBook)
// and send the browser there.
//
// The address handed to a builder
// -------------------------------
// The dispatcher hands each builder the navigation address with the file URL
// of the data or install folder removed, percent-decoded: the path inside
// that folder, starting with "/". A link "SKEY%201234" on a page of the data
// folder's www folder arrives as
//
//     "/www/SKEY 1234"
//
// and a page the program sends to the install folder's "SKEY 1234" as
// "/SKEY 1234". Query and fragment stay as the browser gave them
// ("/www/CFDKEY 1234 #%DG=Title"). No folder name can therefore be taken for
// a key or a page name. Builders take their argument as the text after the
// first occurrence of their key, as the link protocol says (LinkProtocol.h).
// Addresses of other places never reach a builder.
//
// What a builder answers
// ----------------------
// A builder reads the navigation state (PageBuilderLink::Nav, const) and
// answers a PageShown: what it changed of the state (`change`: the results
// it shows, the category it entered, the current category, the colour it
// chose) and, for the two whose link may lead elsewhere, where it led. It
// answers the change also when it failed part way (the user told why), with
// what it had changed by then. The caller applies the answer when the
// builder returns: the dispatcher, or the selector, which hands it on with
// its own change. A page that comes after its pass (PageCompletion) hands its
// answer to the completion the dispatcher gave with the request.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "contracts/Navigation.h"
#include "db/Database.h"

namespace varnel {

// The criteria list the selector hands to CreateThumbnails: rows 0 to 19,
// column 0 the attribute's label, column 1 the chosen text or "No Preference";
// unused rows stay empty.
using CriteriaList = std::array<std::array<std::string, 2>, 20>;

// The cells of a results grid found beforehand, so that the page reads no
// more than it shows: row i of `firstRows` (the fields a grid shows) is the
// first product of a cell standing for `sizes[i]` products that share its
// picture. Every row is a cell as it stands: none is left out or joined.
struct GridCells {
    db::Recordset firstRows;
    std::vector<std::uint32_t> sizes;
};

// What every page builder answers: what it changed of the navigation state
// and, from the two builders whose link may lead elsewhere (the model-number
// search and the group page), where it led.
struct PageShown {
    enum class Outcome {
        Page,     // the builder's own page (shown, or the user told why not)
        Nothing,  // nothing was found (the user has been told): no page follows
        Product,  // no page of its own: the detail page of `product` is the caller's to show
    };

    NavigationChange change{};
    Outcome outcome = Outcome::Page;
    // Outcome::Product: the product as the link named it (the model number
    // typed, the group a group link names).
    std::string product{};
};

// How a page that comes after the pass that asked for it (a description
// search answered once the catalogue's texts have been read, a keyword page
// once its group's cells are found, the accessories page the add-to-project
// window opens) hands over what it changed: the dispatcher makes one for each
// such request and applies what it is given. A page that never comes never
// calls it. An empty completion hands over to nobody.
class PageCompletion {
public:
    PageCompletion() = default;
    explicit PageCompletion(std::function<void(PageShown)> apply) : apply_(std::move(apply)) {}

    void operator()(PageShown shown) const {
        if (apply_) apply_(std::move(shown));
    }

private:
    std::function<void(PageShown)> apply_;
};

class PageBuilders {
public:
    virtual ~PageBuilders() = default;

    // BKEY: the bath-accessory group page.
    virtual PageShown CreateBathAccessGroupThumbnails(const std::string& address) = 0;
    // CFDKEY: the coordinating-design page.
    virtual PageShown CreateCFDThumbnails(const std::string& address) = 0;
    // FVKEY: the Fablewood products page.
    virtual PageShown CreateFablewoodThumbnails(const std::string& address) = 0;
    // FBWDKEY: the Fablewood group page.
    virtual PageShown CreateFablewoodGroupThumbnails(const std::string& address) = 0;
    // DKEY in the product catalogue: the description search. While the
    // catalogue's texts are still being read it answers nothing now, and its
    // page comes through `later`.
    virtual PageShown CreateSearchByDesc(const std::string& address, const PageCompletion& later) = 0;
    // DKEY in Parts & Service: the description search that also reads the
    // service sheets' text (answered as CreateSearchByDesc).
    virtual PageShown CreateSearchByDescWithSpecSheets(const std::string& address, const PageCompletion& later) = 0;
    // FKEY: the faucet family of a product (a one-product family opens the
    // product instead).
    virtual PageShown CreateFaucetFamilyThumbs(const std::string& address) = 0;
    // F1KEY: the faucet family without the single-product shortcut.
    virtual PageShown CreateFaucetFamily(const std::string& address) = 0;

    // The product detail page: the frame page frameTemp<n>.html, written and
    // registered without navigating (also for an address naming
    // TProducts.html) ...
    virtual PageShown CreateFrameTemp(int pageNumber) = 0;
    // ... then the top and bottom pages for the product of the address, and
    // the navigation to the frame page; the colour chosen is its change.
    virtual PageShown ShowDetailPage(const std::string& address, int pageNumber) = 0;

    // Z8KEY: the keyword page. A group whose cells are not kept yet has them
    // found in the background: nothing is answered now, and the page comes
    // through `later`.
    virtual PageShown CreateKeyWordThumbnails(const std::string& address, const PageCompletion& later) = 0;
    // LKEY and NKEY: the similar-products list. The products of a picture of
    // a keyword group are read in the background: nothing is answered now,
    // and the page comes through `later`.
    virtual PageShown CreateSimilarList(const std::string& address, const PageCompletion& later) = 0;
    // MKEY: the model-number search: a grid page of the products found
    // (Outcome::Page), nothing (Outcome::Nothing), or, in the product
    // catalogue, the one product found (Outcome::Product, its detail page for
    // the caller).
    virtual PageShown CreateSearchByModNum(const std::string& address) = 0;
    // OKEY: the relationship page. The add-to-project window asks for it
    // with a link of its own and the kind of accessories it offers
    // (`accessories`, "" for a link's own relation).
    virtual PageShown CreateRelationshipThumbnails(const std::string& address,
                                                   const std::string& accessories = "") = 0;
    // OXXKEY: the other-patterns page.
    virtual PageShown CreateOtherPatterns(const std::string& address) = 0;
    // SCKEY and group products (SKEY in a group category): the group page, or,
    // when there is no page of the group, Outcome::Product with the group's
    // name for the caller to show as a product.
    virtual PageShown CreateGroupThumbnails(const std::string& address) = 0;
    // TKEY: the technical documents.
    virtual PageShown CreateTechDocs(const std::string& address) = 0;
    // VKEY: the variations list.
    virtual PageShown CreateVariationsList(const std::string& address) = 0;
    // ZKEY: the suite or collection page.
    virtual PageShown CreateSuiteCollectionThumbnails(const std::string& address) = 0;
    // The glossary frame page with the letter "a" (GlossaryFrame.htm,
    // SP_TechTerms.html, the selector's glossary button).
    virtual PageShown CreateGlossaryFrame() = 0;
    // LOOKUP: the glossary's definitions for the letter that `letters`
    // begins with.
    virtual PageShown CreateDefinitions(const std::string& letters) = 0;

    // The selector's results: the category thumbnail page over `products`
    // (the selector's results) with the table of its `criteria`. With
    // `cells` the grid is made of them and `products` is kept for the page
    // unread; without, the grid is made from `products`.
    virtual PageShown CreateThumbnails(const CriteriaList& criteria, db::ConstRecordsetRef products,
                                       const GridCells* cells) = 0;
    PageShown CreateThumbnails(const CriteriaList& criteria, db::ConstRecordsetRef products) {
        return CreateThumbnails(criteria, std::move(products), nullptr);
    }

    // The catalogue database was opened, switched or closed: builders may start reading what
    // they keep of it, or stop.
    virtual void CatalogueChanged() {}
};

}  // namespace varnel
