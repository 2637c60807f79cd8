#include "pages/DescriptionIndex.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/FixtureCatalog.h"

namespace varnel {
namespace {

// The texts are read once per catalogue file: reopening the same file (as every visit of a
// catalogue's main page does) keeps them, a file replaced by a newer one is read again.
TEST(DescriptionIndexTest, ReadsTheTextsOncePerCatalogueFile) {
    FixtureCatalog first;
    const long long pedestal = first.addProduct("2201", "LAVATORIES", "Aldine", "Pedestal Lavatory");
    first.addProduct("3401", "TOILETS", "Aldine", "Two-Piece Toilet");
    FixtureCatalog newer;
    newer.addProduct("2201", "LAVATORIES", "Aldine", "Pedestal Lavatory");
    newer.addProduct("3401", "TOILETS", "Aldine", "Two-Piece Toilet");
    const long long second = newer.addProduct("2202", "LAVATORIES", "Bellwood", "Pedestal Lavatory");

    DescriptionIndex index;
    {
        const db::Database catalog = first.open(FixtureCatalog::File::Catalog);
        EXPECT_EQ(index.Match(catalog, {"pedestal"}), std::vector<long long>{pedestal});
    }
    {
        const db::Database reopened = first.open(FixtureCatalog::File::Catalog);
        EXPECT_EQ(index.Match(reopened, {"PEDESTAL", "lav"}), std::vector<long long>{pedestal});
        EXPECT_EQ(index.Loads(), 1);
    }

    const std::string path = first.path(FixtureCatalog::File::Catalog);
    ASSERT_EQ(std::rename(newer.path(FixtureCatalog::File::Catalog).c_str(), path.c_str()), 0);
    const db::Database replaced = first.open(FixtureCatalog::File::Catalog);
    EXPECT_EQ(index.Match(replaced, {"pedestal"}), (std::vector<long long>{pedestal, second}));
    EXPECT_EQ(index.Loads(), 2);
}

}  // namespace
}  // namespace varnel
