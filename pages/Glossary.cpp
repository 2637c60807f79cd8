// The glossary: a frame page (glosTemp.html) with the letter buttons on top
// (tglos.html) and the terms of one letter below them (defs.html), each term
// with its explanation and, where there is one, a photograph. The three pages
// have fixed names and are written anew each time; the Parts & Service
// catalogue has frame and top templates of its own.
#include <filesystem>

#include "app/App.h"
#include "contracts/LinkHelpers.h"
#include "contracts/PageBuilderLink.h"
#include "pages/CatalogPages.h"
#include "pages/Html.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

constexpr std::string_view kFramePage = "glosTemp.html";
constexpr std::string_view kTopPage = "tglos.html";
constexpr std::string_view kDefinitionsPage = "defs.html";

// The bottom frame's page as the frame templates name it; it is a static page
// of the data folder.
constexpr std::string_view kBottomFrame = "bottom_frame2.html";

// The Parts & Service introduction above the terms.
constexpr std::string_view kServicePartsLine =
    "<strong>Many terms, such as escutcheon, have a specific meaning in plumbing.  Look up your term here for a "
    "helpful boost in the right direction.</strong><br><br>";

// What a term's photograph is called when it has none.
constexpr std::string_view kUnknownPhoto = "Unknown Photo";

// The terms that start with the letter (ALPHA_SEARCH, in its order).
db::Recordset Terms(const App& app, const std::string& letter) {
    db::QueryDef q = app.dbCatalog.queryDef("ALPHA_SEARCH");
    q.setParam("Alpha Letter", letter);
    return q.openSnapshot();
}

// One table row of the definitions page.
std::string TermRow(const std::vector<db::Value>& row, int name, int explanation, int photo) {
    const std::string term = Trim(row[static_cast<std::size_t>(name)].text());
    const db::Value& photoName = row[static_cast<std::size_t>(photo)];
    const std::string picture = Trim(photoName.text());
    std::string out = "<tr><td valign=\"top\"><strong><big>" + term + "</big><br></strong>" +
                      row[static_cast<std::size_t>(explanation)].text() +
                      "<p>&nbsp;</td><td width=\"10\" valign=\"top\"></td><td valign=\"top\">";
    if (!photoName.isNull() && !picture.empty() && picture != kUnknownPhoto)
        out += "<img src=\"" + HtmlAttribute("pimages/" + UrlPath(picture)) + "\" alt=\"" + HtmlAttribute(term) +
               "\" width=\"150\"><p>&nbsp;";
    out += "</td></tr>\r\n";
    return out;
}

}  // namespace

PageShown CatalogPages::CreateGlossaryFrame() {
    const bool written = gen_.Attempt([&] {
        CreateGlossaryTop();

        const bool serviceParts = form_.Nav().ServicePartsMode();
        std::string frame = gen_.ReadTemplate(serviceParts ? "SP_TGlossaryFrame.html" : "TGlossaryFrame.html");
        PageGenerator::Fill(frame, "TGLOSSARY",
                            "<frame name=\"top\" scrolling=\"auto\" target=\"top\" src=\"" +
                                HtmlAttribute(gen_.PageUrl(kTopPage)) + "\" marginwidth=\"0\" marginheight = \"0\" >");
        PageGenerator::Fill(frame, "MGLOSSARY",
                            "<frame name=\"left\" src=\"" + HtmlAttribute(gen_.PageUrl(kDefinitionsPage)) +
                                "\" scrolling=\"auto\" noresize target=\"middle\">");
        ReplaceAll(frame, kBottomFrame,
                   HtmlAttribute(gen_.DataUrl() + "/www/" + (serviceParts ? "SP_" : "") + std::string(kBottomFrame)));
        gen_.PublishFixed(std::string(kFramePage), frame, false);

        // The definitions frame's first version, without terms.
        std::string definitions = gen_.ReadTemplate("TGlossaryMid.html");
        gen_.FillBase(definitions);
        gen_.ApplySkin(definitions);
        gen_.PublishFixed(std::string(kDefinitionsPage), definitions, false);
    });
    if (!written) return {};
    gen_.Show(std::string(kFramePage));
    return CreateDefinitions("a");
}

void CatalogPages::CreateGlossaryTop() {
    std::string page = gen_.ReadTemplate(form_.Nav().ServicePartsMode() ? "SP_TGlossaryTop.html" : "TGlossaryTop.html");
    std::string letters;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string l(1, letter);
        const bool hasTerms = !Terms(app_, l).eof();
        // A letter without terms shows its greyed button, without a link.
        const std::string picture = "<img src=\"images/Gloss" + l + (hasTerms ? "" : "g") +
                                    ".GIF\" alt=\"Lookup glossary terms starting with " + l +
                                    "\" border=\"0\" WIDTH=\"23\" HEIGHT=\"25\">";
        letters += hasTerms ? "<a href=\"LOOKUP%20" + l + "\">" + picture + "</a>" : picture;
    }
    gen_.FillBase(page);
    PageGenerator::Fill(page, "ALPHA", letters);
    gen_.PublishFixed(std::string(kTopPage), page, false);
}

PageShown CatalogPages::CreateDefinitions(const std::string& letters) {
    gen_.Attempt([&] {
        const std::string letter = letters.substr(0, 1);
        std::string page = gen_.ReadTemplate("TGlossaryMid.html");
        if (form_.Nav().ServicePartsMode()) PageGenerator::Fill(page, "SPLINE", kServicePartsLine);
        gen_.FillBase(page);

        const db::Recordset terms = Terms(app_, letter);
        const int name = terms.fieldIndex("NAME"), explanation = terms.fieldIndex("EXPLANATION"),
                  photo = terms.fieldIndex("PHOTONAME");
        if (name < 0 || explanation < 0 || photo < 0) throw db::DbError("Item not found in this collection.");
        std::string rows;
        for (long r = 0; r < terms.recordCount(); ++r) rows += TermRow(terms.row(r), name, explanation, photo);
        PageGenerator::Fill(page, "DEFS", rows);
        gen_.ApplySkin(page);

        // The frame page is asked for as "glostemp.html"; the resolver finds
        // the page of that name in whatever letter case it was written.
        gen_.WriteFixedPage(std::string(kDefinitionsPage), page);
        gen_.pages().RegisterFixedTempPage(std::string(kDefinitionsPage));
        const std::string frame = std::filesystem::path(app_.paths.InstallPath("glostemp.html")).filename().string();
        gen_.Show(frame.empty() ? std::string(kFramePage) : frame);
    });
    return {};
}

}  // namespace varnel
