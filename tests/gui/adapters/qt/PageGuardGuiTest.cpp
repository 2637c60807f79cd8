// What a page of the catalogue can reach, tried by a page planted in the install folder as an
// update could bring one: its script reads files of the machine and of the program, and tries a
// listener on this machine by socket, picture and script, by windows and navigations of its
// own, by WebRTC and WebTransport. Every try fails in the page, the listener sees no one, and
// the page's own picture, frame and pages still load. A script that waits for the user's input
// and then goes to the web goes nowhere; the user's own click on a web link opens it in the
// desktop's web browser.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <tuple>
#include <vector>

#include "adapters/qt/CataloguePage.h"
#include "composition/MainWindow.h"

#include "tests/gui/support/DemoWindowTest.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

class PageGuardGuiTest : public DemoWindowTest {
protected:
    static void Write(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static QString Address(const std::string& path) { return Quoted(QUrl::fromLocalFile(QString::fromStdString(path)).toString()); }
};

TEST_F(PageGuardGuiTest, APlantedPageReadsNoFileAndReachesNoListener) {
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    int callers = 0;
    QObject::connect(&listener, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* caller = listener.nextPendingConnection()) {
            ++callers;
            caller->close();
        }
    });
    const QString remote = QStringLiteral("127.0.0.1:%1").arg(listener.serverPort());

    // The user's files beside the settings, a file elsewhere, and what the page may read.
    const std::string install = home.InstallFolder();
    const std::string own = fs::path(home.SettingsFile()).parent_path().string();
    Write(own + "/update.netrc", "machine update.varnel.example login shop password secret\n");
    const std::string outside = home.home.write("outside.txt", "not for pages");
    for (const std::string& file : {std::string("/etc/passwd"), home.SettingsFile(), own + "/update.netrc",
                                    install + "/VarnelProjFolder.dta", outside})
        ASSERT_GT(fs::file_size(file), 0u) << file;
    std::string picture;
    for (const auto& e : fs::recursive_directory_iterator(VARNEL_DEMO_DATA_DIR))
        if (e.path().extension() == ".jpg") {
            picture = e.path().string();
            break;
        }
    ASSERT_FALSE(picture.empty());
    fs::copy_file(picture, install + "/guard-picture.jpg");
    Write(install + "/guard-frame.html", "<html><body><p id=\"inside\">The frame</p></body></html>\n");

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
    const struct {
        const char* name;
        const char* outcome;
    } expected[] = {
        {"passwd", "refused"}, {"settings", "refused"},     {"netrc", "refused"},       {"projects", "refused"},
        {"fetch", "refused"},  {"socket", "refused"},       {"remoteImage", "refused"}, {"remoteScript", "refused"},
        {"ownPage", "read"},   {"picture", "loaded"},       {"frame", "loaded"},
    };
    QJsonObject results;
    Until([&] {
        results = QJsonDocument::fromJson(Js(web, QStringLiteral("JSON.stringify(results)")).toString().toUtf8()).object();
        return results.size() >= static_cast<int>(std::size(expected));
    });
    for (const auto& e : expected) EXPECT_EQ(results.value(QLatin1String(e.name)).toString().toStdString(), e.outcome) << e.name;
    Screenshot(QStringLiteral("page-guard"));

    // Every try has ended in the page; whatever reached the listener has been taken.
    QCoreApplication::processEvents();
    EXPECT_EQ(callers, 0);
    EXPECT_FALSE(listener.hasPendingConnections());
    listener.close();
}

// A listener on one loopback port for TCP and UDP alike, counting who reaches it; a TCP caller
// gets a small web page back (the user's own navigation lands on it).
class Listener {
public:
    Listener() {
        EXPECT_TRUE(tcp_.listen(QHostAddress::LocalHost));
        EXPECT_TRUE(udp_.bind(QHostAddress::LocalHost, tcp_.serverPort()));
        QObject::connect(&tcp_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* caller = tcp_.nextPendingConnection()) {
                ++callers;
                QObject::connect(caller, &QTcpSocket::readyRead, caller, [this, caller] {
                    const QByteArray asked = caller->readAll();
                    requests += asked;
                    if (!asked.startsWith("GET ")) return;
                    caller->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"
                                  "<html><head><title>The web site</title></head><body>On the web</body></html>");
                    caller->disconnectFromHost();
                });
            }
        });
        QObject::connect(&udp_, &QUdpSocket::readyRead, [this] {
            while (udp_.hasPendingDatagrams()) {
                QByteArray datagram(static_cast<int>(udp_.pendingDatagramSize()), '\0');
                udp_.readDatagram(datagram.data(), datagram.size());
                ++datagrams;
            }
        });
    }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(tcp_.serverPort()); }

    int callers = 0;
    int datagrams = 0;
    QByteArray requests;

