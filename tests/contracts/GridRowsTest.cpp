#include "contracts/GridRows.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace varnel {
namespace {

class Grid : public GridRows {
public:
    explicit Grid(std::vector<std::vector<std::string>> rows = {}, bool broken = false)
        : rows_(std::move(rows)), broken_(broken) {}
    int RowCount() const override {
        if (broken_) throw std::runtime_error("grid gone");
        return static_cast<int>(rows_.size());
    }
    std::string CellText(int row, int column) const override { return rows_.at(row).at(column); }

private:
    std::vector<std::vector<std::string>> rows_;
    bool broken_;
};

TEST(GridTest, RequiredAccessoriesAndRowCount) {
    EXPECT_FALSE(GridHasReqAcc(Grid()));
    EXPECT_EQ(CountGridRows(Grid()), 0);
    Grid g(std::vector<std::vector<std::string>>{{"1", "Sink", "1", "OPT ACC"}, {"2", "Drain", "1", "REQ ACC"}});
    EXPECT_TRUE(GridHasReqAcc(g));
    EXPECT_EQ(CountGridRows(g), 2);
    EXPECT_FALSE(GridHasReqAcc(Grid(std::vector<std::vector<std::string>>{{"1", "Sink", "1", "req acc"}})));
    EXPECT_FALSE(GridHasReqAcc(Grid(std::vector<std::vector<std::string>>{{"1", "short"}})));  // a missing column is a failure
    EXPECT_FALSE(GridHasReqAcc(Grid(std::vector<std::vector<std::string>>{{"1", "", "", "REQ ACC"}}, true)));
    EXPECT_EQ(CountGridRows(Grid(std::vector<std::vector<std::string>>{{"1"}}, true)), 0);
}

}  // namespace
}  // namespace varnel
