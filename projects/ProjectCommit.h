#pragma once
// The commit of the add-to-project window's pending rows into a project: the
// database side of Add (frmAddToProjectFolder::imgAdd_Click), and the offer
// of the product's recommended and optional accessories that follows it.
#include <string>

#include "db/Database.h"

namespace varnel::projects {

// True when a line with that model number already stands in the project and
// room (both compared exactly, letter case counts).
bool IsInProjectRoom(const db::Database& db, const std::string& modelNumber, const std::string& project,
                     const std::string& room);

// Commits the pending rows into the project and room, in one transaction:
// the project name and the room when they are new, one project line per
// pending row (the product's own row gives the group key that its
// accessories after it carry), the last project and room, and the pending
// rows emptied. Answers the group key. On any failure nothing is written and
// db::DbError is thrown; pending rows that do not begin with the product's
// own row are refused that way too.
std::string CommitPendingRows(const db::Database& db, const std::string& project, const std::string& room);

// The product's accessories that Add offers afterwards: recommended ones
// (HasRecommendedAccessories) and optional ones (relation 16).
struct AccessoryOffer {
    bool recommended = false;
    bool optional = false;
    bool Any() const { return recommended || optional; }
    // The relationship link handed to the accessories page, without any
    // folder in front of its key: " OKEY " + product + ",16" when only
    // optional accessories exist, else ",21".
    std::string Link(const std::string& product) const;
    // The page's mode: "~~BOTH~~" when both kinds exist, else "".
    std::string Mode() const;
};
AccessoryOffer FindAccessoryOffer(const db::Database& catalog, const std::string& product);

}  // namespace varnel::projects
