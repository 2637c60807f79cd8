// The add-to-project window in the real main window on the demo data: a product's detail page,
// a colour swatch, Add to Project; the window shows the product and its required accessories
// after their notices; an accessory's colour and quantity are changed in the grid; a new
// project and room typed, Add; the offer of further accessories answered Yes opens the
// accessories page, and Back passes over the placeholder page. The project-folder database
// holds the rows afterwards. The grid shows its values whole or in a tip; moving into the
// window activates it; the room list drops down after the message asking for a room.
// Screenshots go to the build folder's test-screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "views/addtoproject/AddToProjectView.h"
#include "adapters/qt/QtToolWindowHost.h"
#include "projects/ProjectRows.h"
#include "tests/gui/support/DemoWindowTest.h"
#include "tests/gui/support/GridChecks.h"

namespace varnel {
namespace {

const QString kTop = QStringLiteral("frames[0].document");

// Answers the message boxes as they appear: Yes where there is one, else OK;
// records their texts in order.
class BoxAnswerer {
public:
    BoxAnswerer() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Boxes live on the stack: one may take the place of the last.
            if (!box || box->property("answered").toBool()) return;
            box->setProperty("answered", true);
            texts.push_back(box->text());
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            QTest::mouseClick(yes ? yes : ok, Qt::LeftButton);
        });
        timer_.start();
    }
    QStringList texts;

private:
    QTimer timer_;
};

class AddToProjectGuiTest : public DemoWindowTest {
protected:
    // The window as the composition made it, over the main window's browser.
    AddToProjectGuiTest() : window(dynamic_cast<frmAddToProjectFolder*>(&view->tools().addToProject)) {}

    template <typename W>
    W* Find(const char* name) const {
        QWidget* v = view->toolWindows().View("frmAddToProjectFolder");
        return v ? v->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    }

    // Opens the add-to-project window on a product of the demo catalogue in the colour of its
    // `swatch`th swatch, its notices answered; false when it did not come. `page` is the detail
    // page the product opens on: each detail page of the run has a number of its own.
    bool OpenOn(const char* product, int swatch, BoxAnswerer& boxes, const char* page = "frameTemp0.html") {
        const QString number = QString::fromLatin1(product);
        if (!OpenProduct(product, page)) return false;
        if (!ClickOn(QStringLiteral("table.swatches td:nth-child(%1) a img").arg(swatch), 0)) return false;
        if (!Until([&] { return !view->link().Nav().SelectedColorCode().empty(); })) return false;
        const qsizetype before = boxes.texts.size();
        if (!ClickOn(QStringLiteral("a[href=\"KEY%20ADDPROJ%20%1\"]").arg(number), 1)) return false;
        return Until([&] { return window->IsVisible() && boxes.texts.size() >= before + 1; });
    }
    // The quantity of the pending rows as the project database holds them, in order.
    std::vector<std::string> StoredQuantities() const {
        const db::Recordset rows = app.dbProjectFolder.openSnapshot("SELECT Qty FROM TableAddTo ORDER BY rowid");
        std::vector<std::string> out;
        for (long r = 0; r < rows.recordCount(); ++r) out.push_back(rows.row(r)[0].text());
        return out;
    }

    frmAddToProjectFolder* window;
};

