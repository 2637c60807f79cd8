#pragma once
// Message boxes, the folder browser, the save-file and print-setup dialogs on
// Qt. A save-file dialog given a bare file name opens it in the folder a file
// was last saved in during the run, first the user's documents folder.
//
// Inside a browser navigation callback no modal dialog may open (it would run
// a nested event loop inside the browser's call). The navigation page holds a
// Deferral for the length of its callback: meanwhile an OK-only box is queued
// and answers OK at once, and the queued boxes show, in order, once the last
// deferral has ended and control is back in the event loop. A question asked
// during a deferral cannot wait for its answer: it is not shown, answers its
// negative button (Cancel or No) and a warning is logged; callers ask their
// questions after the callback instead.
#include <QObject>
#include <deque>
#include <functional>

class QWidget;

#include "ports/Dialogs.h"

namespace varnel {

class QtDialogs : public QObject, public Dialogs {
    Q_OBJECT
public:
    MsgAnswer MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title) override;
    std::string BrowseForFolder(const std::string& title, const std::string& startFolder) override;
    std::string SaveFileName(const std::string& title, const std::string& startPath,
                             const std::string& filter) override;
    bool PrintSetup() override;
    bool PrintSetup(PrintSettings& settings) override;
    // The print-setup dialog of the program's printer (set by whoever owns
    // the printer); without it PrintSetup answers false.
    void SetPrintSetup(std::function<bool(QWidget* parent)> dialog) { printSetup_ = std::move(dialog); }

    // Holds message boxes back while it lives (see above). Deferrals nest.
    class Deferral {
    public:
        explicit Deferral(QtDialogs& dialogs) : d_(&dialogs) { ++d_->deferDepth_; }
        Deferral(Deferral&& other) noexcept : d_(other.d_) { other.d_ = nullptr; }
        Deferral(const Deferral&) = delete;
        Deferral& operator=(const Deferral&) = delete;
        Deferral& operator=(Deferral&&) = delete;
        ~Deferral() {
            if (d_ && --d_->deferDepth_ == 0) d_->SchedulePending();
        }

    private:
        QtDialogs* d_;
    };
    [[nodiscard]] Deferral DeferMessages() { return Deferral(*this); }
    bool Deferring() const { return deferDepth_ > 0; }
    // Boxes waiting to be shown.
    std::size_t PendingCount() const { return pending_.size(); }

    // Shows the boxes that waited, in order (runs by itself from the event
    // loop once the last deferral ends).
    void ShowPending();

private:
    struct Pending {
        std::string text;
        MsgIcon icon;
        std::string title;
    };
    MsgAnswer Show(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title);
    void SchedulePending();

    std::function<bool(QWidget*)> printSetup_;
    QString saveFolder_;
    int deferDepth_ = 0;
    bool scheduled_ = false;
    bool showing_ = false;
    std::deque<Pending> pending_;
};

}  // namespace varnel
