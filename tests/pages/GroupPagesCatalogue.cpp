/*
 * Fills a FixtureCatalog with the rows the group-page tests click through, and reads back what
 * those builders write. Writer derives each item's picture, thumbnail text, description and PDF
 * name from its number and tags it with a product category keyword. WriteGroupPagesCatalogue adds
 * products, bath-accessory rows, the licensed line, relations, groups with their members and other
 * patterns, keeping a number-to-id map so that later rows can point at earlier ones. PictureLinks
 * and Unescaped turn a written page back into the hrefs a browser would follow.
 */
#include "tests/pages/GroupPagesCatalogue.h"

#include <map>

namespace varnel {

namespace {

// Holds only a reference, so the FixtureCatalog must outlive the Writer.
struct Writer {
    FixtureCatalog& fx;

    // A null title leaves title1 or title2 unset, which the OtherPatterns cases for 14224 and
    // 14225 rely on. An empty category adds no ProductCategory keyword. The id returned is the one
    // the catalogue gives the new row.
    long long item(const std::string& number, const std::string& image, const char* title1, const char* title2,
                   long long catOrder, const std::string& category, const char* type = demo::kRootVar) {
        demo::Item it;
        it.number = number;
        it.type = type;
        it.image = image;
        if (title1) it.title1 = std::string(title1);
        if (title2) it.title2 = std::string(title2);
        it.thumbDesc = "thumb " + number;
        it.description = "Description of " + number;
        it.pdf = number + ".pdf";
        it.catOrder = catOrder;
        const long long id = fx.catalog().add(it);
        if (!category.empty()) fx.addKeyword(id, demo::kw::ProductCategory, category);
        return id;
    }
    // The picture name comes from the number, so 2201 gets "V2201.jpg"; rows that share a picture
    // are written through item() instead.
    long long product(const std::string& number, const char* title1, const char* title2, long long catOrder,
                      const std::string& category) {
        return item(number, "V" + number + ".jpg", title1, title2, catOrder, category);
    }
    long long group(const std::string& number, const std::string& category, const char* title1 = nullptr) {
        std::string picture = "G_" + number + ".jpg";
        // Blanks become "_" and "/" becomes "-". So "SORRENTO BATH/SHOWER" gets
        // "G_SORRENTO_BATH-SHOWER.jpg" and "LARKSPUR STUDIO" gets "G_LARKSPUR_STUDIO.jpg", the
        // names the group and suite cases look for.
        for (char& c : picture)
            if (c == ' ')
                c = '_';
            else if (c == '/')
                c = '-';
        // Without title1 the number serves as the first title; every group gets "Suite" as its
        // second title, catalogue order 1 and type kGroup.
        return item(number, picture, title1 ? title1 : number.c_str(), "Suite", 1, category, demo::kGroup);
    }
    // seq orders the members within a group; the licensed line gives all its members 0.
    void member(long long group, long long member, int seq) { fx.catalog().add(demo::GroupMember{group, member, seq}); }
};

}  // namespace

GroupPagesIds WriteGroupPagesCatalogue(FixtureCatalog& fx) {
    Writer w{fx};
    GroupPagesIds ids;
    std::map<std::string, long long> id;
    // Each product's id is stored under its number, so the relations, members and keywords below
    // can name it by number.
    auto p = [&](const std::string& number, const char* t1, const char* t2, long long order, const std::string& cat) {
        id[number] = w.product(number, t1, t2, order, cat);
    };

    // Products.
    p("2201", "Mireval", "Pedestal Lavatory", 200, "LAVATORIES");
    p("2205", "Mireval", "Console Lavatory", 50, "LAVATORIES");
    // 2207 reuses 2205's picture, so in the MIREVAL suite the two become one picture link.
    id["2207"] = w.item("2207", "V2205.jpg", "Mireval", "Console Lavatory, 4 in. centers", 70, "LAVATORIES");
    p("2206", "Larkspur", "Vessel Lavatory", 80, "LAVATORIES");
    p("3401", "Mireval", "Toilet", 300, "TOILETS");
    p("3402", "Mireval", "Elongated Toilet", 60, "TOILETS");
    p("3406", "Larkspur", "Toilet", 310, "TOILETS");
    p("7107", "Sorrento", "Bath Faucet", 700, "BATH AND SHOWER FAUCETS");
    p("7112", "Tiverton", "Lavatory Faucet", 710, "LAVATORY FAUCETS");
    p("8101", "Sorrento", "Shower", 810, "SHOWERS");
    for (const char* n : {"9802", "9803", "9805"}) p(n, "Part", n, 980, "REPAIR AND INSTALLATION PARTS");
    // 9804 shares 9803's picture, so the recommended accessories of 3401 show a single picture
    // link for the two.
    id["9804"] = w.item("9804", "V9803.jpg", "Part", "9804", 981, "REPAIR AND INSTALLATION PARTS");

    // Bath accessories: the group row first, two products sharing a picture, one more.
    const long long bathGroup = w.item("MIREVAL ACCESSORIES", "G_MIREVAL.jpg", "Mireval", "Accessories", 5,
                                       "BATHROOM ACCESSORIES", demo::kGroup);
    id["9101"] = w.item("9101", "V9101.jpg", "Mireval", "Towel Bar", 10, "BATHROOM ACCESSORIES");
    id["9102"] = w.item("9102", "V9101.jpg", "Mireval", "Towel Bar, 30 in.", 20, "BATHROOM ACCESSORIES");
    p("9103", "Mireval", "Robe Hook", 30, "BATHROOM ACCESSORIES");
    p("9111", "Bellwood", "Towel Ring", 40, "BATHROOM ACCESSORIES");
    // The BathAccessoryGroup keyword names the bath group. No row gets "Ashbury", which leaves
    // that group empty for the test that needs one.
    for (long long m : {bathGroup, id["9101"], id["9102"], id["9103"]})
        fx.addKeyword(m, demo::kw::BathAccessoryGroup, "Mireval");
    fx.addKeyword(id["9111"], demo::kw::BathAccessoryGroup, "Bellwood");

    // The licensed line.
    p("15001", "Briar Rose", "Pedestal Lavatory", 1500, "LAVATORIES");
    p("15002", "Briar Rose", "Toilet", 1501, "TOILETS");
    p("15003", "Briar Rose", "Vessel Lavatory", 1502, "LAVATORIES");
    p("15004", "Ivy Trellis", "Pedestal Lavatory", 1503, "LAVATORIES");
    ids.briarRose = w.group("BRIAR ROSE", "FABLEWOOD", "Briar Rose");
    for (const char* m : {"15001", "15002", "15003"}) w.member(ids.briarRose, id[m], 0);
    const long long ivy = w.group("IVY TRELLIS", "FABLEWOOD", "Ivy Trellis");
    w.member(ivy, id["15004"], 0);

    // Relation types and relations.
    fx.catalog().add(
        demo::RelationType{11, std::string("Required Accessories"), std::string("req.gif"), "Accessory", 1});
    fx.catalog().add(
        demo::RelationType{21, std::string("Recommended Accessories"), std::string("rec.gif"), "Accessory", 2});
    fx.catalog().add(
        demo::RelationType{16, std::string("Optional Accessories"), std::string("opt.gif"), "Accessory", 3});
    fx.catalog().add(
        demo::RelationType{41, std::string("Coordinating Products"), std::string("coord.gif"), "Other", 4});
    fx.catalog().add(demo::RelationType{51, std::string("Fablewood Products"), std::string("fw.gif"), "Fablewood", 5});
    // 3401 has a single required accessory, so "OKEY 3401,11" opens 9802 instead of writing a
    // page.
    fx.relate(id["3401"], 11, id["9802"]);
    fx.relate(id["3401"], 21, id["9803"]);
    fx.relate(id["3401"], 21, id["9804"]);
    fx.relate(id["3401"], 16, id["9805"]);
    // These two type-51 relations are what "FVKEY 2201" lists.
    fx.relate(id["2201"], 51, id["15001"]);
    fx.relate(id["2201"], 51, id["15004"]);

    // Groups of the group categories.
    ids.studioMireval = w.group("MIREVAL", "STUDIO SERIES");
    w.member(ids.studioMireval, id["3402"], 1);
    w.member(ids.studioMireval, id["2205"], 2);
    fx.catalog().add(demo::Bullet{ids.studioMireval, 1, std::string("<b>Mireval</b> brings Old-World craftsmanship.")});
    ids.suiteMireval = w.group("MIREVAL", "SUITES & COLLECTIONS");
    w.member(ids.suiteMireval, id["3402"], 1);
    w.member(ids.suiteMireval, id["2205"], 2);
    w.member(ids.suiteMireval, id["2207"], 3);
    fx.catalog().add(demo::Bullet{ids.suiteMireval, 1, std::string("<b>Mireval</b> brings Old-World craftsmanship.")});
    ids.larkspur = w.group("LARKSPUR STUDIO", "STUDIO SERIES");
    w.member(ids.larkspur, id["2206"], 1);
    w.member(ids.larkspur, id["3406"], 2);
    ids.tiverton = w.group("TIVERTON", "SUITES & COLLECTIONS");
    w.member(ids.tiverton, id["7112"], 1);
    ids.keswick = w.group("KESWICK", "SUITES & COLLECTIONS");
    ids.sorrento = w.group("SORRENTO BATH/SHOWER", "SUITES & COLLECTIONS");
    w.member(ids.sorrento, id["7107"], 1);
    w.member(ids.sorrento, id["8101"], 2);

    // Other patterns.
    fx.catalog().add(demo::OtherPattern{"DECORATED LAVATORIES", 1, std::string("Peony: <i>hand-painted</i> blossoms"),
                                        std::string("PE"), std::string("pattern_PE.jpg")});
    fx.catalog().add(demo::OtherPattern{"DECORATED LAVATORIES", 2, std::string("Cobalt Band"), std::string("CB"),
                                        std::string("pattern_CB.jpg")});
    p("14222", "Decorated", "Pedestal Lavatory", 2400, "DECORATED LAVATORIES");
    p("14223", "Decorated", "Decorated", 2401, "DECORATED LAVATORIES");
    p("14222-PE", "Decorated", "Pedestal Lavatory with Peony", 2402, "DECORATED LAVATORIES");
    // These three rows have no category; 14224 also lacks title2, and 14225 lacks title1.
    p("9999", "Loose", "Part", 9999, "");
    p("14224", "Decorated", nullptr, 2403, "");
    p("14225", nullptr, "Pedestal Lavatory", 2404, "");
    return ids;
}

// The five entities are undone in turn, with "&amp;" last, so "&amp;lt;" becomes "&lt;" and not
// "<".
std::string Unescaped(std::string s) {
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"&quot;", "\""},
                                   {"&#39;", "'"},
                                   {"&lt;", "<"},
                                   {"&gt;", ">"},
                                   {"&amp;", "&"}}) {
        // Each search resumes just after the inserted text, so a replacement is never scanned
        // again.
        for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
            s.replace(p, from.size(), to);
    }
    return s;
}

std::vector<std::string> PictureLinks(const std::string& page) {
    // Only anchors whose href is directly followed by a picture from tpimages/ count. The hrefs
    // come back in page order with escapes undone.
    static const std::regex link(R"re(<a href="([^"]*)"><img src="tpimages/)re");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator(); ++it)
        out.push_back(Unescaped((*it)[1].str()));
    return out;
}

}  // namespace varnel
