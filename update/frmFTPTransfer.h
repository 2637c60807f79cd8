#pragma once
// The transfer window ("Internet download"): a dialog of its own, modal while
// the update talks to the server, with the status line, the bytes received,
// the time left, the bar and Cancel. The downloads themselves run in the
// update's background job; the window only shows what the job reports and
// passes Cancel on.
#include <functional>
#include <string>

#include "contracts/HostedToolWindow.h"
#include "update/TransferProgress.h"

namespace varnel {

// What the core asks of the window's view.
class FtpTransferView {
public:
    virtual ~FtpTransferView() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetStatus(const std::string& text) = 0;
    // Shows a figure label with its text; an empty text hides it.
    virtual void SetBytesTransferred(const std::string& text) = 0;
    virtual void SetTimeRemaining(const std::string& text) = 0;
    // Shows the bar at `percent` (1..100); 0 hides it.
    virtual void SetBar(int percent) = 0;
};

class frmFTPTransfer : public HostedToolWindow<ToolWindow, FtpTransferView> {
public:
    static constexpr const char* kName = "frmFTPTransfer";
    explicit frmFTPTransfer(ToolWindowHost& host) : HostedToolWindow(host, kName) {}

    // Opens the window modal for a connection to `host`; `cancel` runs when
    // the user presses Cancel (or closes the window) while it is open.
    void OpenFor(const std::string& hostName, std::function<void()> cancel);
    // A new batch of downloads begins: the figures of the last go.
    void NewBatch();
    // A new file is being fetched.
    void Downloading(const std::string& remoteName);
    // The running job reported these figures.
    void ShowFigures(const TransferFigures& figures);
    // The update is over: the window goes.
    void Close();

    // The user's Cancel button.
    void CancelButton_Click() { CancelTransfer(); }
    // Cancels the update under way (the Cancel button, the window's close
    // box): the window hides.
    void CancelTransfer();

    // What the window shows, for the view when it attaches late and for tests.
    const std::string& Status() const { return status_; }
    int Bar() const { return bar_; }

protected:
    void Form_Load() override;

private:
    void Draw();
    std::function<void()> cancel_;
    bool cancelled_ = false;
    bool open_ = false;
    std::string status_, bytes_, time_;
    int bar_ = 0;
};

}  // namespace varnel
