/*
 * Builds the HTML rows of a product thumbnail grid from a recordset. The first BuildThumbnailTable
 * makes one Cell per product through CellMaker, joining rows in a row with the same picture into
 * one run and leaving out group rows of SKEY grids; the second takes one first row per run and the
 * run sizes ready counted. LayOut then writes the cells in turn as a row of pictures, a row of
 * captions and a row of spacers, `columns` cells wide. A run links to its list of options, and a
 * single product links to its page through options.linkKey. Both overloads leave the recordset
 * past its last row.
 */
#include "pages/ThumbnailGrid.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "contracts/LinkHelpers.h"
#include "contracts/LinkProtocol.h"
#include "pages/Html.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

constexpr std::string_view kCrLf = "\r\n";
// Closes one table row and opens the next. LayOut writes it after each full row and once more
// before the final captions.
constexpr std::string_view kRowBreak = "</tr>\r\n<tr>\r\n";
// A list argument's title field when the run's first title is empty.
constexpr std::string_view kNoTitle = "     ";
// The picture of a product that has none.
constexpr std::string_view kNoPicture = "images/nopicture.gif";

// A shared value, so that Field::of can return a reference even for a field the set does not have.
const db::Value kNull;

// One field of the rows, by position (-1: the set has no such field).
struct Field {
    int index;
    // The row must hold more than `index` values whenever index is not negative.
    const db::Value& of(const std::vector<db::Value>& row) const { return index < 0 ? kNull : row[index]; }
};

// One cell of the grid: a single product, or a run of products that stand
// together and share one picture.
struct Cell {
    bool hasPicture = false;
    std::string picture;        // IMAGE of the run's first row
    bool hasNumber = false;
    std::string number;         // ITEM_NUMBER of the run's first row
    std::string description;
    // Starts at 1 for the first row and grows by one for each row joined to it; 2 or more marks a
    // run.
    int size = 1;               // rows in the run
    std::string listArgument;   // the LKEY list argument of a run
};

// Which kind of table row LayOut is writing. It moves Pictures, Captions, Spacers and back to
// Pictures each time a row is full.
enum class Phase { Pictures, Captions, Spacers };

// The picture and the title (kNoTitle when the title is empty), each between kFieldOpen and
// kFieldClose. With a category, the category and kCategoryPresent follow, and also the group id
// when there is one. The suffix comes last.
std::string ListArgument(const Cell& cell, const db::Value& title1, const ThumbnailGridOptions& o,
                         const std::string& suffix, const std::string& category) {
    std::string t = std::string(kFieldOpen) + cell.picture + std::string(kFieldClose) + std::string(kFieldOpen);
    const std::string title = title1.text();
    t += title.empty() ? std::string(kNoTitle) : title;
    t += kFieldClose;
    if (!category.empty()) {
        t += std::string(kFieldOpen) + category + std::string(kFieldClose) + std::string(kCategoryPresent) +
             std::string(kFieldClose);
        if (!o.groupId.empty())
            t += std::string(kFieldOpen) + std::string(kGroupIdField) + o.groupId + std::string(kFieldClose);
    }
    return t + suffix;
}

// The two blanks separate the picture from the list argument, the form "LKEY <picture>.jpg  <list
// argument>" that the similar list reads.
std::string LargeRunLink(const Cell& cell) { return "LKEY " + cell.picture + "  " + cell.listArgument; }

// The link of a cell's picture; "" for a single product without a number.
std::string PictureLink(const Cell& cell, const ThumbnailGridOptions& o, bool large) {
    // A large grid links the run's full list argument. A small one links the picture alone, or
    // with optionArgument after a comma: picture "a.jpg" with option "MIREVAL" gives
    // "NKEY%20a.jpg,MIREVAL".
    if (cell.size >= 2) {
        if (large) return LargeRunLink(cell);
        if (o.optionArgument.empty()) return "LKEY%20" + cell.picture;
        return "NKEY%20" + cell.picture + "," + o.optionArgument;
    }
    if (!cell.hasNumber) return {};
    return o.linkKey + "%20" + cell.number;
}

void PictureCell(std::string& out, const Cell& cell, const ThumbnailGridOptions& o, bool large) {
    const std::string link = PictureLink(cell, o, large);
    // A row with a null IMAGE shows kNoPicture instead of a file in pictureFolder.
    const std::string src =
        cell.hasPicture ? o.pictureFolder + "/" + UrlPath(cell.picture) : std::string(kNoPicture);
    out += "<td width=25% valign=\"bottom\" align=\"center\" >";
    if (!link.empty()) out += "<a href=\"" + HtmlAttribute(link) + "\">";
    out += "<img src=\"" + HtmlAttribute(src) + "\" border = \"0\" >";
    if (!link.empty()) out += "</a>";
    out += "</td>";
    out += kCrLf;
}

