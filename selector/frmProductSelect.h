#pragma once
// The product selector window: one category's attribute rows over the
// browser, the live count of the products that the chosen values leave, and
// Show Products, which hands them to the category thumbnail page.
//
// The filters are the rows that hold a value, in the order they received it
// (the row's priority number); the chained stored query for n filters is
// "ProductSelectorSubQuery<n>". The count and the value lists are answered by
// the category's in-memory index (SelectorIndex), which gives what the
// chained queries give; it is kept per catalogue file version in the install
// folder. A category's first index in a version is built off the window's
// thread (BackgroundWork) while the window answers under the hourglass: its
// rows and count show when the build ends, the window placed again for them; a
// build that fails is told, and Show Products builds again. Hiding the window,
// going elsewhere or closing drops the build, and nothing of it is kept. The
// results page reads only the first product of each picture of
// its grid by the index's ids; the whole result is read when first used.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BackgroundWork.h"
#include "app/SystemHelpers.h"
#include "contracts/HostedToolWindow.h"
#include "contracts/PageBuilders.h"
#include "indexes/SelectorIndex.h"
#include "ports/Timers.h"
#include "selector/SelectorRules.h"

namespace varnel {

struct App;
class MainWindowLink;
class Navigation;

// What the view shows of one keyword row.
struct KeyWordRowView {
    std::string caption;                // "Spout Height:"
    std::string toolTip;                // on the caption and the list
    std::vector<std::string> items;     // the list: "All" (or "Vessels") first
    int listIndex = 0;                  // the item shown
    std::string priority;               // the row's number, "" when it has none
    KeyWordRowPlace place;              // in twips
};

// The selector's view: plain values, drawn as given.
class ProductSelectView {
public:
    virtual ~ProductSelectView() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    // Full paths; "" shows no picture (the why picture and the whirlpool
    // picture are then hidden).
    virtual void SetBackgroundPicture(const std::string& path) = 0;
    virtual void SetTitlePicture(const std::string& path) = 0;
    virtual void SetWhyPicture(const std::string& path, bool handCursor) = 0;
    virtual void SetWhirlpoolPicture(const std::string& path) = 0;
    // Makes the keyword rows afresh (none for an empty list).
    virtual void SetKeyWordRows(const std::vector<KeyWordRowView>& rows) = 0;
    // Changes one standing row in place.
    virtual void SetKeyWordRow(int index, const KeyWordRowView& row) = 0;
    // Drops a row's list down (after the selector filled it).
    virtual void ShowDropDown(int index) = 0;
    // The number of available products; `visible` false hides the count and its label.
    virtual void SetAvailableCount(const std::string& text, bool visible) = 0;
};

class frmProductSelect : public HostedToolWindow<ProductSelectWindow, ProductSelectView> {
public:
    static constexpr const char* kName = "frmProductSelect";
    static constexpr const char* kNoProductsMessage =
        "No products were found with these choices, please try different choices.";
    static constexpr const char* kInstructions =
        "To view all available products, simply click on Show Products.  To narrow your search, click only on the "
        "items that are important to you, make a selection, and then select Show Products.";

    // `nav` is the main window's navigation state: the selector reads it, and
    // hands what it changes (the current category, its results, its results
    // page's change) to the completion of its ShowPage.
    frmProductSelect(App& app, const Navigation& nav, ToolWindowHost& host, PageBuilders& builders);
    ~frmProductSelect() override;

    // Hides the window; an index still being built for it is dropped.
    void Hide() override;

    // ProductSelectWindow
    void ShowPage(const std::string& category, MainWindowLink& parent, PageCompletion changed) override;
    NavigationChange ClearChoices() override;
    void SetTitle(const std::string& caption) override;
    void SetBackgroundPicture(const std::string& path) override;

    // The user's events.
    // A row's list is dropped down: it is filled (100 ms later, from the
    // timer) with the values still available, then shown.
    void cboKEYWORD_PHRASE_DropDown(int index);
    // A value (or "All") is picked in a row's list, by mouse, wheel or keys.
    void cboKEYWORD_PHRASE_Click(int index, const std::string& text);
    // Show Products and Clear.
    void imgShow_Click() { ShowProducts(); }
    void imgClear_Click() { ResetChoices(); }
    void imgWhyVarnel_Click();
    void imgGlossary_Click();

