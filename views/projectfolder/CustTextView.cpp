#include "views/projectfolder/CustTextView.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "views/kit/Forms.h"

namespace varnel {

namespace {

constexpr int kComments = 9;

// Places of the boxes (left, top, width, height), in pixels. The Date box is
// wide enough for a date typed with its month's name ("September 30, 2001").
struct Place {
    int x, y, w, h;
};
constexpr Place kPlaces[kCustTextBoxes] = {
    {70, 6, 391, 22},   {70, 34, 391, 22},  {70, 62, 391, 22},  {70, 90, 140, 22},
    {259, 89, 34, 22},  {335, 89, 127, 22}, {70, 118, 163, 22}, {278, 117, 155, 22},
    {70, 146, 216, 22}, {70, 174, 393, 44}, {70, 224, 140, 22}};

}  // namespace

QtCustTextView::QtCustTextView(frmCustText& core, QWidget* parent)
    : QWidget(parent), core_(core, this), events_(this, core_) {
    setWindowTitle("Customize Project Folder");
    setFixedSize(472, 264);
    QFont arial("Arial", 9);
    setFont(arial);
    QWidget* previous = nullptr;
    for (int i = 0; i < kCustTextBoxes; ++i) {
        const Place p = kPlaces[i];
        auto* label = new QLabel(kCustTextCaptions[i], this);
        label->setObjectName(QString("lblCustText%1").arg(i));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A label stands left of its box.
        const int labelWidth = i == 0 || i == 1 || i == 2 || i == 3 || i == 6 || i == 8 || i == 9 || i == 10 ? 64 : 44;
        label->setGeometry(p.x - labelWidth - 4, p.y, labelWidth, 22);
        QWidget* box;
        if (i == kComments) {
            comments_ = new QPlainTextEdit(this);
            comments_->setTabChangesFocus(true);
            // Enter is OK here too; Ctrl+Enter starts a new line.
            comments_->installEventFilter(this);
            connect(comments_, &QPlainTextEdit::textChanged, this, [this] {
                const QString text = comments_->toPlainText();
                if (text.size() > kCustTextMaxLength[kComments]) {
                    comments_->setPlainText(text.left(kCustTextMaxLength[kComments]));
                    comments_->moveCursor(QTextCursor::End);
                }
            });
            box = comments_;
        } else {
            auto* edit = new QLineEdit(this);
            if (kCustTextMaxLength[i] > 0) edit->setMaxLength(kCustTextMaxLength[i]);
            lines_[static_cast<std::size_t>(i)] = edit;
            box = edit;
        }
        box->setObjectName(QString("txtCustText%1").arg(i));
        box->setGeometry(p.x, p.y, p.w, p.h);
        SelectAllOnFocus(box);
        label->setBuddy(box);
        if (previous) setTabOrder(previous, box);
        previous = box;
    }
    QFont bold = arial;
    bold.setBold(true);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOK");
    ok->setFont(bold);
    ok->setGeometry(345, 224, 54, 32);
    ok->setCursor(Qt::PointingHandCursor);
    ok->setDefault(true);
    auto* cancel = cancel_ = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdCancel");
    cancel->setFont(bold);
    cancel->setGeometry(414, 224, 54, 32);
    cancel->setCursor(Qt::PointingHandCursor);
    setTabOrder(previous, ok);
    setTabOrder(ok, cancel);
    connect(ok, &QPushButton::clicked, this, [this] { events_.Send([](frmCustText& c) { c.cmdOK_Click(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { events_.Send([](frmCustText& c) { c.cmdCancel_Click(); }); });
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
    // on to the window), except on Cancel, where it is Cancel.
    if (IsEnter(*event) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        if (focusWidget() == cancel_) events_.Send([](frmCustText& c) { c.cmdCancel_Click(); });
        else events_.Send([](frmCustText& c) { c.cmdOK_Click(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

bool QtCustTextView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == comments_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnter(*key)) {
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if (modifiers == Qt::ControlModifier) {
                comments_->insertPlainText(QStringLiteral("\n"));
                return true;
            }
            if (modifiers == Qt::NoModifier) {
                events_.Post([](frmCustText& c) { c.cmdOK_Click(); });
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace varnel
