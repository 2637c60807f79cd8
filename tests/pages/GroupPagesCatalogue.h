#pragma once
// A small catalogue for the group, family and relationship pages, written into a
// FixtureCatalog, and readers of the pages those builders write.
#include <regex>
#include <string>
#include <vector>

#include "tests/support/FixtureCatalog.h"

namespace varnel {

// The ids of the rows a test refers to.
struct GroupPagesIds {
    long long studioMireval = 0, suiteMireval = 0, larkspur = 0, tiverton = 0, keswick = 0, sorrento = 0;
    long long briarRose = 0;
};

// The rows:
//  - bath-accessory group "Mireval": 9101 and 9102 sharing one picture, 9103, and the group
//    row MIREVAL (first in catalogue order); group "Bellwood": 9111; "Ashbury": none;
//  - licensed line: 15001..15003 of design "Briar Rose" (group BRIAR ROSE, category FABLEWOOD),
//    15004 of "Ivy Trellis"; 2201 related to 15001 and 15004 (type 51);
//  - relations of 3401: required 9802 only, recommended 9803 and 9804 (one picture), optional
//    9805;
//  - groups: MIREVAL of STUDIO SERIES (3402, 2205) before MIREVAL of SUITES & COLLECTIONS
//    (3402, 2205, 2207, where 2205 and 2207 share a picture but 3402 stands between them in
//    catalogue order), LARKSPUR STUDIO (2206, 3406), TIVERTON (7112 only), KESWICK (none),
//    SORRENTO BATH/SHOWER (7107, 8101);
//  - other patterns of DECORATED LAVATORIES (PE, CB) for 14222 and 14223 (equal titles), and
//    14222-PE; 9999 without a category; 14224 and 14225 without a category, each
//    with one title Null.
GroupPagesIds WriteGroupPagesCatalogue(FixtureCatalog& fx);

// The links of the grid's pictures, as the browser follows them (attribute escapes undone).
std::vector<std::string> PictureLinks(const std::string& page);

// Attribute escapes undone.
std::string Unescaped(std::string text);

}  // namespace varnel
