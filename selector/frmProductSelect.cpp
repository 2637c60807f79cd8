#include "selector/frmProductSelect.h"

#include <algorithm>
#include <utility>

#include "app/App.h"
#include "app/Databases.h"
#include "app/SystemHelpers.h"
#include "contracts/MainWindowLink.h"
#include "indexes/PictureCells.h"
#include "rules/CatalogImageSort.h"
#include "rules/ItemTypes.h"
#include "selector/SelectorItems.h"
#include "toolbox/Money.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

constexpr const char* kAll = "All";
constexpr const char* kVessels = "Vessels";
constexpr std::int64_t kVesselsType = 1191;
constexpr int kTimerInterval = 100;

// A name that may stand for a file name inside a folder: no folder steps.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\:") == std::string::npos &&
           std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

}  // namespace

frmProductSelect::frmProductSelect(App& app, const Navigation& nav, ToolWindowHost& host, PageBuilders& builders)
    : HostedToolWindow(host, kName),
      app_(app),
      nav_(nav),
      builders_(builders),
      tmrLabelClick_(*app.ports.timers, [this] { tmrLabelClick_Timer(); }),
      tmrReset_(*app.ports.timers, [this] { tmrReset_Timer(); }) {
    tmrLabelClick_.SetInterval(kTimerInterval);
    tmrReset_.SetInterval(kTimerInterval);
}

frmProductSelect::~frmProductSelect() { CancelIndexBuild(); }

// ------------------------------------------------------------------ window

void frmProductSelect::Form_Load() {
    SetSelectorBackground(app_, nav_.ServicePartsMode(), *this);
    RedrawRows();
    ShowAvailableCount();
}

void frmProductSelect::Form_Unload() {
    // What the window holds goes with it, the category shown last included,
    // so the next showing builds its rows afresh.
    tmrLabelClick_.SetEnabled(false);
    tmrReset_.SetEnabled(false);
    CancelIndexBuild();
    rows_.clear();
    shown_.clear();
    ++rowsGeneration_;
    category_.clear();
    lastCategory_.clear();
    categoryLoaded_ = false;
    resultsShown_ = false;
    resetMark_ = ResetMark::None;
    filteredCountShown_ = false;
    availableCount_ = 0;
    subQueryName_.clear();
    whyTag_.clear();
    tips_.clear();
    index_ = SelectorIndex();
    indexReady_ = false;
    priorityCount_ = 0;
}

void frmProductSelect::Hide() {
    if (build_.Running()) {
        // The category's rows never showed: the next showing starts afresh.
        CancelIndexBuild();
        DropCategory();
        lastCategory_.clear();
    }
    HostedToolWindow::Hide();
}

void frmProductSelect::SetBackgroundPicture(const std::string& path) {
    if (!IsLoaded()) Load();
    if (view()) view()->SetBackgroundPicture(app_.FileExists(path) ? path : "");
}

void frmProductSelect::SetTitle(const std::string& caption) {
    title_ = caption;
    if (IsLoaded()) DrawTitle();
}

bool frmProductSelect::VesselsCase() const {
    return IsVesselsCase(nav_.ServicePartsMode(), nav_.VesselsSelected(), nav_.CurrentCategory());
}

void frmProductSelect::ShowPage(const std::string& category, MainWindowLink& parent, PageCompletion changed) {
    link_ = &parent;
    changed_ = std::move(changed);
    // The category shown is the current one.
    changed_(PageShown{{.category = category}});
    newCategoryShown_ = false;
    if (category != lastCategory_) {
        subQueryName_.clear();
        newCategoryShown_ = true;
        lastCategory_ = category;
    } else {
        if (!resultsShown_) ResetChoices();
        if (!IsDirectResultsCategory(category) && !rows_.empty()) {
            Show();
            return;
        }
    }
    Load();
    if (view()) view()->SetCaption(category + " Selection Guide");
    category_ = category;
    if (IsDirectResultsCategory(category)) {
        ShowProducts();
        return;
    }
    LoadCategory();
    // The window's height follows its rows where the main window has room:
    // it is placed again for the rows it now holds.
    parent.PositionSubForm(*this);
    Show();
}

