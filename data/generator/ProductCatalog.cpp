// The product catalogue (VarnelCD.dta) of the demo data folder: ordinary categories made from
// category templates, then the hand-made cases every page kind needs (variations, relations,
// families, groups, the licensed line, glossary, patterns, documents, selector data).
#include <sstream>

#include "data/generator/CatalogBuilder.h"
#include "data/generator/ProductTemplates.h"

namespace varnel::demo {

// ---------------------------------------------------------------- types shared by both catalogues

void AddCatalogTypes(Catalog& c) {
    // Keyword types start with one row per attribute, using the attribute's own id and name. The
    // fixed rows and the document-type rows are appended after them, in that order.
    for (const auto& a : Attributes()) c.keywordTypes.push_back({a.id, a.name});
    // Fixed keyword types. The eight ids from 1701 to 2021 fall in the range AddSelector tests
    // when it picks keyword groups for title pictures, and so do any other keyword types with ids
    // in that range. The kw:: rows are used by the licensed line, the faucet families, the
    // patterns and the photo captions below.
    const std::vector<KeywordType> more = {
        {1701, "WATERSENSE PRODUCTS"},       {1706, "ADA COMPLIANT PRODUCTS"}, {1711, "COMFORT HEIGHT TOILETS"},
        {2001, "KITCHEN FAUCET PARTS"},      {2006, "LAVATORY FAUCET PARTS"},  {2011, "BATH FAUCET PARTS"},
        {2016, "KITCHEN SINK PARTS"},        {2021, "LAVATORY SINK PARTS"},
        {kw::LicensedText, "Z8D_Licensed_Line_Text"}, {kw::FablewoodLine, "FABLEWOOD LINE"},
        {kw::FaucetFamily, "Z8D_Faucet_Family"},      {kw::BathAccessoryGroup, "Z8D_Bath_Accessory_Group"},
        {kw::OtherPatterns, "Z8D_Other_Patterns"},    {kw::PhotoCaption, "Z8D_Photo_Caption"},
        {kw::LifetimeWarranty, "LIFETIME WARRANTY"},
    };
    c.keywordTypes.insert(c.keywordTypes.end(), more.begin(), more.end());
    // Each document type also becomes a keyword type named "DOC_" plus its type id; a type id of
    // 1501, for example, would be named "DOC_1501".
    for (const auto& d : DocumentTypes()) c.keywordTypes.push_back({d.typeId, "DOC_" + std::to_string(d.typeId)});
    // The same document types are copied unchanged into techDocTypes, so that table and the "DOC_"
    // keyword rows list the types in the same order.
    for (const auto& d : DocumentTypes()) c.techDocTypes.push_back(d);
    // Relation type rows give an id, a label, a button picture, a kind and a sort position 1 to 9.
    // The picture field has four forms: a file name, the literal "none", " none " with blanks, and
    // null. BuildProductCatalog collects only the file names into relationPictures.
    c.relationTypes = {
        {rel::Required, "Required Accessories", "ReqAccessories.gif", "Accessory", 1},
        {rel::Recommended, "Recommended Accessories", "RecAccessories.gif", "Accessory", 2},
        {rel::Optional, "Optional Accessories", "OptAccessories.gif", "Accessory", 3},
        {26, "Installation Kits", "none", "Accessory", 4},
        {31, "Replacement Parts", " none ", "Accessory", 5},
        {36, "Trim Kits", std::nullopt, "Accessory", 6},
        {41, "Coordinating Products", "CoordProducts.gif", "Other", 7},
        {46, "Replacement Cartridges", std::nullopt, "Other", 8},
        {51, "Fablewood Products", "fablewoodgraphic.gif", "Fablewood", 9},
    };
}

namespace {

// ---------------------------------------------------------------- groups

long long AddGroup(CatalogBuilder& b, const std::string& number, const std::string& category, Text title2,
                   const std::vector<Text>& bullets, const std::vector<std::string>& members,
                   const std::vector<std::pair<int, std::string>>& attributes) {
    // Builds a group row. Its first title is the group number itself, and its picture is the group
    // form of ItemPictureName, not the item form.
    Item g;
    g.number = number;
    g.type = kGroup;
    g.image = ItemPictureName(number, true);
    g.title1 = number;
    g.title2 = std::move(title2);
    g.thumbDesc = "Coordinated pieces of one design";
    g.description = "The " + number + " family of coordinated fixtures and faucets.";
    // The row id returned by add is what the category, keyword, bullets and member calls take.
    // Members are named by item number and resolved inside member().
    const long long id = b.add(g, Shape::Suite);
    b.category(id, category);
    for (const auto& [type, value] : attributes) b.keyword(id, type, value);
    b.bullets(id, bullets);
    for (const auto& m : members) b.member(id, m);
    return id;
}

void AddGroups(CatalogBuilder& b) {
    // Sets the catalogue order that applies to the group rows added below. AddFablewood later sets
    // its own values of 11900 and 12000.
    b.setCatOrder(100);
    // STUDIO SERIES and STUDIO SERIES - BATH. MIREVAL stands here too, with fewer members; its
    // item comes first, so only the suites' own query finds the suite of that name.
    AddGroup(b, "MIREVAL", "STUDIO SERIES", "Studio",
             {"<b>Mireval</b> brings Old-World craftsmanship to the modern bath: softly arched lines, "
              "hand-finished vitreous china and faucets with porcelain lever handles."},
             {"3402", "2205"}, {{1001, "Traditional"}, {1696, "Yes"}, {1066, "Vitreous China"}});
    // The attribute ids of each group (1001, 1696, 1066 here) are the type ids that AddSelector
    // lists for that group's category. STUDIO SERIES uses 1001, 1696 and 1066; STUDIO SERIES -
    // BATH uses 1001, 1246 and 1066; SUITES & COLLECTIONS uses 1001, 1696 and 1041.
    AddGroup(b, "LARKSPUR STUDIO", "STUDIO SERIES", "Studio", {"Lavatory, toilet and faucet in the Larkspur design."},
             {"2206", "3406", "7106", "9113"}, {{1001, "Contemporary"}, {1696, "No"}, {1066, "Vitreous China"}});
    AddGroup(b, "HARROWGATE STUDIO", "STUDIO SERIES", "Studio", {"The Harrowgate pieces for a powder room."},
             {"2212", "3410", "7110"}, {{1001, "Traditional"}, {1696, "Yes"}, {1066, "Fireclay"}});
    AddGroup(b, "WEXFORD BATH STUDIO", "STUDIO SERIES - BATH", "Bath studio", {"Bath, faucet and accessories."},
             {"1108", "7408", "9121", "9122"}, {{1001, "Transitional"}, {1246, "Alcove"}, {1066, "Cast Iron"}});
    AddGroup(b, "SOLENNE BATH STUDIO", "STUDIO SERIES - BATH", "Bath studio", {"A soaking bath with its faucet."},
             {"1109", "7409"}, {{1001, "Contemporary"}, {1246, "Freestanding"}, {1066, "Acrylic"}});
    // SUITES & COLLECTIONS: families shown on their own page (ZKEY).
    AddGroup(b, "MIREVAL", "SUITES & COLLECTIONS", "Suite",
             {"<b>Mireval</b> brings Old-World craftsmanship to the modern bath: softly arched lines, "
              "hand-finished vitreous china and faucets with porcelain lever handles."},
             {"3402", "2205", "1103", "7101", "7401", "9101", "9102", "9103"},
             {{1001, "Traditional"}, {1696, "Yes"}, {1041, "Yes"}});
    // Bellwood is a collection of seven members whose faucets and accessories also form the
    // Bellwood faucet family and bath-accessory group in AddFamilies.
    AddGroup(b, "BELLWOOD", "SUITES & COLLECTIONS", "Collection",
             {"Clean geometry and generous proportions for the contemporary bath."},
             {"3403", "2202", "1104", "7102", "7402", "9111", "9112"},
             {{1001, "Contemporary"}, {1696, "No"}, {1041, "Yes"}});
    AddGroup(b, "CASTELLANE", "SUITES & COLLECTIONS", "Suite",
             {"Classic European styling with <i>crisp</i> detailing."},
             {"3404", "2203", "1202", "7103", "7403"},
             {{1001, "Period"}, {1696, "No"}, {1041, "No"}});
    AddGroup(b, "SORRENTO BATH/SHOWER", "SUITES & COLLECTIONS", "Bath and shower collection",
             {"Everything for a complete bath and shower in the Sorrento design."},
             {"7107", "8101", "8102", "1105", "7404"},
             {{1001, "Transitional"}, {1696, "Yes"}, {1041, "Yes"}});
    // A collection with a single member.
    AddGroup(b, "TIVERTON", "SUITES & COLLECTIONS", "Faucet collection", {"The Tiverton faucet."}, {"7112"},
             {{1001, "Traditional"}, {1696, "No"}, {1041, "No"}});
    // A group with an empty member list, so no member rows are added and only the group row itself
    // appears.
    AddGroup(b, "KESWICK", "SUITES & COLLECTIONS", "Collection", {"Coming soon."}, {},
             {{1001, "Contemporary"}, {1696, "No"}, {1041, "No"}});
}

// ---------------------------------------------------------------- licensed line

void AddFablewood(CatalogBuilder& b) {
    // The licensed products take catalogue order 12000. The design groups added later in this
    // function use 11900.
    b.setCatOrder(12000);
    struct F {
        const char* number;
        const char* design;
        const char* title2;
        const char* category;
        Shape shape;
        const char* licensedText;
    };
    // The licensed-text values vary on purpose as edge cases. 15008 has lowercase "yes", and 15010
    // has null, so it gets no LicensedText keyword at all.
    const std::vector<F> products = {
        {"15001", "Briar Rose", "Pedestal Lavatory", "LAVATORIES", Shape::PedestalLav, "Yes"},
        {"15002", "Briar Rose", "Two-Piece Elongated Toilet", "TOILETS", Shape::Toilet, "Yes"},
        {"15003", "Briar Rose", "Vessel Lavatory", "LAVATORIES", Shape::VesselLav, "Yes"},
        {"15004", "Ivy Trellis", "Pedestal Lavatory", "LAVATORIES", Shape::PedestalLav, "Yes"},
        {"15005", "Ivy Trellis", "Two-Piece Elongated Toilet", "TOILETS", Shape::Toilet, "Yes"},
        {"15006", "Willow Bough", "Undercounter Lavatory", "LAVATORIES", Shape::UndercounterLav, "Yes"},
        {"15007", "Willow Bough", "One-Piece Toilet", "TOILETS", Shape::Toilet, "Yes"},
        {"15008", "Garden Gate", "Wall-Mount Lavatory", "LAVATORIES", Shape::WallLav, "yes"},
        {"15009", "Briar Rose", "Widespread Lavatory Faucet", "LAVATORY FAUCETS", Shape::LavFaucet, "Yes"},
        {"15010", "Ivy Trellis", "Toilet Tissue Holder", "BATHROOM ACCESSORIES", Shape::TissueHolder, nullptr},
    };
    for (const auto& f : products) {
        Item it;
        it.number = f.number;
        it.image = ItemPictureName(f.number, false);
        it.title1 = std::string(f.design);
        it.title2 = std::string(f.title2);
        it.thumbDesc = "Fablewood\u2122 hand-decorated design";
        it.simDesc = std::string(f.design) + " decoration";
        // Only the faucet of the line gets a centre-spacing dimension; every fixture shares one
        // size text.
        it.dimensions = f.shape == Shape::LavFaucet ? "8 in. centers" : "24 in. x 19 in. x 34 in.";
        it.description = std::string("Licensed Fablewood design ") + f.design + " on a Varnel " + Lower(f.title2) + ".";
        it.pdf = std::string(f.number) + ".pdf";
        if (f.shape == Shape::LavFaucet) it.faucet = "Yes";
        // Every licensed product picture is drawn with the same cream body tint, 0xF3EEDF.
        const long long id = b.add(it, f.shape, 0xF3EEDF);
        b.category(id, f.category);
        b.keyword(id, kw::FablewoodLine, "Yes");
        if (f.licensedText) b.keyword(id, kw::LicensedText, std::string(f.licensedText));
        b.bullets(id, {std::string("Fablewood\u2122 ") + f.design + " pattern, fired into the glaze",
                       "Licensed design, made by Varnel"});
        // The faucet is priced from the three-finish palette at 42500 cents (425.00). The china
        // pieces are priced from China1 at 89500 cents (895.00).
        b.price(f.number, f.shape == Shape::LavFaucet ? palettes::Finish3() : palettes::China1(),
                f.shape == Shape::LavFaucet ? 42500 : 89500);
        // Registers the item's PDF with the caption "V-" plus the number and a title such as
        // "Briar Rose Pedestal Lavatory". Keyword 1501 then names that same PDF on the item's row.
        b.document({*it.pdf, "V-" + it.number, *it.title1 + " " + *it.title2, {"Licensed Fablewood design."}});
        b.keyword(id, 1501, *it.pdf);
    }
    // The faucet of the line has variations (it gets both a faucet-family and a variations button).
    for (const char* v : {"-4", "-8"}) {
        // The two variations of 15009 reuse the root's picture name rather than "V15009-4.jpg".
        // They get no catalogue order of their own here, and no bullets.
        Item it;
        it.number = std::string("15009") + v;
        it.image = ItemPictureName("15009", false);
        it.title1 = "Briar Rose";
        it.title2 = "Widespread Lavatory Faucet";
        // The suffix picks the handle text: "-4" gives lever handles and "-8" gives cross handles.
        it.simDesc = std::string(v) == "-4" ? "with lever handles" : "with cross handles";
        it.faucet = "Yes";
        const long long id = b.add(it, Shape::LavFaucet);
        b.category(id, "LAVATORY FAUCETS");
        b.keyword(id, kw::FablewoodLine, "Yes");
        // An empty suffix lists the variation under the root product itself. No sibling lists are
        // made for this line, unlike in AddVariations.
        b.variation("15009", "", it.number);
        b.price(it.number, palettes::Finish3(), 44500);
    }
    // The designs: groups of the FABLEWOOD category; the first three have a coordinating-design button.
    const std::vector<std::tuple<std::string, std::string, std::vector<std::string>>> designs = {
        {"BRIAR ROSE", "Briar Rose", {"15001", "15002", "15003", "15009"}},
        {"IVY TRELLIS", "Ivy Trellis", {"15004", "15005", "15010"}},
        {"WILLOW BOUGH", "Willow Bough", {"15006", "15007"}},
        {"GARDEN GATE", "Garden Gate", {"15008"}},
    };
    // The design groups take catalogue order 11900, below the 12000 of the licensed products added
    // above.
    b.setCatOrder(11900);
    for (const auto& [number, title, members] : designs) {
        Item g;
        g.number = number;
        g.type = kGroup;
        g.image = ItemPictureName(number, true);
        // The group number is upper case ("BRIAR ROSE"), while title1 keeps the mixed-case design
        // name.
        g.title1 = title;
        g.title2 = "Fablewood\u2122 Design";
        g.thumbDesc = "Licensed decorated products";
        const long long id = b.add(g, Shape::Suite, 0xF3EEDF);
        b.category(id, "FABLEWOOD");
        // Keywords 1001, 1061 and LavatoryStyle are exactly the three type ids that AddSelector
        // gives the FABLEWOOD category.
        b.keyword(id, 1001, "Traditional");
        b.keyword(id, 1061, "Oval");
        b.keyword(id, kw::LavatoryStyle, "Pedestal");
        b.bullets(id, {"Hand-decorated " + title + " pattern"});
        for (const auto& m : members) b.member(id, m);
    }
    // Ordinary products related to the line: one with several licensed products, one with one.
    b.relate("2201", 51, "15001");
    b.relate("2201", 51, "15004");
    b.relate("2201", 51, "15006");
    b.relate("3401", 51, "15002");
}

// ---------------------------------------------------------------- variations

Item VariationOf(CatalogBuilder& b, const std::string& root, const std::string& suffix, Text simDesc, bool ownPicture) {
    // Reads the root item by number and copies its titles, dimensions, descriptions, PDF and
    // faucet flag. The variation gets a new number, root plus suffix, and a new similarity text.
    // Catalogue order, category, bullets and keywords are not copied; AddVariations sets the order
    // and category itself.
    const Item& r = b.item(root);
    Item v;
    v.number = root + suffix;
    // With ownPicture the picture name is built from the full variation number, such as "7205-4".
    // Otherwise the variation keeps the root's image.
    v.image = ownPicture ? ItemPictureName(v.number, false) : r.image;
    v.title1 = r.title1;
    v.title2 = r.title2;
    v.dimensions = r.dimensions;
    v.thumbDesc = r.thumbDesc;
    v.simDesc = std::move(simDesc);
    v.description = r.description;
    v.pdf = r.pdf;
    v.faucet = r.faucet;
    return v;
}

void AddVariations(CatalogBuilder& b, const Templates& t) {
    struct Set {
        const char* root;
        std::vector<std::pair<const char*, const char*>> suffixes;  // suffix, description
        const char* category;
        Shape shape;
        const Palette* palette;
        long cents;
    };
    // Each set gives a root number, its suffixes with their similarity texts, a category, a
    // picture shape, a price palette and a base price in cents. The "-8" variation of 7205 has a
    // null text, so its simDesc stays empty.
    const std::vector<Set> sets = {
        {"2205", {{"-1", "with single faucet hole"}, {"-4", "with 4 in. centers"}, {"-8", "with 8 in. widespread holes"}},
         "LAVATORIES", Shape::PedestalLav, &palettes::China7(), 39500},
        {"5805", {{"-1", "with 1 faucet hole"}, {"-3", "with 3 faucet holes"}, {"-4", "with 4 faucet holes"}},
         "KITCHEN SINKS", Shape::KitchenSink, &palettes::CastIron4(), 61500},
        {"11687", {{"-4", "with lever handles"}, {"-8", "with cross handles"}}, "LAVATORY FAUCETS", Shape::LavFaucet,
         &palettes::Finish6(), 36500},
        {"11656", {{"-K", "with pop-up drain"}}, "LAVATORY FAUCETS", Shape::LavFaucet, &palettes::Finish3(), 28500},
        {"7205",
         {{"-1", "with sidespray"}, {"-2", "with soap dispenser"}, {"-3", "with sidespray and soap dispenser"},
          {"-4", "with 10 in. spout"}, {"-5", "with 12 in. spout"}, {"-6", "with lever handle"},
          {"-7", "with blade handle"}, {"-8", nullptr}, {"-9", "with escutcheon"}, {"-10", "for 4-hole sinks"},
          {"-11", "with filtered water spout"}, {"-12", "with hot water dispenser"}},
         "KITCHEN SINK FAUCETS", Shape::KitchenFaucet, &palettes::Finish6(), 31500},
    };
    for (const auto& s : sets) {
        // k counts the suffixes of one set from 0. It drives the picture choice, the catalogue
        // order and the price step.
        int k = 0;
        std::vector<std::string> numbers;
        for (const auto& [suffix, desc] : s.suffixes) {
            // Two variations of the big faucet set have a picture of their own; the rest share the root's.
            const bool own = std::string(s.root) == "7205" && (k == 3 || k == 4);
            Item v = VariationOf(b, s.root, suffix, desc ? Text(desc) : std::nullopt, own);
            // Variations follow the root in order. If 2205 has order N, then 2205-1 gets N+1,
            // 2205-4 gets N+2 and 2205-8 gets N+3.
            v.catOrder = b.item(s.root).catOrder + 1 + k;  // right after the product
            // The picture tint is the swatch colour of the palette's first colour code.
            const long long id = b.add(v, s.shape, ColorTint(s.palette->colors.front().first));
            b.category(id, s.category);
            b.bullets(id, {std::string("Variation ") + suffix + " of V-" + s.root});
            // Each later variation costs 1500 cents more. For 2205 that gives 39500, 41000 and
            // 42500.
            b.price(v.number, *s.palette, s.cents + 1500 * k);
            // First every variation is listed under the root with an empty suffix.
            b.variation(s.root, "", v.number);
            numbers.push_back(v.number);
            ++k;
        }
        // Under each variant part: the other variations of the same product.
        for (std::size_t i = 0; i < s.suffixes.size() && s.suffixes.size() > 1; ++i) {
            for (std::size_t j = 0; j < s.suffixes.size(); ++j)
                if (i != j) b.variation(s.root, s.suffixes[i].first, numbers[j]);
        }
    }
    (void)t;
}

// ---------------------------------------------------------------- relations

void AddRelations(CatalogBuilder& b) {
    // Toilets: a two-piece toilet needs its tank and bolt caps; seats are recommended.
    b.relate("3401", rel::Required, "9801");
    // 3401's relations cover every relation kind: two required, two recommended and two optional,
    // plus the Fablewood relation added earlier.
    b.relate("3401", rel::Required, "9802");
    b.relate("3401", rel::Recommended, "4601");
    b.relate("3401", rel::Recommended, "4603");
    b.relate("3401", rel::Optional, "9812");  // first optional item has no category
    b.relate("3401", rel::Optional, "9803");
    b.relate("3402", rel::Recommended, "4601");
    b.relate("3402", rel::Optional, "9803");
    // Type 41 is "Coordinating Products". 3402 and 2205 name each other, so each page links back
    // to the other.
    b.relate("3402", 41, "2205");
    b.relate("3402", 41, "9101");
    b.relate("3403", rel::Required, "9801");
    b.relate("3403", rel::Optional, "9803");
    b.relate("3403", rel::Optional, "9812");
    // Type 31 is "Replacement Parts", whose picture field is " none " with blanks, so it has no
    // entry in relationPictures.
    b.relate("3404", 31, "9802");
    b.relate("3404", rel::Recommended, "4602");
    // Lavatories: faucets recommended, drains optional.
    for (const char* lav : {"2201", "2202", "2203", "2204"}) {
        b.relate(lav, rel::Recommended, "7101");
        b.relate(lav, rel::Optional, "9804");
    }
    b.relate("2205", rel::Recommended, "7101");
    b.relate("2205", rel::Recommended, "7102");
    b.relate("2205", rel::Recommended, "11687");
    b.relate("2205", rel::Optional, "9804");
    b.relate("2205", rel::Optional, "9811");
    b.relate("2205", 41, "3402");
    // Whirlpools: one required drain kit, optional pillow and trim, installation kit without button.
    b.relate("1201", rel::Required, "9805");
    b.relate("1201", rel::Optional, "9806");
    b.relate("1201", rel::Optional, "9807");
    // Type 26 is "Installation Kits", whose picture field is the literal "none".
    b.relate("1201", 26, "9808");
    // 9807 is related to 1201 twice, as an optional accessory and as a type 36 trim kit. Type 36
    // has a null picture.
    b.relate("1201", 36, "9807");
    b.relate("1202", rel::Required, "9805");
    b.relate("1202", rel::Required, "9809");
    b.relate("1202", rel::Recommended, "7403");
    // Kitchen sinks.
    b.relate("5801", rel::Recommended, "7201");
    b.relate("5801", rel::Recommended, "7202");
    b.relate("5801", rel::Recommended, "7205");
    b.relate("5801", rel::Optional, "9810");
    b.relate("5801", rel::Optional, "9811");
    b.relate("5805", rel::Optional, "9810");
    // Faucets: coordinating products and cartridges.
    b.relate("7101", 41, "9101");
    b.relate("7101", 41, "2205");
    // Type 46 is "Replacement Cartridges", which has a null picture like type 36.
    b.relate("7101", 46, "9809");
    b.relate("7201", rel::Optional, "9810");
}

// ---------------------------------------------------------------- families and groups by keyword

void AddFamilies(CatalogBuilder& b) {
    // Faucet families (faucets and the accessories of the same design).
    const std::vector<std::pair<std::string, std::vector<std::string>>> families = {
        {"Mireval", {"7101", "7201", "7401", "9101", "9102", "9103", "9104", "9105", "9106"}},
        {"Bellwood", {"7102", "7202", "7402", "9111", "9112"}},
        {"Castellane", {"7103", "7403"}},
        {"Larkspur", {"7106", "9113", "9114", "9115"}},
        {"Sorrento", {"7107", "7404"}},
        {"Wexford", {"7408", "9121", "9122", "9123", "9124"}},
        {"Tiverton", {"7112"}},
    };
    // b.id turns each item number into its row id. Every member then gets a FaucetFamily keyword
    // whose value is the family name.
    for (const auto& [family, members] : families)
        for (const auto& m : members) b.keyword(b.id(m), kw::FaucetFamily, family);
    // Bath-accessory groups; the Mireval suite item stands in its group as a group row.
    const std::vector<std::pair<std::string, std::vector<std::string>>> groups = {
        {"Mireval", {"9101", "9102", "9103", "9104", "9105", "9106", "MIREVAL"}},
        {"Bellwood", {"9111", "9112"}},
        {"Larkspur", {"9113", "9114", "9115"}},
        {"Wexford", {"9121", "9122", "9123", "9124"}},
    };
    // "MIREVAL" here is a group number that AddGroups adds twice, so this runs after AddGroups.
    // b.id decides which of the two MIREVAL rows gets the keyword.
    for (const auto& [group, members] : groups)
        for (const auto& m : members) b.keyword(b.id(m), kw::BathAccessoryGroup, group);
}

// ---------------------------------------------------------------- other patterns

void AddPatterns(CatalogBuilder& b) {
    // Every pattern row and every decorated lavatory below uses this one category name, which
    // AddSelector also lists with types 1001, LavatoryStyle and 1061.
    const char* category = "DECORATED LAVATORIES";
    struct P {
        const char* code;
        const char* description;
        std::uint32_t tint;
    };
    const std::vector<P> patterns = {
        {"PE", "Peony: hand-painted peony blossoms in soft rose", 0xF2E2E2},
        {"CB", "Cobalt Band: a deep blue band below the rim", 0xE4E8F4},
        {"WS", "Wheat Sheaf: golden wheat sheaves on white", 0xF4EEDC},
    };
    // The pattern sequence numbers run 1, 2, 3 in list order. Each pattern is also added as a
    // photo, "pattern_" plus its code plus ".jpg", with the pattern's tint.
    int seq = 0;
    for (const auto& p : patterns) {
        const std::string photo = std::string("pattern_") + p.code + ".jpg";
        b.catalog().otherPatterns.push_back({category, ++seq, std::string(p.description), std::string(p.code), photo});
        b.out().photos.push_back({photo, Shape::Pattern, p.code, p.description, false, p.tint});
    }
    b.setCatOrder(2400);
    // There are two undecorated base lavatories: 14222 is the pedestal and 14223 is the vessel.
    // Their keyword values differ in case and form ("Yes"/"yes", "Pedestal"/"Vessels") as edge
    // cases.
    for (const char* base : {"14222", "14223"}) {
        Item it;
        it.number = base;
        it.image = ItemPictureName(base, false);
        it.title1 = "Decorated";
        it.title2 = std::string(base) == "14222" ? "Pedestal Lavatory" : "Vessel Lavatory";
        it.thumbDesc = "White; decorated patterns available";
        it.dimensions = "23 in. x 18 in. x 34 in.";
        it.pdf = std::string(base) + ".pdf";
        const long long id = b.add(it, std::string(base) == "14222" ? Shape::PedestalLav : Shape::VesselLav);
        b.category(id, category);
        b.keyword(id, 1001, "Traditional");
        b.keyword(id, kw::LavatoryStyle, std::string(base) == "14222" ? "Pedestal" : "Vessels");
        b.keyword(id, 1061, "Oval");
        b.keyword(id, kw::OtherPatterns, std::string(base) == "14222" ? "Yes" : "yes");
        b.keyword(id, kw::PhotoCaption, "Shown in White");
        b.bullets(id, {"Vitreous china", "Available in three hand-decorated patterns"});
        // The white base costs 49500 cents, and each decorated version below costs 89500.
        b.price(base, palettes::China1(), 49500);
        b.document({*it.pdf, "V-" + it.number, "Decorated " + *it.title2, {"Vitreous china."}});
        b.keyword(id, 1501, *it.pdf);
        for (const auto& p : patterns) {
            Item d;
            d.number = std::string(base) + "-" + p.code;
            d.image = ItemPictureName(d.number, false);
            d.title1 = "Decorated";
            // The pattern name is the description up to its colon. For example, 14222-PE gets the
            // title "Pedestal Lavatory with Peony".
            d.title2 = *it.title2 + " with " + std::string(p.description).substr(0, std::string(p.description).find(':'));
            d.dimensions = it.dimensions;
            // The decorated rows are drawn in their pattern's tint. They get no PDF, no bullets
            // and no variation rows.
            const long long did = b.add(d, std::string(base) == "14222" ? Shape::PedestalLav : Shape::VesselLav, p.tint);
            b.category(did, category);
            b.keyword(did, kw::LavatoryStyle, std::string(base) == "14222" ? "Pedestal" : "Vessels");
            b.price(d.number, palettes::China1(), 89500);
        }
    }
}

// ---------------------------------------------------------------- selector

void AddSelector(CatalogBuilder& b, const Templates& t) {
    // Selector category ids count up from 1 in the order the rows are pushed: template categories
    // with a non-empty selector first, then the fixed rows below.
    Catalog& c = b.catalog();
    long long id = 0;
    auto category = [&](const std::string& name, std::vector<std::optional<long long>> types) {
        c.selectorCategories.push_back({++id, name, std::move(types)});
    };
    for (const auto& spec : t.categories) {
        if (spec.selector.empty()) continue;
        // Plain type ids are widened to optionals, so the fixed lists below can also hold null
        // entries.
        std::vector<std::optional<long long>> types(spec.selector.begin(), spec.selector.end());
        category(spec.name, types);
    }
    // Type-id rows with empty fields (0 and Null) and an id without a keyword type row.
    category("TOILET SEATS", {kw::BowlShape, 0, 1056, std::nullopt, 1999, 1226});
    category("DECORATED LAVATORIES", {1001, kw::LavatoryStyle, 1061});
    category("STEAM SHOWERS", {1131, 1136, 1141, 1001});
    category("SUITES & COLLECTIONS", {1001, 1696, 1041});
    category("STUDIO SERIES", {1001, 1696, 1066});
    category("STUDIO SERIES - BATH", {1001, 1246, 1066});
    category("FABLEWOOD", {1001, 1061, kw::LavatoryStyle});

    // Tool tips: most attributes of a few categories; BATHS has none.
    for (const char* cat : {"TOILETS", "LAVATORIES", "WHIRLPOOL BATHS", "KITCHEN SINK FAUCETS", "LAVATORY FAUCETS"}) {
        // Tool-tip sequence numbers restart at 1 for each category and count only the selector
        // types FindAttribute knows. A null tip stays null.
        const CategorySpec* spec = t.find(cat);
        int seq = 0;
        for (int type : spec->selector) {
            const AttributeDef* a = FindAttribute(type);
            if (!a) continue;
            c.attributeDescriptions.push_back(
                {cat, ++seq, AttributeCaption(a->name), a->tip ? Text(a->tip) : std::nullopt});
        }
    }
    // A shorter attribute name after a longer one that starts with it.
    c.attributeDescriptions.push_back({"KITCHEN SINK FAUCETS", 90, std::string("Spout"), std::string("The faucet's spout.")});

    // The two faucet categories share WhyFaucets.gif, so whyPictures receives that file name
    // twice.
    const std::vector<WhyLink> why = {
        {"TOILETS", std::string("WhyToilets.gif"), std::string("why_toilets")},
        {"LAVATORIES", std::string("WhyLavatories.gif"), std::string("why_lavatories")},
        {"BATHS", std::string("WhyBaths.gif"), std::string("why_baths")},
        {"WHIRLPOOL BATHS", std::string("WhyWhirlpools.gif"), std::string("why_whirlpools")},
        {"KITCHEN SINKS", std::string("WhyCastIron.gif"), std::string("why_castiron")},
        {"LAVATORY FAUCETS", std::string("WhyFaucets.gif"), std::string("why_faucets")},
        {"KITCHEN SINK FAUCETS", std::string("WhyFaucets.gif"), std::string("why_faucets")},
        {"SUITES & COLLECTIONS", std::string("WhySuites.gif"), std::string("why_suites")},
    };
    for (const auto& w : why) {
        c.whyLinks.push_back(w);
        b.out().whyPictures.push_back(*w.graphic);
    }

    // Title pictures of every category and group a page can show (BIDETS deliberately has none).
    for (const auto& s : c.selectorCategories)
        if (s.name != "BIDETS") b.out().selectorTitles.push_back(s.name);
    // These titles are added as written: mixed case, and one with a "/" in its name.
    for (const char* direct : {"Laundry Sink Faucets", "CANOPY ENCLOSURE", "ARBOR ENCLOSURE",
                               "KITCHEN STUDIO SERIES/DECORATED PRODUCT"})
        b.out().selectorTitles.push_back(direct);
    // Every group row adds its number as a title. AddSelector runs last, so this covers the
    // studio, suite and Fablewood groups, and MIREVAL appears twice.
    for (const auto& item : c.items)
        if (item.type == kGroup) b.out().selectorTitles.push_back(item.number);
    // Keyword groups a page links (Z8KEY) show their title picture.
    for (const auto& k : c.keywordTypes)
        if ((k.id >= 1701 && k.id <= 2021) || k.id == kw::FablewoodLine || k.id == kw::LifetimeWarranty)
            b.out().selectorTitles.push_back(k.name);
}

}  // namespace

// ---------------------------------------------------------------- glossary

void AddGlossary(Catalog& c, DemoCatalog& out) {
    // Glossary terms are stored in list order. Several neighbours are not alphabetical (Comfort
    // Height before Cartridge, Trapway before Thermostatic), and " Escutcheon " keeps its blanks.
    struct G {
        const char* name;
        const char* explanation;
        const char* photo;  // nullptr: Null
    };
    // Photos come in three forms: a file name, null, and the placeholder text "Unknown Photo",
    // which appears once with blanks and once without.
    const std::vector<G> terms = {
        {"ADA Compliant", "Meets the accessibility guidelines of the Americans with Disabilities Act.", "gloss_ada.jpg"},
        {"Aerator", "A small screen at the tip of a faucet spout that mixes air into the water for a smooth, "
                    "splash-free stream.", "gloss_aerator.jpg"},
        {"Anti-Scald Valve", "A shower valve that holds the water temperature when pressure changes elsewhere in "
                             "the house.", nullptr},
        {"Ballcock", "The valve in a toilet tank that refills it after a flush; also called a fill valve.",
         "Unknown Photo"},
        {"Bidet", "A low fixture for personal hygiene, installed beside the toilet.", "gloss_bidet.jpg"},
        {"Centerset", "A faucet with its spout and handles on one base, for sinks drilled with holes "
                      "<i>4 inches</i> apart.", "gloss_centerset.jpg"},
        {"Comfort Height", "A toilet bowl set at chair height, 17 to 19 inches from the floor.", nullptr},
        {"Cartridge", "The part inside a faucet that controls the flow and mix of water.", "gloss_cartridge.jpg"},
        {" Escutcheon ", "A decorative plate that covers the hole where a pipe or valve passes through a wall or "
                         "deck.", " Unknown Photo "},
        {"Elongated Bowl", "A toilet bowl about two inches longer than a round-front bowl.", "gloss_elongated.jpg"},
        {"Flapper", "The rubber seal at the bottom of a toilet tank that lifts to start the flush.", nullptr},
        {"Flush Valve", "The opening and seal through which water leaves the tank into the bowl.", "gloss_flushvalve.jpg"},
        {"Gallons per Flush", "The water a toilet uses for one flush, written gpf.", nullptr},
        {"P-Trap", "The curved drain pipe under a sink that holds water to block sewer gas.", "gloss_ptrap.jpg"},
        {"Pressure-Assist", "A flushing system that uses compressed air in a tank inside the toilet tank.", nullptr},
        {"Rough-In", "The distance from the finished wall to the center of the toilet drain.", "gloss_roughin.jpg"},
        {"Siphon Jet", "A jet of water at the bottom of the bowl that starts the siphon of the flush.", nullptr},
        {"Spout Reach", "The distance from the base of a spout to the center of the water stream.", "gloss_reach.jpg"},
        {"Trapway", "The passage through the toilet base that carries waste to the drain.", nullptr},
        {"Thermostatic Valve", "A shower valve that holds the water at the temperature you set.", "gloss_thermo.jpg"},
        {"Vitreous China", "Clay fired at high heat with a glaze fused to it: hard, non-porous and easy to clean.",
         "gloss_china.jpg"},
        {"Vessel", "A lavatory bowl that sits on top of the counter.", "gloss_vessel.jpg"},
        {"Widespread", "A faucet whose spout and handles are separate pieces, for holes 8 to 16 inches apart.", nullptr},
        {"Wax Ring", "The seal between the toilet base and the floor flange.", "gloss_waxring.jpg"},
    };
    for (const auto& g : terms) {
        c.glossary.push_back({std::string(g.name), std::string(g.explanation),
                              g.photo ? Text(g.photo) : std::nullopt});
        // A photo file is listed only for real file names. The search for "Unknown Photo" catches
        // both the padded and the unpadded placeholder, while the glossary row keeps the text as
        // given.
        if (g.photo && std::string(g.photo).find("Unknown Photo") == std::string::npos)
            out.photos.push_back({g.photo, Shape::Photo, "", g.name, false, 0xFFFFFF});
    }
}

namespace detail {

void BuildProductCatalog(DemoData& data, const DemoOptions& options) {
    // The builder writes items into the product catalogue and list prices into the shared price
    // list, drawing seeded values from options.seed.
    CatalogBuilder b(data.product, data.prices, options.seed);
    AddCatalogTypes(b.catalog());
    // Of the nine relation types, five have a real picture (types Required, Recommended, Optional,
    // 41 and 51). Each is stored with its label.
    for (const auto& r : b.catalog().relationTypes)
        if (r.image && *r.image != "none" && *r.image != " none ")
            b.out().relationPictures.push_back({*r.image, *r.desc});

    const Templates& t = ProductTemplates();
    for (const auto& spec : t.categories) MakeCategory(b, spec, 0, 0, false);
    // The variation, pattern, licensed-line and relation steps that follow name items by number,
    // and those numbers are created by the category and parts builders that run first.
    AddPartsAndSpecials(b);
    AddVariations(b, t);
    AddPatterns(b);
    AddFablewood(b);
    // AddGroups runs before AddFamilies, because the bath-accessory group keyword is set on the
    // MIREVAL group row.
    AddGroups(b);
    // Relations come after all item builders, so every number they name has been added by then.
    AddRelations(b);
    AddFamilies(b);
    ApplyProductEdgeCases(b);
    AddGlossary(b.catalog(), b.out());
    // The selector runs last because it scans the finished item list for groups and the keyword
    // types for title pictures.
    AddSelector(b, t);
}

}  // namespace detail

}  // namespace varnel::demo
