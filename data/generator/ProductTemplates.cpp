/*
 * Builds a demo catalogue of plumbing fixtures and registers it through a CatalogBuilder.
 * ProductTemplates holds one fixed CategorySpec per category, and MakeCategory expands a spec into
 * numbered products, drawing bullets, palette, attributes, warranty, caption and price from a
 * generator per product number. AddPartsAndSpecials adds hand-listed parts and two faucets.
 * ApplyProductEdgeCases then edits products that already exist, so it must run after the
 * categories that contain them. DocumentTypes lists the document type ids, and
 * IsServiceDocumentType tests an id against the service ids in that list.
 */
#include "data/generator/ProductTemplates.h"

#include <algorithm>
#include <map>
#include <set>

namespace varnel::demo {

namespace {

using P = const Palette*;

// Colour sets of single products, so the colour counts the pages must handle stay fixed
// (7, 6, 2, 1 colours and the price-text cases); other products draw theirs from the seed.
const std::map<std::string, P>& FixedPalettes() {
    // Built once, on the first call, and returned by reference. MakeCategory looks up each product
    // number here first and only draws a palette from the spec when the number is absent.
    static const std::map<std::string, P> m = {
        {"3401", &palettes::China7()}, {"3402", &palettes::China7()}, {"3403", &palettes::China6()},
        {"3404", &palettes::China2()}, {"3405", &palettes::China1()}, {"1105", &palettes::China1()},
        {"1203", &palettes::China7()}, {"8501", &palettes::China1()}, {"4605", &palettes::China6()},
        {"7101", &palettes::Finish7()}, {"7102", &palettes::Finish6()}, {"7112", &palettes::Finish1()},
        {"5801", &palettes::CastIron4()}, {"5802", &palettes::Steel1()}, {"2205", &palettes::China7()},
        {"7205", &palettes::Finish6()},
    };
    return m;
}

// Products that show the picture of another product (not next to it in catalogue order).
const std::map<std::string, std::string>& SharedPictures() {
    // Maps a product number to the number whose picture it uses. MakeCategory reads it only for
    // products that are not bulk; bulk products copy their picture from a model product instead.
    static const std::map<std::string, std::string> m = {
        {"3411", "3405"}, {"9102", "9101"}, {"4604", "4602"}, {"4606", "4602"}, {"7113", "7108"},
    };
    return m;
}

// Parses "type=value;type=value" presets into a map from type id to value. For example,
// "1006=Two-Piece;6=Elongated" gives {6: "Elongated", 1006: "Two-Piece"}. A null text gives an
// empty map, so variants without presets are fine. A segment without '=' is skipped, and a
// repeated type keeps its last value. std::stoi throws if the part before '=' does not start with
// a number.
std::map<int, std::string> ParsePresets(const char* presets) {
    std::map<int, std::string> m;
    if (!presets) return m;
    std::string s = presets;
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t end = s.find(';', start);
        // The last pair has no ';' after it, so it runs to the end of the text.
        if (end == std::string::npos) end = s.size();
        const std::string pair = s.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        if (eq != std::string::npos) m[std::stoi(pair.substr(0, eq))] = pair.substr(eq + 1);
        // Steps past the ';'. After the last pair, end equals size, so start goes past the end and
        // the loop stops.
        start = end + 1;
    }
    return m;
}

// The measures of a "Length x Width x Height" dimensions text ("30-1/4 in. x 18-1/2 in. x 31 in.":
// "30-1/4 in.", "18-1/2 in.", "31 in."); none for any other text ("8 in. centers").
std::vector<std::string> Measures(const std::string& dimensions) {
    // Fills measures one piece at a time and returns an empty vector as soon as any piece fails,
    // so a text is taken whole or not at all.
    std::vector<std::string> measures;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = dimensions.find(" x ", start);
        // When no " x " remains, end is npos and substr takes the rest of the text.
        const std::string measure = dimensions.substr(start, end == std::string::npos ? end : end - start);
        // A measure must be at least five characters and end in " in.", and everything before that
        // must be digits, '-' or '/'. In "18-1/2 in.", the first character outside that set is the
        // space at index 6, which is size minus 4, so the piece passes. "4 in. centers" fails
        // because it does not end in " in.".
        if (measure.size() < 5 || measure.compare(measure.size() - 4, 4, " in.") != 0 ||
            measure.find_first_not_of("0123456789-/", 0) != measure.size() - 4)
            return {};
        measures.push_back(measure);
        if (end == std::string::npos) break;
        // Skips the three characters of " x ".
        start = end + 3;
    }
    // A single measure counts as none. "18 in. long" and "36 in. x 36 in." therefore give zero and
    // two measures respectively.
    return measures.size() >= 2 ? measures : std::vector<std::string>{};
}

// The size attributes and the place of their measure in the dimensions text.
constexpr std::pair<int, std::size_t> kSizePlaces[] = {{1086, 0}, {1081, 1}, {1091, 2}};

// The bullet pool of the toilet category, copied into a vector when the templates are built.
const char* kToiletBullets[] = {
    "Vitreous china construction",
    "Class Five flushing technology for powerful, efficient performance",
    "Fully glazed 2-1/8 in. trapway",
    "Insulated tank prevents condensation",
    "Left-hand trip lever in polished chrome",
    "Bolt caps included",
    "Seat sold separately",
    "Uses 1.28 gallons per flush",
    "Concealed trapway for easy cleaning",
    "12 in. rough-in",
};

}  // namespace

