// The product selector in the real window on the demo data folder: opened by a category tile,
// its lists chosen with the mouse, the count narrowing and widening, Show Products, Back and
// Clear; the 20 rows of WHIRLPOOL BATHS at every scroll position and in a maximised window, the
// count box, VESSELS in Parts & Service, FABLEWOOD's results.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QWheelEvent>
#include <set>

#include "selector/frmProductSelect.h"
#include "tests/gui/support/DemoWindowTest.h"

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
    QLabel* CountBox() const { return Selector()->findChild<QLabel*>(QStringLiteral("txtAvailProdCount")); }
    long Count() const { return CountBox()->text().remove(QLatin1Char(',')).toLong(); }
    QLabel* Caption(int row) const {
        return Selector()->findChild<QLabel*>(QStringLiteral("lblKEYWORD_TYPE_%1").arg(row));
    }
    QWidget* Named(const char* name) const { return Selector()->findChild<QWidget*>(QLatin1String(name)); }
    QScrollBar* RowsBar() const { return Selector()->findChild<QScrollBar*>(QStringLiteral("keyWordRowsBar")); }
    // Where a control stands in the selector, and whether it lies wholly in the part of the
    // rows area on show, wholly out of it, or cut by its edge.
    QRect InSelector(const QWidget* w) const { return QRect(w->mapTo(Selector(), QPoint(0, 0)), w->size()); }
    enum class Sight { Whole, Out, Cut };
    Sight Seen(const QWidget* w) const {
        const QRect area = Named("keyWordRows")->geometry(), at = InSelector(w);
        return area.contains(at) ? Sight::Whole : area.intersects(at) ? Sight::Cut : Sight::Out;
    }
    // Moves the rows' scroll bar until `w` is wholly on show.
    bool ScrollIntoView(const QWidget* w) {
        for (int line = 0; Seen(w) != Sight::Whole && line <= RowsBar()->maximum(); ++line) RowsBar()->setValue(line);
        return Seen(w) == Sight::Whole;
    }
    // Opens a row's list with the mouse, waits until the selector has filled and dropped it
    // down, and clicks on its item `item` (1: the first value after "All").
    bool ChooseWithMouse(int row, int item) {
        QComboBox* list = List(row);
        if (!list) return false;
        if (!ScrollIntoView(list)) return false;
        QTest::mouseClick(list, Qt::LeftButton);
        if (!Until([&] { return list->view()->isVisible(); })) {
            ADD_FAILURE() << "items " << list->count() << " popup " << list->view()->isVisible() << " window " << list->view()->window()->isVisible();
            return false;
        }
        if (item >= list->count()) item = list->count() - 1;
        // A release that soon after the list opened is taken as the end of the opening click.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QAbstractItemView* popup = list->view();
        const QRect at = popup->visualRect(list->model()->index(item, 0));
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
        return Until([&] { return !popup->isVisible(); });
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

// WHIRLPOOL BATHS' 20 rows in two columns of ten: in the window of the design size each row's
// caption and list lie wholly in sight or wholly out of it at every position of the wheel, the
// wheel moves a whole line at a time, a line left of Show Products says how many rows lie
// above and below, and every row comes into sight. No control stands in the rows area. In a
// maximised window all 20 rows show at once.
TEST_F(ProductSelectGuiTest, WhirlpoolBathsRowsAreNeverCutAndAllComeIntoSight) {
    web->load(DataPage("PKEY WHIRLPOOL BATHS"));
    ASSERT_TRUE(Until([&] { return SelectorShown() && List(19); }));
    EXPECT_EQ(Selector()->size(), QSize(640, 451));
    EXPECT_EQ(List(9)->x(), List(0)->x());
    EXPECT_EQ(List(10)->y(), List(0)->y());
    EXPECT_GT(List(10)->x(), List(0)->x() + List(0)->width());
    const int line = List(1)->y() - List(0)->y();
    EXPECT_GE(line, Caption(0)->height() + List(0)->height());

    const QRect area = Named("keyWordRows")->geometry();
    for (const char* control : {"lblInstructions", "txtAvailProdCount", "imgWhyVarnel", "imgShow", "imgClear",
                                "imgGlossary", "keyWordRowsMore"})
        EXPECT_FALSE(area.intersects(Named(control)->geometry())) << control;

    QWidget* content = Named("keyWordRowsContent");
    QLabel* more = Selector()->findChild<QLabel*>(QStringLiteral("keyWordRowsMore"));
    std::set<int> reached;
    int positions = 0;
    for (;;) {
        int above = 0, below = 0;
        for (int row = 0; row < 20; ++row) {
            const Sight caption = Seen(Caption(row)), list = Seen(List(row));
            ASSERT_NE(caption, Sight::Cut) << "position " << positions << " row " << row;
            ASSERT_NE(list, Sight::Cut) << "position " << positions << " row " << row;
            ASSERT_EQ(caption, list) << "position " << positions << " row " << row;
            if (list == Sight::Whole)
                reached.insert(row);
            else
                ++(InSelector(List(row)).top() < area.top() ? above : below);
        }
        QStringList said;
        if (above > 0) said << QStringLiteral("\u25B2 %1 more rows above: scroll up").arg(above);
        if (below > 0) said << QStringLiteral("\u25BC %1 more rows below: scroll down").arg(below);
        EXPECT_EQ(more->isVisible() ? more->text() : QString(), said.join(QLatin1Char('\n'))) << "position " << positions;
        EXPECT_LE(QFontMetrics(more->font()).boundingRect(QRect(0, 0, 1000, 1000), 0, more->text()).width(),
                  more->width());
        if (positions == 0) Shot("selector-whirlpool-design-size");
        ++positions;
        // A notch of the wheel over a caption in sight (which passes it on to the rows) scrolls
        // the rows a line down.
        QLabel* over = nullptr;
        for (int row = 0; row < 20 && !over; ++row)
            if (Seen(Caption(row)) == Sight::Whole) over = Caption(row);
        ASSERT_TRUE(over);
        const int top = content->y();
        const QPointF at = over->geometry().topLeft() + QPointF(5, 5);
        QWheelEvent notch(at, content->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(content, &notch);
        if (content->y() == top) break;
        EXPECT_EQ(top - content->y(), line) << "position " << positions;
        ASSERT_LT(positions, 20);
    }
    EXPECT_EQ(reached.size(), 20u);
    EXPECT_GT(positions, 1);
    Shot("selector-whirlpool-scrolled");

    // Maximised: the window grows to show every row, within the main window.
    view->form().WinStateCommand(WinState::Maximize);
    const auto allInSight = [&] {
        for (int row = 0; row < 20; ++row)
            if (Seen(Caption(row)) != Sight::Whole || Seen(List(row)) != Sight::Whole) return false;
        return true;
    };
    EXPECT_TRUE(Until(allInSight)) << Selector()->height();
    EXPECT_FALSE(RowsBar()->isVisible());
    EXPECT_FALSE(more->isVisible());
    EXPECT_GE(Selector()->y(), 27);
    EXPECT_LE(Selector()->geometry().bottom(), Selector()->parentWidget()->height());
    EXPECT_FALSE(InSelector(List(9)).intersects(Named("imgShow")->geometry()));
    Shot("selector-whirlpool-maximised");
    view->form().WinStateCommand(WinState::Restore);
    EXPECT_TRUE(Until([&] { return Selector()->size() == QSize(640, 451); }));
}

// The count box shows a count of up to seven digits with its separators whole, the count of
// the category as it shows it among them.
TEST_F(ProductSelectGuiTest, TheCountBoxShowsSevenDigitsWhole) {
    ASSERT_TRUE(ClickOn(QStringLiteral("a[href=\"PKEY LAVATORIES\"]"), 0));
    ASSERT_TRUE(Until([&] { return SelectorShown() && Count() > 0; }));
    auto* shown = dynamic_cast<ProductSelectView*>(Selector());
    ASSERT_TRUE(shown);
    for (const QString& count : {CountBox()->text(), QStringLiteral("15,206"), QStringLiteral("9,999,999")}) {
        shown->SetAvailableCount(count.toStdString(), true);
        const QFontMetrics metrics(CountBox()->font());
        EXPECT_LE(metrics.horizontalAdvance(count), CountBox()->contentsRect().width()) << count.toStdString();
        EXPECT_LE(metrics.height(), CountBox()->contentsRect().height()) << count.toStdString();
        EXPECT_EQ(CountBox()->text(), count);
        if (count.size() == 9) Shot("selector-count-box");
    }
}

TEST_F(ProductSelectGuiTest, VesselsInPartsAndService) {
    ASSERT_TRUE(OpenServiceParts());
    ASSERT_TRUE(ClickOn(QStringLiteral("a[href=\"SP_PKEY VESSELS\"]"), 0));
    ASSERT_TRUE(Until([&] { return SelectorShown() && List(1); }));
    EXPECT_EQ(List(1)->currentText(), QStringLiteral("Vessels"));
    EXPECT_EQ(List(1)->count(), 1);
    EXPECT_GT(Count(), 0);
    // "Vessels" picked with the mouse numbers its row.
    const long vessels = Count();
    ASSERT_TRUE(ChooseWithMouse(1, 0));
    QLabel* priority = Selector()->findChild<QLabel*>(QStringLiteral("lblPRIORITY_1"));
    EXPECT_TRUE(Until([&] { return priority->isVisible(); }));
    EXPECT_EQ(priority->text(), QStringLiteral("1"));
    EXPECT_EQ(Count(), vessels);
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
