#pragma once
// The fixture of the real-window tests of the catalogue's pages: the program installed from the
// demo data folder into a private home, its main window on screen with the Qt ports and showing
// the home page, and what a user does there: a click on an element of the page or of one of its
// frames, the text and number of the elements it shows, a screenshot.
#include <gtest/gtest.h>

#include <QUrl>
#include <QWebEngineView>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/Setup.h"
#include "mainwindow/WindowLink.h"
#include "mainwindow/frmMain.h"
#include "composition/Catalogue.h"
#include "views/main/MainWindowChrome.h"
#include "composition/QtPorts.h"
#include "tests/gui/support/WebSupport.h"

namespace varnel {

class DemoWindowTest : public ::testing::Test, protected QtPorts {
protected:
    // `standIns`: parts of the program the test puts in its own.
    explicit DemoWindowTest(const MainWindowStandIns& standIns = {}) : app(ports(), home.SettingsFile()) {
        EXPECT_TRUE(RunSetup(home.SettingsFile(), VARNEL_DEMO_DATA_DIR, home.InstallFolder()).ok);
        view = MakeMainWindow(app, &dialogs, standIns);
        view->show();
        web = view->browser();
        EXPECT_TRUE(ShowsPage(web, DataPage("page2f.html")));
    }
    ~DemoWindowTest() override { view.reset(); }

    // A page the program wrote into its install folder, as the browser addresses it.
    QUrl InstallPage(const std::string& name) const {
        return QUrl::fromLocalFile(QString::fromStdString(home.InstallFolder() + "/" + name));
    }

    // The document of the page on show (`frame` -1) or of one of its frames, as a script names it.
    static QString Document(int frame) {
        return frame < 0 ? QStringLiteral("document") : QStringLiteral("frames[%1].document").arg(frame);
    }
    // The frame element of the page on show that holds the frame (none for the page itself).
    static QString FrameElement(int frame) {
        return frame < 0 ? QString() : QStringLiteral("'frame:nth-of-type(%1)'").arg(frame + 1);
    }

    // Opens a data folder page by its address (a product link "SKEY 3402", a frame page) and
    // answers whether the window came to show `shown`, loaded whole with its frames and pictures.
    bool Open(const std::string& address, const QUrl& shown) {
        web->load(DataPage(address));
        return ShowsWholePage(web, shown);
    }
    // The detail page of a product, as its link opens it (the page the program writes for it).
    bool OpenProduct(const std::string& number, const std::string& page) {
        return Open("SKEY " + number, InstallPage(page));
    }
    // The Parts & Service main page, in Parts & Service.
    bool OpenServiceParts() {
        return Open("SP_Page2f.html", DataPage("SP_Page2f.html")) &&
               Until([&] { return view->link().Nav().ServicePartsMode(); });
    }

    // A click of the mouse on the element the CSS `selector` selects in the page on show or in
    // one of its frames, where it stands once the layout has settled; false when there is none.
    bool ClickOn(const QString& selector, int frame = -1) {
        const QPoint at = SettledCentre(web, Document(frame), Quoted(selector), FrameElement(frame));
        if (at.x() < 0) return false;
        ClickAt(web, at);
        return true;
    }
    // The text of the first element `selector` selects (white space simplified; "" when none).
    QString Text(const QString& selector, int frame = -1) {
        return Js(web, QStringLiteral("(function(){var e=%1.querySelector(%2);return e?e.textContent:'';})()")
                           .arg(Document(frame), Quoted(selector)))
            .toString()
            .simplified();
    }
    // How many elements `selector` selects.
    int Count(const QString& selector, int frame = -1) {
        return Js(web, QStringLiteral("%1.querySelectorAll(%2).length").arg(Document(frame), Quoted(selector))).toInt();
    }
    // A picture of the window once the page has settled, under `name`.
    void Screenshot(const QString& name) {
        QTest::qWait(300);
        SaveScreenshot(view.get(), name);
    }

    PrivateHome home;
    App app;
    std::unique_ptr<MainWindow> view;
    QWebEngineView* web = nullptr;
};

}  // namespace varnel
