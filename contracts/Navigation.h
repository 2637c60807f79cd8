#pragma once
// What the catalogue remembers between clicks: which catalogue is on show,
// the category and the trail of categories visited, the result sets on show,
// the colour chosen for the product on show, and the state of a step Back.
//
// Who changes it
// --------------
// The main window owns the one Navigation of the run, and its dispatcher and
// toolbar change it through the operations below. Page builders, the selector
// and the other tool windows only read it (a const Navigation&) and answer
// what they changed as a NavigationChange; the dispatcher applies a builder's
// answer (Apply) when the builder returns, or, for a page that comes after
// its pass, when the completion it gave with the request is called
// (PageCompletion, PageBuilders.h), so a pass changes the state in one place
// and a builder never sees a half-made change of another. Result sets are
// handed out read-only: a builder that walks rows walks its own copy (a
// Recordset copy shares the rows and keeps its own position), never the set
// a page keeps for Back.
//
// A step Back
// -----------
// The catalogue steps Back through the browser's history. The main window's
// Back (the toolbar, the keys, the page's menu, the browser's own history
// step) or a "KEY GOBACK" link sends the browser one entry back (two over a
// colour view), and the entry it reaches comes to the dispatcher as a pass of
// its own. Two flags hold the state: GoingBack, a step is under way, and
// SkipsNextPlaceholder, the add-to-project window has handed over to an
// accessories page, so the next visit of its placeholder page is passed over.
//
//              BeginBack (the main window's Back), GoBackLink ("KEY GOBACK")
//     +------+ ------------------------------------------> +------+ --+ a Pass begins on a placeholder
//     | IDLE |                                            | BACK |   | page, the partner's home page:
//     +------+ <------------------------------------------ +------+ <-+ StepOn (one entry further)
//      |   ^    the Pass ends on any other page (it began     ^
//      |   |    with Arrive: the page's result set comes      |
//      |   |    back) and sent the browser nowhere            |
//      |   |                                                  |
//      |   | KeepNextPlaceholder ("KEY ADDPROJ", the load)     |
//      v   |                                                  |
//     +-------+  AddToProjectPlaceholder: the add-to-project  |
//     | ARMED | ---- placeholder is reached: StepOn ----------+
//     +-------+
//       ^ SkipNextPlaceholder (the add-to-project window opened accessories)
//
// ARMED is a flag beside the other two: a step Back that meets the
// placeholder passes over it as over any placeholder (the Pass begins with
// StepOn) and leaves the skip armed.
//
// A pass meets the step Back three times, in this order, each a step of a
// Navigation::Pass, which the dispatcher makes for every navigation:
//   1. begin: the Pass is made on the pass's page, answering None (no step
//      under way), StepOn (the page is passed over: the browser steps back
//      once more and the pass ends) or Arrive (the step arrives here: the
//      page's result set comes back);
//   2. kind: the page kind's own step, none on a page passed over: "KEY
//      GOBACK" begins a step (GoBackLink), the add-to-project placeholder
//      takes an armed skip (AddToProjectPlaceholder), the selector page steps
//      the category trail (SelectorPage);
//   3. end: when the Pass goes, the step is over, unless this pass sent the
//      browser back (StepOn, GoBackLink, the skipped placeholder): then the
//      step goes on into the pass of the entry the browser reaches.
//
// Two steps Back start outside a pass and hold none of its state: the
// toolbar's step over a colour view (two entries at once, Toolbar.cpp) and the
// catalogue page's refusal of the browser's own history step, which it hands
// to the main window's Back (CataloguePage).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contracts/CategoryList.h"
#include "db/Database.h"

namespace varnel {

// What a page builder or a tool window changed of the navigation state, as
// one value. Fields left empty change nothing; a change names only the
// fields it sets ({.category = ""}).
struct NavigationChange {
    // The result set now on show: the last search, group, family,
    // relationship or keyword page's (ThumbnailRecordset).
    std::optional<db::ConstRecordsetRef> results{};
    // Categories or groups entered, in order: each becomes the newest of the
    // trail.
    std::vector<std::string> entered{};
    // The current category.
    std::optional<std::string> category{};
    // The colour chosen for the product on show.
    std::optional<std::string> color{};
    // The selector's products of the current choice.
    std::optional<db::ConstRecordsetRef> selectorResults{};
};

class Navigation {
public:
    // ------------------------------------------------------------ catalogue and category
    // The Parts & Service catalogue is on show.
    bool ServicePartsMode() const { return servicePartsMode_; }
    void SetServicePartsMode(bool on) { servicePartsMode_ = on; }

