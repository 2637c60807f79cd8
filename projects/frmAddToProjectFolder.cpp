#include "projects/frmAddToProjectFolder.h"

#include <algorithm>

#include "app/App.h"
#include "app/Databases.h"
#include "contracts/MainWindowLink.h"
#include "contracts/PageBuilders.h"
#include "projects/ProjectCommit.h"
#include "projects/ProjectFolderData.h"
#include "app/SystemHelpers.h"
#include "toolbox/Text.h"

namespace varnel {

using projects::PendingRow;

namespace {

// Required accessories are the product's relation 11, optional ones 16.
constexpr int kRequiredRelation = 11;

constexpr const char* kDefaultProject = "My Project";
constexpr const char* kDefaultRoom = "Master Bathroom";
constexpr const char* kLargeFontToolTip = " Use scrollbars to view complete product information. ";
// The grid shows at most this many rows without scrolling.
constexpr int kRowsShown = 5;

// The first row's field of a stored query's answer (Null without a row).
db::Value First(const db::Recordset& rs, const char* field) {
    if (rs.recordCount() == 0 || !rs.hasField(field)) return {};
    return rs.row(0)[static_cast<std::size_t>(rs.fieldIndex(field))];
}

db::Recordset ProductInfo(const App& app, const std::string& product) {
    db::QueryDef q = app.dbCatalog.queryDef("GetProductInfo");
    q.setParam("Product Number", product);
    return q.openSnapshot();
}

db::Recordset RelatedProducts(const App& app, const std::string& product, int relation) {
    db::QueryDef q = app.dbCatalog.queryDef("GetProductRelatedProducts");
    q.setParam("Product Number", product);
    q.setParam("Relation Type ID", relation);
    return q.openSnapshot();
}

db::Recordset ProductColors(const App& app, const std::string& product) {
    db::QueryDef q = app.dbPrices.queryDef("GetProductColorPriceInfo");
    q.setParam("Product Number", product);
    return q.openSnapshot();
}

// The colour code of a product sold without colour rows: the colour its
// detail page selects for it, under which its price row stands.
constexpr const char* kNoColor = "N/A";

// The list price of a product in a colour, the one rule of the product's own
// row and of its accessory rows: the product's price row in that colour code,
// whether or not the code has a row of its own in the colour table. nullopt
// without a price row, a Null PRICE as Null inside.
std::optional<db::Value> ProductPrice(const App& app, const std::string& product, const std::string& colorCode) {
    db::QueryDef q = app.dbPrices.queryDef("GetProductPrice");
    q.setParam("Base Product Number", product);
    q.setParam("Color Code", colorCode);
    const db::Recordset rs = q.openSnapshot();
    if (rs.recordCount() == 0) return std::nullopt;
    return First(rs, "PRICE");
}

// The name of a colour code in the colour table ("" when it has none).
std::string ColorName(const App& app, const std::string& colorCode) {
    db::QueryDef q = app.dbPrices.queryDef("GetColorName");
    q.setParam("Color Code", colorCode);
    return First(q.openSnapshot(), "COLOR_NAME").text();
}

std::string Titles(const db::Recordset& rs) { return First(rs, "TITLE_1").text() + " " + First(rs, "TITLE_2").text(); }

// The grid's currency format: a price text that is an amount shows as
// dollars, any other text as it stands.
std::string Currency(const std::optional<std::string>& text) {
    if (!text) return "";
    if (const std::optional<Cents> amount = ParseMoney(*text)) return FormatDollars(*amount);
    return *text;
}

}  // namespace

frmAddToProjectFolder::frmAddToProjectFolder(App& app, ToolWindowHost& host, PageBuilders& pages)
    : HostedToolWindow(host, "frmAddToProjectFolder"), app_(app), pages_(pages) {}

void frmAddToProjectFolder::Form_Load() {
    if (app_.ports.display && app_.ports.display->TwipsPerPixel() == 12) view()->SetLargeFontGrid(kLargeFontToolTip);
}

void frmAddToProjectFolder::Form_Unload() {
    rows_.clear();
    currentRow_ = 0;
}

// ---------------------------------------------------------------- showing a product

void frmAddToProjectFolder::ShowPage(const std::string& product, const std::string& color, MainWindowLink& parent,
                                     PageCompletion accessoriesShown) {
    PendingProductNumber = product;
    NoticesPending = true;
    parent_ = &parent;
    accessoriesShown_ = std::move(accessoriesShown);
    Show();

    view()->SetProjectList({});
    view()->SetDeleteVisible(false);
    product_ = product;
    currentRow_ = 0;

    try {
        FillProjectAndRoom();
        BuildPendingRows(product, color);
    } catch (const std::exception& e) {
        ReportFailure("The product could not be prepared for the project folder.", e);
    }
    Reload();
    view()->SetCurrentRow(0);
    FitGridToRows();
    parent.StopWaitAnim();
    RestoreCursor(app_);
    // Showing the window makes it the active one.
    ShowNotices();
}

void frmAddToProjectFolder::FillProjectAndRoom() {
    const db::Database& db = app_.dbProjectFolder;
    view()->SetProjectList(projects::ReadProjectNames(db));
    projectText_ = projects::ReadLastProject(db).value_or(kDefaultProject);
    view()->SetProjectText(projectText_);

    view()->SetRoomList(projects::ReadRooms(db));
    roomText_ = projects::ReadLastLocation(db).value_or("");
    if (roomText_.empty()) roomText_ = kDefaultRoom;
    view()->SetRoomText(roomText_);
}

void frmAddToProjectFolder::BuildPendingRows(const std::string& product, const std::string& color) {
    const db::Database& db = app_.dbProjectFolder;
    db::Transaction transaction(db);
    projects::ClearPendingRows(db);

    PendingRow main;
    main.modelNumber = projects::ModelNumber(product, color);
    const db::Recordset info = ProductInfo(app_, product);
    if (info.recordCount() > 0) main.description = Titles(info);
    main.pdf = First(info, "PDF").text();
    main.baseModelNumber = product;
    main.colorCode = color;
    main.color = ColorName(app_, color);
    // What the user added before to the project and room shown keeps its
    // quantity; the same room of another project is another room.
    main.qty = 1;
    for (const projects::PartLocation& where : projects::ReadPartLocations(db, main.modelNumber)) {
        if (where.location == roomText_ && where.projectName == projectText_) {
            main.qty = where.quantity;
            break;
        }
    }
    if (const std::optional<db::Value> price = ProductPrice(app_, product, color)) {
        if (price->isNull()) {
            main.listPrice = main.extPrice = "0";
        } else {
            main.listPrice = price->text();
            main.extPrice = projects::PendingExtPrice(main.qty, main.listPrice);
        }
    }
    projects::InsertPendingRow(db, main);
    AddRequiredAccessories(product);
    transaction.commit();
}

void frmAddToProjectFolder::AddRequiredAccessories(const std::string& product) {
    const db::Recordset related = RelatedProducts(app_, product, kRequiredRelation);
    for (long r = 0; r < related.recordCount(); ++r) {
        const std::vector<db::Value>& rel = related.row(r);
        auto field = [&](const char* name) { return rel[static_cast<std::size_t>(related.fieldIndex(name))]; };
        PendingRow row;
        row.type = projects::kRequiredAccessory;
        row.baseModelNumber = field("ITEM_NUMBER").text();
        row.qty = 1;
        row.description = field("TITLE_1").text() + " " + field("TITLE_2").text();
        row.pdf = First(ProductInfo(app_, row.baseModelNumber), "PDF").text();

        // The accessory's first colour; without colour rows the colour its
        // own page selects, so that it costs what it costs added alone.
        const db::Recordset colors = ProductColors(app_, row.baseModelNumber);
        const bool colored = colors.recordCount() > 0;
        const std::string code = colored ? First(colors, "COLOR_CODE").text() : std::string(kNoColor);
        const std::optional<db::Value> price = ProductPrice(app_, row.baseModelNumber, code);
        if (!colored && !price) {
            row.modelNumber = projects::ModelNumber(row.baseModelNumber, "");
            row.listPrice = "Price Not Found";
        } else {
            row.colorCode = code;
            row.color = colored ? First(colors, "COLOR_NAME").text() : ColorName(app_, code);
            row.modelNumber = projects::ModelNumber(row.baseModelNumber, row.colorCode);
            if (price && !price->isNull()) row.listPrice = price->text();
            row.extPrice = projects::PendingExtPrice(row.qty, row.listPrice);
        }
        projects::InsertPendingRow(app_.dbProjectFolder, row);
    }
}

void frmAddToProjectFolder::ShowNotices() {
    if (PointerOnCancel) return;
    if (parent_) parent_->StopWaitAnim();
    RestoreCursor(app_);
    if (!NoticesPending) return;
    // Once per product: the boxes below hand the focus back to the window,
    // which activates it again while they are still on show.
    NoticesPending = false;
    bool required = false;
    try {
        required = RelatedProducts(app_, PendingProductNumber, kRequiredRelation).recordCount() > 0;
    } catch (const db::DbError&) {
    }
    if (required) app_.dialogs().MsgBox(kRequiredNotice, MsgButtons::OK, MsgIcon::Information, kAppTitle);
    app_.dialogs().MsgBox(kColorNotice, MsgButtons::OK, MsgIcon::Information, kAppTitle);
}

// ---------------------------------------------------------------- the grid

void frmAddToProjectFolder::Reload() {
    try {
        rows_ = projects::ReadPendingRows(app_.dbProjectFolder);
    } catch (const db::DbError&) {
        rows_.clear();
    }
    if (view()) view()->RowsChanged();
}

void frmAddToProjectFolder::FitGridToRows() {
    const int n = static_cast<int>(rows_.size());
    if (n <= 1) view()->SetDeleteVisible(false);
    view()->FitRows(std::min(n, kRowsShown));
}

void frmAddToProjectFolder::SelectRow(int row) {
    currentRow_ = row;
    const bool accessory = row >= 0 && row < static_cast<int>(rows_.size()) && !rows_[static_cast<std::size_t>(row)].IsMainRow();
    if (view()) view()->SetDeleteVisible(accessory);
}

bool frmAddToProjectFolder::SetQuantity(int row, const std::string& text) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
    // The whole text is judged, as the project folder judges it; an empty
    // cell is one.
    const std::optional<int> typed = IsTextBoxEmpty(text) ? std::optional<int>(1) : ParseQuantity(text);
    if (!typed) {
        app_.dialogs().MsgBox(projects::kQuantityRefused, MsgButtons::OK, MsgIcon::None, kAppTitle);
        return false;
    }
    PendingRow edited = rows_[static_cast<std::size_t>(row)];
    edited.qty = *typed;
    edited.extPrice = projects::PendingExtPrice(edited.qty, edited.listPrice);
    try {
        projects::UpdatePendingRow(app_.dbProjectFolder, edited);
    } catch (const std::exception& e) {
        ReportFailure("The quantity could not be changed.", e);
    }
    Reload();
    return true;
}

