#pragma once
// The internet price update: asks whether to look for newer price files,
// fetches the server's update list over FTP, downloads the archives newer
// than the last complete update with the transfer window showing the
// progress, installs them into the install folder, and opens the prices
// database again, so the next page shows the new prices.
//
// The network and the unpacking run off the window's thread (BackgroundWork);
// questions and messages come between them on the program's own thread. Where the server
// is and how to log in stand in section [Update] of the settings file:
// UpdateServerHost ("name" or "name:port"), UpdateAccount (empty: anonymous),
// AllowPlainFTP (1: the update may run over plain FTP; otherwise it needs
// TLS with the server's certificate checked) and UpdateCAFile (a file of
// certificate authorities to trust besides the system's, for a private
// server). The account's password stays in "update.netrc" beside the
// settings file (curl's netrc format), which only the user may read.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "contracts/PriceUpdate.h"
#include "ports/ArchiveExtractor.h"
#include "ports/FtpClient.h"
#include "update/TransferProgress.h"
#include "update/UpdateList.h"
#include "update/frmFTPTransfer.h"

namespace varnel {

// The update's result codes.
enum UpdateResult : int {
    kUpdateFailed = 0,
    kUpdateComplete = 1,
    kUpdatePartial = 2,
    kUpdateStopped = 3,  // no install folder, declined later, or cancelled
    kUpdateNothingNewer = 5,
};

inline constexpr const char* kNetrcFileName = "update.netrc";
// The update list's largest size.
inline constexpr std::int64_t kMaxListSize = std::int64_t(1) << 20;

class PricingUpdate : public PriceUpdate {
public:
    PricingUpdate(App& app, frmFTPTransfer& window, FtpClientFactory ftp, ArchiveExtractor& archives);
    ~PricingUpdate() override;

    void UpdatePrices(std::function<void(int result)> finished = {},
                      std::function<void()> catalogueReplaced = {}) override;
    // An update is under way (a second start does nothing).
    bool Running() const { return running_; }

    // Extra certificate authorities for FTPS (tests and private servers).
    std::string caFile;
    ArchiveLimits limits;

private:
    struct Run;
    void Ask();
    void FetchList();
    void ListFetched();
    void Download();
    void Downloaded();
    void Install(std::vector<UpdateEntry> files);
    // The install job has ended: `installed` archives went in; `message` tells why the next
    // did not; `cancelled`: the user's Cancel stopped it (nothing of that archive went in).
    void Installed(int installed, std::string message, bool cancelled);
    // Ends the run with `result`: disconnects and empties the download
    // folder in the background, then closes the window, stamps, reopens the
    // prices and reports.
    void End(int result);
    void Ended();

    // Where the account's password is kept: update.netrc beside the
    // settings file.
    std::string NetrcPath() const;
    // The install folder from the settings file, or "" after a message.
    std::string GetProjectDirectory();
    void Message(const std::string& text, MsgIcon icon, const std::string& title);
    // Shows what a failed step means ("Transfer canceled" for a cancel);
    // `file` is the remote file being fetched, "" while connecting.
    void ShowTransferFailure(std::error_code code, const std::string& file);
    // Reads the [Update] settings into the run; false after a message.
    bool ReadServerSettings();
    // Runs `work` on the update's job, then `then` here.
    void StartJob(std::function<void(BackgroundWork::Worker&)> work, std::function<void()> then);

    App& app_;
    frmFTPTransfer& window_;
    FtpClientFactory ftp_;
    ArchiveExtractor& archives_;
    bool running_ = false;
    std::shared_ptr<Run> run_;
    BackgroundWork::Work job_;
};

}  // namespace varnel
