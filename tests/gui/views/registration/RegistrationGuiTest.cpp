// The registration and e-mail windows on screen: filled, printed to a PDF
// file read back with pdftotext, sent through msmtp to a local SMTP sink
// (python3-aiosmtpd) and read there with Python's email package, and the
// sendmail interface checked against a stand-in script that records its
// arguments and input.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "adapters/qt/QtDialogs.h"
#include "adapters/print/CupsPrintJobs.h"
#include "adapters/qt/QtMachine.h"
#include "adapters/qt/QtPrinter.h"
#include "adapters/qt/QtTimers.h"
#include "adapters/qt/QtToolWindowHost.h"
#include "views/registration/RegistrationView.h"
#include "views/registration/SendEMailView.h"
#include "tests/gui/support/GuiSupport.h"
#include "tests/gui/support/PdfReaders.h"
#include "tests/gui/support/PrintSetupDriver.h"
#include "tests/gui/support/WebSupport.h"
#include "toolbox/Text.h"
#include "update/MailTransport.h"
#include "update/frmRegistration.h"
#include "update/frmSendEMail.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A free TCP port on the loopback address.
int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

// An SMTP sink on a loopback port that keeps every message it receives in a
// maildir; stopped by its process id.
class SmtpSink {
public:
    explicit SmtpSink(const std::string& maildir) : maildir_(maildir), port_(FreePort()) {
        pid_ = ::fork();
        if (pid_ == 0) {
            const std::string listen = "127.0.0.1:" + std::to_string(port_);
            ::execl("/usr/bin/python3", "python3", "-m", "aiosmtpd", "-n", "-l", listen.c_str(), "-c",
                    "aiosmtpd.handlers.Mailbox", maildir_.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Ready once it takes connections.
        WaitUntil([this] {
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port_));
            return ready_ = probe.waitForConnected(100);
        });
    }
    ~SmtpSink() { Stop(); }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    bool ready() const { return ready_; }
    int port() const { return port_; }
    // The files of the messages received, in the maildir.
    std::vector<std::string> MessageFiles() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(maildir_ + "/new", ec)) out.push_back(e.path().string());
        return out;
    }
    // The messages received, as their files hold them.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const std::string& file : MessageFiles()) out.push_back(ReadFile(file));
        return out;
    }

private:
    std::string maildir_;
    int port_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

// A message as a mail program reads it (Python's email package): its
// recipients as the server took them, its headers decoded and its text.
struct MailRead {
    QString to, cc, subject, body, recipients;
    int defects = -1;      // what the reader found malformed
    int brokenWords = -1;  // encoded words of the subject that are no text alone
};

MailRead ReadMail(const std::string& file) {
    // A reader may show each encoded word by itself, so each must decode
    // alone; Python's own decoder joins neighbours first and would not tell.
    static const char* reader =
        "import email, email.header, email.policy, json, re, sys\n"
        "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
        "def broken(word):\n"
        "    try:\n"
        "        text, charset = email.header.decode_header(word)[0]\n"
        "        text.decode(charset)\n"
        "        return 0\n"
        "    except Exception:\n"
        "        return 1\n"
        "raw = dict(m.raw_items())['Subject']\n"
        "print(json.dumps({'to': str(m['To']), 'cc': str(m['Cc'] or ''), 'subject': str(m['Subject']),\n"
        "                  'body': m.get_content(), 'rcpt': str(m['X-RcptTo']),\n"
        "                  'defects': sum(len(p.defects) for p in m.walk()),\n"
        "                  'broken': sum(broken(w) for w in re.findall(r'=\\?[^?]+\\?[bBqQ]\\?[^?]*\\?=', raw))}))\n";
    const QJsonObject seen =
        QJsonDocument::fromJson(QByteArray::fromStdString(RunProgram("/usr/bin/python3", {"-c", reader, file})))
            .object();
    return {seen["to"].toString(),   seen["cc"].toString(),   seen["subject"].toString(),
            seen["body"].toString(), seen["rcpt"].toString(), seen["defects"].toInt(-1),
            seen["broken"].toInt(-1)};
}

