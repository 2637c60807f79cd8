#pragma once
// What the main window uses of the product selector's module.
#include <array>
#include <string>
#include <string_view>

namespace varnel {

struct App;
class ProductSelectWindow;

// "Group" for the group categories "STUDIO SERIES", "STUDIO SERIES - BATH",
// "SUITES & COLLECTIONS" and "FABLEWOOD" (exact letter case), otherwise
// "Root/Var".
std::string GetItemType(const std::string& category);

// The selector window's background picture: the Parts & Service picture in
// that mode, else the catalogue's. Loads the window hidden when it is not
// loaded. Nothing when the program has no selector.
void SetSelectorBackground(App& app, ProductSelectWindow* selector);

// The Parts & Service category "VESSELS", which the selector shows as
// LAVATORIES narrowed to vessels.
inline constexpr std::string_view kVesselsCategory = "VESSELS";
inline constexpr std::string_view kLavatoriesCategory = "LAVATORIES";
// The decorated vessels that the vessels selection leaves out (ITEM_NUMBER).
inline constexpr std::array<std::string_view, 6> kVesselsExclusions = {
    "0440-DM", "0442-DM", "0444-DM", "0446-DM", "0448-DM", "0450-DM"};

}  // namespace varnel
