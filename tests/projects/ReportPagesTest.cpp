// The pages of the built reports at many page heights: no total and no
// closing block stands on a page without the lines it closes.
#include <gtest/gtest.h>

#include "projects/PickListReport.h"
#include "projects/ProjectReport.h"
#include "tests/projects/ReportFixture.h"

namespace varnel {
namespace {

// Page heights in rows of the templates' 15 points.
constexpr int kPageRows[] = {12, 15, 17, 20, 23, 27, 30, 34, 38, 45};

// The page (its index) that prints `row`.
size_t PageOf(const std::vector<std::pair<int, int>>& pages, int row) {
    for (size_t i = 0; i < pages.size(); ++i)
        if (row >= pages[i].first && row <= pages[i].second) return i;
    ADD_FAILURE() << "row " << row << " is on no page";
    return pages.size();
}

// The pages cover the print range, in order, each with a row.
void ExpectWholeRange(const ReportDocument& sheet, const std::vector<std::pair<int, int>>& pages) {
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.front().first, sheet.printRange()->firstRow);
    EXPECT_EQ(pages.back().second, sheet.printRange()->lastRow);
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_LE(pages[i].first, pages[i].second);
        if (i > 0) {
            EXPECT_EQ(pages[i].first, pages[i - 1].second + 1);
        }
    }
}

using ReportPagesTest = ReportFixture;

TEST_F(ReportPagesTest, APickListsTotalPrintsWithItsLastLines) {
    std::vector<PickListLine> rows;
    for (int parts = 1; parts <= 60; ++parts) {
        rows.push_back({std::to_string(parts), "Baths", "SP-" + std::to_string(parts), "Seal", "1"});
        const BuiltReport report = BuildPickListReport(app, workbooks, rows);
        const int total = *report.lastRow;
        for (int height : kPageRows) {
            SCOPED_TRACE("parts " + std::to_string(parts) + ", page of " + std::to_string(height) + " rows");
            const auto pages = PageRows(report.sheet, height * kDefaultRowHeight);
            ExpectWholeRange(report.sheet, pages);
            const size_t page = PageOf(pages, total);
            EXPECT_EQ(PageOf(pages, total - 2), page);  // the last part
            if (parts >= 2) {
                EXPECT_EQ(PageOf(pages, total - 3), page);
            }
        }
    }
}

// The lines of a project of `rooms` rooms, the n-th room with n % 4 + 1
// products, every third product with a required accessory.
std::vector<ProjectLine> RoomLines(int rooms) {
    std::vector<ProjectLine> lines;
    int parent = 0;
    for (int room = 1; room <= rooms; ++room) {
        const std::string name = "Room " + std::string(room < 10 ? "0" : "") + std::to_string(room);
        for (int p = 0; p <= room % 4; ++p) {
            const std::string group = std::to_string(++parent);
            lines.push_back({name, 1, "V-" + group, std::nullopt, "White", "Lavatory", "$100.00", "$100.00", group});
            if (parent % 3 == 0)
                lines.push_back({name, 1, "V-70" + group, "REQ ACC", std::nullopt, "Drain", "$10.00", "$10.00", group});
        }
    }
    return lines;
}

TEST_F(ReportPagesTest, RoomTotalsAndTheClosingLinesPrintWithTheirLastLines) {
    for (int rooms = 1; rooms <= 12; ++rooms) {
        const std::string project = "P" + std::to_string(rooms);
        AddLines(project, RoomLines(rooms));
        const BuiltReport report = BuildProjectReport(app, workbooks, project);
        const ReportDocument& sheet = report.sheet;
        const int end = *report.lastRow;
        // Each total with the line of a product or accessory nearest above it.
        std::vector<std::pair<int, int>> totals;  // (total row, its last line)
        int lastLine = 0, projectTotal = 0;
        for (int row = kFirstLineRow; row <= end; ++row) {
            if (!sheet.text(row, 3).empty()) lastLine = row;
            if (sheet.text(row, 5).rfind("Total For ", 0) == 0) totals.emplace_back(row, lastLine);
            if (sheet.text(row, 5) == "Project Total ") projectTotal = row;
        }
        ASSERT_EQ(totals.size(), static_cast<size_t>(rooms));
        ASSERT_GT(projectTotal, 0);
        for (int height : kPageRows) {
            SCOPED_TRACE("rooms " + std::to_string(rooms) + ", page of " + std::to_string(height) + " rows");
            const auto pages = PageRows(sheet, height * kDefaultRowHeight);
            ExpectWholeRange(sheet, pages);
            for (const auto& [total, line] : totals) EXPECT_EQ(PageOf(pages, total), PageOf(pages, line)) << total;
            const size_t closing = PageOf(pages, projectTotal);
            EXPECT_EQ(PageOf(pages, end), closing);
            EXPECT_EQ(PageOf(pages, lastLine), closing);
        }
    }
}

}  // namespace
}  // namespace varnel
