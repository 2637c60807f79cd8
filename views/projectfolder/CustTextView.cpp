#include "views/projectfolder/CustTextView.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string>
#include <vector>

#include "toolbox/Scaling.h"
#include "views/kit/Design.h"
#include "views/kit/Forms.h"

namespace varnel {

namespace {

constexpr int kComments = 9;

// The window's design, in twips: 7080 x 3960. The boxes in the order of their
// fields, each with its caption's width; a caption stands left of its box, 60
// twips from it. The Date box is wide enough for a date typed with its
// month's name ("September 30, 2001").
struct BoxPlace {
    DesignRect box;
    int captionWidth;
};
constexpr BoxPlace kBoxes[kCustTextBoxes] = {
    {{1050, 90, 5865, 330}, 960},   {{1050, 510, 5865, 330}, 960},  {{1050, 930, 5865, 330}, 960},
    {{1050, 1350, 2100, 330}, 960}, {{3885, 1335, 510, 330}, 660},  {{5025, 1335, 1905, 330}, 660},
    {{1050, 1770, 2445, 330}, 960}, {{4170, 1755, 2325, 330}, 660}, {{1050, 2190, 3240, 330}, 960},
    {{1050, 2610, 5895, 660}, 960}, {{1050, 3360, 2100, 330}, 960}};
constexpr int kCaptionGap = 60;
constexpr DesignRow kButtons[] = {
    {Control::Button, "cmdOK", "OK", {5175, 3360, 810, 480}, {.bold = true, .hand = true}},
    {Control::Button, "cmdCancel", "Cancel", {6210, 3360, 810, 480}, {.bold = true, .hand = true}},
};

// Each box's caption and box, then the buttons, with the names they are made under.
struct Rows {
    std::vector<std::string> names;
    std::vector<DesignRow> rows;
};
Rows DesignRows() {
    Rows out;
    for (int i = 0; i < kCustTextBoxes; ++i) {
        out.names.push_back("lblCustText" + std::to_string(i));
        out.names.push_back("txtCustText" + std::to_string(i));
    }
    for (int i = 0; i < kCustTextBoxes; ++i) {
        const BoxPlace& p = kBoxes[i];
        const DesignRect caption{p.box.left - p.captionWidth - kCaptionGap, p.box.top, p.captionWidth, 330};
        out.rows.push_back({Control::Label, out.names[2 * i].c_str(), kCustTextCaptions[i], caption,
                            {.align = Qt::AlignRight | Qt::AlignVCenter}});
        const Control kind = i == kComments ? Control::TextBox : Control::LineEdit;
        out.rows.push_back({kind, out.names[2 * i + 1].c_str(), "", p.box});
    }
    out.rows.insert(out.rows.end(), std::begin(kButtons), std::end(kButtons));
    return out;
}

}  // namespace

QtCustTextView::QtCustTextView(frmCustText& core, QWidget* parent)
    : QWidget(parent), core_(core, this), events_(this, core_), design_(this, DesignUnit::Twips, DesignRows().rows) {
    setWindowTitle("Customize Project Folder");
    setFixedSize(TwipsToPixels(7080), TwipsToPixels(3960));
    setFont(QFont("Arial", 9));
    QWidget* previous = nullptr;
    for (int i = 0; i < kCustTextBoxes; ++i) {
        const std::string name = "txtCustText" + std::to_string(i);
        QWidget* box = design_.Find<QWidget>(name.c_str());
        if (i == kComments) {
            comments_ = design_.Find<QPlainTextEdit>(name.c_str());
            SetUpComments();
        } else {
            auto* line = lines_[static_cast<std::size_t>(i)] = design_.Find<QLineEdit>(name.c_str());
            if (kCustTextMaxLength[i] > 0) line->setMaxLength(kCustTextMaxLength[i]);
        }
        SelectAllOnFocus(box);
        design_.Find<QLabel>(("lblCustText" + std::to_string(i)).c_str())->setBuddy(box);
        if (previous) setTabOrder(previous, box);
        previous = box;
    }
    auto* ok = design_.Find<QPushButton>("cmdOK");
    ok->setDefault(true);
    cancel_ = design_.Find<QPushButton>("cmdCancel");
    setTabOrder(previous, ok);
    setTabOrder(ok, cancel_);
    SendClicks<frmCustText>(design_, events_,
                            {{"cmdOK", [](frmCustText& c) { c.cmdOK_Click(); }},
                             {"cmdCancel", [](frmCustText& c) { c.cmdCancel_Click(); }}});
}

// The Comments box: several lines (Enter starts a new one), Tab leaves it,
// and it holds no more than its field takes.
void QtCustTextView::SetUpComments() {
    comments_->setTabChangesFocus(true);
    connect(comments_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = comments_->toPlainText();
        if (text.size() > kCustTextMaxLength[kComments]) {
            comments_->setPlainText(text.left(kCustTextMaxLength[kComments]));
            comments_->moveCursor(QTextCursor::End);
        }
    });
}

QtCustTextView::~QtCustTextView() = default;

void QtCustTextView::SetTexts(const CustTexts& texts) {
    for (int i = 0; i < kCustTextBoxes; ++i) {
        const QString t = QString::fromStdString(texts[static_cast<std::size_t>(i)]);
        if (i == kComments) {
            comments_->setPlainText(t);
        } else {
            lines_[static_cast<std::size_t>(i)]->setText(t);
        }
    }
}

CustTexts QtCustTextView::Texts() const {
    CustTexts texts;
    for (int i = 0; i < kCustTextBoxes; ++i)
        texts[static_cast<std::size_t>(i)] =
            (i == kComments ? comments_->toPlainText() : lines_[static_cast<std::size_t>(i)]->text()).toStdString();
    return texts;
}

void QtCustTextView::FocusName() { lines_[0]->setFocus(Qt::OtherFocusReason); }

void QtCustTextView::FocusDate() { lines_[kCustTextBoxes - 1]->setFocus(Qt::OtherFocusReason); }

void QtCustTextView::closeEvent(QCloseEvent* event) {
    // The window's close button is Cancel (which hides the window).
    event->ignore();
    events_.Send([](frmCustText& c) { c.cmdCancel_Click(); });
}

namespace {

bool IsEnter(const QKeyEvent& event) { return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter; }

}  // namespace

void QtCustTextView::keyPressEvent(QKeyEvent* event) {
    // Esc is Cancel, wherever the focus stands in the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        events_.Send([](frmCustText& c) { c.cmdCancel_Click(); });
        return;
    }
    // Enter is OK, as the default button promises (the one-line boxes pass it
    // on to the window; the Comments box keeps it for a new line), except on
    // Cancel, where it is Cancel.
    if (IsEnter(*event) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        if (focusWidget() == cancel_) events_.Send([](frmCustText& c) { c.cmdCancel_Click(); });
        else events_.Send([](frmCustText& c) { c.cmdOK_Click(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace varnel
