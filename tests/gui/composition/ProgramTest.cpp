// The real programs, as ./run starts them: the setup step, then the catalogue;
// a second start while it runs ends at once and leaves the first running.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <filesystem>

#include "ini/IniFile.h"
#include "tests/gui/support/GuiSupport.h"

namespace varnel {
namespace {

QString Binary(const char* name) { return QStringLiteral(VARNEL_BINARY_DIR "/") + QString::fromLatin1(name); }

TEST(ProgramTest, SetupThenOneRunningCatalogue) {
    PrivateHome home;  // the children inherit the private folders
    TempDir data;
    MakeDataFolder(data.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));

    QProcess setup;
    setup.setProcessEnvironment(env);
    setup.start(Binary("varnel-setup"), {QString::fromStdString(data.path())});
    ASSERT_TRUE(setup.waitForFinished(30000));
    ASSERT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().toStdString();
    const IniFile ini = IniFile::Load(home.SettingsFile());
    EXPECT_EQ(ini.Get("Settings", "ReleaseDate"), "2000-01-15");
    EXPECT_EQ(ini.Get("Location", "CDLoc"), data.path());
    EXPECT_EQ(ini.Get("Location", "HDLoc"), home.InstallFolder());

    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(Binary("varnelcd"), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // Up once it listens for later starts.
    const std::string socket = home.RuntimeFolder() + "/instance.sock";
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(socket), 30000);

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(Binary("varnelcd"), {});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    QTest::qWait(4000);  // past the splash: the first runs on
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished(5000);
    }
}

}  // namespace
}  // namespace varnel
