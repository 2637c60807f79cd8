// The real pick-list window in Parts & Service: shown modal from the toolbar,
// two parts typed and added, a cell edited by typing, a row deleted, closed
// with Cancel; the program started again on the same home shows the list over
// its placeholder page, and the file holds the exact lines. A quantity typed
// after a click replaces the one proposed; with many parts the scroll bar
// stays clear of the Quantity column, and the Delete question of the row it
// asks about.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <ctime>
#include <deque>
#include <fstream>
#include <sstream>

#include "app/Release.h"
#include "views/picklist/PickListView.h"
#include "composition/Catalogue.h"
#include "adapters/qt/QtToolWindowHost.h"
#include "projects/frmPickList.h"
#include "tests/gui/support/DemoWindowTest.h"
#include "tests/gui/support/GridChecks.h"

namespace varnel {
namespace {

class PickListGuiTest : public DemoWindowTest {
protected:
    // The pick list of the main window on show, as the window table made it.
    frmPickList& List() const { return dynamic_cast<frmPickList&>(view->tools().pickList); }
    QWidget* Window() const { return view->toolWindows().View("frmPickList"); }
    template <typename T>
    T* Find(const char* name) const {
        return Window()->findChild<T*>(QString::fromUtf8(name));
    }
    // Keys typed into a control, then Return.
    void TypeInto(QWidget* control, const QString& text) {
        // A list's search by typing starts afresh, as after the pause a user makes between
        // two parts (typed within the search's interval, the letters would add to the last).
        if (auto* list = qobject_cast<QComboBox*>(control)) list->view()->keyboardSearch(QString());
        control->setFocus();
        QTest::qWait(50);
        QTest::keyClicks(control, text);
        QTest::keyClick(control, Qt::Key_Return);
        QTest::qWait(100);
    }
    void ClickCell(int row, int col) {
        auto* grid = Find<QTableView>("Grid");
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::qWait(150);
    }
    void Click(const char* name) {
        QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton);
        QTest::qWait(150);
    }
    std::string FileText() const {
        std::ifstream in(home.InstallFolder() + "/PickList.prj", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(PickListGuiTest, TypedPartsAreKeptAcrossARestart) {
    ASSERT_TRUE(OpenServiceParts());
    frmPickList& list = List();
    QTest::mouseClick(view->toolbarButton(5), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Window() && Window()->isVisible(); }));
    EXPECT_TRUE(Window()->isWindow());
    EXPECT_EQ(Window()->windowModality(), Qt::ApplicationModal);

    MessageBoxes boxes(QStringLiteral("picklist-box-"), {QMessageBox::Yes});
    // Enter in the type list and in the empty description's row moves on; Enter in the
    // quantity, or in the description (with the quantity it proposes), adds the part; the
    // button adds it too.
    const struct {
        const char *type, *part, *description, *quantity;
        const char* addedBy;  // the field whose Enter adds the part, or the button
    } parts[] = {{"Toilets", "K-100", "Flush valve", "2", "Part2"},
                 {"Baths", "B-7", "Drain plug", "3", "cmdAddtoList"},
                 {"Vanities", "V-3", "Hinge", nullptr, "Part1"}};
    for (const auto& p : parts) {
        const std::size_t before = list.Rows().size();
        TypeInto(Find<QComboBox>("cmbPart"), QString::fromUtf8(p.type));
        EXPECT_TRUE(WaitUntil([&] { return Find<QLineEdit>("Part0")->hasFocus(); })) << p.part;
        TypeInto(Find<QLineEdit>("Part0"), QString::fromUtf8(p.part));
        EXPECT_EQ(list.Rows().size(), before) << p.part;
        auto* description = Find<QLineEdit>("Part1");
        ASSERT_TRUE(WaitUntil([&] { return description->hasFocus(); })) << p.part;
        EXPECT_EQ(Find<QLineEdit>("Part2")->text(), QStringLiteral("1"));  // the description field set it
        QTest::keyClicks(description, QString::fromUtf8(p.description));
        if (p.quantity) {
            Find<QLineEdit>("Part2")->setFocus();
            Find<QLineEdit>("Part2")->selectAll();
            QTest::keyClicks(Find<QLineEdit>("Part2"), QString::fromUtf8(p.quantity));
        }
        if (std::string(p.addedBy) == "cmdAddtoList") {
            Find<QPushButton>("cmdAddtoList")->setFocus();
            QTest::keyClick(Find<QPushButton>("cmdAddtoList"), Qt::Key_Space);
        } else {
            QTest::keyClick(Find<QLineEdit>(p.addedBy), Qt::Key_Return);
        }
        ASSERT_TRUE(WaitUntil([&] { return list.Rows().size() == before + 1; })) << p.part;
        EXPECT_TRUE(WaitUntil([&] { return Find<QComboBox>("cmbPart")->hasFocus(); })) << p.part;
    }
    ASSERT_EQ(list.Rows().size(), 3u);
    SaveScreenshot(Window(), QStringLiteral("picklist-added"));

    // A cell edited by typing: the character opens the editor, Return writes it.
    ClickCell(1, kColDescription);
    EXPECT_TRUE(Find<QLineEdit>("Text1")->isVisible());
    EXPECT_EQ(Find<QLineEdit>("Text1")->text(), QStringLiteral("Flush valve"));
    QTest::keyClicks(Find<QLineEdit>("Text1"), QStringLiteral(" kit"));
    SaveScreenshot(Window(), QStringLiteral("picklist-editing"));
    QTest::keyClick(Find<QLineEdit>("Text1"), Qt::Key_Return);
    QTest::qWait(150);
    EXPECT_FALSE(Find<QLineEdit>("Text1")->isVisible());
    EXPECT_EQ(list.GetCell(1, kColDescription), "Flush valve kit");
    auto* grid = Find<QTableView>("Grid");
    EXPECT_EQ(grid->model()->index(0, kColDescription).data().toString(), QStringLiteral("Flush valve kit"));

    // The type cell opens the type list on the row's type.
    ClickCell(2, kColType);
    EXPECT_TRUE(Find<QComboBox>("cmbPart1")->isVisible());
    EXPECT_EQ(Find<QComboBox>("cmbPart1")->currentText(), QStringLiteral("Baths"));
    QTest::keyClick(Find<QComboBox>("cmbPart1"), Qt::Key_Escape);
    QTest::qWait(150);
    EXPECT_FALSE(Find<QComboBox>("cmbPart1")->isVisible());

    // The middle row deleted, answered Yes.
    ClickCell(2, kColPart);
    Click("imgDelete");
    ASSERT_TRUE(WaitUntil([&] { return list.Rows().size() == 2; }));
    EXPECT_EQ(boxes.texts(),
              std::vector<std::string>{"Are you sure you want to remove this product from the current PickList?"});
    EXPECT_EQ(grid->model()->index(1, kColNumber).data().toString(), QStringLiteral("2"));
    SaveScreenshot(Window(), QStringLiteral("picklist-deleted"));

    Click("imgCancel");
    ASSERT_TRUE(WaitUntil([&] { return !Window()->isVisible(); }));
    QTest::qWait(100);
    EXPECT_FALSE(Window()->isWindow());  // back over the browser, hidden

    const std::string expected = "[PickList]\r\nApp=Varnel CD\r\n[Items]\r\n"
                                 "Item1=Toilets\tK-100\tFlush valve kit\t2\r\n"
                                 "Item2=Vanities\tV-3\tHinge\t1\r\n"
                                 "[PickListInfo]\r\nLastUpdate=";
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    EXPECT_EQ(FileText(), expected + ShortDate({today.tm_year + 1900, today.tm_mon + 1, today.tm_mday}) + "\r\n");

    // The program again, on the same home: the list over its placeholder page.
    view.reset();
    App again(Ports{&dialogs, &display, &clock, &sound, &cursor, &processes, nullptr, &timers}, home.SettingsFile());
    view = MakeMainWindow(again, &dialogs);
    view->show();
    web = view->browser();
    ASSERT_TRUE(ShowsPage(web, DataPage("page2f.html")));
    web->load(DataPage("SP_Page2f.html"));
    ASSERT_TRUE(ShowsWholePage(web, DataPage("SP_Page2f.html")));
    ASSERT_TRUE(WaitUntil([&] { return view->link().Nav().ServicePartsMode(); }));
    web->load(DataPage("PickList.html"));
    ASSERT_TRUE(WaitUntil([&] { return Window() && Window()->isVisible(); }));
    EXPECT_FALSE(Window()->isWindow());  // over the placeholder
    EXPECT_EQ(List().Rows().size(), 2u);
    EXPECT_EQ(Find<QTableView>("Grid")->model()->index(0, kColDescription).data().toString(),
              QStringLiteral("Flush valve kit"));
    QTest::qWait(500);
    SaveScreenshot(view.get(), QStringLiteral("picklist-restarted"));
    // The toolbar's close: hidden, and the browser goes back off the placeholder.
    QTest::mouseClick(view->toolbarButton(1), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !Window()->isVisible(); }));
    view.reset();
}

