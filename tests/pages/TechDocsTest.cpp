// The technical-documents page: the product found for a model number, its picture and
// descriptions, the documents each catalogue lists, and the Parts & Service outcomes (a note,
// the related-parts note, one document opened at once).
#include <filesystem>

#include "tests/pages/ResultPagesFixture.h"

namespace varnel {
namespace {

// Fixture for the technical-documents page. It registers document types and products in either
// catalogue, runs CreateTechDocs on a "TKEY" link, and reads the document links back out of the
// written page.
class TechDocsTest : public ResultPagesTest {
protected:
    // The link texts of the document types, in both catalogues.
    void Types(bool service) {
        // Each id is paired with the link text the page shows for that type. 69822 is the one id
        // above 16 bits; the tests use it to check that an id is read whole and is not taken for a
        // service type.
        const std::pair<int, const char*> types[] = {
            {1501, "Specification Sheet"}, {1506, "Installation Guide"}, {2786, "Service Parts List"},
            {3196, "Seat Parts"},          {4286, "Cartridge"},          {4291, "Handle"},
            {4296, "Spout"},               {4301, "Drain"},              {4376, "Mounting"},
            {69822, "Archive"},
        };
        // Each type is registered in the catalogue chosen by service. The tests pass the same flag
        // to Product, so the keywords and their types end up in one catalogue.
        for (const auto& [id, shown] : types) DocumentType(id, shown, service);
    }
    // Creates one product and returns its id. The category goes in under keyword type 1146. Each
    // document becomes a keyword of its own type, with the file name as its value, in the order
    // given.
    long long Product(const std::string& number, const std::string& category, bool service,
                      const std::vector<std::pair<int, std::string>>& docs, demo::Text image = std::nullopt) {
        // Both title texts are "Aldine". The first test relies on this to see the case where the
        // second title repeats the first.
        const long long id =
            Item({number, "Aldine", "Aldine", std::string("Vitreous china"), image, demo::kRootVar, 0, std::nullopt,
                  std::string("White")},
                 service);
        Keyword(id, 1146, category, service);
        // The sequence restarts for every product and is pre-incremented, so the first document
        // gets 1. The listed order on the page follows the order of docs, duplicates included.
        int seq = 0;
        for (const auto& [type, file] : docs) Keyword(id, type, file, service, ++seq);
        return id;
    }
    // The returned value is not kept. The tests look at written pages, navigations and messages
    // only after Run.
    void Show(const std::string& link) {
        std::string address = "/www/" + link;
        pages.CreateTechDocs(address);
        Run();
    }
    // The document links of the page: "<file>|<text>".
    static std::vector<std::string> Documents(const std::string& page) {
        // The OnMouseOver attribute is optional because only Parts & Service pages carry it. Group
        // 1 is the file after /www/pdfs/ and group 2 the link text. For example,
        // href=".../www/pdfs/3402.pdf">Specification Sheet</a> yields "3402.pdf|Specification
        // Sheet".
        static const std::regex link(R"re(<a (?:OnMouseOver="[^"]*" )?href="[^"]*/www/pdfs/([^"]*)">([^<]*)</a>)re");
        std::vector<std::string> out;
        for (std::sregex_iterator it(page.begin(), page.end(), link), end; it != end; ++it)
            out.push_back(std::string((*it)[1]) + "|" + std::string((*it)[2]));
        return out;
    }
};

// Of the five documents, 4286 is a service type and is left out of the list. The duplicate 1506 is
// listed twice.
TEST_F(TechDocsTest, TheProductCatalogueListsEveryDocumentButTheServicePartsOnes) {
    Types(false);
    Product("3402", "TOILETS", false,
            {{1501, "3402.pdf"}, {1506, "3402_install.pdf"}, {1506, "3402_install.pdf"}, {4286, "3402_Parts.pdf"},
             {69822, "3402_Archive.pdf"}});
    OpenCatalogue();
    Show("TKEY 3402");

    ASSERT_TRUE(Exists("techdoc1.html"));
    const std::string page = Page("techdoc1.html");
    // Repeated documents are listed again; a type beyond 16 bits is read whole (no service type).
    EXPECT_THAT(Documents(page), ElementsAre("3402.pdf|Specification Sheet", "3402_install.pdf|Installation Guide",
                                             "3402_install.pdf|Installation Guide", "3402_Archive.pdf|Archive"));
    EXPECT_THAT(page, HasSubstr("<a href=\"" + Cd() + "/www/pdfs/3402.pdf\">Specification Sheet</a><br><br>"));
    EXPECT_THAT(page, HasSubstr("V-3402</div>"));
    // DESC2 is empty when TITLE_2 is TITLE_1; DESC3 is the thumbnail and similar-product texts.
    EXPECT_THAT(page, HasSubstr("<b> Aldine</b><br> Vitreous china White</div>"));
    // No image was given to Product, yet the page shows pimages/V3402.jpg, a name made from "V"
    // and the model number.
    EXPECT_THAT(page, HasSubstr("<a class=\"picture\"><img src=\"" + Cd() + "/www/pimages/V3402.jpg\" border=\"1\"></a>"));
    // In the product catalogue the PARTINFO marker is left unfilled and no swap script is written.
    EXPECT_THAT(page, HasSubstr("<!--@@key PARTINFO-->"));
    EXPECT_THAT(page, Not(HasSubstr("function swap")));
    EXPECT_THAT(page, HasSubstr("VarnelStoneTile.jpg"));

    EXPECT_THAT(f.pages().TempPages(), ElementsAre("techdoc1.html"));
    // The documents page registers no recordset, so none is current after it is shown.
    EXPECT_FALSE(f.pages().CurrentPageRecordset());
    EXPECT_THAT(Navigations(), ElementsAre(Hd("techdoc1.html")));

    // The next visit rewrites the same page.
    Show("TKEY 3402");
    EXPECT_THAT(f.pages().TempPages(), ElementsAre("techdoc1.html"));
}

// partNumber is the number expected after "V-" on the page. picture says whether any pimages
// address appears.
struct ResolveCase {
    const char* link;
    const char* partNumber;
    bool picture;
};

class TechDocsResolveTest : public TechDocsTest, public ::testing::WithParamInterface<ResolveCase> {};

// 3402 and 34021 both begin with "340", so the prefix case has two candidates; the expected one is
// 3402. 34021 has no documents, so it only competes in the lookup.
TEST_P(TechDocsResolveTest, FindsTheProductOfAModelNumber) {
    Types(false);
    Product("3402", "TOILETS", false, {{1501, "3402.pdf"}});
    Product("34021", "TOILETS", false, {});
    OpenCatalogue();
    Show(GetParam().link);
    const std::string page = Page("techdoc1.html");
    EXPECT_THAT(page, HasSubstr(std::string("V-") + GetParam().partNumber + "</div>"));
    // A picture address appears only when the link resolved to a known product.
    EXPECT_EQ(page.find("/www/pimages/") != std::string::npos, GetParam().picture);
}

// The "<b>" case checks that the typed number is written HTML-escaped when no product matches.
INSTANTIATE_TEST_SUITE_P(Cases, TechDocsResolveTest,
                         ::testing::Values(ResolveCase{"TKEY 3402", "3402", true},
                                           // The first product whose number begins so.
                                           ResolveCase{"TKEY 340", "3402", true},
                                           // A colour suffix nobody knows: the number before the dash.
                                           ResolveCase{"TKEY 3402-0", "3402", true},
                                           ResolveCase{"TKEY 34021-47", "34021", true},
                                           // Unknown: the page all the same, without a picture.
                                           ResolveCase{"TKEY 5555-1", "5555", false},
                                           ResolveCase{"TKEY <b>", "&lt;b&gt;", false}));

// An empty number gives the message and its title, and nothing is navigated to.
TEST_F(TechDocsTest, AnEmptyModelNumberIsToldAndShowsNothing) {
    OpenCatalogue();
    Show("TKEY ");
    EXPECT_THAT(Messages(), ElementsAre("Model No does not exist."));
    EXPECT_THAT(MessageTitles(), ElementsAre("Varnel CD"));
    EXPECT_THAT(Navigations(), IsEmpty());
}

TEST_F(TechDocsTest, TheTemplateIsFoundThroughTheResolver) {
    // The builders name it "TTecdocs.html " with a trailing blank; a copy in other letters serves.
    std::filesystem::rename(fx.dataFolder() + "/www/TTecdocs.html", fx.dataFolder() + "/www/ttecdocs.HTML");
    Types(false);
    Product("3402", "TOILETS", false, {{1501, "3402.pdf"}});
    OpenCatalogue();
    Show("TKEY 3402");
    EXPECT_TRUE(Exists("techdoc1.html"));
    EXPECT_THAT(Messages(), IsEmpty());
}

// ------------------------------------------------------------------ Parts & Service

struct ServiceCase {
    const char* number;
    const char* category;
    std::vector<std::pair<int, std::string>> docs;
    std::vector<std::string> listed;  // "<file>|<text>"; one entry and no page: opened at once
    const char* note;                 // the PARTINFO text; "" when the marker stays
};

class ServicePartsDocsTest : public TechDocsTest, public ::testing::WithParamInterface<ServiceCase> {};

// With exactly one distinct service document, the browser goes straight to the PDF and no page is
// written or registered. Otherwise the page lists the documents and either fills PARTINFO with the
// note or leaves the marker.
TEST_P(ServicePartsDocsTest, ListsTheServiceDocumentsOnceEach) {
    const ServiceCase& c = GetParam();
    Types(true);
    Product(c.number, c.category, true, c.docs);
    OpenServiceParts();
    Show(std::string("TKEY ") + c.number);

    // Only a one-entry list means opening at once. An empty list still takes the page path, where
    // the "no service parts page" note is expected.
    if (c.listed.size() == 1) {
        // The expected navigation uses only the file part, the text before '|'.
        const std::string file = c.listed[0].substr(0, c.listed[0].find('|'));
        EXPECT_THAT(Navigations(), ElementsAre(Cd() + "/www/pdfs/" + file));
        EXPECT_FALSE(Exists("techdoc1.html"));
        EXPECT_THAT(f.pages().TempPages(), IsEmpty());
        return;
    }
    ASSERT_TRUE(Exists("techdoc1.html"));
    const std::string page = Page("techdoc1.html");
    EXPECT_THAT(Documents(page), ::testing::ElementsAreArray(c.listed));
    if (*c.note)
        EXPECT_THAT(page, HasSubstr(std::string("<div class=\"partinfo\">") + c.note + "</div>"));
    else
        EXPECT_THAT(page, HasSubstr("<!--@@key PARTINFO-->"));
}

// The fixture cases show how categories are compared. "lavatories" and "Lavatories " with one
// trailing blank get the related-parts note; "Lavatories  " with two trailing blanks does not, and
// its marker stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServicePartsDocsTest,
    ::testing::Values(
        // Only the service documents; a document whose name holds another's is its own.
        ServiceCase{"7201", "KITCHEN SINK FAUCETS",
                    {{1501, "7201.pdf"}, {4286, "7201_Cartridge.pdf"}, {4291, "Cartridge.pdf"}, {4296, "7201_Spout.pdf"}},
                    {"7201_Cartridge.pdf|Cartridge", "Cartridge.pdf|Handle", "7201_Spout.pdf|Spout"}, ""},
        ServiceCase{"7202", "KITCHEN SINK FAUCETS", {{4286, "xa.pdf"}, {4291, "a.pdf"}}, {"xa.pdf|Cartridge", "a.pdf|Handle"}, ""},
        // One document, twice: opened at once.
        ServiceCase{"4601", "TOILET SEATS", {{3196, "4601_SeatParts.pdf"}, {3196, "4601_SeatParts.pdf"}},
                    {"4601_SeatParts.pdf|Seat Parts"}, ""},
        // A type beyond 16 bits is no service type.
        ServiceCase{"4603", "TOILET SEATS", {{3196, "4603_SeatParts.pdf"}, {69822, "4603_Archive.pdf"}},
                    {"4603_SeatParts.pdf|Seat Parts"}, ""},
        // None.
        ServiceCase{"4602", "TOILET SEATS", {{1501, "4602.pdf"}}, {},
                    "We don't have a service parts page for this product at this time."},
        // Fixtures: the parts listed are related parts (categories compared in capitals).
        ServiceCase{"6201", "UTILITY SINKS", {{4301, "6201_Drain.pdf"}, {4376, "6201_Mounting.pdf"}},
                    {"6201_Drain.pdf|Drain", "6201_Mounting.pdf|Mounting"},
                    "There are no available service parts for the selected product, the service parts listed are "
                    "for 'Related Service Parts'."},
        ServiceCase{"2202", "lavatories", {{4301, "2202_Drain.pdf"}, {4376, "2202_Mounting.pdf"}},
                    {"2202_Drain.pdf|Drain", "2202_Mounting.pdf|Mounting"},
                    "There are no available service parts for the selected product, the service parts listed are "
                    "for 'Related Service Parts'."},
        ServiceCase{"2221", "Lavatories ", {{4301, "2221_Drain.pdf"}, {4376, "2221_Mounting.pdf"}},
                    {"2221_Drain.pdf|Drain", "2221_Mounting.pdf|Mounting"},
                    "There are no available service parts for the selected product, the service parts listed are "
                    "for 'Related Service Parts'."},
        ServiceCase{"2222", "Lavatories  ", {{4301, "2222_Drain.pdf"}, {4376, "2222_Mounting.pdf"}},
                    {"2222_Drain.pdf|Drain", "2222_Mounting.pdf|Mounting"}, ""}));

// The preview thumbnail address is the PDF name lower-cased with .gif in place of .pdf, under
// Serviceparts/pdfthumbnails, so 7201_Cartridge.PDF becomes 7201_cartridge.gif.
TEST_F(TechDocsTest, PartsAndServiceShowsEachDocumentsThumbnailInThePreview) {
    Types(true);
    Product("7201", "KITCHEN SINK FAUCETS", true, {{4286, "7201_Cartridge.PDF"}, {4291, "Cartridge.pdf"}});
    OpenServiceParts();
    Show("TKEY 7201");
    const std::string page = Page("techdoc1.html");
    const std::string cd = Cd();
    // swap(2, ...) addresses document.images[2], counted from zero, which is the preview image
    // checked at the end of the test.
    EXPECT_THAT(page, HasSubstr("<a OnMouseOver=\"swap(2,'" + cd +
                                "/www/Serviceparts/pdfthumbnails/7201_cartridge.gif');\" href=\"" + cd +
                                "/www/pdfs/7201_Cartridge.PDF\">Cartridge</a><br>"));
    EXPECT_THAT(page, HasSubstr("<img OnMouseOver=\"swap(2,'" + cd + "/www/pimages/V7201.jpg');\" id=\"V7201_jpg\" src=\"" +
                                cd + "/www/pimages/V7201.jpg\" border=\"1\"></a>"));
    // The swap script stands before the body; the page wears the Parts & Service skin.
    EXPECT_THAT(page, HasSubstr("//--></script>\r\n<body  class=\"generated documents\""));
    EXPECT_THAT(page, HasSubstr("function swap(img,isrc) {\r\n if (!document.images) return;\r\n"));
    EXPECT_THAT(page, HasSubstr("bk_tech4.jpg"));
    EXPECT_THAT(page, HasSubstr("SP_SheerlineSmall.gif\" WIDTH=\"203\" HEIGHT=\"69\""));
    // The preview is the page's third picture: the logo, the product, the preview.
    const std::size_t logo = page.find("<img src=\"images/SP_SheerlineSmall.gif");
    const std::size_t product = page.find("<img OnMouseOver");
    const std::size_t preview = page.find("<img src=\"images/DocPreview.gif");
    EXPECT_LT(logo, product);
    EXPECT_LT(product, preview);
    // The first <img> after the product picture must be the preview. Any image written between
    // them would shift the index that swap(2, ...) addresses.
    EXPECT_EQ(page.find("<img", product + 1), preview);
}

// html holds "CD" wherever the data folder's address goes, and the test replaces it before
// matching.
struct PictureCase {
    const char* image;  // nullptr: the product is unknown
    const char* html;   // with CD for the data folder's address
};

class ServicePartsPictureTest : public TechDocsTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(ServicePartsPictureTest, ThePictureOfTheProduct) {
    Types(true);
    if (GetParam().image)
        Product("7201", "KITCHEN SINK FAUCETS", true, {{4286, "a.pdf"}, {4291, "b.pdf"}}, std::string(GetParam().image));
    OpenServiceParts();
    Show("TKEY 7201");
    std::string expected = GetParam().html;
    // Each "CD" placeholder is replaced by the data folder's address, so the expected text matches
    // the absolute paths the page writes.
    for (std::size_t p = expected.find("CD"); p != std::string::npos; p = expected.find("CD", p + 1))
        expected.replace(p, 2, Cd());
    EXPECT_THAT(Page("techdoc1.html"), HasSubstr(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServicePartsPictureTest,
    ::testing::Values(
        PictureCase{"x.gif", "<img OnMouseOver=\"swap(2,'CD/www/pimages/x_gif');\" id=\"x_gif\" src=\"CD/www/pimages/x.gif\""},
        PictureCase{"it's.jpg",
                    "<img OnMouseOver=\"swap(2,'CD/www/pimages/it%27s.jpg');\" id=\"it&#39;s_jpg\" src=\"CD/www/pimages/it%27s.jpg\""},
        PictureCase{nullptr,
                    "<form name=\"thumbnail\"><img OnMouseOver=\"swap(2,'CD/www/pimages/Default.jpg');\" "
                    "id=\"Default_jpg\" src=\"CD/www/pimages/default.jpg\" border=\"1\"></a></form>"}));

}  // namespace
}  // namespace varnel