    // The category of the current selector, keyword or group context.
    const std::string& CurrentCategory() const { return currentCategory_; }
    void SetCurrentCategory(std::string category) { currentCategory_ = std::move(category); }

    // The Parts & Service category VESSELS (shown as LAVATORIES narrowed to
    // vessels) is chosen.
    bool VesselsSelected() const { return vesselsSelected_; }
    void SetVesselsSelected(bool on) { vesselsSelected_ = on; }

    // The trail of visited categories and groups, newest first.
    const CategoryList& Categories() const { return categories_; }
    // A category or group is entered: it becomes the newest of the trail.
    void EnterCategory(const std::string& category) { categories_.AddItem(category, 0); }
    // The newest category leaves the trail.
    void LeaveNewestCategory() { categories_.RemoveItem(0); }

    // ------------------------------------------------------------ result sets on show
    // The selector's products of the current choice.
    const db::ConstRecordsetRef& SelectorRecordset() const { return selectorRecordset_; }
    void ShowSelectorResults(db::ConstRecordsetRef products) { selectorRecordset_ = std::move(products); }

    // The unfiltered products of the selector's category.
    const db::ConstRecordsetRef& BaseRecordset() const { return baseRecordset_; }
    void SetCategoryProducts(db::ConstRecordsetRef products) { baseRecordset_ = std::move(products); }

    // The result set of the last search, group, family, relationship or
    // keyword page. Its page keeps it too, so a step Back to the page brings
    // it back.
    const db::ConstRecordsetRef& ThumbnailRecordset() const { return thumbnailRecordset_; }
    void RememberResults(db::ConstRecordsetRef results) { thumbnailRecordset_ = std::move(results); }

    // ------------------------------------------------------------ colour
    // The colour chosen for the product on show: a CKEY link's colour, or
    // what the detail page set ("N/A" without colours, the only colour, "").
    const std::string& SelectedColorCode() const { return selectedColorCode_; }
    void ChooseColor(std::string code) { selectedColorCode_ = std::move(code); }

    // ------------------------------------------------------------ a builder's answer
    // Applies what a page builder or a tool window answered it changed.
    void Apply(const NavigationChange& change) {
        for (const std::string& category : change.entered) EnterCategory(category);
        if (change.category) currentCategory_ = *change.category;
        if (change.results) thumbnailRecordset_ = *change.results;
        if (change.color) selectedColorCode_ = *change.color;
        if (change.selectorResults) selectorRecordset_ = *change.selectorResults;
    }

    // ------------------------------------------------------------ Back
    // Where the page of a pass lies.
    enum class Place { Folder, Elsewhere };
    // What a pass does about a step Back.
    enum class BackAction {
        None,    // no step Back is under way
        Arrive,  // the step arrives at this page: its result set comes back
        StepOn,  // the page is passed over: the browser steps back once more
    };

    // The home page of the partner web site, which a step Back passes over.
    static constexpr std::string_view kPartnerHomePage = "http://www.varnel.example/";

    // The pages that only hold a tool window's place (the add-to-project
    // window's and the pick list's): a step Back passes over them.
    static bool IsPlaceholderPage(std::string_view page) {
        return page.find("ProjectFolderAdd.html") != std::string_view::npos ||
               page.find("PickList.html") != std::string_view::npos;
    }

    // A step Back is under way.
    bool GoingBack() const { return goingBack_; }
    // A step Back begins: the browser has been sent back and the pass of the
    // entry it reaches is still to come.
    void BeginBack() {
        goingBack_ = true;
        stepSent_ = true;
    }
    // The step Back under way is given up (the selector opens afresh).
    void EndBack() { goingBack_ = false; }

