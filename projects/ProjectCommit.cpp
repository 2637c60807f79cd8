/*
 * Writes the pending rows into project lines in one transaction, and looks up which kinds of
 * accessories a product has. CommitPendingRows reads the pending rows in order and gives each
 * accessory the group key of the latest product row before it, so the order of the pending rows
 * decides the groups. FindAccessoryOffer queries the catalog twice, and AccessoryOffer turns its
 * two flags into the link and mode texts.
 */
#include "projects/ProjectCommit.h"

#include "projects/ProjectRows.h"

namespace varnel::projects {

bool IsInProjectRoom(const db::Database& db, const std::string& modelNumber, const std::string& project,
                     const std::string& room) {
    // Scans every stored location of the model number; both names are compared exactly.
    for (const PartLocation& where : ReadPartLocations(db, modelNumber))
        if (where.location == room && where.projectName == project) return true;
    return false;
}

std::string CommitPendingRows(const db::Database& db, const std::string& project, const std::string& room) {
    // Nothing is committed unless every step below succeeds.
    db::Transaction transaction(db);
    AddProjectName(db, project);
    AddRoom(db, room);

    std::string key;
    // A later product row starts a new group, so the returned key is the last product's key.
    for (const PendingRow& pending : ReadPendingRows(db)) {
        ProjectRow row;
        row.projectName = project;
        row.location = room;
        row.accessoryType = pending.IsMainRow() ? std::nullopt : pending.type;
        row.quantity = pending.qty;
        row.modelNumber = pending.modelNumber;
        row.baseModelNumber = pending.baseModelNumber;
        row.color = pending.color;
        row.description = pending.description;
        row.listPrice = pending.listPrice;
        row.extPrice = ExtPriceText(row.quantity, row.listPrice);
        row.colorCode = pending.colorCode;
        row.pdf = pending.pdf;
        if (pending.IsMainRow()) {
            // The main row's key is its own Index, known once it is inserted.
            const long long index = InsertProjectRow(db, row);
            key = GroupKey(index);
            row.index = index;
            row.parent = key;
            UpdateProjectRow(db, row);
        } else {
            if (key.empty()) throw db::DbError("The accessories of the pending rows have no product row before them.");
            row.parent = key;
            InsertProjectRow(db, row);
        }
    }
    // Checked after the loop, so an empty pending list is refused too.
    if (key.empty()) throw db::DbError("There is no product among the pending rows.");

    WriteLastLocation(db, room);
    WriteLastProject(db, project);
    ClearPendingRows(db);
    transaction.commit();
    return key;
}

std::string AccessoryOffer::Link(const std::string& product) const {
    // Example: optional accessories only give ",16"; recommended only, or both kinds, give ",21".
    return " OKEY " + product + (optional && !recommended ? ",16" : ",21");
}

std::string AccessoryOffer::Mode() const { return recommended && optional ? "~~BOTH~~" : ""; }

AccessoryOffer FindAccessoryOffer(const db::Database& catalog, const std::string& product) {
    AccessoryOffer offer;
    db::QueryDef recommended = catalog.queryDef("HasRecommendedAccessories");
    recommended.setParam("Product Number", product);
    offer.recommended = recommended.openSnapshot().recordCount() > 0;
    db::QueryDef optional = catalog.queryDef("GetProductRelatedProducts");
    optional.setParam("Product Number", product);
    optional.setParam("Relation Type ID", 16);
    offer.optional = optional.openSnapshot().recordCount() > 0;
    return offer;
}

}  // namespace varnel::projects