std::vector<std::string> frmAddToProjectFolder::ColorChoices(int row) const {
    std::vector<std::string> names;
    if (row < 0 || row >= static_cast<int>(rows_.size())) return names;
    try {
        const db::Recordset colors = ProductColors(app_, rows_[static_cast<std::size_t>(row)].baseModelNumber);
        for (long r = 0; r < colors.recordCount(); ++r)
            names.push_back(colors.row(r)[static_cast<std::size_t>(colors.fieldIndex("COLOR_NAME"))].text());
    } catch (const db::DbError&) {
    }
    return names;
}

void frmAddToProjectFolder::tdbGridAddToProject_ComboSelect(int row, const std::string& colorName) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    PendingRow edited = rows_[static_cast<std::size_t>(row)];
    try {
        // The code is looked up among the row's own product's colours, so a
        // name shared by several products gives this product's code.
        const db::Recordset colors = ProductColors(app_, edited.baseModelNumber);
        std::optional<std::string> code;
        for (long r = 0; r < colors.recordCount() && !code; ++r) {
            const std::vector<db::Value>& c = colors.row(r);
            if (c[static_cast<std::size_t>(colors.fieldIndex("COLOR_NAME"))].text() == colorName)
                code = c[static_cast<std::size_t>(colors.fieldIndex("COLOR_CODE"))].text();
        }
        if (code) {
            edited.color = colorName;
            edited.colorCode = *code;
            edited.modelNumber = projects::ModelNumber(edited.baseModelNumber, *code);
            const std::optional<db::Value> price = ProductPrice(app_, edited.baseModelNumber, *code);
            if (price && !price->isNull()) {
                edited.listPrice = price->text();
                edited.extPrice = projects::PendingExtPrice(edited.qty, edited.listPrice);
            } else {
                edited.listPrice = edited.extPrice = "0";
            }
            projects::UpdatePendingRow(app_.dbProjectFolder, edited);
        }
    } catch (const std::exception& e) {
        ReportFailure("The colour could not be changed.", e);
    }
    // A name without a code leaves the row as it was; the grid shows it again.
    Reload();
}