void frmProductSelect::ResetChoices() { changed_(PageShown{ClearChoices()}); }

NavigationChange frmProductSelect::ClearChoices() {
    WaitCursor wait(app_);
    NavigationChange change{.selectorResults = nav_.BaseRecordset()};
    subQueryName_.clear();
    resultsShown_ = false;
    RemoveKeyWordRows();
    availableCount_ = 0;
    filteredCountShown_ = false;
    if (view()) view()->SetAvailableCount("", false);
    categoryLoaded_ = false;
    priorityCount_ = 0;
    if (!resetInProgress_) LoadCategory();
    return change;
}

void frmProductSelect::RemoveKeyWordRows() {
    rows_.clear();
    shown_.clear();
    ++rowsGeneration_;
    priorityCount_ = 0;
    if (view()) view()->SetKeyWordRows(shown_);
}

// ------------------------------------------------------------ the rows

db::Recordset frmProductSelect::CategoryProducts() {
    const std::string itemType = GetItemType(category_);
    if (VesselsCase()) return VesselsSelection(app_.dbCatalog, itemType);
    db::QueryDef q = app_.dbCatalog.queryDef("ProductSelectorGetProductCountRVCompleteData");
    q.setParam("Key Word Value", category_);
    q.setParam("Item Type", itemType);
    return q.openSnapshot();
}

void frmProductSelect::LoadAttributeDescriptions() {
    tips_.clear();
    db::QueryDef q = app_.dbCatalog.queryDef("GetAttributeDescriptions");
    q.setParam("Product Name", category_);
    const db::Recordset rs = q.openSnapshot();
    for (long r = 0; r < rs.recordCount(); ++r)
        tips_.emplace_back(Trim(rs.row(r)[0].text()), Trim(rs.row(r)[1].text()));
}

void frmProductSelect::LoadCategory() {
    WaitCursor wait(app_);
    if (newCategoryShown_) {
        categoryLoaded_ = false;
        newCategoryShown_ = false;
        RemoveKeyWordRows();
    }
    if (categoryLoaded_) {
        // Rows stand already: they are built afresh outside this event.
        RequestReset(false);
        return;
    }
    categoryLoaded_ = true;
    priorityCount_ = 0;
    filteredCountShown_ = false;
    subQueryName_.clear();
    rows_.clear();
    shown_.clear();
    ++rowsGeneration_;
    index_ = SelectorIndex();
    indexReady_ = false;
    availableCount_ = 0;

    try {
        db::QueryDef typeIds = app_.dbCatalog.queryDef("ProductSelectorKeyWordTypeIDs");
        typeIds.setParam("Product Category", category_);
        const db::Recordset ids = typeIds.openSnapshot();
        if (ids.eof()) {
            // A category without attributes: no row and no count of another category.
            CancelIndexBuild();
            if (view()) {
                view()->SetWhirlpoolPicture("");
                view()->SetKeyWordRows(shown_);
                view()->SetAvailableCount("", false);
            }
            DrawTitle();
            return;
        }
        LoadAttributeDescriptions();
        std::vector<std::int64_t> fields;
        for (int f = 2; f < ids.fieldCount(); ++f) fields.push_back(ids[f].toInt());
        std::vector<std::int64_t> built;
        for (std::int64_t typeId : KeyWordTypesShown(fields, nav_.ServicePartsMode(), category_)) {
            if (static_cast<int>(rows_.size()) >= kMaxKeyWordRows) break;
            db::QueryDef type = app_.dbCatalog.queryDef("ProductSelectorKeyWordType");
            type.setParam("Key Word Type ID", typeId);
            const db::Recordset name = type.openSnapshot();
            if (name.eof()) continue;  // an attribute the catalogue does not name
            AddKeyWordRow(name[0].text(), typeId);
            built.push_back(typeId);
        }

        // The vessels case: the vessels attribute's row offers only "Vessels"
        // (the row of type 1191, else the second row).
        if (VesselsCase() && !rows_.empty()) {
            auto it = std::find_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.typeId == kVesselsType; });
            if (it == rows_.end() && rows_.size() > 1) it = rows_.begin() + 1;
            if (it != rows_.end()) {
                it->vessels = true;
                shown_[static_cast<std::size_t>(it - rows_.begin())].items = {kVessels};
            }
        }

        // The category's index (its items and the values of its attributes),
        // kept for the catalogue file's version in the install folder; built
        // in the background when it is not kept yet.
        const std::string key =
            category_ + "|" + GetItemType(category_) + (VesselsCase() ? "|vessels" : "|category");
        std::optional<SelectorIndex> kept = SelectorIndex::Kept(app_.dbCatalog, KeptIndexFolder(app_), key, built);
        if (!kept) {
            // No row or count shows until the index is ready (a build in place shows them at once).
            if (view()) {
                view()->SetWhirlpoolPicture("");
                view()->SetKeyWordRows({});
                view()->SetAvailableCount("", false);
            }
            DrawTitle();
            BuildIndex(key, built);
            return;
        }
        CancelIndexBuild();
        index_ = std::move(*kept);
        indexKept_ = true;
        indexReady_ = true;
    } catch (const db::DbError& e) {
        CancelIndexBuild();
        DropCategory();
        app_.dialogs().MsgBox(e.what(), MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
        return;
    }
    ShowCategory();
}

