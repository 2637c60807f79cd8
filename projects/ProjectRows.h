#pragma once
// The rows of the project-folder database (VarnelProjFolder.dta) and the
// conventions every reader and writer of them keeps:
//
//  - A project line (TableProjectFolder) is a product's main row, whose
//    "Accessory Type" is Null (a stored "" reads as a main row too), or one of
//    its accessories ("REQ ACC"; "REC ACC" and "OPT ACC" are read as well).
//  - A group is a main row with the accessories committed with it, in one
//    project and room: they share "Parent", the group key. The key is the
//    main row's "Index" as decimal text and never changes after the commit
//    (older files may hold "<Base Model Number>-<Color Code>" keys); readers
//    treat it as an opaque text.
//  - Prices are texts: "List Price" holds the prices database's text, "0",
//    a note (any text holding "Note"), "Price Not Found" or Null; "Ext Price"
//    repeats a note, else it is "$#,##0.00" of quantity times the list price
//    (ExtPriceText). Every reading goes through toolbox/Money.
//  - Project names compare exactly (letter case counts); rooms of
//    TableLocation compare without letter case; names are stored as typed,
//    trimmed of blanks at their ends.
//
// All functions work on the program's one connection to the file
// (app.dbProjectFolder) and throw db::DbError on a failing step. Writers that
// belong together run inside a db::Transaction of the caller.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/Database.h"
#include "toolbox/Money.h"

namespace varnel::projects {

// The accessory type of a required accessory, the only one the program writes.
inline constexpr const char* kRequiredAccessory = "REQ ACC";

// What the project grids (the project folder's and the add-to-project
// window's) tell the user when they refuse a typed quantity, as the pick
// list tells its own rule.
inline constexpr const char* kQuantityRefused = "Quantity should be a whole number from 1 to 99,999.";

// One line of a project (TableProjectFolder).
struct ProjectRow {
    long long index = 0;                        // "Index", given by the database on insert
    std::string projectName;                    // "Project Name"
    std::string location;                       // "Location" (the room)
    long long quantity = 1;                     // "Quantity"
    std::string modelNumber;                    // "Model Number"
    std::optional<std::string> accessoryType;   // "Accessory Type": nullopt for a main row
    std::string color;                          // "Color"
    std::string description;                    // "Description"
    std::optional<std::string> listPrice;       // "List Price": nullopt when no price was written
    std::optional<std::string> extPrice;        // "Ext Price"
    std::string parent;                         // "Parent", the group key
    std::string colorCode;                      // "Color Code"
    std::string pdf;                            // "PDF"
    std::string baseModelNumber;                // "Base Model Number"
    // The line's stored fields that have no member above (a field the project
    // grid only shows), by name as stored, Null read as "".
    std::vector<std::pair<std::string, std::string>> otherFields;

    bool IsMainRow() const;
    // The text of a stored field by name (any letter case): a member's value
    // as text, else one of otherFields; "" for a field the line does not hold.
    std::string FieldText(std::string_view field) const;
};

// One pending row of the add-to-project window (TableAddTo), in table order:
// the product's own row first, its required accessories after it.
struct PendingRow {
    long long rowid = 0;                        // the row's place in TableAddTo
    std::optional<std::string> type;            // "Type": nullopt for the product's own row
    std::string modelNumber;                    // "Model Number"
    long long qty = 1;                          // "Qty"
    std::string color;                          // "Color"
    std::string description;                    // "Description"
    std::optional<std::string> listPrice;       // "List Price": nullopt when not written
    std::optional<std::string> extPrice;        // "Ext Price": nullopt when not written
    std::string baseModelNumber;                // "Base Model Number"
    std::string colorCode;                      // "Color Code"
    std::string pdf;                            // "PDF"

    bool IsMainRow() const;
};

// A main row is one without an accessory type (Null or empty).
bool IsMainAccessoryType(const std::optional<std::string>& accessoryType);

// ---------------------------------------------------------------- value rules
// The group key of a group whose main row has `mainIndex`.
std::string GroupKey(long long mainIndex);

// "Model Number": "V-" product "-" colour code; a main row without colours
// carries "N/A" as its code; an accessory without colours has no "-" part
// (an empty code).
std::string ModelNumber(const std::string& product, const std::string& colorCode);

// True for a price text standing for a note (holds "Note", letter case counts).
bool IsNote(const std::optional<std::string>& listPrice);

// The "Ext Price" of a project line: a note repeats the list price; any other
// list price gives "$#,##0.00" of quantity times its amount (no amount: 0,
// so "Price Not Found", "0", "" and Null give "$0.00").
std::string ExtPriceText(long long quantity, const std::optional<std::string>& listPrice);

// The "Ext Price" of a pending row: a note repeats the list price, Null stays
// Null, any other text gives the plain number text (PlainAmount) of quantity
// times its amount.
std::optional<std::string> PendingExtPrice(long long quantity, const std::optional<std::string>& listPrice);

// The amount a line adds to a total, or nullopt when its list price stands
// for no price (IsUnpriced): totals leave such lines out and mark themselves.
std::optional<Cents> LineAmount(long long quantity, const std::optional<std::string>& listPrice);

// ---------------------------------------------------------------- project lines
// The lines of a project (QueryProjectName), in "Index" order.
std::vector<ProjectRow> ReadProjectRows(const db::Database& db, const std::string& project);
// The line with that "Index", if any.
std::optional<ProjectRow> ReadProjectRow(const db::Database& db, long long index);

// Inserts a line (its `index` is ignored) and answers the "Index" given to it.
long long InsertProjectRow(const db::Database& db, const ProjectRow& row);
// Writes every field of the line with `row.index` (the key stays).
void UpdateProjectRow(const db::Database& db, const ProjectRow& row);
void DeleteProjectRow(const db::Database& db, long long index);

// The (project, room, quantity) of every line with that model number
// (GetPartLocations), in "Index" order.
struct PartLocation {
    std::string location, projectName;
    long long quantity = 0;
};
std::vector<PartLocation> ReadPartLocations(const db::Database& db, const std::string& modelNumber);

// ---------------------------------------------------------------- names and rooms
// Every project name (TableProjectName), in the order stored.
std::vector<std::string> ReadProjectNames(const db::Database& db);
// Adds the name when no stored name equals it exactly; true when added.
bool AddProjectName(const db::Database& db, const std::string& project);
// Every room of TableLocation, in the order stored.
std::vector<std::string> ReadRooms(const db::Database& db);
// Adds the room when CheckLocation finds none (any letter case); true when added.
bool AddRoom(const db::Database& db, const std::string& room);

// The project and room used last (nullopt: no row, or a Null value), and
// their writers (edit the first row, or add one to an empty table).
std::optional<std::string> ReadLastProject(const db::Database& db);
std::optional<std::string> ReadLastLocation(const db::Database& db);
void WriteLastProject(const db::Database& db, const std::string& project);
void WriteLastLocation(const db::Database& db, const std::string& room);

// ---------------------------------------------------------------- pending rows
// The pending rows in table order.
std::vector<PendingRow> ReadPendingRows(const db::Database& db);
// Appends a pending row (its `rowid` is ignored); answers its rowid.
long long InsertPendingRow(const db::Database& db, const PendingRow& row);
// Writes every field of the pending row with `row.rowid`.
void UpdatePendingRow(const db::Database& db, const PendingRow& row);
void DeletePendingRow(const db::Database& db, long long rowid);
// Deletes every pending row.
void ClearPendingRows(const db::Database& db);

}  // namespace varnel::projects
