#include "projects/ProjectReport.h"

#include <optional>

#include "app/App.h"
#include "ports/PdfService.h"
#include "ports/Printer.h"
#include "ports/Reports.h"
#include "app/Acrobat.h"
#include "app/SystemHelpers.h"
#include "contracts/ProjectColumns.h"
#include "toolbox/Money.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

using projectmodel::kGroupSeparator;
using projectmodel::kGroupTotal;
using projectmodel::kHeading;
using projectmodel::kLine;
using projectmodel::kNoPriceNote;
using projectmodel::kProjectTotal;
using projectmodel::kRoomSeparator;
using projectmodel::kRoomTotal;

constexpr int kColumns = kProjectReportColumns;

// A database value as a cell value: Null stays empty, numbers stay numbers.
CellValue AsCell(const db::Value& v) {
    if (v.isNull()) return std::monostate{};
    if (v.isText()) return v.text();
    return v.toDouble();
}

std::string TextOf(const db::Value& v) { return v.isNull() ? std::string() : v.text(); }

double AsNumber(Cents cents) { return static_cast<double>(cents) / 100.0; }

// A price of a priced line as a number, shown as its text reads: with the
// dollar sign when the text has one ("$1,418.85"), else without
// ("1,418.85"). Anything else (a note, "Price Not Found", "0" for no price)
// keeps its text.
void SetPrice(ReportDocument& sheet, int row, int col, const std::string& text) {
    const std::optional<Cents> amount = ParseMoney(text);
    if (!amount) return;
    sheet.SetNumber(row, col, AsNumber(*amount));
    sheet.at(row, col).style.numberFormat = text.find('$') != std::string::npos ? kPriceFormat : kPlainPriceFormat;
}

// The accessory headings by type: one accessory, several.
struct Heading {
    const char* type;
    const char* one;
    const char* several;
};
constexpr Heading kHeadings[] = {
    {"REQ ACC", "Required Accessory", "Required Accessories"},
    {"REC ACC", "Recommended Accessory", "Recommended Accessories"},
    {"OPT ACC", "Optional Accessory", "Optional Accessories"},
};

// The sums of the product group being written.
struct Group {
    db::Value parent = {};
    std::string lastHeaded = {};
    Cents extSum = 0;
    int pricedLines = 0;
    bool anyUnpriced = false;
    std::string notePrice = {};  // the price text of the group's last line without a price
};

class ProjectReportBuilder {
public:
    ProjectReportBuilder(App& app, ReportDocument& sheet, const std::string& project)
        : app_(app), sheet_(sheet), project_(project) {}

    // Writes the lines of every room from row 14; answers the last row.
    // An accessory heading prints on the page of the line under it, a
    // group's total on the page of the group's last line, a room's total on
    // the page of the room's last line, and the project total with the
    // closing lines on the page of the last room's last line and total.
    int Write(const db::Recordset& rooms, db::Recordset firstRoomItems) {
        int row = kFirstLineRow;
        int lastLine = row;
        Cents projectTotal = 0;
        bool projectPriced = true;
        db::Recordset items = std::move(firstRoomItems);
        for (long r = 0; r < rooms.recordCount(); ++r) {
            const std::string room = TextOf(rooms.row(r)[0]);
            if (r > 0) items = RoomItems(room);
            if (items.recordCount() == 0) continue;
            if (r > 0) row += 3;
            Cents roomTotal = 0;
            bool roomPriced = true;
            Group group{items.row(0)[items.fieldIndex(FieldOf(ProjectColumn::Parent))]};
            for (items.moveFirst(); !items.eof(); items.moveNext()) {
                WriteItem(items, row, group);
                const long next = items.position() + 1;
                if (next < items.recordCount()) {
                    const db::Value& nextParent = items.row(next)[items.fieldIndex(FieldOf(ProjectColumn::Parent))];
                    if (!(nextParent == group.parent)) {
                        ++row;
                        EndGroup(row, group, roomPriced);
                        sheet_.KeepTogether(row - 1, row);
                        roomTotal += group.extSum;
                        ++row;
                        CopyModelRow(sheet_, row, kGroupSeparator, kColumns);
                        group = Group{nextParent};
                    }
                }
                ++row;
            }
            lastLine = row - 1;
            EndGroup(row, group, roomPriced);
            ++row;
            CopyModelRow(sheet_, row, kRoomSeparator, kColumns);
            ++row;
            roomTotal += group.extSum;
            WriteTotal(row, kRoomTotal, "Total For " + room + " ", roomTotal, roomPriced);
            sheet_.KeepTogether(lastLine, row);
            projectTotal += roomTotal;
            projectPriced = projectPriced && roomPriced;
        }
        row += 2;
        WriteTotal(row, kProjectTotal, "Project Total ", projectTotal, projectPriced);
        if (!projectPriced) sheet_.SetText(++row, 1, kNotedItemsLine);
        row += 2;
        for (int i = 0; i < 3; ++i) sheet_.SetText(row + i, 1, kDisclaimer[i]);
        sheet_.KeepTogether(lastLine, row + 2);
        return row + 2;
    }