void frmProductSelect::ShowCategory() {
    // The whirlpool picture of Parts & Service.
    std::string whirlpool;
    if (nav_.ServicePartsMode() && (category_ == "WHIRLPOOL BATHS" || category_ == "COMMERCIAL WHIRLPOOL BATHS")) {
        whirlpool = app_.GetFilePath(category_ == "WHIRLPOOL BATHS" ? "www/images/SP_whirlpool_1.gif"
                                                                    : "www/images/SP_whirlpool_2.gif");
        if (!app_.FileExists(whirlpool)) whirlpool.clear();
    }
    if (view()) view()->SetWhirlpoolPicture(whirlpool);

    availableCount_ = index_.Size();
    const std::vector<KeyWordRowPlace> places =
        ArrangeKeyWordRows(static_cast<int>(rows_.size()), nav_.ServicePartsMode());
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        shown_[i].place = places[i];
        shown_[i].toolTip = tips_.empty() ? "" : AttributeToolTip(tips_, shown_[i].caption);
    }
    if (view()) view()->SetKeyWordRows(shown_);
    ShowAvailableCount();
    DrawTitle();
}

void frmProductSelect::DropCategory() {
    rows_.clear();
    shown_.clear();
    ++rowsGeneration_;
    index_ = SelectorIndex();
    indexReady_ = false;
    categoryLoaded_ = false;
    availableCount_ = 0;
    if (view()) {
        view()->SetWhirlpoolPicture("");
        view()->SetKeyWordRows(shown_);
        view()->SetAvailableCount("", false);
    }
    DrawTitle();
}

// ------------------------------------------------------ the index's build

void frmProductSelect::BuildIndex(const std::string& key, const std::vector<std::int64_t>& types) {
    if (build_.Running() && buildKey_ == key && buildTypes_ == types) return;
    CancelIndexBuild();
    buildKey_ = key;
    buildTypes_ = types;
    // The work reads through a read-only connection of its own, never the window's, and stops
    // at once when it is dropped (the window hidden or closed, the user gone elsewhere); then
    // nothing of it is kept or shown. The index is shown as soon as it is built; keeping it for
    // the next opening is no one's wait.
    build_ = app_.work.Start<BuiltIndex>(
        {},
        [this, folder = KeptIndexFolder(app_), category = category_, key, vessels = VesselsCase(),
         types](BackgroundWork::Worker& w) {
            BuiltIndex built;
            try {
                const db::Database& own = w.Catalogue();
                SelectorIndex::BuildAndKeep(
                    own, folder, key, [&] { return ReadSelectorItems(own, category, vessels); }, types,
                    [&w] { return w.Cancelled(); },
                    [&w, this](const SelectorIndex& index) {
                        w.HandOver([this, index] { IndexBuilt({index, {}}); });
                    });
            } catch (const db::DbError& e) {
                built.failure = e.what();
            }
            return built;
        },
        [this](BuiltIndex built) { IndexBuilt(std::move(built)); });
}

