/*
 * Decides, without any window, which attribute rows a selector category gets, how each row is
 * captioned and placed, and what its tool tip says. KeyWordTypesShown filters type ids through
 * IsLeftOut. KeyWordCaption builds captions through FixAttributeCaption. ArrangeKeyWordRows places
 * rows with the step from KeyWordRowStep. AttributeToolTip passes AttributeKey's result to
 * LookupAttributeTip.
 */
#include "selector/SelectorRules.h"

#include <algorithm>
#include <string_view>

#include "toolbox/Rounding.h"
#include "toolbox/Text.h"

namespace varnel {

bool IsDirectResultsCategory(const std::string& category) {
    static constexpr std::string_view kDirect[] = {"Laundry Sink Faucets", "CANOPY ENCLOSURE", "ARBOR ENCLOSURE",
                                                   "KITCHEN STUDIO SERIES/DECORATED PRODUCT"};
    // The comparison keeps letter case, so "LAUNDRY SINK FAUCETS" is not a direct category.
    return std::find(std::begin(kDirect), std::end(kDirect), category) != std::end(kDirect);
}

namespace {

// The attribute types Parts & Service leaves out, by category (exact).
struct LeftOut {
    std::string_view category;
    std::vector<std::int64_t> types;
};

// The table is built on first use, and IsLeftOut matches its category names exactly, unlike the
// toilet-seat test, which upper-cases first.
const std::vector<LeftOut>& LeftOutTypes() {
    static const std::vector<LeftOut> table = {
        {"KITCHEN SINKS", {1301}},
        {"ENTERTAINMENT SINKS", {1301}},
        {"UTILITY SINKS", {1301}},
        {"KITCHEN SINK FAUCETS", {1301, 1381, 1466}},
        {"ENTERTAINMENT SINK FAUCETS", {1301, 1381, 1466, 1661, 1666}},
        {"WHIRLPOOL BATHS", {1181}},
        {"COMMERCIAL WHIRLPOOL BATHS", {1181}},
        {"LAVATORIES", {1461}},
        {"COMMERCIAL LAVATORIES", {1461}},
    };
    return table;
}

// Type 1051 is left out in every category, and type 6 in every category but the two toilet-seat
// ones. The per-category table is searched only after these two tests.
bool IsLeftOut(std::int64_t type, const std::string& category) {
    if (type == 1051) return true;
    const std::string upper = UCase(category);
    if (type == 6 && upper != "TOILET SEATS" && upper != "COMMERCIAL TOILET SEATS") return true;
    for (const LeftOut& l : LeftOutTypes())
        if (l.category == category && std::find(l.types.begin(), l.types.end(), type) != l.types.end()) return true;
    return false;
}

bool IsWhirlpoolCategory(const std::string& category) {
    return category == "WHIRLPOOL BATHS" || category == "COMMERCIAL WHIRLPOOL BATHS";
}

}  // namespace

std::vector<std::int64_t> KeyWordTypesShown(const std::vector<std::int64_t>& typeIds, bool serviceParts,
                                            const std::string& category) {
    std::vector<std::int64_t> shown;
    // IsLeftOut drops type 1181 in the whirlpool categories, so 1181 comes back only here. In
    // Parts & Service, "WHIRLPOOL BATHS" with ids {1181, 1166} gives {1181, 1166}, while a list
    // without 1166 loses 1181 altogether.
    const bool whirlpool = serviceParts && IsWhirlpoolCategory(category);
    for (std::int64_t type : typeIds) {
        if (type <= 0) continue;
        if (serviceParts && IsLeftOut(type, category)) continue;
        if (whirlpool && type == 1166) shown.push_back(1181);
        shown.push_back(type);
    }
    return shown;
}

std::string FixAttributeCaption(const std::string& caption) {
    static constexpr std::pair<std::string_view, std::string_view> kFixes[] = {
        {"Pullout Spray:", "Pull-out Spray:"},
        {"Threshhold:", "Threshold:"},
        {"Bowl Shape:", "Seat/Bowl Shape:"},
        {"Anti Micro:", "Anti-Microbial:"},
    };
    const std::string trimmed = Trim(caption);
    for (auto [from, to] : kFixes)
        if (trimmed == from) return std::string(to);
    return caption;
}

// "Z8D_Pullout_Spray" becomes "Pullout Spray:", which the fix table turns into "Pull-out Spray:".
std::string KeyWordCaption(const std::string& keywordType) {
    std::string caption = keywordType;
    ReplaceAll(caption, "Z8D_", "");
    ReplaceAll(caption, "_", " ");
    return FixAttributeCaption(caption + ":");
}

int KeyWordRowStep(int rows, int twipsPerPixel) {
    return static_cast<int>(ScaleForLargeFonts(rows > kOneColumnRows ? 510 : 535, twipsPerPixel));
}

std::vector<KeyWordRowPlace> ArrangeKeyWordRows(int rows, bool serviceParts, int twipsPerPixel, int clientWidth,
                                                int listWidth) {
    const bool twoColumns = rows > kOneColumnRows;
    const int designTop = serviceParts ? 2500 : 2395;
    const int listTop0 = twoColumns ? designTop - 535 : designTop;
    const int priorityDown = serviceParts ? 50 : 30;
    const int priorityLeft = 255;
    const int step = KeyWordRowStep(rows, twipsPerPixel);
    const int rise = static_cast<int>(ScaleForLargeFonts(225, twipsPerPixel));
    // A row count of zero or less still gives one place.
    const int count = std::max(rows, 1);
    const int firstColumn = twoColumns ? (count + 1) / 2 : count;
    const double margin = (clientWidth - 2.0 * listWidth) / 3.0 / 2.5;
    std::vector<KeyWordRowPlace> places(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        KeyWordRowPlace& p = places[static_cast<std::size_t>(i)];
        p.column = i < firstColumn ? 0 : 1;
        p.line = i - p.column * firstColumn;
        // A single column is centred, at (9600 - 2550) / 2 = 3525 with the defaults.
        if (twoColumns)
            p.listLeft = static_cast<int>(RoundHalfEven(p.column == 0 ? margin : 2 * margin + listWidth));
        else
            p.listLeft = (clientWidth - listWidth) / 2;
        p.listTop = listTop0 + p.line * step;
        p.captionLeft = p.listLeft;
        // The caption sits a scaled 225 above its list. The priority number sits 255 to its left
        // and lower by 50 in Parts & Service, or by 30 otherwise.
        p.captionTop = p.listTop - rise;
        p.priorityLeft = p.listLeft - priorityLeft;
        p.priorityTop = p.listTop + priorityDown;
    }
    return places;
}

bool IsMeasuredAttribute(const std::string& caption) {
    static constexpr std::string_view kMeasured[] = {
        "Spout Height:",   "Spout Length:", "Spout Reach:", "Number of Jets:", "Number of Bathers:",
        "Pullout Spray:",  "Bowl Shape:",   "Seat Style:",  "Seat Shape:",     "Door Type:",
        "Fits Opening Width:", "Fits Opening Height:"};
    return std::find(std::begin(kMeasured), std::end(kMeasured), caption) != std::end(kMeasured);
}

std::string AttributeKey(const std::string& caption) {
    const std::string trimmed = Trim(caption);
    // "Anti-Microbial:" has no blank and gives "Anti-Microbial". "Spout Height:" is a measured
    // caption and keeps both words, giving "Spout Height".
    if (!IsMeasuredAttribute(caption) && trimmed.find(' ') != std::string::npos) return trimmed.substr(0, trimmed.find(' '));
    const auto colon = caption.find(':');
    return Trim(colon == std::string::npos ? caption : caption.substr(0, colon));
}

// There are two passes, so an exact name anywhere beats an earlier prefix match: with key "Spout",
// a later "Spout" entry wins over an earlier "Spout Height". An empty key takes the first entry by
// prefix unless some entry is named exactly.
std::string LookupAttributeTip(const AttributeTipList& tips, const std::string& key) {
    for (const auto& [attribute, tip] : tips)
        if (attribute == key) return tip.empty() ? key : tip;
    for (const auto& [attribute, tip] : tips)
        if (attribute.compare(0, key.size(), key) == 0) return tip.empty() ? key : tip;
    return key;
}

std::string AttributeToolTip(const AttributeTipList& tips, const std::string& caption) {
    return "  " + LookupAttributeTip(tips, AttributeKey(caption)) + "  ";
}

}  // namespace varnel
