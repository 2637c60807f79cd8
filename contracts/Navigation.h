#pragma once
// What the catalogue remembers between clicks: which catalogue is on show,
// the category and the trail of categories visited, the result sets on show,
// the colour chosen for the product on show, and the state of a step Back.
//
// The main window owns the one Navigation of the run. The dispatcher, the
// page builders and the tool windows read it and change it only through its
// named operations, so each rule of Back and of the result sets has one home.
#include <string>
#include <string_view>
#include <utility>

#include "contracts/CategoryList.h"
#include "db/Database.h"

namespace varnel {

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
    // A step Back leaves the newest category of the trail.
    void LeaveNewestCategory() { categories_.RemoveItem(0); }

    // ------------------------------------------------------------ result sets on show
    // The selector's products of the current choice.
    const db::RecordsetRef& SelectorRecordset() const { return selectorRecordset_; }
    void ShowSelectorResults(db::RecordsetRef products) { selectorRecordset_ = std::move(products); }

    // The unfiltered products of the selector's category.
    const db::RecordsetRef& BaseRecordset() const { return baseRecordset_; }
    void SetCategoryProducts(db::RecordsetRef products) { baseRecordset_ = std::move(products); }

    // The priority numbers of the selector's picks: the last one given.
    int PriorityCount() const { return priorityCount_; }
    int NextPriority() { return ++priorityCount_; }
    void ReleasePriority() { --priorityCount_; }
    void ResetPriorities() { priorityCount_ = 0; }

    // The result set of the last search, group, family, relationship or
    // keyword page. Its page keeps it too, so a step Back to the page brings
    // it back.
    const db::RecordsetRef& ThumbnailRecordset() const { return thumbnailRecordset_; }
    void RememberResults(db::RecordsetRef results) { thumbnailRecordset_ = std::move(results); }

    // ------------------------------------------------------------ colour
    // The colour chosen for the product on show: a CKEY link's colour, or
    // what the detail page set ("N/A" without colours, the only colour, "").
    const std::string& SelectedColorCode() const { return selectedColorCode_; }
    void ChooseColor(std::string code) { selectedColorCode_ = std::move(code); }

    // ------------------------------------------------------------ Back
    // A step Back is under way (the toolbar's Back, an in-page "KEY GOBACK").
    bool GoingBack() const { return goingBack_; }
    void BeginBack() { goingBack_ = true; }
    void EndBack() { goingBack_ = false; }

    // The pages that only hold a tool window's place (the add-to-project
    // window's and the pick list's): a step Back passes over them.
    static bool IsPlaceholderPage(std::string_view page) {
        return page.find("ProjectFolderAdd.html") != std::string_view::npos ||
               page.find("PickList.html") != std::string_view::npos;
    }

    // The next visit of the add-to-project placeholder becomes a step Back
    // (the add-to-project window has handed over to an accessories page).
    void SkipNextPlaceholder() { skipPlaceholder_ = true; }
    // The add-to-project placeholder is shown again the next time.
    void KeepNextPlaceholder() { skipPlaceholder_ = false; }
    bool SkipsNextPlaceholder() const { return skipPlaceholder_; }
    // True once when the placeholder is to be passed over; a step Back then
    // begins.
    bool TakeSkippedPlaceholder() {
        if (!skipPlaceholder_) return false;
        skipPlaceholder_ = false;
        goingBack_ = true;
        return true;
    }

    // ------------------------------------------------------------ the dispatcher's memory
    // The item of the last "Add to project" link.
    const std::string& AddToProjectItem() const { return addToProjectItem_; }
    void SetAddToProjectItem(std::string item) { addToProjectItem_ = std::move(item); }
    // The address of the last detail page shown.
    const std::string& LastDetailURL() const { return lastDetailURL_; }
    void SetLastDetailURL(std::string url) { lastDetailURL_ = std::move(url); }
    // The category the selector was last opened on.
    const std::string& LastSelectorCategory() const { return lastSelectorCategory_; }
    void SetLastSelectorCategory(std::string category) { lastSelectorCategory_ = std::move(category); }
    // On only while a keyword page is built.
    bool KeyWordSearchActive() const { return keyWordSearchActive_; }
    void SetKeyWordSearchActive(bool on) { keyWordSearchActive_ = on; }

private:
    bool servicePartsMode_ = false;
    std::string currentCategory_;
    bool vesselsSelected_ = false;
    CategoryList categories_;
    db::RecordsetRef selectorRecordset_;
    db::RecordsetRef baseRecordset_;
    int priorityCount_ = 0;
    db::RecordsetRef thumbnailRecordset_;
    std::string selectedColorCode_;
    bool goingBack_ = false;
    bool skipPlaceholder_ = false;
    std::string addToProjectItem_;
    std::string lastDetailURL_;
    std::string lastSelectorCategory_;
    bool keyWordSearchActive_ = false;
};

}  // namespace varnel
