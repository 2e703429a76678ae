// korvane-dev show-format calendar/day and shows list on real show files, in UTC.
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

// Four weekly shows on Tuesdays and one without a recurrence. start_minute counts from midnight: 5
// is 12:05 am, 359 is 5:59 am, 1170 is 7:30 pm and 1439 is 11:59 pm. nths keeps Talk to the second
// and fourth Tuesday.
struct Shows {
    TempDir dir;
    Shows() {
        write_file(dir.path() / "Talk.json",
                   R"({"name": "Talk", "recurrence": {"weekday": 2, "start_minute": 1170, "nths": [2, 4]}})");
        write_file(dir.path() / "Dawn.json", R"({"name": "Dawn", "recurrence": {"weekday": 2, "start_minute": 359}})");
        write_file(dir.path() / "Owl.json", R"({"name": "Owl", "recurrence": {"weekday": 2, "start_minute": 1439}})");
        write_file(dir.path() / "Night.json", R"({"name": "Night", "recurrence": {"weekday": 2, "start_minute": 5}})");
        write_file(dir.path() / "Loose.json", R"({"name": "Loose"})");
    }
    ProgramRun run(std::vector<std::string> args) {
        // Callers give only the subcommand and its options; the program goes in front and the
        // shows folder at the end.
        args.insert(args.begin(), built_program("korvane-dev"));
        args.push_back("--shows");
        args.push_back(dir.path().string());
        return run_program(args, {{"TZ", "UTC"}, {"KORVANE_LOG_DIR", dir.path().string()}});
    }
};

TEST(DevToolCalendar, MonthDayAndList) {
    Shows s;
    auto may = s.run({"show-format", "calendar", "2026-05", "--today", "2026-05-13"});
    ASSERT_EQ(may.exit_code, 0) << may.err;
    // 1 May 2026 is a Friday, five cells into a week that starts on Sunday, and 5 + 31 days need 6
    // rows. The focus is the first show day from today on, the 19th. A day's shows are listed by
    // start time.
    EXPECT_EQ(may.out, "lead 5 days 31 rows 6\n"
                       "focus 19\n"
                       "5\tdots 3\tNight, Dawn, Owl\n"
                       "12\tdots 4\tNight, Dawn, Talk, Owl\n"
                       "19\tdots 3\tNight, Dawn, Owl\n"
                       "26\tdots 4\tNight, Dawn, Talk, Owl\n");
    auto june = s.run({"show-format", "calendar", "2025-06", "--today", "2026-05-13"});
    // Every show day of this month is before today, so the focus falls on its first one, Tuesday
    // the 3rd.
    EXPECT_TRUE(june.out.starts_with("lead 0 days 30 rows 5\nfocus 3\n")) << june.out;

    auto day = s.run({"show-format", "day", "2026-05-12"});
    ASSERT_EQ(day.exit_code, 0) << day.err;
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = day.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(day.out.substr(at, end - at));
    ASSERT_EQ(lines.size(), 20u) << day.out;
    EXPECT_EQ(lines.front(), "\tEarly morning\t12:05 am Night, 5:59 am Dawn");
    EXPECT_EQ(lines[1], "6 am\t\t");
    EXPECT_EQ(lines[14], "7 pm\t\t7:30 pm Talk");
    EXPECT_EQ(lines[18], "11 pm\tLate evening\t11:59 pm Owl");
    EXPECT_EQ(lines[19], "No time:\t");

    auto listed = s.run({"shows", "list", "--filter", "one-time"});
    EXPECT_EQ(listed.out, "Loose\t" + (s.dir.path() / "Loose.json").string() + "\n");
    // The spaces around the search text are ignored. Loose has an o as well, but the filter leaves
    // it out.
    auto searched = s.run({"shows", "list", "--filter", "scheduled", "--search", " O "});
    EXPECT_EQ(searched.out, "Owl\t" + (s.dir.path() / "Owl.json").string() + "\n");
    auto reversed = s.run({"shows", "list", "--filter", "scheduled", "--sort", "name", "--reverse"});
    std::string names;
    for (std::size_t at = 0, end; (end = reversed.out.find('\t', at)) != std::string::npos;
         at = reversed.out.find('\n', end) + 1)
        names += reversed.out.substr(at, end - at) + " ";
    EXPECT_EQ(names, "Talk Owl Night Dawn ");
    EXPECT_EQ(s.run({"shows", "list", "--search", "zzz"}).out, "No shows match.\n");
}

}  // namespace