// The templates are built once, by the lambda, on the first call; the same object is returned from
// then on. The order of the push_back calls is the order of categories in t.categories, and
// Templates::find returns the first match in that order.
const Templates& ProductTemplates() {
    static const Templates t = [] {
        Templates t;
        // Each palette is fetched once and shared by every spec below that lists it.
        const P china7 = &palettes::China7(), china6 = &palettes::China6(), china2 = &palettes::China2(),
                china1 = &palettes::China1(), iron4 = &palettes::CastIron4(), acr3 = &palettes::Acrylic3(),
                fin7 = &palettes::Finish7(), fin6 = &palettes::Finish6(), fin3 = &palettes::Finish3(),
                fin1 = &palettes::Finish1(), steel = &palettes::Steel1();
        // Copies the array into the vector type the spec's bullet pool needs.
        std::vector<const char*> toiletBullets(std::begin(kToiletBullets), std::end(kToiletBullets));

        // The block gives products 3401 to 3416. Design i of the block goes to product 3401+i.
        // With 8 variants, product index 8 (3409) takes the first variant again. These numbers
        // include those pinned in FixedPalettes (3401 to 3405), the one that shares a picture
        // (3411), and those ApplyProductEdgeCases edits (3402, 3403, 3416). Each dimensions text
        // has three measures.
        t.categories.push_back(
            {"TOILETS",
             {{3401, 16, {"Aldine", "Mireval", "Bellwood", "Castellane", "Ashbury", "Larkspur", "Corrente", "Brisa",
                          "Marlowe", "Harrowgate", "Keswick", "Solenne", "Devonshire", "Tiverton", "Sorrento",
                          "Wexford"}}},
             3000,
             {{"Two-Piece Elongated Toilet", "1006=Two-Piece;6=Elongated", Shape::Toilet, "with insulated tank",
               "1.28 gpf, elongated", "30 in. x 18-1/2 in. x 29-1/2 in."},
              {"One-Piece Elongated Toilet", "1006=One-Piece;6=Elongated;1036=Concealed", Shape::Toilet,
               "with Class Five flushing", "one-piece, 1.28 gpf", "28-1/2 in. x 18 in. x 28 in."},
              {"Two-Piece Round-Front Toilet", "1006=Two-Piece;6=Round Front", Shape::Toilet, nullptr,
               "round front, 1.6 gpf", "28 in. x 17 in. x 29 in."},
              {"Comfort Height Two-Piece Elongated Toilet", "1006=Two-Piece;6=Elongated;1026=Comfort Height",
               Shape::Toilet, "chair-height bowl", "comfort height", "30-1/4 in. x 18-1/2 in. x 31 in."},
              {"Wall-Hung Toilet", "1006=Wall-Hung;6=Elongated;1036=Concealed", Shape::WallToilet,
               "in-wall carrier required", "wall-hung", "22 in. x 14-1/8 in. x 15 in."},
              {"Dual-Flush One-Piece Toilet", "1006=One-Piece;1016=Dual Flush;1011=Dual 1.6/1.1 gpf", Shape::Toilet,
               "two flush volumes", nullptr, "28 in. x 17-3/4 in. x 27-1/2 in."},
              {"Pressure-Assist Two-Piece Toilet", "1006=Two-Piece;1016=Pressure Assist;1011=1.0 gpf",
               Shape::Toilet, "pressure-assisted flush", "1.0 gpf", "29-1/2 in. x 18 in. x 30 in."},
              {"Compact Elongated One-Piece Toilet", "1006=One-Piece;6=Compact Elongated", Shape::Toilet,
               "fits a round-front space", "compact elongated", "26-3/4 in. x 17-1/2 in. x 28 in."}},
             {1001, 1006, kw::BowlShape, 1011, 1016, 1021, 1026, 1031, 1036, 1041},
             {1001, 1006, kw::BowlShape, 1011, 1016, 1021, 1026, 1031, 1036, 1041, kw::Collection, 1696},
             toiletBullets,
             {china7, china6, china2},
             250,
             1400,
             false,
             true,
             true,
             {}});

        // Products 4601 to 4608. 4604 and 4606 show the picture of 4602, and 4605 has a fixed
        // palette and a price text of its own. The dimensions texts have two measures each.
        t.categories.push_back(
            {"TOILET SEATS",
             {{4601, 8, {"Mireval", "Bellwood", "Castellane", "Ashbury", "Larkspur", "Corrente", "Brisa", "Marlowe"}}},
             4000,
             {{"Elongated Closed-Front Toilet Seat", "6=Elongated;1056=Closed Front", Shape::ToiletSeat,
               "with cover", "elongated", "18-3/4 in. x 14-1/4 in."},
              {"Round Closed-Front Toilet Seat", "6=Round Front;1056=Closed Front", Shape::ToiletSeat, "with cover",
               "round", "16-3/4 in. x 14-1/4 in."},
              {"Elongated Open-Front Toilet Seat", "6=Elongated;1056=Open Front", Shape::ToiletSeat,
               "less cover, commercial", nullptr, "18-3/4 in. x 14 in."},
              {"Quiet-Close Elongated Toilet Seat", "6=Elongated;1056=Closed Front;1226=Yes", Shape::ToiletSeat,
               "closes slowly and quietly", "quiet-close", "18-3/4 in. x 14-1/4 in."}},
             {},
             {kw::BowlShape, 1056, 1226, 1216, 1221},
             {"Molded wood with a durable finish", "Quick-release hinges for easy cleaning",
              "Color-matched bumpers", "Fits most standard toilets", "Installs with the hardware included"},
             {china7, china6, china2},
             30,
             160,
             false,
             false,
             false,
             {}});

        // Products 2201 to 2218. The design list repeats two names, so some designs appear twice.
        // Both attribute lists hold 1081, 1086 and 1091, so sizes come from the dimensions. For
        // example, "20-1/2 in. x 18 in." sets 1086 to "20-1/2 in." and 1081 to "18 in.", and
        // removes 1091. ApplyProductEdgeCases edits 2211 and 2213 to 2217.
        t.categories.push_back(
            {"LAVATORIES",
             {{2201, 18, {"Aldine", "Bellwood", "Castellane", "Ashbury", "Mireval", "Larkspur", "Corrente", "Brisa",
                          "Marlowe", "Solenne", "Devonshire", "Harrowgate", "Pemberton", "Tiverton", "Sorrento",
                          "Wexford", "Aldine", "Brisa"}}},
             2000,
             {{"Pedestal Lavatory", "1191=Pedestal", Shape::PedestalLav, "with 8 in. widespread faucet holes",
               "pedestal", "24 in. x 19 in. x 34-1/2 in."},
              {"Wall-Mount Lavatory", "1191=Wall-Mount", Shape::WallLav, "concealed arm carrier", "wall-mount",
               "20-1/2 in. x 18 in."},
              {"Undercounter Lavatory", "1191=Undercounter;1076=No Faucet Holes", Shape::UndercounterLav,
               "glazed underside", "undercounter", "19-1/4 in. x 15-5/8 in."},
              {"Self-Rimming Lavatory", "1191=Self-Rimming", Shape::UndercounterLav, "drops into the counter",
               nullptr, "22 in. x 19 in."},
              {"Console Lavatory", "1191=Pedestal;1066=Fireclay", Shape::PedestalLav, "on polished brass legs",
               "console", "30 in. x 22 in. x 34 in."},
              {"Vessel Lavatory", "1191=Vessels;1076=No Faucet Holes", Shape::VesselLav, "sits on the counter",
               "vessel", "16-1/2 in. x 16-1/2 in. x 6 in."},
              {"Above-Counter Vessel", "1191=Vessels;1076=No Faucet Holes;1061=Rectangular", Shape::VesselLav,
               "rectangular basin", "vessel", "22-1/2 in. x 15-1/2 in. x 5-3/4 in."}},
             {1001, kw::LavatoryStyle, 1061, 1066, 1071, 1076, 1081, 1086, 1091, kw::FaucetCenters, 1696,
              kw::Collection, 1121, 1111},
             {1001, kw::LavatoryStyle, 1061, 1066, 1071, 1076, 1081, 1086, 1091, kw::FaucetCenters, 1696,
              kw::Collection, 1121, 1111},
             {"Vitreous china", "Front overflow", "Faucet ledge", "Rear center drain", "Glazed underside",
              "Concealed arm carrier included", "Drilled for 8 in. widespread faucets"},
             {china7, china2, china1},
             120,
             900,
             false,
             true,
             true,
             {2021}});

        // Products 1101 to 1110, with 1105 pinned to one colour. Neither attribute list holds
        // 1091, so only the first two measures of each dimensions text become attributes. The
        // first list holds a type 0.
        t.categories.push_back(
            {"BATHS",
             {{1101, 10, {"Aldine", "Corrente", "Mireval", "Bellwood", "Sorrento", "Brisa", "Marlowe", "Wexford",
                          "Solenne", "Pemberton"}}},
             1000,
             {{"Cast Iron Alcove Bath", "1066=Cast Iron;1246=Alcove", Shape::Bath, "with integral apron",
               "5 ft. alcove", "60 in. x 32 in. x 14 in."},
              {"Acrylic Alcove Bath", "1066=Acrylic;1246=Alcove", Shape::Bath, "lightweight acrylic", "alcove",
               "60 in. x 30 in. x 19 in."},
              {"Freestanding Soaking Bath", "1066=Acrylic;1246=Freestanding", Shape::Bath, "deep soaking",
               "freestanding", "66 in. x 32 in. x 22 in."},
              {"Drop-In Bath", "1066=Cast Iron;1246=Drop-In", Shape::Bath, nullptr, "drop-in",
               "66 in. x 36 in. x 20 in."},
              {"Corner Bath", "1066=Acrylic;1246=Corner", Shape::Bath, "three-wall corner", "corner",
               "60 in. x 60 in. x 21 in."}},
             {1001, 1246, 0, 1066, 1086, 1081, 1676, 1681, 1126},
             {1001, 1246, 1066, 1086, 1081, 1676, 1681, 1126},
             {"Enameled cast iron", "Slip-resistant bottom", "Integral lumbar support", "Left-hand drain",
              "Tile flange", "Overflow included"},
             {iron4, acr3},
             600,
             3800,
             false,
             false,
             true,
             {}});

        // Products 1201 to 1210, with 1203 pinned to seven colours and given a price text. Both
        // attribute lists hold all three size types, so each three-part dimensions text fills all
        // of them.
        t.categories.push_back(
            {"WHIRLPOOL BATHS",
             {{1201, 10, {"Aldine", "Castellane", "Corrente", "Brisa", "Marlowe", "Devonshire", "Solenne", "Ashbury",
                          "Harrowgate", "Pemberton"}}},
             1500,
             {{"Whirlpool Bath", "1176=Whirlpool;1181=One", Shape::Whirlpool, "with 6 adjustable jets", "6 jets",
               "60 in. x 32 in. x 20 in."},
              {"Whirlpool Bath with Heater", "1176=Whirlpool;1171=Inline Heater", Shape::Whirlpool,
               "keeps the water warm", "heater", "66 in. x 36 in. x 21 in."},
              {"Air Bath", "1176=Air Bath", Shape::Whirlpool, "warm-air massage", "air bath",
               "72 in. x 36 in. x 22 in."},
              {"Two-Person Whirlpool", "1176=Whirlpool and Air Bath;1181=Two", Shape::Whirlpool, "for two bathers",
               "two-person", "72 in. x 42 in. x 22 in."},
              {"Corner Whirlpool", "1176=Whirlpool;1246=Corner", Shape::Whirlpool, "fits a corner", "corner",
               "60 in. x 60 in. x 21 in."}},
             {1001, 1246, 1066, 1086, 1081, 1091, 1676, 1681, kw::NumberOfJets, kw::NumberOfBathers, 1171, 1176, 1186,
              1116, 1121, 1126, kw::Collection, 1071, 1696, 1211},
             {1001, 1246, 1066, 1086, 1081, 1091, 1676, 1681, kw::NumberOfJets, kw::NumberOfBathers, 1171, 1176,
              1186, 1116, 1121, 1126, kw::Collection, 1071, 1696, 1211},
             {"Adjustable whirlpool jets", "Variable-speed pump", "Electronic controls", "Integral lumbar support",
              "Removable access panel", "UL listed"},
             {acr3, china6},
             1800,
             7500,
             false,
             false,
             true,
             {}});

        // Products 5801 to 5812. 5801 and 5802 have fixed palettes. Of the size types only 1081 is
        // listed, so it takes the second measure, for example "22 in." of "33 in. x 22 in. x 8
        // in.".
        t.categories.push_back(
            {"KITCHEN SINKS",
             {{5801, 12, {"Aldine", "Brisa", "Corrente", "Devonshire", "Marlowe", "Ashbury", "Pemberton", "Solenne",
                          "Harrowgate", "Larkspur", "Wexford", "Castellane"}}},
             5000,
             {{"Double-Bowl Kitchen Sink", "1101=Double Bowl;1106=Top-Mount", Shape::KitchenSink,
               "equal bowls", "double bowl", "33 in. x 22 in. x 8 in."},
              {"Undermount Stainless Steel Sink", "1066=Stainless Steel;1106=Undermount;1101=Single Bowl",
               Shape::KitchenSink, "18-gauge stainless", "undermount", "31-1/2 in. x 18 in. x 9 in."},
              {"Apron-Front Kitchen Sink", "1116=Apron Front;1066=Cast Iron", Shape::KitchenSink, "farmhouse style",
               "apron front", "33 in. x 21 in. x 10 in."},
              {"Single-Bowl Kitchen Sink", "1101=Single Bowl", Shape::KitchenSink, nullptr, "single bowl",
               "25 in. x 22 in. x 8 in."},
              {"Triple-Bowl Kitchen Sink", "1101=Triple Bowl", Shape::KitchenSink, "with center disposal bowl",
               "triple bowl", "43 in. x 22 in. x 8 in."}},
             {1066, 1101, 1106, kw::FaucetHoles, 1671, 1111, 1081},
             {1066, 1101, 1106, kw::FaucetHoles, 1671, 1111, 1081, 1116},
             {"Enameled cast iron", "Resists chipping and scratching", "Sound-deadening pads", "Self-rimming",
              "Rear drains", "Drilled for a faucet and a sidespray"},
             {iron4, steel},
             250,
             1500,
             false,
             false,
             true,
             {2016}});

        // The second variant has null presets, which ParsePresets turns into an empty map, and a
        // null sim text, so simDesc stays unset.
        t.categories.push_back({"ENTERTAINMENT SINKS",
                                {{6101, 4, {"Brisa", "Corrente", "Marlowe", "Aldine"}}},
                                5500,
                                {{"Bar Sink", "1101=Single Bowl", Shape::BarSink, "compact bar sink", "bar sink",
                                  "15 in. x 15 in. x 6 in."},
                                 {"Entertainment Sink", nullptr, Shape::BarSink, "for the wet bar", nullptr,
                                  "22 in. x 15 in. x 7 in."}},
                                {1066, 1106, kw::FaucetHoles, 1671, 1061},
                                {1066, 1106, kw::FaucetHoles, 1671, 1061},
                                {"Stainless steel", "Fits a 18 in. cabinet", "Center drain"},
                                {steel, iron4},
                                180,
                                600,
                                false,
                                false,
                                false,
                                {}});

        // Both variants have null presets, so every attribute of these products is drawn.
        t.categories.push_back({"UTILITY SINKS",
                                {{6201, 3, {"Pemberton", "Devonshire", "Ashbury"}}},
                                5700,
                                {{"Utility Sink", nullptr, Shape::UtilitySink, "deep basin", "utility",
                                  "24 in. x 22 in. x 12 in."},
                                 {"Laundry Sink", nullptr, Shape::UtilitySink, "with washboard", "laundry",
                                  "25 in. x 22 in. x 14 in."}},
                                {},
                                {1066},
                                {"Enameled cast iron", "Extra-deep basin", "Wall-mount"},
                                {iron4},
                                300,
                                900,
                                false,
                                false,
                                false,
                                {}});

        // Products 7101 to 7114. 7101, 7102 and 7112 have fixed palettes, 7113 shows 7108's
        // picture, and ApplyProductEdgeCases clears 7114's first title. None of the dimensions
        // texts is a "L x W x H" text, so Measures gives none for them.
        t.categories.push_back(
            {"LAVATORY FAUCETS",
             {{7101, 14, {"Mireval", "Bellwood", "Castellane", "Aldine", "Corrente", "Larkspur", "Sorrento", "Brisa",
                          "Marlowe", "Harrowgate", "Devonshire", "Tiverton", "Solenne", "Pemberton"}}},
             7000,
             {{"Widespread Lavatory Faucet", "1461=8 in. Widespread;1156=Two Handles", Shape::LavFaucet,
               "with pop-up drain", "widespread", "8 in. to 16 in. centers"},
              {"Centerset Lavatory Faucet", "1461=4 in. Centers;1156=Two Handles", Shape::LavFaucet, nullptr,
               "centerset", "4 in. centers"},
              {"Single-Control Lavatory Faucet", "1461=Single Hole;1156=Single Handle", Shape::LavFaucet,
               "one-hole installation", "single control", "5 in. spout reach"},
              {"Vessel Faucet", "1461=Single Hole;1156=Single Handle", Shape::LavFaucet, "tall spout for vessels",
               "vessel faucet", "12-1/4 in. high"}},
             {1001, kw::FaucetCenters, kw::HandleStyle, 1156, 1206},
             {1001, kw::FaucetCenters, kw::HandleStyle, 1156, 1206},
             {"Ceramic disc valves", "Solid brass construction", "1.5 gpm aerator", "Pop-up drain included",
              "Lifetime finish warranty", "Drip-free performance"},
             {fin7, fin6, fin3, fin1},
             140,
             800,
             true,
             false,
             false,
             {2006}});

        // Products 7201 to 7210, with 7205 pinned to six colours.
        t.categories.push_back(
            {"KITCHEN SINK FAUCETS",
             {{7201, 10, {"Mireval", "Bellwood", "Aldine", "Corrente", "Brisa", "Marlowe", "Devonshire", "Solenne",
                          "Pemberton", "Ashbury"}}},
             7200,
             {{"Pull-Down Kitchen Faucet", "1666=Yes;1381=Pull-Down", Shape::KitchenFaucet, "two-function spray",
               "pull-down", "16 in. high"},
              {"Single-Control Kitchen Faucet with Sidespray", "1381=Sidespray;1666=No", Shape::KitchenFaucet,
               "with sidespray", "sidespray", "9 in. spout"},
              {"Bridge Kitchen Faucet", "1381=None;1666=No", Shape::KitchenFaucet, "two-handle bridge",
               nullptr, "8 in. centers"},
              {"Pot Filler", "1381=None;1666=No", Shape::KitchenFaucet, "wall-mount pot filler", "pot filler",
               "24 in. reach"},
              {"Bar Faucet", "1381=None", Shape::KitchenFaucet, "for the bar sink", "bar", "7 in. high"}},
             {1001, kw::FaucetHoles, kw::Sprayer, kw::HandleStyle, kw::SpoutHeight, kw::PulloutSpray, 1241, 1161},
             {1001, kw::FaucetHoles, kw::Sprayer, kw::HandleStyle, kw::SpoutHeight, kw::PulloutSpray, 1241, 1161},
             {"Ceramic disc valve", "High-arch swivel spout", "Pull-down spray head", "1.75 gpm",
              "Escutcheon for 3-hole sinks", "Solid brass"},
             {fin6, fin3, fin1},
             160,
             700,
             true,
             false,
             false,
             {2001}});

        // The name is matched exactly, case included, by Templates::find, so it must be looked up
        // in this mixed case.
        t.categories.push_back({"Laundry Sink Faucets",
                                {{7301, 3, {"Aldine", "Corrente", "Brisa"}}},
                                7300,
                                {{"Laundry Faucet", nullptr, Shape::KitchenFaucet, "with hose thread", "laundry",
                                  "4 in. centers"}},
                                {},
                                {1001},
                                {"Hose-thread spout", "Wall-mount", "Vacuum breaker"},
                                {fin1},
                                60,
                                180,
                                true,
                                false,
                                false,
                                {}});

        // The dimensions of the first two variants are notes, not measures, and Measures returns
        // none for them.
        t.categories.push_back(
            {"BATH AND SHOWER FAUCETS",
             {{7401, 10, {"Mireval", "Bellwood", "Castellane", "Sorrento", "Aldine", "Corrente", "Brisa", "Wexford",
                          "Solenne", "Marlowe"}}},
             7400,
             {{"Bath and Shower Faucet Trim", "1196=Pressure Balance", Shape::BathFaucet, "pressure-balanced",
               "trim only", "valve sold separately"},
              {"Thermostatic Valve Trim", "1196=Thermostatic", Shape::BathFaucet, "holds your temperature",
               "thermostatic", "valve sold separately"},
              {"Deck-Mount Bath Faucet", "1196=Diverter", Shape::BathFaucet, "with hand shower", nullptr,
               "8 in. to 16 in. centers"},
              {"Roman Tub Faucet", "1196=Diverter", Shape::BathFaucet, "high-flow spout", "roman tub",
               "8 in. centers"}},
             {1001, 1196, kw::HandleStyle},
             {1001, 1196, kw::HandleStyle, 1211},
             {"Pressure-balancing valve", "Diverter spout", "2.5 gpm showerhead", "Metal lever handle",
              "Solid brass"},
             {fin6, fin3},
             180,
             900,
             true,
             false,
             false,
             {2011}});

        // The first two products of the block share one design name. The palettes mix finishes
        // with a china palette.
        t.categories.push_back(
            {"SHOWERS",
             {{8101, 8, {"Sorrento", "Sorrento", "Aldine", "Corrente", "Brisa", "Marlowe", "Devonshire", "Solenne"}}},
             8000,
             {{"Showerhead", "1251=Showerhead", Shape::ShowerHead, "full spray", "showerhead", "4 in. face"},
              {"Shower Receptor", "1251=Receptor", Shape::ShowerReceptor, "slip-resistant", "receptor",
               "36 in. x 36 in."},
              {"Hand Shower", "1251=Hand Shower", Shape::ShowerHead, "with 60 in. hose", "hand shower",
               "3-1/2 in. face"},
              {"Rain Showerhead", "1251=Showerhead;1201=Rain", Shape::ShowerHead, "10 in. rain face", "rain",
               "10 in. face"}},
             {1251, 1201, 1206, 1196, 1001},
             {1251, 1201, 1206, 1001},
             {"Easy-clean nozzles", "2.0 gpm", "Ball-joint swivel", "Solid brass", "Five spray settings"},
             {fin6, fin3, china1},
             40,
             450,
             false,
             false,
             false,
             {}});

        // Four blocks with one design each: 9101 to 9106, 9111 to 9112, 9113 to 9115 and 9121 to
        // 9124. The index runs on across blocks, so 9111, at index 6, takes the first variant
        // again. All thumb and sim texts are null, so these products have no thumbDesc or simDesc.
        t.categories.push_back(
            {"BATHROOM ACCESSORIES",
             {{9101, 6, {"Mireval"}}, {9111, 2, {"Bellwood"}}, {9113, 3, {"Larkspur"}}, {9121, 4, {"Wexford"}}},
             9000,
             {{"18 in. Towel Bar", "1231=Towel Bar", Shape::TowelBar, nullptr, "18 in.", "18 in. long"},
              {"24 in. Towel Bar", "1231=Towel Bar", Shape::TowelBar, nullptr, "24 in.", "24 in. long"},
              {"Robe Hook", "1231=Robe Hook", Shape::RobeHook, nullptr, nullptr, "2-1/2 in. projection"},
              {"Toilet Tissue Holder", "1231=Tissue Holder", Shape::TissueHolder, nullptr, nullptr,
               "7 in. wide"},
              {"Towel Ring", "1231=Towel Ring", Shape::TowelRing, nullptr, nullptr, "7 in. ring"},
              {"Soap Dish", "1231=Soap Dish", Shape::SoapDish, nullptr, nullptr, "5 in. wide"}},
             {1231, 1001, kw::Collection},
             {1231, 1001, kw::Collection},
             {"Solid brass", "Concealed mounting", "Matches the faucets of the design"},
             {fin7, fin6, fin3},
             25,
             140,
             false,
             false,
             false,
             {}});

        // Products 3501 to 3503, all of them the one variant.
        t.categories.push_back({"BIDETS",
                                {{3501, 3, {"Aldine", "Bellwood", "Castellane"}}},
                                3500,
                                {{"Bidet", nullptr, Shape::Bidet, "horizontal spray", "bidet",
                                  "21 in. x 14 in. x 15 in."}},
                                {1001, 1066, 1076, 1111},
                                {1001, 1066, 1076, 1111},
                                {"Vitreous china", "Horizontal spray", "Single-hole faucet drilling"},
                                {china6, china2},
                                300,
                                700,
                                false,
                                true,
                                false,
                                {}});

        // Product 8501 is also pinned to China1 in FixedPalettes and has a price note in
        // ApplyProductEdgeCases.
        t.categories.push_back({"CANOPY ENCLOSURE",
                                {{8501, 2, {"Aldine", "Brisa"}}},
                                8500,
                                {{"Canopy Shower Enclosure", "1131=Pivot", Shape::Enclosure, "with canopy top",
                                  "canopy", "36 in. x 36 in. x 84 in."}},
                                {},
                                {1131},
                                {"Tempered glass", "Polished frame", "Built-in canopy"},
                                {china1},
                                1200,
                                2400,
                                false,
                                false,
                                false,
                                {}});
        // A single product pair, 8601 and 8602, with one finish palette.
        t.categories.push_back({"ARBOR ENCLOSURE",
                                {{8601, 2, {"Aldine", "Brisa"}}},
                                8600,
                                {{"Arbor Shower Enclosure", "1131=Sliding", Shape::Enclosure, "arched top",
                                  "arbor", "48 in. x 36 in. x 80 in."}},
                                {},
                                {1131},
                                {"Tempered glass", "Arched header"},
                                {fin3},
                                900,
                                1900,
                                false,
                                false,
                                false,
                                {}});
        // Products 5901 to 5904, all with the one cast-iron palette.
        t.categories.push_back({"KITCHEN STUDIO SERIES/DECORATED PRODUCT",
                                {{5901, 4, {"Devonshire", "Marlowe", "Pemberton", "Aldine"}}},
                                5900,
                                {{"Decorated Kitchen Sink", nullptr, Shape::KitchenSink, "hand-decorated",
                                  "decorated", "33 in. x 22 in. x 9 in."}},
                                {},
                                {1066},
                                {"Enameled cast iron", "Hand-decorated pattern"},
                                {iron4},
                                900,
                                1800,
                                false,
                                false,
                                false,
                                {}});
        return t;
    }();
    return t;
}

