// SPDX-License-Identifier: MIT
#include "data/DrawSchedule.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tessimo {
namespace {

using namespace std::chrono;

// A moment given as Japan's wall clock, whatever this computer's zone.
system_clock::time_point JapanTime(int y, unsigned m, unsigned d, int hour, int minute) {
    return sys_days{year{y} / month{m} / day{d}} + hours{hour} + minutes{minute} - hours{9};
}

// Monday to Friday at 18:45 Japan time, never from 31 December to 3 January.
TEST(DrawSchedule, CountsTheDrawsMadeSinceTheNewest) {
    const struct {
        const char* newest;
        system_clock::time_point now;
        std::int32_t made;
    } cases[] = {
        // 2026/08/21 is a Friday: Monday and Tuesday drawn by Tuesday 19:00, Monday by 18:00.
        {"2026/08/21", JapanTime(2026, 8, 25, 19, 0), 2},
        {"2026/08/21", JapanTime(2026, 8, 25, 18, 0), 1},
        {"2026/08/21", JapanTime(2026, 8, 25, 18, 45), 2},
        {"2026/08/21", JapanTime(2026, 8, 25, 18, 44), 1},
        {"2026/8/21", JapanTime(2026, 8, 22, 23, 0), 0},   // the weekend
        {"2026/08/21", JapanTime(2026, 8, 21, 20, 0), 0},  // the newest itself
        {"2026/08/21", JapanTime(2026, 8, 1, 12, 0), 0},   // a clock behind the data
        // Wednesday 30 December: nothing over the holidays, Monday 4 January after 18:45.
        {"2026/12/30", JapanTime(2027, 1, 3, 23, 59), 0},
        {"2026/12/30", JapanTime(2027, 1, 4, 19, 0), 1},
        // Friday 3 January 2025 is a holiday; Monday the 6th is drawn.
        {"2024/12/30", JapanTime(2025, 1, 6, 19, 0), 1},
        // A week of draws, and a whole year: the weekdays less the holidays among them.
        {"2026/08/21", JapanTime(2026, 8, 28, 21, 0), 5},
        {"2025/12/30", JapanTime(2026, 12, 30, 21, 0), 258},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DrawsMadeSince(c.newest, c.now), c.made)
            << c.newest << " at " << duration_cast<minutes>(c.now.time_since_epoch()).count();
    }
    // The count is taken in Japan: 09:50 UTC on Tuesday is 18:50 there.
    EXPECT_EQ(DrawsMadeSince("2026/08/21", sys_days{2026y / 8 / 25} + hours{9} + minutes{50}), 2);
    EXPECT_EQ(DrawsMadeSince("2026/08/21", sys_days{2026y / 8 / 25} + hours{9} + minutes{40}), 1);
}

TEST(DrawSchedule, DatesItCannotReadGiveNoCount) {
    for (const char* date : {"", "2026/13/01", "2026/02/30", "26/08/21", "2026-08-21",
                             "2026/08/21 10:00", "2026/08/", "-026/08/21", "２０２６/08/21"}) {
        EXPECT_FALSE(DrawsMadeSince(date, system_clock::now()).has_value()) << date;
    }
    EXPECT_EQ(ParseDrawDate("2026/8/1"), sys_days{2026y / 8 / 1});
    // A date far back is counted, not trusted to be near: every weekday since, less holidays.
    EXPECT_GT(DrawsMadeSince("0001/01/01", JapanTime(2026, 1, 1, 0, 0)).value_or(0), 500'000);
}

}  // namespace
}  // namespace tessimo
