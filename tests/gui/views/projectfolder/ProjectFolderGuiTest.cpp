// The project-folder window on the real main window over its placeholder
// page, with a project written into the demo install's project folder: the
// toolbar opens it, a quantity and a colour change reprice their line and the
// total, a line is deleted, the address block is filled and kept, Help and
// Back come and go, and Clear removes the project.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPrinterInfo>
#include <QTableView>
#include <QTimer>

#include "adapters/qt/QtToolWindowHost.h"
#include "contracts/ProjectColumns.h"
#include "projects/frmProjectFolder.h"
#include "tests/gui/support/DemoWindowTest.h"
#include "tests/gui/support/PrintSetupDriver.h"
#include "tests/gui/support/GridChecks.h"
#include "tests/projects/ProjectFolderFixture.h"

namespace varnel {
namespace {

// The grid's columns the tests read, by their place in the project grid.
constexpr int kQty = GridPosition(ProjectColumn::Qty), kModel = GridPosition(ProjectColumn::ModelNumber),
              kColour = GridPosition(ProjectColumn::Colour), kList = GridPosition(ProjectColumn::ListPrice),
              kExt = GridPosition(ProjectColumn::ExtPrice);

// Answers Yes to every question box while it lives, OK to every message, and
// keeps what they said.
class Answers {
public:
    Answers() {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->property("answered").toBool()) return;
            box->setProperty("answered", true);
            seen.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
            QAbstractButton* b = box->button(QMessageBox::Yes);
            if (!b) b = box->button(QMessageBox::Ok);
            if (b) QTest::mouseClick(b, Qt::LeftButton);
        });
        timer_.start();
    }
    std::vector<std::string> seen;

private:
    QTimer timer_;
};

class ProjectFolderGuiTest : public DemoWindowTest {
protected:
    ProjectFolderGuiTest() : folder(dynamic_cast<frmProjectFolder*>(&view->tools().projectFolder)) {
        EXPECT_TRUE(folder);
    }

    // A product of the demo prices with two priced colours.
    struct Product {
        std::string number, code1, price1, code2, name2, price2;
    };
    Product TwoColourProduct() const {
        const db::Recordset rs = app.dbPrices.openSnapshot(
            "SELECT p.PRODUCT_NUMBER, p.COLOR_CODE, p.PRICE, c.COLOR_NAME FROM PRODUCT_COLOR_PRICES p "
            "JOIN COLORS c ON c.COLOR_CODE = p.COLOR_CODE WHERE p.PRICE IS NOT NULL AND p.PRICE LIKE '%.%' "
            "AND p.PRODUCT_NUMBER IN (SELECT PRODUCT_NUMBER FROM PRODUCT_COLOR_PRICES WHERE PRICE LIKE '%.%' "
            "GROUP BY PRODUCT_NUMBER HAVING count(*) >= 2) ORDER BY p.PRODUCT_NUMBER, p.SEQ LIMIT 2");
        EXPECT_EQ(rs.recordCount(), 2);
        return {rs.row(0)[0].text(), rs.row(0)[1].text(), rs.row(0)[2].text(),
                rs.row(1)[1].text(), rs.row(1)[3].text(), rs.row(1)[2].text()};
    }

    QWidget* Window() const { return view->toolWindows().View("frmProjectFolder"); }
    template <typename T>
    T* Child(const char* name) const {
        return Window() ? Window()->findChild<T*>(name) : nullptr;
    }
    QString Total() const { return Child<QLabel>("lblTtlAmount")->text(); }
    QString Cell(int row, int column) const {
        auto* grid = Child<QTableView>("dbGridProjectFolder");
        return grid->model()->index(row, column).data().toString();
    }
    void Click(const char* button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }

    // The window of the program's composition.
    frmProjectFolder* folder;
};

