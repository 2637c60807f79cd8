/*
 * Keeps only the keyword rows and the available-count text; every caption, picture and drop-down
 * call is dropped.
 */
#pragma once

#include <string>
#include <vector>

#include "selector/frmProductSelect.h"

namespace varnel {

// The selector's view, headless: what the selector last gave it to show.
class FakeSelectorView : public ProductSelectView {
public:
    void SetCaption(const std::string&) override {}
    void SetBackgroundPicture(const std::string&) override {}
    void SetTitlePicture(const std::string&) override {}
    void SetWhyPicture(const std::string&, bool) override {}
    void SetWhirlpoolPicture(const std::string&) override {}
    void SetKeyWordRows(const std::vector<KeyWordRowView>& r) override { rows = r; }
    // Replaces one row in place. at() throws std::out_of_range when i is past the rows last given
    // to SetKeyWordRows, and a negative i becomes a huge index, which also throws.
    void SetKeyWordRow(int i, const KeyWordRowView& r) override { rows.at(static_cast<std::size_t>(i)) = r; }
    void ShowDropDown(int) override {}
    void SetAvailableCount(const std::string& text, bool) override { count = text; }

    std::vector<KeyWordRowView> rows;
    std::string count;
};

}  // namespace varnel
