// The product selector in the real window on the demo data folder: opened by a category tile,
// its lists chosen with the mouse, the count narrowing and widening, Show Products, Back and
// Clear; the 20 rows of WHIRLPOOL BATHS, VESSELS in Parts & Service, FABLEWOOD's results.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "tests/gui/DemoWindowTest.h"

namespace varnel {
namespace {

class ProductSelectGuiTest : public DemoWindowTest {
protected:
    ProductSelectGuiTest() { EXPECT_TRUE(ShowsWholePage(web, DataPage("page2f.html"))); }

    QWidget* Selector() const { return view->findChild<QWidget*>(QStringLiteral("frmProductSelect")); }
    bool SelectorShown() const { return Selector() && Selector()->isVisible(); }
    QComboBox* List(int row) const {
        return Selector()->findChild<QComboBox*>(QStringLiteral("cboKEYWORD_PHRASE_%1").arg(row));
    }
    long Count() const {
        return Selector()->findChild<QLabel*>(QStringLiteral("txtAvailProdCount"))->text().toLong();
    }
    // Opens a row's list with the mouse, waits until the selector has filled and dropped it
    // down, and clicks on its item `item` (1: the first value after "All").
    bool ChooseWithMouse(int row, int item) {
        QComboBox* list = List(row);
        if (!list) return false;
        Selector()->findChild<QScrollArea*>(QStringLiteral("keyWordRows"))->ensureWidgetVisible(list);
        QTest::mouseClick(list, Qt::LeftButton);
        if (!Until([&] { return list->view()->isVisible(); }, 3000)) {
            ADD_FAILURE() << "items " << list->count() << " popup " << list->view()->isVisible() << " window " << list->view()->window()->isVisible();
            return false;
        }
        if (item >= list->count()) item = list->count() - 1;
        // A release that soon after the list opened is taken as the end of the opening click.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QAbstractItemView* popup = list->view();
        const QRect at = popup->visualRect(list->model()->index(item, 0));
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
        return Until([&] { return !popup->isVisible(); }, 3000);
    }
    void Click(const char* button) {
        QTest::mouseClick(Selector()->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }
    void Shot(const QString& name) {
        QTest::qWait(200);
        Screenshot(name);
        view->grab().save(QStringLiteral("/tmp/%1.png").arg(name));
    }
};

TEST_F(ProductSelectGuiTest, LavatoriesNarrowWidenShowBackAndClear) {
    ASSERT_TRUE(ClickOn(QStringLiteral("a[href=\"PKEY LAVATORIES\"]"), 0));
    ASSERT_TRUE(Until([&] { return SelectorShown(); }));
    EXPECT_EQ(Selector()->windowTitle(), QStringLiteral("LAVATORIES Selection Guide"));
    ASSERT_TRUE(Until([&] { return Count() > 0; }));
    const long all = Count();
    ASSERT_TRUE(List(2));
    Shot("selector-lavatories");

    // Three choices with the mouse narrow the count.
    long before = all;
    for (int row : {0, 1, 2}) {
        ASSERT_TRUE(ChooseWithMouse(row, 1)) << "row " << row;
        ASSERT_TRUE(Until([&] { return !List(row)->currentText().isEmpty() && List(row)->currentText() != "All"; }));
        EXPECT_LE(Count(), before) << "row " << row;
        before = Count();
    }
    EXPECT_LT(Count(), all);
    EXPECT_EQ(Selector()->findChild<QLabel*>(QStringLiteral("lblPRIORITY_2"))->text(), QStringLiteral("3"));
    Shot("selector-lavatories-three-choices");
    const QString middle = List(1)->currentText();

    // The middle row back to "All" widens it.
    const long three = Count();
    ASSERT_TRUE(ChooseWithMouse(1, 0));
    EXPECT_GE(Count(), three);
    EXPECT_EQ(Selector()->findChild<QLabel*>(QStringLiteral("lblPRIORITY_2"))->text(), QStringLiteral("2"));
    ASSERT_TRUE(ChooseWithMouse(1, 1));
    const long chosen = Count();
    const QString first = List(0)->currentText();

    // Show Products: the thumbnail page with the criteria table.
    Click("imgShow");
    ASSERT_TRUE(Until([&] { return web->url().fileName().startsWith(QStringLiteral("thumbtemp")) || web->url().toString().contains("thumb", Qt::CaseInsensitive); }))
        << web->url().toString().toStdString();
    EXPECT_FALSE(Selector()->isVisible());
    ASSERT_TRUE(Until([&] { return Js(web, QStringLiteral("document.body ? document.body.innerText : ''")).toString().contains(first); }));
    Shot("selector-results");

    // Back: the selector with the same choices.
    view->form().lblToolBar_Click(0);
    ASSERT_TRUE(Until([&] { return SelectorShown(); }));
    EXPECT_EQ(List(0)->currentText(), first);
    EXPECT_EQ(Count(), chosen);

    // Clear: every row back to "All", the whole category.
    Click("imgClear");
    ASSERT_TRUE(Until([&] { return Count() == all && List(0) && List(0)->currentText() == "All"; }));
    (void)middle;
}

TEST_F(ProductSelectGuiTest, WhirlpoolBathsTwentyRowsCanAllBeUsed) {
    web->load(DataPage("PKEY WHIRLPOOL BATHS"));
    ASSERT_TRUE(Until([&] { return SelectorShown() && List(19); }));
    for (int row : {19, 14, 7}) {
        ASSERT_TRUE(ChooseWithMouse(row, 1)) << "row " << row;
        EXPECT_NE(List(row)->currentText(), QStringLiteral("All")) << "row " << row;
    }
    // The last row does not cover the buttons.
    const QRect last(List(19)->mapTo(Selector(), QPoint(0, 0)), List(19)->size());
    const QRect show(Selector()->findChild<QPushButton*>(QStringLiteral("imgShow"))->geometry());
    EXPECT_FALSE(last.intersects(show));
    Shot("selector-whirlpool-twenty-rows");
}

TEST_F(ProductSelectGuiTest, VesselsInPartsAndService) {
    ASSERT_TRUE(OpenServiceParts());
    ASSERT_TRUE(ClickOn(QStringLiteral("a[href=\"SP_PKEY VESSELS\"]"), 0));
    ASSERT_TRUE(Until([&] { return SelectorShown() && List(1); }));
    EXPECT_EQ(List(1)->currentText(), QStringLiteral("Vessels"));
    EXPECT_EQ(List(1)->count(), 1);
    EXPECT_GT(Count(), 0);
    Shot("selector-vessels");
}

TEST_F(ProductSelectGuiTest, FablewoodShowsItsGroups) {
    web->load(DataPage("PKEY FABLEWOOD"));
    ASSERT_TRUE(Until([&] { return SelectorShown(); }));
    Click("imgShow");
    ASSERT_TRUE(Until([&] { return !Selector()->isVisible(); }));
    const bool groups = Until([&] { return Js(web, QStringLiteral("document.querySelectorAll('a[href^=\"SCKEY\"]').length")).toInt() > 0; });
    Shot("selector-fablewood-results");
    ASSERT_TRUE(groups) << web->url().toString().toStdString() << " "
                        << Js(web, QStringLiteral("Array.from(document.querySelectorAll('a')).slice(0,5).map(function(a){return a.getAttribute('href');}).join(',')")).toString().toStdString();
}

}  // namespace
}  // namespace varnel