void CaptionCell(std::string& out, const Cell& cell, bool large, bool finalRow, int pictures) {
    // In a large grid a caption row is only written after a full row of more than three pictures.
    // Wrapping therefore happens there only when the whole grid holds at most three.
    const bool wrap = pictures <= 3;
    if (!large) {
        out += "<td width=25% valign=\"top\" align=\"center\" ><font face=\"Arial\"><big>" + cell.description +
               "</big></font></td>";
    } else if (cell.size < 2) {
        out += "<td width=25% valign=\"top\" align=\"center\" style=\"padding-left: 4px; padding-right: 4px\" >"
               "<font face=\"Arial\"><small><small>";
        // The number is shown with a "V-" before it, above the description.
        if (cell.hasNumber) out += "V-" + cell.number;
        out += "</small></small><br><small><small>";
        out += wrap ? WrapWithBreaks(cell.description) : cell.description;
        out += "</small></small></font></td>";
    } else {
        out += "<td width=25% valign=\"top\" align=\"center\" style=\"padding-left: 4px; padding-right: 4px\" >"
               "<font face=\"Arial\"><small><small>";
        out += finalRow && wrap ? WrapWithBreaks(cell.description) : cell.description;
        // A run's caption repeats the link of its picture, with its size: a run of 5 reads "5
        // Available Options".
        out += "</small></small></font><br><a href=\"" + HtmlAttribute(LargeRunLink(cell)) + "\"><small><small>" +
               std::to_string(cell.size) + " Available Options</small></small></a></font></td>";
    }
    out += kCrLf;
}

}  // namespace

std::string ThumbnailDescription(const db::Value& title1, const db::Value& title2, const db::Value& thumbnailDesc,
                                 const db::Value& dimensions) {
    std::string d;
    // TITLE_2 is added only when it differs from TITLE_1. "Bath", "Bath", "Oval", "60x32" gives
    // "Bath Oval<br>60x32".
    if (!title1.isNull()) {
        d = title1.text();
        if (!title2.isNull() && title2.text() != d) d += " " + title2.text();
    } else if (!title2.isNull()) {
        d = title2.text();
    }
    if (!thumbnailDesc.isNull()) d += " " + thumbnailDesc.text();
    if (!dimensions.isNull()) d += "<br>" + dimensions.text();
    return d;
}

namespace {

// What a grid's cells are made from: the fields of the rows and the texts of the options.
struct CellMaker {
    // The suffix is the trimmed listSuffix, wrapped and closed; it stays empty when listSuffix is
    // empty. The category falls back to fallbackCategory. ITEM_TYPE is looked up only for SKEY
    // grids, so other grids read -1 there.
    CellMaker(const db::Recordset& rs, const ThumbnailGridOptions& o)
        : options(o),
          suffix(o.listSuffix.empty() ? std::string()
                                      : std::string(kSuffixOpen) + Trim(o.listSuffix) + std::string(kSuffixClose) +
                                            std::string(kFieldClose)),
          category(o.category.empty() ? o.fallbackCategory : o.category),
          number{rs.fieldIndex("ITEM_NUMBER")},
          image{rs.fieldIndex("IMAGE")},
          title1{rs.fieldIndex("TITLE_1")},
          title2{rs.fieldIndex("TITLE_2")},
          thumbnailDesc{rs.fieldIndex("THUMBNAIL_DESC")},
          dimensions{rs.fieldIndex("DIMENSIONS")},
          itemType{o.linkKey == "SKEY" ? rs.fieldIndex("ITEM_TYPE") : -1} {}

    // A group row of an SKEY grid, which the grid leaves out.
    bool LeftOut(const std::vector<db::Value>& row) const {
        const db::Value& type = itemType.of(row);
        return type.isText() && type.text() == "Group";
    }
    // The cell whose first row is `row`.
    Cell Make(const std::vector<db::Value>& row) const {
        Cell cell;
        const db::Value& picture = image.of(row);
        cell.hasPicture = !picture.isNull();
        cell.picture = picture.text();
        const db::Value& n = number.of(row);
        cell.hasNumber = !n.isNull();
        cell.number = n.text();
        cell.description =
            ThumbnailDescription(title1.of(row), title2.of(row), thumbnailDesc.of(row), dimensions.of(row));
        return cell;
    }
    // A run's list argument, once its size is known.
    void Finish(Cell& cell, const std::vector<db::Value>& first) const {
        // Only runs get a list argument, taken from the title of the run's first row.
        if (cell.size >= 2) cell.listArgument = ListArgument(cell, title1.of(first), options, suffix, category);
    }

