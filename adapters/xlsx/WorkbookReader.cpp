// Reading a workbook: the zip's parts through libarchive, each part's XML
// through pugixml, into a report sheet.
#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

#include "adapters/xlsx/XlsxWorkbooks.h"

namespace varnel {

namespace {

// No report template comes near this for all the parts it reads together; a
// larger one is no template.
constexpr la_int64_t kMaxReadSize = 32LL * 1024 * 1024;

using Parts = std::map<std::string, std::string>;

// Every failure in reading ends here as a ReportError naming the file.
[[noreturn]] void Refuse(const std::string& path, const std::string& what) {
    throw ReportError("The workbook " + path + " cannot be used as a report: " + what);
}

// The parts of the zip named in `wanted`, by name; every other part is passed
// over unread. `budget` is what all reads together may still take.
Parts ReadParts(const std::string& path, const std::vector<std::string>& wanted, la_int64_t& budget) {
    // The archive is freed on every path, including the throws from Refuse.
    std::unique_ptr<archive, decltype(&archive_read_free)> a(archive_read_new(), archive_read_free);
    archive_read_support_format_zip_seekable(a.get());
    if (archive_read_open_filename(a.get(), path.c_str(), 64 * 1024) != ARCHIVE_OK)
        Refuse(path, std::string("it cannot be opened (") + archive_error_string(a.get()) + ").");
    Parts parts;
    archive_entry* entry = nullptr;
    int status;
    while ((status = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
        const char* named = archive_entry_pathname(entry);
        const std::string name = named ? named : "";
        // Only the first entry of each wanted name is read; later entries of that name are
        // skipped.
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() || parts.count(name)) continue;
        // The declared size is checked before reading. The loop below still checks each chunk,
        // since a zip entry may declare no size or a false one.
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > budget)
            Refuse(path, "its part " + name + " is too large.");
        std::string data;
        char buffer[64 * 1024];
        la_ssize_t n;
        while ((n = archive_read_data(a.get(), buffer, sizeof buffer)) > 0) {
            if (n > budget) Refuse(path, "its part " + name + " is too large.");
            // `budget` is shared by both passes of ReadWorkbook: after 1 MiB in the first, 31 MiB
            // remain for the second.
            budget -= n;
            data.append(buffer, static_cast<size_t>(n));
        }
        if (n < 0) Refuse(path, std::string("it is damaged (") + archive_error_string(a.get()) + ").");
        parts[name] = std::move(data);
    }
    // Anything but a clean end of the archive, such as a damaged header, refuses the file.
    if (status != ARCHIVE_EOF) Refuse(path, std::string("it is no workbook (") + archive_error_string(a.get()) + ").");
    return parts;
}

pugi::xml_document ParsePart(const std::string& path, const Parts& parts, const std::string& name, bool required) {
    pugi::xml_document doc;
    const auto it = parts.find(name);
    if (it == parts.end()) {
        if (required) Refuse(path, "it has no part " + name + ".");
        // A missing optional part yields an empty document. Its child lookups give empty nodes, so
        // the callers' loops run zero times.
        return doc;
    }
    const pugi::xml_parse_result r = doc.load_buffer(it->second.data(), it->second.size());
    if (!r) Refuse(path, "its part " + name + " is no valid XML (" + r.description() + ").");
    return doc;
}

// The texts of a string item: its own text or its runs' texts joined.
std::string ItemText(const pugi::xml_node& si) {
    std::string text;
    // Children other than plain text and runs add nothing to the text.
    for (pugi::xml_node n : si.children()) {
        if (std::string_view(n.name()) == "t") text += n.text().get();
        else if (std::string_view(n.name()) == "r") text += n.child("t").text().get();
    }
    return text;
}

std::uint32_t Rgb(const pugi::xml_node& color, std::uint32_t fallback) {
    const char* rgb = color.attribute("rgb").value();
    if (!*rgb) return fallback;
    // The mask keeps the low 24 bits, so an ARGB value "FF112233" gives 0x112233.
    return static_cast<std::uint32_t>(std::strtoul(rgb, nullptr, 16) & 0xFFFFFF);
}

BorderLine Line(const pugi::xml_node& side) {
    static const std::map<std::string_view, BorderLine> kLines = {
        {"thin", BorderLine::Thin},           {"hair", BorderLine::Thin},     {"medium", BorderLine::Medium},
        {"thick", BorderLine::Thick},         {"double", BorderLine::Double}, {"dotted", BorderLine::Dotted},
        {"dashed", BorderLine::Dashed},       {"mediumDashed", BorderLine::Dashed},
        {"dashDot", BorderLine::Dashed},      {"mediumDashDot", BorderLine::Dashed},
        {"dashDotDot", BorderLine::Dotted},   {"slantDashDot", BorderLine::Dashed}};
    // A missing side or an unlisted style gives BorderLine::None.
    const auto it = kLines.find(side.attribute("style").value());
    return it == kLines.end() ? BorderLine::None : it->second;
}

// The number formats every workbook knows without naming them.
std::string BuiltInFormat(int id) {
    switch (id) {
        case 1: return "0";
        case 2: return "0.00";
        case 3: return "#,##0";
        case 4: return "#,##0.00";
        case 9: return "0%";
        case 10: return "0.00%";
        case 49: return "@";
        // Any other id, including 0, gives an empty format.
        default: return "";
    }
}

// The cell styles of the workbook, by their index in cellXfs.
std::vector<CellStyle> ReadStyles(const pugi::xml_document& doc) {
    const pugi::xml_node sheet = doc.child("styleSheet");
    std::map<int, std::string> formats;
    for (pugi::xml_node f : sheet.child("numFmts").children("numFmt"))
        formats[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();

    std::vector<CellStyle> fonts;
    for (pugi::xml_node f : sheet.child("fonts").children("font")) {
        CellStyle s;
        if (f.child("name")) s.fontName = f.child("name").attribute("val").value();
        if (f.child("sz")) s.fontSize = f.child("sz").attribute("val").as_double(10);
        // A bare <b/> counts as bold, because a missing val reads as true.
        s.bold = f.child("b") && f.child("b").attribute("val").as_bool(true);
        s.italic = f.child("i") && f.child("i").attribute("val").as_bool(true);
        s.underline = f.child("u") && std::string_view(f.child("u").attribute("val").value()) != "none";
        s.fontColor = Rgb(f.child("color"), 0x000000);
        fonts.push_back(s);
    }
    std::vector<std::optional<std::uint32_t>> fills;
    for (pugi::xml_node f : sheet.child("fills").children("fill")) {
        const pugi::xml_node p = f.child("patternFill");
        if (std::string_view(p.attribute("patternType").value()) == "solid")
            fills.emplace_back(Rgb(p.child("fgColor"), 0xFFFFFF));
        else fills.emplace_back();
    }
    std::vector<CellStyle> borders;
    for (pugi::xml_node b : sheet.child("borders").children("border")) {
        CellStyle s;
        s.left = Line(b.child("left"));
        s.right = Line(b.child("right"));
        s.top = Line(b.child("top"));
        s.bottom = Line(b.child("bottom"));
        borders.push_back(s);
    }

    std::vector<CellStyle> styles;
    for (pugi::xml_node xf : sheet.child("cellXfs").children("xf")) {
        CellStyle s;
        const size_t font = xf.attribute("fontId").as_uint();
        // Out-of-range font, fill or border indices leave those fields at their CellStyle defaults
        // rather than refusing the file.
        if (font < fonts.size()) s = fonts[font];
        const size_t fill = xf.attribute("fillId").as_uint();
        if (fill < fills.size()) s.fill = fills[fill];
        const size_t border = xf.attribute("borderId").as_uint();
        if (border < borders.size()) {
            s.left = borders[border].left;
            s.right = borders[border].right;
            s.top = borders[border].top;
            s.bottom = borders[border].bottom;
        }
        const int format = xf.attribute("numFmtId").as_int();
        // A format the styles part defines under an id wins over the built-in meaning of that id.
        s.numberFormat = formats.count(format) ? formats[format] : BuiltInFormat(format);
        const pugi::xml_node a = xf.child("alignment");
        const std::string_view h = a.attribute("horizontal").value();
        s.align = h == "left" ? HAlign::Left : h == "center" || h == "centerContinuous" ? HAlign::Center
                : h == "right" ? HAlign::Right : HAlign::General;
        const std::string_view v = a.attribute("vertical").value();
        // A missing vertical alignment means bottom.
        s.valign = v == "top" ? VAlign::Top : v == "center" ? VAlign::Center : VAlign::Bottom;
        s.wrap = a.attribute("wrapText").as_bool(false);
        styles.push_back(s);
    }
    return styles;
}

// "AB12" as (12, 28); false when it is no cell reference or lies past the
// sheet's last column (16,384) or row (1,048,576).
bool ParseReference(std::string_view ref, int& row, int& col) {
    constexpr int kLastColumn = 16384, kLastRow = 1048576;
    size_t i = 0;
    col = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') {
        // Column letters count in base 26 with A as 1: for "AB", A gives 1 and B gives 1*26+2 =
        // 28. The check stops "XFE" at 16,385 before it can overflow.
        col = col * 26 + (ref[i++] - 'A' + 1);
        if (col > kLastColumn) return false;
    }
    row = 0;
    const size_t digits = i;
    while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9') {
        row = row * 10 + (ref[i++] - '0');
        if (row > kLastRow) return false;
    }
    // At least one letter and one digit, in that order, and nothing after them. Lowercase letters
    // and a row of 0 are refused.
    return col > 0 && row > 0 && i == ref.size() && i > digits;
}

