// The real programs, as ./run starts them: the setup step, then the catalogue;
// a second start while it runs ends at once and leaves the first running.
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <filesystem>

#include "ini/IniFile.h"
#include "tests/gui/support/GuiSupport.h"

namespace varnel {
namespace {

QString Binary(const char* name) { return QStringLiteral(VARNEL_BINARY_DIR "/") + QString::fromLatin1(name); }

// A loopback port no one listens on now.
quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// What the browser engine of a program started with QTWEBENGINE_REMOTE_DEBUGGING on `port`
// lists of the pages it shows ("" while it answers nothing).
std::string ShownPages(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(2000)) return "";
    socket.write("GET /json/list HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray reply;
    while (socket.waitForReadyRead(2000)) reply += socket.readAll();
    return reply.toStdString();
}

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
    ASSERT_TRUE(setup.waitForFinished(kPatienceMs));
    ASSERT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().toStdString();
    const IniFile ini = IniFile::Load(home.SettingsFile());
    EXPECT_EQ(ini.Get("Settings", "ReleaseDate"), "2000-01-15");
    EXPECT_EQ(ini.Get("Location", "CDLoc"), data.path());
    EXPECT_EQ(ini.Get("Location", "HDLoc"), home.InstallFolder());

    QProcess first;
    QProcessEnvironment watched = env;
    const quint16 port = FreePort();
    watched.insert(QStringLiteral("QTWEBENGINE_REMOTE_DEBUGGING"), QStringLiteral("127.0.0.1:%1").arg(port));
    first.setProcessEnvironment(watched);
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(Binary("varnelcd"), {});
    ASSERT_TRUE(first.waitForStarted(kPatienceMs));
    // Up once it listens for later starts.
    const std::string socket = home.RuntimeFolder() + "/instance.sock";
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(socket); }));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(Binary("varnelcd"), {});
    ASSERT_TRUE(second.waitForFinished(kPatienceMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    // Past the splash, the first shows its home page and runs on.
    const std::string homePage = "file://" + data.path() + "/www/page2f.html";
    EXPECT_TRUE(WaitUntil([&] { return ShownPages(port).find("\"" + homePage + "\"") != std::string::npos; }))
        << ShownPages(port);
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished(5000);
    }
}

}  // namespace
}  // namespace varnel
