/*
 * Answers the project-folder window's data questions and edits its lines in the projects database,
 * using the price database for colours and prices. The free functions shape grid cells, the total
 * caption, prices, typed quantities and the grid's height. Each edit method opens a transaction,
 * reads the line by Index, and answers false without committing when the line is gone. A product
 * row acting on its group selects by Project Name, Location and Parent, so the whole group moves
 * or goes with it.
 */
#include "projects/ProjectFolderData.h"

#include <cctype>

namespace varnel {

std::string ProjectCell(const ProjectRow& row, int position) {
    // Positions outside the grid's columns give an empty cell.
    if (position < 0 || position >= kProjectGridColumns) return {};
    return row.FieldText(kProjectGrid[position].field);
}

ProjectTotal TotalOf(const std::vector<ProjectRow>& rows) {
    ProjectTotal t;
    for (const ProjectRow& r : rows) {
        // Lines whose amount cannot be worked out are left out of the sum and only set the noted
        // flag.
        if (const auto amount = projects::LineAmount(r.quantity, r.listPrice)) {
            t.sum += *amount;
        } else {
            t.noted = true;
        }
    }
    return t;
}

std::string TotalCaption(const std::vector<ProjectRow>& rows) {
    const std::string head = " Total Price:  ";
    // An empty list gets a fixed zero caption without calling TotalOf.
    if (rows.empty()) return head + "  $ 0.00";
    const ProjectTotal t = TotalOf(rows);
    // A star follows the total when some line was left out of it.
    return head + " " + FormatTotal(t.sum) + " " + (t.noted ? "*" : "");
}

std::string PriceDisplay(const std::string& text) {
    // Text that is not money stays as typed.
    if (auto cents = ParseMoney(text)) return FormatDollars(*cents);
    return text;
}

std::optional<int> ParseQuantity(const std::string& text) {
    // Only spaces are trimmed. What remains must be one to five digits with no sign or point, so
    // 1..99999 passes while "0" or "00000" does not.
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

int GridHeight(int rows, int rowHeight) {
    // No rows give 40. Up to six rows take their exact height plus 18, and from seven rows on the
    // grid stays seven rows high plus 16. Example with rowHeight 20: 3 rows give 78 and 10 rows
    // give 156.
    if (rows <= 0) return 40;
    if (rows <= 6) return rowHeight * rows + 18;
    return rowHeight * 7 + 16;
}

std::vector<ProjectRow> ProjectFolderData::Rows(const std::string& project) const {
    return projects::ReadProjectRows(projects_, project);
}

std::vector<std::string> ProjectFolderData::ProjectNames() const { return projects::ReadProjectNames(projects_); }

std::string ProjectFolderData::LastProject() const { return projects::ReadLastProject(projects_).value_or(""); }

void ProjectFolderData::SetLastProject(const std::string& project) const {
    db::Transaction t(projects_);
    projects::WriteLastProject(projects_, project);
    t.commit();
}

std::vector<std::string> ProjectFolderData::AllRooms() const {
    const db::Recordset rs = projects_.queryDef("GetAllLocations").openSnapshot();
    std::vector<std::string> rooms;
    // The room name is the first column of each record.
    for (long i = 0; i < rs.recordCount(); ++i) rooms.push_back(rs.row(i)[0].text());
    return rooms;
}

std::vector<ProductColour> ProjectFolderData::Colours(const std::string& product) const {
    db::QueryDef q = prices_.queryDef("GetProductColorPriceInfo");
    q.setParam("Product Number", product);
    const db::Recordset rs = q.openSnapshot();
    const auto name = static_cast<std::size_t>(rs.fieldIndex("COLOR_NAME")),
               code = static_cast<std::size_t>(rs.fieldIndex("COLOR_CODE")),
               price = static_cast<std::size_t>(rs.fieldIndex("PRICE"));
    std::vector<ProductColour> colours;
    for (long i = 0; i < rs.recordCount(); ++i) {
        const auto& v = rs.row(i);
        colours.push_back({v[name].text(), v[code].text(),
                           v[price].isNull() ? std::nullopt : std::optional<std::string>(v[price].text())});
    }
    return colours;
}

bool ProjectFolderData::SetQuantity(long long index, int quantity) const {
    db::Transaction t(projects_);
    auto row = projects::ReadProjectRow(projects_, index);
    if (!row) return false;
    row->quantity = quantity;
    // The extended price is recomputed for the new quantity.
    row->extPrice = projects::ExtPriceText(quantity, row->listPrice);
    projects::UpdateProjectRow(projects_, *row);
    t.commit();
    return true;
}

bool ProjectFolderData::SetColour(long long index, const std::string& colourName) const {
    db::Transaction t(projects_);
    auto row = projects::ReadProjectRow(projects_, index);
    if (!row) return false;
    // One of the product's own colours (a name may stand for other codes
    // elsewhere in the price list).
    const std::vector<ProductColour> colours = Colours(row->baseModelNumber);
    // The first colour with exactly that name wins.
    auto chosen = colours.begin();
    while (chosen != colours.end() && chosen->name != colourName) ++chosen;
    if (chosen == colours.end()) return false;
    row->color = chosen->name;
    row->colorCode = chosen->code;
    // The model number is rebuilt from the base model and the chosen colour code.
    row->modelNumber = projects::ModelNumber(row->baseModelNumber, chosen->code);
    // A price row without a price stands as "0".
    row->listPrice = chosen->price.value_or("0");
    row->extPrice = projects::ExtPriceText(row->quantity, row->listPrice);
    projects::UpdateProjectRow(projects_, *row);
    t.commit();
    return true;
}

bool ProjectFolderData::SetRoom(long long index, const std::string& room) const {
    db::Transaction t(projects_);
    auto row = projects::ReadProjectRow(projects_, index);
    if (!row) return false;
    // Moves every line of the group in the same project and old room, the product's own line
    // included, before that line is updated below.
    if (row->IsMainRow() && !row->parent.empty()) {
        // The product's accessories go with it.
        projects_.execute(R"(UPDATE TableProjectFolder SET "Location" = ?1
                             WHERE "Project Name" = ?2 AND "Location" = ?3 AND "Parent" = ?4)",
                          {room, row->projectName, row->location, row->parent});
    }
    row->location = room;
    // The moved line takes the price its colour has now.
    if (!row->colorCode.empty()) {
        db::QueryDef q = prices_.queryDef("GetProductPrice");
        q.setParam("Base Product Number", row->baseModelNumber);
        q.setParam("Color Code", row->colorCode);
        const db::Recordset price = q.openSnapshot();
        // When no price row is found, the line keeps its old prices.
        if (price.recordCount() > 0) {
            const db::Value& p = price.row(0)[static_cast<std::size_t>(price.fieldIndex("PRICE"))];
            row->listPrice = p.isNull() ? std::string("0") : p.text();
            row->extPrice = projects::ExtPriceText(row->quantity, row->listPrice);
        }
    }
    projects::UpdateProjectRow(projects_, *row);
    t.commit();
    return true;
}

bool ProjectFolderData::DeleteProduct(long long index) const {
    db::Transaction t(projects_);
    const auto row = projects::ReadProjectRow(projects_, index);
    if (!row) return false;
    // For an accessory, or a row without a key, only the line itself is deleted.
    if (row->IsMainRow() && !row->parent.empty()) {
        // Exactly the group: its key within the line's project and room.
        projects_.execute(R"(DELETE FROM TableProjectFolder
                             WHERE "Project Name" = ?1 AND "Location" = ?2 AND "Parent" = ?3)",
                          {row->projectName, row->location, row->parent});
    }
    projects::DeleteProjectRow(projects_, index);
    t.commit();
    return true;
}

void ProjectFolderData::ClearProject(const std::string& project) const {
    db::Transaction t(projects_);
    projects_.execute(R"(DELETE FROM TableProjectFolder WHERE "Project Name" = ?1)", {project});
    projects_.execute(R"(DELETE FROM TableProjectName WHERE "Project Name" = ?1)", {project});
    // Empties the stored last project, whichever project it named.
    projects_.execute("DELETE FROM TableLastProject");
    t.commit();
}

}  // namespace varnel
