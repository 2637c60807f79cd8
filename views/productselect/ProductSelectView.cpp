/*
 * Lays out and drives the product selector's Qt window. A twips design table places the fixed
 * controls, and the view builds the count box, the scrolling keyword rows area, its scroll bar and
 * the "more rows" note itself. SetKeyWordRows rebuilds a caption, a priority label and a list for
 * each row. Relayout then sizes the window against its parent, works out how many whole lines show
 * and places every row. ScrollToLine moves the content and keeps the scroll bar and the note in
 * step. User actions reach frmProductSelect through events_, and a list's drop-down opens only
 * when the core calls ShowDropDown.
 */
#include "views/productselect/ProductSelectView.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringList>
#include <QWheelEvent>
#include <algorithm>

#include "toolbox/Scaling.h"
#include "views/kit/Colours.h"
#include "views/kit/Design.h"

namespace varnel {

namespace {

// The window's layout is given in twips.
int Px(int twips) { return TwipsToPixels(twips); }

// Converts a whole twips rectangle, passing each of its four values through Px separately.
QRect Twips(int left, int top, int width, int height) { return QRect(Px(left), Px(top), Px(width), Px(height)); }

// Hands core strings to Qt, read as UTF-8 as QString::fromStdString does.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The window at its design size; the buttons keep their distance from its
// bottom when it grows.
const int kDesignWidth = Px(9600);
const int kDesignHeight = Px(6765);
// The design puts the buttons' top at 6075 of its 6765 twips, so this is their distance above the
// bottom; Relayout keeps that distance however tall the window becomes.
const int kButtonsFromBottom = kDesignHeight - Px(6075);
// The rows area ends this far above the buttons, and left of the why picture.
constexpr int kRowsGap = 2;
// The rows area, and the scroll bar inside its right edge, end 4 pixels left of where the why
// picture starts at 6945 twips.
const int kRowsWidth = Px(6945) - 4;
// The main window's toolbar: a grown window leaves its height free above
// and below it.
constexpr int kToolbarHeight = 29;
// The widest count the count box shows whole.
const QString kWidestCount = QStringLiteral("9,999,999");

// The window's design, in twips (its rows area and count box are placed by the view).
constexpr Look kButton{.hand = true};
// The count box's empty rectangle is filled in by PlaceCountBox, and the three buttons are moved
// down by Relayout when the window grows.
constexpr DesignRow kDesign[] = {
    {Control::Label, "imgTitle", "", {3600, 420, 5550, 525}},
    {Control::Label, "lblInstructions", frmProductSelect::kInstructions, {120, 1000, 6105, 600}, {.wrap = true}},
    {Control::Label, "lblAvailProdCount", "Available Product Count:", {6480, 1215, 0, 0},
     {.family = "Arial", .points = 10, .bold = true, .hidden = true}},
    {Control::Label, "txtAvailProdCount", "", {},
     {.family = "Arial", .points = 18, .align = Qt::AlignCenter, .hidden = true}},
    {Control::Label, "imgWhyVarnel", "", {6945, 2250, 2310, 3645},
     {.align = Qt::AlignTop | Qt::AlignLeft, .hidden = true}},
    {Control::Label, "Image1", "", {600, 1600, 2595, 720}, {.hidden = true}},
    {Control::Button, "imgShow", "Show Products", {3165, 6075, 1335, 675}, kButton},
    {Control::Button, "imgClear", "Clear", {5055, 6075, 1335, 675}, kButton},
    {Control::Button, "imgGlossary", "Glossary", {6945, 6075, 1335, 675}, kButton},
};

}  // namespace

// A click on the list never opens it here; it only asks the selector, which fills the list and
// then opens it through ShowDropDown and OpenNow.
void SelectorCombo::showPopup() { emit dropDownAsked(); }

// The named controls must be found before PlaceCountBox and MakeRowsArea use them, and the rows
// area must exist before Relayout places it; the filter on the parent makes each later resize of
// the main window rerun Relayout.
QtProductSelectView::QtProductSelectView(frmProductSelect& core, QWidget* parent)
    : QWidget(parent), core_(core, this), events_(this, core_), design_(this, DesignUnit::Twips, kDesign) {
    setObjectName(QStringLiteral("frmProductSelect"));
    setFixedSize(kDesignWidth, kDesignHeight);
    setFont(QFont(QStringLiteral("Arial"), 8));
    // Drawn on white (paintEvent), with the light colours that go with it.
    setPalette(LightPalette(Qt::white));
    if (parent) parent->installEventFilter(this);  // its size gives the window room to grow
    titlePicture_ = design_.Find<QLabel>("imgTitle");
    countCaption_ = design_.Find<QLabel>("lblAvailProdCount");
    availableCount_ = design_.Find<QLabel>("txtAvailProdCount");
    whyPicture_ = design_.Find<QLabel>("imgWhyVarnel");
    whirlpoolPicture_ = design_.Find<QLabel>("Image1");
    showButton_ = design_.Find<QPushButton>("imgShow");
    clearButton_ = design_.Find<QPushButton>("imgClear");
    glossaryButton_ = design_.Find<QPushButton>("imgGlossary");
    PlaceCountBox();
    whyPicture_->installEventFilter(this);
    MakeRowsArea();
    SendClicks<frmProductSelect>(design_, events_,
                                 {{"imgShow", [](frmProductSelect& c) { c.imgShow_Click(); }},
                                  {"imgClear", [](frmProductSelect& c) { c.imgClear_Click(); }},
                                  {"imgGlossary", [](frmProductSelect& c) { c.imgGlossary_Click(); }}});
    // With no rows yet, this keeps the design height, places the buttons and leaves an empty rows
    // area with no lines.
    Relayout();
}

// The count box holds seven digits with their separators, centred where the
// design puts it.
void QtProductSelectView::PlaceCountBox() {
    availableCount_->setStyleSheet(QStringLiteral("color: black; background: white; border: 1px solid gray;"));
    const QFontMetrics metrics(availableCount_->font());
    // The width is the widest count's advance plus 12 pixels of padding and border. The height is
    // the larger of the design's 375 twips and the font's height plus 4, so the 18 point count is
    // not clipped.
    QRect box(0, 0, metrics.horizontalAdvance(kWidestCount) + 12, std::max(Px(375), metrics.height() + 4));
    // Only the design box's centre is kept, so a wider box grows equally to both sides.
    box.moveCenter(Twips(7440, 1605, 765, 375).center());
    availableCount_->setGeometry(box);
}

// The rows stand in an area that ends above the buttons; lines past what it
// shows are reached by its scroll bar or the wheel, a line at a time.
void QtProductSelectView::MakeRowsArea() {
    // rowsArea_ is the visible frame onto rowsContent_, which is as tall as every line together;
    // scrolling moves rowsContent_ upward inside it. Both are filtered so the wheel scrolls
    // whichever of them it lands on.
    rowsArea_ = new QWidget(this);
    rowsArea_->setObjectName(QStringLiteral("keyWordRows"));
    rowsArea_->installEventFilter(this);
    rowsContent_ = new QWidget(rowsArea_);
    rowsContent_->setObjectName(QStringLiteral("keyWordRowsContent"));
    rowsContent_->installEventFilter(this);
    rowsBar_ = new QScrollBar(Qt::Vertical, this);
    rowsBar_->setObjectName(QStringLiteral("keyWordRowsBar"));
    // One step of the bar is one line, because the bar's range counts hidden lines, not pixels.
    rowsBar_->setSingleStep(1);
    // The bar and moreRows_ stay hidden until Relayout finds lines that do not fit.
    rowsBar_->hide();
    connect(rowsBar_, &QScrollBar::valueChanged, this, [this](int line) { ScrollToLine(line); });
    moreRows_ = new QLabel(this);
    moreRows_->setObjectName(QStringLiteral("keyWordRowsMore"));
    moreRows_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    moreRows_->hide();
}

QtProductSelectView::~QtProductSelectView() = default;

void QtProductSelectView::SetCaption(const std::string& caption) { setWindowTitle(Q(caption)); }

void QtProductSelectView::SetBackgroundPicture(const std::string& path) {
    // An empty path clears the picture, and paintEvent then draws plain white.
    background_ = path.empty() ? QPixmap() : QPixmap(Q(path));
    update();
}

void QtProductSelectView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (background_.isNull()) return;
    // The picture is drawn unscaled from the top-left corner.
    painter.drawPixmap(0, 0, background_);
    // A window grown past its picture continues the picture's lowest line.
    if (height() > background_.height())
        painter.drawPixmap(QRect(0, background_.height(), background_.width(), height() - background_.height()),
                           background_, QRect(0, background_.height() - 1, background_.width(), 1));
}