    // Held by reference, so a CellMaker must not outlive the options it was made from.
    const ThumbnailGridOptions& options;
    const std::string suffix;
    const std::string category;
    const Field number, image, title1, title2, thumbnailDesc, dimensions, itemType;
};

// Rows of pictures, captions and spacers in turn; captions and spacers only
// while cells remain, then the last row's captions.
std::string LayOut(const std::vector<Cell>& cells, const ThumbnailGridOptions& options) {
    // Columns are at least 1. More than three make a large grid, with small captions and full run
    // links.
    const int columns = options.columns < 1 ? 1 : options.columns;
    const bool large = columns > 3;
    std::string out = "<tr>\r\n";
    out.reserve(cells.size() * 700 + 64);
    // Holds the cells of the picture row just written, so that the caption rows that follow
    // describe them in the same order.
    std::vector<const Cell*> column(static_cast<std::size_t>(columns), nullptr);
    int c = 0;
    int pictures = 0;
    Phase phase = Phase::Pictures;
    std::size_t next = 0;
    while (next < cells.size()) {
        switch (phase) {
            case Phase::Pictures:
                column[c] = &cells[next++];
                PictureCell(out, *column[c], options, large);
                ++pictures;
                break;
            case Phase::Captions: CaptionCell(out, *column[c], large, false, pictures); break;
            case Phase::Spacers:
                out += "<td width=25% valign=\"bottom\" align=\"center\" height=\"20\" ></td>";
                out += kCrLf;
                break;
        }
        // When the last column is filled, the row closes and the phase advances. Cells are only
        // taken in the Pictures phase, so the loop ends right after a picture, and caption and
        // spacer rows inside the loop are always full.
        if (c == columns - 1) {
            c = 0;
            out += kRowBreak;
            phase = phase == Phase::Pictures ? Phase::Captions : phase == Phase::Captions ? Phase::Spacers
                                                                                           : Phase::Pictures;
        } else {
            ++c;
        }
    }
    out += kRowBreak;
    // With 6 cells and 4 columns, the loop ends with c = 2, so the captions of cells 5 and 6
    // follow. With 4 cells, c is 0 again and all 4 are captioned. With no cells, none are.
    const int last = c > 0 ? c : (pictures > 0 ? columns : 0);
    for (int k = 0; k < last; ++k) CaptionCell(out, *column[k], large, true, pictures);
    out += "</tr>\r\n";
    return out;
}

}  // namespace

std::string BuildThumbnailTable(db::Recordset& rs, const ThumbnailGridOptions& options) {
    const CellMaker maker(rs, options);
    // The cells: group rows of SKEY grids left out, rows that follow each
    // other (over left-out rows) with the same picture joined into one.
    std::vector<Cell> cells;
    const long count = rs.recordCount();
    // The first row of the run being built. Finish needs it once the run's size can no longer
    // grow.
    const std::vector<db::Value>* runFirst = nullptr;
    for (long i = 0; i < count; ++i) {
        const std::vector<db::Value>& row = rs.row(i);
        if (maker.LeftOut(row)) continue;
        const db::Value& picture = maker.image.of(row);
        // Only rows that both have a picture with the same text are joined; a null picture always
        // starts a new cell. Left-out rows do not break a run. IMAGE values a, a, b give a run of
        // 2 and a single b.
        if (!cells.empty() && cells.back().hasPicture && !picture.isNull() && picture.text() == cells.back().picture) {
            ++cells.back().size;
            continue;
        }
        // The cell before is finished only now, because its size is final only when a different
        // picture starts a new cell.
        if (runFirst) maker.Finish(cells.back(), *runFirst);
        cells.push_back(maker.Make(row));
        runFirst = &row;
    }
    if (runFirst) maker.Finish(cells.back(), *runFirst);
    rs.setPosition(count);
    return LayOut(cells, options);
}

std::string BuildThumbnailTable(db::Recordset& firstRows, const std::vector<std::uint32_t>& sizes,
                                const ThumbnailGridOptions& options) {
    const CellMaker maker(firstRows, options);
    std::vector<Cell> cells;
    // Rows and sizes are paired by position, up to the shorter of the two. No rows are joined or
    // left out here.
    const long count = std::min(firstRows.recordCount(), static_cast<long>(sizes.size()));
    for (long i = 0; i < count; ++i) {
        const std::vector<db::Value>& row = firstRows.row(i);
        cells.push_back(maker.Make(row));
        // The size comes from the caller as it is; a value of 2 or more makes the cell a run with
        // its own list argument.
        cells.back().size = static_cast<int>(sizes[static_cast<std::size_t>(i)]);
        maker.Finish(cells.back(), row);
    }
    firstRows.setPosition(firstRows.recordCount());
    return LayOut(cells, options);
}

}  // namespace varnel