TEST_F(AddToProjectGuiTest, AProductWithItsRequiredAccessoriesGoesIntoANewProject) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(OpenProduct("3401", "frameTemp0.html"));
    ASSERT_TRUE(ClickOn("table.swatches td:nth-child(2) a img", 0));
    ASSERT_TRUE(Until([&] { return !view->link().Nav().SelectedColorCode().empty(); }));
    const std::string color = view->link().Nav().SelectedColorCode();

    BoxAnswerer boxes;
    ASSERT_EQ(Count("a[href=\"KEY%20ADDPROJ%203401\"]", 1), 1);
    ASSERT_TRUE(ClickOn("a[href=\"KEY%20ADDPROJ%203401\"]", 1));
    ASSERT_TRUE(Until([&] { return window->IsVisible() && boxes.texts.size() == 2; }));
    EXPECT_EQ(boxes.texts[0], QString::fromLatin1(frmAddToProjectFolder::kRequiredNotice));
    EXPECT_EQ(boxes.texts[1], QString::fromLatin1(frmAddToProjectFolder::kColorNotice));
    EXPECT_TRUE(Until([&] { return web->url().toString().endsWith(QStringLiteral("/www/ProjectFolderAdd.html")); }));

    // The product and its two required accessories.
    auto* grid = Find<QTableView>("tdbGridAddToProject");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QString::fromStdString("V-3401-" + color));
    EXPECT_EQ(grid->model()->index(1, 0).data().toString(), QStringLiteral("REQ ACC"));
    EXPECT_TRUE(grid->model()->index(0, 5).data().toString().startsWith('$'));
    EXPECT_TRUE(grid->isVisible());
    ExpectWholeOrTipped(*grid);
    ExpectNoBarOverARow(*grid);
    for (int column : {frmAddToProjectFolder::ColModelNumber, frmAddToProjectFolder::ColListPrice,
                       frmAddToProjectFolder::ColExtPrice})
        EXPECT_FALSE(FittedGrid::IsCut(*grid, grid->model()->index(0, column))) << column;
    Screenshot("add-to-project");

    // The accessory's colour from its own list, and a quantity of digits only.
    QAbstractItemModel* rowsModel = grid->model();
    grid->setCurrentIndex(rowsModel->index(1, frmAddToProjectFolder::ColColor));
    grid->edit(rowsModel->index(1, frmAddToProjectFolder::ColColor));
    auto* colors = grid->findChild<QComboBox*>(QStringLiteral("colorList"));
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->count(), 7);
    EXPECT_EQ(colors->itemText(1), QStringLiteral("Biscuit"));
    colors->setCurrentIndex(1);
    grid->setCurrentIndex(rowsModel->index(1, frmAddToProjectFolder::ColQty));  // leaving the cell commits it
    ASSERT_TRUE(Until([&] { return rowsModel->index(1, 1).data().toString() == QStringLiteral("V-9801-96"); }));
    EXPECT_EQ(rowsModel->index(1, frmAddToProjectFolder::ColListPrice).data().toString(), QStringLiteral("$262.30"));

    grid->edit(rowsModel->index(1, frmAddToProjectFolder::ColQty));
    auto* qty = grid->findChild<QLineEdit*>(QStringLiteral("qtyEditor"));
    ASSERT_NE(qty, nullptr);
    qty->selectAll();
    QTest::keyClicks(qty, QStringLiteral("2"));
    QTest::keyClick(qty, Qt::Key_Return);
    ASSERT_TRUE(Until([&] { return rowsModel->index(1, frmAddToProjectFolder::ColQty).data().toString() == "2"; }));
    EXPECT_EQ(rowsModel->index(1, frmAddToProjectFolder::ColExtPrice).data().toString(), QStringLiteral("$524.60"));
    // A quantity of 0 is told, and the line keeps its 2.
    grid->edit(rowsModel->index(1, frmAddToProjectFolder::ColQty));
    qty = grid->findChild<QLineEdit*>(QStringLiteral("qtyEditor"));
    ASSERT_NE(qty, nullptr);
    qty->selectAll();
    QTest::keyClicks(qty, QStringLiteral("0"));
    const qsizetype told = boxes.texts.size();
    QTest::keyClick(qty, Qt::Key_Return);
    ASSERT_TRUE(Until([&] { return boxes.texts.size() == told + 1; }));
    EXPECT_EQ(boxes.texts.back(), QStringLiteral("Quantity should be a whole number from 1 to 99,999."));
    EXPECT_EQ(rowsModel->index(1, frmAddToProjectFolder::ColQty).data().toString(), QStringLiteral("2"));

    // A new project and room, typed as a user does.
    auto* project = Find<QComboBox>("comboProjectName");
    auto* room = Find<QComboBox>("comboLocation");
    ASSERT_TRUE(project && room);
    project->lineEdit()->selectAll();
    QTest::keyClicks(project->lineEdit(), QStringLiteral("Guest Bath Remodel"));
    room->lineEdit()->selectAll();
    QTest::keyClicks(room->lineEdit(), QStringLiteral("Guest Bath"));
    QApplication::processEvents();
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    Screenshot("add-to-project-typed");

    QTest::mouseClick(Find<QPushButton>("imgAdd"), Qt::LeftButton);
    ASSERT_TRUE(Until([&] { return web->url().fileName().startsWith(QStringLiteral("relTemp")); }));
    EXPECT_EQ(boxes.texts.size(), 4);  // the two notices, the refused quantity, the one after Add
    EXPECT_FALSE(window->IsVisible());

    // The rows stand in the project folder, one group with the product's key.
    const db::Recordset rows = app.dbProjectFolder.openSnapshot(
        "SELECT \"Model Number\", ifnull(\"Accessory Type\", ''), \"Parent\", \"Index\", \"Location\", \"Ext Price\" "
        "FROM TableProjectFolder WHERE \"Project Name\" = 'Guest Bath Remodel' ORDER BY \"Index\"");
    ASSERT_EQ(rows.recordCount(), 3);
    EXPECT_EQ(rows.row(0)[0].text(), "V-3401-" + color);
    EXPECT_EQ(rows.row(0)[1].text(), "");
    EXPECT_EQ(rows.row(0)[2].text(), rows.row(0)[3].text());
    EXPECT_EQ(rows.row(1)[0].text(), "V-9801-96");
    EXPECT_EQ(rows.row(1)[5].text(), "$524.60");
    for (long r = 1; r < 3; ++r) {
        EXPECT_EQ(rows.row(r)[1].text(), "REQ ACC");
        EXPECT_EQ(rows.row(r)[2].text(), rows.row(0)[2].text());
        EXPECT_EQ(rows.row(r)[4].text(), "Guest Bath");
    }
    EXPECT_EQ(projects::ReadLastProject(app.dbProjectFolder), "Guest Bath Remodel");
    EXPECT_EQ(app.dbProjectFolder.openSnapshot("SELECT count(*) FROM TableAddTo")[0].toInt(), 0);
    Screenshot("add-to-project-accessories");

    // Back passes over the placeholder to the detail page.
    view->form().lblToolBar_Click(0);
    ASSERT_TRUE(ShowsPage(web, InstallPage("frameTemp0.html")));
    QTest::qWait(500);
    EXPECT_EQ(web->url(), InstallPage("frameTemp0.html"));
    EXPECT_FALSE(window->IsVisible());
}