void QtProductSelectView::SetTitlePicture(const std::string& path) {
    titlePicture_->setPixmap(path.empty() ? QPixmap() : QPixmap(Q(path)));
}

void QtProductSelectView::SetWhyPicture(const std::string& path, bool handCursor) {
    whyPicture_->setPixmap(path.empty() ? QPixmap() : QPixmap(Q(path)));
    // Only a picture with a path shows, so an empty path hides the label and its click area.
    whyPicture_->setVisible(!path.empty());
    whyPicture_->setCursor(handCursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void QtProductSelectView::SetWhirlpoolPicture(const std::string& path) {
    whirlpoolPicture_->setPixmap(path.empty() ? QPixmap() : QPixmap(Q(path)));
    whirlpoolPicture_->setVisible(!path.empty());
}

bool QtProductSelectView::eventFilter(QObject* watched, QEvent* event) {
    // A release anywhere on the why picture counts as its click, and the event is consumed so the
    // label does nothing else with it.
    if (watched == whyPicture_ && event->type() == QEvent::MouseButtonRelease) {
        events_.Post([](frmProductSelect& c) { c.imgWhyVarnel_Click(); });
        return true;
    }
    // Returning false lets the main window handle its own resize as well.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        Relayout();
        return false;
    }
    if ((watched == rowsArea_ || watched == rowsContent_) && event->type() == QEvent::Wheel) {
        // A notch of the wheel is a line.
        wheel_ += static_cast<QWheelEvent*>(event)->angleDelta().y();
        // Positive y means the wheel turned away from the user and scrolls up. Two notches give
        // 240, so two calls move firstLine_ back by two lines; a touchpad's 60 waits in wheel_
        // until another 60 completes a notch.
        for (; wheel_ >= 120; wheel_ -= 120) ScrollToLine(firstLine_ - 1);
        for (; wheel_ <= -120; wheel_ += 120) ScrollToLine(firstLine_ + 1);
        return true;
    }
    // Focus events are not consumed, so the list still receives its focus.
    if (event->type() == QEvent::FocusIn) {
        // A list reached by the keyboard scrolls into sight.
        for (const RowWidgets& w : rows_)
            if (w.list == watched) EnsureLineVisible(w.place.line);
    }
    return QWidget::eventFilter(watched, event);
}

void QtProductSelectView::SetKeyWordRows(const std::vector<KeyWordRowView>& rows) {
    // The old rows may be in the middle of their own signal: they go later.
    for (RowWidgets& w : rows_) {
        // Each old widget is hidden at once and cut off from this view's filter and slots, so it
        // cannot call back with an index the new rows reuse; it is deleted later.
        for (QWidget* widget : {static_cast<QWidget*>(w.caption), static_cast<QWidget*>(w.priority),
                                static_cast<QWidget*>(w.list)}) {
            widget->hide();
            widget->removeEventFilter(this);
            widget->disconnect(this);
            widget->deleteLater();
        }
    }
    rows_.clear();
    const QFont captionFont(QStringLiteral("Arial"), 8, QFont::Bold);
    // Every caption gets the same height, at least the design's 225 twips, because Relayout takes
    // the first row's caption and list heights for every line.
    const int captionHeight = std::max(Px(225), QFontMetrics(captionFont).height());
    // lines_ ends one past the highest line any row names, so two rows on the same line count as
    // one line.
    lines_ = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int index = static_cast<int>(i);
        RowWidgets w;
        w.place = rows[i].place;
        w.caption = new QLabel(rowsContent_);
        w.caption->setObjectName(QStringLiteral("lblKEYWORD_TYPE_%1").arg(index));
        w.caption->setFont(captionFont);
        w.caption->setFixedSize(Px(2415) + 20, captionHeight);
        w.priority = new QLabel(rowsContent_);
        w.priority->setObjectName(QStringLiteral("lblPRIORITY_%1").arg(index));
        w.priority->setAlignment(Qt::AlignCenter);
        w.priority->setFixedSize(Px(195) + 2, Px(210));
        w.priority->setStyleSheet(QStringLiteral("color: rgb(255,255,192); background: black; font: bold 9pt Arial;"));
        w.list = new SelectorCombo(rowsContent_);
        w.list->setObjectName(QStringLiteral("cboKEYWORD_PHRASE_%1").arg(index));
        // As high as the design's list where its text fits: a line of rows is then the
        // design's caption and list, nothing between.
        w.list->setFixedSize(Px(2550), std::max(Px(315), QFontMetrics(w.list->font()).height() + 6));
        w.list->setCursor(Qt::PointingHandCursor);
        w.list->setFocusPolicy(Qt::StrongFocus);  // the wheel chooses only in a list that has the focus
        w.list->installEventFilter(this);
        connect(w.list, &SelectorCombo::dropDownAsked, this, [this, index] {
            // The list's own showPopup arrives here, and the core answers by filling the list and
            // calling ShowDropDown.
            events_.Send([index](frmProductSelect& c) { c.cboKEYWORD_PHRASE_DropDown(index); });
        });
        connect(w.list, &QComboBox::activated, this, [this, index](int item) {
            // This drops a choice whose row has since gone with a shorter set of rows; the item's
            // text is read now, before the core can refill the list.
            if (index >= static_cast<int>(rows_.size())) return;
            const std::string value = rows_[static_cast<std::size_t>(index)].list->itemText(item).toStdString();
            events_.Send([index, value](frmProductSelect& c) { c.cboKEYWORD_PHRASE_Click(index, value); });
        });
        // Draw shows the priority only when it has text, so the priority is not shown here.
        Draw(w, rows[i]);
        w.caption->show();
        w.list->show();
        lines_ = std::max(lines_, w.place.line + 1);
        rows_.push_back(w);
    }
    if (!rows.empty()) {
        // The first row's caption top becomes the rows area's top; with no rows, rowsTop_ and
        // designStep_ keep their last values.
        rowsTop_ = Px(rows.front().place.captionTop);
        designStep_ = Px(KeyWordRowStep(static_cast<int>(rows.size())));
    }
    // A new set of rows starts on its first line with no wheel turn pending.
    firstLine_ = 0;
    wheel_ = 0;
    Relayout();
}

