#pragma once
// The stored queries the program is built with: the definitions of data/sql
// that every catalogue and prices database of the maker carries in its
// table StoredQueries (name, parameter names joined by "|", statement). The
// build writes their table from data/sql; an update accepts a database only
// when it carries exactly these.
#include <cstddef>

namespace varnel {

struct KnownQuery {
    const char* name;
    const char* params;
    const char* sql;
};

struct KnownQueries {
    const KnownQuery* queries;
    std::size_t count;
};

// The queries of the catalogues ("VarnelCD.dta", "SPVarnelCD.dta").
KnownQueries KnownCatalogQueries();
// The queries of the prices ("Prices.dta").
KnownQueries KnownPricesQueries();

}  // namespace varnel
