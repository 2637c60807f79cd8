/*
 * Checks that IsPageKind accepts a name by its last extension, in any letter case and under any
 * folder. It refuses project and backup names, an extension followed by more text, a bare word, a
 * trailing dot, an extension on a folder only, and the empty name.
 */
#include "toolbox/PageKinds.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(PageKindsTest, TellsThePagesKindsByExtensionInAnyCase) {
    const struct {
        const char* name;
        bool kind;
    } cases[] = {
        {"Catalog.html", true},           {"PAGE2F.HTM", true},       {"www/style.Css", true},
        {"pictures/Bowl.JPEG", true},     {"x.dib", true},            {"sounds/click.wav", true},
        {"Docs/Sheet.PDF", true},         {"www/f1Report.vts", true}, {"readme.txt", true},
        {"VarnelProjFolder.dta", false},  {"PickList.prj", false},    {"PickList.prj.bak2", false},
        {"Catalog.html.part", false},     {"html", false},            {"page.", false},
        {"indexes/x.kept", false},        {"a.html/inside", false},   {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPageKind(c.name), c.kind) << c.name;
}

}  // namespace
}  // namespace varnel