// The whole text typed into a Qty cell is judged: one that is no whole number from 1 to 99,999
// is told and the row keeps its quantity, never another number in its place; a number that is
// one is stored as typed.
TEST_F(AddToProjectGuiTest, AQuantityIsTakenWholeOrNotAtAll) {
    ASSERT_NE(window, nullptr);
    BoxAnswerer boxes;
    ASSERT_TRUE(OpenOn("3401", 2, boxes));
    ASSERT_TRUE(Until([&] { return boxes.texts.size() == 2; }));  // the notices
    auto* grid = Find<QTableView>("tdbGridAddToProject");
    ASSERT_NE(grid, nullptr);
    QAbstractItemModel* rows = grid->model();
    ASSERT_EQ(StoredQuantities(), (std::vector<std::string>{"1", "1", "1"}));
    const struct {
        const char* typed;
        const char* stored;  // the accessory's quantity afterwards
        bool told;
    } cases[] = {{"100000", "1", true}, {"99999999", "1", true}, {"1e3", "1", true}, {"0", "1", true},
                 {"2x.", "1", true},    {"12", "12", false},     {"99999", "99999", false}};
    for (const auto& c : cases) {
        const qsizetype told = boxes.texts.size();
        grid->setFocus();
        grid->setCurrentIndex(rows->index(1, frmAddToProjectFolder::ColQty));
        grid->edit(rows->index(1, frmAddToProjectFolder::ColQty));
        auto* qty = grid->findChild<QLineEdit*>(QStringLiteral("qtyEditor"));
        ASSERT_NE(qty, nullptr) << c.typed;
        qty->selectAll();
        QTest::keyClicks(qty, QString::fromLatin1(c.typed));
        EXPECT_EQ(qty->text().toStdString(), c.typed);  // the editor cuts nothing
        QTest::keyClick(qty, Qt::Key_Return);
        if (c.told) {
            ASSERT_TRUE(Until([&] { return boxes.texts.size() == told + 1; })) << c.typed;
            EXPECT_EQ(boxes.texts.back(), QStringLiteral("Quantity should be a whole number from 1 to 99,999."));
        }
        ASSERT_TRUE(Until([&] {
            return rows->index(1, frmAddToProjectFolder::ColQty).data().toString() == QString::fromLatin1(c.stored);
        })) << c.typed;
        EXPECT_EQ(StoredQuantities(), (std::vector<std::string>{"1", c.stored, "1"})) << c.typed;
        if (!c.told) {
            EXPECT_EQ(boxes.texts.size(), told) << c.typed;
        }
    }
}

