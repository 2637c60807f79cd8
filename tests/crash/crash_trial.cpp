// The writers of the program's files under a hard kill. scripts/crash-trials
// prepares a folder with a kind's old state, lets this program write the new
// state through the program's own code, kills it with SIGKILL after a given
// delay, checks what it left, and then runs the kind's step of the next start.
//
//   crash_trial KIND old   FOLDER      the old state, in a fresh FOLDER
//   crash_trial KIND write FOLDER N    N rounds of the writer (see below)
//   crash_trial KIND kill  FOLDER US   the writer in a child process, killed
//                                      with SIGKILL after US microseconds;
//                                      prints "killed" or "finished"
//   crash_trial KIND time  FOLDER      writes the new state as `write` does
//                                      (21 rounds, or once) and prints the
//                                      microseconds of one round
//   crash_trial KIND start FOLDER      the next start's step
//
// The kinds and their files (FOLDER/config holds the settings file,
// FOLDER/install is the install folder):
//   settings       config/VarnelCD.INI through SaveSettings; rounds write the
//                  new record and the old one in turn
//   page-fixed     install/glosTemp.html through PageGenerator::WriteFixedPage;
//                  rounds write the new page and the old one in turn
//   page-numbered  install/thumbnailtemp<N>.html through WritePage, round N
//                  writing page N (the old state is no page)
//   picklist       install/PickList.prj through the pick-list window's save;
//                  rounds save the new list and the old one in turn
//   project        install/VarnelProjFolder.dta: CommitPendingRows, once
//   prices         install/Prices.dta: InstallArchive of FOLDER/Prices.zip,
//                  once
//   download       a whole price update (PricingUpdate) from the FTP server
//                  at $VARNEL_TRIAL_FTP_HOST, serving FOLDER/server, with
//                  every question answered Yes: the list and the archive
//                  downloaded into install/temporary, then installed, once
// Under `kill` the kinds that write in rounds write until they are killed.
#include <archive.h>
#include <archive_entry.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/App.h"
#include "app/Databases.h"
#include "app/Release.h"
#include "app/Settings.h"
#include "data/generator/SqlSource.h"
#include "contracts/PageBook.h"
#include "contracts/PageBuilderLink.h"
#include "pages/PageGenerator.h"
#include "adapters/archive/LibArchiveExtractor.h"
#include "projects/ProjectCommit.h"
#include "projects/ProjectRows.h"
#include "projects/frmPickList.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/fakes/FakeMachine.h"
#include "tests/fakes/FakeToolWindowHost.h"
#include "toolbox/AtomicFile.h"
#include "adapters/ftp/CurlFtpClient.h"
#include "ini/IniFile.h"
#include "tests/fakes/FakeTimers.h"
#include "update/Installer.h"
#include "update/PricingUpdate.h"

namespace fs = std::filesystem;
using namespace varnel;

namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A page of about `lines` lines, its text depending on `seed`.
std::string PageText(int lines, char seed) {
    std::string page = "<html><head><title>Trial</title></head><body><table>\n";
    for (int i = 0; i < lines; ++i)
        page += "<tr><td>" + std::to_string(i) + "</td><td>" + std::string(60, seed) + "</td></tr>\n";
    return page + "</table></body></html>";
}

// ---------------------------------------------------------------- the program around the writers

// The App of a trial: its settings file in FOLDER/config, its install folder
// FOLDER/install.
struct TrialApp {
    explicit TrialApp(const fs::path& folder)
        : app(machine.PortsWith(dialogs),
              (folder / "config" / kSettingsFileName).string()) {
        app.settings.HDLocPath = (folder / "install").string();
        app.settings.CDLocPath = (folder / "data").string();
        std::tm tm{};
        tm.tm_year = 126, tm.tm_mon = 11, tm.tm_mday = 14, tm.tm_hour = 12, tm.tm_isdst = -1;
        machine.clock.now = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    }
    FakeDialogs dialogs;
    FakeMachine machine;
    App app;
};

// The main window as the page writer sees it: the pages are written, never
// shown.
class QuietMainWindow : public PageBuilderLink {
public:
    explicit QuietMainWindow(const Paths& paths) : book_(paths) {}
    PageBook& pages() override { return book_; }
    void StopNavigation() override {}
    void SetRedraw(bool) override {}
    void Navigate(const std::string&) override {}
    void BrowserBack() override {}
    void StartWaitAnim() override {}
    void StopWaitAnim() override {}
    void PositionSubForm(ToolWindow&) override {}
    const Navigation& Nav() const override { return nav_; }

private:
    PageBook book_;
    Navigation nav_;
};