TEST_F(ProjectFolderGuiTest, TheToolbarsProjectFolderShowsEditsDeletesAndClears) {
    const Product p = TwoColourProduct();
    const auto list1 = ParseMoney(p.price1), list2 = ParseMoney(p.price2);
    ASSERT_TRUE(list1 && list2);
    using testing::Line;
    const auto idx = testing::WriteLines(
        app.dbProjectFolder,
        {{"Kitchen remodel", "Kitchen", 1, p.number, p.code1, "", p.price1, projects::ExtPriceText(1, p.price1)},
         {"Kitchen remodel", "Kitchen", 1, p.number, p.code1, "REQ ACC", p.price1, projects::ExtPriceText(1, p.price1), "^"},
         {"Kitchen remodel", "Bath", 2, p.number, p.code1, "", "Note: priced on request", "Note: priced on request"}});

    QTest::mouseClick(view->toolbarButton(3), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return folder->IsVisible(); }));
    auto* grid = Child<QTableView>("dbGridProjectFolder");
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(Child<QComboBox>("comboProjectName")->currentText(), QStringLiteral("Kitchen remodel"));
    EXPECT_EQ(Total().toStdString(), " Total Price:   " + FormatTotal(2 * *list1) + " *");
    EXPECT_TRUE(Child<QLabel>("lblPriceNote")->isVisible());
    EXPECT_TRUE(Child<QLabel>("lblReqAccess")->isVisible());
    Screenshot(QStringLiteral("projectfolder-shown"));

    // A quantity typed into the first line's Qty cell.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, kQty));
    grid->edit(grid->currentIndex());
    auto* qty = grid->findChild<QLineEdit*>("qtyEditor");
    ASSERT_TRUE(qty);
    qty->selectAll();
    QTest::keyClicks(qty, "3");
    QTest::keyClick(qty, Qt::Key_Return);
    const std::string afterQty = " Total Price:   " + FormatTotal(4 * *list1) + " *";
    ASSERT_TRUE(WaitUntil([&] { return Total().toStdString() == afterQty; })) << Total().toStdString();
    EXPECT_EQ(Cell(0, kExt).toStdString(), FormatDollars(3 * *list1));
    // A quantity of 0 closes the editor with a word, and the line keeps its 3.
    {
        Answers answers;
        grid->setCurrentIndex(grid->model()->index(0, kQty));
        grid->edit(grid->currentIndex());
        qty = grid->findChild<QLineEdit*>("qtyEditor");
        ASSERT_TRUE(qty);
        qty->selectAll();
        QTest::keyClicks(qty, "0");
        QTest::keyClick(qty, Qt::Key_Return);
        ASSERT_TRUE(WaitUntil([&] { return !answers.seen.empty(); }));
        EXPECT_EQ(answers.seen[0], "Varnel CD: Quantity should be a whole number from 1 to 99,999.");
    }
    EXPECT_EQ(Cell(0, kQty), QStringLiteral("3"));
    EXPECT_EQ(Total().toStdString(), afterQty);
    Screenshot(QStringLiteral("projectfolder-quantity"));

    // Another colour chosen in the accessory's Color/Finish list.
    grid->setCurrentIndex(grid->model()->index(1, kColour));
    grid->edit(grid->currentIndex());
    auto* colour = grid->findChild<QComboBox*>("colorEditor");
    ASSERT_TRUE(colour);
    const int choice = colour->findText(QString::fromStdString(p.name2));
    ASSERT_GE(choice, 0);
    colour->setCurrentIndex(choice);
    emit colour->activated(choice);
    const std::string afterColour = " Total Price:   " + FormatTotal(3 * *list1 + *list2) + " *";
    ASSERT_TRUE(WaitUntil([&] { return Total().toStdString() == afterColour; })) << Total().toStdString();
    EXPECT_EQ(Cell(1, kModel).toStdString(), "V-" + p.number + "-" + p.code2);

    // The noted line, selected by its row selector, deleted with Yes.
    {
        Answers answers;
        grid->selectRow(2);
        Click("imgDelete");
        ASSERT_TRUE(WaitUntil([&] { return grid->model()->rowCount() == 2; }));
        EXPECT_EQ(answers.seen, std::vector<std::string>{
                                    "Delete this Product?: Are you sure you want to remove this product from the "
                                    "current project?"});
    }
    EXPECT_FALSE(Child<QLabel>("lblPriceNote")->isVisible());
    EXPECT_EQ(testing::AllIndexes(app.dbProjectFolder), (std::vector<long long>{idx[0], idx[1]}));

    // Customize: the address block, kept when opened again.
    Click("imgCustomize");
    QWidget* address = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (address = view->toolWindows().View("frmCustText")) && address->isVisible(); }));
    auto* name = address->findChild<QLineEdit*>("txtCustText0");
    EXPECT_FALSE(address->findChild<QLineEdit*>("txtCustText10")->text().isEmpty());
    name->setText(QStringLiteral("Ann Smith Interiors"));
    address->findChild<QLineEdit*>("txtCustText3")->setText(QStringLiteral("Austin"));
    QTest::qWait(200);
    SaveScreenshot(address, QStringLiteral("projectfolder-address"));
    QTest::mouseClick(address->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !address->isVisible(); }));
    Click("imgCustomize");
    ASSERT_TRUE(WaitUntil([&] { return address->isVisible(); }));
    EXPECT_EQ(name->text(), QStringLiteral("Ann Smith Interiors"));
    QTest::mouseClick(address->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !address->isVisible(); }));

    // Help, then Back: the window again with the project.
    Click("imgHelp");
    ASSERT_TRUE(ShowsPage(web, DataPage("HelpProjectFolder.html")));
    EXPECT_FALSE(folder->IsVisible());
    Screenshot(QStringLiteral("projectfolder-help"));
    QTest::mouseClick(view->toolbarButton(0), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return folder->IsVisible(); }));
    EXPECT_EQ(Child<QTableView>("dbGridProjectFolder")->model()->rowCount(), 2);

    // Print goes to the project report, on the printer chosen in the
    // print-setup dialog: here a PDF file, printed into even on a machine
    // without a printer.
    {
        const std::string file = home.home.path() + "/printed-report.pdf";
        bool answered = false;
        PrintToFileInTheDialog(QString::fromStdString(file), &answered);
        QTest::mouseClick(view->toolbarButton(4), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return answered && std::filesystem::exists(file) && std::filesystem::file_size(file) > 0; }));
        const std::string text = PdfText(file);
        EXPECT_NE(text.find("Project Report"), std::string::npos) << text;
        EXPECT_NE(text.find("Project Total"), std::string::npos) << text;
        EXPECT_NE(text.find("Page 1 of 1"), std::string::npos) << text;
    }

    // Clear with Yes: no project is left.
    {
        Answers answers;
        Click("imgClearAll");
        ASSERT_TRUE(WaitUntil([&] { return Child<QTableView>("dbGridProjectFolder")->model()->rowCount() == 0; }));
    }
    EXPECT_EQ(Child<QComboBox>("comboProjectName")->count(), 0);
    EXPECT_EQ(Total(), QStringLiteral(" Total Price:    $ 0.00"));
    EXPECT_TRUE(testing::AllIndexes(app.dbProjectFolder).empty());
    Screenshot(QStringLiteral("projectfolder-cleared"));
}

