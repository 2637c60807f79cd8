// The start of the program on real windows: the splash for its 3 seconds,
// then the borderless main window on the home page of the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QWebEngineProfile>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "adapters/qt/QtToolWindowHost.h"
#include "app/Setup.h"
#include "composition/Catalogue.h"
#include "db/Database.h"
#include "ini/IniFile.h"
#include "mainwindow/frmMain.h"
#include "projects/frmProjectFolder.h"
#include "views/main/MainWindowChrome.h"
#include "tests/gui/support/GuiSupport.h"

namespace varnel {
namespace {

// Notes a timer's running out: its timer event, seen before the timer hands it on.
struct TimerSeen : QObject {
    bool seen = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer) seen = true;
        return QObject::eventFilter(watched, event);
    }
};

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
    // Whether the splash's timer had run out when the main window came.
    TimerSeen timerSeen;
    bool shownAfterTheTimer = false;
    QObject::connect(&catalogue, &Catalogue::mainWindowShown, [&](QtMainWindowChrome* window) {
        shownAfterTheTimer = timerSeen.seen;
        QObject::connect(window->browser(), &QWebEngineView::loadFinished, [&](bool ok) {
            loaded = true;
            loadOk = ok;
        });
    });

    ASSERT_TRUE(catalogue.Start());
    QPointer<QWidget> splash = catalogue.splashWindow();
    ASSERT_TRUE(splash);
    auto* timer = splash->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 3000);
    timer->installEventFilter(&timerSeen);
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
    ASSERT_TRUE(WaitUntil([&] { return catalogue.mainWindow() != nullptr; }));
    EXPECT_TRUE(shownAfterTheTimer) << "the main window came before the splash's 3 seconds ran out";
    ASSERT_TRUE(WaitUntil([&] { return loaded; }));
    EXPECT_TRUE(loadOk);

    QtMainWindowChrome* main = catalogue.mainWindow();
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Varnel Company CD"));
    EXPECT_EQ(main->size(), QSize(640, 480));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(main->pos(), QPoint((screen.width() - 640) / 2, (screen.height() - 480) / 2));
    EXPECT_EQ(main->browser()->url(), QUrl::fromLocalFile(QString::fromStdString(data.path() + "/www/page2f.html")));
    EXPECT_TRUE(main->profile()->isOffTheRecord());

    // Its first activation unloaded the splash and ended the hourglass.
    EXPECT_TRUE(WaitUntil([&] { return splash.isNull(); }));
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
    EXPECT_TRUE(WaitUntil([&] { return !activations.isEmpty(); }));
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
    // A start before any setup leaves no settings file that would pass for one.
    EXPECT_FALSE(std::filesystem::exists(home.SettingsFile()));
}

// A project folder cut short is told once, set aside as it was, and the catalogue starts on
// a new, empty project folder: the window runs, and the project folder opens empty.
TEST(StartupGuiTest, ADamagedProjectFolderIsSetAsideAndTheCatalogueGoesOn) {
    PrivateHome home;
    TempDir data;
    MakeDataFolder(data.path());
    ASSERT_TRUE(RunSetup(home.SettingsFile(), data.path(), home.InstallFolder()).ok);
    const std::string path = home.InstallFolder() + "/VarnelProjFolder.dta";
    std::string cut;
    {
        {
            const db::Database projects = db::Database::open(path, db::OpenMode::ReadWrite);
            for (int i = 0; i < 200; ++i)
                projects.execute("INSERT INTO TableProjectFolder (\"Project Name\", \"Description\") "
                                 "VALUES ('Harbor House', ?1)",
                                 {std::string(300, 'd')});
            projects.execute("INSERT INTO TableProjectName (\"Project Name\") VALUES ('Harbor House')");
        }
        std::ifstream in(path, std::ios::binary);
        const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        cut = whole.substr(0, whole.size() / 2);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << cut;
    }

    // Every message box is read whole and answered.
    QStringList seen;
    QTimer answers;
    answers.setInterval(50);
    QObject::connect(&answers, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->property("answered").toBool()) return;
        box->setProperty("answered", true);
        seen << box->text();
        box->accept();
    });
    answers.start();

    Catalogue catalogue(home.SettingsFile(), QString::fromStdString(home.RuntimeFolder()));
    ASSERT_TRUE(catalogue.Start());
    ASSERT_TRUE(WaitUntil([&] { return catalogue.mainWindow() != nullptr; }));
    MainWindow* main = catalogue.mainWindow();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(seen, QStringList{QString::fromStdString(
                        "The project folder " + path + " is damaged (not a database file).\nIt was kept as " + path +
                        ".bak; the catalogue goes on with a new, empty project folder.")});
    std::ifstream kept(path + ".bak", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), cut);

    // The project folder opens, empty.
    auto* folder = dynamic_cast<frmProjectFolder*>(&main->tools().projectFolder);
    ASSERT_TRUE(folder);
    QTest::mouseClick(main->toolbarButton(3), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return folder->IsVisible(); }));
    QWidget* window = main->toolWindows().View("frmProjectFolder");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->findChild<QTableView*>("dbGridProjectFolder")->model()->rowCount(), 0);
    EXPECT_EQ(window->findChild<QComboBox*>("comboProjectName")->count(), 0);
    QTest::qWait(300);
    SaveScreenshot(main, QStringLiteral("startup-damaged-project-folder"));
    EXPECT_EQ(seen.size(), 1);
}

}  // namespace
}  // namespace varnel
