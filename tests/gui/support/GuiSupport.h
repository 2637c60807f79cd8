#pragma once
// Helpers of the real-window tests: a private home for the program, a
// demo-like data folder, screenshots.
#include <sys/stat.h>

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/MainWindowCatalogue.h"
#include "tests/support/TempDir.h"

namespace varnel {

// Points HOME and the XDG folders at a fresh folder for the length of a test,
// so the user's own settings, data and running program are never touched.
class PrivateHome {
public:
    PrivateHome() {
        Set("HOME", home.path());
        Set("XDG_CONFIG_HOME", home.path() + "/config");
        Set("XDG_DATA_HOME", home.path() + "/data");
        const std::string run = home.mkdir("run");
        ::chmod(run.c_str(), 0700);
        Set("XDG_RUNTIME_DIR", run);
    }
    ~PrivateHome() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }
    std::string SettingsFile() const { return home.path() + "/config/varnelcd/VarnelCD.INI"; }
    std::string InstallFolder() const { return home.path() + "/data/varnelcd"; }
    std::string RuntimeFolder() const { return home.path() + "/run/varnelcd"; }

    TempDir home;

private:
    void Set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        ::setenv(name, value.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A splash picture: a warm gradient with a few shapes, as a bitmap file.
inline void WriteSplashPicture(const std::string& path, int width = 480, int height = 300) {
    QImage image(width, height, QImage::Format_RGB888);
    QPainter p(&image);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor(20, 40, 70));
    g.setColorAt(1, QColor(70, 120, 160));
    p.fillRect(image.rect(), g);
    p.setPen(QPen(QColor(230, 230, 240), 3));
    p.drawEllipse(QPoint(width / 2, height / 2 + 10), 60, 40);
    p.end();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    image.save(QString::fromStdString(path), "BMP");
}

// A data folder like the demo one: the static pages and pictures of the
// build's demo data folder, small catalogue, prices and empty project-folder
// databases, and a splash picture of our own.
inline void MakeDataFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    fs::copy(fs::path(VARNEL_DEMO_DATA_DIR) / "www", fs::path(folder) / "www",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::create_directories(fs::path(folder) / "setup");
    if (!fs::exists(fs::path(folder) / "VarnelCD.dta"))
        WriteMainWindowCatalogue(folder, folder + "/setup/VarnelProjFolder.dta");
    WriteSplashPicture(folder + "/pictures/splash.dib");
}

// Waits, handling events, until `condition` holds or `ms` have passed;
// answers whether it held. Use it under EXPECT_TRUE or ASSERT_TRUE: QtTest's
// QTRY_ macros end a test silently on a timeout, which GoogleTest never sees.
// (QTest::qWaitFor is no substitute: its short event passes starve Qt
// WebEngine, whose pages then never finish loading.) The limit is one only a
// test gone wrong reaches: on a machine busy with a build a window's work
// takes many times its usual time, and a test waits for it all the same.
inline constexpr int kPatienceMs = 60000;
template <typename Condition>
bool WaitUntil(Condition condition, int ms = kPatienceMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms) return false;
        QTest::qWait(20);
    }
    return true;
}

// Saves a picture of a window under the build folder's test-screenshots.
inline QString SaveScreenshot(QWidget* window, const QString& name) {
    const QString dir = QStringLiteral(VARNEL_BINARY_DIR) + QStringLiteral("/test-screenshots");
    QDir().mkpath(dir);
    const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    window->grab().save(file);
    return file;
}

// Tab pressed in `window` from `first`, which has the focus, reaches the controls `names` in
// their order, and each shows that it has the focus: its picture with the focus differs from
// its picture without it. (A window shows where its focus is once the keyboard has moved it,
// as a user's Tab to `first` would have done.)
inline void ExpectTabRound(QWindow* window, QWidget* first, const std::vector<const char*>& names) {
    first->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    QWidget* control = first;
    for (const char* next : names) {
        const QImage focused = control->grab().toImage();
        QTest::keyClick(window, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        ASSERT_TRUE(now) << next;
        EXPECT_EQ(now->objectName().toStdString(), next);
        EXPECT_NE(control->grab().toImage(), focused) << control->objectName().toStdString() << ": no focus seen";
        control = now;
    }
    const QImage focused = control->grab().toImage();
    first->setFocus(Qt::BacktabFocusReason);
    EXPECT_NE(control->grab().toImage(), focused) << control->objectName().toStdString() << ": no focus seen";
}

}  // namespace varnel