// The whole text typed into a Qty cell is judged: one that is no whole number
// from 1 to 99,999 is told and the line keeps its quantity, never another
// number in its place; a number that is one is stored as typed.
TEST_F(ProjectFolderGuiTest, AQuantityIsTakenWholeOrNotAtAll) {
    const Product p = TwoColourProduct();
    const auto idx = testing::WriteLines(
        app.dbProjectFolder,
        {{"Kitchen remodel", "Kitchen", 4, p.number, p.code1, "", p.price1, projects::ExtPriceText(4, p.price1)}});
    QTest::mouseClick(view->toolbarButton(3), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return folder->IsVisible(); }));
    auto* grid = Child<QTableView>("dbGridProjectFolder");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    const auto stored = [&] {
        return app.dbProjectFolder
            .openSnapshot("SELECT Quantity FROM TableProjectFolder WHERE \"Index\" = " + std::to_string(idx[0]))
            .row(0)[0]
            .text();
    };
    const struct {
        const char* typed;
        const char* stored;  // the line's quantity afterwards
        bool told;
    } cases[] = {{"100000", "4", true}, {"99999999", "4", true}, {"1e3", "4", true}, {"0", "4", true},
                 {"2x.", "4", true},    {"12", "12", false},     {"99999", "99999", false}};
    for (const auto& c : cases) {
        Answers answers;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, kQty));
        grid->edit(grid->currentIndex());
        auto* qty = grid->findChild<QLineEdit*>("qtyEditor");
        ASSERT_TRUE(qty) << c.typed;
        qty->selectAll();
        QTest::keyClicks(qty, QString::fromLatin1(c.typed));
        EXPECT_EQ(qty->text().toStdString(), c.typed);  // the editor cuts nothing
        QTest::keyClick(qty, Qt::Key_Return);
        if (c.told) {
            ASSERT_TRUE(WaitUntil([&] { return !answers.seen.empty(); })) << c.typed;
            EXPECT_EQ(answers.seen, std::vector<std::string>{
                                        "Varnel CD: Quantity should be a whole number from 1 to 99,999."})
                << c.typed;
        }
        ASSERT_TRUE(WaitUntil([&] { return Cell(0, kQty) == QString::fromLatin1(c.stored); })) << c.typed;
        EXPECT_EQ(stored(), c.stored) << c.typed;
        if (!c.told) {
            EXPECT_TRUE(answers.seen.empty()) << c.typed;
        }
    }
}

