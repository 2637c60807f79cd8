#include "update/PricingUpdate.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Databases.h"
#include "ini/IniFile.h"
#include "toolbox/Text.h"
#include "update/FtpCodes.h"
#include "update/Installer.h"

namespace fs = std::filesystem;

namespace varnel {

namespace {

using Steady = std::chrono::steady_clock;

const char* const kListName = "updates.ini";
const char* const kListLocalName = "updates.tmp";
const char* const kDownloadFolder = "temporary";
// The list's digest of an archive did not match what arrived.
const int kDigestMismatch = 25798;

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Empties the download folder of what earlier runs left (its own files
// only; a link in its place is removed, never followed).
void EmptyDownloadFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_symlink(folder, ec)) {
        fs::remove(folder, ec);
        return;
    }
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code rm;
        if (it->is_symlink(rm) || it->is_regular_file(rm)) fs::remove(it->path(), rm);
    }
}

}  // namespace

// One run of the update, shared by the jobs and the steps between them.
struct PricingUpdate::Run {
    std::function<void(int)> finished;
    int result = kUpdateFailed;
    bool explained = false;  // a message (or the user's own No) said why
    std::string installFolder;
    fs::path downloads;
    UpdateTime lastUpdate = 0;
    FtpAccount account;
    std::string host, folder, listFile;
    std::unique_ptr<FtpClient> client;

    // Filled by the jobs, read after them.
    int connectCode = 0;
    int code = 0;  // the last transfer's code
    std::vector<UpdateEntry> entries;
    std::vector<UpdateEntry> downloaded;
    TransferProgress progress;
    Steady::time_point batchStart = Steady::now();
    UpdateTime stamp = 0;
};

PricingUpdate::PricingUpdate(App& app, frmFTPTransfer& window, FtpClientFactory ftp, ArchiveExtractor& archives)
    : app_(app), window_(window), ftp_(std::move(ftp)), archives_(archives) {}

PricingUpdate::~PricingUpdate() {
    if (job_) job_->Cancel();
}

void PricingUpdate::UpdatePrices(std::function<void(int)> finished) {
    if (running_) return;
    running_ = true;
    run_ = std::make_shared<Run>();
    run_->finished = std::move(finished);
    Ask();
}

void PricingUpdate::Message(const std::string& text, MsgIcon icon, const std::string& title) {
    app_.dialogs().MsgBox(text, MsgButtons::OK, icon, title);
    if (run_) run_->explained = true;
}

void PricingUpdate::ShowTransferFailure(int code) {
    if (code == kFtpCancelled) Message("Transfer canceled", MsgIcon::None, kAppTitle);
    else if (code == kDigestMismatch)
        Message("A downloaded file does not match the update list.", MsgIcon::Stop, kFtpFailureTitle);
    else Message(FtpFailureText(code), MsgIcon::Stop, kFtpFailureTitle);
}

std::string PricingUpdate::GetProjectDirectory() {
    const std::string file = fs::path(app_.SettingsFile).filename().string();
    const std::string folder = Trim(GetProfileString(app_.SettingsFile, "Location", "HDLoc", "").substr(0, 255));
    if (folder.empty()) {
        Message("The file '" + file + "' is missing project directory information", MsgIcon::None, kAppTitle);
        return "";
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        Message("Invalid project directory in " + file, MsgIcon::None, kAppTitle);
        return "";
    }
    return WithoutTrailingSeparator(folder) + "/";
}

void PricingUpdate::Ask() {
    Run& run = *run_;
    if (app_.dialogs().MsgBox("Would you like to check the Internet for newer files?", MsgButtons::YesNo,
                              MsgIcon::Question, "Check for updated files?") != MsgAnswer::Yes) {
        run.explained = true;
        return End(kUpdateFailed);
    }
    run.installFolder = GetProjectDirectory();
    if (run.installFolder.empty()) return End(kUpdateStopped);
    run.lastUpdate =
        ReadUpdateDate(GetProfileString(app_.SettingsFile, "Settings", "InternetUpdate", "")).value_or(0);

    // The server and the account.
    const IniFile settings = IniFile::Load(app_.SettingsFile);
    run.account.host = Trim(settings.Get("Update", "UpdateServerHost").value_or(""));
    run.account.user = Trim(settings.Get("Update", "UpdateAccount").value_or(""));
    const bool allowPlain = ProfileInt(settings.Get("Update", "AllowPlainFTP"), 0) == 1;
    run.account.requireTls = !run.account.user.empty() && !allowPlain;
    run.account.caFile = caFile;
    if (!run.account.user.empty()) {
        const fs::path netrc = fs::path(app_.SettingsFile).parent_path() / kNetrcFileName;
        struct stat info {};
        if (::stat(netrc.c_str(), &info) == 0) {
            if ((info.st_mode & 077) != 0) {
                Message("The password file '" + netrc.string() +
                            "' can be read by other users. Make it readable by you only (chmod 600).",
                        MsgIcon::Exclamation, kAppTitle);
                return End(kUpdateFailed);
            }
            run.account.netrcFile = netrc.string();
        }
    }

    // The download folder, empty.
    run.downloads = fs::path(run.installFolder) / kDownloadFolder;
    EmptyDownloadFolder(run.downloads);
    std::error_code ec;
    fs::create_directory(run.downloads, ec);
    if (ec) {
        Message(ec.message(), MsgIcon::None, kAppTitle);
        return End(kUpdateFailed);
    }

    SplitURL("ftp://" + run.account.host + "/" + kListName, run.host, run.folder, run.listFile);
    if (run.host.empty()) {
        Message("No host name given for a connection.", MsgIcon::None, kAppTitle);
        return End(kUpdateFailed);
    }
    FetchList();
}

