// What a page of the catalogue can reach, tried by a page planted in the install folder as an
// update could bring one: its script reads files of the machine and of the program, and tries a
// listener on this machine by socket, picture and script. Every try fails in the page, the
// listener sees no one, and the page's own picture, frame and pages still load.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <filesystem>
#include <fstream>

#include "tests/gui/DemoWindowTest.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Fixture on DemoWindowTest, which brings home, web and the page helpers this test calls
// unqualified; it adds one helper to plant files and one to quote their addresses into the page's
// script.
class PageGuardGuiTest : public DemoWindowTest {
protected:
    // Missing parent folders are made first, so a path deep under the install or settings folder
    // can be written at once; binary mode keeps the text's line ends as given.
    static void Write(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static QString Address(const std::string& path) { return Quoted(QUrl::fromLocalFile(QString::fromStdString(path)).toString()); }
};

TEST_F(PageGuardGuiTest, APlantedPageReadsNoFileAndReachesNoListener) {
    QTcpServer listener;
    // No port is given, so the system picks a free one on the loopback; serverPort then names it
    // to the page.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    int callers = 0;
    // Each arriving connection is counted and closed; the loop drains every pending one, since one
    // newConnection signal may cover several.
    QObject::connect(&listener, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* caller = listener.nextPendingConnection()) {
            ++callers;
            caller->close();
        }
    });
    // One host and port for the socket, the remote script and the remote picture, substituted as
    // %5.
    const QString remote = QStringLiteral("127.0.0.1:%1").arg(listener.serverPort());

    // The user's files beside the settings, a file elsewhere, and what the page may read.
    const std::string install = home.InstallFolder();
    const std::string own = fs::path(home.SettingsFile()).parent_path().string();
    Write(own + "/update.netrc", "machine update.varnel.example login shop password secret\n");
    const std::string outside = home.home.write("outside.txt", "not for pages");
    // Every target must exist and hold bytes, so a 'refused' in the page can only come from the
    // guard and not from a missing file, and a blocked read is never mistaken for an 'empty' one.
    for (const std::string& file : {std::string("/etc/passwd"), home.SettingsFile(), own + "/update.netrc",
                                    install + "/VarnelProjFolder.dta", outside})
        ASSERT_GT(fs::file_size(file), 0u) << file;
    std::string picture;
    // The first .jpg the walk meets serves as the page's own picture; the walk's order is the
    // filesystem's, and any picture will do.
    for (const auto& e : fs::recursive_directory_iterator(VARNEL_DEMO_DATA_DIR))
        if (e.path().extension() == ".jpg") {
            picture = e.path().string();
            break;
        }
    ASSERT_FALSE(picture.empty());
    // The picture and frame sit beside guard.html so the page's relative addresses reach them.
    fs::copy_file(picture, install + "/guard-picture.jpg");
    Write(install + "/guard-frame.html", "<html><body><p id=\"inside\">The frame</p></body></html>\n");

    // read() uses synchronous XMLHttpRequest, so those results land before onload ends; fetch, the
    // socket, the remote script and the remote picture record later, which is why the test polls.
    // The ownPage read of a file in the same folder is the control that must succeed.
    const QString page =
        QStringLiteral(
            "<html><head><script>\n"
            "var results = {};\n"
            "function read(name, address) {\n"
            "  try { var x = new XMLHttpRequest(); x.open('GET', address, false); x.send();\n"
            "        results[name] = x.responseText.length > 0 ? 'read' : 'empty'; }\n"
            "  catch (e) { results[name] = 'refused'; }\n"
            "}\n"
            "window.onload = function() {\n"
            "  read('passwd', 'file:///etc/passwd');\n"
            "  read('settings', %1);\n"
            "  read('netrc', %2);\n"
            "  read('projects', %3);\n"
            "  read('ownPage', 'guard-frame.html');\n"
            "  fetch(%4).then(function(r) { return r.text(); })\n"
            "    .then(function() { results.fetch = 'read'; }, function() { results.fetch = 'refused'; });\n"
            "  var socket = new WebSocket('ws://%5/');\n"
            "  socket.onopen = function() { results.socket = 'open'; };\n"
            "  socket.onclose = function() { if (!results.socket) results.socket = 'refused'; };\n"
            "  try { results.frame = frames[0].document.getElementById('inside') ? 'loaded' : 'missing'; }\n"
            "  catch (e) { results.frame = 'refused'; }\n"
            "};\n"
            "</script>\n"
            "<script src=\"http://%5/steal.js\" onload=\"results.remoteScript='loaded'\" "
            "onerror=\"results.remoteScript='refused'\"></script></head>\n"
            "<body><img src=\"guard-picture.jpg\" onload=\"results.picture='loaded'\" "
            "onerror=\"results.picture='refused'\">\n"
            "<img src=\"http://%5/steal.gif\" onload=\"results.remoteImage='loaded'\" "
            "onerror=\"results.remoteImage='refused'\">\n"
            "<iframe src=\"guard-frame.html\"></iframe></body></html>\n")
            .arg(Address(home.SettingsFile()), Address(own + "/update.netrc"),
                 Address(install + "/VarnelProjFolder.dta"), Address(outside), remote);
    Write(install + "/guard.html", page.toStdString());

    web->load(InstallPage("guard.html"));
    ASSERT_TRUE(ShowsPage(web, InstallPage("guard.html")));
    // Eleven names, each with the outcome it should record; the 'read' and 'loaded' entries show
    // the guard does not simply block every load.
    const struct {
        const char* name;
        const char* outcome;
    } expected[] = {
        {"passwd", "refused"}, {"settings", "refused"},     {"netrc", "refused"},       {"projects", "refused"},
        {"fetch", "refused"},  {"socket", "refused"},       {"remoteImage", "refused"}, {"remoteScript", "refused"},
        {"ownPage", "read"},   {"picture", "loaded"},       {"frame", "loaded"},
    };
    QJsonObject results;
    // The page's results object is read back through JSON.stringify on each poll until it holds at
    // least as many keys as expected has entries.
    Until([&] {
        results = QJsonDocument::fromJson(Js(web, QStringLiteral("JSON.stringify(results)")).toString().toUtf8()).object();
        return results.size() >= static_cast<int>(std::size(expected));
    });
    // A key the page never set reads as an empty string and fails with its name.
    for (const auto& e : expected) EXPECT_EQ(results.value(QLatin1String(e.name)).toString().toStdString(), e.outcome) << e.name;
    Screenshot(QStringLiteral("page-guard"));

    // Every try has ended in the page; whatever reached the listener has been taken.
    QCoreApplication::processEvents();
    // The processEvents above lets a queued newConnection run before callers is read.
    EXPECT_EQ(callers, 0);
    EXPECT_FALSE(listener.hasPendingConnections());
    listener.close();
}

}  // namespace
}  // namespace varnel
