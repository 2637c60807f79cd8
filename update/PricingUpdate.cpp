/*
 * Runs one price update from the Internet as a chain of steps. Ask checks the settings and
 * prepares an empty download folder, FetchList connects and fetches the update list, ListFetched
 * asks the user, Download fetches and checks each archive, and Install unpacks them. End and Ended
 * then disconnect, clean up, record the update date and report. The steps that wait on the network
 * or the disk run as background jobs through StartJob, and a job's follow-up runs only while the
 * run it was started for is still the current one. All the state of one update lives in a Run that
 * the jobs fill and the steps read after them.
 */
#include "update/PricingUpdate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "app/Databases.h"
#include "ini/IniFile.h"
#include "toolbox/Rounding.h"
#include "toolbox/Text.h"
#include "update/FtpCodes.h"
#include "update/Installer.h"

namespace fs = std::filesystem;

namespace varnel {

namespace {

using Steady = std::chrono::steady_clock;

const char* const kListName = "updates.ini";
// The list's local copy sits under a name of its own in the download folder, beside the archives.
const char* const kListLocalName = "updates.tmp";
const char* const kListUnreadable = "The update list on the server could not be read.";

std::string ReadWholeFile(const std::string& path) {
    // Reads the file whole in binary; a file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A host the setting may name: a name or an address, with ":port" when it is
// not 21 ("prices.example.com", "127.0.0.1:2121", "[::1]:2121").
bool IsServerHost(const std::string& host) {
    std::string name = host, port;
    // A bracketed address is checked as hex digits, colons and dots, with an optional ':port'
    // after ']': "[::1]:2121" gives the name "::1" and the port "2121". Otherwise the first ':'
    // splits name from port, so an unbracketed IPv6 address leaves an empty name and is refused.
    if (!name.empty() && name.front() == '[') {
        const std::size_t close = name.find(']');
        if (close == std::string::npos) return false;
        port = name.substr(close + 1);
        name = name.substr(1, close - 1);
        if (name.empty() || name.find_first_not_of("0123456789abcdefABCDEF:.") != std::string::npos) return false;
        if (!port.empty() && port.front() != ':') return false;
        if (!port.empty()) port.erase(0, 1);
    } else {
        const std::size_t colon = name.find(':');
        if (colon != std::string::npos) {
            port = name.substr(colon + 1);
            name = name.substr(0, colon);
            // A trailing ':' with no port after it is refused.
            if (port.empty()) return false;
        }
        if (name.empty() || name.size() > 253 || name.front() == '-' || name.front() == '.' ||
            name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") !=
                std::string::npos)
            return false;
    }
    // At most five digits keeps stoi in range; the port must then be 1 to 65535, so "host:0" and
    // "host:65536" both fail.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
    return port.empty() || (std::stoi(port) > 0 && std::stoi(port) < 65536);
}

// Whether the open file holds a certificate in PEM form (a line
// "-----BEGIN CERTIFICATE-----") within its first megabytes: a bundle of
// every authority a system trusts is a few hundred kilobytes.
bool HoldsPemCertificate(int fd) {
    constexpr std::size_t kLooked = std::size_t(4) << 20;
    constexpr std::string_view kMarks[] = {"-----BEGIN CERTIFICATE-----", "-----BEGIN TRUSTED CERTIFICATE-----"};
    std::string text;
    char buffer[65536];
    // Reading stops once 4 MiB are held, which one buffer may overrun. The marks are searched in
    // all the text read, so a mark split across two reads is still found.
    while (text.size() < kLooked) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read cut short by a signal is repeated; an error or the end of the file ends the
        // reading.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    for (std::string_view mark : kMarks)
        if (text.find(mark) != std::string::npos) return true;
    return false;
}

// An account name the setting may hold: one word, no comment after it.
bool IsAccountName(const std::string& user) {
    // An empty name passes, as no character in it is refused.
    for (unsigned char c : user)
        if (c <= 0x20 || c == 0x7f || c == ';' || c == '#' || c == '@' || c == ':' || c == '/') return false;
    return true;
}

}  // namespace

// One run of the update, shared by the jobs and the steps between them.
struct PricingUpdate::Run {
    std::function<void(int)> finished;
    std::function<void()> catalogueReplaced;
    // The result stays failed until a step sets another; End overwrites it.
    int result = kUpdateFailed;
    bool explained = false;  // a message (or the user's own No) said why
    std::string installFolder;
    // Empty until Ask sets it, which tells End whether there are downloads to remove.
    fs::path downloads;
    // The date of the last update, read from the settings; 0 when none is stored or it cannot be
    // read.
    UpdateTime lastUpdate = 0;
    FtpAccount account;
    std::string host, folder, listFile;
    // Made for each run by the factory; the window's cancel handler aborts it from the user's
    // side.
    std::unique_ptr<FtpClient> client;