void frmProductSelect::CancelIndexBuild() {
    build_.Drop();
    showWhenBuilt_ = false;
}

void frmProductSelect::IndexBuilt(BuiltIndex built) {
    const bool show = std::exchange(showWhenBuilt_, false);
    if (!built.index) {
        // A failed build shows nothing of the category and tells why; Show Products tries again.
        DropCategory();
        app_.dialogs().MsgBox(built.failure, MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
        return;
    }
    index_ = std::move(*built.index);
    indexKept_ = false;
    indexReady_ = true;
    ShowCategory();
    // The window was placed for no rows: it is placed again for those it now holds.
    if (link_) link_->PositionSubForm(*this);
    if (show) ShowProducts();
}

void frmProductSelect::AddKeyWordRow(const std::string& keywordType, std::int64_t typeId) {
    Row row;
    row.typeId = typeId;
    rows_.push_back(row);
    KeyWordRowView view;
    view.caption = KeyWordCaption(keywordType);
    view.items = {kAll};
    shown_.push_back(view);
}

void frmProductSelect::RedrawRow(int index) {
    if (view()) view()->SetKeyWordRow(index, shown_[static_cast<std::size_t>(index)]);
}

void frmProductSelect::RedrawRows() {
    if (view()) view()->SetKeyWordRows(shown_);
}

// ------------------------------------------------- choices and the count

std::vector<SelectorFilter> frmProductSelect::Filters(int except) const {
    std::vector<std::pair<int, SelectorFilter>> numbered;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& r = rows_[i];
        if (r.priority > 0 && !r.vessels && static_cast<int>(i) != except)
            numbered.push_back({r.priority, {r.typeId, r.value}});
    }
    std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SelectorFilter> filters;
    for (auto& [priority, f] : numbered) filters.push_back(std::move(f));
    return filters;
}

void frmProductSelect::cboKEYWORD_PHRASE_Click(int index, const std::string& text) {
    if (!indexReady_ || index < 0 || index >= static_cast<int>(rows_.size())) return;
    Row& row = rows_[static_cast<std::size_t>(index)];
    KeyWordRowView& shown = shown_[static_cast<std::size_t>(index)];
    if (row.vessels && text != kVessels) return;  // its list holds "Vessels" alone
    WaitCursor wait(app_);

    if (text == kAll) {
        if (row.priority == 0) return;  // "All" in a row without a value changes nothing
        // The row's filter goes; the later numbers close up.
        const int old = row.priority;
        row.priority = 0;
        row.value.clear();
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].priority > old) {
                --rows_[i].priority;
                shown_[i].priority = std::to_string(rows_[i].priority);
                RedrawRow(static_cast<int>(i));
            }
        shown.items = {kAll};
        shown.listIndex = 0;
        shown.priority.clear();
        RedrawRow(index);
        --priorityCount_;
        Recount();
        // With no numbered row left the window starts afresh.
        if (!AnyRowNumbered()) RequestReset(true);
        return;
    }

    if (row.priority == 0) {
        row.priority = ++priorityCount_;
        shown.priority = std::to_string(row.priority);
    }
    row.value = text;
    if (!row.vessels) {
        shown.items = {kAll, text};
        shown.listIndex = 1;
    }
    RedrawRow(index);
    Recount();
}

bool frmProductSelect::AnyRowNumbered() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.priority > 0; });
}

// In the vessels case the chain holds the vessels filter besides the
// numbered rows' (the vessels row's own number included), so the chained
// query runs one ahead of the numbered rows. The index holds the vessels
// alone: it counts the other rows' filters.
void frmProductSelect::Recount() {
    const std::vector<SelectorFilter> filters = Filters();
    if (!AnyRowNumbered()) {
        subQueryName_.clear();
        availableCount_ = index_.Size();
    } else {
        const auto numbered = std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.priority > 0; });
        subQueryName_ = "ProductSelectorSubQuery" + std::to_string(numbered + (VesselsCase() ? 1 : 0));
        availableCount_ = index_.Count(filters);
        filteredCountShown_ = true;
    }
    ShowAvailableCount();
}

