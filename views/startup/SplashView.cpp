/*
 * Builds the frameless splash window from the core splash's model: a black background, the picture
 * label, and three plain-text labels with transparent backgrounds over it. While the core lays
 * itself out, it calls LoadPicture and TextHeight. Render then copies that layout, colours, texts
 * and timer state onto the widgets. The first show posts Form_Activate to the core, and each timer
 * tick sends Timer1_Timer; both go through events_, which works from form_, so Bind has to come
 * before either.
 */
#include "views/startup/SplashView.h"

#include <QFontMetrics>
#include <QImageReader>
#include <QLabel>
#include <QPalette>

#include "app/frmSplash.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

// Each case keeps the text at the top of its rect; the return after the switch covers any value
// outside the three cases.
Qt::Alignment ToQt(frmSplash::Alignment a) {
    switch (a) {
        case frmSplash::Alignment::Left: return Qt::AlignLeft | Qt::AlignTop;
        case frmSplash::Alignment::Center: return Qt::AlignHCenter | Qt::AlignTop;
        case frmSplash::Alignment::Right: return Qt::AlignRight | Qt::AlignTop;
    }
    return Qt::AlignLeft;
}

// Copies one core label onto its widget: the caption with its line breaks made visible, the rect
// as a position within the window, the alignment, and ForeColor as the text colour.
void Place(QLabel* label, const frmSplash::Label& model) {
    label->setText(QString::fromStdString(ShownLineBreaks(model.Caption)));
    label->setGeometry(model.rect.left, model.rect.top, model.rect.width, model.rect.height);
    label->setAlignment(ToQt(model.alignment));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(model.ForeColor));
    label->setPalette(p);
}

}  // namespace

QtSplashView::QtSplashView() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    // Without auto-fill the black Window colour is not painted.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    // The labels use this font, the same one TextHeight measures with, so the heights the core
    // planned match what is drawn.
    setFont(LabelFont());
    pictureBox_ = new QLabel(this);
    version_ = new QLabel(this);
    waitNotice_ = new QLabel(this);
    copyright_ = new QLabel(this);
    for (QLabel* label : {version_, waitNotice_, copyright_}) {
        label->setTextFormat(Qt::PlainText);
        // A translucent background lets the picture show behind the text.
        label->setAttribute(Qt::WA_TranslucentBackground);
    }
    // The splash's time is exact: a coarse timer may end it 5 % early. It is the window's own,
    // under the design's name.
    timer_.setParent(this);
    timer_.setObjectName(QStringLiteral("Timer1"));
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { events_.Send([](frmSplash& f) { f.Timer1_Timer(); }); });
}

QFont QtSplashView::LabelFont() const {
    QFont font(QStringLiteral("Arial"), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

SplashView::Size QtSplashView::LoadPicture(const std::string& path) {
    // The picture is a device-independent bitmap whatever its name says:
    // read it by its content.
    QImageReader reader(QString::fromStdString(path));
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    // An unreadable file gives an empty Size and leaves picture_ as it was.
    if (image.isNull()) return {};
    picture_ = QPixmap::fromImage(image);
    return {picture_.width(), picture_.height()};
}

int QtSplashView::TextHeight(const std::string& text) {
    const QFontMetrics metrics(LabelFont());
    // The huge rect keeps the measure from clipping, and flag 0 means no wrapping, so only
    // explicit breaks add lines: a caption with one break measures two lines tall.
    return metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, QString::fromStdString(ShownLineBreaks(text))).height();
}

void QtSplashView::Render() {
    // With no core bound there is nothing to draw.
    if (!form_) return;
    const frmSplash& f = *form_;
    setWindowTitle(QString::fromStdString(f.Caption));
    setGeometry(f.window.left, f.window.top, f.window.width, f.window.height);
    pictureBox_->setGeometry(f.Picture1.left, f.Picture1.top, f.Picture1.width, f.Picture1.height);
    // An empty PictureFile clears the picture even if one was loaded before.
    pictureBox_->setPixmap(f.PictureFile.empty() ? QPixmap() : picture_);
    Place(version_, f.lblVersion);
    Place(waitNotice_, f.lblWaitNotice);
    Place(copyright_, f.lblCopyright);
    if (f.TimerEnabled) {
        // start restarts a running timer, so each Render begins a full interval again.
        timer_.start(f.TimerInterval);
    } else {
        timer_.stop();
    }
}

void QtSplashView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // showEvent comes on every show, including after a hide; the flag limits Form_Activate to the
    // first one.
    if (activated_) return;
    activated_ = true;
    // Once the window has painted, the splash counts as shown.
    events_.Post([](frmSplash& f) { f.Form_Activate(); });
}

}  // namespace varnel
