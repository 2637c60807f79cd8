/*
 * Maps rows of the project-folder database to ProjectRow and PendingRow values and back, and holds
 * the rules of a line's kind, model number and prices. Readers run a named query or plain SQL and
 * fill each row by field name through the member table, keeping any other field as text in
 * otherFields. Writers bind a row's values in the fixed order that ProjectValues or PendingValues
 * gives them, as the numbered parameters ?1, ?2 and so on. The last project and the last room each
 * live in a one-row table that WriteSingle edits or fills.
 */
#include "projects/ProjectRows.h"

#include "toolbox/Text.h"

namespace varnel::projects {

namespace {

// Null becomes nullopt, so a missing price or accessory type stays apart from an empty text.
std::optional<std::string> OptionalText(const db::Value& v) {
    if (v.isNull()) return std::nullopt;
    return v.text();
}

db::Value OrNull(const std::optional<std::string>& text) { return text ? db::Value(*text) : db::Value(); }

// The field of row `r` by name (any letter case); Null when the set lacks it.
const db::Value& Field(const db::Recordset& rs, long r, std::string_view name) {
    // A static value, so the returned reference stays valid after the call for a field the set
    // lacks.
    static const db::Value none;
    const int i = rs.fieldIndex(name);
    return i < 0 ? none : rs.row(r)[static_cast<std::size_t>(i)];
}

// The stored fields a line holds as members, with their text.
struct MemberField {
    std::string_view name;
    std::string (*text)(const ProjectRow&);
};
// The field names each line keeps as a member. MemberFieldNamed finds them in any letter case, and
// ToProjectRows leaves them out of otherFields.
const MemberField kMemberFields[] = {
    {"Index", [](const ProjectRow& r) { return std::to_string(r.index); }},
    {"Project Name", [](const ProjectRow& r) { return r.projectName; }},
    {"Location", [](const ProjectRow& r) { return r.location; }},
    {"Quantity", [](const ProjectRow& r) { return std::to_string(r.quantity); }},
    {"Model Number", [](const ProjectRow& r) { return r.modelNumber; }},
    {"Accessory Type", [](const ProjectRow& r) { return r.accessoryType.value_or(""); }},
    {"Color", [](const ProjectRow& r) { return r.color; }},
    {"Description", [](const ProjectRow& r) { return r.description; }},
    {"List Price", [](const ProjectRow& r) { return r.listPrice.value_or(""); }},
    {"Ext Price", [](const ProjectRow& r) { return r.extPrice.value_or(""); }},
    {"Parent", [](const ProjectRow& r) { return r.parent; }},
    {"Color Code", [](const ProjectRow& r) { return r.colorCode; }},
    {"PDF", [](const ProjectRow& r) { return r.pdf; }},
    {"Base Model Number", [](const ProjectRow& r) { return r.baseModelNumber; }},
};

// Walks the table in order and answers the first name equal in any letter case, or nullptr when
// none is.
const MemberField* MemberFieldNamed(std::string_view name) {
    for (const MemberField& f : kMemberFields)
        if (EqualsNoCase(f.name, name)) return &f;
    return nullptr;
}

std::vector<ProjectRow> ToProjectRows(const db::Recordset& rs) {
    // The set's fields without a member, kept by name.
    std::vector<int> others;
    // Collects the indexes of the fields without a member once, before the rows are read, so that
    // each row copies only these into otherFields, in the set's field order.
    for (int f = 0; f < rs.fieldCount(); ++f)
        if (!MemberFieldNamed(rs.fieldName(f))) others.push_back(f);
    std::vector<ProjectRow> rows;
    rows.reserve(static_cast<std::size_t>(rs.recordCount()));
    for (long r = 0; r < rs.recordCount(); ++r) {
        ProjectRow row;
        row.index = Field(rs, r, "Index").toInt();
        row.projectName = Field(rs, r, "Project Name").text();
        row.location = Field(rs, r, "Location").text();
        row.quantity = Field(rs, r, "Quantity").toInt();
        row.modelNumber = Field(rs, r, "Model Number").text();
        // A Null accessory type, list price or extended price stays nullopt. IsMainRow and the
        // price rules tell these apart from an empty text.
        row.accessoryType = OptionalText(Field(rs, r, "Accessory Type"));
        row.color = Field(rs, r, "Color").text();
        row.description = Field(rs, r, "Description").text();
        row.listPrice = OptionalText(Field(rs, r, "List Price"));
        row.extPrice = OptionalText(Field(rs, r, "Ext Price"));
        row.parent = Field(rs, r, "Parent").text();
        row.colorCode = Field(rs, r, "Color Code").text();
        row.pdf = Field(rs, r, "PDF").text();
        row.baseModelNumber = Field(rs, r, "Base Model Number").text();
        for (int f : others)
            row.otherFields.emplace_back(rs.fieldName(f), rs.row(r)[static_cast<std::size_t>(f)].text());
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> Column(const db::Recordset& rs, std::string_view field) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(rs.recordCount()));
    for (long r = 0; r < rs.recordCount(); ++r) out.push_back(Field(rs, r, field).text());
    return out;
}

// Answers the first column of the first row. It gives nullopt both for an empty set and for a Null
// value.
std::optional<std::string> FirstValue(const db::Database& db, const char* sql) {
    const db::Recordset rs = db.openSnapshot(sql);
    if (rs.recordCount() == 0) return std::nullopt;
    return OptionalText(rs.row(0)[0]);
}

// Edits the first row of a one-row table, or adds it to an empty one.
void WriteSingle(const db::Database& db, const char* table, const char* field, const std::string& value) {
    // Only the field name is quoted; the table name goes in as it stands. A table with rows gets
    // its lowest-rowid row changed; an empty table gets a change count of 0 from the UPDATE, and
    // then a row is inserted.
    const std::string quoted = std::string("\"") + field + "\"";
    const std::int64_t changed = db.execute("UPDATE " + std::string(table) + " SET " + quoted + " = ?1 WHERE rowid = " +
                                                "(SELECT min(rowid) FROM " + table + ")",
                                            {value});
    if (changed == 0) db.execute("INSERT INTO " + std::string(table) + " (" + quoted + ") VALUES (?1)", {value});
}

// The order here is the order of ?1 to ?13 in InsertProjectRow and UpdateProjectRow. Index is left
// out, because the database assigns it on insert and UpdateProjectRow appends it as ?14.
std::vector<db::Value> ProjectValues(const ProjectRow& row) {
    return {row.projectName,        row.location,    row.quantity,        row.modelNumber, OrNull(row.accessoryType),
            row.color,              row.description, OrNull(row.listPrice), OrNull(row.extPrice), row.parent,
            row.colorCode,          row.pdf,         row.baseModelNumber};
}

// The order of ?1 to ?10 in InsertPendingRow and UpdatePendingRow; UpdatePendingRow appends the
// rowid as ?11.
std::vector<db::Value> PendingValues(const PendingRow& row) {
    return {OrNull(row.type),         row.modelNumber,         row.qty,          row.color,
            row.description,          OrNull(row.listPrice),   OrNull(row.extPrice), row.baseModelNumber,
            row.colorCode,            row.pdf};
}

}  // namespace

// A line is a main product line when its accessory type is Null or empty; any other text makes it
// an accessory.
bool IsMainAccessoryType(const std::optional<std::string>& accessoryType) {
    return !accessoryType || accessoryType->empty();
}

bool ProjectRow::IsMainRow() const { return IsMainAccessoryType(accessoryType); }

std::string ProjectRow::FieldText(std::string_view field) const {
    if (const MemberField* member = MemberFieldNamed(field)) return member->text(*this);
    for (const auto& [name, text] : otherFields)
        if (EqualsNoCase(name, field)) return text;
    return {};
}
bool PendingRow::IsMainRow() const { return IsMainAccessoryType(type); }

// The key as decimal text: main index 42 gives "42".
std::string GroupKey(long long mainIndex) { return std::to_string(mainIndex); }

// For example, product "100" with code "BK" gives "V-100-BK", and with no code it gives "V-100".
std::string ModelNumber(const std::string& product, const std::string& colorCode) {
    if (colorCode.empty()) return "V-" + product;
    return "V-" + product + "-" + colorCode;
}

// A list price is a note when its text contains "Note" anywhere; a Null price never is.
bool IsNote(const std::optional<std::string>& listPrice) {
    return listPrice && listPrice->find("Note") != std::string::npos;
}

// A note is carried over as the extended price. Otherwise quantity 3 at "$12.50" gives 3 × 1250 =
// 3750 cents, formatted by FormatDollars. A missing or unreadable list price counts as 0.
std::string ExtPriceText(long long quantity, const std::optional<std::string>& listPrice) {
    if (IsNote(listPrice)) return *listPrice;
    const Cents each = listPrice ? ParseMoney(*listPrice).value_or(0) : 0;
    return FormatDollars(quantity * each);
}

// Like ExtPriceText, but a missing list price keeps the extended price Null, and an amount is
// written through PlainAmount.
std::optional<std::string> PendingExtPrice(long long quantity, const std::optional<std::string>& listPrice) {
    if (!listPrice) return std::nullopt;
    if (IsNote(listPrice)) return *listPrice;
    return PlainAmount(quantity * ParseMoney(*listPrice).value_or(0));
}

// A line has no amount when its list price is Null or IsUnpriced finds it so. Otherwise the amount
// is quantity times the parsed price, and a text that does not parse counts as 0.
std::optional<Cents> LineAmount(long long quantity, const std::optional<std::string>& listPrice) {
    if (!listPrice || IsUnpriced(*listPrice)) return std::nullopt;
    return quantity * ParseMoney(*listPrice).value_or(0);
}

// ---------------------------------------------------------------- project lines

std::vector<ProjectRow> ReadProjectRows(const db::Database& db, const std::string& project) {
    db::QueryDef q = db.queryDef("QueryProjectName");
    q.setParam("Name", project);
    std::vector<ProjectRow> rows = ToProjectRows(q.openSnapshot());
    // Each row is given the name exactly as asked, whatever the query's set holds in that field.
    for (ProjectRow& row : rows) row.projectName = project;
    return rows;
}

std::optional<ProjectRow> ReadProjectRow(const db::Database& db, long long index) {
    db::QueryDef q = db.queryDef("GetProdByIndex");
    q.setParam("PIndex", index);
    // Only the first row of the set is kept when several match the index.
    std::vector<ProjectRow> rows = ToProjectRows(q.openSnapshot());
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

long long InsertProjectRow(const db::Database& db, const ProjectRow& row) {
    // RETURNING gives the new line's Index; the row's own index is not written.
    const db::Recordset rs = db.openSnapshot(
        "INSERT INTO TableProjectFolder (\"Project Name\", \"Location\", \"Quantity\", \"Model Number\", "
        "\"Accessory Type\", \"Color\", \"Description\", \"List Price\", \"Ext Price\", \"Parent\", \"Color Code\", "
        "\"PDF\", \"Base Model Number\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13) "
        "RETURNING \"Index\"",
        ProjectValues(row));
    return rs.row(0)[0].toInt();
}

// Overwrites every stored field of the line that has row.index. An index that no longer exists
// changes no row.
void UpdateProjectRow(const db::Database& db, const ProjectRow& row) {
    std::vector<db::Value> values = ProjectValues(row);
    values.emplace_back(row.index);
    db.execute(
        "UPDATE TableProjectFolder SET \"Project Name\" = ?1, \"Location\" = ?2, \"Quantity\" = ?3, "
        "\"Model Number\" = ?4, \"Accessory Type\" = ?5, \"Color\" = ?6, \"Description\" = ?7, \"List Price\" = ?8, "
        "\"Ext Price\" = ?9, \"Parent\" = ?10, \"Color Code\" = ?11, \"PDF\" = ?12, \"Base Model Number\" = ?13 "
        "WHERE \"Index\" = ?14",
        values);
}

void DeleteProjectRow(const db::Database& db, long long index) {
    db.execute("DELETE FROM TableProjectFolder WHERE \"Index\" = ?1", {index});
}

// The room, project and quantity of each line that the query finds for a model number.
std::vector<PartLocation> ReadPartLocations(const db::Database& db, const std::string& modelNumber) {
    db::QueryDef q = db.queryDef("GetPartLocations");
    q.setParam("MNumber", modelNumber);
    const db::Recordset rs = q.openSnapshot();
    std::vector<PartLocation> out;
    for (long r = 0; r < rs.recordCount(); ++r)
        out.push_back({Field(rs, r, "Location").text(), Field(rs, r, "Project Name").text(),
                       Field(rs, r, "Quantity").toInt()});
    return out;
}

// ---------------------------------------------------------------- names and rooms

std::vector<std::string> ReadProjectNames(const db::Database& db) {
    // Names in rowid order of the name table.
    return Column(db.openSnapshot("SELECT \"Project Name\" FROM TableProjectName ORDER BY rowid"), "Project Name");
}

// Answers false, and adds nothing, when the exact name is already there.
bool AddProjectName(const db::Database& db, const std::string& project) {
    // Names compare exactly: a name in other letters is another project.
    const db::Recordset found = db.openSnapshot(
        "SELECT 1 FROM TableProjectName WHERE \"Project Name\" = ?1 COLLATE BINARY LIMIT 1", {project});
    if (found.recordCount() > 0) return false;
    db.execute("INSERT INTO TableProjectName (\"Project Name\") VALUES (?1)", {project});
    return true;
}

std::vector<std::string> ReadRooms(const db::Database& db) {
    return Column(db.openSnapshot("SELECT \"Location\" FROM TableLocation ORDER BY rowid"), "Location");
}

// Whether a room already exists is decided by the CheckLocation query, not by an exact comparison
// as for project names. A room it finds is not added again.
bool AddRoom(const db::Database& db, const std::string& room) {
    db::QueryDef q = db.queryDef("CheckLocation");
    q.setParam("Location Name", room);
    if (q.openSnapshot().recordCount() > 0) return false;
    db.execute("INSERT INTO TableLocation (\"Location\") VALUES (?1)", {room});
    return true;
}

std::optional<std::string> ReadLastProject(const db::Database& db) {
    // nullopt both when nothing is recorded and when the recorded value is Null.
    return FirstValue(db, "SELECT \"LastProject\" FROM TableLastProject ORDER BY rowid LIMIT 1");
}

std::optional<std::string> ReadLastLocation(const db::Database& db) {
    return FirstValue(db, "SELECT \"LastLocation\" FROM TableLastLocation ORDER BY rowid LIMIT 1");
}

void WriteLastProject(const db::Database& db, const std::string& project) {
    WriteSingle(db, "TableLastProject", "LastProject", project);
}

void WriteLastLocation(const db::Database& db, const std::string& room) {
    WriteSingle(db, "TableLastLocation", "LastLocation", room);
}

// ---------------------------------------------------------------- pending rows

std::vector<PendingRow> ReadPendingRows(const db::Database& db) {
    // The fields are read by position: rowid comes first as RowKey, and the rest keep the order of
    // this SELECT. A change to the column list must move the v[] indexes below with it.
    const db::Recordset rs = db.openSnapshot(
        "SELECT rowid AS RowKey, \"Type\", \"Model Number\", \"Qty\", \"Color\", \"Description\", \"List Price\", "
        "\"Ext Price\", \"Base Model Number\", \"Color Code\", \"PDF\" FROM TableAddTo ORDER BY rowid");
    std::vector<PendingRow> rows;
    rows.reserve(static_cast<std::size_t>(rs.recordCount()));
    for (long r = 0; r < rs.recordCount(); ++r) {
        const std::vector<db::Value>& v = rs.row(r);
        PendingRow row;
        row.rowid = v[0].toInt();
        row.type = OptionalText(v[1]);
        row.modelNumber = v[2].text();
        row.qty = v[3].toInt();
        row.color = v[4].text();
        row.description = v[5].text();
        row.listPrice = OptionalText(v[6]);
        row.extPrice = OptionalText(v[7]);
        row.baseModelNumber = v[8].text();
        row.colorCode = v[9].text();
        row.pdf = v[10].text();
        rows.push_back(std::move(row));
    }
    return rows;
}

// Answers the rowid of the new pending row, which UpdatePendingRow and DeletePendingRow use as its
// key.
long long InsertPendingRow(const db::Database& db, const PendingRow& row) {
    const db::Recordset rs = db.openSnapshot(
        "INSERT INTO TableAddTo (\"Type\", \"Model Number\", \"Qty\", \"Color\", \"Description\", \"List Price\", "
        "\"Ext Price\", \"Base Model Number\", \"Color Code\", \"PDF\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) "
        "RETURNING rowid",
        PendingValues(row));
    return rs.row(0)[0].toInt();
}

void UpdatePendingRow(const db::Database& db, const PendingRow& row) {
    std::vector<db::Value> values = PendingValues(row);
    values.emplace_back(row.rowid);
    db.execute(
        "UPDATE TableAddTo SET \"Type\" = ?1, \"Model Number\" = ?2, \"Qty\" = ?3, \"Color\" = ?4, "
        "\"Description\" = ?5, \"List Price\" = ?6, \"Ext Price\" = ?7, \"Base Model Number\" = ?8, "
        "\"Color Code\" = ?9, \"PDF\" = ?10 WHERE rowid = ?11",
        values);
}

void DeletePendingRow(const db::Database& db, long long rowid) {
    db.execute("DELETE FROM TableAddTo WHERE rowid = ?1", {rowid});
}

// Empties the whole pending table, whatever its rows hold.
void ClearPendingRows(const db::Database& db) { db.execute("DELETE FROM TableAddTo"); }

}  // namespace varnel::projects