// A user with the keyboard alone: Tab goes through Project Name, Room, the grid, Add and
// Cancel, each showing that it has the focus; a name and a room typed, a quantity typed into
// the grid and taken with Enter, and Enter again is Add. Esc is Cancel.
TEST_F(AddToProjectGuiTest, TheKeyboardAloneFinishesTheWindow) {
    ASSERT_NE(window, nullptr);
    BoxAnswerer boxes;
    ASSERT_TRUE(OpenOn("3401", 2, boxes));
    ASSERT_TRUE(Until([&] { return boxes.texts.size() == 2; }));  // the notices
    QApplication::setActiveWindow(view.get());  // the offscreen screen activates no window by itself
    const auto press = [&](Qt::Key key) { QTest::keyClick(view->windowHandle(), key); };
    auto* project = Find<QComboBox>("comboProjectName");
    ASSERT_NE(project, nullptr);
    project->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(Until([&] { return project->hasFocus(); }));

    // Round the window: each control looks otherwise with the focus than without it.
    ExpectTabRound(view->windowHandle(), project, {"comboLocation", "tdbGridAddToProject", "imgAdd", "imgCancel"});

    // A project and a room typed over what the boxes proposed.
    project->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Keyboard Kitchen"));
    press(Qt::Key_Tab);
    // The room list opened and an entry taken with Enter, or the list left with Esc: the
    // window stays, and the room is the one taken.
    auto* room = Find<QComboBox>("comboLocation");
    ASSERT_TRUE(room && room->hasFocus());
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        room->showPopup();
        ASSERT_TRUE(Until([&] { return QApplication::activePopupWidget() != nullptr; }));
        press(Qt::Key_Down);
        press(key);
        ASSERT_TRUE(Until([&] { return QApplication::activePopupWidget() == nullptr; }));
        QApplication::processEvents();
        EXPECT_TRUE(window->IsVisible()) << key;
    }
    EXPECT_EQ(room->currentText(), room->itemText(1));
    room->lineEdit()->selectAll();
    QTest::keyClicks(room, QStringLiteral("Pantry"));
    press(Qt::Key_Tab);
    auto* grid = Find<QTableView>("tdbGridAddToProject");
    ASSERT_TRUE(grid && grid->hasFocus());
    // The product's quantity, typed over its cell and taken with Enter: the window stays.
    ASSERT_EQ(grid->currentIndex(), grid->model()->index(0, frmAddToProjectFolder::ColQty));
    press(Qt::Key_3);
    press(Qt::Key_Return);
    ASSERT_TRUE(Until([&] { return StoredQuantities().front() == "3"; }));
    EXPECT_TRUE(window->IsVisible());
    // Enter again, the grid no longer editing: Add.
    press(Qt::Key_Return);
    ASSERT_TRUE(Until([&] { return !window->IsVisible(); }));
    const db::Recordset added = app.dbProjectFolder.openSnapshot(
        "SELECT \"Location\", Quantity FROM TableProjectFolder WHERE \"Project Name\" = 'Keyboard Kitchen' "
        "ORDER BY \"Index\"");
    ASSERT_EQ(added.recordCount(), 3);
    EXPECT_EQ(added.row(0)[0].text(), "Pantry");
    EXPECT_EQ(added.row(0)[1].text(), "3");

    // Esc, wherever the focus stands in the window, is Cancel: nothing more is added.
    ASSERT_TRUE(OpenOn("3401", 2, boxes, "frameTemp1.html"));
    QApplication::setActiveWindow(view.get());
    Find<QComboBox>("comboLocation")->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(Until([&] { return Find<QComboBox>("comboLocation")->hasFocus(); }));
    press(Qt::Key_Escape);
    ASSERT_TRUE(Until([&] { return !window->IsVisible(); }));
    EXPECT_TRUE(StoredQuantities().empty());
    EXPECT_EQ(app.dbProjectFolder.openSnapshot("SELECT count(*) FROM TableProjectFolder")[0].toInt(), 3);
}

