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
class QPushButton;

namespace varnel {

class TransferView : public QWidget, public FtpTransferView {
    Q_OBJECT
public:
    TransferView(frmFTPTransfer& core, QWidget* parent = nullptr);
    ~TransferView() override;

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
    QLabel* status_;
    QLabel* bytes_;
    QLabel* time_;
    QProgressBar* bar_;
    QPushButton* cancel_;
};

}  // namespace varnel
