/*
 * Builds the transfer dialog from the design rows and adds the progress bar itself. Everything
 * goes into a four-row grid: the status across both columns, the two counters side by side, the
 * bar, then Cancel at the right. The core drives the dialog through the Set methods, and an empty
 * text or a zero percent hides its control instead of showing it blank. Cancel clicks and Escape
 * both reach the core as CancelButton_Click through events_. On show the dialog fits itself to its
 * content and centres.
 */
#include "views/transfer/FtpTransferView.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "views/kit/Design.h"

namespace varnel {

namespace {

// The window's controls; the view lays them out in a grid (the bar is no
// design row: Design makes no progress bars).
constexpr DesignRow kDesign[] = {
    {Control::Label, "lblStatusMessage", "", {}},
    {Control::Label, "lblBytesTransferred", "Bytes transferred:", {}, {.hidden = true}},
    {Control::Label, "lblTimeRemaining", "Time Remaining:", {}, {.hidden = true}},
    {Control::Button, "CancelButton", "Cancel", {}},
};

}  // namespace

QtFtpTransferView::QtFtpTransferView(frmFTPTransfer& core, QWidget* parent)
    : QWidget(parent), core_(core, this), events_(this, core_), bar_(new QProgressBar(this)) {
    const Design design(this, DesignUnit::Pixels, kDesign);
    status_ = design.Find<QLabel>("lblStatusMessage");
    bytes_ = design.Find<QLabel>("lblBytesTransferred");
    time_ = design.Find<QLabel>("lblTimeRemaining");
    // adjustSize on show fits the dialog to its content; this width is the floor for short status
    // texts.
    status_->setMinimumWidth(360);
    bar_->setObjectName("ProgressBar1");
    bar_->setRange(0, 100);
    bar_->setTextVisible(false);
    bar_->hide();
    auto* grid = new QGridLayout(this);
    grid->addWidget(status_, 0, 0, 1, 2);
    grid->addWidget(bytes_, 1, 0);
    grid->addWidget(time_, 1, 1);
    grid->addWidget(bar_, 2, 0, 1, 2);
    // Column 1 with right alignment puts Cancel at the dialog's right edge, under the time label.
    grid->addWidget(design.Find<QPushButton>("CancelButton"), 3, 1, Qt::AlignRight);
    // A hidden widget takes no space, so reserving the bar's height keeps the dialog from changing
    // height as the bar comes and goes.
    grid->setRowMinimumHeight(2, bar_->sizeHint().height());
    SendClicks<frmFTPTransfer>(design, events_, {{"CancelButton", [](frmFTPTransfer& c) { c.CancelButton_Click(); }}});
}

QtFtpTransferView::~QtFtpTransferView() = default;

void QtFtpTransferView::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }
void QtFtpTransferView::SetStatus(const std::string& text) { status_->setText(QString::fromStdString(text)); }

void QtFtpTransferView::SetBytesTransferred(const std::string& text) {
    // An empty text hides the label and keeps its old text.
    bytes_->setVisible(!text.empty());
    if (!text.empty()) bytes_->setText(QString::fromStdString(text));
}

void QtFtpTransferView::SetTimeRemaining(const std::string& text) {
    time_->setVisible(!text.empty());
    if (!text.empty()) time_->setText(QString::fromStdString(text));
}

void QtFtpTransferView::SetBar(int percent) {
    // Zero or less hides the bar. For example, 45 shows it at 45 of the 0 to 100 range. A value
    // above 100 shows the bar but leaves its old value, because QProgressBar ignores values
    // outside its range.
    bar_->setVisible(percent > 0);
    if (percent > 0) bar_->setValue(percent);
}

void QtFtpTransferView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centred on the main window (on the screen when there is none).
    adjustSize();
    const QRect over = parentWidget() ? parentWidget()->window()->frameGeometry()
                                      : (screen() ? screen()->availableGeometry() : QRect());
    // For example, a 400×200 dialog over a frame centred at (399,299) moves to (199,199). With no
    // parent and no screen the rect is invalid and the dialog stays put.
    if (over.isValid()) move(over.center() - QPoint(width() / 2, height() / 2));
}

void QtFtpTransferView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape counts as Cancel and is not passed on to QWidget.
        events_.Send([](frmFTPTransfer& c) { c.CancelButton_Click(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace varnel
