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
// answers what it changed of it as a NavigationChange, alone or inside its
// answer (`change`): the results it shows, the category it entered, the
// current category, the colour it chose. It answers the change also when it
// failed part way (the user told why), with what it had changed by then.
// The caller applies the answer when the builder returns: the dispatcher, or
// the window that asked for the page (MainWindowLink::Apply).
#include <array>
#include <cstdint>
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

// What the model-number search found.
struct ModelSearch {
    enum class Found {
        Nothing,     // no product (the user has been told)
        Grid,        // a grid page of the products, shown
        OneProduct,  // one product of the product catalogue: its detail page is for the caller
    };
    Found found = Found::Nothing;
    // The model number as typed (blanks at both ends removed); empty for Nothing.
    std::string model;
};

// What a builder answers besides its page: what it reports (`value`: a
// product number, a relation, what it found) and what it changed of the
// navigation state (`change`).
template <typename T>
struct BuilderAnswer {
    T value{};
    NavigationChange change{};
};


// What a group link (SCKEY, or SKEY in a group category) showed.
struct GroupPage {
    bool shown = false;   // the group page was written and shown
    std::string group;    // the group the link names: a product link falls back to it
    std::string picture;  // the group's large picture, when shown
};

class PageBuilders {
public:
    virtual ~PageBuilders() = default;

    // BKEY: the bath-accessory group page.
    virtual NavigationChange CreateBathAccessGroupThumbnails(const std::string& address) = 0;
    // CFDKEY: the coordinating-design page.
    virtual void CreateCFDThumbnails(const std::string& address) = 0;
    // FVKEY: the Fablewood products page.
    virtual void CreateFablewoodThumbnails(const std::string& address) = 0;
    // FBWDKEY: the Fablewood group page.
    virtual void CreateFablewoodGroupThumbnails(const std::string& address) = 0;
    // DKEY in the product catalogue: the description search.
    virtual NavigationChange CreateSearchByDesc(const std::string& address) = 0;
    // DKEY in Parts & Service: the description search that also reads the service
    // sheets' text.
    virtual NavigationChange CreateSearchByDescWithSpecSheets(const std::string& address) = 0;
    // FKEY: the faucet family of a product (a one-product family opens the
    // product instead).
    virtual BuilderAnswer<std::string> CreateFaucetFamilyThumbs(const std::string& address) = 0;
    // F1KEY: the faucet family without the single-product shortcut.
    virtual std::string CreateFaucetFamily(const std::string& address) = 0;

    // The product detail page: the frame page frameTemp<n>.html, written and
    // registered without navigating (also for an address naming
    // TProducts.html) ...
    virtual void CreateFrameTemp(int intPageNumber) = 0;
    // ... then the top and bottom pages for the product of the address, and
    // the navigation to the frame page. Answers the product number shown, or
    // nothing when the page was not shown, and the colour chosen.
    virtual BuilderAnswer<std::optional<std::string>> ShowDetailPage(const std::string& strURL, int intPageNumber) = 0;

    // Z8KEY: the keyword page.
    virtual NavigationChange CreateKeyWordThumbnails(const std::string& address) = 0;
    // LKEY and NKEY: the similar-products list.
    virtual NavigationChange CreateSimilarList(const std::string& address) = 0;
    // MKEY: the model-number search.
    virtual BuilderAnswer<ModelSearch> CreateSearchByModNum(const std::string& address) = 0;
    // OKEY: the relationship page (also called by the add-to-project window
    // with a link text of its own).
    virtual BuilderAnswer<std::string> CreateRelationshipThumbnails(const std::string& strRel,
                                                             const std::string& sRecAndOptProd = "") = 0;
    // OXXKEY: the other-patterns page.
    virtual std::string CreateOtherPatterns(const std::string& strURL) = 0;
    // SCKEY and group products (SKEY in a group category): the group page.
    virtual GroupPage CreateGroupThumbnails(const std::string& varURL) = 0;
    // TKEY: the technical documents.
    virtual void CreateTechDocs(const std::string& address) = 0;
    // VKEY: the variations list.
    virtual void CreateVariationsList(const std::string& strURL) = 0;
    // ZKEY: the suite or collection page.
    virtual BuilderAnswer<std::string> CreateSuiteCollectionThumbnails(const std::string& address) = 0;
    // The glossary frame page with the letter "a" (GlossaryFrame.htm,
    // SP_TechTerms.html, the selector's glossary button).
    virtual void CreateGlossaryFrame() = 0;
    // LOOKUP: the glossary's definitions for the letter that `lettersStr`
    // begins with.
    virtual void CreateDefinitions(const std::string& lettersStr) = 0;

    // The selector's results: the category thumbnail page over `products`
    // (the selector's SelectorRecordset) with the criteria table. With
    // `cells` the grid is made of them and `products` is kept for the page
    // unread; without, the grid is made from `products`.
    virtual void CreateThumbnails(const CriteriaList& varSelection, db::ConstRecordsetRef products,
                                  const GridCells* cells) = 0;
    void CreateThumbnails(const CriteriaList& varSelection, db::ConstRecordsetRef products) {
        CreateThumbnails(varSelection, std::move(products), nullptr);
    }

    // The catalogue database was opened, switched or closed: builders may start reading what
    // they keep of it, or stop.
    virtual void CatalogueChanged() {}
};

}  // namespace varnel