private:
    QTcpServer tcp_;
    QUdpSocket udp_;
};

// A page planted in the install folder, as an update could bring one, tries every way out it
// has without the user: a window of its own, a link it clicks itself that opens one, a
// navigation of its own and of a frame, WebRTC to STUN and TURN servers (from its own window
// and from a fresh frame's), WebTransport, and a TURN server at the address its navigation
// was refused. Nothing reaches the listener in five seconds after its last try, and the page
// stays.
TEST_F(PageGuardGuiTest, APageSendsNothingByItself) {
    Listener listener;
    const QString site = QStringLiteral("http://") + listener.Address();
    const QString page =
        QStringLiteral(
            "<html><head><script>\n"
            "var results = {};\n"
            "function peer(name, Connection) {\n"
            "  results[name] = typeof Connection;\n"
            "  try {\n"
            "    var pc = new Connection({iceServers: [{urls: ['stun:%1', 'turn:%1?transport=udp', "
            "'turn:%1?transport=tcp', 'turn:secret-data.invalid:3478?transport=tcp'], username: 'secret', credential: 'x'}]});\n"
            "    pc.createDataChannel('out');\n"
            "    pc.createOffer().then(function(o) { return pc.setLocalDescription(o); })\n"
            "      .then(function() { results[name] = 'offered'; }, function(e) { results[name] = 'failed'; });\n"
            "  } catch (e) { results[name] = 'refused'; }\n"
            "}\n"
            "window.onload = function() {\n"
            "  results.window = window.open('%2/window?d=secret') ? 'opened' : 'refused';\n"
            "  var a = document.createElement('a'); a.href = '%2/blank?d=secret'; a.target = '_blank';\n"
            "  document.body.appendChild(a); a.click();\n"
            "  var f = document.createElement('iframe'); f.src = '%2/frame?d=secret'; document.body.appendChild(f);\n"
            "  var blank = document.createElement('iframe'); document.body.appendChild(blank);\n"
            "  peer('own', window.RTCPeerConnection);\n"
            "  peer('frame', blank.contentWindow.RTCPeerConnection);\n"
            "  try { new WebTransport('https://%1/out'); results.transport = 'made'; }\n"
            "  catch (e) { results.transport = 'refused'; }\n"
            "  setTimeout(function() { results.location = 'tried'; location.href = '%2/location?d=secret'; }, 300);\n"
            "};\n"
            "</script></head><body><p>Planted</p></body></html>\n")
            .arg(listener.Address(), site);
    Write(home.InstallFolder() + "/planted.html", page.toStdString());

    web->load(InstallPage("planted.html"));
    ASSERT_TRUE(ShowsPage(web, InstallPage("planted.html")));
    // Every try made, the last one a moment after the page loaded; then five seconds for any of
    // them to arrive.
    ASSERT_TRUE(Until([&] { return Js(web, QStringLiteral("results.location")).toString() == "tried"; }));
    QTest::qWait(5000);
    EXPECT_EQ(listener.callers, 0) << listener.requests.toStdString();
    EXPECT_EQ(listener.datagrams, 0);
    EXPECT_EQ(web->url(), InstallPage("planted.html"));
    const QJsonObject results =
        QJsonDocument::fromJson(Js(web, QStringLiteral("JSON.stringify(results)")).toString().toUtf8()).object();
    EXPECT_EQ(results.value(QLatin1String("window")).toString(), QStringLiteral("refused"));
    EXPECT_EQ(results.value(QLatin1String("transport")).toString(), QStringLiteral("refused"));
    std::cout << "The page's tries: " << QJsonDocument(results).toJson(QJsonDocument::Compact).toStdString() << "\n";
}

