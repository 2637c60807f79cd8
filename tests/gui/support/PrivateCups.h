#pragma once
// A print system of the test's own: cupsd started in a folder of its own
// (configuration, spool, logs) on a free loopback port, with one PostScript
// printer "Office" that has a duplex unit and writes to a file, debug log on,
// jobs and their documents kept. The test process talks to it alone while it
// runs (CUPS_SERVER); it is stopped by its process id.
//
// What the jobs were given is read back with ipptool, the spooled documents
// from the spool folder and the printer's output from its file.
#include <cups/cups.h>
#include <pwd.h>
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/gui/support/PdfReaders.h"

namespace varnel {

class PrivateCups {
public:
    static constexpr const char* kPrinter = "Office";

    // One job as the print system keeps it.
    struct Job {
        int id = 0;
        std::string name, copies, sides, handling, media;
    };

    PrivateCups() {
        char folder[] = "/tmp/varnel-cups-XXXXXX";
        if (!::mkdtemp(folder)) return;
        folder_ = folder;
        // Filters run as the print system's own user when cupsd starts as
        // root: they must reach the spool through this folder.
        ::chmod(folder, 0755);
        for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "out"}) {
            std::filesystem::create_directories(folder_ + "/" + sub);
            ::chmod((folder_ + "/" + sub).c_str(), 0777);
        }
        port_ = FreePort();
        Write("cupsd.conf", "LogLevel debug\nListen 127.0.0.1:" + std::to_string(port_) +
                                "\nBrowsing No\nWebInterface No\nDefaultAuthType None\nPreserveJobFiles Yes\n"
                                "PreserveJobHistory Yes\nMaxJobs 0\n<Location />\n  Order allow,deny\n  Allow all\n"
                                "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                "</Policy>\n");
        std::string files = "ServerRoot " + folder_ + "\nRequestRoot " + folder_ + "/spool\nTempDir " + folder_ +
                            "/spool/tmp\nCacheDir " + folder_ + "/cache\nStateDir " + folder_ +
                            "/state\nErrorLog " + folder_ + "/log/error_log\nAccessLog " + folder_ +
                            "/log/access_log\nPageLog " + folder_ + "/log/page_log\nPrintcap " + folder_ +
                            "/state/printcap\nFileDevice Yes\n";
        if (::geteuid() != 0) {
            // Not root: cupsd runs its filters as the user who starts it.
            const passwd* user = ::getpwuid(::geteuid());
            const group* own = ::getgrgid(::getegid());
            if (user && own)
                files += std::string("User ") + user->pw_name + "\nGroup " + own->gr_name + "\nSystemGroup " +
                         own->gr_name + "\n";
        }
        Write("cups-files.conf", files);
        Write("office.ppd", kOfficePpd);

        pid_ = ::fork();
        if (pid_ == 0) {
            const std::string conf = folder_ + "/cupsd.conf", filesConf = folder_ + "/cups-files.conf";
            ::execlp("cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", filesConf.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (pid_ < 0 || !WaitForPort()) return;
        const std::string server = "127.0.0.1:" + std::to_string(port_);
        Run("lpadmin", {"-h", server, "-p", kPrinter, "-E", "-v", "file://" + Output(), "-P", folder_ + "/office.ppd"});
        Run("lpadmin", {"-h", server, "-d", kPrinter});
        // This process prints here and nowhere else from now on.
        ::setenv("CUPS_SERVER", server.c_str(), 1);
        cupsSetServer(server.c_str());
        ready_ = Run("lpstat", {"-h", server, "-p", kPrinter}).find(kPrinter) != std::string::npos;
    }

    ~PrivateCups() {
        ::unsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            for (int i = 0; i < 100 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) QThread::msleep(50);
            if (::waitpid(pid_, &status, WNOHANG) == 0) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
            }
        }
        if (!folder_.empty() && !std::getenv("VARNEL_KEEP_CUPS")) std::filesystem::remove_all(folder_);
    }

    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool ready() const { return ready_; }
    const std::string& folder() const { return folder_; }
    // The file the printer prints into (the last job's PostScript).
    std::string Output() const { return folder_ + "/out/office.ps"; }
    std::string ErrorLog() const { return ReadBytes(folder_ + "/log/error_log"); }