std::string ResolveTarget(std::string_view base, std::string target) {
    // A target starting with "/" is taken from the zip's root. Any other target is relative to
    // base, so "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml".
    if (!target.empty() && target[0] == '/') return target.substr(1);
    return std::string(base) + target;
}

// The worksheet part of the workbook's only sheet, from the workbook part and its relations.
std::string SheetPart(const std::string& path, const Parts& parts) {
    const pugi::xml_document book = ParsePart(path, parts, "xl/workbook.xml", true);
    const pugi::xml_node sheets = book.child("workbook").child("sheets");
    const auto count = std::distance(sheets.children("sheet").begin(), sheets.children("sheet").end());
    if (count == 0) Refuse(path, "it has no worksheet.");
    if (count > 1) Refuse(path, "it has more than one worksheet.");
    // The sheet's relation id is looked up among the workbook part's relations to find the
    // worksheet part's path.
    const std::string id = sheets.child("sheet").attribute("r:id").value();
    const pugi::xml_document rels = ParsePart(path, parts, "xl/_rels/workbook.xml.rels", true);
    for (pugi::xml_node r : rels.child("Relationships").children("Relationship"))
        if (id == r.attribute("Id").value()) return ResolveTarget("xl/", r.attribute("Target").value());
    // Refuse never returns, so the function needs no final return.
    Refuse(path, "its worksheet cannot be found.");
}

}  // namespace