void frmProductSelect::ShowAvailableCount() {
    const bool shown = categoryLoaded_ && indexReady_;
    if (view()) view()->SetAvailableCount(shown ? FormatCount(availableCount_) : "", shown);
}

// ------------------------------------------------ drop-downs and timers

void frmProductSelect::cboKEYWORD_PHRASE_DropDown(int index) {
    if (!indexReady_ || index < 0 || index >= static_cast<int>(rows_.size())) return;
    dropDownIndex_ = index;
    dropDownGeneration_ = rowsGeneration_;
    tmrLabelClick_.SetEnabled(true);
}

void frmProductSelect::tmrLabelClick_Timer() {
    tmrLabelClick_.SetEnabled(false);
    // A reset since the drop-down took its row away.
    if (dropDownGeneration_ != rowsGeneration_) return;
    FillKeyWordList(dropDownIndex_);
}

void frmProductSelect::FillKeyWordList(int index) {
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    WaitCursor wait(app_);
    const Row& row = rows_[static_cast<std::size_t>(index)];
    KeyWordRowView& shown = shown_[static_cast<std::size_t>(index)];
    if (!row.vessels) {
        const std::vector<std::string> values = index_.Values(row.typeId, Filters(index));
        if (!values.empty()) {
            shown.items = {kAll};
            shown.items.insert(shown.items.end(), values.begin(), values.end());
            shown.listIndex = 0;
            if (row.priority > 0) {
                // The chosen value stays chosen while the list is open.
                auto it = std::find_if(values.begin(), values.end(),
                                       [&](const std::string& v) { return EqualsNoCase(v, row.value); });
                if (it == values.end()) {
                    shown.items.insert(shown.items.begin() + 1, row.value);
                    shown.listIndex = 1;
                } else {
                    shown.listIndex = static_cast<int>(it - values.begin()) + 1;
                }
            }
            RedrawRow(index);
        }
    }
    if (view()) view()->ShowDropDown(index);
}

void frmProductSelect::RequestReset(bool marked) {
    if (marked) resetMark_ = ResetMark::Initialized;
    tmrReset_.SetEnabled(true);
}

void frmProductSelect::tmrReset_Timer() {
    if (resetMark_ == ResetMark::Initialized || resultsForm_ == ResultsForm::None) {
        resetMark_ = ResetMark::None;
        resetInProgress_ = true;
        ResetChoices();
        resetInProgress_ = false;
        LoadCategory();
    }
    // A request made during the reset is answered by it.
    tmrReset_.SetEnabled(false);
}

// ------------------------------------------------------------- results

CriteriaList frmProductSelect::BuildCriteriaArray() const {
    CriteriaList criteria{};
    for (std::size_t i = 0; i < shown_.size() && i < criteria.size(); ++i) {
        const KeyWordRowView& s = shown_[i];
        const std::string text = rows_[i].vessels ? kVessels : rows_[i].priority > 0 ? rows_[i].value : kAll;
        criteria[i] = {s.caption, text == kAll ? "No Preference" : text};
    }
    return criteria;
}

