// The Parts & Service catalogue (SPVarnelCD.dta): fixtures with their service-parts
// documents, in the Parts & Service selector categories, with the vessel lavatories, the
// direct-document keyword groups and the fixture categories whose documents are related parts.
#include <map>

#include "data/generator/CatalogBuilder.h"
#include "data/generator/ProductTemplates.h"

namespace varnel::demo {

namespace {

// One document of a service item: its document keyword type, its file name, and whether an HTML
// copy is made, which is passed as the last field of Document.
struct Doc {
    int type;
    const char* file;
    bool htmlCopy = true;
};

// An entry whose title1 and title2 are nullptr depends on a product of the same number in the
// product catalogue, because the titles are read only when no such product is found.
struct ServiceItem {
    const char* number;
    const char* title1;  // nullptr: taken from the product catalogue
    const char* title2;
    const char* category;
    Shape shape;
    std::vector<std::pair<int, const char*>> attributes;
    std::vector<Doc> docs;
    std::vector<int> groups;  // keyword groups (value "Yes")
};

// Built once on the first call and then shared. Items are added in this order, and documents and
// groups in the order they are listed. The two identical documents of 4601 are each added as a
// keyword and as a document.
const std::vector<ServiceItem>& Items() {
    static const std::vector<ServiceItem> items = {
        // Toilets (not a fixture category: their parts are their own).
        {"3401", nullptr, nullptr, "TOILETS", Shape::Toilet,
         {{1051, "Aldine"}, {6, "Elongated"}, {1006, "Two-Piece"}, {1011, "1.28 gpf"}, {1016, "Gravity"}},
         {{3186, "3401_TankParts.PDF"}, {3191, "3401_BowlParts.pdf"}, {3201, "FlushValve_A.pdf"}}, {1711}},
        {"3402", nullptr, nullptr, "TOILETS", Shape::Toilet,
         {{1051, "Mireval"}, {6, "Elongated"}, {1006, "One-Piece"}, {1011, "1.28 gpf"}, {1016, "Siphon Jet"}},
         {{2786, "3402_ServiceParts.pdf"}, {3201, "FlushValve_A.pdf"}}, {}},
        {"3403", nullptr, nullptr, "TOILETS", Shape::Toilet,
         {{1051, "Bellwood"}, {6, "Round Front"}, {1006, "Two-Piece"}, {1011, "1.6 gpf"}, {1016, "Gravity"}},
         {{3186, "3403_TankParts.PDF"}}, {1711}},
        {"3490", "Pemberton", "Commercial Flushometer Toilet", "TOILETS", Shape::WallToilet,
         {{6, "Elongated"}, {1006, "Wall-Hung"}, {1011, "1.28 gpf"}, {1016, "Pressure Assist"}}, {}, {}},
        // Seats.
        {"4601", nullptr, nullptr, "TOILET SEATS", Shape::ToiletSeat, {{6, "Elongated"}, {1056, "Closed Front"}},
         {{3196, "4601_SeatParts.pdf"}, {3196, "4601_SeatParts.pdf"}}, {}},
        {"4602", nullptr, nullptr, "TOILET SEATS", Shape::ToiletSeat, {{6, "Round Front"}, {1056, "Closed Front"}},
         {}, {}},
        {"4690", "Commercial Open-Front Seat", "Commercial Open-Front Seat", "COMMERCIAL TOILET SEATS",
         Shape::ToiletSeat, {{6, "Elongated"}, {1056, "Open Front"}},
         {{3196, "4690_SeatParts.pdf"}, {4376, "4690_Mounting.pdf"}}, {}},
        // Sinks (fixture categories: their listed parts are related parts).
        {"5801", nullptr, nullptr, "KITCHEN SINKS", Shape::KitchenSink,
         {{1066, "Cast Iron"}, {1101, "Double Bowl"}, {1301, "4 Holes"}},
         {{4371, "5801_Strainer.pdf"}, {4301, "5801_Drain.pdf"}}, {2016}},
        {"5802", nullptr, nullptr, "KITCHEN SINKS", Shape::KitchenSink,
         {{1066, "Stainless Steel"}, {1101, "Single Bowl"}, {1301, "1 Hole"}}, {{4371, "5802_Strainer.PDF"}}, {2016}},
        {"6101", nullptr, nullptr, "ENTERTAINMENT SINKS", Shape::BarSink,
         {{1066, "Stainless Steel"}, {1106, "Undermount"}, {1301, "1 Hole"}},
         {{4371, "6101_Strainer.pdf"}, {4301, "6101_Drain.pdf"}}, {}},
        {"6201", nullptr, nullptr, "UTILITY SINKS", Shape::UtilitySink, {{1066, "Cast Iron"}, {1301, "2 Holes"}},
         {{4301, "6201_Drain.pdf"}, {4376, "6201_Mounting.pdf"}}, {}},
        {"6202", nullptr, nullptr, "UTILITY SINKS", Shape::UtilitySink, {{1066, "Cast Iron"}, {1301, "3 Holes"}},
         {{4301, "6202_Drain.pdf"}}, {}},
        // Faucets; a document whose name holds the name of a later one ("Cartridge.pdf").
        {"7201", nullptr, nullptr, "KITCHEN SINK FAUCETS", Shape::KitchenFaucet,
         {{1001, "Traditional"}, {1666, "Yes"}, {1301, "1 Hole"}, {1381, "Pull-Down"}},
         {{4286, "7201_Cartridge.pdf"}, {4291, "Cartridge.pdf"}, {4296, "7201_Spout.pdf"}}, {2001}},
        {"7202", nullptr, nullptr, "KITCHEN SINK FAUCETS", Shape::KitchenFaucet,
         {{1001, "Contemporary"}, {1666, "No"}, {1301, "3 Holes"}, {1381, "Sidespray"}},
         {{4286, "7202_Cartridge.pdf"}}, {2001}},
        {"7205", nullptr, nullptr, "KITCHEN SINK FAUCETS", Shape::KitchenFaucet,
         {{1001, "Transitional"}, {1666, "Yes"}, {1301, "1 Hole"}},
         {{4286, "7205_Cartridge.pdf"}, {4366, "7205_Sprayer.pdf"}}, {}},
        {"7250", "Brisa", "Bar Faucet", "ENTERTAINMENT SINK FAUCETS", Shape::KitchenFaucet,
         {{1001, "Contemporary"}, {1661, "9-1/2 in."}}, {{4286, "7250_Cartridge.pdf"}}, {}},
        {"7251", "Corrente", "Bar Faucet with Filter", "ENTERTAINMENT SINK FAUCETS", Shape::KitchenFaucet,
         {{1001, "Traditional"}}, {}, {}},
        {"7101", nullptr, nullptr, "LAVATORY FAUCETS", Shape::LavFaucet, {{1001, "Traditional"}},
         {{4286, "7101_Cartridge.pdf"}, {4291, "7101_Handle.pdf"}}, {2006}},
        {"7102", nullptr, nullptr, "LAVATORY FAUCETS", Shape::LavFaucet, {{1001, "Contemporary"}},
         {{4286, "7102_Cartridge.pdf"}}, {2006}},
        {"7401", nullptr, nullptr, "BATH AND SHOWER FAUCETS", Shape::BathFaucet, {{1001, "Traditional"}},
         {{4351, "7401_ShowerValve.pdf"}, {4356, "7401_Diverter.pdf"}}, {2011}},
        // Whirlpools.
        {"1201", nullptr, nullptr, "WHIRLPOOL BATHS", Shape::Whirlpool,
         {{1001, "Traditional"}, {1166, "6 Jets"}, {1176, "Whirlpool"}, {1181, "One"}, {1051, "Aldine"}},
         {{3586, "1201_WhirlpoolParts.pdf"}, {4321, "1201_Pump.pdf"}, {4326, "1201_Jets.pdf", false}}, {}},
        {"1202", nullptr, nullptr, "WHIRLPOOL BATHS", Shape::Whirlpool,
         {{1001, "Period"}, {1166, "8 Jets"}, {1176, "Whirlpool"}, {1181, "One"}},
         {{3586, "1202_WhirlpoolParts.pdf"}, {4321, "Pump_B.pdf"}}, {}},
        {"1203", nullptr, nullptr, "WHIRLPOOL BATHS", Shape::Whirlpool,
         {{1001, "Contemporary"}, {1166, "10 Jets"}, {1176, "Air Bath"}, {1181, "Two"}},
         {{3586, "1203_WhirlpoolParts.pdf"}}, {}},
        {"1290", "Pemberton", "Commercial Whirlpool", "COMMERCIAL WHIRLPOOL BATHS", Shape::Whirlpool,
         {{1166, "12 Jets"}, {1181, "One"}, {1171, "Inline Heater"}},
         {{3586, "1290_WhirlpoolParts.pdf"}, {4331, "1290_Controls.pdf"}}, {}},
        {"1291", "Pemberton", "Commercial Air Bath", "COMMERCIAL WHIRLPOOL BATHS", Shape::Whirlpool,
         {{1166, "8 Jets"}, {1181, "Two"}, {1171, "No Heater"}}, {}, {}},
        // Lavatories: one category written in lower case, one with a trailing blank, vessels.
        {"2201", nullptr, nullptr, "LAVATORIES", Shape::PedestalLav,
         {{1461, "8 in. Widespread"}, {1066, "Vitreous China"}, {1191, "Pedestal"}, {1061, "Oval"}},
         {{4311, "2201_PopUp.pdf"}, {4301, "2201_Drain.pdf"}}, {}},
        {"2202", nullptr, nullptr, "lavatories", Shape::WallLav,
         {{1066, "Vitreous China"}, {1191, "Wall-Mount"}, {1061, "Rectangular"}},
         {{4311, "2202_PopUp.pdf"}, {4376, "2202_Mounting.pdf"}}, {}},
        {"2205", nullptr, nullptr, "LAVATORIES", Shape::PedestalLav,
         {{1066, "Fireclay"}, {1191, "Pedestal"}, {1061, "Oval"}}, {{4311, "2205_PopUp.pdf"}}, {}},
        {"2220", "Solenne", "Vessel Lavatory", "LAVATORIES", Shape::VesselLav,
         {{1066, "Vitreous China"}, {1191, "Vessels"}, {1061, "Round"}},
         {{4301, "2220_Drain.pdf"}, {4346, "2220_Overflow.pdf"}}, {}},
        {"2221", "Brisa", "Undercounter Lavatory", "Lavatories ", Shape::UndercounterLav,
         {{1066, "Vitreous China"}, {1191, "Undercounter"}}, {{4301, "2221_Drain.pdf"}, {4311, "2221_PopUp.pdf"}}, {}},
        {"14270", "Decorated", "Vessel Lavatory", "LAVATORIES", Shape::VesselLav,
         {{1066, "Vitreous China"}, {1191, "Vessels"}, {1061, "Round"}}, {{4301, "14270_Drain.pdf"}}, {}},
        {"14270-PE", "Decorated", "Vessel Lavatory with Peony", "LAVATORIES", Shape::VesselLav,
         {{1066, "Vitreous China"}, {1191, "Vessels"}, {1061, "Round"}}, {{4301, "14270_Drain.pdf"}}, {}},
        {"14270-CB", "Decorated", "Vessel Lavatory with Cobalt Band", "LAVATORIES", Shape::VesselLav,
         {{1066, "Vitreous China"}, {1191, "Vessels"}, {1061, "Round"}}, {{4301, "14270_Drain.pdf"}}, {}},
        {"14270-WS", "Decorated", "Vessel Lavatory with Wheat Sheaf", "LAVATORIES", Shape::VesselLav,
         {{1066, "Vitreous China"}, {1191, "Vessels"}, {1061, "Round"}}, {{4301, "14270_Drain.pdf"}}, {}},
        {"14271", "Decorated", "Oval Vessel Lavatory", "LAVATORIES", Shape::VesselLav,
         {{1066, "Vitreous China"}, {1191, "Vessels"}, {1061, "Oval"}}, {{4301, "14271_Drain.pdf"}}, {}},
        {"14271-PE", "Decorated", "Oval Vessel Lavatory with Peony", "LAVATORIES", Shape::VesselLav,
         {{1066, "Vitreous China"}, {1191, "Vessels"}, {1061, "Oval"}}, {{4301, "14271_Drain.pdf"}}, {}},
        {"2290", "Pemberton", "Commercial Lavatory", "COMMERCIAL LAVATORIES", Shape::WallLav,
         {{1191, "Wall-Mount"}, {1066, "Vitreous China"}}, {{4301, "2290_Drain.pdf"}, {4311, "2290_PopUp.pdf"}}, {2021}},
        {"2291", "Pemberton", "Commercial Countertop Lavatory", "COMMERCIAL LAVATORIES", Shape::UndercounterLav,
         {{1191, "Self-Rimming"}, {1066, "Vitreous China"}}, {{4301, "2291_Drain.pdf"}, {4311, "2291_PopUp.pdf"}}, {}},
    };
    return items;
}

// Lines of a service-parts document, by type.
std::vector<std::string> DocumentLines(int type) {
    switch (type) {
        case 3186: return {"1 Tank lid", "2 Fill valve", "3 Flapper", "4 Trip lever", "5 Tank-to-bowl gasket"};
        case 3191: return {"1 Bowl", "2 Bolt caps", "3 Wax ring", "4 Closet bolts"};
        case 3196: return {"1 Seat", "2 Cover", "3 Hinge posts", "4 Bumpers"};
        case 3201: return {"1 Flush valve", "2 Flush valve seal", "3 Overflow tube", "4 Flapper chain"};
        case 3586: return {"1 Pump and motor", "2 Suction fitting", "3 Jet assembly", "4 Air switch"};
        default: return {"1 Cartridge", "2 Handle adapter", "3 O-ring kit", "4 Aerator", "5 Seat and spring"};
    }
}

}  // namespace

namespace detail {

void BuildServiceCatalog(DemoData& data, const DemoOptions& options) {
    // The builder writes into data.service and data.prices and is seeded from options.seed, so a
    // given seed always yields the same catalogue.
    CatalogBuilder b(data.service, data.prices, options.seed);
    // The document titles below come from DocumentTypes() and do not depend on these types.
    AddCatalogTypes(b.catalog());
    b.setCatOrder(1000);
    for (const auto& s : Items()) {
        Item it;
        it.number = s.number;
        // Fixtures of the product catalogue keep their titles, picture and dimensions.
        const Item* source = nullptr;
        for (const auto& p : data.product.catalog.items)
            if (p.number == s.number) source = &p;
        if (source) {
            // The whole product is copied, including its titles, picture and dimensions. The
            // product catalogue's id and catalogue order are then set to 0, and its pdf is
            // dropped.
            it = *source;
            it.id = 0;
            it.catOrder = 0;
            it.pdf = std::nullopt;
        } else {
            // This branch covers items such as 3490 or 14270-PE, which carry their own titles.
            it.image = ItemPictureName(s.number, false);
            it.title1 = std::string(s.title1);
            it.title2 = std::string(s.title2);
            it.thumbDesc = "Service parts available";
            it.dimensions = "See specification";
        }
        // The returned id is what every category, keyword and bullet call for this item refers to.
        const long long id = b.add(it, s.shape);
        // The category name is passed exactly as written, so "lavatories" and "Lavatories " reach
        // the builder unchanged.
        b.category(id, s.category);
        for (const auto& [type, value] : s.attributes) b.keyword(id, type, std::string(value));
        // Each keyword group gets the value "Yes"; for example 3401 gets keyword 1711 = "Yes".
        for (int g : s.groups) b.keyword(id, g, "Yes");
        for (const auto& d : s.docs) {
            // The document's keyword value is its file name, so 7201 carries both
            // "7201_Cartridge.pdf" and "Cartridge.pdf".
            b.keyword(id, d.type, std::string(d.file));
            std::string title;
            // The loop keeps the screenDisplay of the last type with a matching id. When no type
            // matches, the title stays empty.
            for (const auto& t : DocumentTypes())
                if (t.typeId == d.type) title = t.screenDisplay;
            // For example, 3401's first document becomes file "3401_TankParts.PDF", item "V-3401",
            // the title of type 3186 and the five tank-part lines, with both flags true.
            Document doc{d.file, "V-" + std::string(s.number), title, DocumentLines(d.type), true, d.htmlCopy};
            b.document(doc);
        }
        // For example, 3401 gets the single bullet "Service parts for V-3401".
        b.bullets(id, {std::string("Service parts for V-") + s.number});
        // A price of 45000 with the China1 palette is given only to items not found in the product
        // catalogue; copied fixtures get no price here.
        if (!source) b.price(s.number, palettes::China1(), 45000);
    }
    // The glossary is added only after every service item.
    AddGlossary(b.catalog(), b.out());

    Catalog& c = b.catalog();
    // Each category's selector attribute row, in display order, with its columns given either as
    // named keyword constants or as raw type numbers.
    const std::vector<std::pair<std::string, std::vector<std::optional<long long>>>> categories = {
        {"TOILETS", {kw::Collection, kw::BowlShape, 1006, 1011, 1016}},
        {"TOILET SEATS", {kw::Collection, kw::BowlShape, 1056}},
        {"COMMERCIAL TOILET SEATS", {kw::BowlShape, 1056, kw::Collection}},
        {"KITCHEN SINKS", {1066, kw::FaucetHoles, 1101, kw::Collection, kw::BowlShape}},
        {"ENTERTAINMENT SINKS", {1066, kw::FaucetHoles, 1106, kw::BowlShape}},
        {"UTILITY SINKS", {kw::FaucetHoles, 1066, kw::Collection}},
        {"KITCHEN SINK FAUCETS", {1001, kw::FaucetHoles, kw::Sprayer, kw::HandleStyle, kw::PulloutSpray, kw::Collection}},
        {"ENTERTAINMENT SINK FAUCETS",
         {1001, kw::FaucetHoles, kw::Sprayer, kw::HandleStyle, kw::SpoutHeight, kw::PulloutSpray, kw::BowlShape}},
        {"WHIRLPOOL BATHS", {1001, kw::NumberOfJets, 1176, kw::NumberOfBathers, kw::Collection, kw::BowlShape}},
        {"COMMERCIAL WHIRLPOOL BATHS", {kw::NumberOfJets, kw::NumberOfBathers, 1171}},
        {"LAVATORIES", {kw::FaucetCenters, 1066, kw::LavatoryStyle, 1061, kw::Collection, kw::BowlShape}},
        {"COMMERCIAL LAVATORIES", {kw::FaucetCenters, kw::LavatoryStyle, 1066}},
    };
    // Selector ids count up from 1 in listing order, so TOILETS is 1 and COMMERCIAL LAVATORIES is
    // 12.
    long long sel = 0;
    for (const auto& [name, types] : categories) {
        c.selectorCategories.push_back({++sel, name, types});
        b.out().selectorTitles.push_back(name);
    }
    // "Vessels" and "vessels" are added as titles only; no selector category is made for them.
    b.out().selectorTitles.push_back("Vessels");
    b.out().selectorTitles.push_back("vessels");
    // Keyword types 1701 to 2021 inclusive become titles too, which covers the group keywords 1711
    // and 2001 to 2021 used above.
    for (const auto& k : c.keywordTypes)
        if (k.id >= 1701 && k.id <= 2021) b.out().selectorTitles.push_back(k.name);
    // Attribute descriptions are made for these two categories only. Each is numbered from 1
    // within its category, and only attributes that have a tip are counted, so for example TOILETS
    // yields no gaps even when an attribute in between has no tip.
    for (const char* cat : {"TOILETS", "LAVATORIES"}) {
        int seq = 0;
        for (const auto& [name, types] : categories) {
            if (name != cat) continue;
            for (const auto& type : types) {
                // Every entry in the rows above holds a value, so dereferencing the optional is
                // sound here; an id that FindAttribute does not know is skipped.
                const AttributeDef* a = FindAttribute(static_cast<int>(*type));
                if (a && a->tip) c.attributeDescriptions.push_back({cat, ++seq, AttributeCaption(a->name), std::string(a->tip)});
            }
        }
    }
    // Why-links exist for four selector categories; the graphic and the second field are given as
    // strings.
    const std::vector<WhyLink> why = {
        {"TOILETS", std::string("WhyToilets.gif"), std::string("why_toilets")},
        {"KITCHEN SINKS", std::string("WhyCastIron.gif"), std::string("why_castiron")},
        {"WHIRLPOOL BATHS", std::string("WhyWhirlpools.gif"), std::string("why_whirlpools")},
        {"LAVATORIES", std::string("WhyLavatories.gif"), std::string("why_lavatories")},
    };
    for (const auto& w : why) {
        c.whyLinks.push_back(w);
        // The output picture name is the graphic with an "SP_" prefix, for example
        // "SP_WhyToilets.gif".
        b.out().whyPictures.push_back("SP_" + *w.graphic);
    }
    // Two more pictures are written out that have no why-link of their own.
    b.out().whyPictures.push_back("SP_WhyToiletVno.gif");
    b.out().whyPictures.push_back("SP_WhyVessels.gif");
}

}  // namespace detail

}  // namespace varnel::demo