    // Filled by the jobs, read after them.
    std::error_code connectCode;
    std::error_code code;  // the last transfer's code
    bool mismatch = false;  // the last archive was not what the list said
    std::string failedFile;  // the file the last transfer fetched
    UpdateListReading list;
    std::vector<UpdateEntry> entries;
    std::vector<UpdateEntry> downloaded;
    TransferProgress progress;
    Steady::time_point batchStart = Steady::now();
    // The newest date among the installed entries, written as the update date after a complete
    // run.
    UpdateTime stamp = 0;
    bool catalogue = false;  // a catalogue database was switched in
};

PricingUpdate::PricingUpdate(App& app, frmFTPTransfer& window, FtpClientFactory ftp, ArchiveExtractor& archives)
    : app_(app), window_(window), ftp_(std::move(ftp)), archives_(archives) {}

// A work still running is dropped with its handle: nothing of the update runs after it.
PricingUpdate::~PricingUpdate() = default;

void PricingUpdate::UpdatePrices(std::function<void(int)> finished, std::function<void()> catalogueReplaced) {
    // A second call while a run is on returns at once, without calling either callback. Ask then
    // runs at once on the caller's side, and the jobs carry the rest.
    if (running_) return;
    running_ = true;
    run_ = std::make_shared<Run>();
    run_->finished = std::move(finished);
    run_->catalogueReplaced = std::move(catalogueReplaced);
    Ask();
}

void PricingUpdate::Message(const std::string& text, MsgIcon icon, const std::string& title) {
    app_.dialogs().MsgBox(text, MsgButtons::OK, icon, title);
    // Any message shown during a run marks it explained, so Ended shows no generic failure text
    // after it.
    if (run_) run_->explained = true;
}

void PricingUpdate::ShowTransferFailure(std::error_code code, const std::string& file) {
    if (code == kFtpCancelled) return Message("Transfer canceled", MsgIcon::None, kAppTitle);
    // Without a run, the context holds no host, account or certificate file.
    TransferContext context{app_.SettingsFile, "", "", "", NetrcPath(), false};
    if (run_) {
        context.caFile = run_->account.caFile;
        context.host = run_->account.host;
        context.account = run_->account.user;
        context.netrcFound = !run_->account.netrcFile.empty();
    }
    // A file of certificate authorities the connection could not use is told
    // as the settings' check before the connection tells it.
    if (code == kFtpCaFileUnusable)
        return Message(TransferFailureText(code, file, context), MsgIcon::Exclamation, kAppTitle);
    Message(TransferFailureText(code, file, context), MsgIcon::Stop, kFtpFailureTitle);
}

std::string PricingUpdate::NetrcPath() const {
    // The password file sits in the settings file's folder.
    return (fs::path(app_.SettingsFile).parent_path() / kNetrcFileName).string();
}

std::string PricingUpdate::GetProjectDirectory() {
    const std::string file = fs::path(app_.SettingsFile).filename().string();
    // The HDLoc value is cut to 255 characters before it is trimmed.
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
    // The folder comes back with exactly one trailing '/'; an empty result means a message was
    // already shown.
    return WithoutTrailingSeparator(folder) + "/";
}

void PricingUpdate::Ask() {
    Run& run = *run_;
    // A No ends the run as failed but explained, so no further message follows.
    if (app_.dialogs().MsgBox("Would you like to check the Internet for newer files?", MsgButtons::YesNo,
                              MsgIcon::Question, "Check for updated files?") != MsgAnswer::Yes) {
        run.explained = true;
        return End(kUpdateFailed);
    }
    run.installFolder = GetProjectDirectory();
    if (run.installFolder.empty()) return End(kUpdateStopped);
    run.lastUpdate =
        ReadUpdateDate(GetProfileString(app_.SettingsFile, "Settings", "InternetUpdate", "")).value_or(0);

    // The settings are checked before anything on disk is touched, so a bad setting leaves the
    // download folder as it was.
    if (!ReadServerSettings()) return End(kUpdateFailed);

    // The download folder, empty.
    run.downloads = fs::path(run.installFolder) / kDownloadFolderName;
    // Leftovers of an earlier run go first, so the folder starts empty; create_directory leaves an
    // existing folder without an error.
    RemoveDownloadLeftovers(run.installFolder);
    std::error_code ec;
    fs::create_directory(run.downloads, ec);
    if (ec) {
        Message(ec.message(), MsgIcon::None, kAppTitle);
        return End(kUpdateFailed);
    }

    // The list is always updates.ini at the root of the host. SplitURL gives the host, folder and
    // file name that the transfer and the window use.
    SplitURL("ftp://" + run.account.host + "/" + kListName, run.host, run.folder, run.listFile);
    FetchList();
}

bool PricingUpdate::ReadServerSettings() {
    Run& run = *run_;
    const IniFile settings = IniFile::Load(app_.SettingsFile);
    const std::string file = app_.SettingsFile;
    // Each value is trimmed, and a missing key reads as empty.
    const auto value = [&](const char* key) { return Trim(settings.Get("Update", key).value_or("")); };
    run.account.host = value("UpdateServerHost");
    run.account.user = value("UpdateAccount");
    const std::string plain = value("AllowPlainFTP");
    const std::string authorities = value("UpdateCAFile");
    if (run.account.host.empty()) {
        Message("No update server is set: add UpdateServerHost under [Update] in " + file + ".", MsgIcon::Exclamation,
                kAppTitle);
        return false;
    }
    // A value the transfer could only misread: a comment or a second word
    // after it, an address in place of a name, a character no name holds.
    const auto refuse = [&](const char* key, const std::string& text, const char* what) {
        Message("The setting " + std::string(key) + " under [Update] in " + file + " is not " + what + ": \"" +
                    text + "\". Write the value alone on its line, with any comment on a line of its own.",
                MsgIcon::Exclamation, kAppTitle);
        return false;
    };
    if (!IsServerHost(run.account.host)) return refuse("UpdateServerHost", run.account.host, "a host name (name or name:port)");
    if (!IsAccountName(run.account.user)) return refuse("UpdateAccount", run.account.user, "an account name");
    if (plain != "" && plain != "0" && plain != "1") return refuse("AllowPlainFTP", plain, "0 or 1");
    // TLS is required unless AllowPlainFTP is exactly 1; empty and 0 both require it.
    run.account.requireTls = plain != "1";
    // An empty UpdateCAFile falls back to caFile, which is not checked here.
    run.account.caFile = authorities.empty() ? caFile : authorities;
    // The certificate authorities the setting names must be there to read
    // before any connection: otherwise no server's certificate could verify.
    if (run.account.requireTls && !authorities.empty()) {
        const auto reason = [](int error) { return "cannot be read (" + std::generic_category().message(error) + ")"; };
        std::string why;
        struct stat info {};
        if (::stat(authorities.c_str(), &info) != 0) {
            why = reason(errno);
        } else if (S_ISDIR(info.st_mode)) {
            why = reason(EISDIR);
        } else if (!S_ISREG(info.st_mode)) {
            why = "is no file";  // a device or a pipe, which might never end
        } else if (const int fd = ::open(authorities.c_str(), O_RDONLY | O_CLOEXEC); fd < 0) {
            why = reason(errno);
        } else {
            // An open file without a PEM certificate mark is refused too; the descriptor is closed
            // either way.
            if (!HoldsPemCertificate(fd)) why = kNoUsableCertificate;
            ::close(fd);
        }
        if (!why.empty()) {
            Message(CaFileFailureText(authorities, file, why), MsgIcon::Exclamation, kAppTitle);
            return false;
        }
    }
    // The password file matters only with an account name. A missing file is accepted and leaves
    // netrcFile empty. A file with any group or other permission bit set (mode & 077) stops the
    // update.
    if (!run.account.user.empty()) {
        const fs::path netrc = NetrcPath();
        struct stat info {};
        if (::stat(netrc.c_str(), &info) == 0) {
            if ((info.st_mode & 077) != 0) {
                Message("The password file '" + netrc.string() +
                            "' can be read by other users. Make it readable by you only (chmod 600).",
                        MsgIcon::Exclamation, kAppTitle);
                return false;
            }
            run.account.netrcFile = netrc.string();
        }
    }
    return true;
}

void PricingUpdate::StartJob(std::function<void(BackgroundWork::Worker&)> work, std::function<void()> then) {
    // The follow-up holds its own copy of the run. If that run has ended, or a newer one has
    // begun, by the time the job finishes, run_ differs and the follow-up does nothing. Each call
    // replaces job_, so Cancel reaches only the latest job.
    std::shared_ptr<Run> run = run_;
    // The update shows itself in its own window: it goes on while the user moves about the
    // catalogue, without the hourglass, until it ends or the program does.
    job_ = app_.work.StartWork({BackgroundWork::Lasts::UntilClosing, false}, std::move(work),
                               [this, run, then = std::move(then)] {
                                   if (run_ != run) return;
                                   then();
                               });
}

namespace {

// Fetches one file on the job's thread, posting the progress to the window.
std::error_code Fetch(FtpClient& client, BackgroundWork::Worker& control, const std::string& remote, const std::string& local,
                      std::int64_t maxBytes, Steady::time_point batchStart,
                      const std::function<void(std::int64_t, std::int64_t, std::int64_t)>& report,
                      FtpReceived& received) {
    // A cancel that comes before the start fetches nothing.
    if (control.Cancelled()) return kFtpCancelled;
    Steady::time_point lastPost{};
    const std::error_code code = client.GetFile(
        remote, local, maxBytes,
        [&](std::int64_t now, std::int64_t total) {
            // Returning false asks the client to stop the transfer.
            if (control.Cancelled()) return false;
            // Reports go also while nothing arrives, so that the window can
            // tell a stall.
            const Steady::time_point t = Steady::now();
            // Reports go at most every 100 ms, plus one when the last byte arrives. The elapsed
            // time counts from the batch start, not from the start of this file.
            if (t - lastPost >= std::chrono::milliseconds(100) || (now > 0 && now == total)) {
                lastPost = t;
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - batchStart).count();
                report(now, total, ms);
            }
            return true;
        },
        received);
    // A transfer that completed while the user cancelled still counts as cancelled, and its file
    // is removed.
    if (!code && control.Cancelled()) {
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
    // Cancelling from the window stops the job and aborts the client, which can end a transfer
    // that is waiting on the network.
    window_.OpenFor(run->host, [this] {
        job_.Cancel();
        if (run_ && run_->client) run_->client->Abort();
    });
    StartJob(
        [this, run](BackgroundWork::Worker& control) {
            // A failed connection leaves run->code untouched; ListFetched checks connectCode
            // first.
            run->connectCode = run->client->Connect();
            if (run->connectCode) return;
            const std::string local = (run->downloads / kListLocalName).string();
            control.Post([this, run] {
                // Window updates are posted to the caller's side and dropped once the run is no
                // longer the current one.
                if (run_ == run) window_.Downloading(run->folder + run->listFile);
            });
            auto report = [this, run, &control](std::int64_t now, std::int64_t total, std::int64_t ms) {
                control.Post([this, run, now, total, ms] {
                    if (run_ == run) window_.ShowFigures(run->progress.Report(now, total, ms));
                });
            };
            FtpReceived got;
            run->failedFile = run->folder + run->listFile;
            // The list is fetched with kMaxListSize as its bound and is read only when the
            // transfer succeeded; ReadUpdateList gets the last update date along with the text.
            run->code = Fetch(*run->client, control, run->failedFile, local, kMaxListSize, run->batchStart, report,
                              got);
            if (!run->code) run->list = ReadUpdateList(ReadWholeFile(local), run->lastUpdate);
        },
        [this] { ListFetched(); });
}

void PricingUpdate::ListFetched() {
    Run& run = *run_;
    // The checks go in order: connection, oversized list, any other transfer failure, a list with
    // no entries, refused entries, then nothing newer. A cancel ends as stopped, and any other
    // failure ends as failed.
    if (run.connectCode) {
        ShowTransferFailure(run.connectCode, "");
        return End(run.connectCode == kFtpCancelled ? kUpdateStopped : kUpdateFailed);
    }
    if (run.code == kFtpTooLarge) {
        Message(kListUnreadable, MsgIcon::Exclamation, "Internet Update");
        return End(kUpdateFailed);
    }
    if (run.code) {
        ShowTransferFailure(run.code, run.failedFile);
        return End(run.code == kFtpCancelled ? kUpdateStopped : kUpdateFailed);
    }
    // A list that yields no entries is told as unreadable, like one over the size bound.
    if (run.list.entries == 0) {
        Message(kListUnreadable, MsgIcon::Exclamation, "Internet Update");
        return End(kUpdateFailed);
    }
    // Refused entries are listed by name and reason. The update goes on with the taken ones and
    // ends as failed only when none were taken.
    if (!run.list.refused.empty()) {
        std::string text = "The update list names files the catalogue does not fetch:";
        for (const RefusedEntry& r : run.list.refused) text += "\n" + r.name + " (" + r.reason + ")";
        Message(text, MsgIcon::Exclamation, "Internet Update");
        if (run.list.taken.empty()) return End(kUpdateFailed);
    }
    run.entries = run.list.taken;
    // When nothing is refused and nothing is taken, the user already has the newest prices.
    if (run.entries.empty()) {
        Message("You already have the most recent price information.", MsgIcon::Information, "Internet Update");
        return End(kUpdateNothingNewer);
    }
    std::int64_t total = 0;
    for (const UpdateEntry& e : run.entries) total += e.size;
    // The size shown is in kilobytes, rounded half to even and at least 1: 1536 bytes show as 2K,
    // 2560 bytes as 2K and 300 bytes as 1K.
    std::int64_t k = RoundHalfEven(static_cast<double>(total) / 1024.0);
    if (k == 0) k = 1;
    if (app_.dialogs().MsgBox("Ready to update " + std::to_string(run.entries.size()) + " file(s) totaling " +
                                  GroupedNumber(k) + "K bytes.\nProceed?",
                              MsgButtons::YesNo, MsgIcon::Question, "Update files") != MsgAnswer::Yes) {
        run.explained = true;
        return End(kUpdateStopped);
    }
    // The total lets the progress figures count across all the files.
    run.progress.SetTotalSize(total);
    window_.NewBatch();
    run.batchStart = Steady::now();
    Download();
}

void PricingUpdate::Download() {
    std::shared_ptr<Run> run = run_;
    StartJob(
        [this, run](BackgroundWork::Worker& control) {
            // Elapsed times in the reports are measured from the start of this job.
            run->batchStart = Steady::now();
            for (const UpdateEntry& entry : run->entries) {
                control.Post([this, run, name = entry.name] {
                    if (run_ != run) return;
                    run->progress.StartFile();
                    window_.Downloading(run->folder + name);
                });
                const std::string final = (run->downloads / entry.name).string();
                // Each archive arrives under a '.part' name and takes its final name only after
                // its checks pass, so a file under its final name has passed them.
                const std::string part = final + ".part";
                auto report = [this, run, &control](std::int64_t now, std::int64_t total, std::int64_t ms) {
                    control.Post([this, run, now, total, ms] {
                        if (run_ == run) window_.ShowFigures(run->progress.Report(now, total, ms));
                    });
                };
                FtpReceived got;
                run->failedFile = run->folder + entry.name;
                std::error_code code = Fetch(*run->client, control, run->failedFile, part, entry.size,
                                             run->batchStart, report, got);
                // What arrived must be what the list announced.
                // (More bytes than listed end the transfer with kFtpTooLarge.)
                run->mismatch = code == kFtpTooLarge;
                // A short file is told as an early end of data. A listed SHA-256 digest must
                // match, and an unlisted one is not checked. Both failures count as a mismatch.
                if (!code && got.bytes != entry.size) {
                    code = kFtpEndOfData;
                    run->mismatch = true;
                } else if (!code && !entry.sha256.empty() && got.sha256 != entry.sha256) {
                    code = kFtpDigestMismatch;
                    run->mismatch = true;
                }
                std::error_code ec;
                // A failed rename counts as a local write failure. Any failure removes the part
                // file and stops the loop, so downloaded holds only the entries before it, in list
                // order.
                if (!code) fs::rename(part, final, ec);
                if (!code && ec) code = kFtpWriteLocal;
                if (code) fs::remove(part, ec);
                run->code = code;
                if (code) break;
                run->downloaded.push_back(entry);
            }
        },
        [this] { Downloaded(); });
}

void PricingUpdate::Downloaded() {
    Run& run = *run_;
    // A mismatch has its own text; any other failure is shown as a transfer failure. Both are
    // shown before deciding what to install.
    if (run.code && run.mismatch)
        Message(MismatchText(run.code, run.failedFile), MsgIcon::Stop, kFtpFailureTitle);
    else if (run.code)
        ShowTransferFailure(run.code, run.failedFile);
    const std::error_code lastCode = run.code;
    // With nothing downloaded the run ends: as stopped when cancelled, as failed otherwise.
    if (run.downloaded.empty()) return End(lastCode == kFtpCancelled ? kUpdateStopped : kUpdateFailed);
    // With some files missing, the user chooses whether to install the rest, and the result is
    // then partial; a partial run never writes the update date in Ended.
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
    // The counters live in shared objects because the job writes them and the follow-up reads them
    // later. The data folder is read before the job starts.
    auto installed = std::make_shared<int>(0);
    auto message = std::make_shared<std::string>();
    auto cancelled = std::make_shared<bool>(false);
    const std::string dataFolder = app_.paths.DataFolder();
    StartJob(
        [this, run, files, installed, message, cancelled, dataFolder](BackgroundWork::Worker& control) {
            for (const UpdateEntry& entry : files) {
                const std::string archive = (run->downloads / entry.name).string();
                std::vector<std::string> switched;
                const Failure failure = InstallArchive(archives_, archive, run->installFolder, dataFolder, limits,
                                                       &switched, [&control] { return control.Cancelled(); });
                // A cancel stops at once, with no message and no stamp for this archive.
                if (failure.code == InstallErrc::Cancelled) {
                    *cancelled = true;
                    break;
                }
                *message = failure.Message();
                // A catalogue database that was switched in counts even when the archive then
                // failed, so the catalogue callback still runs at the end.
                for (const std::string& name : switched)
                    if (EqualsNoCase(name, kCatalogDbName) || EqualsNoCase(name, kServicePartsDbName))
                        run->catalogue = true;
                // The first failure stops the loop. A successful archive is removed, and its date
                // may raise the stamp.
                if (!message->empty()) break;
                std::error_code ec;
                fs::remove(archive, ec);
                ++*installed;
                run->stamp = std::max(run->stamp, entry.date);
            }
        },
        [this, installed, message, cancelled] { Installed(*installed, *message, *cancelled); });
}

void PricingUpdate::Installed(int installed, std::string message, bool cancelled) {
    Run& run = *run_;
    // A cancelled install is shown as a canceled transfer and ends as stopped.
    if (cancelled) {
        ShowTransferFailure(kFtpCancelled, "");
        return End(kUpdateStopped);
    }
    if (!message.empty())
        Message("File download error occurred.\n" + message, MsgIcon::Exclamation, kAppTitle);
    // An archive left uninstalled makes the whole run failed, whatever the download result;
    // otherwise the result set in Downloaded stands.
    if (installed != static_cast<int>(run.downloaded.size())) return End(kUpdateFailed);
    End(run.result);
}

void PricingUpdate::End(int result) {
    std::shared_ptr<Run> run = run_;
    // The result is stored before the cleanup job. A run that never set its download folder
    // removes nothing from the project folder.
    run->result = result;
    StartJob(
        [run](BackgroundWork::Worker&) {
            // Disconnecting and removing leftovers run as a job, off the caller's side.
            if (run->client) run->client->Disconnect();
            if (!run->downloads.empty()) RemoveDownloadLeftovers(run->installFolder);
        },
        [this] { Ended(); });
}

void PricingUpdate::Ended() {
    std::shared_ptr<Run> run = run_;
    // The client is released here, after the job has disconnected it.
    run->client.reset();
    window_.Close();
    // The update date is written only after a complete run that installed at least one entry with
    // a date.
    if (run->result == kUpdateComplete && run->stamp > 0)
        WriteProfileString(app_.SettingsFile, "Settings", "InternetUpdate", FormatUpdateDate(run->stamp));
    if (run->result == kUpdateComplete)
        app_.dialogs().MsgBox("Prices have been succesfully updated.", MsgButtons::OK, MsgIcon::None, kAppTitle);
    else if (run->result == kUpdateFailed && !run->explained)
        app_.dialogs().MsgBox("The price update did not complete.", MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
    // The prices open again in every case; a failed opening keeps the
    // connection the program had.
    ReopenDatabase(app_, app_.dbPrices, kPricesDbName);
    // run_ and running_ are cleared before the callbacks, so a callback may start a new update,
    // and the local run keeps this one alive for them. The catalogue callback runs before
    // finished.
    run_.reset();
    running_ = false;
    if (run->catalogue && run->catalogueReplaced) run->catalogueReplaced();
    if (run->finished) run->finished(run->result);
}

}  // namespace varnel
