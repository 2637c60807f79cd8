/*
 * Builds the transfer dialog by hand: the status label, the two counter labels, the bar and
 * Cancel. Each gets the core window's control name as its object name, and all go into a four-row
 * grid. The counters and the bar stay hidden until the core's Set calls give them content; an
 * empty text or a zero percent hides them again. Cancel and Escape both send CancelButton_Click to
 * the core through events_. On show the dialog fits itself to its content and centres.
 */
#include "views/transfer/TransferView.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace varnel {

TransferView::TransferView(frmFTPTransfer& core, QWidget* parent)
    : QWidget(parent),
      core_(core, this),
      events_(this, core_),
      status_(new QLabel(this)),
      bytes_(new QLabel(QStringLiteral("Bytes transferred:"), this)),
      time_(new QLabel(QStringLiteral("Time Remaining:"), this)), bar_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
    status_->setObjectName("lblStatusMessage");
    bytes_->setObjectName("lblBytesTransferred");
    time_->setObjectName("lblTimeRemaining");
    bar_->setObjectName("ProgressBar1");
    cancel_->setObjectName("CancelButton");
    status_->setMinimumWidth(360);
    bar_->setRange(0, 100);
    bar_->setTextVisible(false);
    // The Set methods show each of these only once it has something to display.
    bytes_->hide();
    time_->hide();
    bar_->hide();
    auto* grid = new QGridLayout(this);
    grid->addWidget(status_, 0, 0, 1, 2);
    grid->addWidget(bytes_, 1, 0);
    grid->addWidget(time_, 1, 1);
    grid->addWidget(bar_, 2, 0, 1, 2);
    grid->addWidget(cancel_, 3, 1, Qt::AlignRight);
    // Reserving the bar's row keeps the dialog's height steady while the bar is hidden.
    grid->setRowMinimumHeight(2, bar_->sizeHint().height());
    // With this as the context, the connection ends when the widget is destroyed.
    connect(cancel_, &QPushButton::clicked, this,
            [this] { events_.Send([](frmFTPTransfer& c) { c.CancelButton_Click(); }); });
}

TransferView::~TransferView() = default;

void TransferView::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }
void TransferView::SetStatus(const std::string& text) { status_->setText(QString::fromStdString(text)); }

void TransferView::SetBytesTransferred(const std::string& text) {
    bytes_->setVisible(!text.empty());
    // An empty text hides the label and keeps its old text.
    if (!text.empty()) bytes_->setText(QString::fromStdString(text));
}

void TransferView::SetTimeRemaining(const std::string& text) {
    time_->setVisible(!text.empty());
    if (!text.empty()) time_->setText(QString::fromStdString(text));
}

void TransferView::SetBar(int percent) {
    // For example, 0 hides the bar and 60 shows it at 60 of 100.
    bar_->setVisible(percent > 0);
    if (percent > 0) bar_->setValue(percent);
}

void TransferView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centred on the main window (on the screen when there is none).
    adjustSize();
    const QRect over = parentWidget() ? parentWidget()->window()->frameGeometry()
                                      : (screen() ? screen()->availableGeometry() : QRect());
    // With no parent and no screen the rect is invalid, and the dialog keeps its position.
    if (over.isValid()) move(over.center() - QPoint(width() / 2, height() / 2));
}

void TransferView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape acts like Cancel and is not passed to QWidget.
        events_.Send([](frmFTPTransfer& c) { c.CancelButton_Click(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace varnel