// Types `text` into `box` as an input method hands over what the user wrote
// (any character, where a key press carries Latin-1 only).
void TypeAnyText(QWidget* box, const QString& text) {
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QApplication::sendEvent(box, &typed);
}

struct BoxSeen {
    QString title, text;
};

// Reads and closes the next message box once it shows.
void AnswerNextBox(BoxSeen* seen) {
    QTimer::singleShot(50, [seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            AnswerNextBox(seen);
            return;
        }
        *seen = {box->windowTitle(), box->text()};
        box->button(QMessageBox::Ok)->click();
    });
}

class RegistrationGui : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(fs::path(home.SettingsFile()).parent_path());
        // Print opens the printer's own print-setup dialog, which offers a
        // PDF file on a machine without a printer too.
        dialogs.SetPrintSetup([this](QWidget* parent) { return printer.PrintSetupDialog(parent); });
        Ports ports;
        ports.dialogs = &dialogs;
        ports.cursor = &cursor;
        ports.clock = &clock;
        ports.processes = &processes;
        ports.timers = &timers;
        app = std::make_unique<App>(ports, home.SettingsFile());
        host = std::make_unique<QtToolWindowHost>(&area, printer);
        transport = std::make_unique<SendmailTransport>(processes, clock, app->settings);
        mail = std::make_unique<frmSendEMail>(*app, *host, *transport, printer);
        registration = std::make_unique<frmRegistration>(*app, *host, *mail, printer);
        host->Register(
            frmSendEMail::kName, [this](QWidget* parent) { return new QtSendEMailView(*mail, display, parent); },
            QtToolWindowHost::Placement::OwnWindow);
        host->Register(
            frmRegistration::kName,
            [this](QWidget* parent) { return new QtRegistrationView(*registration, display, parent); },
            QtToolWindowHost::Placement::OwnWindow);
    }
    void TearDown() override {
        registration->Unload();
        mail->Unload();
        QApplication::processEvents();
    }
    void WriteSettings(const std::string& registrationSection) {
        std::ofstream(home.SettingsFile()) << "[User_Info]\nFirst=\nLast=\nTitle=\nFirm=\nAddress=\nCity=\nState=\n"
                                              "Zipcode=\nPhone=\nFax=\nCountry=\nE-mail=\n[Multimedia]\nSound=ALL\n"
                                           << registrationSection;
        LoadSettings(app->settings, home.SettingsFile());
    }
    QWidget* View(const char* name) { return host->View(name); }
    template <typename W>
    W* Child(const char* window, const char* name) {
        return View(window)->findChild<W*>(QString::fromUtf8(name));
    }
    // msmtp as the system's sendmail, configured in the test's own home to
    // hand every message to `sink`.
    void SendThroughMsmtpTo(const SmtpSink& sink) {
        const std::string rc = home.home.path() + "/.msmtprc";
        std::ofstream(rc) << "account default\nhost 127.0.0.1\nport " << sink.port()
                          << "\nfrom catalogue@localhost.example\nauth off\ntls off\n";
        fs::permissions(rc, fs::perms::owner_read | fs::perms::owner_write);
    }
    void Type(const char* box, const QString& text) {
        auto* edit = Child<QLineEdit>(frmRegistration::kName, box);
        ASSERT_NE(edit, nullptr) << box;
        QTest::keyClicks(edit, text);
    }

    PrivateHome home;
    std::string pdf = home.home.path() + "/record.pdf";
    QWidget area;
    QtDialogs dialogs;
    CupsPrintJobs jobs;
    QtPrinter printer{jobs};
    QtProcesses processes;
    QtClock clock;
    QtDisplay display;
    QtCursor cursor;
    QtTimers timers;
    std::unique_ptr<App> app;
    std::unique_ptr<QtToolWindowHost> host;
    std::unique_ptr<SendmailTransport> transport;
    std::unique_ptr<frmSendEMail> mail;
    std::unique_ptr<frmRegistration> registration;
};

