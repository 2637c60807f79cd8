/*
 * Tests WriteFileAtomically, which answers an empty std::error_code on success, and
 * SweepAtomicLeftovers, which answers how many leftovers it removed. Each test works in its own
 * TempDir. After writing, it lists the folder with Names to show that only the target names
 * remain, so no temporary file outlives a write, whether the write succeeded or failed.
 */
#include "toolbox/AtomicFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/TempDir.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Lists one level only, so a leftover in a subfolder is checked with fs::exists instead.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

class AtomicFileTest : public ::testing::Test {
protected:
    std::string File(const std::string& name) const { return (dir_ / name).string(); }
    std::string Slurp(const std::string& name) const { return tmp_.read(name); }

    TempDir tmp_;
    // Initialised from tmp_, which must stay declared first so that it is built before this
    // member.
    fs::path dir_ = tmp_.path();
};

TEST_F(AtomicFileTest, WritesANewFileWithItsMode) {
    struct Case {
        std::string name;
        unsigned mode;
        bool sync;
    };
    for (const Case& c : {Case{"settings.ini", 0600, true}, Case{"page.html", 0644, false}}) {
        EXPECT_FALSE(WriteFileAtomically(File(c.name), "text\r\n", c.mode, c.sync));
        EXPECT_EQ(Slurp(c.name), "text\r\n");
        struct stat st {};
        ASSERT_EQ(::stat(File(c.name).c_str(), &st), 0);
        // The 07777 mask drops the file-type bits and keeps the permission and special bits, so a
        // file written with 0600 compares equal to 0600.
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.name;
    }
    EXPECT_EQ(Names(dir_), (std::set<std::string>{"settings.ini", "page.html"}));
}

TEST_F(AtomicFileTest, AReaderKeepsTheOldFileWholeWhileTheNewOneTakesTheName) {
    ASSERT_FALSE(WriteFileAtomically(File("page.html"), "old page"));
    // Opened before the second write. It must still read "old page" afterwards, which holds only
    // when the new text goes into another file that then takes the name, not into the old file in
    // place.
    const int reader = ::open(File("page.html").c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);

    ASSERT_FALSE(WriteFileAtomically(File("page.html"), "the new page, longer", 0644, false));

    char buffer[64] = {};
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "old page");
    EXPECT_EQ(Slurp("page.html"), "the new page, longer");
    EXPECT_EQ(Names(dir_), std::set<std::string>{"page.html"});
}

TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    ASSERT_FALSE(WriteFileAtomically(File("VarnelCD.INI"), "[Settings]\r\n"));

    // The disk takes no more than 8 bytes of a file: the write of the new
    // text fails part way.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // SIGXFSZ is ignored above, so passing the 8-byte limit makes this write fail with an error
    // instead of ending the process; the limit and the handler are put back before any expectation
    // runs.
    const std::error_code error = WriteFileAtomically(File("VarnelCD.INI"), std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(error);
    EXPECT_EQ(Slurp("VarnelCD.INI"), "[Settings]\r\n");
    EXPECT_EQ(Names(dir_), std::set<std::string>{"VarnelCD.INI"});
}

TEST_F(AtomicFileTest, AFolderThatIsMissingOrATargetThatIsAFolderFails) {
    EXPECT_TRUE(WriteFileAtomically(File("missing/page.html"), "x"));
    fs::create_directories(dir_ / "taken" / "inside");
    EXPECT_TRUE(WriteFileAtomically(File("taken"), "x"));
    // A path ending in a slash names the test folder itself.
    EXPECT_TRUE(WriteFileAtomically(File("") + "/", "x"));
    EXPECT_EQ(Names(dir_), std::set<std::string>{"taken"});
    EXPECT_TRUE(fs::is_directory(dir_ / "taken" / "inside"));
}

TEST_F(AtomicFileTest, TheSweepRemovesOnlyItsOwnLeftovers) {
    auto touch = [&](const std::string& name) { std::ofstream(dir_ / name) << "x"; };
    touch(".page1.html.a1B2c3.part");          // an interrupted write: goes
    touch(".VarnelCD.INI.Zz9yY8.part");        // goes
    touch("page1.html");                       // a page
    touch("notes.part");                       // not a name the writer makes
    touch(".page1.html.part");                 // no unique part
    touch("page1.html.a1B2c3.part");           // no leading dot
    touch(".page1.html.a1B2c3.part.bak");      // other ending
    fs::create_directory(dir_ / ".folder.abcdef.part");  // a folder
    touch("elsewhere.txt");
    fs::create_symlink(dir_ / "elsewhere.txt", dir_ / ".link.abcdef.part");  // a link
    fs::create_directory(dir_ / "sub");
    touch("sub/.page2.html.abcdef.part");      // below the folder

    // Only the two regular files directly in the folder, named dot, target name, six characters
    // and ".part", are removed. The folder and the link of that form stay, so the sweep checks the
    // entry's type, and it does not go down into sub.
    EXPECT_EQ(SweepAtomicLeftovers(dir_.string()), 2);
    EXPECT_EQ(Names(dir_), (std::set<std::string>{"page1.html", "notes.part", ".page1.html.part",
                                                   "page1.html.a1B2c3.part", ".page1.html.a1B2c3.part.bak",
                                                   ".folder.abcdef.part", "elsewhere.txt", ".link.abcdef.part",
                                                   "sub"}));
    EXPECT_TRUE(fs::exists(dir_ / "sub" / ".page2.html.abcdef.part"));
    EXPECT_TRUE(fs::exists(dir_ / "elsewhere.txt"));
    // A missing folder answers 0.
    EXPECT_EQ(SweepAtomicLeftovers((dir_ / "missing").string()), 0);
}

}  // namespace
}  // namespace varnel
