#pragma once
// The project folder as the project-folder window reads and changes it: the
// grid's cells of the project lines, the total, and every change as one
// transaction of the project-folder database (all of it or nothing). The
// lines and their value rules are those of projects/ProjectRows.h.
//
// Failures are thrown as db::DbError; the window tells the user and shows
// what the database then holds.
#include <optional>
#include <string>
#include <vector>

#include "contracts/ProjectColumns.h"
#include "db/Database.h"
#include "projects/ProjectRows.h"
#include "toolbox/Money.h"

namespace varnel {

using projects::ProjectRow;

// The text of a line in the grid's column at `position` (contracts/ProjectColumns.h),
// as stored; "" past the last column.
std::string ProjectCell(const ProjectRow& row, int position);

// The total of a project's lines: the priced lines summed; `noted` when any
// line is unpriced.
struct ProjectTotal {
    Cents sum = 0;
    bool noted = false;
};
ProjectTotal TotalOf(const std::vector<ProjectRow>& rows);

// The total line: " Total Price:  " then "  $ 0.00" for a project without
// lines, else " $ 1,234.50 " with "*" when a line is unpriced.
std::string TotalCaption(const std::vector<ProjectRow>& rows);

// A price cell as the grid shows it: an amount as "$1,234.50", any other text
// (a note, "Price Not Found") as it stands.
std::string PriceDisplay(const std::string& text);

// A typed quantity: 1 to 5 digits, blanks around them allowed, at least 1.
std::optional<int> ParseQuantity(const std::string& text);

// The grid's height for n rows of height rowHeight: 40 for none, up to 6
// rows shown whole, from 7 rows on 7 rows and a scroll bar.
int GridHeight(int rows, int rowHeight);

// A colour of a product with its list price (Null price: nullopt).
struct ProductColour {
    std::string name, code;
    std::optional<std::string> price;
};

class ProjectFolderData {
public:
    ProjectFolderData(const db::Database& projects, const db::Database& prices)
        : projects_(projects), prices_(prices) {}

    std::vector<ProjectRow> Rows(const std::string& project) const;
    std::vector<std::string> ProjectNames() const;
    // The project shown last ("" when none is recorded).
    std::string LastProject() const;
    void SetLastProject(const std::string& project) const;
    // Every room of the database, in the order first used.
    std::vector<std::string> AllRooms() const;
    // The colours of a product with their prices, in display order.
    std::vector<ProductColour> Colours(const std::string& product) const;

    // A new quantity of a line (1..99999); its extended price follows. False
    // when the line is no longer there.
    bool SetQuantity(long long index, int quantity) const;
    // Another colour of the line's product: colour, code, model number and
    // prices follow; the group key stays. False when the line or the colour
    // is not there.
    bool SetColour(long long index, const std::string& colourName) const;
    // Another room of a line: a product takes its group with it, an accessory
    // goes alone; the moved line's prices follow the price list.
    bool SetRoom(long long index, const std::string& room) const;
    // Removes a line: a product with its group (same project, room and key),
    // an accessory alone. False when the line is not there.
    bool DeleteProduct(long long index) const;
    // Removes a project: its lines, its name and the record of it as last
    // project.
    void ClearProject(const std::string& project) const;

private:
    // The App's connections (a price update may reopen the prices file).
    const db::Database& projects_;
    const db::Database& prices_;
};

}  // namespace varnel