TEST_F(RegistrationGui, FilledPrintedAndSentToALocalSink) {
    SmtpSink sink(home.home.path() + "/maildir");
    ASSERT_TRUE(sink.ready());
    SendThroughMsmtpTo(sink);
    WriteSettings("[Registration]\nRegistrationEmailAddress=register@varnel.example\nRegistrationFaxNumber=555-0123\n"
                  "RegistrationPostalAddress=Varnel Company|1 Main Street|Springfield\nSendmailPath=/usr/bin/msmtp\n");

    registration->ShowWindow();
    QWidget* window = View(frmRegistration::kName);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Registration Form"));
    Type("txtFirm", "Analytical Ltd");
    Type("txtAddress", "12 Engine Row");
    Type("txtCity", "Springfield");
    Type("txtState", "IL");
    Type("txtZip", "62701");
    Type("txtCountry", "USA");
    Type("txtPhone", "555-0100");
    Type("txtNameFirst", "Ada");
    Type("txtNameLast", "Lovelace");
    Type("txtEmail", "ada@example.com");
    Type("txtRoom", "Lab 3");
    auto* send = Child<QPushButton>(frmRegistration::kName, "btnSend");
    ASSERT_TRUE(send->isVisible());
    EXPECT_EQ(send->text(), QStringLiteral("Register Online"));
    window->grab().save(QStringLiteral("/tmp/registration.png"));

    bool answered = false;
    PrintToFileInTheDialog(QString::fromStdString(pdf), &answered);
    QTest::mouseClick(Child<QPushButton>(frmRegistration::kName, "btnPrint"), Qt::LeftButton);
    EXPECT_TRUE(answered);
    fs::copy_file(pdf, "/tmp/registration-record.pdf", fs::copy_options::overwrite_existing);
    const std::vector<PageSeen> pages = PagesOf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(OnTheDesktopsPaper(pages[0])) << pages[0].size;
    const std::string text = PdfText(pdf);
    for (const char* expected : {"Varnel Company CD CD-ROM", "Release v2.3", "Please fax this form to: 555-0123",
                                 "Mail to: Varnel Company", "1 Main Street", "Company Information", "Analytical Ltd",
                                 "Springfield, IL 62701 USA", "City, State, ZIP, Country", "555-0100",
                                 "Phone number, Fax number", "Contact Information", "Ada Lovelace", "First, Last",
                                 "Lab 3", "ada@example.com", "Internet e-mail address"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }

    QTest::mouseClick(send, Qt::LeftButton);
    EXPECT_EQ(send->text(), QStringLiteral("Transmission Complete"));
    ASSERT_TRUE(WaitUntil([&] { return sink.Messages().size() == 1; })) << sink.Messages().size();
    const std::string message = sink.Messages()[0];
    EXPECT_NE(message.find("To: register@varnel.example"), std::string::npos) << message;
    EXPECT_NE(message.find("Subject: Varnel Company CD Registration Record"), std::string::npos);
    EXPECT_NE(message.find("COMPANY INFORMATION:\n\nAnalytical Ltd\n12 Engine Row\nSpringfield, IL 62701\nUSA\n"
                           "Telephone: 555-0100\n\nCONTACT INFORMATION:\n\nAda Lovelace\nRoom: Lab 3\n"
                           "e-mail: ada@example.com"),
              std::string::npos)
        << message;
    // One second later the button is ready again.
    EXPECT_TRUE(WaitUntil([&] { return send->text() == QStringLiteral("Register Online..."); }))
        << send->text().toStdString();
    EXPECT_FALSE(send->font().bold());

    // With the sink gone the transport's refusal is told, number and text.
    sink.Stop();
    BoxSeen seen;
    AnswerNextBox(&seen);
    QTest::mouseClick(send, Qt::LeftButton);
    EXPECT_EQ(seen.title, QStringLiteral("Unable to Send Email"));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Error Number :  75."))) << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Error Description :  'msmtp: cannot connect to 127.0.0.1")))
        << seen.text.toStdString();
    EXPECT_EQ(send->text(), QStringLiteral("Register Online..."));
    EXPECT_EQ(sink.Messages().size(), 1u);
}