void frmAddToProjectFolder::imgDelete_Click() {
    if (currentRow_ < 0 || currentRow_ >= static_cast<int>(rows_.size())) return;
    const PendingRow& row = rows_[static_cast<std::size_t>(currentRow_)];
    // The product's own row stays: its accessories belong to it.
    if (row.IsMainRow()) return;
    try {
        projects::DeletePendingRow(app_.dbProjectFolder, row.rowid);
    } catch (const std::exception& e) {
        ReportFailure("The row could not be deleted.", e);
    }
    Reload();
    FitGridToRows();
    view()->SetCurrentRow(0);
    SelectRow(0);
}

std::string frmAddToProjectFolder::CellText(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return "";
    const PendingRow& r = rows_[static_cast<std::size_t>(row)];
    switch (column) {
    case ColType: return r.type.value_or("");
    case ColModelNumber: return r.modelNumber;
    case ColQty: return std::to_string(r.qty);
    case ColColor: return r.color;
    case ColDescription: return r.description;
    case ColListPrice: return Currency(r.listPrice);
    case ColExtPrice: return Currency(r.extPrice);
    default: return "";
    }
}

const char* frmAddToProjectFolder::ColumnCaption(int column) {
    static const char* const captions[ColumnCount] = {"Type",        "Model Number",     "Qty",       "Color/Finish",
                                                      "Description", "Sugg. List Price", "Ext. Price"};
    return column >= 0 && column < ColumnCount ? captions[column] : "";
}

