/*
 * Checks how Paths turns a catalogue name, written with backslashes or slashes, into a file under
 * the install folder or the data folder. The install folder's copy wins, letter case and trailing
 * blanks are matched against what is on disk, and names that leave the folders by ".." or by a
 * link come back empty. A folder changed between look-ups, or files made while other threads look
 * them up, are seen at the next call. The free helpers StripQuotes and FileUrl are checked on
 * their own.
 */
#include "app/Paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

namespace varnel {
namespace {

// The tests change s after paths is built and expect the next call to follow the new settings.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.CDLocPath = cd.path();
        s.HDLocPath = hd.path();
    }
    // outside lies beyond both folders and is the target of the links that must be refused.
    TempDir cd, hd, outside;
    Settings s;
    Paths paths{s};
};

// Once the install folder holds its own copy of a name, that copy is answered instead of the data
// folder's, for backslash and slash spellings alike.
TEST_F(PathsTest, PrefersTheInstallFolderCopy) {
    cd.write("www/thumbnail.html");
    EXPECT_EQ(paths.GetFilePath("\\www\\thumbnail.html"), cd.path() + "/www/thumbnail.html");
    hd.write("www/thumbnail.html");
    EXPECT_EQ(paths.GetFilePath("\\www\\thumbnail.html"), hd.path() + "/www/thumbnail.html");
    EXPECT_EQ(paths.GetFilePath("/www/thumbnail.html"), hd.path() + "/www/thumbnail.html");
}

// A blank setting, a single blank, or the data folder itself with or without a trailing slash all
// mean there is no separate install folder, so the data folder's path is answered even though hd
// holds the file.
TEST_F(PathsTest, BlankOrSameInstallFolderAnswersTheDataFolder) {
    hd.write("www/page.html");
    for (const std::string& h : {std::string(), std::string(" "), cd.path(), cd.path() + "/"}) {
        s.HDLocPath = h;
        EXPECT_EQ(paths.GetFilePath("www\\page.html"), cd.path() + "/www/page.html") << "'" << h << "'";
    }
}

// Each part of the name is matched to the spelling on disk regardless of letter case; when nothing
// matches, the name comes back as spelled under the data folder.
TEST_F(PathsTest, ResolvesLetterCaseAndTrailingBlanks) {
    cd.write("www/glosTemp.html");
    cd.write("www/Images/GlossA.GIF");
    cd.write("www/TProductsTop.html");
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"www\\glosTemp.html", "www/glosTemp.html"},     // exact
        {"www\\glostemp.html", "www/glosTemp.html"},     // other letter case
        {"WWW/images/glossa.gif", "www/Images/GlossA.GIF"},
        {"\\www\\TProductsTop.html ", "www/TProductsTop.html"},  // trailing blank
        {"www\\missing.html", "www/missing.html"},       // nothing: as spelled
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paths.GetFilePath(c.name), cd.path() + "/" + c.expected) << c.name;
    }
}

// Climbing out with ".." and following the link www/out both give an empty path, and an empty path
// never exists.
TEST_F(PathsTest, RefusesNamesThatLeaveTheFolders) {
    outside.write("secret.txt");
    cd.mkdir("www");
    ASSERT_EQ(::symlink(outside.path().c_str(), (cd.path() + "/www/out").c_str()), 0);
    EXPECT_EQ(paths.GetFilePath("..\\secret.txt"), "");
    EXPECT_EQ(paths.GetFilePath("www/../../secret.txt"), "");
    EXPECT_EQ(paths.GetFilePath("www/out/secret.txt"), "");
    EXPECT_FALSE(paths.FileExists(paths.GetFilePath("www/out/secret.txt")));
}

// The link check holds even when the last part does not exist yet: out/nosub/new.txt, a dangling
// link, and a link to a missing folder reached as "gone" are all refused.
TEST_F(PathsTest, ALinkOutsideIsRefusedAlsoForNamesThatDoNotExistYet) {
    outside.mkdir("sub");
    hd.mkdir("www");
    cd.mkdir("www");
    hd.mkdir("inner");
    for (const TempDir* root : {&hd, &cd}) {
        ASSERT_EQ(::symlink(outside.path().c_str(), (root->path() + "/www/out").c_str()), 0);
        ASSERT_EQ(::symlink((outside.path() + "/new.txt").c_str(), (root->path() + "/www/dangling").c_str()), 0);
        ASSERT_EQ(::symlink("/no/such/folder", (root->path() + "/www/Gone").c_str()), 0);
    }
    // This link points at hd/inner, so it stays inside the install folder and must still be
    // followed.
    ASSERT_EQ(::symlink((hd.path() + "/inner").c_str(), (hd.path() + "/www/in").c_str()), 0);
    const char* refused[] = {"www/out/new.txt", "www/out/sub/new.txt", "www/out/nosub/new.txt", "WWW/OUT/new.txt",
                             "www/dangling", "www/gone/new.txt", "www/dangling/x"};
    for (const char* name : refused) {
        EXPECT_EQ(Paths::Resolve(hd.path(), name), "") << name;
        EXPECT_EQ(paths.InstallPath(name), "") << name;
        EXPECT_EQ(paths.GetFilePath(name), "") << name;
    }
    // A link that stays inside is followed as before.
    EXPECT_EQ(paths.InstallPath("www/in/new.txt"), hd.path() + "/www/in/new.txt");
    EXPECT_EQ(paths.InstallPath("www/new.txt"), hd.path() + "/www/new.txt");
}