TEST_F(RegistrationGui, WithoutAnAddressCloseStandsWhereRegisterOnlineWas) {
    WriteSettings("[Registration]\nRegistrationEmailAddress=\n");
    registration->ShowWindow();
    QWidget* window = View(frmRegistration::kName);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* send = Child<QPushButton>(frmRegistration::kName, "btnSend");
    auto* close = Child<QPushButton>(frmRegistration::kName, "btnCancel");
    EXPECT_FALSE(send->isVisible());
    EXPECT_FALSE(Child<QWidget>(frmRegistration::kName, "lblInstructionsEmail")->isVisible());
    // Close follows Print directly.
    const int gap = close->x() - Child<QPushButton>(frmRegistration::kName, "btnPrint")->geometry().right();
    EXPECT_GT(gap, 0);
    EXPECT_LT(gap, 20);
    window->grab().save(QStringLiteral("/tmp/registration-offline.png"));
    // Esc closes the window and saves the fields.
    Type("txtNameFirst", "Grace");
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(registration->IsLoaded());
    EXPECT_NE(ReadFile(home.SettingsFile()).find("First=Grace"), std::string::npos);
}

TEST_F(RegistrationGui, TheEmailWindowPrintsItsMessageWrapped) {
    WriteSettings("[Registration]\nMessageFaxNumber=555-0456\nRegistrationPostalAddress=Varnel Company\n");
    mail->ShowWindow();
    QWidget* window = View(frmSendEMail::kName);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Send message to Varnel"));
    EXPECT_EQ(Child<QLineEdit>(frmSendEMail::kName, "txtFrom")->text(),
              QStringLiteral("<using name in your e-mail system>"));
    QTest::keyClicks(Child<QLineEdit>(frmSendEMail::kName, "txtTo"), "register@varnel.example");
    QTest::keyClicks(Child<QLineEdit>(frmSendEMail::kName, "txtSubject"), "A question");
    QString body = QStringLiteral("First paragraph.\n");
    for (int i = 0; i < 30; ++i) body += QStringLiteral("word%1 ").arg(i, 2, 10, QLatin1Char('0'));
    Child<QPlainTextEdit>(frmSendEMail::kName, "txtBody")->setPlainText(body);
    window->grab().save(QStringLiteral("/tmp/sendemail.png"));
    bool answered = false;
    PrintToFileInTheDialog(QString::fromStdString(pdf), &answered);
    QTest::mouseClick(Child<QPushButton>(frmSendEMail::kName, "btnPrint"), Qt::LeftButton);
    EXPECT_TRUE(answered);
    fs::copy_file(pdf, "/tmp/sendemail-message.pdf", fs::copy_options::overwrite_existing);
    const std::vector<PageSeen> pages = PagesOf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(OnTheDesktopsPaper(pages[0])) << pages[0].size;
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("A question"), std::string::npos) << text;
    EXPECT_NE(text.find("Please fax this form to: 555-0456"), std::string::npos);
    EXPECT_NE(text.find("Mail to: Varnel Company"), std::string::npos);
    EXPECT_NE(text.find("First paragraph."), std::string::npos);
    // 30 words of 7 characters: 16 fill the first line of 112, the next
    // starts with word16.
    EXPECT_NE(text.find("word00 word01"), std::string::npos);
    std::istringstream lines(text);
    std::string line, word16Line;
    while (std::getline(lines, line))
        if (line.find("word16") != std::string::npos) word16Line = line;
    EXPECT_EQ(Trim(word16Line).rfind("word16", 0), 0u) << text;
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(mail->IsLoaded());
}

