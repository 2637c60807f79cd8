#include "adapters/qt/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QMessageBox>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QtGlobal>

#include "adapters/qt/QtPrinter.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

QWidget* DialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// The grid a question is about: the one holding the focus, else the first
// visible one of the window below with a current row.
QTableView* GridAskedAbout(QWidget* below) {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* grid = qobject_cast<QTableView*>(w)) return grid->currentIndex().isValid() ? grid : nullptr;
    if (!below) return nullptr;
    for (QTableView* grid : below->window()->findChildren<QTableView*>())
        if (grid->isVisible() && grid->currentIndex().isValid()) return grid;
    return nullptr;
}

// Moves a window that is about to show (a question about a grid's row) clear
// of the current row of the grid it asks about: the grid holding the focus,
// else a visible grid of the window below it with a current row. Just below
// the row, or above it where the screen has no room below.
void KeepClearOfCurrentRow(QWidget* window) {
    QTableView* grid = GridAskedAbout(window->parentWidget());
    if (!grid) return;
    const int row = grid->currentIndex().row();
    const int top = grid->rowViewportPosition(row);
    if (top < 0 && top + grid->rowHeight(row) <= 0) return;  // scrolled out of sight
    const QPoint origin = grid->viewport()->mapToGlobal(QPoint(0, top));
    const QRect rowRect(origin, QSize(grid->viewport()->width(), grid->rowHeight(row)));
    QRect frame = window->frameGeometry();
    if (!frame.intersects(rowRect)) return;
    constexpr int kGap = 4;
    const QScreen* screen = grid->screen();
    const QRect free = screen ? screen->availableGeometry() : QRect();
    frame.moveTop(rowRect.bottom() + 1 + kGap);
    if (free.isValid() && frame.bottom() > free.bottom()) frame.moveBottom(rowRect.top() - 1 - kGap);
    window->move(frame.topLeft());
}

// A message box placed clear of the grid row it may ask about, once it knows
// its size.
class RowClearMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        KeepClearOfCurrentRow(this);
    }
};

QMessageBox::Icon ToQt(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::None: return QMessageBox::NoIcon;
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::Exclamation: return QMessageBox::Warning;
        case MsgIcon::Question: return QMessageBox::Question;
        case MsgIcon::Stop: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

MsgAnswer QtDialogs::MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title) {
    if (!Deferring()) return Show(text, buttons, icon, title);
    if (buttons == MsgButtons::OK) {
        pending_.push_back({text, icon, title});
        return MsgAnswer::OK;
    }
    qWarning("A question was asked inside a browser callback and was answered no: %s", text.c_str());
    return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
}

MsgAnswer QtDialogs::Show(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title) {
    RowClearMessageBox box(ToQt(icon), QString::fromStdString(title), QString::fromStdString(ShownLineBreaks(text)), QMessageBox::NoButton,
                           DialogParent());
    // Texts may come from data: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    switch (buttons) {
        case MsgButtons::OK:
            box.setStandardButtons(QMessageBox::Ok);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Ok);
            break;
        case MsgButtons::OKCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case MsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::No);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Ok: return MsgAnswer::OK;
        case QMessageBox::Cancel: return MsgAnswer::Cancel;
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        default: break;
    }
    return buttons == MsgButtons::OK ? MsgAnswer::OK : buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
}

void QtDialogs::SchedulePending() {
    if (pending_.empty() || scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        ShowPending();
    });
}

void QtDialogs::ShowPending() {
    // A box's own event loop may run another callback that queues more boxes:
    // the outer loop shows them too, in order.
    if (showing_ || Deferring()) return;
    showing_ = true;
    while (!pending_.empty()) {
        const Pending p = pending_.front();
        pending_.pop_front();
        Show(p.text, MsgButtons::OK, p.icon, p.title);
    }
    showing_ = false;
}

std::string QtDialogs::BrowseForFolder(const std::string& title, const std::string& startFolder) {
    const QString start = startFolder.empty() ? QDir::homePath() : QString::fromStdString(startFolder);
    const QString folder = QFileDialog::getExistingDirectory(DialogParent(), QString::fromStdString(title), start,
                                                             QFileDialog::ShowDirsOnly);
    return folder.toStdString();
}

std::string QtDialogs::SaveFileName(const std::string& title, const std::string& startPath, const std::string& filter) {
    QString start = QString::fromStdString(startPath);
    if (!start.contains(QLatin1Char('/'))) {
        if (saveFolder_.isEmpty()) saveFolder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (saveFolder_.isEmpty() || !QFileInfo(saveFolder_).isDir()) saveFolder_ = QDir::homePath();
        start = QDir(saveFolder_).filePath(start);
    }
    const QString chosen = QFileDialog::getSaveFileName(DialogParent(), QString::fromStdString(title), start,
                                                        QString::fromStdString(filter));
    if (!chosen.isEmpty()) saveFolder_ = QFileInfo(chosen).absolutePath();
    return chosen.toStdString();
}

bool QtDialogs::PrintSetup() { return printSetup_ ? printSetup_(DialogParent()) : false; }

bool QtDialogs::PrintSetup(PrintSettings& settings) { return ChoosePrintSettings(settings, DialogParent()); }

}  // namespace varnel
