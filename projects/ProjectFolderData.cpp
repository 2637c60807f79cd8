#include "projects/ProjectFolderData.h"

#include <cctype>

namespace varnel {

const char* const kProjectColumnCaptions[kProjectColumns] = {
    "Room",        "Qty",    "Model Number", "Type",       "Color/Finish",      "Description", "Sugg. List Price",
    "Ext. Price",  "Parent", "Color Code",   "PDF",        "Base Model Number", ""};

namespace {

constexpr const char* kRowColumns =
    R"("Location", "Quantity", "Model Number", "Accessory Type", "Color", "Description", "List Price", )"
    R"("Ext Price", "Parent", "Color Code", "PDF", "Base Model Number", "Index")";

ProjectRow RowFrom(const std::vector<db::Value>& v) {
    ProjectRow r;
    r.room = v[0].text();
    r.quantity = v[1].text();
    r.model = v[2].text();
    r.type = v[3].text();
    r.color = v[4].text();
    r.description = v[5].text();
    if (!v[6].isNull()) r.listPrice = v[6].text();
    r.extPrice = v[7].text();
    r.parent = v[8].text();
    r.colorCode = v[9].text();
    r.pdf = v[10].text();
    r.baseModel = v[11].text();
    r.index = v[12].toInt();
    return r;
}

db::Value NullableText(const std::optional<std::string>& text) {
    return text ? db::Value(*text) : db::Value();
}

}  // namespace

bool ProjectRow::IsUnpriced() const { return varnel::IsUnpriced(listPrice.value_or(""), !listPrice); }

Cents ProjectRow::ExtCents() const {
    if (auto ext = ParseMoney(extPrice)) return *ext;
    const auto list = ParseMoney(listPrice.value_or(""));
    const auto qty = ParseQuantity(quantity);
    return list && qty ? *list * *qty : 0;
}

std::string ProjectRow::Cell(int column) const {
    switch (column) {
        case 0: return room;
        case 1: return quantity;
        case 2: return model;
        case 3: return type;
        case 4: return color;
        case 5: return description;
        case 6: return listPrice.value_or("");
        case 7: return extPrice;
        case 8: return parent;
        case 9: return colorCode;
        case 10: return pdf;
        case 11: return baseModel;
        case 12: return std::to_string(index);
        default: return {};
    }
}

ProjectTotal TotalOf(const std::vector<ProjectRow>& rows) {
    ProjectTotal t;
    for (const ProjectRow& r : rows) {
        if (r.IsUnpriced()) {
            t.noted = true;
        } else {
            t.sum += r.ExtCents();
        }
    }
    return t;
}

std::string TotalCaption(const std::vector<ProjectRow>& rows) {
    const std::string head = " Total Price:  ";
    if (rows.empty()) return head + "  $ 0.00";
    const ProjectTotal t = TotalOf(rows);
    return head + " " + FormatTotal(t.sum) + " " + (t.noted ? "*" : "");
}

std::string PriceDisplay(const std::string& text) {
    if (auto cents = ParseMoney(text)) return FormatDollars(*cents);
    return text;
}

std::optional<int> ParseQuantity(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    if (e == b || e - b > 5) return std::nullopt;
    int value = 0;
    for (std::size_t i = b; i < e; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    if (value < 1) return std::nullopt;
    return value;
}

std::string ExtPriceText(Cents cents) { return FormatDollars(cents); }

int GridHeight(int rows, int rowHeight) {
    if (rows <= 0) return 40;
    if (rows <= 6) return rowHeight * rows + 18;
    return rowHeight * 7 + 16;
}

std::vector<ProjectRow> ProjectFolderData::Rows(const std::string& project) const {
    db::QueryDef q = projects_.queryDef("QueryProjectName");
    q.setParam("Name", project);
    const db::Recordset rs = q.openSnapshot();
    std::vector<ProjectRow> rows;
    rows.reserve(static_cast<std::size_t>(rs.recordCount()));
    for (long i = 0; i < rs.recordCount(); ++i) rows.push_back(RowFrom(rs.row(i)));
    return rows;
}

std::vector<std::string> ProjectFolderData::ProjectNames() const {
    const db::Recordset rs = projects_.openSnapshot(R"(SELECT "Project Name" FROM TableProjectName ORDER BY rowid)");
    std::vector<std::string> names;
    for (long i = 0; i < rs.recordCount(); ++i) names.push_back(rs.row(i)[0].text());
    return names;
}

std::string ProjectFolderData::LastProject() const {
    const db::Recordset rs = projects_.openSnapshot("SELECT LastProject FROM TableLastProject ORDER BY rowid LIMIT 1");
    return rs.recordCount() ? rs.row(0)[0].text() : std::string();
}

void ProjectFolderData::SetLastProject(const std::string& project) const {
    db::Transaction t(projects_);
    const auto changed = projects_.execute(
        "UPDATE TableLastProject SET LastProject = ?1 WHERE rowid = (SELECT min(rowid) FROM TableLastProject)",
        {project});
    if (changed == 0) projects_.execute("INSERT INTO TableLastProject (LastProject) VALUES (?1)", {project});
    t.commit();
}

std::vector<std::string> ProjectFolderData::AllRooms() const {
    const db::Recordset rs = projects_.queryDef("GetAllLocations").openSnapshot();
    std::vector<std::string> rooms;
    for (long i = 0; i < rs.recordCount(); ++i) rooms.push_back(rs.row(i)[0].text());
    return rooms;
}

std::vector<ProductColour> ProjectFolderData::Colours(const std::string& product) const {
    db::QueryDef q = prices_.queryDef("GetProductColorPriceInfo");
    q.setParam("Product Number", product);
    const db::Recordset rs = q.openSnapshot();
    const int name = rs.fieldIndex("COLOR_NAME"), code = rs.fieldIndex("COLOR_CODE"), price = rs.fieldIndex("PRICE");
    std::vector<ProductColour> colours;
    for (long i = 0; i < rs.recordCount(); ++i) {
        const auto& v = rs.row(i);
        colours.push_back({v[name].text(), v[code].text(),
                           v[price].isNull() ? std::nullopt : std::optional<std::string>(v[price].text())});
    }
    return colours;
}

std::optional<ProjectRow> ProjectFolderData::Row(long long index) const {
    const db::Recordset rs = projects_.openSnapshot(
        std::string("SELECT ") + kRowColumns + R"( FROM TableProjectFolder WHERE "Index" = ?1)", {index});
    if (rs.recordCount() == 0) return std::nullopt;
    return RowFrom(rs.row(0));
}

void ProjectFolderData::Price(const std::optional<std::string>& price, long long quantity, std::string& list,
                              std::string& ext) {
    if (!price) {
        // A price row without a price: no price.
        list = ext = "0";
        return;
    }
    list = *price;
    const auto cents = ParseMoney(*price);
    if (varnel::IsUnpriced(*price) || !cents) {
        // A note (or any text that is no amount) stands for the price.
        ext = *price;
        return;
    }
    ext = ExtPriceText(*cents * quantity);
}

bool ProjectFolderData::SetQuantity(long long index, int quantity) const {
    db::Transaction t(projects_);
    const auto row = Row(index);
    if (!row) return false;
    std::string ext = row->extPrice;
    if (!row->IsUnpriced()) {
        if (auto list = ParseMoney(row->listPrice.value_or(""))) ext = ExtPriceText(*list * quantity);
    }
    projects_.execute(R"(UPDATE TableProjectFolder SET "Quantity" = ?1, "Ext Price" = ?2 WHERE "Index" = ?3)",
                      {quantity, ext, index});
    t.commit();
    return true;
}

bool ProjectFolderData::SetColour(long long index, const std::string& colourName) const {
    db::Transaction t(projects_);
    const auto row = Row(index);
    if (!row) return false;
    // The colour is one of the product's own (a name may stand for other
    // codes elsewhere in the price list).
    std::optional<ProductColour> chosen;
    for (const ProductColour& c : Colours(row->baseModel)) {
        if (c.name == colourName) {
            chosen = c;
            break;
        }
    }
    if (!chosen) return false;
    std::string list, ext;
    Price(chosen->price, ParseQuantity(row->quantity).value_or(1), list, ext);
    projects_.execute(R"(UPDATE TableProjectFolder SET "Color" = ?1, "Color Code" = ?2, "Model Number" = ?3,
                         "List Price" = ?4, "Ext Price" = ?5 WHERE "Index" = ?6)",
                      {chosen->name, chosen->code, "V-" + row->baseModel + "-" + chosen->code, list, ext, index});
    t.commit();
    return true;
}

bool ProjectFolderData::SetRoom(long long index, const std::string& room) const {
    db::Transaction t(projects_);
    const auto row = Row(index);
    if (!row) return false;
    const db::Value project = projects_.openSnapshot(R"(SELECT "Project Name" FROM TableProjectFolder
                                                         WHERE "Index" = ?1)", {index}).row(0)[0];
    if (row->IsMain() && !row->parent.empty()) {
        projects_.execute(R"(UPDATE TableProjectFolder SET "Location" = ?1
                             WHERE "Project Name" IS ?2 AND "Location" IS ?3 AND "Parent" = ?4)",
                          {room, project, row->room, row->parent});
    }
    projects_.execute(R"(UPDATE TableProjectFolder SET "Location" = ?1 WHERE "Index" = ?2)", {room, index});
    // The moved line takes the price its colour has now.
    if (!row->colorCode.empty()) {
        db::QueryDef q = prices_.queryDef("GetProductPrice");
        q.setParam("Base Product Number", row->baseModel);
        q.setParam("Color Code", row->colorCode);
        const db::Recordset price = q.openSnapshot();
        if (price.recordCount() > 0) {
            const db::Value& p = price.row(0)[static_cast<std::size_t>(price.fieldIndex("PRICE"))];
            std::string list, ext;
            Price(p.isNull() ? std::nullopt : std::optional<std::string>(p.text()),
                  ParseQuantity(row->quantity).value_or(1), list, ext);
            projects_.execute(R"(UPDATE TableProjectFolder SET "List Price" = ?1, "Ext Price" = ?2
                                 WHERE "Index" = ?3)", {list, ext, index});
        }
    }
    t.commit();
    return true;
}

bool ProjectFolderData::DeleteProduct(long long index) const {
    db::Transaction t(projects_);
    const auto row = Row(index);
    if (!row) return false;
    if (row->IsMain() && !row->parent.empty()) {
        projects_.execute(R"(DELETE FROM TableProjectFolder
                             WHERE "Project Name" IS (SELECT "Project Name" FROM TableProjectFolder WHERE "Index" = ?1)
                               AND "Location" IS ?2 AND "Parent" = ?3)",
                          {index, row->room, row->parent});
    }
    projects_.execute(R"(DELETE FROM TableProjectFolder WHERE "Index" = ?1)", {index});
    t.commit();
    return true;
}

void ProjectFolderData::ClearProject(const std::string& project) const {
    db::Transaction t(projects_);
    projects_.execute(R"(DELETE FROM TableProjectFolder WHERE "Project Name" = ?1)", {project});
    projects_.execute(R"(DELETE FROM TableProjectName WHERE "Project Name" = ?1)", {project});
    projects_.execute("DELETE FROM TableLastProject");
    t.commit();
}

}  // namespace varnel