void QtProductSelectView::Relayout() {
    const int captionHeight = rows_.empty() ? 0 : rows_.front().caption->height();
    const int listHeight = rows_.empty() ? 0 : rows_.front().list->height();
    // A line is the larger of the layout's step and a caption plus a list, and never less than 1,
    // because the lines are divided and multiplied by it.
    lineHeight_ = std::max({designStep_, captionHeight + listHeight, 1});

    // The design size, or taller where every line then shows and the main
    // window has room for it.
    int height = kDesignHeight;
    if (const QWidget* main = parentWidget()) {
        // Take rowsTop_ 100, 12 lines of 37, a gap of 2 and 46 below: that needs 592 pixels. In a
        // main window 600 high the limit is 600 − 58 = 542, so the window is 542 high, or the
        // design height if that is larger.
        const int needed = rowsTop_ + lines_ * lineHeight_ + kRowsGap + kButtonsFromBottom;
        height = std::max(kDesignHeight, std::min(needed, main->height() - 2 * kToolbarHeight));
    }
    setFixedSize(kDesignWidth, height);
    const int buttonsTop = height - kButtonsFromBottom;
    // Only the buttons' tops move; their design x positions stay.
    for (QPushButton* button : {showButton_, clearButton_, glossaryButton_}) button->move(button->x(), buttonsTop);

    // A whole number of lines shows; the rest lie below (or above) it.
    visibleLines_ = lines_ == 0 ? 0 : std::clamp((buttonsTop - kRowsGap - rowsTop_) / lineHeight_, 1, lines_);
    rowsArea_->setGeometry(0, rowsTop_, kRowsWidth, std::max(visibleLines_ * lineHeight_, 1));
    // The content holds every line, so a row's top within it is its line times lineHeight_.
    rowsContent_->resize(kRowsWidth, std::max(lines_ * lineHeight_, 1));
    for (RowWidgets& w : rows_) {
        const int top = w.place.line * lineHeight_;
        w.caption->move(Px(w.place.captionLeft), top);
        w.list->move(Px(w.place.listLeft), top + captionHeight);
        // The priority keeps the design's offset between its top and the list's top, converted
        // from twips.
        w.priority->move(Px(w.place.priorityLeft), top + captionHeight + Px(w.place.priorityTop - w.place.listTop));
    }
    const int hidden = lines_ - visibleLines_;
    {
        // A new range can clamp the bar's value and emit valueChanged; blocking stops that from
        // scrolling before ScrollToLine reclamps firstLine_ below.
        const QSignalBlocker block(rowsBar_);
        rowsBar_->setRange(0, std::max(hidden, 0));
        rowsBar_->setPageStep(std::max(visibleLines_, 1));
    }
    const int barWidth = rowsBar_->sizeHint().width();
    // The bar stands over the right edge of the rows, so it is raised above the row widgets.
    rowsBar_->setGeometry(kRowsWidth - barWidth, rowsTop_, barWidth, rowsArea_->height());
    rowsBar_->setVisible(hidden > 0);
    rowsBar_->raise();
    // The note fills the button strip to the left of the Show button.
    moreRows_->setGeometry(8, buttonsTop, showButton_->x() - 12, kButtonsFromBottom - 4);
    // Reapplies the current scroll, clamped to the new number of hidden lines.
    ScrollToLine(firstLine_);
}