    db::Recordset RoomItems(const std::string& room) const {
        db::QueryDef q = app_.dbProjectFolder.queryDef("QueryProjectNameLocation");
        q.setParam("Name", project_);
        q.setParam("Location Name", room);
        return q.openSnapshot();
    }

private:
    // A product or accessory line at `row` (an accessory heading first, on
    // its own row, when the accessory type changes), and its prices added
    // to the group.
    void WriteItem(const db::Recordset& item, int& row, Group& group) {
        const std::string type = TextOf(item[FieldOf(ProjectColumn::Type)]);
        const std::string ext = TextOf(item[FieldOf(ProjectColumn::ExtPrice)]);
        CellValue extCell = AsCell(item[FieldOf(ProjectColumn::ExtPrice)]);
        CellValue color = AsCell(item[FieldOf(ProjectColumn::Colour)]);
        if (type.empty()) {
            if (ext.find("Note") != std::string::npos) extCell = std::string("**");
        } else {
            if (type != group.lastHeaded) {
                WriteHeading(item, row, type);
                sheet_.KeepTogether(row, row + 1);
                ++row;
                group.lastHeaded = type;
            }
            if (item[FieldOf(ProjectColumn::Colour)].isNull()) color = std::string();
        }
        CopyModelRow(sheet_, row, kLine, kColumns);
        sheet_.FillRow(row, 1,
                       {AsCell(item[FieldOf(ProjectColumn::Room)]), AsCell(item[FieldOf(ProjectColumn::Qty)]),
                        AsCell(item[FieldOf(ProjectColumn::ModelNumber)]), color,
                        AsCell(item[FieldOf(ProjectColumn::Description)]),
                        AsCell(item[FieldOf(ProjectColumn::ListPrice)]), extCell});

        SetQuantity(sheet_, row, 2, TextOf(item[FieldOf(ProjectColumn::Qty)]));
        const db::Value& list = item[FieldOf(ProjectColumn::ListPrice)];
        if (IsUnpriced(TextOf(list), list.isNull())) {
            group.anyUnpriced = true;
            group.notePrice = !TextOf(list).empty() ? TextOf(list) : WithoutCommasAndDollars(ext);
            // A line without a price has no amount: an Ext Price that reads as
            // one ("$0.00", "0") stays empty beside the line's note.
            if (std::holds_alternative<std::string>(extCell) && ParseMoney(std::get<std::string>(extCell)))
                sheet_.SetValue(row, 7, std::monostate{});
        } else {
            ++group.pricedLines;
            group.extSum += ParseMoney(ext).value_or(NumericCents(WithoutCommasAndDollars(ext)));
            SetPrice(sheet_, row, 6, TextOf(list));
            if (std::holds_alternative<std::string>(extCell) && std::get<std::string>(extCell) == ext)
                SetPrice(sheet_, row, 7, ext);
        }
    }

    // The heading above the accessories of one type: singular when the group
    // has exactly one accessory of that type; no text for an unknown type.
    void WriteHeading(const db::Recordset& item, int row, const std::string& type) {
        CopyModelRow(sheet_, row, kHeading, kColumns);
        for (const Heading& h : kHeadings) {
            if (type != h.type) continue;
            db::QueryDef q = app_.dbProjectFolder.queryDef("GetAccessories");
            q.setParam("Location Name", item[FieldOf(ProjectColumn::Room)]);
            q.setParam("Name", project_);
            q.setParam("Parent MNum", item[FieldOf(ProjectColumn::Parent)]);
            q.setParam("Type", type);
            sheet_.SetText(row, 5, q.openSnapshot().recordCount() == 1 ? h.one : h.several);
        }
    }

    // The group's total, or in its place the note when no line of the group
    // has a price. A group with any line without a price leaves the room and
    // the project marked.
    void EndGroup(int row, const Group& group, bool& roomPriced) {
        if (group.pricedLines == 0) {
            CopyModelRow(sheet_, row, kNoPriceNote, kColumns);
            sheet_.FillRow(row, 1, {"", "", "", "", "", group.notePrice + kNoPriceNoteText, ""});
            sheet_.SpreadLabel(row, 1, 5);
        } else {
            CopyModelRow(sheet_, row, kGroupTotal, kColumns);
            sheet_.FillRow(row, 1, {"", "", "", "", "", "", AsNumber(group.extSum)});
        }
        if (group.anyUnpriced) roomPriced = false;
    }