    // The next visit of the add-to-project placeholder becomes a step Back
    // (the add-to-project window has handed over to an accessories page).
    void SkipNextPlaceholder() { skipPlaceholder_ = true; }
    // The add-to-project placeholder is shown again the next time.
    void KeepNextPlaceholder() { skipPlaceholder_ = false; }
    bool SkipsNextPlaceholder() const { return skipPlaceholder_; }

    // One pass of the dispatcher over a page, as a step Back meets it: made
    // when the pass begins, its page kind's step, and the end when it goes.
    class Pass {
    public:
        // Begins a pass on `page` (the page part of an address in the data or
        // install folder, or a whole address elsewhere): StepOn for a
        // placeholder page in the folders and for the partner's home page
        // elsewhere, Arrive for any other page, while a step Back is under way.
        Pass(Navigation& nav, std::string_view page, Place place) : nav_(nav), atPage_(nav.OnPage(page, place)) {}
        // The pass ends: a step Back under way is over, unless the pass sent
        // the browser back, when it goes on into the pass of the entry reached.
        ~Pass() { nav_.EndPass(); }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

        // What the pass does about a step Back.
        BackAction AtPage() const { return atPage_; }
        // The page is passed over: the browser is to step back once more, and
        // no page kind's step runs.
        bool PassedOver() const { return atPage_ == BackAction::StepOn; }

        // The page kinds' steps; none runs on a page passed over.
        // "KEY GOBACK": a step Back begins; the browser is to step back.
        void GoBackLink() {
            if (!PassedOver()) nav_.BeginBack();
        }
        // The add-to-project placeholder: true, once, when it is to be passed
        // over (the skip was armed). A step Back then begins and the browser is
        // to step back.
        bool AddToProjectPlaceholder() { return !PassedOver() && nav_.TakeSkippedPlaceholder(); }
        // The selector page: the category trail follows. On a step Back the
        // newest category becomes the current one and leaves the trail (an
        // empty trail answers false: the catalogue goes home); otherwise a
        // current category other than the newest enters the trail.
        bool SelectorPage() { return PassedOver() || nav_.ReachSelector(); }

    private:
        Navigation& nav_;
        const BackAction atPage_;
    };

    // ------------------------------------------------------------ the dispatcher's memory
    // The item of the last "Add to project" link.
    const std::string& AddToProjectItem() const { return addToProjectItem_; }
    void SetAddToProjectItem(std::string item) { addToProjectItem_ = std::move(item); }
    // The category the selector was last opened on.
    const std::string& LastSelectorCategory() const { return lastSelectorCategory_; }
    void SetLastSelectorCategory(std::string category) { lastSelectorCategory_ = std::move(category); }

private:
    BackAction OnPage(std::string_view page, Place place) {
        stepSent_ = false;
        if (!goingBack_) return BackAction::None;
        const bool passedOver = place == Place::Folder ? IsPlaceholderPage(page) : page == kPartnerHomePage;
        if (!passedOver) return BackAction::Arrive;
        stepSent_ = true;
        return BackAction::StepOn;
    }

    void EndPass() {
        if (!stepSent_) goingBack_ = false;
    }

    bool ReachSelector() {
        const std::string newest = categories_.Newest();
        if (newest == currentCategory_) return true;
        if (!goingBack_) {
            EnterCategory(currentCategory_);
            return true;
        }
        currentCategory_ = newest;
        if (newest.empty()) return false;
        LeaveNewestCategory();
        return true;
    }

    bool TakeSkippedPlaceholder() {
        if (!skipPlaceholder_) return false;
        skipPlaceholder_ = false;
        BeginBack();
        return true;
    }

    bool servicePartsMode_ = false;
    std::string currentCategory_;
    bool vesselsSelected_ = false;
    CategoryList categories_;
    db::ConstRecordsetRef selectorRecordset_;
    db::ConstRecordsetRef baseRecordset_;
    db::ConstRecordsetRef thumbnailRecordset_;
    std::string selectedColorCode_;
    bool goingBack_ = false;
    // The browser has been sent back and the pass of the entry it reaches
    // has not begun.
    bool stepSent_ = false;
    bool skipPlaceholder_ = false;
    std::string addToProjectItem_;
    std::string lastSelectorCategory_;
};

}  // namespace varnel