// The pick-list window's view: draws nothing.
class BlindPickListView : public PickListView {
public:
    void SetTypeLists(const std::vector<std::string>&, const std::vector<std::string>&) override {}
    void SetGridToolTip(const std::string&) override {}
    void GridChanged() override {}
    void CellChanged(int, int) override {}
    void SetCurrentCell(int, int) override {}
    int TopRow() const override { return 1; }
    void SetTopRow(int) override {}
    void SetGridWidth(int) override {}
    void SetEntryType(int) override {}
    void SetEntryText(int, const std::string&) override {}
    void SetFocus(PickListControl) override {}
    void ShowTextEditor(const std::string&, bool) override {}
    void ShowTypeEditor(int) override {}
    void HideEditors() override {}
};

// ---------------------------------------------------------------- the kinds

class Kind {
public:
    virtual ~Kind() = default;
    // The old state in a fresh folder.
    virtual void Old(const fs::path& folder) = 0;
    // The writer, made ready (files read, windows loaded) before it is
    // started: writes `rounds` rounds (0: without end).
    using Writer = std::function<void(long rounds)>;
    virtual Writer MakeWriter(const fs::path& folder) = 0;
    // Whether the writer writes in rounds (else once).
    virtual bool Rounds() const { return true; }
    // The next start's step.
    virtual void Start(const fs::path& folder) = 0;
};

void Loop(long rounds, const std::function<void(long)>& round) {
    for (long i = 0; rounds == 0 || i < rounds; ++i) round(i);
}

class SettingsKind : public Kind {
public:
    static Settings Record(bool fresh) {
        Settings s;
        s.UserFirstName = fresh ? "Margaret" : "Al";
        s.UserLastName = fresh ? "Featherstonehaugh-Whittingham" : "Bo";
        s.UserAddress = fresh ? std::string(3000, 'n') : "1 Elm St";
        s.UserEmail = fresh ? "margaret@example.org" : "al@example.org";
        s.HDLocPath = fresh ? "/home/margaret/.local/share/varnelcd" : "/opt/v";
        s.CDLocPath = fresh ? "/media/margaret/VARNEL CD" : "/media/cd";
        s.ShowIntros = fresh ? 0 : 1;
        return s;
    }
    static std::string File(const fs::path& folder) { return (folder / "config" / kSettingsFileName).string(); }
    static void Save(const Settings& s, const std::string& file) {
        if (const std::error_code e = SaveSettings(s, file)) Fail("SaveSettings: " + e.message());
    }
    void Old(const fs::path& folder) override {
        fs::create_directories(folder / "config");
        Save(Record(false), File(folder));
    }
    Writer MakeWriter(const fs::path& folder) override {
        return [file = File(folder), fresh = Record(true), old = Record(false)](long rounds) {
            Loop(rounds, [&](long i) { Save(i % 2 == 0 ? fresh : old, file); });
        };
    }
    void Start(const fs::path& folder) override {
        // The start-up's own first step, then the reading of the record.
        SweepAtomicLeftoversOf(File(folder));
        Settings s;
        if (const std::error_code e = LoadSettings(s, File(folder))) Fail("LoadSettings: " + e.message());
    }
};

class PageKind : public Kind {
public:
    explicit PageKind(bool numbered) : numbered_(numbered) {}
    void Old(const fs::path& folder) override {
        fs::create_directories(folder / "install");
        if (!numbered_) MakeWriter(folder)(2);  // the new page, then the old one over it
    }
    Writer MakeWriter(const fs::path& folder) override {
        struct Pages {
            explicit Pages(const fs::path& folder) : t(folder), window(t.app.paths), gen(t.app, window) {}
            TrialApp t;
            QuietMainWindow window;
            PageGenerator gen;
            const std::string fresh = PageText(3000, 'n'), old = PageText(800, 'o');
        };
        auto p = std::make_shared<Pages>(folder);
        return [p, numbered = numbered_](long rounds) {
            Loop(rounds, [&](long i) {
                if (numbered) p->gen.WritePage("thumbnailtemp" + std::to_string(i + 1) + ".html", p->fresh);
                else p->gen.WriteFixedPage("glosTemp.html", i % 2 == 0 ? p->fresh : p->old);
            });
        };
    }
    void Start(const fs::path& folder) override { PageBook::RemoveLeftoverPages((folder / "install").string()); }

private:
    bool numbered_;
};

