// Esc on the real main window, the keys delivered to the window as the window
// system delivers them: typed into a field of a page, an editor of a tool
// window or an open list it stays there (or is the tool window's Cancel) and
// the program keeps running with the user's work; only on the page with no
// field focused, or on the window's own surface with no tool window on show,
// does it end the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "adapters/qt/QtToolWindowHost.h"
#include "contracts/ProjectColumns.h"
#include "projects/frmAddToProjectFolder.h"
#include "projects/frmProjectFolder.h"
#include "tests/gui/support/DemoWindowTest.h"
#include "tests/projects/ProjectFolderFixture.h"

namespace varnel {
namespace {

class KeysGuiTest : public DemoWindowTest {
protected:
    // The end of the program is counted, not carried out: the test owns the window.
    KeysGuiTest() : DemoWindowTest({.unloadBackground = [this] { ++ends; }}) {}

    // A key as the window system delivers it to the catalogue's window: to
    // the widget with the focus, or to the open list.
    void Press(Qt::Key key) { QTest::keyClick(view->windowHandle(), key); }
    // Every script asked of the page before has answered (answers come in order).
    void PageAnswered() { Js(web, QStringLiteral("0")); }
    template <typename W>
    W* Find(const char* window, const char* name) const {
        QWidget* v = view->toolWindows().View(window);
        return v ? v->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    }

    int ends = 0;
};

TEST_F(KeysGuiTest, EscInAFieldOfAFramedPageKeepsTheProgramAndTheText) {
    ASSERT_TRUE(Open("Page2a_frame.html", DataPage("Page2a_frame.html")));
    ASSERT_TRUE(ClickOn(QStringLiteral("#model"), 0));
    ASSERT_TRUE(Until([&] { return Js(web, "frames[0].document.activeElement.id").toString() == "model"; }));
    QTest::keyClicks(Input(web), QStringLiteral("3402"));
    Press(Qt::Key_Escape);
    PageAnswered();
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(Js(web, "frames[0].document.getElementById('model').value").toString(), QStringLiteral("3402"));

    // The focus in the other frame, on no field: Esc ends the program.
    ASSERT_TRUE(ClickOn(QStringLiteral("h1, h2, p"), 1));
    ASSERT_TRUE(Until([&] { return Js(web, "frames[1].document.hasFocus()").toBool(); }));
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Until([&] { return ends == 1; }));
}

TEST_F(KeysGuiTest, EscWithNoFieldFocusedEndsTheProgram) {
    struct Case {
        const char* where;
        QWidget* focus;
    };
    const Case cases[] = {{"the page", web}, {"the window's own surface", view->centralWidget()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const int before = ends;
        c.focus->setFocus(Qt::OtherFocusReason);
        Press(Qt::Key_Escape);
        EXPECT_TRUE(Until([&] { return ends == before + 1; }));
    }
}

TEST_F(KeysGuiTest, EscInTheProjectFolderCancelsTheEditAndKeepsTheProgram) {
    auto* folder = dynamic_cast<frmProjectFolder*>(&view->tools().projectFolder);
    ASSERT_TRUE(folder);
    testing::WriteLines(app.dbProjectFolder, {{"Kitchen remodel", "Kitchen", 2, "3402", "00", "", "$100.00", "$200.00"}});
    QTest::mouseClick(view->toolbarButton(3), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return folder->IsVisible(); }));
    auto* grid = Find<QTableView>("frmProjectFolder", "dbGridProjectFolder");
    ASSERT_TRUE(grid);
    const QModelIndex qty = grid->model()->index(0, GridPosition(ProjectColumn::Qty));
    ASSERT_EQ(qty.data().toString(), QStringLiteral("2"));

    // Esc in the Qty cell's editor: the edit goes, the quantity stays.
    grid->setFocus();
    grid->setCurrentIndex(qty);
    grid->edit(qty);
    QPointer<QLineEdit> editor = grid->findChild<QLineEdit*>("qtyEditor");
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("7"));
    Press(Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return !editor || !editor->isVisible(); }));
    QTest::qWait(100);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(folder->IsVisible());
    EXPECT_EQ(grid->model()->index(0, GridPosition(ProjectColumn::Qty)).data().toString(), QStringLiteral("2"));
    EXPECT_EQ(app.dbProjectFolder.openSnapshot("SELECT Quantity FROM TableProjectFolder")[0].toInt(), 2);

    // On the grid, and on the window's own surface while the folder is on show: nothing.
    for (QWidget* focus : {static_cast<QWidget*>(grid), view->centralWidget()}) {
        focus->setFocus(Qt::OtherFocusReason);
        Press(Qt::Key_Escape);
    }
    PageAnswered();
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(folder->IsVisible());

    // The address block: Esc is its Cancel.
    QTest::mouseClick(Find<QPushButton>("frmProjectFolder", "imgCustomize"), Qt::LeftButton);
    QWidget* address = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (address = view->toolWindows().View("frmCustText")) && address->isVisible(); }));
    auto* name = address->findChild<QLineEdit*>("txtCustText0");
    const QString kept = name->text();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == name; }));
    QTest::keyClicks(name, QStringLiteral("Typed then cancelled"));
    QTest::keyClick(address->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return !address->isVisible(); }));
    EXPECT_EQ(name->text(), kept);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(folder->IsVisible());
}

TEST_F(KeysGuiTest, EscInTheAddToProjectWindowEndsTheEditThenTheListThenTheWindow) {
    auto* window = dynamic_cast<frmAddToProjectFolder*>(&view->tools().addToProject);
    ASSERT_TRUE(window);
    ASSERT_TRUE(OpenProduct("3401", "frameTemp0.html"));
    ASSERT_TRUE(ClickOn("table.swatches td:nth-child(2) a img", 0));
    ASSERT_TRUE(Until([&] { return !view->link().Nav().SelectedColorCode().empty(); }));
    MessageBoxes boxes(QStringLiteral("keys-notice-"), {}, QMessageBox::Yes);
    ASSERT_TRUE(ClickOn("a[href=\"KEY%20ADDPROJ%203401\"]", 1));
    ASSERT_TRUE(Until([&] { return window->IsVisible() && boxes.seen().size() == 2; }));
    auto* grid = Find<QTableView>("frmAddToProjectFolder", "tdbGridAddToProject");
    auto* room = Find<QComboBox>("frmAddToProjectFolder", "comboLocation");
    ASSERT_TRUE(grid && room);
    ASSERT_EQ(grid->model()->rowCount(), 3);
    const QModelIndex qty = grid->model()->index(0, frmAddToProjectFolder::ColQty);
    const QString quantity = qty.data().toString();

    // Esc in a Qty editor.
    grid->setFocus();
    grid->setCurrentIndex(qty);
    grid->edit(qty);
    auto* editor = grid->findChild<QLineEdit*>(QStringLiteral("qtyEditor"));
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("5"));
    Press(Qt::Key_Escape);
    QTest::qWait(100);
    EXPECT_EQ(ends, 0);

    // Esc with the room list dropped down: the list closes.
    room->setFocus();
    room->showPopup();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activePopupWidget() != nullptr; }));
    Press(Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_TRUE(window->IsVisible());
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->index(0, frmAddToProjectFolder::ColQty).data().toString(), quantity);
    // And on the room box itself: the window's Cancel, not the program's end.
    Press(Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return !window->IsVisible(); }));
    PageAnswered();
    EXPECT_EQ(ends, 0);
}

}  // namespace
}  // namespace varnel
