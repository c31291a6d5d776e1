#include <QApplication>
#include <QCalendarWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "shell/ui/date_edit.h"

TEST(DateEdit, EmptyTypedAndInvalidDates)
{
    DateEdit e;
    e.show();
    e.setFocus();
    EXPECT_TRUE(e.isEmpty());
    EXPECT_EQ(e.displayText(), QStringLiteral("00/00/0000"));
    EXPECT_FALSE(e.date().isValid());

    struct Caso {
        const char* digitado;
        QDate esperado;  // invalid: no date
        bool vazio;
    };
    const Caso casos[] = {
        {"15032013", QDate(2013, 3, 15), false},
        {"31122012", QDate(2012, 12, 31), false},
        {"29022012", QDate(2012, 2, 29), false},
        {"29022013", QDate(), false},   // not a leap year
        {"31042013", QDate(), false},
        {"1503", QDate(), false},       // year not typed
        {"00000000", QDate(), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        e.setDate(QDate());
        e.setCursorPosition(0);
        QTest::keyClicks(&e, QString::fromLatin1(c.digitado));
        EXPECT_EQ(e.date(), c.esperado);
        EXPECT_EQ(e.isEmpty(), c.vazio);
    }
}

TEST(DateEdit, SetDateAndClear)
{
    DateEdit e;
    e.setDate(QDate(2013, 1, 5));
    EXPECT_EQ(e.displayText(), QStringLiteral("05/01/2013"));
    EXPECT_EQ(e.date(), QDate(2013, 1, 5));
    e.setDate(QDate());
    EXPECT_TRUE(e.isEmpty());
    e.setDate(QDate(2013, 1, 5));
    e.selectAll();
    QTest::keyClick(&e, Qt::Key_Delete);
    EXPECT_TRUE(e.isEmpty());
}

TEST(DateEdit, CalendarPicksADate)
{
    DateEdit e;
    e.show();
    e.setDate(QDate(2013, 3, 15));
    e.showCalendar();
    ASSERT_TRUE(e.calendar()->isVisible());
    EXPECT_EQ(e.calendar()->selectedDate(), QDate(2013, 3, 15));
    emit e.calendar()->clicked(QDate(2013, 4, 30));
    EXPECT_FALSE(e.calendar()->isVisible());
    EXPECT_EQ(e.date(), QDate(2013, 4, 30));

    e.setDate(QDate());
    e.showCalendar();  // an empty input opens at the current month
    EXPECT_EQ(e.calendar()->monthShown(), QDate::currentDate().month());
    EXPECT_EQ(e.calendar()->yearShown(), QDate::currentDate().year());
    e.calendar()->hide();
}