void QtProductSelectView::ScrollToLine(int line) {
    // With 12 lines and 10 visible, the first line can be 0 to 2, and any larger request is
    // clamped to 2; when every line shows, the only first line is 0.
    firstLine_ = std::clamp(line, 0, std::max(lines_ - visibleLines_, 0));
    rowsContent_->move(0, -firstLine_ * lineHeight_);
    {
        const QSignalBlocker block(rowsBar_);
        // Blocked so that following the scroll does not call ScrollToLine again through
        // valueChanged.
        rowsBar_->setValue(firstLine_);
    }
    ShowMoreRows();
}

void QtProductSelectView::EnsureLineVisible(int line) {
    if (line < firstLine_)
        ScrollToLine(line);
    else if (line >= firstLine_ + visibleLines_)
        ScrollToLine(line - visibleLines_ + 1);
}

void QtProductSelectView::ShowMoreRows() {
    // This counts rows, not lines, so each of two rows sharing a line is counted.
    int above = 0, below = 0;
    for (const RowWidgets& w : rows_) {
        if (w.place.line < firstLine_)
            ++above;
        else if (w.place.line >= firstLine_ + visibleLines_)
            ++below;
    }
    const auto rows = [](int n) { return n == 1 ? QStringLiteral("1 more row") : QStringLiteral("%1 more rows").arg(n); };
    QStringList lines;
    if (above > 0) lines << QStringLiteral("\u25B2 %1 above: scroll up").arg(rows(above));
    if (below > 0) lines << QStringLiteral("\u25BC %1 below: scroll down").arg(rows(below));
    moreRows_->setText(lines.join(QLatin1Char('\n')));
    // With nothing hidden, the note is empty and hidden.
    moreRows_->setVisible(!lines.isEmpty());
}