    // Every job the printer was given, in order, as ipptool reads them.
    std::vector<Job> Jobs() const {
        const std::string test = folder_ + "/jobs.test";
        std::ofstream(test) << "{\n NAME \"jobs\"\n OPERATION Get-Jobs\n GROUP operation-attributes-tag\n"
                               " ATTR charset attributes-charset utf-8\n"
                               " ATTR naturalLanguage attributes-natural-language en\n"
                               " ATTR uri printer-uri $uri\n ATTR name requesting-user-name $user\n"
                               " ATTR keyword which-jobs all\n"
                               " ATTR keyword requested-attributes job-id,job-name,copies,sides,"
                               "multiple-document-handling,media\n"
                               " STATUS successful-ok\n DISPLAY job-id\n DISPLAY job-name\n DISPLAY copies\n"
                               " DISPLAY sides\n DISPLAY multiple-document-handling\n DISPLAY media\n}\n";
        const std::string csv = Run(
            "ipptool", {"-c", "ipp://127.0.0.1:" + std::to_string(port_) + "/printers/" + kPrinter, test});
        std::vector<Job> jobs;
        std::istringstream lines(csv);
        std::string line;
        std::getline(lines, line);  // the captions
        while (std::getline(lines, line)) {
            std::vector<std::string> f;
            std::string field;
            std::istringstream cells(line);
            while (std::getline(cells, field, ',')) f.push_back(Unquoted(field));
            f.resize(6);
            if (f[0].empty()) continue;
            jobs.push_back({std::stoi(f[0]), f[1], f[2], f[3], f[4], f[5]});
        }
        std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
        return jobs;
    }

    // The document of a job as the print system spooled it.
    std::string DocumentPath(int job) const {
        char name[32];
        std::snprintf(name, sizeof name, "/spool/d%05d-001", job);
        return folder_ + name;
    }

    // Waits until every job has been printed (at most `seconds`).
    bool WaitUntilPrinted(int seconds = 60) const {
        const std::string server = "127.0.0.1:" + std::to_string(port_);
        for (int i = 0; i < seconds * 4; ++i) {
            if (Run("lpstat", {"-h", server, "-o", kPrinter}).empty()) return true;
            QThread::msleep(250);
        }
        return false;
    }

private:
    static int FreePort() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    // Waits until cupsd takes connections (a minute at most, which only a cupsd that cannot
    // start reaches); false when it ended or did not.
    bool WaitForPort() const {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
            if (socket.waitForConnected(100)) return true;
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) return false;  // cupsd ended
            QThread::msleep(50);
        }
        return false;
    }

    void Write(const std::string& name, const std::string& text) const { std::ofstream(folder_ + "/" + name) << text; }

    static std::string Run(const std::string& program, const std::vector<std::string>& args) {
        return RunProgram(program, args);
    }

    static std::string Unquoted(std::string text) {
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
        return text;
    }

    // A PostScript laser printer with a duplex unit, Letter and A4 paper.
    static constexpr const char* kOfficePpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "OFFICE.PPD"
*Manufacturer: "Test"
*Product: "(Office Duplex Laser)"
*ModelName: "Office Duplex Laser"
*ShortNickName: "Office Duplex Laser"
*NickName: "Office Duplex Laser"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "20"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Letter
*PageRegion Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter/US Letter: "18 18 594 774"
*ImageableArea A4/A4: "18 18 577 824"
*DefaultPaperDimension: Letter
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension A4/A4: "595 842"
*OpenUI *Duplex/2-Sided Printing: PickOne
*OrderDependency: 20 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Off: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Long Edge: "<</Duplex true/Tumble false>>setpagedevice"
*Duplex DuplexTumble/Short Edge: "<</Duplex true/Tumble true>>setpagedevice"
*CloseUI: *Duplex
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
)PPD";

    std::string folder_;
    int port_ = 0;
    pid_t pid_ = -1;
    bool ready_ = false;
};

}  // namespace varnel