// Linear search by exact name. It returns a pointer into categories, or nullptr when no category
// has that name.
const CategorySpec* Templates::find(const std::string& name) const {
    for (const auto& c : categories)
        if (c.name == name) return &c;
    return nullptr;
}

// Creates the products of one category and returns their numbers in the order they were created.
// Without bulk, it walks every block of the spec. With bulk, it makes count products numbered from
// first, using the first block's designs, and copies picture and data sheet from a hand-made
// product. The spec's variants, designs and bullet pool must be non-empty, because they are taken
// modulo their size or by front().
std::vector<std::string> MakeCategory(CatalogBuilder& b, const CategorySpec& spec, int first, int count, bool bulk) {
    std::vector<std::string> numbers;
    // The category's own blocks; bulk products take their designs from the first block.
    std::vector<Block> blocks = spec.blocks;
    // Only the first block's designs are kept, so designs of later blocks never reach bulk
    // products.
    if (bulk) blocks = {{first, count, spec.blocks.front().designs}};
    // index counts products across all blocks. It chooses the variant, the data-sheet gap,
    // catOrder and the install-guide rule, while i only chooses the design within a block.
    int index = 0;
    for (const auto& block : blocks) {
        for (int i = 0; i < block.count; ++i, ++index) {
            const std::string number = std::to_string(block.first + i);
            const VariantDef& v = spec.variants[static_cast<std::size_t>(index) % spec.variants.size()];
            const char* design = block.designs[static_cast<std::size_t>(i) % block.designs.size()];
            // Every draw below comes from r in a fixed order: bullets, palette, attributes,
            // warranty, caption, then price. Adding or moving a draw changes every value drawn
            // after it for every product.
            Random r = b.random(number);

            Item it;
            it.number = number;
            if (bulk) {
                // The picture and product data sheet of the hand-made product of the same kind.
                const int model = spec.blocks.front().first +
                                  static_cast<int>(static_cast<std::size_t>(index) % spec.variants.size());
                const Item& m = b.item(std::to_string(model));
                it.image = m.image;
                it.pdf = m.pdf;
            } else {
                const auto shared = SharedPictures().find(number);
                it.image = ItemPictureName(shared == SharedPictures().end() ? number : shared->second, false);
                // Every seventh product, at index 6, 13, 20 and so on, gets no data sheet. For
                // toilets these are 3407 and 3414, so they also get no 1501 keyword and no
                // document.
                if (index % 7 != 6) it.pdf = number + ".pdf";
            }
            // A null design leaves title1 unset.
            if (design) it.title1 = std::string(design);
            it.title2 = std::string(v.title2);
            if (v.thumb) it.thumbDesc = std::string(v.thumb);
            if (v.sim) it.simDesc = std::string(v.sim);
            it.dimensions = std::string(v.dims);
            if (spec.faucet) it.faucet = "Yes";
            // Products are spaced 20 apart from the spec's order. The third product of a spec
            // ordered at 3000 gets 3040, and bulk products all get 0.
            it.catOrder = bulk ? 0 : spec.catOrder + 20LL * index;

            // Bullets: one to four of the pool, in pool order.
            std::vector<Text> bullets;
            // At most four bullets, and never more than the pool holds. A three-line pool caps the
            // count at 3.
            const int wanted = r.between(1, std::min<int>(4, static_cast<int>(spec.bullets.size())));
            std::set<int> chosen;
            while (static_cast<int>(chosen.size()) < wanted) chosen.insert(r.below(static_cast<int>(spec.bullets.size())));
            // The set keeps the drawn indices sorted, so the bullets come out in pool order
            // whatever order they were drawn in.
            for (int k : chosen) bullets.emplace_back(spec.bullets[static_cast<std::size_t>(k)]);
            // The first chosen bullet, which is the one lowest in the pool, ends the description.
            // Without a design, the description starts at the lowered variant title.
            it.description = (design ? std::string(design) + " " : std::string()) + Lower(v.title2) + ". " +
                             *bullets.front() + ".";

            const auto fixed = FixedPalettes().find(number);
            // A fixed palette skips r.pick, so a pinned product makes one draw fewer, and every
            // later value it draws differs from what it would otherwise get.
            const Palette& palette = fixed != FixedPalettes().end() ? *fixed->second : *r.pick(spec.palettes);
            // The first colour of the palette gives the tint. The returned id keys every keyword,
            // bullet and category added for this product.
            const long long id = b.add(it, v.shape, ColorTint(palette.colors.front().first));
            b.category(id, spec.name);

            // Attributes: the variant's fixed values, then values drawn from each attribute's list.
            const auto presets = ParsePresets(v.presets);
            std::map<int, std::string> values;
            for (int type : spec.attributes) {
                const auto p = presets.find(type);
                if (p != presets.end()) {
                    values[type] = p->second;
                } else if (type == kw::Collection) {
                    if (design) values[type] = design;
                } else if (const AttributeDef* a = FindAttribute(type); a && !a->values.empty() && !r.chance(8)) {
                    values[type] = r.pick(a->values);
                }
            }
            // Sizes are the product's own dimensions, whatever was drawn for them: a product
            // carries the size its dimensions give, and none they do not.
            const std::vector<std::string> measures = Measures(*it.dimensions);
            // For example, "60 in. x 32 in. x 14 in." sets 1086, 1081 and 1091 to "60 in.", "32
            // in." and "14 in.", if the spec lists them. A size type with no measure at its place
            // is erased, even when a preset gave it a value.
            for (const auto& [type, place] : kSizePlaces) {
                if (std::find(spec.attributes.begin(), spec.attributes.end(), type) == spec.attributes.end()) continue;
                if (place < measures.size()) values[type] = measures[place];
                else values.erase(type);
            }
            // Keywords are added in ascending type id, the map's order.
            for (const auto& [type, value] : values) b.keyword(id, type, value);
            for (int g : spec.groupKeywords) b.keyword(id, g, "Yes");
            if (values[1041] == "Yes" || values[1206] == "1.5 gpm") b.keyword(id, 1701, "Yes");
            if (values[1696] == "Yes") b.keyword(id, 1706, "Yes");
            if (values[1026] == "Comfort Height") b.keyword(id, 1711, "Yes");
            // Only specs with the china or faucet flag draw the warranty chance. Other products
            // make no draw here.
            const bool warranty = (spec.china || spec.faucet) && r.chance(60);
            if (warranty) b.keyword(id, kw::LifetimeWarranty, "Yes");
            // A palette with more than one colour is captioned "Biscuit", and a one-colour palette
            // "White".
            if (r.chance(20)) b.keyword(id, kw::PhotoCaption, "Shown in " + std::string(palette.colors.size() > 1 ? "Biscuit" : "White"));

            b.bullets(id, bullets);
            // Whole dollars times 100, plus 0, 50 or 95 cents. Drawing 250 and then 95 gives
            // 25095.
            const long cents = (r.between(spec.minDollars, spec.maxDollars) * 100L) + r.pick(std::vector<long>{0, 50, 95});
            b.price(number, palette, cents);

            // Documents: product data sheet, installation guide, care and warranty papers.
            if (it.pdf) {
                // Bulk products point to their model's file, so they add the keyword but no
                // document of their own.
                b.keyword(id, 1501, *it.pdf);
                if (!bulk) {
                    std::vector<std::string> lines;
                    for (const auto& line : bullets) lines.push_back(*line);
                    // ApplyProductEdgeCases rebuilds this document for 3402 with the same
                    // "Dimensions: " line.
                    lines.push_back("Dimensions: " + *it.dimensions);
                    b.document({*it.pdf, "V-" + number, it.title1.value_or("") + " " + *it.title2, lines});
                }
            }
            // Only specs with the install-guide flag get guides, and only for every third product,
            // at index 0, 3, 6 and so on.
            if (!bulk && spec.installGuide && index % 3 == 0) {
                const std::string file = number + "_install.pdf";
                b.keyword(id, 1506, file);
                b.document({file, "V-" + number, "Installation Guide",
                            {"Read all instructions before you begin.", "Check local codes.", "Tools needed: level, wrench, screwdriver."}});
            }
            if (spec.china) {
                // Every china product names the same file. Without bulk, each such product also
                // passes the same document to b.document again.
                b.keyword(id, 1516, std::string("CareAndCleaning.PDF"));
                if (!bulk) b.document({"CareAndCleaning.PDF", "Care and Cleaning", "Vitreous china and enamel",
                                       {"Wipe with a soft cloth and mild soap.", "Never use abrasive cleaners."}});
            }
            if (warranty) {
                b.keyword(id, 1521, std::string("Warranty.pdf"));
                if (!bulk) b.document({"Warranty.pdf", "Lifetime Limited Warranty", "Varnel fixtures and faucets",
                                       {"Varnel warrants its products to be free of defects for as long as the "
                                        "original purchaser owns the home."}});
            }
            // The number is returned only after all its rows are added, so callers get products
            // that are complete.
            numbers.push_back(number);
        }
    }
    return numbers;
}

