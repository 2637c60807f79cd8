#include "adapters/qt/CataloguePage.h"

#include <gtest/gtest.h>

#include <QUrl>

#include "app/Paths.h"
#include "contracts/LinkProtocol.h"

namespace varnel {
namespace {

// Folder names as Linux allows them: any bytes but "/" and NUL.
TEST(CataloguePageTest, AddressesComeBackAsTheFoldersBytes) {
    const std::string folders[] = {
        "/tmp/plain",
        "/tmp/my data",
        "/tmp/caf\xC3\xA9",          // UTF-8
        "/tmp/caf\xE9",              // Latin-1, not valid UTF-8
        "/tmp/\xFF\xFE odd %41",     // stray bytes and a percent sign
    };
    for (const std::string& folder : folders) {
        const std::string address = FileUrl(folder + "/www/SKEY 12345");
        const QUrl url(QString::fromStdString(address));
        const std::string back = CataloguePage::AddressOf(url);
        EXPECT_EQ(back, "file://" + folder + "/www/SKEY 12345") << address;
        const FolderAddress split = SplitFolderAddress(back, folder, "/elsewhere");
        EXPECT_EQ(split.folder, FolderAddress::Folder::Data) << address;
        EXPECT_EQ(split.path, "/www/SKEY 12345") << address;
    }
}

}  // namespace
}  // namespace varnel
