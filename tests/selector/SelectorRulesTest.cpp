/*
 * Parameterised tests pin down the selector's keyword rules: which attribute type ids a category
 * shows and in what order, how a raw attribute name becomes a row caption, and where each row,
 * caption and priority box lands in twips. They also cover how a caption finds its tooltip in an
 * explanation list and which category names go straight to results. Each case table gives one
 * expectation per row. The lambda passed to INSTANTIATE_TEST_SUITE_P turns a case's name into the
 * test name, so names must stay unique and usable as identifiers.
 */
#include "selector/SelectorRules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace varnel {
namespace {

using ::testing::ElementsAreArray;

// Which attribute types a category shows, in order.
struct TypesCase {
    const char* name;
    bool serviceParts;
    std::string category;
    std::vector<std::int64_t> typeIds;
    std::vector<std::int64_t> shown;
};

class TypesShownTest : public ::testing::TestWithParam<TypesCase> {};

TEST_P(TypesShownTest, LeavesOutAndMovesAsTheCategoryAsks) {
    const TypesCase& c = GetParam();
    // ElementsAreArray checks order as well as content, so the whirlpool case fails if 1181 is not
    // moved ahead of 1166 and 1176.
    EXPECT_THAT(KeyWordTypesShown(c.typeIds, c.serviceParts, c.category), ElementsAreArray(c.shown));
}

// Without parts and service, only 0 and -1 are dropped. With it, the named categories drop their
// own ids: TOILETS with {1051, 6, 1006} keeps only {1006}, while TOILET SEATS also keeps 6. Names
// match exactly, so "Kitchen Sinks" leaves 1301 alone, and a list that loses every id gives no
// row.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypesShownTest,
    ::testing::Values(
        TypesCase{"CatalogueKeepsEverything", false, "TOILETS", {1051, 6, 1006, 0, -1}, {1051, 6, 1006}},
        TypesCase{"ToiletsDropBoth", true, "TOILETS", {1051, 6, 1006}, {1006}},
        TypesCase{"ToiletSeatsKeepSix", true, "TOILET SEATS", {1051, 6, 1006}, {6, 1006}},
        TypesCase{"CommercialToiletSeatsKeepSix", true, "COMMERCIAL TOILET SEATS", {6, 1051}, {6}},
        TypesCase{"KitchenSinks", true, "KITCHEN SINKS", {1301, 1381, 1006}, {1381, 1006}},
        TypesCase{"UtilitySinks", true, "UTILITY SINKS", {1301, 1466}, {1466}},
        TypesCase{"KitchenSinkFaucets", true, "KITCHEN SINK FAUCETS", {1301, 1381, 1466, 1661, 1006}, {1661, 1006}},
        TypesCase{"EntertainmentSinkFaucets", true, "ENTERTAINMENT SINK FAUCETS", {1301, 1381, 1466, 1661, 1666, 1006},
                  {1006}},
        TypesCase{"WhirlpoolMovesItsRow", true, "WHIRLPOOL BATHS", {1001, 1166, 1176, 1181, 1051}, {1001, 1181, 1166, 1176}},
        TypesCase{"CommercialWhirlpool", true, "COMMERCIAL WHIRLPOOL BATHS", {1181, 1166}, {1181, 1166}},
        TypesCase{"CatalogueWhirlpoolStays", false, "WHIRLPOOL BATHS", {1166, 1181}, {1166, 1181}},
        TypesCase{"Lavatories", true, "LAVATORIES", {1461, 1066, 1191, 1051, 6}, {1066, 1191}},
        TypesCase{"CommercialLavatories", true, "COMMERCIAL LAVATORIES", {1461, 1066}, {1066}},
        TypesCase{"CategoryNamesAreExact", true, "Kitchen Sinks", {1301}, {1301}},
        TypesCase{"AllLeftOutShowsNoRow", true, "TOILETS", {1051, 6}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CaptionCase {
    std::string name, caption;
};

class CaptionTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionTest, MakesTheRowsCaption) { EXPECT_EQ(KeyWordCaption(GetParam().name), GetParam().caption); }

// Underscores become spaces, and the Z8D_ prefix is removed each time it appears. Some names are
// rewritten, such as Threshhold, Pullout, Bowl_Shape and Anti_Micro. Every caption ends in a
// colon, so Material only gains the colon.
INSTANTIATE_TEST_SUITE_P(Cases, CaptionTest,
                         ::testing::Values(CaptionCase{"Z8D_Spout_Height", "Spout Height:"},
                                           CaptionCase{"Pullout_Spray", "Pull-out Spray:"},
                                           CaptionCase{"Threshhold", "Threshold:"},
                                           CaptionCase{"Bowl_Shape", "Seat/Bowl Shape:"},
                                           CaptionCase{"Anti_Micro", "Anti-Microbial:"},
                                           CaptionCase{"Z8D_Z8D_Color", "Color:"},
                                           CaptionCase{"Material", "Material:"}));

// Row places in twips for a number of rows: (row, list left, list top, column, line) checks.
struct LayoutCase {
    const char* name;
    int rows;
    bool serviceParts;
    int twipsPerPixel;
    // Each entry is {row, list left, list top, column, line}; only the listed rows are checked.
    std::vector<std::array<int, 5>> lists;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, PlacesTheRows) {
    const LayoutCase& c = GetParam();
    const auto places = ArrangeKeyWordRows(c.rows, c.serviceParts, c.twipsPerPixel);
    // Zero rows still yield one place, which the first layout case puts at the single-column
    // position.
    ASSERT_EQ(places.size(), static_cast<std::size_t>(std::max(c.rows, 1)));
    for (const auto& [row, left, top, column, line] : c.lists) {
        const KeyWordRowPlace& p = places[static_cast<std::size_t>(row)];
        EXPECT_EQ(p.listLeft, left) << "row " << row;
        EXPECT_EQ(p.listTop, top) << "row " << row;
        EXPECT_EQ(p.captionLeft, left);
        // The caption sits above its list by 225 scaled for the font size. The priority box sits
        // 255 to the left and 50 or 30 below the list top, depending on parts and service.
        EXPECT_EQ(p.captionTop, top - ScaleForLargeFonts(225, c.twipsPerPixel));
        EXPECT_EQ(p.priorityLeft, left - 255);
        EXPECT_EQ(p.priorityTop, top + (c.serviceParts ? 50 : 30));
        EXPECT_EQ(p.column, column) << "row " << row;
        EXPECT_EQ(p.line, line) << "row " << row;
    }
}

// At 15 twips per pixel, up to seven rows stay in one column at left 3525, from 2395 with a step
// of 535 (row 4: 2395 + 4 x 535 = 4535). Eight or more rows split into columns at 600 and 3750,
// from 1860 with a step of 510, and an odd count puts the extra row first (15 rows: 8 then 7).
// Parts and service move every top down 105. At 12 twips the steps shrink to 428 and 408, but the
// starting tops stay the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTest,
    ::testing::Values(
        LayoutCase{"NoRowCentresTheTemplate", 0, false, 15, {{0, 3525, 2395, 0, 0}}},
        LayoutCase{"FiveRowsOneColumn", 5, false, 15, {{0, 3525, 2395, 0, 0}, {1, 3525, 2930, 0, 1}, {4, 3525, 4535, 0, 4}}},
        LayoutCase{"SevenRowsOneColumn", 7, false, 15, {{6, 3525, 5605, 0, 6}}},
        // Two columns filled evenly, under the instructions, a step of 510.
        LayoutCase{"EightRowsTwoColumns", 8, false, 15,
                   {{0, 600, 1860, 0, 0}, {3, 600, 3390, 0, 3}, {4, 3750, 1860, 1, 0}, {7, 3750, 3390, 1, 3}}},
        LayoutCase{"FifteenRowsTheFirstColumnTakesTheOddRow", 15, false, 15,
                   {{7, 600, 5430, 0, 7}, {8, 3750, 1860, 1, 0}, {14, 3750, 4920, 1, 6}}},
        LayoutCase{"TwentyRows", 20, false, 15, {{9, 600, 6450, 0, 9}, {10, 3750, 1860, 1, 0}, {19, 3750, 6450, 1, 9}}},
        LayoutCase{"PartsAndService", 5, true, 15, {{0, 3525, 2500, 0, 0}, {1, 3525, 3035, 0, 1}}},
        LayoutCase{"PartsAndServiceTwoColumns", 9, true, 15, {{0, 600, 1965, 0, 0}, {5, 3750, 1965, 1, 0}}},
        LayoutCase{"LargeFonts", 3, false, 12, {{0, 3525, 2395, 0, 0}, {1, 3525, 2823, 0, 1}}},
        LayoutCase{"LargeFontsTwoColumns", 8, false, 12, {{1, 600, 2268, 0, 1}, {5, 3750, 2268, 1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TipCase {
    const char* name;
    std::string caption;
    std::string key;
    std::string tip;
};

class TipTest : public ::testing::TestWithParam<TipCase> {};

TEST_P(TipTest, FindsTheAttributesOwnExplanation) {
    // Spout is an exact key and also a prefix of Spout Height, and Finish has an empty
    // explanation.
    const AttributeTipList tips = {{"Spout Height", "How high the spout stands"},
                                   {"Spout", "The spout's form"},
                                   {"Finish", ""},
                                   {"Fits Opening Width", "Opening widths"},
                                   {"Seat/Bowl Shape", "Round or elongated"},
                                   {"Pull-out Spray", "A spray that pulls out"}};
    // The key drops the trailing colon; some captions keep every word while others keep only their
    // first word.
    EXPECT_EQ(AttributeKey(GetParam().caption), GetParam().key);
    // Every tip is padded with two spaces on each side. An empty or missing explanation falls back
    // to the key.
    EXPECT_EQ(AttributeToolTip(tips, GetParam().caption), "  " + GetParam().tip + "  ");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TipTest,
    ::testing::Values(TipCase{"Measured", "Spout Height:", "Spout Height", "How high the spout stands"},
                      TipCase{"ExactBeforePrefix", "Spout:", "Spout", "The spout's form"},
                      TipCase{"FirstWordOfOthers", "Seat/Bowl Shape:", "Seat/Bowl", "Round or elongated"},
                      TipCase{"PullOut", "Pull-out Spray:", "Pull-out", "A spray that pulls out"},
                      TipCase{"NoExplanationGivesTheKey", "Finish:", "Finish", "Finish"},
                      TipCase{"UnknownGivesTheKey", "Material:", "Material", "Material"},
                      TipCase{"MeasuredWithPrefix", "Fits Opening Width:", "Fits Opening Width", "Opening widths"}),
    [](const auto& info) { return std::string(info.param.name); });

// Matching is exact and case-sensitive: the mixed-case laundry name qualifies, its upper-case form
// does not.
TEST(DirectResultsTest, OnlyTheExactNames) {
    EXPECT_TRUE(IsDirectResultsCategory("Laundry Sink Faucets"));
    EXPECT_TRUE(IsDirectResultsCategory("KITCHEN STUDIO SERIES/DECORATED PRODUCT"));
    EXPECT_FALSE(IsDirectResultsCategory("LAUNDRY SINK FAUCETS"));
    EXPECT_FALSE(IsDirectResultsCategory("LAVATORIES"));
}

}  // namespace
}  // namespace varnel