class PickListKind : public Kind {
public:
    void Old(const fs::path& folder) override {
        fs::create_directories(folder / "install");
        std::vector<PickListRow> rows;
        for (int i = 1; i <= 3; ++i)
            rows.push_back({{std::to_string(i), "Toilets", "K-" + std::to_string(3000 + i), "Old description", "1"}});
        // Written as the window writes it: the list's text, whole.
        if (WriteFileAtomically((folder / "install" / "PickList.prj").string(), FormatPickList(rows, Today())))
            Fail("cannot write the old pick list");
    }
    Writer MakeWriter(const fs::path& folder) override {
        struct Window {
            explicit Window(const fs::path& folder) : t(folder), list(t.app, host) {
                host.Register("frmPickList", [this] { list.AttachView(&view); }, [this] { list.DetachView(&view); });
            }
            TrialApp t;
            FakeToolWindowHost host;
            BlindPickListView view;  // outlives the window, which detaches it
            frmPickList list;
        };
        auto w = std::make_shared<Window>(folder);
        w->list.ShowModal();  // loads the window, which reads the old list
        if (w->list.Rows().size() != 3) Fail("the old pick list did not load");
        return [w](long rounds) { Save(w->list, rounds); };
    }
    static void Save(frmPickList& list, long rounds) {
        const std::string longText(2000, 'n');
        Loop(rounds, [&](long i) {
            // The new list has long descriptions; the old one is the list as
            // it was read.
            for (int r = 1; r <= 3; ++r) list.SetCell(i % 2 == 0 ? longText : "Old description", r, kColDescription);
            if (!list.SaveFolder()) Fail("the pick list was not saved");
        });
    }
    void Start(const fs::path& folder) override { PageBook::RemoveLeftoverPages((folder / "install").string()); }

private:
    static std::string Today() { return ShortDate({2026, 12, 14}); }
};

class ProjectKind : public Kind {
public:
    static std::string File(const fs::path& folder) { return (folder / "install" / kProjectFolderDbName).string(); }
    void Old(const fs::path& folder) override {
        fs::create_directories(folder / "install");
        db::Database db = demo::CreateDatabase(File(folder), demo::DatabaseKind::ProjectFolder, VARNEL_SQL_DIR);
        db::Transaction t(db);
        for (int i = 0; i < 2000; ++i) {
            projects::ProjectRow row;
            row.projectName = "Lake House";
            row.location = i % 2 ? "Kitchen" : "Master Bathroom";
            row.modelNumber = "V-" + std::to_string(3000 + i) + "-0";
            row.description = std::string(200, 'd');
            row.listPrice = "1,234.50";
            row.extPrice = projects::ExtPriceText(1, row.listPrice);
            row.parent = std::to_string(i + 1);
            projects::InsertProjectRow(db, row);
        }
        projects::AddProjectName(db, "Lake House");
        projects::AddRoom(db, "Kitchen");
        projects::PendingRow main;
        main.modelNumber = "V-3401-0";
        main.qty = 2;
        main.listPrice = "2,110.80";
        main.description = std::string(3000, 'm');
        projects::InsertPendingRow(db, main);
        for (int a = 0; a < 40; ++a) {
            projects::PendingRow acc;
            acc.type = std::string(projects::kRequiredAccessory);
            acc.modelNumber = "V-98" + std::to_string(10 + a) + "-0";
            acc.listPrice = "45.00";
            acc.description = std::string(1500, 'a');
            projects::InsertPendingRow(db, acc);
        }
        t.commit();
    }
    bool Rounds() const override { return false; }
    // The database is opened by the writer's own process, never across a
    // fork.
    Writer MakeWriter(const fs::path& folder) override {
        return [folder](long) {
            TrialApp t(folder);
            ProjectFolderDb opened = OpenProjectFolderDB(t.app);
            if (opened.mustEnd) Fail("the project folder did not open");
            projects::CommitPendingRows(opened.database, "Beach House", "Guest Bathroom");
        };
    }
    void Start(const fs::path& folder) override {
        TrialApp t(folder);
        PageBook::RemoveLeftoverPages(t.app.paths.InstallFolder());
        ProjectFolderDb opened = OpenProjectFolderDB(t.app);
        if (opened.mustEnd) Fail("the project folder did not open");
        // The first reading meets what a crash left and settles it.
        projects::ReadProjectNames(opened.database);
    }
};