    // What the window holds, for its view and its tests.
    const std::vector<KeyWordRowView>& Rows() const { return shown_; }
    const std::string& Category() const { return category_; }
    long AvailableCount() const { return availableCount_; }
    const std::string& SubQueryName() const { return subQueryName_; }
    bool ResultsShown() const { return resultsShown_; }
    // The filters in force, in priority order (the vessels filter, implied in
    // the vessels case, not included).
    std::vector<SelectorFilter> Filters(int except = -1) const;
    // The rows' criteria for the results page.
    CriteriaList BuildCriteriaArray() const;
    const SelectorIndex& Index() const { return index_; }
    // The category's index was read from its kept file, not built.
    bool IndexKept() const { return indexKept_; }
    // The category's index is being built by a background job.
    bool IndexBuilding() const { return build_.Running(); }
    // The attribute type of each row.
    std::vector<std::int64_t> KeyWordTypes() const {
        std::vector<std::int64_t> types;
        for (const Row& r : rows_) types.push_back(r.typeId);
        return types;
    }
    const std::string& WhyPage() const { return whyTag_; }
    // The priority number given last: the number of rows holding a value.
    int PriorityCount() const { return priorityCount_; }

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    struct Row {
        std::int64_t typeId = 0;
        std::string value;      // the chosen value; "" for "All"
        int priority = 0;       // 0: no number
        bool vessels = false;   // the vessels row of the vessels case
    };

    // What a build of the category's index came to: the index, or why it failed.
    struct BuiltIndex {
        std::optional<SelectorIndex> index;
        std::string failure;
    };

    // Builds the keyword rows of the category on show (run by ShowPage, Clear
    // and the deferred reset); with the rows standing already, asks for the
    // deferred reset instead. The rows show with the category's index: at
    // once when it is kept, else when its build ends.
    void LoadCategory();
    // Starts the background build of the category's index for `key` and
    // `types` (a build under way for the same stays).
    void BuildIndex(const std::string& key, const std::vector<std::int64_t>& types);
    // A build has ended (on the program's thread): its rows and count show, the window placed
    // again for them, or its failure is told.
    void IndexBuilt(BuiltIndex built);
    // Drops the build under way, if any: its work is told to stop and nothing of it stays.
    void CancelIndexBuild();
    // Draws the rows and the count of the category, its index ready.
    void ShowCategory();
    // Nothing half built stays: no row, list or count, neither this category's
    // nor the one shown before; the next showing builds afresh.
    void DropCategory();
    void AddKeyWordRow(const std::string& keywordType, std::int64_t typeId);
    void RemoveKeyWordRows();
    void FillKeyWordList(int index);
    void tmrLabelClick_Timer();
    void tmrReset_Timer();
    // Asks for the full reset from the reset timer; `marked` when the choice
    // flow asks for it (it runs even after a results page).
    void RequestReset(bool marked);
    bool AnyRowNumbered() const;
    void Recount();
    void ShowAvailableCount();
    // Draws the title's picture and the "why" picture of the category (the
    // title's caption changed, or the category's rows).
    void DrawTitle();
    // The results page of the choices. Asked for while the category's index
    // is being built, it is answered when the build ends.
    void ShowProducts();
    // Clears the choices and hands what that changed on.
    void ResetChoices();
    void RedrawRow(int index);
    void RedrawRows();
    // All the products of the category (complete data), for a category shown without choices.
    db::Recordset CategoryProducts();
    void LoadAttributeDescriptions();
    bool VesselsCase() const;
    void Waiting(bool on);

    App& app_;
    const Navigation& nav_;
    PageBuilders& builders_;
    MainWindowLink* link_ = nullptr;
    // Where what the selector changes goes (given by ShowPage).
    PageCompletion changed_;
    Timer tmrLabelClick_;
    Timer tmrReset_;

    // The category on show.
    std::string category_;
    std::string title_;  // lblTitle's caption
    std::string lastCategory_;
    bool newCategoryShown_ = false;
    bool categoryLoaded_ = false;
    bool resultsShown_ = false;
    // The window that showed a results page last in the run: none yet, or this
    // one. A reset asked by a row standing already runs only before the first.
    enum class ResultsForm { None, Selector };
    ResultsForm resultsForm_ = ResultsForm::None;
    // A reset the choice flow asked for, which runs even after a results page.
    enum class ResetMark { None, Initialized };
    ResetMark resetMark_ = ResetMark::None;
    bool resetInProgress_ = false;
    bool filteredCountShown_ = false;
    long availableCount_ = 0;
    std::string subQueryName_;
    int dropDownIndex_ = -1;
    int dropDownGeneration_ = 0;
    int rowsGeneration_ = 0;
    std::string whyTag_;

    std::vector<Row> rows_;
    std::vector<KeyWordRowView> shown_;
    int priorityCount_ = 0;
    AttributeTipList tips_;
    SelectorIndex index_;
    bool indexReady_ = false;  // index_ is the category's
    bool indexKept_ = false;
    BackgroundWork::Work build_;              // the build of the category's index
    std::string buildKey_;                    // ... of this key and these types
    std::vector<std::int64_t> buildTypes_;
    bool showWhenBuilt_ = false;              // Show Products was asked for meanwhile
};

}  // namespace varnel