TEST_F(PathsTest, AChangedFolderIsSeenAtTheNextLookUp) {
    // Changes follow each other within one tick of the clock the file system stamps them with;
    // every look-up must still see the folder as it is.
    cd.write("www/Keep.html");
    const std::string www = cd.path() + "/www/";
    for (int round = 0; round < 50; ++round) {
        const std::string name = "Page" + std::to_string(round) + ".HTML";
        const std::string asked = "www/page" + std::to_string(round) + ".html";
        // Before the file is made, the name is answered as spelled; after it is added, renamed and
        // removed, each look-up must follow.
        EXPECT_EQ(paths.GetFilePath(asked), www + "page" + std::to_string(round) + ".html");  // none yet
        cd.write("www/" + name);
        EXPECT_EQ(paths.GetFilePath(asked), www + name) << "added";
        ASSERT_EQ(std::rename((www + name).c_str(), (www + "PAGE" + std::to_string(round) + ".html").c_str()), 0);
        EXPECT_EQ(paths.GetFilePath(asked), www + "PAGE" + std::to_string(round) + ".html") << "renamed";
        ASSERT_EQ(::unlink((www + "PAGE" + std::to_string(round) + ".html").c_str()), 0);
        EXPECT_EQ(paths.GetFilePath(asked), www + "page" + std::to_string(round) + ".html") << "removed";
        EXPECT_EQ(paths.GetFilePath("WWW/keep.HTML"), www + "Keep.html");
    }
    // A folder put in the place of another under the same name.
    std::filesystem::rename(cd.path() + "/www", cd.path() + "/old");
    cd.write("www/Other.html");
    // After www is moved away and made anew, Keep.html is gone, so "keep.html" comes back as
    // spelled.
    EXPECT_EQ(paths.GetFilePath("www/keep.html"), www + "keep.html");
    EXPECT_EQ(paths.GetFilePath("www/other.html"), www + "Other.html");
}

TEST_F(PathsTest, LookUpsFromSeveralThreadsSeeEveryFileMade) {
    // The description index reads on a worker thread while the pages are made on the UI thread.
    constexpr int kFiles = 300;
    std::atomic<int> made{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 2; ++t) {
        readers.emplace_back([&] {
            while (made.load() < kFiles) {
                const int n = made.load();
                // No file exists until the writer has stored at least one, so there is nothing to
                // ask yet.
                if (n == 0) continue;
                const std::string name = "F" + std::to_string(n - 1) + ".HTML";
                // The reader asks in lower case for the newest file made, which is on disk as
                // F<n>.HTML.
                if (paths.InstallPath("f" + std::to_string(n - 1) + ".html") != hd.path() + "/" + name) ++wrong;
            }
        });
    }
    for (int n = 0; n < kFiles; ++n) {
        hd.write("F" + std::to_string(n) + ".HTML");
        made.store(n + 1);
    }
    for (std::thread& t : readers) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Blanks and one pair of quotes around the path are ignored, and letter case is matched inside the
// folder; a folder, with or without a trailing slash, is not a file.
TEST_F(PathsTest, FileExists) {
    const std::string file = cd.write("www/Default.jpg");
    cd.mkdir("www/pdfs");
    EXPECT_TRUE(paths.FileExists(file));
    EXPECT_TRUE(paths.FileExists("  \"" + file + "\"  "));
    EXPECT_TRUE(paths.FileExists(cd.path() + "/www/default.jpg"));  // letter case, inside the folder
    EXPECT_FALSE(paths.FileExists(cd.path() + "/www/pdfs"));
    EXPECT_FALSE(paths.FileExists(cd.path() + "/www/pdfs/"));
    EXPECT_FALSE(paths.FileExists("\""));
    EXPECT_FALSE(paths.FileExists(""));
}

// A blank, a single blank or a relative setting gives DefaultInstallFolder(), never a path taken
// against the working folder.
TEST_F(PathsTest, InstallFolderNeverFallsBackToTheWorkingFolder) {
    EXPECT_EQ(paths.InstallFolder(), hd.path());
    for (const char* h : {"", " ", "relative/dir"}) {
        s.HDLocPath = h;
        EXPECT_EQ(paths.InstallFolder(), DefaultInstallFolder()) << "'" << h << "'";
    }
}

// Outer blanks go first, then one pair of quotes: a lone quote is no pair and stays, and
// "\"\"x\"\"" loses only the outer pair.
TEST(PathsFreeTest, StripQuotes) {
    EXPECT_EQ(StripQuotes("  \"/a b/c\"  "), "/a b/c");
    EXPECT_EQ(StripQuotes("\""), "\"");
    EXPECT_EQ(StripQuotes("\"\"x\"\""), "\"x\"");
}

// The path keeps its slashes while a blank, %, # and ? become %20, %25, %23 and %3F, and each byte
// of a UTF-8 character is encoded on its own, so é gives %C3%A9.
TEST(PathsFreeTest, FileUrlIsPercentEncoded) {
    EXPECT_EQ(FileUrl("/tmp/probe/www"), "file:///tmp/probe/www");
    EXPECT_EQ(FileUrl("/tmp/my data/50%#?"), "file:///tmp/my%20data/50%25%23%3F");
    EXPECT_EQ(FileUrl("/caf\xC3\xA9"), "file:///caf%C3%A9");
}

}  // namespace
}  // namespace varnel