void PricingUpdate::StartJob(std::function<void(JobControl&)> work, std::function<void()> then) {
    std::shared_ptr<Run> run = run_;
    job_ = app_.ports.jobs->Start(std::move(work), [this, run, then = std::move(then)] {
        if (run_ != run) return;
        job_.reset();
        then();
    });
}

namespace {

// Fetches one file on the job's thread, posting the progress to the window.
int Fetch(FtpClient& client, JobControl& control, const std::string& remote, const std::string& local,
          std::int64_t maxBytes, Steady::time_point batchStart,
          const std::function<void(std::int64_t, std::int64_t, std::int64_t)>& report, FtpReceived& received) {
    if (control.Cancelled()) return kFtpCancelled;
    Steady::time_point lastPost{};
    const int code = client.GetFile(
        remote, local, maxBytes,
        [&](std::int64_t now, std::int64_t total) {
            if (control.Cancelled()) return false;
            const Steady::time_point t = Steady::now();
            if (now > 0 && (t - lastPost >= std::chrono::milliseconds(100) || now == total)) {
                lastPost = t;
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - batchStart).count();
                report(now, total, ms);
            }
            return true;
        },
        received);
    if (code == 0 && control.Cancelled()) {
        std::error_code ec;
        fs::remove(local, ec);
        return kFtpCancelled;
    }
    return code;
}

}  // namespace

void PricingUpdate::FetchList() {
    std::shared_ptr<Run> run = run_;
    run->client = ftp_(run->account);
    window_.OpenFor(run->host, [this] {
        if (job_) job_->Cancel();
    });
    StartJob(
        [this, run](JobControl& control) {
            run->connectCode = run->client->Connect();
            if (run->connectCode != 0) return;
            const std::string local = (run->downloads / kListLocalName).string();
            control.Post([this, run] {
                if (run_ == run) window_.Downloading(run->folder + run->listFile);
            });
            auto report = [this, run, &control](std::int64_t now, std::int64_t total, std::int64_t ms) {
                control.Post([this, run, now, total, ms] {
                    if (run_ == run) window_.ShowFigures(run->progress.Report(now, total, ms));
                });
            };
            FtpReceived got;
            run->code = Fetch(*run->client, control, run->folder + run->listFile, local, kMaxListSize,
                              run->batchStart, report, got);
            if (run->code == 0) run->entries = ReadUpdateList(ReadWholeFile(local), run->lastUpdate);
        },
        [this] { ListFetched(); });
}

void PricingUpdate::ListFetched() {
    Run& run = *run_;
    if (run.connectCode != 0) {
        ShowTransferFailure(run.connectCode);
        return End(kUpdateFailed);
    }
    if (run.code != 0) {
        ShowTransferFailure(run.code);
        return End(run.code == kFtpCancelled ? kUpdateStopped : kUpdateFailed);
    }
    if (run.entries.empty()) {
        Message("You already have the most recent price information.", MsgIcon::Information, "Internet Update");
        return End(kUpdateNothingNewer);
    }
    std::int64_t total = 0;
    for (const UpdateEntry& e : run.entries) total += e.size;
    std::int64_t k = RoundHalfEven(static_cast<double>(total) / 1024.0);
    if (k == 0) k = 1;
    if (app_.dialogs().MsgBox("Ready to update " + std::to_string(run.entries.size()) + " file(s) totaling " +
                                  GroupedNumber(k) + "K bytes.\nProceed?",
                              MsgButtons::YesNo, MsgIcon::Question, "Update files") != MsgAnswer::Yes) {
        run.explained = true;
        return End(kUpdateStopped);
    }
    run.progress.SetTotalSize(total);
    window_.NewBatch();
    run.batchStart = Steady::now();
    Download();
}