// A user who clicks into a quantity and types gets what was typed, in the
// entry row as in a grid cell; with eight parts the grid's scroll bar stands
// beside the Quantity column, every row shown is whole, and the Delete
// question leaves its row in sight.
TEST_F(PickListGuiTest, AQuantityTypedAfterAClickIsWhatIsSaved) {
    ASSERT_TRUE(OpenServiceParts());
    frmPickList& list = List();
    QTest::mouseClick(view->toolbarButton(5), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Window() && Window()->isVisible(); }));

    auto* quantity = Find<QLineEdit>("Part2");
    for (int i = 1; i <= 8; ++i) {
        TypeInto(Find<QComboBox>("cmbPart"), QStringLiteral("Toilets"));
        TypeInto(Find<QLineEdit>("Part0"), QStringLiteral("K-%1").arg(i));
        Find<QLineEdit>("Part1")->setFocus();
        QTest::keyClicks(Find<QLineEdit>("Part1"), QStringLiteral("Hose"));
        ASSERT_TRUE(WaitUntil([&] { return quantity->text() == QStringLiteral("1"); }));
        QTest::mouseClick(quantity, Qt::LeftButton, {}, QPoint(quantity->width() - 4, quantity->height() / 2));
        QTest::qWait(50);
        QTest::keyClicks(quantity, i == 1 ? QStringLiteral("2") : QStringLiteral("1.5"));
        Click("cmdAddtoList");
        ASSERT_TRUE(WaitUntil([&] { return list.Rows().size() == static_cast<std::size_t>(i); }));
        // The new row in sight at the foot, and the top row whole too.
        auto* rows = Find<QTableView>("Grid");
        QApplication::processEvents();
        const int top = rows->rowAt(0), bottom = rows->rowAt(rows->viewport()->height() - 1);
        EXPECT_EQ(rows->rowViewportPosition(top), 0) << i << " parts: the top row is cut";
        if (bottom >= 0) {
            EXPECT_LE(rows->rowViewportPosition(bottom) + rows->rowHeight(bottom), rows->viewport()->height()) << i;
        }
    }
    SaveScreenshot(Window(), QStringLiteral("picklist-eight-added"));
    EXPECT_EQ(list.GetCell(1, kColQuantity), "2");
    EXPECT_EQ(list.GetCell(8, kColQuantity), "1.5");

    // A click on a quantity cell, then a digit: the digit is the quantity.
    auto* grid = Find<QTableView>("Grid");
    grid->scrollToTop();
    ClickCell(1, kColQuantity);
    ASSERT_TRUE(Find<QLineEdit>("Text1")->isVisible());
    QTest::keyClicks(Find<QLineEdit>("Text1"), QStringLiteral("5"));
    QTest::keyClick(Find<QLineEdit>("Text1"), Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return list.GetCell(1, kColQuantity) == "5"; })) << list.GetCell(1, kColQuantity);

    EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
    ExpectNoBarOverARow(*grid);
    SaveScreenshot(Window(), QStringLiteral("picklist-eight"));

    // The Delete question of row 2, answered No, stands clear of that row.
    ClickCell(2, kColPart);
    const QModelIndex second = grid->model()->index(1, kColPart);
    const QRect rowOnScreen(grid->viewport()->mapToGlobal(QPoint(0, grid->visualRect(second).top())),
                            QSize(grid->viewport()->width(), grid->rowHeight(1)));
    QRect question;
    QTimer answer;
    answer.setInterval(50);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        question = box->frameGeometry();
        // The window with the question over it, as the screen shows them.
        QPixmap shot = Window()->grab();
        QPainter painter(&shot);
        painter.drawPixmap(question.topLeft() - Window()->frameGeometry().topLeft(), box->grab());
        painter.end();
        shot.save(SaveScreenshot(Window(), QStringLiteral("picklist-delete-question")));
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    answer.start();
    Click("imgDelete");
    ASSERT_TRUE(WaitUntil([&] { return question.isValid(); }));
    answer.stop();
    EXPECT_FALSE(question.intersects(rowOnScreen)) << question.top() << " " << rowOnScreen.top();
    EXPECT_EQ(list.Rows().size(), 8u);
    Click("imgCancel");
}

