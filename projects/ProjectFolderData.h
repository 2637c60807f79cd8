#pragma once
// The project folder's rows as the project-folder window reads and changes
// them: the rows of one project, the project list, the project shown last,
// the rooms, the prices of a product's colours, and every change as one
// transaction of the project-folder database (all of it or nothing).
//
// Failures are thrown as db::DbError; the window tells the user and shows
// what the database then holds.
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "toolbox/Money.h"

namespace varnel {

// One line of a project, in the column order of the project-folder grid.
struct ProjectRow {
    std::string room;                      // 0 Location
    std::string quantity;                  // 1 Quantity
    std::string model;                     // 2 Model Number
    std::string type;                      // 3 Accessory Type ("" for the product itself)
    std::string color;                     // 4 Color
    std::string description;               // 5 Description
    std::optional<std::string> listPrice;  // 6 List Price (nullopt: Null)
    std::string extPrice;                  // 7 Ext Price
    std::string parent;                    // 8 Parent: the group key, opaque
    std::string colorCode;                 // 9 Color Code
    std::string pdf;                       // 10 PDF
    std::string baseModel;                 // 11 Base Model Number
    long long index = 0;                   // 12 Index

    // The product itself (no accessory type), not one of its accessories.
    bool IsMain() const { return type.empty(); }
    // A line whose list price is no price: it stays out of the total.
    bool IsUnpriced() const;
    // The extended price in cents (priced lines only): the stored text, or
    // quantity times list price when the stored text is no amount.
    Cents ExtCents() const;
    // The text of a grid column (0..12) as stored.
    std::string Cell(int column) const;
};

inline constexpr int kProjectColumns = 13;

// The grid's column captions (0..12).
extern const char* const kProjectColumnCaptions[kProjectColumns];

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

// The extended price text the window writes: "$2,469.00".
std::string ExtPriceText(Cents cents);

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

    // The lines of a project in the order they were added.
    std::vector<ProjectRow> Rows(const std::string& project) const;
    // The projects in the order they were made.
    std::vector<std::string> ProjectNames() const;
    // The project shown last ("" when none is recorded).
    std::string LastProject() const;
    // Records the project shown last (updates the one row or adds it).
    void SetLastProject(const std::string& project) const;
    // Every room of the database, in the order first used.
    std::vector<std::string> AllRooms() const;
    // The colours of a product with their prices, in display order.
    std::vector<ProductColour> Colours(const std::string& product) const;

    // A new quantity of a line (1..99999): the extended price follows when
    // the line is priced. False when the line is no longer there.
    bool SetQuantity(long long index, int quantity) const;
    // Another colour of a line: colour, code, model number and prices follow;
    // the group key stays. False when the line or the colour is not there.
    bool SetColour(long long index, const std::string& colourName) const;
    // Another room of a line: the product itself takes its group with it, an
    // accessory goes alone; the moved line's prices follow the price list.
    bool SetRoom(long long index, const std::string& room) const;
    // Removes a line: the product itself with its group (same project, room
    // and key), an accessory alone. False when the line is not there.
    bool DeleteProduct(long long index) const;
    // Removes a project: its lines, its name and the record of it as last
    // project.
    void ClearProject(const std::string& project) const;

private:
    std::optional<ProjectRow> Row(long long index) const;
    // The prices of a line in a colour: list price text and extended price
    // text for a quantity.
    static void Price(const std::optional<std::string>& price, long long quantity, std::string& list,
                      std::string& ext);

    // The App's connections (a price update may reopen the prices file).
    const db::Database& projects_;
    const db::Database& prices_;
};

}  // namespace varnel
