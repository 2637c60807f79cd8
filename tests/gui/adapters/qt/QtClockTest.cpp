// The clock's date form read from the locale, as Qt's own locale data has it
// (no locale of the C library needed): the order of day, month and year and
// the character between them, for regions that write dates each way.
#include <gtest/gtest.h>

#include <QLocale>

#include "adapters/qt/QtMachine.h"

namespace varnel {
namespace {

TEST(QtClockTest, TheDateFormIsTheLocalesShortForm) {
    const struct {
        QLocale locale;
        DateForm::Order order;
        char separator;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), DateForm::MonthDayYear, '/'},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), DateForm::DayMonthYear, '/'},
        {QLocale(QLocale::German, QLocale::Germany), DateForm::DayMonthYear, '.'},
        {QLocale(QLocale::French, QLocale::France), DateForm::DayMonthYear, '/'},
        {QLocale(QLocale::Dutch, QLocale::Netherlands), DateForm::DayMonthYear, '-'},
        {QLocale(QLocale::Swedish, QLocale::Sweden), DateForm::YearMonthDay, '-'},
        {QLocale(QLocale::Japanese, QLocale::Japan), DateForm::YearMonthDay, '/'},
        // No month in numbers ("d MMM yyyy"): the program's own form.
        {QLocale::c(), DateForm::MonthDayYear, '/'},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        const DateForm form = QtClock().LocalDateForm();
        EXPECT_EQ(form.order, c.order) << c.locale.name().toStdString();
        EXPECT_EQ(form.separator, c.separator) << c.locale.name().toStdString();
    }
    QLocale::setDefault(QLocale::system());
}

}  // namespace
}  // namespace varnel