// Adds the hand-listed parts, then two lavatory faucets with fixed data. A part with a null
// category gets no category (9812), and a part with a null palette gets no price (9802). A zero
// cents value with a palette still gets a price of 0 (9808).
void AddPartsAndSpecials(CatalogBuilder& b) {
    struct PartDef {
        const char* number;
        const char* title1;
        const char* title2;
        Shape shape;
        const char* category;  // nullptr: no category
        const Palette* palette;
        long cents;
    };
    const std::vector<PartDef> parts = {
        {"9801", "Aldine", "Toilet Tank with Cover", Shape::Tank, "REPAIR AND INSTALLATION PARTS", &palettes::China7(), 21500},
        {"9802", nullptr, "Toilet Bolt Caps", Shape::Kit, "REPAIR AND INSTALLATION PARTS", nullptr, 0},
        {"9803", nullptr, "Flexible Supply Kit", Shape::Kit, "REPAIR AND INSTALLATION PARTS", &palettes::None(), 1850},
        {"9804", nullptr, "Pop-Up Drain", Shape::Part, "REPAIR AND INSTALLATION PARTS", &palettes::Finish1(), 8900},
        {"9805", nullptr, "Whirlpool Drain Kit", Shape::Kit, "REPAIR AND INSTALLATION PARTS", &palettes::None(), 14500},
        {"9806", nullptr, "Bath Pillow", Shape::Part, "REPAIR AND INSTALLATION PARTS", &palettes::China1(), 6500},
        {"9807", nullptr, "Whirlpool Trim Kit", Shape::Kit, "REPAIR AND INSTALLATION PARTS", &palettes::Finish3(), 12000},
        {"9808", nullptr, "Whirlpool Installation Kit", Shape::Kit, "REPAIR AND INSTALLATION PARTS", &palettes::None(), 0},
        {"9809", nullptr, "Replacement Valve Cartridge", Shape::Part, "REPAIR AND INSTALLATION PARTS", &palettes::None(), 3875},
        {"9810", nullptr, "Sink Basket Strainer", Shape::Part, "REPAIR AND INSTALLATION PARTS", &palettes::Finish3(), 4200},
        {"9811", nullptr, "P-Trap Kit", Shape::Part, "REPAIR AND INSTALLATION PARTS", &palettes::None(), 2400},
        {"9812", nullptr, "Universal Wax Ring", Shape::Part, nullptr, &palettes::None(), 495},
        {"71012", "Mireval", "Lavatory Faucet Handle Kit", Shape::Kit, "REPAIR AND INSTALLATION PARTS", &palettes::Finish6(), 5600},
    };
    // The part Items set no catOrder of their own. The builder's order is set before they are
    // added.
    b.setCatOrder(9800);
    for (const auto& p : parts) {
        Item it;
        it.number = p.number;
        it.image = ItemPictureName(p.number, false);
        if (p.title1) it.title1 = std::string(p.title1);
        it.title2 = std::string(p.title2);
        it.thumbDesc = "Replacement part";
        it.description = std::string(p.title2) + ".";
        // Every part gets the same tint, whatever its palette.
        const long long id = b.add(it, p.shape, 0xD8D8D8);
        if (p.category) b.category(id, p.category);
        b.bullets(id, {std::string("Genuine Varnel part")});
        if (p.palette) b.price(p.number, *p.palette, p.cents);
    }
    // Price texts of their own.
    b.priceText("9804", "CP", std::string("$89"));
    // These price texts are added after the parts were priced in the loop above. 9806 passes no
    // text.
    b.priceText("9806", "0", std::nullopt);
    b.priceText("9807", "CP", std::string("0.00"));
    b.priceText("9808", "N/A", std::string("Note: included with the whirlpool"));

    // Two faucets the detail page treats specially; both have variations.
    const std::vector<std::pair<const char*, const char*>> specials = {
        {"11687", "Widespread Lavatory Faucet"}, {"11656", "Single-Control Lavatory Faucet"}};
    // Both specials also set catOrder explicitly, to 7096 and 7097. Their numbers lie outside the
    // 7101 to 7114 block of the lavatory faucets.
    b.setCatOrder(7095);
    for (const auto& [number, title2] : specials) {
        Item it;
        it.number = number;
        it.image = ItemPictureName(number, false);
        it.title1 = "Aldine";
        it.title2 = std::string(title2);
        it.thumbDesc = "with pop-up drain";
        it.dimensions = "8 in. to 16 in. centers";
        it.faucet = "Yes";
        it.pdf = std::string(number) + ".pdf";
        // 11687 gets 7096, and the other special gets 7097.
        it.catOrder = std::string(number) == "11687" ? 7096 : 7097;
        const long long id = b.add(it, Shape::LavFaucet, ColorTint("CP"));
        b.category(id, "LAVATORY FAUCETS");
        b.keyword(id, 1001, "Traditional");
        b.keyword(id, kw::FaucetCenters, "8 in. Widespread");
        b.keyword(id, kw::LifetimeWarranty, "Yes");
        b.keyword(id, 1501, *it.pdf);
        b.bullets(id, {"Ceramic disc valves", "Pop-up drain included"});
        // Priced with the six-colour finish palette, at 34500 cents for each of the two.
        b.price(number, palettes::Finish6(), 34500);
        // Unlike generated products, the data sheet has one fixed line and no "Dimensions:" line.
        b.document({*it.pdf, "V-" + it.number, "Aldine " + *it.title2, {"Ceramic disc valves."}});
    }
}

