#pragma once
// The product selector's rules that need no window: which attributes a
// category shows and how they are captioned, where the keyword rows stand,
// and the attribute explanations shown as tool tips.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "toolbox/Scaling.h"

namespace varnel {

// The most keyword rows the selector builds (the chained queries take up to
// 20 filters); further attributes of a category are not shown.
inline constexpr int kMaxKeyWordRows = 20;

// The categories whose products are shown at once, without the selector
// (exact letter case): "Laundry Sink Faucets", "CANOPY ENCLOSURE",
// "ARBOR ENCLOSURE", "KITCHEN STUDIO SERIES/DECORATED PRODUCT".
bool IsDirectResultsCategory(const std::string& category);

// The attribute types a category's rows show, in display order, from the
// type ids of its selector row (0 and less skipped). In Parts & Service some
// types are left out per category, and the whirlpool categories show their
// type 1181 just before type 1166 instead of at its own place. The window
// builds rows for the first kMaxKeyWordRows of them.
std::vector<std::int64_t> KeyWordTypesShown(const std::vector<std::int64_t>& typeIds, bool serviceParts,
                                            const std::string& category);

// The caption of an attribute's row from the attribute's name: "Z8D_"
// removed, "_" made blanks, ":" appended, then FixAttributeCaption
// ("Z8D_Spout_Height" gives "Spout Height:").
std::string KeyWordCaption(const std::string& keywordType);
// The captions whose wording the catalogue's names do not give:
// "Pullout Spray:" "Pull-out Spray:", "Threshhold:" "Threshold:",
// "Bowl Shape:" "Seat/Bowl Shape:", "Anti Micro:" "Anti-Microbial:"
// (compared trimmed); others unchanged.
std::string FixAttributeCaption(const std::string& caption);

// The place of one keyword row's controls, in twips of the window's client
// area, and its slot: the column (0 or 1) and the line within that column.
struct KeyWordRowPlace {
    int captionLeft = 0, captionTop = 0;
    int listLeft = 0, listTop = 0;
    int priorityLeft = 0, priorityTop = 0;
    int column = 0, line = 0;
};
// The layout of `rows` keyword rows (ArrangeKeyWordRows): up to seven rows in
// one centred column from the design top, a row step of 535 twips. More rows
// stand in two columns at the left, filled evenly (the first takes the odd
// row), from one step above the design top, right under the instructions, a
// row step of 510 twips (a caption right above its list). `clientWidth` and
// `listWidth` in twips. No row places the template row alone at the centre.
inline constexpr int kSelectorClientWidth = 9600;
inline constexpr int kKeyWordListWidth = 2550;
inline constexpr int kOneColumnRows = 7;
std::vector<KeyWordRowPlace> ArrangeKeyWordRows(int rows, bool serviceParts, int twipsPerPixel = 15,
                                                int clientWidth = kSelectorClientWidth,
                                                int listWidth = kKeyWordListWidth);
// The vertical step from one line of rows to the next for `rows` rows.
int KeyWordRowStep(int rows, int twipsPerPixel = 15);

// The explanations of a category's attributes (attribute, explanation), in
// the catalogue's order; an explanation may be empty.
using AttributeTipList = std::vector<std::pair<std::string, std::string>>;

// The look-up key of a row caption: the first word for a caption with a blank
// inside that is not one of the measured attributes ("Seat/Bowl Shape:"
// gives "Seat/Bowl"), else the text before the first ":" trimmed.
std::string AttributeKey(const std::string& caption);
bool IsMeasuredAttribute(const std::string& caption);
// The explanation of `key`: the entry named exactly `key` first, else the
// first entry whose name begins with it; that entry's own explanation, or the
// key itself when it has none or no entry is found.
std::string LookupAttributeTip(const AttributeTipList& tips, const std::string& key);
// The tool tip of a row: the explanation with two blanks at both ends.
std::string AttributeToolTip(const AttributeTipList& tips, const std::string& caption);

}  // namespace varnel