// Long texts and six-digit amounts, more lines than the grid shows at once:
// every cell shows its whole text or gives it in its tip, the amounts and
// model numbers are never cut, and no scroll bar lies over a row.
TEST_F(ProjectFolderGuiTest, TheGridShowsItsValuesWholeOrInATip) {
    using testing::Line;
    std::vector<Line> lines;
    const char* rooms[] = {"Master Bathroom", "Guest Bathroom", "Kitchen"};
    for (int i = 0; i < 8; ++i) {
        const std::string price = i % 2 ? "4,549,900.00" : "25.50";
        lines.push_back({"Whole House Remodel", rooms[i % 3], i + 1, std::to_string(3400 + i), "47", "", price,
                         projects::ExtPriceText(i + 1, price), "#", "Polished Chrome and Vibrant Brushed Nickel"});
    }
    testing::WriteLines(app.dbProjectFolder, lines);
    app.dbProjectFolder.execute(
        "UPDATE TableProjectFolder SET Description = 'Aldine Two-Piece Elongated Toilet with Slow-Close Seat' "
        "WHERE \"Index\" % 2 = 1");

    QTest::mouseClick(view->toolbarButton(3), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return folder->IsVisible(); }));
    auto* grid = Child<QTableView>("dbGridProjectFolder");
    ASSERT_EQ(grid->model()->rowCount(), 8);
    QTest::qWait(200);
    Screenshot(QStringLiteral("projectfolder-fitted"));

    EXPECT_GT(ExpectWholeOrTipped(*grid), 0);  // the long descriptions are cut
    for (int row = 0; row < 8; ++row)
        for (int column : {kQty, kModel, kList, kExt})
            EXPECT_FALSE(FittedGrid::IsCut(*grid, grid->model()->index(row, column)))
                << row << ", " << column << ": " << Cell(row, column).toStdString();
    EXPECT_EQ(Cell(1, kExt).toStdString(), "$9,099,800.00");
    ExpectNoBarOverARow(*grid);
}

