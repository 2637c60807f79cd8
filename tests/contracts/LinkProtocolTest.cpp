/*
 * Tests the parsing of the addresses the browser reports back: the KEY word that follows a
 * separator, the value after it, percent-decoding, and the split of an address into the data or
 * install folder and the path inside it. GetStrFragFromRight is tested with explicit separators,
 * while KeyWord and GetNavKeyValue are the forms the dispatcher calls. SplitFolderAddress comes
 * first in that order, so KeyWord only sees the path within a folder; the last test shows why,
 * using a folder whose own name holds "KEY".
 */
#include "contracts/LinkProtocol.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

struct FragCase {
    std::string address;
    std::string expected;
};

class KeyWordTest : public ::testing::TestWithParam<FragCase> {};

// The separators are tried in the order given. In "D:\\cd\\www/SKEY 12" the word therefore starts
// after the last backslash and runs to the blank, giving "www/SKEY" even though "/" is nearer. The
// mark needs a separator somewhere before it.
TEST_P(KeyWordTest, FindsTheWordRightAfterASeparator) {
    EXPECT_EQ(GetStrFragFromRight(GetParam().address, "\\", "KEY", "/"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, KeyWordTest,
    ::testing::Values(FragCase{"abc", ""},                                  // no mark
                      FragCase{"/SKEY 1", "SKEY"},                          //
                      FragCase{"SKEY 1", ""},                               // no separator before the mark
                      FragCase{"D:\\cd\\www/SKEY 12", "www/SKEY"},          // "\" preferred though "/" is nearer
                      FragCase{"file:///D|/www/KEY ADDPROJ 1234", "KEY"},   // the bare key of the phrases
                      FragCase{"/www/SP_PKEY VESSELS", "SP_PKEY"},          //
                      FragCase{"/www/OXXKEY 1234", "OXXKEY"},               //
                      FragCase{"/www/Z8KEY 3001", "Z8KEY"},                 //
                      FragCase{"/www/DKEY a/b KEY c", "DKEY"},              // the first mark counts
                      FragCase{"/www/page2.html", ""},                      //
                      FragCase{"/a/SKEY 1/b", "SKEY"}));                     // a "/" after the mark is no separator

// KeyWord applies both separators itself; "LOOKUP" holds no KEY mark, so the answer is empty.
TEST(KeyWordTest, DispatcherFormUsesBothSeparators) {
    EXPECT_EQ(KeyWord("/www/SKEY 1234"), "SKEY");
    EXPECT_EQ(KeyWord("\\www\\GKEY 7"), "GKEY");
    EXPECT_EQ(KeyWord("/www/LOOKUP a"), "");
}

struct ValueCase {
    std::string address;
    std::string value;
};

class NavKeyValueTest : public ::testing::TestWithParam<ValueCase> {};

// The address is a const copy that is compared again afterwards, which checks that GetNavKeyValue
// leaves its input unchanged.
TEST_P(NavKeyValueTest, AnswersTheProductArgumentAndLeavesTheAddress) {
    const std::string address = GetParam().address;
    EXPECT_EQ(GetNavKeyValue(address), GetParam().value);
    EXPECT_EQ(address, GetParam().address);
}

// Only the first key counts, and the rest of the text is its value, with slashes dropped and the
// end trimmed. For example, "/WWW/SKEY 12/34" gives "1234". Without a key the whole address comes
// back with its slashes removed: "/www/4567/1" gives "www45671". With nothing before the key, the
// text is returned unchanged.
INSTANTIATE_TEST_SUITE_P(
    Addresses, NavKeyValueTest,
    ::testing::Values(ValueCase{"file:///D|/www/GKEY 42", "42"},
                      ValueCase{"/www/SKEY 1234 ", "1234"},
                      ValueCase{"/GKEY 42", "42"},                // the key follows the folder's "/"
                      ValueCase{"GKEY 42", "GKEY 42"},            // nothing before the key
                      ValueCase{"/www/SKEY 1 GKEY 2", "1 GKEY 2"},  // SKEY first
                      ValueCase{"/www/TKEY 88-A", "88-A"},
                      ValueCase{"/www/ZKEY SUITE ONE", "SUITE ONE"},
                      ValueCase{"/www/OXXKEY 1234", "1234"},
                      ValueCase{"/www/4567/1", "www45671"},  // no key: the address, no "/"
                      ValueCase{"/WWW/SKEY 12/34", "1234"}));

// The value is trimmed at both ends. The key may itself hold a blank ("KEY ADDPROJ"). A missing
// key, or nothing after it, answers "".
TEST(TextAfterKeyTest, TrimsAndAnswersEmptyWithoutTheKey) {
    EXPECT_EQ(TextAfterKey("/www/CKEY  W&B  ", "CKEY"), "W&B");
    EXPECT_EQ(TextAfterKey("/www/CKEY", "CKEY"), "");
    EXPECT_EQ(TextAfterKey("/www/page.html", "CKEY"), "");
    EXPECT_EQ(TextAfterKey("/www/KEY ADDPROJ 1234", "KEY ADDPROJ"), "1234");
}

// Only '%' followed by two hex digits is decoded. "%DG", a trailing '%' and "%2" are kept as they
// are. A '%' produced by "%25" is not decoded a second time.
TEST(PercentDecodeTest, DecodesValidEscapesOnly) {
    EXPECT_EQ(PercentDecode("SKEY%201234"), "SKEY 1234");
    EXPECT_EQ(PercentDecode("caf%C3%A9"), "caf\xC3\xA9");
    EXPECT_EQ(PercentDecode("%DG=Title"), "%DG=Title");
    EXPECT_EQ(PercentDecode("100%"), "100%");
    EXPECT_EQ(PercentDecode("a%2"), "a%2");
    EXPECT_EQ(PercentDecode("%7C%25"), "|%");
}

struct SplitCase {
    std::string address;
    FolderAddress::Folder folder;
    std::string path;
};

class SplitFolderTest : public ::testing::TestWithParam<SplitCase> {};

// The data folder's name contains "KEY", and the install folder ends with a separator, so both
// have to be matched as whole paths.
TEST_P(SplitFolderTest, RemovesTheFolderPart) {
    const FolderAddress a = SplitFolderAddress(GetParam().address, "/data/My KEY cd", "/home/u/.local/share/varnelcd/");
    EXPECT_EQ(a.folder, GetParam().folder);
    EXPECT_EQ(a.path, GetParam().path);
}

using F = FolderAddress::Folder;
// The folder has to match whole path components, so "cdrom" is a different folder. The folder
// alone with nothing after it, any non-file address, and an unknown folder all give None with an
// empty path. A fragment stays in the path, and the install folder's trailing separator still
// leaves "/SKEY 12".
INSTANTIATE_TEST_SUITE_P(
    Addresses, SplitFolderTest,
    ::testing::Values(SplitCase{"file:///data/My KEY cd/www/SKEY 1234", F::Data, "/www/SKEY 1234"},
                      SplitCase{"file:///home/u/.local/share/varnelcd/SKEY 12", F::Install, "/SKEY 12"},
                      SplitCase{"file:///data/My KEY cd", F::None, ""},
                      SplitCase{"file:///data/My KEY cdrom/www/SKEY 1", F::None, ""},  // another folder
                      SplitCase{"http://www.varnel.example/SKEY 1", F::None, ""},
                      SplitCase{"file:///other/www/Exit", F::None, ""},
                      SplitCase{"file:///data/My KEY cd/www/CFDKEY 1 #%DG=T", F::Data, "/www/CFDKEY 1 #%DG=T"}));

// When the install folder lies inside the data folder, the longer match wins; other addresses
// under "/cd" still fall to Data.
TEST(SplitFolderTest, TheInnerFolderWinsWhenOneLiesInsideTheOther) {
    const FolderAddress a = SplitFolderAddress("file:///cd/install/SKEY 1", "/cd", "/cd/install");
    EXPECT_EQ(a.folder, F::Install);
    EXPECT_EQ(a.path, "/SKEY 1");
    const FolderAddress b = SplitFolderAddress("file:///cd/www/SKEY 1", "/cd", "/cd/install");
    EXPECT_EQ(b.folder, F::Data);
}

// The "KEY" inside the folder name is never seen, because KeyWord only gets the path after the
// split. The final check shows that an upper-case "WWW" folder still yields the value.
TEST(SplitFolderTest, AFolderNamedLikeAKeyGivesNoKeyWord) {
    const FolderAddress a = SplitFolderAddress("file:///srv/whiskey/KEYS/www/page2.html", "/srv/whiskey/KEYS", "");
    ASSERT_EQ(a.folder, F::Data);
    EXPECT_EQ(KeyWord(a.path), "");
    EXPECT_EQ(GetNavKeyValue("/WWW/SKEY 9"), "9");
}

}  // namespace
}  // namespace varnel
