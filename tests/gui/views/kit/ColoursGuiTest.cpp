// Every text of the catalogue's tool windows reads against what lies behind it,
// under a dark desktop palette and under a light one: in the project folder,
// the address window, the add-to-project window, the pick list, the selector
// and the update's transfer window, the text of each label, button and grid
// cell stands out from its background by at least 4.5:1, measured on the
// window's own picture. A window that fixes its background fixes its texts'
// colours with it; one that fixes nothing follows the desktop's colours.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "adapters/qt/QtToolWindowHost.h"
#include "projects/frmPickList.h"
#include "tests/gui/support/DemoWindowTest.h"
#include "tests/projects/ProjectFolderFixture.h"
#include "update/frmFTPTransfer.h"

namespace varnel {
namespace {

// The relative luminance of a colour of the sRGB screen.
double Luminance(QRgb colour) {
    const auto linear = [](int value) {
        const double v = value / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

// The contrast ratio of two colours: 1 (the same) to 21 (black on white).
double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark desktop: light texts on dark windows, boxes and buttons.
QPalette DarkPalette() {
    QPalette p;
    const QColor window(45, 45, 45), base(30, 30, 30), text(238, 238, 236), button(60, 60, 60);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, window);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, button);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Light, QColor(80, 80, 80));
        p.setColor(group, QPalette::Midlight, QColor(70, 70, 70));
        p.setColor(group, QPalette::Mid, QColor(40, 40, 40));
        p.setColor(group, QPalette::Dark, QColor(25, 25, 25));
        p.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
        p.setColor(group, QPalette::Highlight, QColor(21, 83, 158));
        p.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
        p.setColor(group, QPalette::ToolTipBase, base);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, QColor(150, 150, 150));
    }
    return p;
}

QPalette LightPalette() { return QApplication::style()->standardPalette(); }

struct Theme {
    const char* name;
    QPalette (*palette)();
};
const Theme kThemes[] = {{"Dark", DarkPalette}, {"Light", LightPalette}};

enum class Window { ProjectFolder, Address, AddToProject, PickList, Selector, Transfer };
const char* Name(Window w) {
    switch (w) {
        case Window::ProjectFolder: return "ProjectFolder";
        case Window::Address: return "Address";
        case Window::AddToProject: return "AddToProject";
        case Window::PickList: return "PickList";
        case Window::Selector: return "Selector";
        case Window::Transfer: return "Transfer";
    }
    return "";
}

class ColoursGuiTest : public DemoWindowTest, public ::testing::WithParamInterface<std::tuple<Theme, Window>> {
protected:
    ColoursGuiTest() : desktop_(QApplication::palette()) {
        QApplication::setPalette(std::get<0>(GetParam()).palette());
    }
    ~ColoursGuiTest() override { QApplication::setPalette(desktop_); }

    QWidget* Tool(const char* name) const { return view->toolWindows().View(name); }

    // Opens the window of the test's case with texts in it; null when it did not come.
    QWidget* Open(MessageBoxes& boxes) {
        switch (std::get<1>(GetParam())) {
            case Window::ProjectFolder:
            case Window::Address: {
                testing::WriteLines(app.dbProjectFolder,
                                    {{"Kitchen remodel", "Kitchen", 2, "3401", "47", "", "25.50", "51"},
                                     {"Kitchen remodel", "Kitchen", 1, "3402", "47", "REQ ACC", "Note: call", "Note: call", "^"}});
                QTest::mouseClick(view->toolbarButton(3), Qt::LeftButton);
                if (!WaitUntil([&] { return Tool("frmProjectFolder") && Tool("frmProjectFolder")->isVisible(); }))
                    return nullptr;
                if (std::get<1>(GetParam()) == Window::ProjectFolder) return Tool("frmProjectFolder");
                QTest::mouseClick(Tool("frmProjectFolder")->findChild<QAbstractButton*>("imgCustomize"), Qt::LeftButton);
                return WaitUntil([&] { return Tool("frmCustText") && Tool("frmCustText")->isVisible(); })
                           ? Tool("frmCustText")
                           : nullptr;
            }
            case Window::AddToProject:
                if (!OpenProduct("3401", "frameTemp0.html") ||
                    !ClickOn("table.swatches td:nth-child(2) a img", 0) ||
                    !Until([&] { return !view->link().Nav().SelectedColorCode().empty(); }) ||
                    !ClickOn("a[href=\"KEY%20ADDPROJ%203401\"]", 1) ||
                    !Until([&] { return boxes.seen().size() == 2; }))
                    return nullptr;
                return Tool("frmAddToProjectFolder");
            case Window::PickList: {
                if (!OpenServiceParts()) return nullptr;
                QTest::mouseClick(view->toolbarButton(5), Qt::LeftButton);
                if (!WaitUntil([&] { return Tool("frmPickList") && Tool("frmPickList")->isVisible(); })) return nullptr;
                auto& list = dynamic_cast<frmPickList&>(view->tools().pickList);
                list.cmbPart_Click(1);
                list.Part_Change(0, "K-100");
                list.Part_Change(1, "Flush valve");
                list.Part_Change(2, "2");
                list.cmdAddtoList_Click();
                return Tool("frmPickList");
            }
            case Window::Selector: {
                if (!ClickOn(QStringLiteral("a[href=\"PKEY LAVATORIES\"]"), 0)) return nullptr;
                auto* selector = view->findChild<QWidget*>(QStringLiteral("frmProductSelect"));
                return WaitUntil([&] {
                           auto* count = selector ? selector->findChild<QLabel*>("txtAvailProdCount") : nullptr;
                           return count && count->isVisible() && !count->text().isEmpty();
                       })
                           ? selector
                           : nullptr;
            }
            case Window::Transfer: {
                auto& host = view->toolWindows();
                host.Load(frmFTPTransfer::kName);
                auto* transfer = dynamic_cast<FtpTransferView*>(Tool(frmFTPTransfer::kName));
                if (!transfer) return nullptr;
                transfer->SetCaption("Updating Prices");
                transfer->SetStatus("Receiving Prices.zip ...");
                transfer->SetBytesTransferred("Bytes transferred: 20,480 of 81,920");
                transfer->SetTimeRemaining("Time Remaining: 12 seconds");
                transfer->SetBar(25);
                host.Show(frmFTPTransfer::kName);
                return WaitUntil([&] { return Tool(frmFTPTransfer::kName)->isVisible(); }) ? Tool(frmFTPTransfer::kName)
                                                                                          : nullptr;
            }
        }
        return nullptr;
    }

private:
    QPalette desktop_;
};

