/*
 * Drives a timer from a manual clock: firings happen inside Advance, one for each 10000 counted
 * from the enabling, until the handler disables the timer.
 */
#include "platform/Clock.h"
#include "platform/Timer.h"

#include <gtest/gtest.h>

TEST(Timer, ManualClockFiresEachEndedPeriodAndAStoppedTimerStaysQuiet) {
    TManualClock relogio;
    // The clock handed back is restored at the end, because relogio dies with this test.
    TClock* anterior = SetClock(&relogio);
    TTimer t;
    t.SetInterval(10000);
    int disparos = 0;
    t.OnTimer = [&] {
        if (++disparos == 3) t.SetEnabled(false);
    };
    relogio.Advance(60000); // not enabled yet
    EXPECT_EQ(disparos, 0);
    t.SetEnabled(true);
    relogio.Advance(9999);
    EXPECT_EQ(disparos, 0);
    relogio.Advance(1);
    EXPECT_EQ(disparos, 1);
    relogio.Advance(25000); // two more periods end; the third firing stops the timer
    EXPECT_EQ(disparos, 3);
    relogio.Advance(60000);
    EXPECT_EQ(disparos, 3);
    SetClock(anterior);
}
