#pragma once
// The transfer window on screen: the status line, "Bytes transferred:",
// "Time Remaining:", the bar and Cancel, in a dialog of its own centred on
// the main window. It draws what the core window (update/frmFTPTransfer.h)
// tells it and passes Cancel and the close box on.
#include <QWidget>

#include "update/frmFTPTransfer.h"
#include "views/kit/CoreEvents.h"

class QLabel;
class QProgressBar;

namespace varnel {

class QtFtpTransferView : public QWidget, public FtpTransferView {
    Q_OBJECT
public:
    QtFtpTransferView(frmFTPTransfer& core, QWidget* parent = nullptr);
    ~QtFtpTransferView() override;

    void SetCaption(const std::string& caption) override;
    void SetStatus(const std::string& text) override;
    void SetBytesTransferred(const std::string& text) override;
    void SetTimeRemaining(const std::string& text) override;
    void SetBar(int percent) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CoreLink<frmFTPTransfer> core_;
    CoreEvents<CoreLink<frmFTPTransfer>> events_;
    QProgressBar* bar_;
    QLabel* status_ = nullptr;
    QLabel* bytes_ = nullptr;  // "Bytes transferred:"
    QLabel* time_ = nullptr;   // "Time Remaining:"
};

}  // namespace varnel