void QtProductSelectView::Draw(RowWidgets& w, const KeyWordRowView& row) {
    w.caption->setText(Q(row.caption));
    w.caption->setToolTip(Q(row.toolTip));
    w.list->setToolTip(Q(row.toolTip));
    {
        // Blocked so that clearing, refilling and setting the current item raise none of the
        // list's change signals.
        const QSignalBlocker block(w.list);
        w.list->clear();
        for (const std::string& item : row.items) w.list->addItem(Q(item));
        w.list->setCurrentIndex(row.listIndex);
    }
    w.priority->setText(Q(row.priority));
    w.priority->setVisible(!row.priority.empty());
}

void QtProductSelectView::SetKeyWordRow(int index, const KeyWordRowView& row) {
    // Indices outside the current rows are ignored.
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    Draw(rows_[static_cast<std::size_t>(index)], row);
}

void QtProductSelectView::ShowDropDown(int index) {
    // Nothing opens while the window is hidden or for an index outside the rows. The row's line is
    // scrolled into sight first, so the popup opens at the list on screen.
    if (index < 0 || index >= static_cast<int>(rows_.size()) || !isVisible()) return;
    const RowWidgets& w = rows_[static_cast<std::size_t>(index)];
    EnsureLineVisible(w.place.line);
    w.list->OpenNow();
}

void QtProductSelectView::SetAvailableCount(const std::string& text, bool visible) {
    availableCount_->setText(Q(text));
    availableCount_->setVisible(visible);
    // The caption shows and hides together with the count.
    countCaption_->setVisible(visible);
}

}  // namespace varnel