    void WriteTotal(int row, int modelRow, const std::string& caption, Cents total, bool priced) {
        CopyModelRow(sheet_, row, modelRow, kColumns);
        sheet_.FillRow(row, 1, {"", "", "", "", "", caption, AsNumber(total)});
        sheet_.at(row, 7).style.numberFormat = priced ? kTotalFormat : kUnpricedTotalFormat;
        sheet_.SpreadLabel(row, 5, 5);
    }

    App& app_;
    ReportDocument& sheet_;
    const std::string& project_;
};

// A product data sheet's name as the project keeps it: a bare file name
// ending ".pdf", nothing that reaches outside the sheets' folder.
bool IsSheetFileName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != ".." &&
           name.find('\0') == std::string::npos && EndsWith(LCase(name), ".pdf") && name.size() > 4;
}

}  // namespace

BuiltReport BuildProjectReport(App& app, Workbooks& workbooks, const std::string& projectName) {
    BuiltReport out{StartReport(app, workbooks, kProjectReportTemplate), std::nullopt};
    out.sheet.SetText(8, 6, projectName);

    db::QueryDef locations = app.dbProjectFolder.queryDef("GetLocations");
    locations.setParam("Name", projectName);
    const db::Recordset rooms = locations.openSnapshot();
    ProjectReportBuilder builder(app, out.sheet, projectName);
    db::Recordset first;
    if (rooms.recordCount() > 0) first = builder.RoomItems(TextOf(rooms.row(0)[0]));
    if (first.recordCount() == 0) {
        CloseReport(out.sheet, kHeadLastRow, kColumns);
        return out;
    }
    const int last = builder.Write(rooms, std::move(first));
    CloseReport(out.sheet, last, kColumns);
    out.lastRow = last;
    return out;
}

bool PrintProjectReport(App& app, ReportPorts ports, const std::string& projectName, bool printSpecs) {
    if (printSpecs && ports.pdf && ports.pdf->ReaderWindowOpen()) {
        app.dialogs().MsgBox(kAcrobatOpenText, MsgButtons::OK, MsgIcon::Information, kAcrobatOpenTitle);
        return false;
    }
    std::optional<BuiltReport> report =
        TryBuildReport(app, "project report", [&] { return BuildProjectReport(app, *ports.workbooks, projectName); });
    if (!report) return false;
    PrintSettings settings;
    if (!PrintBuiltReport(app, ports, report->sheet, &settings)) return false;
    if (!printSpecs) return true;

    std::vector<std::string> names;
    try {
        db::QueryDef rows = app.dbProjectFolder.queryDef("QueryProjectName");
        rows.setParam("Name", projectName);
        const db::Recordset items = rows.openSnapshot();
        for (long i = 0; i < items.recordCount(); ++i) {
            const db::Value& pdf = items.row(i)[items.fieldIndex(FieldOf(ProjectColumn::Pdf))];
            if (!pdf.isNull() && !pdf.text().empty()) names.push_back(pdf.text());
        }
    } catch (const std::exception& e) {
        ShowReportFailure(app, std::string("The product data sheets could not be listed: ") + e.what());
        return true;
    }
    if (names.empty()) return true;
    if (CheckAcrobat(app, ports.pdf) != kReaderReady) return true;

    std::vector<std::string> skipped;
    std::optional<std::string> failure;
    {
        WaitCursor wait(app);
        for (const std::string& name : names) {
            const std::string path = IsSheetFileName(name) ? app.GetFilePath("www/pdfs/" + name) : std::string();
            if (path.empty() || !app.FileExists(path)) {
                skipped.push_back(name);
                continue;
            }
            try {
                PrintPDF(app, ports.pdf, path, true, true, FollowingJob(settings));
            } catch (const PrintFailure& e) {
                failure = "The product data sheet " + name + " was not printed: " + e.what();
                break;
            }
        }
    }
    if (failure) {
        ShowReportFailure(app, *failure);
        return true;
    }
    if (!skipped.empty()) {
        std::string list;
        for (const std::string& s : skipped) list += "\n" + s;
        app.dialogs().MsgBox("These product data sheets were not found and were not printed:" + list,
                             MsgButtons::OK, MsgIcon::Information, kAppTitle);
    }
    return true;
}

bool ExportProjectReport(App& app, ReportPorts ports, const std::string& projectName) {
    std::optional<BuiltReport> report =
        TryBuildReport(app, "project report", [&] { return BuildProjectReport(app, *ports.workbooks, projectName); });
    if (!report) return false;
    return ExportBuiltReport(app, ports, std::move(report->sheet), "Export Project Folder", projectName);
}

}  // namespace varnel