// A message written in the e-mail window and sent reaches the mail server
// through msmtp and reads, in a mail program, as the user wrote it: its
// recipients, its subject in any script and of any length, and its text
// with lines of a dot alone, lines starting "From " and lines too long for
// mail as they are.
TEST_F(RegistrationGui, TheEmailWindowsMessageReachesTheServerAsWritten) {
    SmtpSink sink(home.home.path() + "/maildir");
    ASSERT_TRUE(sink.ready());
    SendThroughMsmtpTo(sink);
    WriteSettings("[Registration]\nSendmailPath=/usr/bin/msmtp\n");
    QString longLine;
    for (int i = 0; i < 120; ++i) longLine += QStringLiteral("Spülbecken ");
    const struct {
        const char* to;
        const char* cc;
        QString subject, body;
    } cases[] = {
        {"register@varnel.example", "", QStringLiteral("A question"), QStringLiteral("One line.\nAnd a second.")},
        {"register@varnel.example", "copy@varnel.example",
         QStringLiteral("Запчасти для кухни: размер, цвет и срок поставки двенадцати раковин"),
         QStringLiteral("Grüße aus Köln.\n.\n.A line with a dot first\nFrom here on\n\nThe end.")},
        {"register@varnel.example", "", QStringLiteral("Ein langer Text"), longLine.trimmed() + "\nShort again."},
    };
    std::set<std::string> before;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subject.toStdString());
        mail->ShowWindow();
        QWidget* window = View(frmSendEMail::kName);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        TypeAnyText(Child<QLineEdit>(frmSendEMail::kName, "txtTo"), QString::fromLatin1(c.to));
        TypeAnyText(Child<QLineEdit>(frmSendEMail::kName, "txtCC"), QString::fromLatin1(c.cc));
        TypeAnyText(Child<QLineEdit>(frmSendEMail::kName, "txtSubject"), c.subject);
        Child<QPlainTextEdit>(frmSendEMail::kName, "txtBody")->setPlainText(c.body);
        {
            // A box shown instead of sending is read and closed, not waited on.
            MessageBoxes boxes(QStringLiteral("email-sent-"));
            QTest::mouseClick(Child<QPushButton>(frmSendEMail::kName, "btnSend"), Qt::LeftButton);
            ASSERT_EQ(boxes.texts(), std::vector<std::string>{});
        }
        // Sent, the window closes.
        EXPECT_FALSE(mail->IsLoaded());
        ASSERT_TRUE(WaitUntil([&] { return sink.MessageFiles().size() == before.size() + 1; }));
        std::string file;
        for (const std::string& f : sink.MessageFiles())
            if (before.insert(f).second) file = f;
        const MailRead read = ReadMail(file);
        EXPECT_EQ(read.defects, 0) << ReadFile(file);
        EXPECT_EQ(read.brokenWords, 0) << ReadFile(file);
        EXPECT_EQ(read.to, QString::fromLatin1(c.to));
        EXPECT_EQ(read.cc, QString::fromLatin1(c.cc));
        const QString everyone = *c.cc ? QStringLiteral("%1, %2").arg(c.to, c.cc) : QString::fromLatin1(c.to);
        EXPECT_EQ(read.recipients, everyone);
        EXPECT_EQ(read.subject, c.subject) << ReadFile(file);
        EXPECT_EQ(read.body, c.body + "\n") << ReadFile(file);
    }
}

