// Where the catalogue's window stands on the screen: once it has loaded, it
// lies inside the screen's work area, its toolbar in sight, and the page's
// browser ends at the window's foot. On a screen lower than the window's
// design (a 1280 x 800 screen at twice the scale is 640 x 400 points, the
// window 640 x 480) it is made as large as the work area: the test runs once
// more in a program of its own on such a screen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QWebEngineView>

#include "tests/gui/support/DemoWindowTest.h"

namespace varnel {
namespace {

class PlacementGuiTest : public DemoWindowTest {};

TEST_F(PlacementGuiTest, TheWindowLiesInsideTheWorkArea) {
    const QRect work = view->screen()->availableGeometry();
    const QRect window = view->geometry();
    // Read by the test below, which runs this one on a screen of its own.
    std::printf("work area %dx%d at %d,%d; window %dx%d at %d,%d\n", work.width(), work.height(), work.x(),
                work.y(), window.width(), window.height(), window.x(), window.y());
    EXPECT_TRUE(work.contains(window));
    EXPECT_EQ(window.size(), QSize(640, 480).boundedTo(work.size()));
    // The browser reaches the window's foot and no further (its border may lie a pixel past it).
    const int foot = view->centralWidget()->height();
    EXPECT_GE(web->geometry().bottom(), foot - 1);
    EXPECT_LE(web->geometry().bottom(), foot);
}

TEST(PlacementAtTwiceTheScale, TheWindowFitsA1280By800Screen) {
    TempDir dir;
    const QString config = QString::fromStdString(dir.path() + "/screen.json");
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"screens": [{"name": "Laptop", "x": 0, "y": 0, "width": 1280, "height": 800,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=PlacementGuiTest.TheWindowLiesInsideTheWorkArea")});
    ASSERT_TRUE(program.waitForFinished(240000)) << "the program on the small screen did not end";
    const std::string output = program.readAll().toStdString();
    EXPECT_EQ(program.exitCode(), 0) << output;
    EXPECT_NE(output.find("work area 640x400 at 0,0; window 640x400 at 0,0"), std::string::npos) << output;
}

}  // namespace
}  // namespace varnel