// ---------------------------------------------------------------- leaving

void frmAddToProjectFolder::ClearAddToTable() {
    try {
        projects::ClearPendingRows(app_.dbProjectFolder);
    } catch (const std::exception& e) {
        ReportFailure("The pending rows could not be removed.", e);
    }
}

void frmAddToProjectFolder::HideAndGoBack() {
    Hide();
    if (parent_) parent_->BrowserBack();
}

void frmAddToProjectFolder::CancelAddToProject() {
    PointerOnCancel = false;
    ClearAddToTable();
    Reload();
    HideAndGoBack();
}

void frmAddToProjectFolder::imgAdd_Click() {
    // Names are kept as typed, without blanks at their ends.
    const std::string room = Trim(roomText_);
    const std::string project = Trim(projectText_);
    if (room.empty()) {
        app_.dialogs().MsgBox("Please select or create a new location", MsgButtons::OK, MsgIcon::Information, kAppTitle);
        view()->FocusRoom();
        return;
    }
    if (project.empty()) {
        app_.dialogs().MsgBox("Please select or create a new Project Name", MsgButtons::OK, MsgIcon::Information,
                              kAppTitle);
        view()->FocusProject();
        return;
    }

    const db::Database& db = app_.dbProjectFolder;
    Reload();
    const auto main = std::find_if(rows_.begin(), rows_.end(), [](const PendingRow& r) { return r.IsMainRow(); });
    if (main == rows_.end()) {
        app_.dialogs().MsgBox("There is no product to add to the project folder.", MsgButtons::OK, MsgIcon::Information,
                              kAppTitle);
        return;
    }
    try {
        // The product itself decides whether it is added a second time,
        // whichever row is current.
        if (projects::IsInProjectRoom(db, main->modelNumber, project, room) &&
            app_.dialogs().MsgBox("You have already added " + main->modelNumber +
                                      " into the current Project and Location.  Would you like to add it again?",
                                  MsgButtons::YesNo, MsgIcon::None, kAppTitle) != MsgAnswer::Yes)
            return;
        projects::CommitPendingRows(db, project, room);
    } catch (const std::exception& e) {
        ReportFailure("The product could not be added to the project folder.", e);
        return;
    }
    projectText_ = project;
    roomText_ = room;
    Reload();

    projects::AccessoryOffer offer;
    try {
        offer = projects::FindAccessoryOffer(app_.dbCatalog, product_);
    } catch (const db::DbError&) {
        offer = {};
    }
    if (offer.Any()) {
        const MsgAnswer answer = app_.dialogs().MsgBox(
            "This product also has Recommended or Optional Accessories. Do you want to view them now?",
            MsgButtons::YesNo, MsgIcon::None, kAppTitle);
        Hide();
        if (answer == MsgAnswer::Yes) {
            std::string link = offer.Link(product_);
            // The accessories page takes the placeholder's place: the main
            // window applies its change and passes over the placeholder next
            // time.
            accessoriesShown_(pages_.CreateRelationshipThumbnails(link, offer.Mode()));
            return;
        }
    }
    HideAndGoBack();
}

void frmAddToProjectFolder::ReportFailure(const std::string& what, const std::exception& e) {
    const auto* failed = dynamic_cast<const db::DbError*>(&e);
    const std::string why = failed ? ProjectFolderFailureText(*failed) : std::string(e.what());
    app_.dialogs().MsgBox(what + "\n\n" + why, MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
}

}  // namespace varnel