ReportDocument ReadWorkbook(const std::string& path) {
    // Two passes over the zip: the workbook names its sheet, then the sheet
    // is read with the strings and styles it uses. Nothing else is read.
    la_int64_t budget = kMaxReadSize;
    // The first pass reads only the two parts needed to learn the worksheet's path.
    const std::string sheetName =
        SheetPart(path, ReadParts(path, {"xl/workbook.xml", "xl/_rels/workbook.xml.rels"}, budget));
    const Parts parts = ReadParts(path, {sheetName, "xl/sharedStrings.xml", "xl/styles.xml"}, budget);

    std::vector<std::string> strings;
    const pugi::xml_document shared = ParsePart(path, parts, "xl/sharedStrings.xml", false);
    // Shared strings are numbered by their order here, which is what the cells' "s" values index.
    for (pugi::xml_node si : shared.child("sst").children("si")) strings.push_back(ItemText(si));
    const std::vector<CellStyle> styles = ReadStyles(ParsePart(path, parts, "xl/styles.xml", false));

    const pugi::xml_document doc = ParsePart(path, parts, sheetName, true);
    const pugi::xml_node ws = doc.child("worksheet");
    if (!ws) Refuse(path, "its worksheet is no worksheet.");
    for (const char* unsupported : {"conditionalFormatting", "dataValidations", "drawing", "legacyDrawing", "picture",
                                    "oleObjects", "controls", "tableParts"}) {
        // Worksheets holding any of these features are refused rather than read without them.
        if (ws.child(unsupported)) Refuse(path, std::string("its worksheet holds ") + unsupported + ".");
    }

    ReportDocument sheet;
    for (pugi::xml_node c : ws.child("cols").children("col")) {
        if (!c.attribute("width")) continue;
        // The file holds the width with the cell padding (5 pixels of 7 to a
        // character); the sheet keeps the width in characters as shown.
        const double stored = c.attribute("width").as_double();
        // For example, a stored 10.71 becomes 10.71 - 0.714 = 9.996, which rounds to 10.00.
        const double width = std::round(std::max(0.0, stored - 5.0 / 7.0) * 100.0) / 100.0;
        // Columns past 256 are not set, and a column range whose min is below 1 gets no width at
        // all.
        const int last = std::min(c.attribute("max").as_int(), 256);
        for (int i = c.attribute("min").as_int(); i >= 1 && i <= last; ++i) sheet.SetColumnWidth(i, width);
    }
    for (pugi::xml_node r : ws.child("sheetData").children("row")) {
        const int rowNumber = r.attribute("r").as_int();
        // A height counts only when it is marked custom.
        if (r.attribute("ht") && r.attribute("customHeight").as_bool(false))
            sheet.SetRowHeight(rowNumber, r.attribute("ht").as_double());
        for (pugi::xml_node c : r.children("c")) {
            int row, col;
            const std::string ref = c.attribute("r").value();
            if (!ParseReference(ref, row, col)) Refuse(path, "a cell has no valid reference (\"" + ref + "\").");
            if (c.child("f")) Refuse(path, "cell " + ref + " holds a formula; a report holds texts and numbers only.");
            Cell& cell = sheet.at(row, col);
            const size_t style = c.attribute("s").as_uint();
            // A style index outside the style list leaves the cell's default style.
            if (style < styles.size()) cell.style = styles[style];
            const std::string_view type = c.attribute("t").value();
            const pugi::xml_node v = c.child("v");
            if (type == "s") {
                const size_t index = v.text().as_uint();
                if (index >= strings.size()) Refuse(path, "cell " + ref + " names a text that is missing.");
                cell.value = strings[index];
            } else if (type == "inlineStr") {
                cell.value = ItemText(c.child("is"));
            } else if (type == "str") {
                cell.value = std::string(v.text().get());
            } else if (type.empty() || type == "n") {
                // A number cell without a <v> keeps the value it had, so a cell carrying only a
                // style stays empty.
                if (v) cell.value = v.text().as_double();
            } else {
                Refuse(path, "cell " + ref + " holds a value of type \"" + std::string(type) +
                                 "\"; a report holds texts and numbers only.");
            }
        }
    }
    for (pugi::xml_node m : ws.child("mergeCells").children("mergeCell")) {
        const std::string ref = m.attribute("ref").value();
        const size_t colon = ref.find(':');
        CellRange range;
        // A range needs both ends, as in "A1:C2". A single reference or any bad end refuses the
        // file.
        if (colon == std::string::npos ||
            !ParseReference(std::string_view(ref).substr(0, colon), range.firstRow, range.firstCol) ||
            !ParseReference(std::string_view(ref).substr(colon + 1), range.lastRow, range.lastCol))
            Refuse(path, "a merged range has no valid reference (\"" + ref + "\").");
        sheet.Merge(range);
    }

    const pugi::xml_node margins = ws.child("pageMargins");
    if (margins) {
        // A missing margin keeps the sheet's own default.
        sheet.page.left = margins.attribute("left").as_double(sheet.page.left);
        sheet.page.right = margins.attribute("right").as_double(sheet.page.right);
        sheet.page.top = margins.attribute("top").as_double(sheet.page.top);
        sheet.page.bottom = margins.attribute("bottom").as_double(sheet.page.bottom);
        sheet.page.footerMargin = margins.attribute("footer").as_double(sheet.page.footerMargin);
    }
    const pugi::xml_node setup = ws.child("pageSetup");
    sheet.page.landscape = std::string_view(setup.attribute("orientation").value()) == "landscape";
    const bool fit = ws.child("sheetPr").child("pageSetUpPr").attribute("fitToPage").as_bool(false);
    // Fit to page with no fitToWidth means one page wide; 0 means no fitting.
    sheet.page.fitToWidth = fit ? setup.attribute("fitToWidth").as_int(1) : 0;
    sheet.page.gridlines = ws.child("printOptions").attribute("gridLines").as_bool(false);
    // The odd-page footer is kept as its raw text, codes included.
    sheet.page.footer = ws.child("headerFooter").child("oddFooter").text().get();
    return sheet;
}

}  // namespace varnel