// Maximised, the folder grows with the main window until its grid shows every
// text whole (the room and the description were cut at the design's width),
// and stands centred across the window; restored, it is the design's again.
TEST_F(ProjectFolderGuiTest, TheFolderGrowsWithTheMaximisedWindow) {
    std::vector<testing::Line> lines;
    for (int i = 0; i < 3; ++i)
        lines.push_back({"Whole House", "Master Bathroom", 1, std::to_string(3401 + i), "47", i ? "REQ ACC" : "",
                         "1,418.85", projects::ExtPriceText(1, "1,418.85"), i ? "^" : "#", "Biscuit"});
    testing::WriteLines(app.dbProjectFolder, lines);
    app.dbProjectFolder.execute("UPDATE TableProjectFolder SET Description = 'Aldine Two-Piece Elongated Toilet'");
    QTest::mouseClick(view->toolbarButton(3), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return folder->IsVisible(); }));
    auto* grid = Child<QTableView>("dbGridProjectFolder");
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(Window()->size(), QSize(640, 452));
    EXPECT_GT(ExpectWholeOrTipped(*grid), 0);

    const QRect work = view->screen()->availableGeometry();
    ASSERT_GE(work.width(), 800) << "a screen this narrow leaves the folder no room to grow";
    QTest::mouseClick(view->windowButton(1), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return view->form().IsMaximized() && Window()->width() > 640; }));
    ASSERT_TRUE(WaitUntil([&] { return view->centralWidget()->size() == work.size(); }));
    EXPECT_EQ(ExpectWholeOrTipped(*grid), 0);
    for (int row = 0; row < 3; ++row)
        for (int column : {GridPosition(ProjectColumn::Room), GridPosition(ProjectColumn::Description)})
            EXPECT_FALSE(FittedGrid::IsCut(*grid, grid->model()->index(row, column))) << row << ", " << column;
    const QRect placed = Window()->geometry();
    EXPECT_TRUE(view->centralWidget()->rect().contains(placed)) << placed.x() << ", " << placed.width();
    EXPECT_LE(std::abs(placed.center().x() - view->centralWidget()->width() / 2), 1);
    ExpectNoBarOverARow(*grid);
    Screenshot(QStringLiteral("projectfolder-maximised"));

    QTest::mouseClick(view->windowButton(1), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !view->form().IsMaximized() && Window()->width() == 640; }));
    EXPECT_EQ(Window()->pos(), QPoint(0, 29));
}

