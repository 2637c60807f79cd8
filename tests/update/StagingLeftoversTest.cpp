// The staging folders that an install cut short by a crash leaves in the
// install folder go at the next start, and nothing else does.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TempDir.h"
#include "update/Installer.h"

namespace fs = std::filesystem;

namespace varnel {
namespace {

TEST(StagingLeftoversTest, RemovesOnlyInterruptedStagingFolders) {
    TempDir install, outside;
    // A staging folder as a crash in the middle of a switch leaves it: the
    // unpacked files and the hard link of the replaced file.
    install.write(".update-staging-Ab3xZ9/files/Prices.dta", "half of the new prices");
    install.write(".update-staging-Ab3xZ9/replaced/0", "old prices");
    install.mkdir(".update-staging-000000");
    install.write("Prices.dta", "old prices");
    outside.write("keep.txt", "kept");

    struct Kept {
        const char* name;
        const char* why;
    };
    const Kept kept[] = {
        {".update-staging-trial", "not six characters after the prefix"},
        {".update-staging-1234567", "seven characters"},
        {"update-staging-ABCDEF", "no leading dot"},
        {".update-download-ABCDEF", "another prefix"},
    };
    for (const Kept& k : kept) install.write(std::string(k.name) + "/x", "x");
    install.write(".update-staging-FILE00", "a file of that name");
    fs::create_directory_symlink(outside.path(), fs::path(install.path()) / ".update-staging-LINK00");

    EXPECT_EQ(RemoveStagingLeftovers(install.path()), 2);

    EXPECT_FALSE(fs::exists(fs::path(install.path()) / ".update-staging-Ab3xZ9"));
    EXPECT_FALSE(fs::exists(fs::path(install.path()) / ".update-staging-000000"));
    EXPECT_EQ(install.read("Prices.dta"), "old prices");
    for (const Kept& k : kept) EXPECT_TRUE(fs::exists(fs::path(install.path()) / k.name)) << k.why;
    EXPECT_EQ(install.read(".update-staging-FILE00"), "a file of that name");
    EXPECT_TRUE(fs::is_symlink(fs::path(install.path()) / ".update-staging-LINK00"));
    EXPECT_EQ(outside.read("keep.txt"), "kept");
}

TEST(StagingLeftoversTest, MissingFolderRemovesNothing) {
    TempDir install;
    EXPECT_EQ(RemoveStagingLeftovers(install.path() + "/missing"), 0);
}

}  // namespace
}  // namespace varnel
