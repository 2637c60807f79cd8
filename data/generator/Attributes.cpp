// The selector attributes of the demo catalogue: keyword types with the values products draw
// from and the tool tip the selector shows.
#include "data/generator/CatalogBuilder.h"

namespace varnel::demo {

// Builds the table once, on the first call, as a function-local static (initialized only once even
// when several threads call at the same time), and hands out that same object on every call.
// References and pointers into it therefore stay valid until the program ends, which FindAttribute
// relies on. Each entry pairs an id with a keyword type name, the values products draw from and
// the selector's tool tip.
const std::vector<AttributeDef>& Attributes() {
    // Two entries (the collection and the product category) carry an empty value list, and two
    // (the trapway and the product category) a null tool tip in place of text. Should two entries
    // share an id, FindAttribute only ever finds the earlier one.
    static const std::vector<AttributeDef> defs = {
        {1001, "Z8D_Style", {"Traditional", "Contemporary", "Transitional", "Period"},
         "The design period and character of the product."},
        {1006, "Z8D_Configuration", {"One-Piece", "Two-Piece", "Wall-Hung"},
         "How tank and bowl are built: as one piece, as two pieces, or hung on the wall."},
        {kw::BowlShape, "Z8D_Bowl_Shape", {"Elongated", "Round Front", "Compact Elongated"},
         "Elongated bowls are longer and more comfortable; round-front bowls save space."},
        {1011, "Z8D_Flush_Volume", {"1.28 gpf", "1.6 gpf", "1.0 gpf", "Dual 1.6/1.1 gpf"},
         "Gallons of water used per flush."},
        {1016, "Z8D_Flushing_Technology", {"Gravity", "Pressure Assist", "Dual Flush", "Siphon Jet"},
         "The way the toilet moves water through the bowl."},
        {1021, "Z8D_Rough_In", {"10\"", "12\"", "14\""},
         "Distance from the finished wall to the center of the floor drain."},
        {1026, "Z8D_Bowl_Height", {"Standard Height", "Comfort Height"},
         "Comfort Height bowls sit at chair height, 17 to 19 inches."},
        {1031, "Z8D_Seat_Included", {"Yes", "No"}, "Whether a toilet seat comes with the toilet."},
        {1036, "Z8D_Trapway", {"Concealed", "Exposed", "Skirted"}, nullptr},
        {1041, "Z8D_WaterSense", {"Yes", "No"}, "Meets the water-saving criteria of the WaterSense program."},
        {kw::Collection, "Z8D_Collection", {}, "The design collection the product belongs to."},
        {1056, "Z8D_Seat_Style", {"Closed Front", "Open Front"}, "Closed-front seats for the home, open-front for commercial use."},
        {1061, "Z8D_Basin_Shape", {"Oval", "Rectangular", "Round", "Square"}, "The shape of the basin."},
        {1066, "Z8D_Material", {"Vitreous China", "Fireclay", "Cast Iron", "Acrylic", "Stainless Steel"},
         "What the product is made of."},
        {1071, "Z8D_Overflow", {"Yes", "No"}, "A built-in overflow keeps the basin from running over."},
        {1076, "Z8D_Faucet_Drilling", {"Single Hole", "4\" Centerset", "8\" Widespread", "No Faucet Holes"},
         "The faucet holes drilled in the fixture."},
        // The sizes: each product's own Length x Width x Height from its dimensions; the
        // lists only keep the draws of the other attributes as they were.
        {1081, "Z8D_Width", {"19 in.", "20-1/2 in.", "22 in.", "24 in.", "30 in.", "33 in.", "36 in.", "42 in."},
         "Overall width."},
        {1086, "Z8D_Length", {"20 in.", "28 in.", "33 in.", "60 in.", "66 in.", "72 in."}, "Overall length."},
        {1091, "Z8D_Height", {"6 in.", "7-1/2 in.", "8 in.", "9 in.", "14 in.", "20 in."}, "Overall height."},
        {1101, "Z8D_Number_of_Bowls", {"Single Bowl", "Double Bowl", "Triple Bowl"}, "The number of basins."},
        {1106, "Z8D_Mounting", {"Top-Mount", "Undermount", "Tile-In"}, "How the sink is set into the counter."},
        {1111, "Z8D_Drain_Location", {"Center", "Rear", "Offset Left", "Offset Right"}, "Where the drain sits in the basin."},
        {1116, "Z8D_Apron", {"Apron Front", "No Apron"}, "An apron front shows the face of the sink below the counter."},
        {1121, "Z8D_Anti_Micro", {"Yes", "No"}, "A glaze that keeps bacteria from growing on the surface."},
        {1126, "Z8D_Threshhold", {"Low Threshold", "Standard"}, "The height you step over to get in."},
        {1131, "Z8D_Door_Type", {"Pivot", "Sliding", "Bypass"}, "How the door opens."},
        {1136, "Z8D_Fits_Opening_Width", {"36 in. to 48 in.", "44 in. to 60 in."}, "Widths of opening the door fits."},
        {1141, "Z8D_Fits_Opening_Height", {"65 in.", "70 in.", "76 in."}, "Heights of opening the door fits."},
        {kw::ProductCategory, "Z8D_Product_Category", {}, nullptr},
        {1151, "Z8D_Handle_Type", {"Lever", "Cross", "Knob", "Touchless"}, "The kind of handle."},
        {1156, "Z8D_Number_of_Handles", {"Single Handle", "Two Handles"}, "Single-handle faucets mix with one control."},
        {1161, "Z8D_Valve_Type", {"Ceramic Disc", "Cartridge", "Thermostatic"}, "The valve inside the faucet."},
        {kw::NumberOfJets, "Z8D_Number_of_Jets", {"6 Jets", "8 Jets", "10 Jets", "12 Jets"}, "The number of water jets."},
        {1171, "Z8D_Heater", {"Inline Heater", "No Heater"}, "An inline heater keeps the bath water warm."},
        {1176, "Z8D_System_Type", {"Whirlpool", "Air Bath", "Whirlpool and Air Bath"}, "Water jets, air jets, or both."},
        {kw::NumberOfBathers, "Z8D_Number_of_Bathers", {"One", "Two"}, "How many people the bath seats."},
        {1186, "Z8D_Jet_Type", {"Adjustable", "Fixed", "Pulsating"}, "How the jets can be directed."},
        {kw::LavatoryStyle, "Z8D_Lavatory_Style", {"Pedestal", "Wall-Mount", "Undercounter", "Self-Rimming", "Vessels"},
         "How the lavatory is installed."},
        {1196, "Z8D_Control_Type", {"Pressure Balance", "Thermostatic", "Diverter"}, "How the shower valve holds the temperature."},
        {1201, "Z8D_Spray_Pattern", {"Full Spray", "Massage", "Rain", "Multi-Function"}, "The water pattern of the spray."},
        {1206, "Z8D_Flow_Rate", {"1.5 gpm", "1.75 gpm", "2.0 gpm", "2.5 gpm"}, "Gallons per minute at 60 psi."},
        {1211, "Z8D_Valve_Included", {"Yes", "No"}, "Whether the rough-in valve comes with the trim."},
        {1216, "Z8D_Seat_Material", {"Molded Wood", "Plastic", "Cushioned"}, "What the seat is made of."},
        {1221, "Z8D_Hinge", {"Quick-Release", "Standard", "Lift-Off"}, "Quick-release hinges let the seat come off for cleaning."},
        {1226, "Z8D_Slow_Close", {"Yes", "No"}, "The seat lowers itself quietly."},
        {1231, "Z8D_Accessory_Type", {"Towel Bar", "Towel Ring", "Robe Hook", "Tissue Holder", "Soap Dish"}, "The kind of accessory."},
        {1241, "Z8D_Spout_Reach", {"4-1/2 in.", "5 in.", "8-1/2 in.", "9 in."}, "From the base of the spout to the center of the stream."},
        {1246, "Z8D_Bath_Installation", {"Alcove", "Drop-In", "Freestanding", "Corner"}, "How the bath is installed."},
        {1251, "Z8D_Shower_Type", {"Showerhead", "Hand Shower", "Body Spray", "Receptor"}, "The kind of shower product."},
        {kw::FaucetHoles, "Z8D_Number_of_Faucet_Holes", {"1 Hole", "2 Holes", "3 Holes", "4 Holes"},
         "The faucet holes the sink or faucet needs."},
        {kw::Sprayer, "Z8D_Sprayer", {"Sidespray", "Pull-Down", "None"}, "An extra spray for rinsing."},
        {kw::FaucetCenters, "Z8D_Faucet_Centers", {"Single Hole", "4 in. Centers", "8 in. Widespread"},
         "The distance between the outer faucet holes."},
        {kw::HandleStyle, "Z8D_Handle_Style", {"Lever", "Cross", "Blade", "Knob"}, "The style of the handles."},
        {kw::SpoutHeight, "Z8D_Spout_Height", {"7 in.", "9-1/2 in.", "12 in.", "16 in."},
         "From the deck to the top of the spout."},
        {kw::PulloutSpray, "Z8D_Pullout_Spray", {"Yes", "No"}, "A spray head that pulls out on a hose."},
        {1671, "Z8D_Bowl_Depth", {"7 in.", "8 in.", "9 in.", "10 in."}, "Depth of the basin."},
        {1676, "Z8D_Soaking_Depth", {"14 in.", "16 in.", "19 in.", "22 in."}, "Water depth to the overflow."},
        {1681, "Z8D_Drain_End", {"Left", "Right", "Center"}, "The end of the bath with the drain."},
        {1696, "Z8D_ADA_Compliant", {"Yes", "No"}, "Meets the guidelines of the Americans with Disabilities Act."},
    };
    // The same vector on every call, read through a const reference, so no caller can change it.
    return defs;
}

// Returns the address of the first entry whose id matches, or nullptr when none does. For example,
// FindAttribute(1031) gives the Z8D_Seat_Included entry, while FindAttribute(1032) gives nullptr.
// The pointer needs no freeing and stays valid for the whole run.
const AttributeDef* FindAttribute(int id) {
    // A linear walk over the 59 entries in table order; no index by id is kept.
    for (const auto& a : Attributes())
        if (a.id == id) return &a;
    // Reached for any id the table lacks, including the numbers skipped between its numbered ids.
    return nullptr;
}

// Turns a keyword type name into the caption shown to the user: every "Z8D_" is removed,
// underscores become spaces, then a few captions are replaced outright. For example,
// "Z8D_Number_of_Faucet_Holes" becomes "Number of Faucet Holes". attributeName must not be null,
// since building a std::string from a null pointer is undefined.
std::string AttributeCaption(const char* attributeName) {
    std::string s = attributeName;
    // Searches again from the start after each erase, so every occurrence goes, not just the
    // leading one, including one formed by an erase: "Z8DZ8D__" loses the "Z8D_" at index 3 and
    // leaves "Z8D_", which the next pass removes. The loop ends because each pass shortens the
    // text by four characters.
    for (std::size_t p; (p = s.find("Z8D_")) != std::string::npos;) s.erase(p, 4);
    // Runs only after the stripping, because turning underscores into spaces first would leave no
    // "Z8D_" to find.
    for (char& ch : s)
        if (ch == '_') ch = ' ';
    // The fixed captions are compared against the text after both steps, hence the spaces:
    // "Z8D_Pullout_Spray" reaches this line as "Pullout Spray" and is shown as "Pull-out Spray".
    if (s == "Pullout Spray") return "Pull-out Spray";
    // "Z8D_Threshhold" keeps its stored spelling as a name; only its caption reads "Threshold".
    if (s == "Threshhold") return "Threshold";
    // "Z8D_Bowl_Shape" is captioned "Seat/Bowl Shape" rather than "Bowl Shape".
    if (s == "Bowl Shape") return "Seat/Bowl Shape";
    if (s == "Anti Micro") return "Anti-Microbial";
    // Every other name is shown as the two steps left it; for example, "Z8D_Flush_Volume" becomes
    // "Flush Volume".
    return s;
}

}  // namespace varnel::demo