// The address window opens centred over the catalogue's window wherever that
// stands, and reads a date typed with the month's name; a text that is no
// date is told and the window stays open.
TEST_F(ProjectFolderGuiTest, TheAddressWindowOpensCentredOverTheCatalogue) {
    view->move(40, 30);
    QTest::qWait(100);
    QTest::mouseClick(view->toolbarButton(3), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return folder->IsVisible(); }));
    Click("imgCustomize");
    QWidget* address = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (address = view->toolWindows().View("frmCustText")) && address->isVisible(); }));
    QTest::qWait(100);
    const QPoint offset = address->frameGeometry().center() - view->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << ", " << offset.y();

    auto* date = address->findChild<QLineEdit*>("txtCustText10");
    ASSERT_TRUE(date);
    {
        Answers answers;
        date->setText(QStringLiteral("soon"));
        QTest::mouseClick(address->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return !answers.seen.empty(); }));
        EXPECT_NE(answers.seen[0].find("The date could not be read."), std::string::npos) << answers.seen[0];
    }
    EXPECT_TRUE(address->isVisible());
    // The Date box is the window's focus (the offscreen screen activates no
    // window again once the message has gone).
    EXPECT_TRUE(WaitUntil([&] { return address->focusWidget() == date; }));
    QApplication::setActiveWindow(address);  // as the desktop does once the message has gone
    ASSERT_TRUE(WaitUntil([&] { return date->hasFocus() && date->selectedText() == date->text(); }));
    // A date longer than "mm/dd/yyyy", typed whole (its whole text was
    // selected), and Enter, which is OK.
    QTest::keyClicks(date, QStringLiteral("March 3, 2001"));
    EXPECT_EQ(date->text(), QStringLiteral("March 3, 2001"));
    SaveScreenshot(address, QStringLiteral("projectfolder-address-long-date"));
    QTest::keyClick(date, Qt::Key_Return);
    // Hidden, and its modal showing over (it is shown again below).
    ASSERT_TRUE(WaitUntil([&] { return !address->isVisible() && address->windowModality() == Qt::NonModal; }));
    EXPECT_EQ(app.dbProjectFolder.openSnapshot("SELECT Date FROM TableInfo").row(0)[0].text(), "03/03/2001");

    // Enter in the Comments box starts a new line; Enter in another box is OK.
    Click("imgCustomize");
    ASSERT_TRUE(WaitUntil([&] { return address->isVisible(); }));
    EXPECT_EQ(date->text(), QStringLiteral("03/03/2001"));
    QApplication::setActiveWindow(address);
    auto* comments = address->findChild<QPlainTextEdit*>("txtCustText9");
    ASSERT_TRUE(comments);
    comments->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return comments->hasFocus(); }));
    comments->clear();
    QTest::keyClicks(comments, QStringLiteral("Showroom"));
    QTest::keyClick(comments, Qt::Key_Return);
    QTest::keyClicks(comments, QStringLiteral("by appointment"));
    QApplication::processEvents();
    EXPECT_TRUE(address->isVisible());
    EXPECT_EQ(comments->toPlainText().toStdString(), "Showroom\nby appointment");
    QTest::keyClick(address->findChild<QLineEdit*>("txtCustText8"), Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return !address->isVisible(); }));
    EXPECT_EQ(app.dbProjectFolder.openSnapshot("SELECT Comments FROM TableInfo").row(0)[0].text(),
              "Showroom\nby appointment");
}

// The real Date box as a user in Germany types into it (the region's date
// form as LANG=de_DE.UTF-8 gives it): the box keeps every character typed,
// and OK (Enter) stores the date the user meant, month first.
TEST_F(ProjectFolderGuiTest, DatesTypedInTheDateBoxAreStoredAsTheUserMeantThem) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTest::mouseClick(view->toolbarButton(3), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return folder->IsVisible(); }));
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"4.3.2027", "03/04/2027"},          // 4 March, as a German writes it
        {"04.03.27", "03/04/2027"},          // the German short form
        {"4/3/2027", "04/03/2027"},          // slashes: month first
        {"30.9.2001", "09/30/2001"},
        {"September 30, 2001", "09/30/2001"},  // longer than "mm/dd/yyyy"
        {"30 September 2001", "09/30/2001"},
        {"2027-03-04", "03/04/2027"},
    };
    Answers answers;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Click("imgCustomize");
        QWidget* address = nullptr;
        ASSERT_TRUE(
            WaitUntil([&] { return (address = view->toolWindows().View("frmCustText")) && address->isVisible(); }));
        QApplication::setActiveWindow(address);
        auto* date = address->findChild<QLineEdit*>("txtCustText10");
        ASSERT_TRUE(date);
        date->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(WaitUntil([&] { return date->hasFocus(); }));
        // Over the whole text the box holds, the date typed key by key.
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(date, QString::fromUtf8(c.typed));
        EXPECT_EQ(date->text().toStdString(), c.typed);
        if (&c == &cases[0]) SaveScreenshot(address, QStringLiteral("projectfolder-address-german-date"));
        QTest::keyClick(date, Qt::Key_Return);
        ASSERT_TRUE(WaitUntil([&] { return !address->isVisible(); })) << (answers.seen.empty() ? "" : answers.seen[0]);
        EXPECT_EQ(app.dbProjectFolder.openSnapshot("SELECT Date FROM TableInfo").row(0)[0].text(), c.stored);
    }
    EXPECT_TRUE(answers.seen.empty()) << answers.seen[0];
    QLocale::setDefault(QLocale::system());
}

}  // namespace
}  // namespace varnel