class PricesKind : public Kind {
public:
    void Old(const fs::path& folder) override {
        fs::create_directories(folder / "install");
        const fs::path old = folder / "install" / "Prices.dta";
        fs::copy_file(fs::path(VARNEL_DEMO_DATA_DIR) / "Prices.dta", old);
        // The new prices: every price changed, and more rows than before.
        const fs::path fresh = folder / "new-Prices.dta";
        fs::copy_file(old, fresh);
        {
            db::Database db = db::Database::open(fresh.string(), db::OpenMode::ReadWrite);
            db::Transaction t(db);
            db.execute("UPDATE PRODUCT_COLOR_PRICES SET PRICE = '9,999.00'");
            for (int i = 0; i < 4000; ++i)
                db.execute("INSERT INTO PRODUCT_COLOR_PRICES (PRODUCT_NUMBER, COLOR_CODE, PRICE, SEQ) "
                           "VALUES (?1, '0', '12.50', 0)",
                           {db::Value("TRIAL-" + std::to_string(i))});
            t.commit();
        }
        // The archive as the update downloads it.
        archive* a = archive_write_new();
        archive_write_set_format_zip(a);
        if (archive_write_open_filename(a, (folder / "Prices.zip").c_str()) != ARCHIVE_OK)
            Fail("cannot write the archive");
        const std::string bytes = ReadAll(fresh);
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, "PRICES.DTA");
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, static_cast<la_int64_t>(bytes.size()));
        archive_write_header(a, e);
        archive_write_data(a, bytes.data(), bytes.size());
        archive_entry_free(e);
        archive_write_close(a);
        archive_write_free(a);
        fs::remove(fresh);
    }
    bool Rounds() const override { return false; }
    Writer MakeWriter(const fs::path& folder) override {
        return [folder](long) {
            LibArchiveExtractor extractor;
            const Failure failure = InstallArchive(extractor, (folder / "Prices.zip").string(),
                                                   (folder / "install").string(), "", ArchiveLimits{});
            if (failure) Fail("InstallArchive: " + failure.Message());
        };
    }
    void Start(const fs::path& folder) override {
        TrialApp t(folder);
        PageBook::RemoveLeftoverPages(t.app.paths.InstallFolder());
        RemoveStagingLeftovers(t.app.paths.InstallFolder());
        const std::string refusal = DatabaseRefusal((folder / "install" / "Prices.dta").string(), "Prices.dta");
        if (!refusal.empty()) Fail("Prices.dta " + refusal);
    }
};

class DownloadKind : public Kind {
public:
    void Old(const fs::path& folder) override {
        const char* host = std::getenv("VARNEL_TRIAL_FTP_HOST");
        if (!host) Fail("VARNEL_TRIAL_FTP_HOST is not set");
        fs::create_directories(folder / "install");
        fs::create_directories(folder / "config");
        fs::create_directories(folder / "server");
        fs::copy_file(fs::path(VARNEL_DEMO_DATA_DIR) / "Prices.dta", folder / "install" / "Prices.dta");
        const std::string settings = (folder / "config" / kSettingsFileName).string();
        WriteProfileString(settings, "Location", "HDLoc", (folder / "install").string());
        WriteProfileString(settings, "Update", "UpdateServerHost", host);
        WriteProfileString(settings, "Update", "AllowPlainFTP", "1");
        // The server's archive: the prices with one price changed, and a
        // document of noise that makes the download last.
        const fs::path fresh = folder / "new-Prices.dta";
        fs::copy_file(folder / "install" / "Prices.dta", fresh);
        {
            db::Database db = db::Database::open(fresh.string(), db::OpenMode::ReadWrite);
            db.execute("UPDATE PRODUCT_COLOR_PRICES SET PRICE = '9,999.00'");
        }
        std::string noise(400000, '\0');
        unsigned state = 7;
        for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
        const fs::path zip = folder / "server" / "Prices.zip";
        archive* a = archive_write_new();
        archive_write_set_format_zip(a);
        if (archive_write_open_filename(a, zip.c_str()) != ARCHIVE_OK) Fail("cannot write the archive");
        for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"Prices.dta", ReadAll(fresh)},
                                          {"www/PriceNotes.pdf", noise}}) {
            archive_entry* e = archive_entry_new();
            archive_entry_set_pathname(e, name.c_str());
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_perm(e, 0644);
            archive_entry_set_size(e, static_cast<la_int64_t>(bytes.size()));
            archive_write_header(a, e);
            archive_write_data(a, bytes.data(), bytes.size());
            archive_entry_free(e);
        }
        archive_write_close(a);
        archive_write_free(a);
        fs::remove(fresh);
        std::ofstream(folder / "server" / "updates.ini")
            << "[Files]\r\nFile1=Prices.zip, 12/01/2026 08:00:00, " << fs::file_size(zip) << "\r\n";
    }
    bool Rounds() const override { return false; }
    Writer MakeWriter(const fs::path& folder) override {
        return [folder](long) {
            FakeDialogs dialogs;
            FakeMachine machine;
            FakeTimers timers;
            FakeJobs jobs;
            App app(machine.PortsWith(dialogs, &timers, &jobs),
                    (folder / "config" / kSettingsFileName).string());
            app.settings.HDLocPath = (folder / "install").string();
            app.settings.CDLocPath = (folder / "install").string();
            FakeToolWindowHost host;
            frmFTPTransfer window(host);
            LibArchiveExtractor archives;
            PricingUpdate update(app, window, MakeCurlFtpClient, archives);
            int result = -1;
            update.UpdatePrices([&](int r) { result = r; });
            jobs.RunJobs();
            if (result != kUpdateComplete) {
                std::string said;
                for (const std::string& text : dialogs.texts()) said += " | " + text;
                Fail("the update ended with " + std::to_string(result) + said);
            }
        };
    }
    void Start(const fs::path& folder) override {
        TrialApp t(folder);
        RemoveStagingLeftovers(t.app.paths.InstallFolder());
        RemoveDownloadLeftovers(t.app.paths.InstallFolder());
        const std::string refusal = DatabaseRefusal((folder / "install" / "Prices.dta").string(), "Prices.dta");
        if (!refusal.empty()) Fail("Prices.dta " + refusal);
    }
};

