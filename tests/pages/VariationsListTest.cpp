// The variations list: the variations of plain numbers and of numbers with a variant part, the
// bulleted list, its page, and the requests that find nothing to list.
#include "tests/pages/PagesFixture.h"

namespace varnel {
namespace {

class VariationsTest : public PagesTest {
protected:
    // The template's first line carries VarnelStoneTile.jpg, which the first test finds again in
    // the built page. The probed keys are the ones the tests read back with Part.
    VariationsTest() {
        Template("TVariationsList.html",
                 "VarnelStoneTile.jpg\n" + Probe({"CDLOC", "IMGTITLE", "SELSIMMOD", "BOLDSMALL", "TITLE", "SIMILARLIST",
                                                  "RECORDCOUNT"}));
    }
    // Gives an item with no image the picture V<number>.jpg and files it under the LAVATORIES
    // product category. Returns the catalogue id that Variation records refer to.
    long long Item(demo::Item item) {
        if (!item.image) item.image = "V" + item.number + ".jpg";
        const long long id = fx.catalog().add(item);
        fx.addKeyword(id, demo::kw::ProductCategory, "LAVATORIES");
        return id;
    }
    // Variations of `under` with the variant part, numbered from `first`.
    void Variations(const std::string& under, const std::string& variant, int count, int first = 1) {
        // Each variation is its own item numbered under-(first+i) that shares the picture of
        // under. Its Variation record sets position i+1, so first only shifts the numbers. For
        // example, Variations("2205", "-4", 2, 5) adds 2205-5 and 2205-6 at positions 1 and 2.
        for (int i = 0; i < count; ++i) {
            const std::string n = under + "-" + std::to_string(first + i);
            const long long id = Item(ItemOf(n).image("V" + under + ".jpg").t1("Mireval").t2("Lavatory").sim("Faucet holes " + std::to_string(first + i)));
            fx.catalog().add(demo::Variation{under, variant, id, i + 1});
        }
    }
    // Creates the list for the address, runs the pending work, and returns the temporary page
    // varTemp1.html that the list is written to.
    std::string Build(std::string address) {
        pages.CreateVariationsList(address);
        Run();
        return Page("varTemp1.html");
    }
};

// An expected bullet row: a &#149; bullet, a link to "<key> <number>", then " V-<number> ", a tab
// and the description, ended by CR LF.
std::string Bullet(const std::string& key, const std::string& number, const std::string& desc) {
    return "<tr><td>&#149;<td><a href=\"" + key + " " + number + "\"> V-" + number + " \t" + desc + "</a>\r\n";
}

TEST_F(VariationsTest, ThePageListsEveryVariationWithItsDetailLink) {
    Item(ItemOf("2205").t1("Mireval").t2("Lavatory"));
    Variations("2205", "", 3);
    Open();
    const std::string page = Build("/www/VKEY 2205");
    EXPECT_EQ(Part(page, "CDLOC"), "<base target=\"_top\" href=\"" + Cd() + "/www/\">");
    EXPECT_EQ(Part(page, "IMGTITLE"), "<img src=\"" + Cd() + "/www/pimages/V2205.jpg\" border = \"0\">");
    // The base item 2205 is not a variation, so the count is the three added by Variations.
    EXPECT_EQ(Part(page, "SELSIMMOD"), "Select from these 3 variations:");
    EXPECT_EQ(Part(page, "BOLDSMALL"), "Mireval Lavatory");
    EXPECT_EQ(Part(page, "TITLE"), "Variations for V-2205  Mireval Lavatory");
    EXPECT_EQ(Part(page, "SIMILARLIST"), "<tbody>\r\n" + Bullet("GKEY", "2205-1", "Faucet holes 1") +
                                             Bullet("GKEY", "2205-2", "Faucet holes 2") +
                                             Bullet("GKEY", "2205-3", "Faucet holes 3"));
    // Nothing fills RECORDCOUNT on this page, so its marker stays in place.
    EXPECT_EQ(Part(page, "RECORDCOUNT"), "<!--@@key RECORDCOUNT-->");
    EXPECT_THAT(page, HasSubstr("VarnelStoneTile.jpg"));
    EXPECT_THAT(Navigations(), ElementsAre(Hd("varTemp1.html")));
    // The page's recordset holds the three variations and is also the current one.
    ASSERT_TRUE(f.pages().PageRecordset("varTemp1.html"));
    EXPECT_EQ(f.pages().PageRecordset("varTemp1.html")->recordCount(), 3);
    EXPECT_EQ(f.pages().CurrentPageRecordset(), f.pages().PageRecordset("varTemp1.html"));
}

struct CountCase {
    const char* name;
    int count;
    const char* line;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class VariationCountTest : public VariationsTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(VariationCountTest, TheSelectionLineCountsThem) {
    Item(ItemOf("7205").t1("Faucet"));
    Variations("7205", "", GetParam().count);
    Open();
    EXPECT_EQ(Part(Build("/www/VKEY 7205"), "SELSIMMOD"), GetParam().line);
}

// A single variation gives an empty selection line. Two or more are counted.
INSTANTIATE_TEST_SUITE_P(Counts, VariationCountTest,
                         ::testing::Values(CountCase{"One", 1, ""}, CountCase{"Two", 2, "Select from these 2 variations:"},
                                           CountCase{"Twelve", 12, "Select from these 12 variations:"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VariationsTest, ANumberWithAVariantPartListsTheVariationsOfThatPart) {
    Item(ItemOf("2205-4").t1("Mireval"));
    Variations("2205", "", 2, 1);
    Variations("2205", "-4", 2, 5);
    Open();
    db::Recordset plain = pages.OpenVariations("2205");
    db::Recordset part = pages.OpenVariations("2205-4");
    // The blank before the dash is kept, so "2205 -4" matches no variation part and finds nothing.
    db::Recordset blankBeforeDash = pages.OpenVariations("2205 -4");
    EXPECT_EQ(plain.recordCount(), 2);
    ASSERT_EQ(part.recordCount(), 2);
    EXPECT_EQ(part["ITEM_NUMBER"].text(), "2205-5");
    EXPECT_EQ(blankBeforeDash.recordCount(), 0);  // the number keeps its blank
    // Item 2205-4 has no second title, so the title ends in the blank that would come before it.
    EXPECT_EQ(Part(Build("/www/VKEY 2205-4"), "TITLE"), "Variations for V-2205-4  Mireval ");
}

TEST_F(VariationsTest, TheBulletListFiltersByPictureAndCountsWhatItListed) {
    db::Recordset rs({"ITEM_NUMBER", "IMAGE", "SIM_PROD_DESC"},
                     {{db::Value("1"), db::Value("a.jpg"), db::Value("One")},
                      {db::Value("2"), db::Value("b.jpg"), db::Value()},
                      {db::Value(), db::Value("a.jpg"), db::Value("Three")},
                      {db::Value("4"), db::Value("a.jpg"), db::Value("Four's \"best\"")}});
    // With the picture a.jpg, row 2 (b.jpg) is skipped, so three rows are listed and 3 replaces
    // the RECORDCOUNT marker in the rowspan.
    const std::string list =
        pages.BuildBulletList(rs, "<td rowspan=<!--@@key RECORDCOUNT-->>", "TKEY", "tpimages", "a.jpg");
    // A row without a number lists its description unlinked, in the cell of the links.
    EXPECT_EQ(list, "<td rowspan=3><tbody>\r\n" + Bullet("TKEY", "1", "One") + "<tr><td>&#149;<td>\tThree\r\n" +
                        Bullet("TKEY", "4", "Four's \"best\""));
    // The cursor is set to waiting while the list is built and cleared afterwards.
    EXPECT_THAT(machine.cursor.history, ElementsAre(true, false));  // the hourglass while the list is built
    rs.moveFirst();
    // ALLIMAGES lists every picture. A Null description leaves " V-2 " followed by </a>, with no
    // tab.
    const std::string all = pages.BuildBulletList(rs, "", "GKEY", "tpimages", "ALLIMAGES");
    EXPECT_THAT(all, HasSubstr("<a href=\"GKEY 2\"> V-2 </a>\r\n"));
}

// The text a script string stands for (the escapes ScriptString writes).
std::string Unescaped(const std::string& script) {
    // Reverses ScriptString's escapes. \xHH gives one byte, \n \r \t give their control
    // characters, and any other escaped character stands for itself.
    std::string out;
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] != '\\') {
            out += script[i];
            continue;
        }
        const char e = script[++i];
        if (e == 'x') {
            out += static_cast<char>(std::stoi(script.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else if (e == 'u') {
            out += script.substr(i + 1, 4) == "2028" ? "\u2028" : "\u2029";
            i += 4;
        } else {
            out += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
        }
    }
    return out;
}

// A long list: its first hundred rows are the page's own, the others come whole, in their
// groups, in the script that adds them to the list's table once the first screen is drawn; the
// script's text holds nothing that could end it early.
TEST_F(VariationsTest, ALongListsRowsAfterTheFirstHundredComeInAScript) {
    std::vector<std::vector<db::Value>> rows;
    std::string whole;
    for (int n = 1; n <= 250; ++n) {
        // Row 150 holds text that would end the script, open a comment, or break a script string
        // if it were written unescaped.
        const std::string desc = n == 150 ? "</script><!--<script> \"it\" & \xE2\x80\xA8" : "Item " + std::to_string(n);
        rows.push_back({db::Value(std::to_string(n)), db::Value("a.jpg"), db::Value(desc)});
        // A new <tbody> opens at n = 1, 101 and 201, so the 250 rows fall into groups of 100, 100
        // and 50.
        if ((n - 1) % 100 == 0) whole += "<tbody>\r\n";
        whole += Bullet("GKEY", std::to_string(n), desc);
    }
    db::Recordset rs({"ITEM_NUMBER", "IMAGE", "SIM_PROD_DESC"}, rows);
    const std::string list = pages.BuildBulletList(rs, "<!--@@key RECORDCOUNT-->", "GKEY", "tpimages", "ALLIMAGES");

    const std::string head = "</tbody><script>(function(){var t=document.currentScript.parentNode,rows=\"";
    const std::size_t script = list.find(head);
    ASSERT_NE(script, std::string::npos) << list.substr(0, 300);
    const std::size_t first = whole.find("<tbody>", 1);
    // Before the script come the count 250 in place of the marker and the first group of one
    // hundred rows.
    EXPECT_EQ(list.substr(0, script), "250" + whole.substr(0, first));
    const std::size_t from = script + head.size(), to = list.find('"', from);
    ASSERT_NE(to, std::string::npos);
    EXPECT_EQ(Unescaped(list.substr(from, to - from)), whole.substr(first));
    // The only </script> is the one closing the script, so row 150's text cannot end it early.
    EXPECT_EQ(list.find("</script>"), list.rfind("</script>")) << "the script ends only once";
    EXPECT_EQ(list.find("<!--", script), std::string::npos);
    EXPECT_THAT(list, ::testing::EndsWith("</script>"));
}

TEST_F(VariationsTest, AnEmptySetGivesNoList) {
    db::Recordset empty({"ITEM_NUMBER", "IMAGE", "SIM_PROD_DESC"}, {});
    // An empty set returns an empty string, dropping even the template text "kept", and leaves the
    // cursor not waiting.
    EXPECT_EQ(pages.BuildBulletList(empty, "kept", "GKEY", "tpimages", "ALLIMAGES"), "");
    EXPECT_FALSE(machine.cursor.waiting);
}

TEST_F(VariationsTest, AProductWithoutVariationsIsToldAndShowsNoPage) {
    Item(ItemOf("3402").t1("Toilet"));
    Open();
    Build("/www/VKEY 3402");
    EXPECT_THAT(Messages(), ElementsAre("The product V-3402 has no variations."));
    // When nothing is found there is no page, no temporary page and no navigation, only the
    // message.
    EXPECT_FALSE(Exists("varTemp1.html"));
    EXPECT_THAT(f.pages().TempPages(), IsEmpty());
    EXPECT_THAT(Navigations(), IsEmpty());
}

TEST_F(VariationsTest, AnUnknownProductIsToldAndShowsNoPage) {
    Open();
    Build("/www/VKEY <b>9999</b>");
    // The message repeats the number exactly as it appeared in the address, markup included.
    EXPECT_THAT(Messages(), ElementsAre("The product V-<b>9999</b> is not in the catalogue."));
    EXPECT_THAT(f.pages().TempPages(), IsEmpty());
}

TEST_F(VariationsTest, TheLinkArgumentIsEscapedInTheTitle) {
    Item(ItemOf("A&B").t1("Odd"));
    Variations("A&B", "", 1);
    Open();
    // The number from the address appears escaped in the title, so & is written as &amp;.
    EXPECT_EQ(Part(Build("/www/VKEY A&B"), "TITLE"), "Variations for V-A&amp;B  Odd ");
}

TEST_F(VariationsTest, PartsAndServiceSkinsThePage) {
    Item(ItemOf("2205").t1("Mireval"));
    Variations("2205", "", 1);
    Open();
    // With parts and service on, the page takes a different background picture.
    InServiceParts(true);
    EXPECT_THAT(Build("/www/VKEY 2205"), HasSubstr("bk_tech4.jpg"));
}

}  // namespace
}  // namespace varnel