// The sendmail interface against a stand-in program that records its
// arguments and its input and exits with the status it is told.
TEST(SendmailStandIn, ArgumentsInputAndRefusals) {
    TempDir dir;
    const std::string script = dir.write("sendmail",
                                         "#!/bin/sh\n"
                                         "d=$(dirname \"$0\")\n"
                                         "printf '%s\\n' \"$@\" > \"$d/args\"\n"
                                         "cat > \"$d/input\"\n"
                                         "code=$(cat \"$d/status\" 2>/dev/null || echo 0)\n"
                                         "[ \"$code\" = 0 ] || echo \"sendmail: refused with $code\" >&2\n"
                                         "exit $code\n");
    fs::permissions(script, fs::perms::owner_all);
    QtProcesses processes;
    QtClock clock;
    QtDisplay display;
    Settings settings;
    settings.SendmailPath = script;
    SendmailTransport transport(processes, clock, settings, std::chrono::seconds(10));

    MailOutcome o = transport.Send({"a@x.example", "b@y.example", "Hello", "one\ntwo"});
    EXPECT_FALSE(o) << o.Message();
    EXPECT_EQ(ReadFile(dir.path() + "/args"), "-i\n--\na@x.example\nb@y.example\n");
    const std::string input = ReadFile(dir.path() + "/input");
    EXPECT_EQ(input.rfind("To: a@x.example\r\nCc: b@y.example\r\nSubject: Hello\r\n", 0), 0u) << input;
    EXPECT_NE(input.find("\r\n\r\none\r\ntwo\r\n"), std::string::npos);

    dir.write("status", "75");
    o = transport.Send({"a@x.example", "", "Hello", "one"});
    EXPECT_EQ(o.code, MailStatus(75));
    EXPECT_EQ(o.Message(), "sendmail: refused with 75");

    // A transport that ends without reading its input, one that runs too
    // long, one that is not there.
    const std::string quick = dir.write("quick", "#!/bin/sh\necho 'quick: no' >&2\nexit 69\n");
    fs::permissions(quick, fs::perms::owner_all);
    settings.SendmailPath = quick;
    o = transport.Send({"a@x.example", "", "Hello", std::string(1 << 20, 'x')});
    EXPECT_EQ(o.code, MailStatus(69));
    const std::string slow = dir.write("slow", "#!/bin/sh\nexec sleep 30\n");
    fs::permissions(slow, fs::perms::owner_all);
    settings.SendmailPath = slow;
    SendmailTransport hasty(processes, clock, settings, std::chrono::milliseconds(300));
    o = hasty.Send({"a@x.example", "", "Hello", "x"});
    EXPECT_EQ(o.code, MailErrc::TimedOut);
    settings.SendmailPath = dir.path() + "/missing";
    o = transport.Send({"a@x.example", "", "Hello", "x"});
    EXPECT_EQ(o.code, MailErrc::NoTransport);
}

// The largest resident memory the process has held so far, in kilobytes.
long PeakMemoryKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// A transport that floods its error output is read on a worker and what
// passes the start is dropped: the memory held stays small and the refusal
// comes as soon as the transport ends. One that writes on and on is stopped
// at the time limit, all the same.
TEST(SendmailStandIn, AFloodOfErrorOutputHoldsNeitherMemoryNorTime) {
    TempDir dir;
    const std::string flood = dir.write("flood",
                                        "#!/bin/sh\n"
                                        "echo 'flood: refused' >&2\n"
                                        "head -c 268435456 /dev/zero >&2\n"
                                        "exit 75\n");
    const std::string endless = dir.write("endless", "#!/bin/sh\necho 'endless: busy' >&2\nexec yes >&2\n");
    for (const std::string& script : {flood, endless}) fs::permissions(script, fs::perms::owner_all);
    QtProcesses processes;
    QtClock clock;
    Settings settings;
    const long before = PeakMemoryKb();

    settings.SendmailPath = flood;
    SendmailTransport transport(processes, clock, settings, std::chrono::seconds(20));
    MailOutcome o = transport.Send({"a@x.example", "", "Hello", "one"});
    EXPECT_EQ(o.code, MailStatus(75));
    EXPECT_EQ(o.Message(), "flood: refused");

    settings.SendmailPath = endless;
    SendmailTransport hasty(processes, clock, settings, std::chrono::seconds(1));
    o = hasty.Send({"a@x.example", "", "Hello", "one"});
    EXPECT_EQ(o.code, MailErrc::TimedOut);  // it writes for ever: only the time limit ends it

    // 256 MB written by the one, more by the other: a few megabytes more held at most.
    EXPECT_LT(PeakMemoryKb() - before, 32 * 1024);
}

}  // namespace
}  // namespace varnel