// Changes products the categories already made, so the toilet, lavatory, bath, whirlpool, seat,
// lavatory faucet and canopy categories must be built first. Each b.id or b.item call here needs
// its number to exist.
void ApplyProductEdgeCases(CatalogBuilder& b) {
    Catalog& c = b.catalog();
    // Removes every bullet row of the product from the catalogue and then adds the new lines, so
    // the product ends with exactly these lines. An empty list leaves it with none.
    auto replaceBullets = [&](const std::string& number, const std::vector<Text>& lines) {
        const long long id = b.id(number);
        std::erase_if(c.bullets, [&](const Bullet& x) { return x.itemId == id; });
        b.bullets(id, lines);
    };
    // Titles: the same text twice, one of the two missing, an apostrophe, no dimensions.
    b.item("2216").title1 = "Wexford Lavatory";
    // Both titles get the same text.
    b.item("2216").title2 = "Wexford Lavatory";
    b.item("2213").title2 = std::nullopt;
    b.item("2214").title1 = std::nullopt;
    // Clearing the text does not remove the size keywords MakeCategory already wrote, so they are
    // erased next.
    b.item("2215").dimensions = std::nullopt;
    // Without dimensions a product has no sizes either.
    std::erase_if(c.keywords, [noSizes = b.id("2215")](const KeywordValue& k) {
        // Drops only the keywords of 2215 whose type is one of the three size types in
        // kSizePlaces.
        return k.itemId == noSizes && std::any_of(std::begin(kSizePlaces), std::end(kSizePlaces),
                                                  [&](const auto& size) { return size.first == k.typeId; });
    });
    b.item("2217").title2 = "Children's Wall-Mount Lavatory";
    b.item("7114").title1 = std::nullopt;
    b.item("3403").thumbDesc = std::nullopt;
    // simDesc is rewritten after thumbDesc is cleared.
    b.item("3403").simDesc = "round front, 1.6 gpf, insulated tank";
    // Bullets: three known lines, none at all, a line without text.
    replaceBullets("3402", {"Vitreous china construction", "Class Five flushing technology for powerful, efficient performance",
                            "Chair height for easier sitting and standing"});
    // Rewrites 3402's data sheet so that its lines match the replaced bullets, keeping the
    // dimensions line.
    for (Document& d : b.out().documents)
        if (d.file == "3402.pdf")
            d.lines = {"Vitreous china construction", "Class Five flushing technology for powerful, efficient performance",
                       "Chair height for easier sitting and standing", "Dimensions: " + *b.item("3402").dimensions};
    replaceBullets("3416", {});
    // The middle entry is an empty Text, which gives a bullet without text.
    replaceBullets("2211", {std::string("Vitreous china"), std::nullopt, std::string("Front overflow")});
    // Warranty and caption of the known product.
    std::erase_if(c.keywords, [&](const KeywordValue& k) {
        // Removes warranty, caption and warranty-document rows whatever the draws gave them. 3403
        // ends with none of them, and 3402 gets fixed ones below.
        return (k.itemId == b.id("3402") || k.itemId == b.id("3403")) &&
               (k.typeId == kw::LifetimeWarranty || k.typeId == kw::PhotoCaption || k.typeId == 1521);
    });
    b.keyword(b.id("3402"), kw::LifetimeWarranty, "Yes");
    b.keyword(b.id("3402"), 1521, std::string("Warranty.pdf"));
    b.keyword(b.id("3402"), kw::PhotoCaption, "Shown in Biscuit");
    // Documents: a repeated row, and a service-parts document the catalogue never lists.
    b.keyword(b.id("3402"), 1516, std::string("CareAndCleaning.PDF"));
    // 2786 is a service type in DocumentTypes and IsServiceDocumentType. No document is added for
    // this file.
    b.keyword(b.id("3402"), 2786, std::string("3402_ServiceParts.pdf"));
    // Price texts: one decimal, a dollar sign, no decimals, notes.
    b.priceText("1105", "0", std::string("1,234.5"));
    // Price notes given as texts in place of numbers.
    b.priceText("8501", "0", std::string("Note: price varies with options, see your dealer"));
    b.priceText("1203", "7", std::string("Note: special order, call for price"));
    // A price text with no decimals and no dollar sign.
    b.priceText("4605", "0", std::string("89"));
}