// A whirlpool of the demo catalogue with its two required accessories, all priced, into the
// room the window proposes from the shipped rooms; with the room cleared, Add asks for one.
TEST_F(AddToProjectGuiTest, AWhirlpoolGoesInWithItsPricedAccessoriesIntoAShippedRoom) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(OpenProduct("1202", "frameTemp0.html"));
    ASSERT_TRUE(ClickOn("table.swatches td:nth-child(1) a img", 0));
    ASSERT_TRUE(Until([&] { return !view->link().Nav().SelectedColorCode().empty(); }));
    BoxAnswerer boxes;
    ASSERT_TRUE(ClickOn("a[href=\"KEY%20ADDPROJ%201202\"]", 1));
    ASSERT_TRUE(Until([&] { return window->IsVisible() && boxes.texts.size() == 2; }));

    auto* grid = Find<QTableView>("tdbGridAddToProject");
    auto* room = Find<QComboBox>("comboLocation");
    ASSERT_TRUE(grid && room);
    ASSERT_EQ(grid->model()->rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_TRUE(grid->model()->index(r, frmAddToProjectFolder::ColListPrice).data().toString().startsWith('$')) << r;
    EXPECT_EQ(room->currentText(), QStringLiteral("Master Bathroom"));
    EXPECT_GE(room->count(), 5);
    EXPECT_GE(room->findText(QStringLiteral("Powder Room")), 0);
    Screenshot("add-to-project-1202");

    // Notices still due come when the user moves into the window from the page.
    window->NoticesPending = true;
    QApplication::setActiveWindow(view.get());  // the offscreen screen activates no window by itself
    web->setFocus();
    QTest::qWait(50);
    const QRect cell = grid->visualRect(grid->model()->index(0, frmAddToProjectFolder::ColDescription));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(Until([&] { return boxes.texts.size() == 4; }));
    EXPECT_EQ(boxes.texts[3], QString::fromLatin1(frmAddToProjectFolder::kColorNotice));
    EXPECT_FALSE(window->NoticesPending);

    // The room cleared: Add asks for a room and adds nothing; the room list drops down.
    room->lineEdit()->selectAll();
    QTest::keyClick(room->lineEdit(), Qt::Key_Delete);
    QApplication::processEvents();
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QTest::mouseClick(Find<QPushButton>("imgAdd"), Qt::LeftButton);
    ASSERT_TRUE(Until([&] { return boxes.texts.size() == 5; }));
    EXPECT_EQ(boxes.texts[4], QStringLiteral("Please select or create a new location"));
    EXPECT_EQ(app.dbProjectFolder.openSnapshot("SELECT count(*) FROM TableProjectFolder")[0].toInt(), 0);
    EXPECT_TRUE(Until([&] { return room->view()->isVisible(); }));
    room->hidePopup();

    // A shipped room chosen: the three lines go in, the total holds the accessories.
    room->setCurrentIndex(room->findText(QStringLiteral("Guest Bathroom")));
    QTest::mouseClick(Find<QPushButton>("imgAdd"), Qt::LeftButton);
    ASSERT_TRUE(Until([&] { return !window->IsVisible(); }));
    const std::vector<projects::ProjectRow> lines =
        projects::ReadProjectRows(app.dbProjectFolder, projects::ReadLastProject(app.dbProjectFolder).value_or(""));
    ASSERT_EQ(lines.size(), 3u);
    Cents total = 0;
    for (const projects::ProjectRow& line : lines) {
        EXPECT_EQ(line.location, "Guest Bathroom");
        const std::optional<Cents> amount = projects::LineAmount(line.quantity, line.listPrice);
        ASSERT_TRUE(amount.has_value()) << line.modelNumber;
        total += *amount;
    }
    EXPECT_GT(total, 14500 + 3875);
}

}  // namespace
}  // namespace varnel
