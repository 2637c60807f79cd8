#include "contracts/GridRows.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "contracts/ProjectColumns.h"

namespace varnel {
namespace {

// Rows of (position of the Type column, its text) and others left empty.
class Grid : public GridRows {
public:
    explicit Grid(std::vector<std::string> types = {}, bool broken = false) : types_(std::move(types)), broken_(broken) {}
    int RowCount() const override {
        if (broken_) throw std::runtime_error("grid gone");
        return static_cast<int>(types_.size());
    }
    std::string CellText(int row, int position) const override {
        const std::string& type = types_.at(static_cast<std::size_t>(row));
        return position == GridPosition(ProjectColumn::Type) ? type : "not the type: " + type;
    }

private:
    std::vector<std::string> types_;
    bool broken_;
};

TEST(GridTest, ARequiredAccessoryIsFoundByItsTypeColumn) {
    EXPECT_FALSE(GridHasReqAcc(Grid()));
    EXPECT_TRUE(GridHasReqAcc(Grid({"OPT ACC", "REQ ACC"})));
    EXPECT_FALSE(GridHasReqAcc(Grid({"", "req acc", "REQ ACC "})));  // exactly the text
    EXPECT_FALSE(GridHasReqAcc(Grid({"REQ ACC"}, true)));             // a failure answers no
}

}  // namespace
}  // namespace varnel