void frmProductSelect::ShowProducts() {
    const bool direct = IsDirectResultsCategory(category_);
    if (!direct && !indexReady_) {
        // After a build that failed the category is built again (its failure told again when it
        // fails again). The category's index still being built, its results show when it is
        // ready.
        if (!build_.Running() && !categoryLoaded_ && !category_.empty()) LoadCategory();
        if (!indexReady_) {
            showWhenBuilt_ = build_.Running();
            return;
        }
    }
    WaitCursor wait(app_);
    GridCells cells;
    bool cellsFound = false;
    db::ConstRecordsetRef results;
    try {
        if (direct) {
            db::Recordset products = CategoryProducts();
            if (products.recordCount() < 1) {
                app_.dialogs().MsgBox(kNoProductsMessage, MsgButtons::OK, MsgIcon::Information, kAppTitle);
                return;
            }
            results = db::MakeRef(SortByCatalogImage(products, ""));
        } else {
            // The index holds the items of the choices in catalogue order: the results are
            // their rows regrouped by picture, read when first used; the grid reads only the
            // first product of each of its cells.
            const std::vector<SelectorFilter> filters = Filters();
            std::vector<std::int64_t> items = index_.Items(filters);
            if (items.empty()) {
                // Nothing to show: one message, and the selector stays as it is.
                app_.dialogs().MsgBox(kNoProductsMessage, MsgButtons::OK, MsgIcon::Information, kAppTitle);
                return;
            }
            if (std::optional<std::vector<PictureCell>> found = index_.Cells(filters)) {
                if (std::optional<db::Recordset> firstRows = ReadCellFields(app_.dbCatalog, *found)) {
                    cells.firstRows = std::move(*firstRows);
                    for (const PictureCell& c : *found) cells.sizes.push_back(c.size);
                    cellsFound = true;
                }
            }
            const db::Database catalog = app_.dbCatalog;
            results = db::MakeRef(SortByCatalogImageAtFirstUse(
                [catalog, items = std::move(items)] { return SelectorProductsByIds(catalog, items); }, ""));
        }
    } catch (const db::DbError& e) {
        app_.dialogs().MsgBox(e.what(), MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
        return;
    }
    if (direct) RemoveKeyWordRows();
    const CriteriaList criteria = BuildCriteriaArray();
    // The results become the selector's, and the page's change is handed on
    // with them.
    PageShown shown = builders_.CreateThumbnails(criteria, results, cellsFound ? &cells : nullptr);
    shown.change.selectorResults = results;
    changed_(std::move(shown));
    resultsShown_ = true;
    resultsForm_ = ResultsForm::Selector;
    Hide();
}

// ------------------------------------------------ pictures and links

void frmProductSelect::DrawTitle() {
    if (!view()) return;
    const bool serviceParts = nav_.ServicePartsMode();
    // A "/" in a category's name stands as "-" in its picture's name.
    std::string picture = title_;
    ReplaceAll(picture, "/", "-");
    std::string title;
    if (VesselsCase())
        title = app_.GetFilePath("pictures/pselector/Vessels.gif");
    else if (IsPlainName(picture))
        title = app_.GetFilePath("pictures/pselector/" + picture + ".gif");
    view()->SetTitlePicture(!title.empty() && app_.FileExists(title) ? title : "");

    // Parts & Service toilets and vessels have pictures of their own; every
    // other category's picture and page are named by its catalogue row.
    std::string why;
    if (serviceParts && UCase(category_) == "TOILETS")
        why = "SP_WhyToiletVno.gif";
    else if (serviceParts && VesselsCase())
        why = "SP_WhyVessels.gif";
    whyTag_.clear();
    try {
        db::QueryDef q = app_.dbCatalog.queryDef("WhyVarnelLink");
        q.setParam(0, title_);
        const db::Recordset link = q.openSnapshot();
        if (!link.eof()) {
            const std::string graphic = link["GraphicFilename"].text();
            const std::string page = link["HTMLFilename"].text();
            if (why.empty() && IsPlainName(graphic)) why = serviceParts ? "SP_" + graphic : graphic;
            if (IsPlainName(page + ".html")) whyTag_ = page + ".html";
        }
    } catch (const db::DbError&) {
        // The catalogue names no picture or page for this category.
    }
    std::string whyPath = why.empty() ? "" : app_.GetFilePath("pictures/WhyVarnel/" + why);
    if (!whyPath.empty() && !app_.FileExists(whyPath)) whyPath.clear();
    const bool handCursor = !serviceParts || UCase(category_) == "TOILETS";
    view()->SetWhyPicture(whyPath, handCursor);
}

void frmProductSelect::imgWhyVarnel_Click() {
    if (!link_) return;
    std::string page;
    if (nav_.ServicePartsMode()) {
        if (UCase(category_) != "TOILETS") return;
        page = app_.GetFilePath("www/sp_toiletvnumber.html");
    } else {
        if (whyTag_.empty()) return;
        page = app_.GetFilePath("www/" + whyTag_);
    }
    if (page.empty()) return;
    link_->Navigate(FileUrl(page));
    Hide();
}

void frmProductSelect::imgGlossary_Click() {
    Unload();
    builders_.CreateGlossaryFrame();
}

}  // namespace varnel