const std::vector<TechDocType>& DocumentTypes() {
    // Built once, on the first call. The fixed ids come first, then one id per sheet name.
    static const std::vector<TechDocType> types = [] {
        std::vector<TechDocType> t = {
            {1501, "Specification Sheet"}, {1506, "Installation Guide"}, {1511, "Homeowner's Guide"},
            {1516, "Care and Cleaning"},   {1521, "Warranty"},
            {2786, "Service Parts List"},  {2791, "Exploded View"},      {2796, "Parts Breakdown"},
            {3186, "Tank Service Parts"},  {3191, "Bowl Service Parts"}, {3196, "Seat Service Parts"},
            {3201, "Flush Valve Service Parts"}, {3286, "Faucet Repair Parts"}, {3586, "Whirlpool Service Parts"},
        };
        // Twenty-three names, so with a step of 5 the ids run from 4286 to 4286 + 22 × 5 = 4396.
        // IsServiceDocumentType checks that same range, so adding or removing a name means
        // changing its upper bound as well.
        const char* sheets[] = {"Valve Cartridge Parts", "Handle Parts", "Spout Parts", "Aerator Parts",
                                "Drain Parts", "Pop-Up Drain Parts", "Supply Parts", "Pump Parts", "Jet Parts",
                                "Control Parts", "Heater Parts", "Trim Parts", "Overflow Parts",
                                "Shower Valve Parts", "Diverter Parts", "Sprayer Parts", "Hose Parts",
                                "Strainer Parts", "Mounting Parts", "Gasket and Seal Parts", "Fill Valve Parts",
                                "Flapper Parts", "Enclosure Parts"};
        int id = 4286;
        for (const char* s : sheets) {
            t.push_back({id, s});
            id += 5;
        }
        return t;
    }();
    return types;
}

bool IsServiceDocumentType(int typeId) {
    // True for the nine fixed service ids and for every sheet id, which is 4286 plus a multiple of
    // 5 up to 4396. 4291 is a service id, and 4290 and 1501 are not.
    return typeId == 2786 || typeId == 2791 || typeId == 2796 || typeId == 3186 || typeId == 3191 ||
           typeId == 3196 || typeId == 3201 || typeId == 3286 || typeId == 3586 ||
           (typeId >= 4286 && typeId <= 4396 && (typeId - 4286) % 5 == 0);
}

}  // namespace varnel::demo