void PricingUpdate::Download() {
    std::shared_ptr<Run> run = run_;
    StartJob(
        [this, run](JobControl& control) {
            run->batchStart = Steady::now();
            for (const UpdateEntry& entry : run->entries) {
                control.Post([this, run, name = entry.name] {
                    if (run_ != run) return;
                    run->progress.StartFile();
                    window_.Downloading(run->folder + name);
                });
                const std::string final = (run->downloads / entry.name).string();
                const std::string part = final + ".part";
                auto report = [this, run, &control](std::int64_t now, std::int64_t total, std::int64_t ms) {
                    control.Post([this, run, now, total, ms] {
                        if (run_ == run) window_.ShowFigures(run->progress.Report(now, total, ms));
                    });
                };
                FtpReceived got;
                int code = Fetch(*run->client, control, run->folder + entry.name, part, entry.size,
                                 run->batchStart, report, got);
                // What arrived must be what the list announced.
                if (code == 0 && got.bytes != entry.size) code = kFtpEndOfData;
                if (code == 0 && !entry.sha256.empty() && got.sha256 != entry.sha256) code = kDigestMismatch;
                std::error_code ec;
                if (code == 0) fs::rename(part, final, ec);
                if (code == 0 && ec) code = kFtpWriteLocal;
                if (code != 0) fs::remove(part, ec);
                run->code = code;
                if (code != 0) break;
                run->downloaded.push_back(entry);
            }
        },
        [this] { Downloaded(); });
}

void PricingUpdate::Downloaded() {
    Run& run = *run_;
    if (run.code != 0) ShowTransferFailure(run.code);
    const int lastCode = run.code;
    if (run.downloaded.empty()) return End(lastCode == kFtpCancelled ? kUpdateStopped : kUpdateFailed);
    if (run.downloaded.size() < run.entries.size()) {
        if (app_.dialogs().MsgBox("Not all files were downloaded.\nDo you want to install the ones you have?",
                                  MsgButtons::YesNo, MsgIcon::Question, "Install files") != MsgAnswer::Yes) {
            run.explained = true;
            return End(kUpdateStopped);
        }
        run.result = kUpdatePartial;
    } else {
        run.result = kUpdateComplete;
    }
    Install(run.downloaded);
}

void PricingUpdate::Install(std::vector<UpdateEntry> files) {
    std::shared_ptr<Run> run = run_;
    auto installed = std::make_shared<int>(0);
    auto message = std::make_shared<std::string>();
    const std::string dataFolder = app_.paths.DataFolder();
    StartJob(
        [this, run, files, installed, message, dataFolder](JobControl&) {
            for (const UpdateEntry& entry : files) {
                const std::string archive = (run->downloads / entry.name).string();
                *message = InstallArchive(archives_, archive, run->installFolder, dataFolder, limits);
                if (!message->empty()) break;
                std::error_code ec;
                fs::remove(archive, ec);
                ++*installed;
                run->stamp = std::max(run->stamp, entry.date);
            }
        },
        [this, installed, message] { Installed(*installed, *message); });
}

void PricingUpdate::Installed(int installed, std::string message) {
    Run& run = *run_;
    if (!message.empty())
        Message("File download error occurred.\n" + message, MsgIcon::Exclamation, kAppTitle);
    if (installed != static_cast<int>(run.downloaded.size())) return End(kUpdateFailed);
    End(run.result);
}

void PricingUpdate::End(int result) {
    std::shared_ptr<Run> run = run_;
    run->result = result;
    StartJob(
        [run](JobControl&) {
            if (run->client) run->client->Disconnect();
            if (!run->downloads.empty()) {
                EmptyDownloadFolder(run->downloads);
                std::error_code ec;
                fs::remove(run->downloads, ec);
            }
        },
        [this] { Ended(); });
}

void PricingUpdate::Ended() {
    std::shared_ptr<Run> run = run_;
    run->client.reset();
    window_.Close();
    if (run->result == kUpdateComplete && run->stamp > 0)
        WriteProfileString(app_.SettingsFile, "Settings", "InternetUpdate", FormatUpdateDate(run->stamp));
    if (run->result == kUpdateComplete)
        app_.dialogs().MsgBox("Prices have been succesfully updated.", MsgButtons::OK, MsgIcon::None, kAppTitle);
    else if (run->result == kUpdateFailed && !run->explained)
        app_.dialogs().MsgBox("The price update did not complete.", MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
    // The prices open again in every case; a failed opening keeps the
    // connection the program had.
    ReopenDatabase(app_, app_.dbPrices, kPricesDbName);
    run_.reset();
    running_ = false;
    if (run->finished) run->finished(run->result);
}

}  // namespace varnel
