// The start of the program on real windows: the splash for its 3 seconds,
// then the borderless main window on the home page of the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QWebEngineProfile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "app/Setup.h"
#include "ini/IniFile.h"
#include "composition/Catalogue.h"
#include "views/main/MainWindowView.h"
#include "tests/gui/GuiSupport.h"

namespace varnel {
namespace {

TEST(StartupGuiTest, SplashThenTheMainWindowOnTheHomePage) {
    PrivateHome home;
    TempDir data;
    MakeDataFolder(data.path());
    ASSERT_TRUE(RunSetup(home.SettingsFile(), data.path(), home.InstallFolder()).ok);
    // What a price update's install killed in the middle leaves behind.
    const std::string staging = home.InstallFolder() + "/.update-staging-Ab3xZ9";
    std::filesystem::create_directories(staging + "/files");
    std::ofstream(staging + "/files/Prices.dta") << "half of the new prices";

    Catalogue catalogue(home.SettingsFile(), QString::fromStdString(home.RuntimeFolder()));
    bool loaded = false, loadOk = false;
    QElapsedTimer clock;
    qint64 handOverMs = -1;
    QObject::connect(&catalogue, &Catalogue::mainWindowShown, [&](MainWindowView* window) {
        handOverMs = clock.elapsed();
        QObject::connect(window->browser(), &QWebEngineView::loadFinished, [&](bool ok) {
            loaded = true;
            loadOk = ok;
        });
    });

    clock.start();
    ASSERT_TRUE(catalogue.Start());
    QPointer<QWidget> splash = catalogue.splashWindow();
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash->size(), QSize(482, 302));  // the picture and a pixel each side
    EXPECT_TRUE(catalogue.app().forms.IsFormLoaded("frmSplash"));
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);  // the hourglass while loading
    QStringList texts;
    for (const QLabel* label : splash->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.join('|').contains(QStringLiteral("Release v2.3\n")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Please wait while program loads ...")));
    QTest::qWait(200);
    SaveScreenshot(splash, QStringLiteral("splash"));

    // The splash keeps the screen for its 3 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(catalogue.mainWindow() != nullptr, 10000);
    EXPECT_GE(handOverMs, 2900);
    QTRY_VERIFY_WITH_TIMEOUT(loaded, 20000);
    EXPECT_TRUE(loadOk);

    MainWindowView* main = catalogue.mainWindow();
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Varnel Company CD"));
    EXPECT_EQ(main->size(), QSize(640, 480));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(main->pos(), QPoint((screen.width() - 640) / 2, (screen.height() - 480) / 2));
    EXPECT_EQ(main->browser()->url(), QUrl::fromLocalFile(QString::fromStdString(data.path() + "/www/page2f.html")));
    EXPECT_TRUE(main->profile()->isOffTheRecord());

    // Its first activation unloaded the splash and ended the hourglass.
    QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 5000);
    EXPECT_FALSE(catalogue.app().forms.IsFormLoaded("frmSplash"));
    EXPECT_TRUE(catalogue.app().forms.IsFormLoaded("frmMain"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(catalogue.app().StartingUp);
    EXPECT_FALSE(std::filesystem::exists(staging));

    // The settings were saved at the start; the backdrop is off.
    const IniFile ini = IniFile::Load(home.SettingsFile());
    EXPECT_EQ(ini.Get("Settings", "NoBackground"), "1");
    EXPECT_EQ(ini.Get("Options", "SystemDB"), data.path() + "/system.dat");

    QTest::qWait(500);  // let the page paint
    SaveScreenshot(main, QStringLiteral("main-window"));

    // A second start brings this one to the front and ends.
    QSignalSpy activations(&catalogue.instance(), &QtSingleInstance::activationRequested);
    QtSingleInstance second(QString::fromStdString(home.RuntimeFolder()));
    ASSERT_TRUE(second.OtherInstanceRunning());
    second.ActivateOtherInstance();
    EXPECT_TRUE(activations.wait(5000));
}

TEST(StartupGuiTest, AnOldInstallationIsToldToRunSetupAndEnds) {
    PrivateHome home;
    TempDir data;
    MakeDataFolder(data.path());
    Catalogue catalogue(home.SettingsFile(), QString::fromStdString(home.RuntimeFolder()));
    QString seen;
    QTimer::singleShot(0, [&] {
        std::function<void()> answer = [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = box->text();
                box->accept();
            } else {
                QTimer::singleShot(10, answer);
            }
        };
        answer();
    });
    EXPECT_FALSE(catalogue.Start());
    EXPECT_EQ(seen, QStringLiteral("Please run Setup on the CD-ROM to install this new version of Varnel Company CD."));
    EXPECT_FALSE(catalogue.splashWindow()->isVisible());
    EXPECT_EQ(IniFile::Load(home.SettingsFile()).Get("Settings", "NoBackground"), "1");
}

}  // namespace
}  // namespace varnel