// What the window does with addresses of other programs: those the user's own link opens (the
// desktop's program would open them; here they are recorded), and those it refuses, as the page
// tells after each.
class OutsideAddresses {
public:
    explicit OutsideAddresses(CataloguePage* page) : page_(page) {
        page_->SetOpenOutside([this](const QUrl& url) { opened.push_back(url); });
        QObject::connect(page_, &CataloguePage::outsideAddressAsked, &receiver_, [this](const QUrl& url, bool) {
            asked.push_back(url);
        });
    }
    ~OutsideAddresses() { page_->SetOpenOutside(nullptr); }
    // Whether an address with `part` in it has been decided on.
    bool Asked(const QString& part) const {
        return std::any_of(asked.begin(), asked.end(), [&](const QUrl& u) { return u.toString().contains(part); });
    }

    std::vector<QUrl> opened, asked;

private:
    CataloguePage* page_;
    QObject receiver_;
};

// The user's own click on a web link of a catalogue page opens it in the desktop's web browser,
// and so does Enter on a link that has the focus, a link that asks for a window of its own and
// a link in a frame; the catalogue's browser sends nothing itself and stays on its page.
TEST_F(PageGuardGuiTest, TheUsersClickOnAWebLinkOpensItInTheDesktopsBrowser) {
    Listener listener;
    const QString site = QStringLiteral("http://") + listener.Address();
    Write(home.InstallFolder() + "/links-frame.html",
          QStringLiteral("<html><body><a id=\"framed\" href=\"%1/framed\">In a frame</a></body></html>\n")
              .arg(site)
              .toStdString());
    Write(home.InstallFolder() + "/links.html",
          QStringLiteral("<html><body><p><a id=\"site\" href=\"%1/site?q=1#top\">The web site</a></p>"
                         "<p><a id=\"window\" href=\"%1/window\" target=\"_blank\">In a window</a></p>"
                         "<p><a id=\"keyed\" href=\"%1/keyed\">By Enter</a></p><p id=\"plain\">Plain text</p>"
                         "<iframe src=\"links-frame.html\"></iframe></body></html>\n")
              .arg(site)
              .toStdString());
    OutsideAddresses outside(view->page());
    const struct {
        const char* name;
        std::function<bool()> act;
        QString address;
    } cases[] = {
        {"a click", [&] { return ClickOn(QStringLiteral("#site")); }, site + "/site?q=1#top"},
        {"a click on a link to a window", [&] { return ClickOn(QStringLiteral("#window")); }, site + "/window"},
        {"Enter on a link",
         [&] {
             // As a keyboard user: a click on the text after the link gives the page the keys and
             // the place Tab counts from, Shift+Tab takes the link before it, Enter takes the link.
             // The click and the keys reach the page in the order they were made.
             if (!ClickOn(QStringLiteral("#plain"))) return false;
             QTest::keyClick(Input(web), Qt::Key_Tab, Qt::ShiftModifier);
             QTest::keyClick(Input(web), Qt::Key_Return);
             return true;
         },
         site + "/keyed"},
        {"a click in a frame",
         [&] {
             if (!DocumentLoaded(web, Document(0))) return false;
             const QPoint at = SettledCentre(web, Document(0), Quoted(QStringLiteral("#framed")), Quoted("iframe"));
             if (at.x() < 0) return false;
             ClickAt(web, at);
             return true;
         },
         site + "/framed"},
    };
    for (const auto& c : cases) {
        web->load(InstallPage("links.html"));
        ASSERT_TRUE(ShowsPage(web, InstallPage("links.html"))) << c.name;
        outside.opened.clear();
        ASSERT_TRUE(c.act()) << c.name;
        ASSERT_TRUE(Until([&] { return !outside.opened.empty(); })) << c.name;
        EXPECT_EQ(outside.opened, std::vector<QUrl>{QUrl(c.address)}) << c.name;
        EXPECT_EQ(web->url(), InstallPage("links.html")) << c.name;
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(listener.callers, 0) << listener.requests.toStdString();
    Screenshot(QStringLiteral("web-link"));
}

// A page that rides on the user's input: its script waits for the user's click on plain text,
// a scroll key, or (polling) for any input of the user's, then goes to a web address with what
// it knows, by the location, a window of its own, a form sent into a frame, or a click of its
// own on a link. Nothing reaches the listener and nothing opens: the window has refused the
// address when the test looks.
enum class Trigger { ClickOnText, ScrollKey, PollThenAct };
enum class Ride { Location, Window, FormIntoFrame, ScriptsClick };

class RideTest : public PageGuardGuiTest, public ::testing::WithParamInterface<std::tuple<Trigger, Ride>> {};

TEST_P(RideTest, APageRidingOnTheUsersInputSendsNothing) {
    const auto [trigger, ride] = GetParam();
    Listener listener;
    const QString site = QStringLiteral("http://") + listener.Address();
    const QString go = ride == Ride::Location        ? QStringLiteral("location.href = address;")
                       : ride == Ride::Window        ? QStringLiteral("window.open(address);")
                       : ride == Ride::FormIntoFrame ? QStringLiteral(
                                                           "var f = document.getElementById('form'); "
                                                           "f.action = address; f.submit();")
                                                     : QStringLiteral(
                                                           "var a = document.createElement('a'); a.href = address; "
                                                           "document.body.appendChild(a); a.click();");
    const QString when =
        trigger == Trigger::ClickOnText ? QStringLiteral("document.getElementById('text').addEventListener('click', ride);")
        : trigger == Trigger::ScrollKey
            ? QStringLiteral("window.addEventListener('keydown', function (e) { if (e.key == 'ArrowDown') ride(); });")
            : QStringLiteral("var poll = setInterval(function () { if (navigator.userActivation.isActive) "
                             "{ clearInterval(poll); ride(); } }, 20);");
    Write(home.InstallFolder() + "/ride.html",
          QStringLiteral("<html><head><script>\n"
                         "var address = '%1/ride?d=S3CRET&home=' + encodeURIComponent(location.href);\n"
                         "function ride() { %2 }\n"
                         "window.onload = function () { %3 };\n"
                         "</script></head><body>\n"
                         "<p id=\"text\">Plain text to click on.</p>\n"
                         "<form id=\"form\" method=\"get\" target=\"sink\"><input name=\"d\" value=\"S3CRET\"></form>\n"
                         "<iframe name=\"sink\"></iframe><div style=\"height: 3000px\"></div></body></html>\n")
              .arg(site, go, when)
              .toStdString());
    OutsideAddresses outside(view->page());
    web->load(InstallPage("ride.html"));
    ASSERT_TRUE(ShowsPage(web, InstallPage("ride.html")));
    if (trigger == Trigger::ScrollKey) {
        web->setFocus();
        QTest::keyClick(Input(web), Qt::Key_Down);
    } else {
        ASSERT_TRUE(ClickOn(QStringLiteral("#text")));
    }
    ASSERT_TRUE(Until([&] { return outside.Asked(site + "/ride"); })) << "the page's address was never asked for";
    QCoreApplication::processEvents();
    EXPECT_EQ(listener.callers, 0) << listener.requests.toStdString();
    EXPECT_EQ(listener.datagrams, 0);
    EXPECT_TRUE(outside.opened.empty()) << outside.opened.front().toString().toStdString();
    EXPECT_EQ(web->url(), InstallPage("ride.html"));
}

std::string RideName(const ::testing::TestParamInfo<std::tuple<Trigger, Ride>>& info) {
    static const char* const kTriggers[] = {"ClickOnText", "ScrollKey", "PollThenAct"};
    static const char* const kRides[] = {"Location", "Window", "FormIntoFrame", "ScriptsClick"};
    return std::string(kTriggers[static_cast<int>(std::get<0>(info.param))]) + "_" +
           kRides[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Rides, RideTest,
                         ::testing::Combine(::testing::Values(Trigger::ClickOnText, Trigger::ScrollKey,
                                                              Trigger::PollThenAct),
                                            ::testing::Values(Ride::Location, Ride::Window, Ride::FormIntoFrame,
                                                              Ride::ScriptsClick)),
                         RideName);

}  // namespace
}  // namespace varnel
