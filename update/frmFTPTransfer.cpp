/*
 * Holds what the transfer window shows (status, bytes text, time text, bar) and the cancel
 * callback, and pushes them to the view through Draw after each change. OpenFor resets everything
 * and shows the window modal; NewBatch, Downloading and ShowFigures change the shown state;
 * CancelTransfer runs the callback at most once per opening, and Close drops it.
 */
#include "update/frmFTPTransfer.h"

namespace varnel {

void frmFTPTransfer::OpenFor(const std::string& hostName, std::function<void()> cancel) {
    cancel_ = std::move(cancel);
    cancelled_ = false;
    status_ = "Establishing connection to " + hostName;
    bytes_.clear();
    time_.clear();
    bar_ = 0;
    open_ = true;
    Load();
    Draw();
    // Closing the window by its frame while the update runs is a Cancel.
    ShowModalWindow([this] {
        if (open_) CancelTransfer();
    });
}

void frmFTPTransfer::NewBatch() {
    bytes_.clear();
    time_.clear();
    bar_ = 0;
    Draw();
}

void frmFTPTransfer::Downloading(const std::string& remoteName) {
    status_ = "Downloading: " + remoteName;
    Draw();
}

void frmFTPTransfer::ShowFigures(const TransferFigures& figures) {
    // After a cancel, late reports from the background job no longer change the window.
    if (cancelled_) return;
    if (!figures.bytes.empty()) bytes_ = figures.bytes;
    if (!figures.time.empty()) time_ = figures.time;
    if (figures.bar != 0) bar_ = figures.bar;
    Draw();
}

void frmFTPTransfer::Close() {
    open_ = false;
    cancel_ = nullptr;
    Unload();
}

void frmFTPTransfer::CancelTransfer() {
    if (!open_ || cancelled_) return;
    cancelled_ = true;
    open_ = false;
    // The callback runs from a copy, so code inside it that clears cancel_, such as Close, does
    // not destroy the function while it runs.
    if (auto cancel = cancel_) cancel();
    Hide();
}

void frmFTPTransfer::Form_Load() {
    if (view()) view()->SetCaption("Internet download");
    Draw();
}

void frmFTPTransfer::Draw() {
    FtpTransferView* v = view();
    // With no view attached, the state is kept and Form_Load draws it later.
    if (!v) return;
    v->SetStatus(status_);
    v->SetBytesTransferred(bytes_);
    v->SetTimeRemaining(time_);
    v->SetBar(bar_);
}

}  // namespace varnel
