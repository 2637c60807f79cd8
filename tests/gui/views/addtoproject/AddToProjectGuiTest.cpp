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
    QTest::keyClicks(qty, QStringLiteral("2x."));
    EXPECT_EQ(qty->text(), QStringLiteral("2"));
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