// A user with the keyboard alone: Tab goes from the type list through the entry row, the grid
// and every button, each showing that it has the focus; Enter on a button that has the focus
// presses it, and Esc is Cancel, which keeps the list.
TEST_F(PickListGuiTest, TheKeyboardReachesEveryFieldAndButton) {
    ASSERT_TRUE(OpenServiceParts());
    frmPickList& list = List();
    QTest::mouseClick(view->toolbarButton(5), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Window() && Window()->isVisible(); }));
    QApplication::setActiveWindow(Window());  // the offscreen screen activates no window by itself
    // A part on the list, so that the grid has a cell to frame, and the next part number typed
    // in: the description field asks for it when it gets the focus.
    auto* type = Find<QComboBox>("cmbPart");
    TypeInto(type, QStringLiteral("Toilets"));
    TypeInto(Find<QLineEdit>("Part0"), QStringLiteral("K-1"));
    Find<QLineEdit>("Part1")->setFocus();
    QTest::keyClicks(Find<QLineEdit>("Part1"), QStringLiteral("Hose"));
    ASSERT_TRUE(WaitUntil([&] { return Find<QLineEdit>("Part2")->text() == QStringLiteral("1"); }));
    Click("cmdAddtoList");
    ASSERT_TRUE(WaitUntil([&] { return list.Rows().size() == 1; }));
    TypeInto(Find<QLineEdit>("Part0"), QStringLiteral("K-9"));
    type->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitUntil([&] { return type->hasFocus(); }));
    // The grid comes last, before the entry row again.
    ExpectTabRound(Window()->windowHandle(), type,
                   {"Part0", "Part1", "Part2", "cmdAddtoList", "imgClearAll", "imgDelete", "imgPrint", "imgExport",
                    "imgCancel", "Grid"});

    // The part described and added by Enter, then Enter on Cancel: the window goes and the part stays listed.
    QTest::keyClicks(Find<QLineEdit>("Part1"), QStringLiteral("Seat"));
    QTest::keyClick(Find<QLineEdit>("Part1"), Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return list.Rows().size() == 2; }));
    auto* cancel = Find<QPushButton>("imgCancel");
    cancel->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Window()->windowHandle(), Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return !Window()->isVisible(); }));
    EXPECT_NE(FileText().find("K-9"), std::string::npos) << FileText();

    // Opened again, Esc in a field of the entry row: Cancel.
    QTest::mouseClick(view->toolbarButton(5), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Window()->isVisible(); }));
    QApplication::setActiveWindow(Window());
    Find<QLineEdit>("Part0")->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitUntil([&] { return Find<QLineEdit>("Part0")->hasFocus(); }));
    QTest::keyClick(Window()->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return !Window()->isVisible(); }));
    EXPECT_EQ(list.Rows().size(), 2u);
}

}  // namespace
}  // namespace varnel