std::unique_ptr<Kind> MakeKind(const std::string& name) {
    if (name == "settings") return std::make_unique<SettingsKind>();
    if (name == "page-fixed") return std::make_unique<PageKind>(false);
    if (name == "page-numbered") return std::make_unique<PageKind>(true);
    if (name == "picklist") return std::make_unique<PickListKind>();
    if (name == "project") return std::make_unique<ProjectKind>();
    if (name == "prices") return std::make_unique<PricesKind>();
    if (name == "download") return std::make_unique<DownloadKind>();
    return nullptr;
}

// Runs the writer in a child process and kills it with SIGKILL after `delay`
// microseconds. Answers whether the kill came before the writer ended.
bool KillWriter(Kind& kind, const fs::path& folder, long delay) {
    const Kind::Writer write = kind.MakeWriter(folder);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) Fail("fork failed");
    if (pid == 0) {
        try {
            write(kind.Rounds() ? 0 : 1);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "writer: %s\n", e.what());
            ::_exit(3);
        }
        ::_exit(0);
    }
    const timespec pause{delay / 1000000, (delay % 1000000) * 1000};
    ::nanosleep(&pause, nullptr);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) Fail("the writer failed");
    return WIFSIGNALED(status);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s KIND old|write|kill|time|start FOLDER [N]\n", argv[0]);
        return 2;
    }
    std::unique_ptr<Kind> kind = MakeKind(argv[1]);
    const std::string step = argv[2];
    const fs::path folder = fs::absolute(argv[3]);
    const long n = argc > 4 ? std::atol(argv[4]) : 1;
    if (!kind) {
        std::fprintf(stderr, "unknown kind %s\n", argv[1]);
        return 2;
    }
    try {
        if (step == "old") {
            kind->Old(folder);
        } else if (step == "write") {
            kind->MakeWriter(folder)(n);
        } else if (step == "kill") {
            std::puts(KillWriter(*kind, folder, n) ? "killed" : "finished");
        } else if (step == "time") {
            // An odd number of rounds, so that the new state is the last.
            const long rounds = kind->Rounds() ? 21 : 1;
            const Kind::Writer write = kind->MakeWriter(folder);
            const auto t0 = std::chrono::steady_clock::now();
            write(rounds);
            const auto us =
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
            std::printf("%lld\n", static_cast<long long>(us.count() / rounds));
        } else if (step == "start") {
            kind->Start(folder);
        } else {
            std::fprintf(stderr, "unknown step %s\n", step.c_str());
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s %s: %s\n", argv[1], step.c_str(), e.what());
        return 1;
    }
    return 0;
}