// The part of `window`'s picture a widget of it covers, in the picture's pixels.
QRect Area(QWidget* window, const QWidget* control, const QImage& picture) {
    const double scale = picture.devicePixelRatio();
    const QRect r(control->mapTo(window, QPoint(0, 0)), control->size());
    return QRect(QPoint(qRound(r.left() * scale), qRound(r.top() * scale)), r.size() * scale) & picture.rect();
}

// The contrast of a control's text: the window drawn with the text and without
// it, and of the pixels the text changes, the one that stands out most from
// what lies there without it. 0 when the text draws nothing.
double TextContrast(QWidget* window, QWidget* control, const std::function<void(bool)>& hideText) {
    const QImage with = window->grab().toImage();
    hideText(true);
    const QImage without = window->grab().toImage();
    hideText(false);
    double best = 0;
    const QRect area = Area(window, control, with);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) best = std::max(best, Contrast(with.pixel(x, y), without.pixel(x, y)));
    return best;
}

// The contrast of a cell's text: the cell's most common colour is its
// background, and of its other pixels the one that stands out most.
double CellContrast(const QImage& picture, const QRect& cell) {
    std::map<QRgb, int> counts;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) ++counts[picture.pixel(x, y)];
    if (counts.empty()) return 0;
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    double best = 0;
    for (const auto& [colour, count] : counts) best = std::max(best, Contrast(colour, background));
    return best;
}

TEST_P(ColoursGuiTest, EveryTextReadsAgainstWhatLiesBehindIt) {
    MessageBoxes boxes(QStringLiteral("colours-box-"));
    QWidget* window = Open(boxes);
    ASSERT_TRUE(window);
    QApplication::processEvents();  // what the window laid out on showing
    const std::string shot = std::string("colours-") + std::get<0>(GetParam()).name + "-" + Name(std::get<1>(GetParam()));
    SaveScreenshot(window, QString::fromStdString(shot));
    constexpr double kLeast = 4.5;
    int measured = 0;

    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().trimmed().isEmpty() || !label->pixmap().isNull()) continue;
        const QString text = label->text();
        const double ratio = TextContrast(window, label, [&](bool hide) { label->setText(hide ? QString() : text); });
        ++measured;
        EXPECT_GE(ratio, kLeast) << label->objectName().toStdString() << " \"" << text.toStdString() << "\"";
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->text().trimmed().isEmpty()) continue;
        const QString text = button->text();
        const double ratio = TextContrast(window, button, [&](bool hide) { button->setText(hide ? QString() : text); });
        ++measured;
        EXPECT_GE(ratio, kLeast) << button->objectName().toStdString() << " \"" << text.toStdString() << "\"";
    }
    const QImage picture = window->grab().toImage();
    for (QTableView* grid : window->findChildren<QTableView*>()) {
        if (!grid->isVisible()) continue;
        const QAbstractItemModel* model = grid->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                if (grid->isColumnHidden(column) || index.data().toString().trimmed().isEmpty()) continue;
                // Inside the cell's frame of the focus.
                QRect cell = grid->visualRect(index).adjusted(3, 3, -3, -3);
                cell.moveTopLeft(grid->viewport()->mapTo(window, cell.topLeft()));
                cell &= picture.rect();
                if (cell.isEmpty()) continue;
                ++measured;
                EXPECT_GE(CellContrast(picture, cell), kLeast)
                    << grid->objectName().toStdString() << " " << row << ", " << column << " \""
                    << index.data().toString().toStdString() << "\"";
            }
        }
    }
    EXPECT_GT(measured, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ColoursGuiTest,
    ::testing::Combine(::testing::ValuesIn(kThemes),
                       ::testing::Values(Window::ProjectFolder, Window::Address, Window::AddToProject,
                                         Window::PickList, Window::Selector, Window::Transfer)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + Name(std::get<1>(info.param));
    });

}  // namespace
}  // namespace varnel
