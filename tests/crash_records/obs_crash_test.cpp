/*
 * Checks how an OBS log folder or a Korvane crash report becomes a CrashReport, a notice and an
 * entry in the stored history. Tests of check_obs_crash and check_app_crash use real files: they
 * write logs to a temporary folder, pass in a made-up time, then look at the returned report and
 * at what CrashHistory::load() reads back. The rest call the parts directly: line normalising,
 * fingerprints, loop counting and the JSON form. The saved history is the state that successive
 * checks share, so a test that touches it creates an IsolatedHome first.
 */
#include "support/build_paths.h"
#include "obs_crash/obs_crash.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <fstream>

using namespace test_support;
using namespace obs_crash;
namespace fs = std::filesystem;

namespace {

const fs::path fixtures = fs::path(test_support::test_data_dir()) / "crash_records" / "fixtures";

// A log folder with one OBS log made of the given lines.
struct LogFolder {
    TempDir dir;
    // Must stay below dir: members are initialised in declaration order, and this path is built
    // from dir.
    fs::path logs = dir / "obs-studio/logs";
    LogFolder() { fs::create_directories(logs); }
    // Each line gets its newline here, so an empty list makes an empty file. A test that needs a
    // log ending in the middle of a line has to call write_file itself.
    fs::path write(const std::string& name, const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& line : lines) text += line + "\n";
        write_file(logs / name, text);
        return logs / name;
    }
};

// run has to be a single digit, since it is pasted behind a "1" to form the hour: run 2 gives
// "12:00:00.000". There is no memory leak line, so a log made of these lines reads as a crash.
std::vector<std::string> crash_log(int run) {
    // The same crash twice differs only in times and numbers.
    return {"1" + std::to_string(run) + ":00:00.000: OBS 29.0.2 (linux)",
            "1" + std::to_string(run) + ":00:00.001: Kernel Version: Linux 6.1.0-9",
            "1" + std::to_string(run) + ":00:00.002: Distribution: \"Debian GNU/Linux\" \"12\"",
            "1" + std::to_string(run) + ":00:00.003: Loading up OpenGL on adapter Mesa llvmpipe",
            "1" + std::to_string(run) + ":00:01.000: Switched to scene 'Scene " + std::to_string(run) + "'"};
}

}  // namespace

// A run of digits becomes one #, and dots between digits belong to the run: "30.1.2" gives a
// single #, while the dot in "a.b" stays. In "0x1f" the run takes in "0x1" and stops at the f. The
// time prefix goes together with its ": ", even when nothing stands before the separator, but "Ab:
// " is no time and is kept. Spaces at both ends are trimmed.
TEST(Normalise, TimePrefixesAndDigitRuns) {
    struct Case { std::string in, out; } cases[] = {
        {"12:34:56.789: Loaded 3 modules", "Loaded # modules"},
        {"12:34:56.789: ", ""},
        {"build 30.1.2", "build #"},
        {"0x1f", "#f"},
        {"a.b", "a.b"},
        {": starts with the separator", "starts with the separator"},
        {"at src/app.cpp:120:7", "at src/app.cpp:#:#"},
        {"  x12y  ", "x#y"},
        {"Ab: 12", "Ab: #"},
    };
    for (const auto& c : cases) EXPECT_EQ(normalise_line(c.in), c.out) << c.in;
}

// The first match wins and its value loses the surrounding blanks and the carriage return. A
// missing needle gives an empty string, so a caller cannot tell it from a line with no value.
TEST(LineValue, FirstLineWithTheNeedle) {
    std::string text = "a: 1\nOS Version:  Linux 6 \r\nOS Version: second\n";
    EXPECT_EQ(line_value(text, "OS Version:"), "Linux 6");
    EXPECT_EQ(line_value(text, "missing"), "");
}

// The last expectation pins the hash, the separators and the cut to 16 digits. Changing one of
// them would give known crashes new fingerprints, and those already in a history file would no
// longer match.
TEST(Fingerprint, SixteenHexDigitsOverEveryPartButTheLogFile) {
    CrashReport a{.log_file = "/one", .obs_version = "29", .os_version = "os", .gpu = "g", .tail = {"t"}};
    CrashReport b = a;
    b.log_file = "/two";
    EXPECT_EQ(fingerprint(a), fingerprint(b));
    EXPECT_EQ(fingerprint(a).size(), 16u);
    EXPECT_EQ(fingerprint(a).find_first_not_of("0123456789abcdef"), std::string::npos);
    // Separators keep the parts apart: moving a character between fields changes the print.
    b.obs_version = "2";
    // Joined without a separator, "29" + "os" and "2" + "9os" would both read "29os" and give the
    // same print.
    b.os_version = "9os";
    EXPECT_NE(fingerprint(a), fingerprint(b));
    b = a;
    // Here all else is equal, so the signal in the frames alone must change the print.
    b.frames = {"signal SIGSEGV"};
    EXPECT_NE(fingerprint(a), fingerprint(b));
    // SHA-256 of "\x1f\x1f" begins with these digits.
    EXPECT_EQ(fingerprint(CrashReport{}), "b8c9e440ead3ddac");
}

TEST(CheckObsCrash, NothingToExamineGivesNoReportAndLeavesTheHistoryAlone) {
    IsolatedHome home;
    LogFolder folder;
    EXPECT_FALSE(check_obs_crash(100, std::nullopt));
    EXPECT_FALSE(check_obs_crash(100, folder.dir / "no-such-folder"));
    EXPECT_FALSE(check_obs_crash(100, folder.logs));  // empty folder
    write_file(folder.logs / "notes.log", "x");
    // std::filesystem takes a name that starts with its only dot as a stem without extension, so a
    // plain test for the extension ".txt" does not match this file.
    write_file(folder.logs / ".txt", "x");  // no extension at all
    EXPECT_FALSE(check_obs_crash(100, folder.logs));
    // The byte FF occurs nowhere in UTF-8, and here it stands in the middle of the text. That
    // makes the whole log unusable, unlike a character cut off at the very end, which is
    // tolerated.
    write_file(folder.logs / "2026-01-01 10-00-00.txt", std::string("bad \xff utf-8\n"));
    EXPECT_FALSE(check_obs_crash(100, folder.logs));
    // None of the checks above may save a history, not even an empty one.
    EXPECT_FALSE(fs::exists(*CrashHistory::path()));
}

// The existence of the log is enough to make a crash: no line in it tells of an orderly end.
// Fields that were not found stay empty and are no reason to drop the report.
TEST(CheckObsCrash, AnEmptyLogIsACrashWithNothingKnown) {
    IsolatedHome home;
    LogFolder folder;
    folder.write("2026-01-01 10-00-00.txt", {});
    auto report = check_obs_crash(100, folder.logs);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->obs_version, "");
    EXPECT_EQ(report->os_version, "");
    EXPECT_EQ(report->gpu, "");
    EXPECT_TRUE(report->tail.empty());
    EXPECT_EQ(report->log_file, (folder.logs / "2026-01-01 10-00-00.txt").string());
    // No signal was passed in, so there is nothing to tell this crash from others and the notice
    // says so. A log with content but no signal gets the same wording.
    EXPECT_EQ(crash_notice(*report),
              "⚠ OBS crashed — no crash report was written, so this one cannot be matched against earlier "
              "crashes. It was restarted.");
}

TEST(CheckObsCrash, TheMemoryLeakLineInTheLastSixLinesMeansAnOrderlyEnd) {
    for (int from_end : {1, 6, 7}) {
        IsolatedHome home;
        LogFolder folder;
        std::vector<std::string> lines(10, "12:00:00.000: something");
        // With ten lines the last six are indexes 4 to 9. from_end 6 writes to index 4 and still
        // counts as an orderly end; from_end 7 writes to index 3, which is too early, so the run
        // is a crash.
        lines[lines.size() - from_end] = "12:00:01.000: Number of memory leaks: 0";
        folder.write("2026-01-01 10-00-00.txt", lines);
        EXPECT_EQ(check_obs_crash(100, folder.logs).has_value(), from_end == 7) << from_end;
    }
}

// OBS killed while it wrote a line stops that write at a page boundary, which may fall inside a
// character: the log up to it is still read, and the run is a crash.
TEST(CheckObsCrash, ALogCutThroughItsLastCharacterIsACrashReadUpToTheCut) {
    const std::string line = "12:00:01.000: User added source '\xE2\x94\x80 Korvane \xC2\xB7 \xF0\x9F\x8E\xAC'";
    const std::string whole = "User added source '\xE2\x94\x80 Korvane \xC2\xB7 \xF0\x9F\x8E\xAC'";
    struct Cut {
        // Found by searching for a byte inside a character, so the log ends just before that byte:
        // the first cut keeps only E2 of the three bytes E2 94 80, the second keeps E2 94.
        std::size_t keep;  // bytes of the line left
        // The broken character is dropped whole and the blank before it is then trimmed. Cuts
        // after one, two or three bytes of the four-byte F0 9F 8E AC therefore all give the same
        // text.
        std::string tail;  // the last tail line read
    } cuts[] = {
        {line.find("\x94\x80"), "User added source '"},
        {line.find("\x80 Korvane"), "User added source '"},
        {line.find("\xB7"), "User added source '\xE2\x94\x80 Korvane"},
        {line.find("\x9F"), "User added source '\xE2\x94\x80 Korvane \xC2\xB7"},
        {line.find("\x8E"), "User added source '\xE2\x94\x80 Korvane \xC2\xB7"},
        {line.find("\xAC"), "User added source '\xE2\x94\x80 Korvane \xC2\xB7"},
        {line.size(), whole},
    };
    for (const auto& cut : cuts) {
        // The long variant adds 8,000 lines of 215 bytes, about 1.7 MB, so that the cut is met on
        // both ways of reading.
        for (const bool long_log : {false, true}) {
            IsolatedHome home;
            LogFolder folder;
            std::string text = "12:00:00.000: OBS 29.0.2 (linux)\n";
            // A long log is read by its head and its tail.
            if (long_log)
                for (int i = 0; i < 8'000; ++i) text += "12:00:00.500: " + std::string(200, 'f') + "\n";
            // Nothing may follow the cut, so the text goes through write_file; LogFolder::write
            // would add a newline.
            text += line.substr(0, cut.keep);
            write_file(folder.logs / "2026-01-01 10-00-00.txt", text);
            const auto report = check_obs_crash(100, folder.logs);
            ASSERT_TRUE(report) << "cut after " << cut.keep << " bytes, long " << long_log;
            EXPECT_EQ(report->obs_version, "29.0.2 (linux)");
            // Has to stop the test when it fails, because back() on an empty vector is undefined.
            ASSERT_FALSE(report->tail.empty());
            EXPECT_EQ(report->tail.back(), cut.tail) << "cut after " << cut.keep << " bytes, long " << long_log;
        }
    }
}

// The log with the later name is written first and so has the older file time. Choosing by file
// time would pick the other log, which is a crash, and the expectation would fail.
TEST(CheckObsCrash, TakesTheNewestLogByName) {
    IsolatedHome home;
    LogFolder folder;
    folder.write("2026-01-02 10-00-00.txt", {"Number of memory leaks: 0"});
    folder.write("2026-01-01 10-00-00.txt", crash_log(1));
    EXPECT_FALSE(check_obs_crash(100, folder.logs));
}

TEST(CheckObsCrash, ReadsVersionOsAdapterAndTail) {
    IsolatedHome home;
    LogFolder folder;
    auto lines = crash_log(1);
    // Nothing is left of this line once its time is stripped, and it must not take up a place in
    // the tail.
    lines.push_back("12:00:02.000: ");
    folder.write("2026-01-01 10-00-00.txt", lines);
    auto report = check_obs_crash(100, folder.logs);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->obs_version, "29.0.2 (linux)");
    // Put together from two log lines, the distribution first and the kernel second, although the
    // log has them the other way round. Numbers are kept here; only the tail has them replaced,
    // where "6.1.0-9" becomes "#-#".
    EXPECT_EQ(report->os_version, "\"Debian GNU/Linux\" \"12\" Linux 6.1.0-9");
    EXPECT_EQ(report->gpu, "Mesa llvmpipe");
    EXPECT_EQ(report->tail, (std::vector<std::string>{"OBS # (linux)", "Kernel Version: Linux #-#",
                                                      "Distribution: \"Debian GNU/Linux\" \"#\"",
                                                      "Loading up OpenGL on adapter Mesa llvmpipe",
                                                      "Switched to scene 'Scene #'"}));
}

TEST(CheckObsCrash, TheSameLogTwiceRecordsOnce) {
    IsolatedHome home;
    LogFolder folder;
    folder.write("2026-01-01 10-00-00.txt", crash_log(1));
    auto first = check_obs_crash(100, folder.logs, {.signal = SIGSEGV});
    ASSERT_TRUE(first);
    EXPECT_EQ(crash_notice(*first), "⚠ OBS crashed — first time this particular crash has been seen. It was restarted.");
    auto second = check_obs_crash(150, folder.logs, {.signal = SIGSEGV});
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->seen_before);
    // The count stays at 1 and the time 150 never reaches the timeline, since a log is recorded
    // once however often it is examined.
    EXPECT_EQ(second->count, 1u);
    EXPECT_EQ(crash_notice(*second), "⚠ OBS crashed — same crash as before (1 times now). It was restarted.");
    auto history = CrashHistory::load();
    EXPECT_EQ(history.timeline, std::vector<std::int64_t>{100});
    EXPECT_EQ(history.crashes.size(), 1u);
    // Only the file name is stored, without its folder.
    EXPECT_EQ(history.last_obs_log, "2026-01-01 10-00-00.txt");
    // Looked up with another signal, the stored crash does not match: "first time".
    auto other = check_obs_crash(160, folder.logs, {.signal = SIGABRT});
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->seen_before);
    // The log has been dealt with already, so this crash is not recorded either, although nothing
    // stored matches it.
    EXPECT_EQ(CrashHistory::load().timeline.size(), 1u);
}

// The second log has the later name, so it is the one examined. Its lines differ from the first
// only in digits: "Scene 1" and "Scene 2" both become "Scene #". With the same signal both runs
// get one fingerprint, so the record keeps first_seen at 100 and moves last_seen to 5000.
TEST(CheckObsCrash, TheSameCrashInTwoRunsIsOneRecordCountedTwice) {
    IsolatedHome home;
    LogFolder folder;
    folder.write("2026-01-01 10-00-00.txt", crash_log(1));
    ASSERT_TRUE(check_obs_crash(100, folder.logs, {.signal = SIGSEGV}));
    folder.write("2026-01-01 11-00-00.txt", crash_log(2));
    auto second = check_obs_crash(5000, folder.logs, {.signal = SIGSEGV});
    ASSERT_TRUE(second);
    EXPECT_EQ(crash_notice(*second), "⚠ OBS crashed — same crash as before (2 times now). It was restarted.");
    auto history = CrashHistory::load();
    ASSERT_EQ(history.crashes.size(), 1u);
    EXPECT_EQ(history.crashes[0].count, 2u);
    EXPECT_EQ(history.crashes[0].first_seen, 100);
    EXPECT_EQ(history.crashes[0].last_seen, 5000);
    EXPECT_EQ(history.crashes[0].source, CrashSource::Obs);
    EXPECT_EQ(history.crashes[0].obs_version, "29.0.2 (linux)");
}

TEST(CheckObsCrash, ThreeOBSCrashesInTenMinutesAreACrashLoop) {
    IsolatedHome home;
    LogFolder folder;
    std::optional<CrashReport> report;
    for (int run = 1; run <= 3; ++run) {
        folder.write("2026-01-01 1" + std::to_string(run) + "-00-00.txt", crash_log(run));
        // The times are 1100, 1200 and 1300, well within 600 seconds. The crash being reported
        // counts too, so the third one already sees the loop. No options are given, which has to
        // mean the same as a crash while starting.
        report = check_obs_crash(1000 + run * 100, folder.logs);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->crash_loop, run == 3);
    }
    EXPECT_EQ(crash_notice(*report),
              "⚠ OBS crashed — no crash report was written, so this one cannot be matched against earlier "
              "crashes. It has crashed 3+ times in 10 minutes, so Korvane has stopped restarting it "
              "automatically.");
}

// Only crashes while OBS was starting make a loop: an OBS killed mid-show is relaunched every
// time, and a mid-show crash after start-up crashes is relaunched too.
TEST(CheckObsCrash, CrashesMidShowNeverMakeACrashLoop) {
    struct Case {
        std::string what;
        std::vector<bool> while_starting;  // one crash each, 100 s apart
        bool loop_at_last;
        // Size expected of obs_timeline, which takes only the crashes while starting, whereas
        // timeline takes each of them: 3 against 4 in the last case. The second case stops at 2,
        // one short of a loop.
        size_t loop_timeline;
    } cases[] = {
        {"three mid-show", {false, false, false}, false, 0},
        {"two while starting, then mid-show", {true, true, false}, false, 2},
        {"mid-show, then three while starting", {false, true, true, true}, true, 3},
    };
    for (const auto& c : cases) {
        IsolatedHome home;
        LogFolder folder;
        std::optional<CrashReport> report;
        for (size_t run = 0; run < c.while_starting.size(); ++run) {
            folder.write("2026-01-01 1" + std::to_string(run) + "-00-00.txt", crash_log(static_cast<int>(run)));
            report = check_obs_crash(1000 + static_cast<std::int64_t>(run) * 100, folder.logs,
                                     {.signal = SIGKILL, .while_starting = c.while_starting[run]});
            ASSERT_TRUE(report) << c.what;
        }
        EXPECT_EQ(report->crash_loop, c.loop_at_last) << c.what;
        auto history = CrashHistory::load();
        EXPECT_EQ(history.timeline.size(), c.while_starting.size()) << c.what;
        EXPECT_EQ(history.obs_timeline.size(), c.loop_timeline) << c.what;
        if (!c.loop_at_last) EXPECT_TRUE(crash_notice(*report).ends_with(" It was restarted.")) << c.what;
    }
}

// The second look at one log (a refused or failed launch) tells nothing new, and says so.
TEST(CheckObsCrash, TheSameLogAgainIsMarkedAsAlreadyRecorded) {
    IsolatedHome home;
    LogFolder folder;
    folder.write("2026-01-01 10-00-00.txt", crash_log(1));
    auto first = check_obs_crash(100, folder.logs, {.signal = SIGKILL});
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->already_recorded);
    // The later time makes no second crash out of it: the log is still the same one.
    auto again = check_obs_crash(115, folder.logs, {.signal = SIGKILL});
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->already_recorded);
}

// Three entries within the window make a loop. At time 1000 the entry 400 is exactly 600 old and
// completes the three; at 1001 it drops out and two remain.
TEST(CrashLoop, CountsOnlyOBSCrashesWithinSixHundredSeconds) {
    CrashHistory history;
    history.obs_timeline = {400, 1000, 1000};
    EXPECT_TRUE(history.obs_crash_loop(1000));   // 600 seconds old still counts
    EXPECT_FALSE(history.obs_crash_loop(1001));  // 601 does not
    // The entries need not be in order, and one ahead of the current time, as after the clock was
    // set back, is not thrown out.
    history.obs_timeline = {2000, 3000, 1000};
    EXPECT_TRUE(history.obs_crash_loop(1000));  // times in the future count
    // The distance between the lowest and the highest 64-bit value does not fit in the type, so a
    // plain signed subtraction would overflow. The entries are far in the past and must not count.
    history.obs_timeline = {std::numeric_limits<std::int64_t>::min(), 0, 0};
    EXPECT_FALSE(history.obs_crash_loop(std::numeric_limits<std::int64_t>::max()));

    // Crashes of Korvane itself fill the shared timeline but never the OBS one.
    CrashHistory mixed;
    for (int i = 0; i < 3; ++i)
        mixed.record_app_crash("crash-" + std::to_string(i) + ".txt", 10, "boom", "a.cpp:1:1", 100 + i);
    EXPECT_EQ(mixed.timeline.size(), 3u);
    EXPECT_FALSE(mixed.obs_crash_loop(110));
    // The shared timeline now holds four crashes close together, but only one belongs to OBS.
    mixed.record(CrashReport{.obs_version = "29"}, CrashSource::Obs, 105);
    EXPECT_FALSE(mixed.obs_crash_loop(110));
}

// One more crash than the timelines hold: times 0 to 200 go in, 0 falls out and 1 to 200 remain.
// The count in the record is kept apart from the timelines and still reaches 201, and equal
// reports share that one record.
TEST(CrashHistory, TimelinesKeepTheNewestTwoHundred) {
    CrashHistory history;
    for (int i = 0; i < 201; ++i) history.record(CrashReport{}, CrashSource::Obs, i);
    ASSERT_EQ(history.timeline.size(), 200u);
    EXPECT_EQ(history.timeline.front(), 1);
    EXPECT_EQ(history.timeline.back(), 200);
    EXPECT_EQ(history.obs_timeline, history.timeline);
    EXPECT_EQ(history.crashes.size(), 1u);
    EXPECT_EQ(history.crashes[0].count, 201u);
}

TEST(AppCrash, OldReportsAreRememberedWithoutANotice) {
    CrashHistory history;
    EXPECT_FALSE(history.record_app_crash(std::nullopt, 5, "m", "l", 100));
    // Just over the limit: an age of 43,200 is still announced, 43,201 is not. The file name is
    // remembered all the same, which is why the call below with an age of only 10 stays silent
    // too.
    EXPECT_FALSE(history.record_app_crash("crash-1.txt", 43'201, "m", "l", 100));
    EXPECT_EQ(history.last_korvane_crash_file, "crash-1.txt");
    EXPECT_TRUE(history.timeline.empty());
    EXPECT_FALSE(history.record_app_crash("crash-1.txt", 10, "m", "l", 100));  // already dealt with
}

TEST(AppCrash, NewAndRepeatedCrashes) {
    CrashHistory history;
    auto first = history.record_app_crash("crash-1.txt", 43'200, "index 3 out of range", "src/app.cpp:10:5", 100);
    ASSERT_TRUE(first);
    EXPECT_EQ(crash_notice(*first), "⚠ Korvane crashed — first time this particular crash has been seen.");
    EXPECT_EQ(first->os_version, "linux");
    // The tail is built from the message and the source position, both normalised. The second
    // crash below differs only in its digits, so it falls on the same record.
    EXPECT_EQ(first->tail, (std::vector<std::string>{"index # out of range", "src/app.cpp:#:#"}));
    // Unknown age does not count as old.
    auto second = history.record_app_crash("crash-2.txt", std::nullopt, "index 7 out of range", "src/app.cpp:12:9", 200);
    ASSERT_TRUE(second);
    EXPECT_EQ(crash_notice(*second), "⚠ Korvane crashed — same crash as before (2 times now).");
    EXPECT_EQ(history.crashes.size(), 1u);
    EXPECT_EQ(history.crashes[0].source, CrashSource::Korvane);
    EXPECT_TRUE(history.obs_timeline.empty());
}

TEST(AppCrash, FromTheCrashReportsOfTheLogFolder) {
    IsolatedHome home;
    TempDir logs;
    // check_app_crash takes no folder, only the time, so the environment variable has to lead it
    // to the temporary one. It must be set before the first check.
    ScopedEnv env("KORVANE_LOG_DIR", logs.path().string());
    EXPECT_FALSE(check_app_crash(100));
    // The tail expected below is made from the "panic:" and "at:" lines, each without its label.
    write_file(logs / "crash-20260101-100000-42.txt",
               "korvane v1.1.17\npanic: called unwrap on None token=abc\nat: src/x.cpp:3:4\n");
    auto notice = check_app_crash(100);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->crash_file, "crash-20260101-100000-42.txt");
    EXPECT_EQ(notice->notice, "⚠ Korvane crashed — first time this particular crash has been seen.");
    auto history = CrashHistory::load();
    ASSERT_EQ(history.crashes.size(), 1u);
    // The stored tail is what sharing would show: the secret is masked.
    EXPECT_EQ(history.crashes[0].tail, (std::vector<std::string>{"called unwrap on None token=<redacted>", "src/x.cpp:#:#"}));
    // The name of the report was saved by the check before, so the crash is announced once and not
    // at each start.
    EXPECT_FALSE(check_app_crash(200));  // the same report at the next start
}

// Compared as exact text, so field order, the two-space indent and the missing final newline all
// matter. Unset names are written as null and empty lists as [], not left out. The record sets no
// source, and "Obs" is written for it.
TEST(HistoryFile, WrittenIndentedInFieldOrder) {
    CrashHistory history;
    history.last_obs_log = "2026-01-01 10-00-00.txt";
    history.crashes.push_back({.fingerprint = "0123456789abcdef", .first_seen = 5, .last_seen = 6, .count = 2,
                               .obs_version = "29", .tail = {"a"}});
    history.timeline = {5, 6};
    history.obs_timeline = {5, 6};
    EXPECT_EQ(history_to_json(history), R"({
  "last_korvane_crash_file": null,
  "last_obs_log": "2026-01-01 10-00-00.txt",
  "crashes": [
    {
      "fingerprint": "0123456789abcdef",
      "source": "Obs",
      "first_seen": 5,
      "last_seen": 6,
      "count": 2,
      "obs_version": "29",
      "tail": [
        "a"
      ]
    }
  ],
  "timeline": [
    5,
    6
  ],
  "obs_timeline": [
    5,
    6
  ]
})");
    EXPECT_EQ(history_to_json(CrashHistory{}), R"({
  "last_korvane_crash_file": null,
  "last_obs_log": null,
  "crashes": [],
  "timeline": [],
  "obs_timeline": []
})");
    // Writing and reading must undo each other, or the history would change with each load and
    // save.
    EXPECT_EQ(history_from_json(history_to_json(history)), history);
}

TEST(HistoryFile, SavedPrivatelyAndLoadedBack) {
    IsolatedHome home;
    CrashHistory history;
    history.last_korvane_crash_file = "crash-1.txt";
    ASSERT_TRUE(history.save());
    struct stat st{};
    ASSERT_EQ(::stat(CrashHistory::path()->c_str(), &st), 0);
    // The mask removes the file type bits that st_mode also carries. What remains is read and
    // write for the owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(CrashHistory::load(), history);
}

// Top-level fields may be missing and unknown ones are skipped, but a repeated field is an error.
// An object may also be an array in field order: four values leave out obs_timeline, six are one
// too many. A record is stricter: only its source may be missing in the object form, and its array
// form needs all seven values. Times may be negative, a count may not, and fractions are refused.
TEST(HistoryFile, ReaderFollowsTheFileRules) {
    const std::string record = R"({"fingerprint":"f","first_seen":1,"last_seen":2,"count":3,"obs_version":"v","tail":["t"]})";
    struct Case {
        std::string text;
        // There is no partial result: one bad record makes the reader refuse the whole text.
        bool ok;
    } cases[] = {
        {"{}", true},
        {R"({"timeline":[1,-2],"other":{"x":1}})", true},
        {R"({"crashes":[)" + record + "]}", true},
        {R"({"crashes":[["f","Korvane",1,2,3,"v",["t"]]]})", true},
        {R"({"crashes":[["f","Korvane",1,2,3,"v"]]})", false},
        {R"(["a", null, [], [7]])", true},
        {R"(["a", null, [], [7], [7], 1])", false},
        {R"({"crashes":[{"fingerprint":"f","first_seen":1,"last_seen":2,"obs_version":"v","tail":[]}]})", false},
        {R"({"crashes":[{"fingerprint":"f","source":{"Korvane":null},"first_seen":1,"last_seen":2,"count":1,"obs_version":"v","tail":[]}]})", true},
        {R"({"crashes":[{"fingerprint":"f","source":"Guest","first_seen":1,"last_seen":2,"count":1,"obs_version":"v","tail":[]}]})", false},
        {R"({"crashes":[{"fingerprint":"f","first_seen":1,"last_seen":2,"count":-1,"obs_version":"v","tail":[]}]})", false},
        {R"({"crashes":[{"fingerprint":"f","first_seen":1.5,"last_seen":2,"count":1,"obs_version":"v","tail":[]}]})", false},
        {R"({"timeline":[1],"timeline":[2]})", false},
        {R"({"last_obs_log":5})", false},
        {"not json", false},
        {"7", false},
    };
    for (const auto& c : cases) EXPECT_EQ(history_from_json(c.text).has_value(), c.ok) << c.text;

    auto history = history_from_json(R"({"crashes":[)" + record + "]}");
    ASSERT_TRUE(history);
    EXPECT_EQ(history->crashes[0].source, CrashSource::Obs);  // records of older files
    EXPECT_EQ(history->crashes[0].count, 3u);
}

TEST(HistoryFile, ABrokenFileLoadsEmptyAndIsReplacedAtTheNextSave) {
    IsolatedHome home;
    fs::create_directories(CrashHistory::path()->parent_path());
    write_file(*CrashHistory::path(), R"({"crashes":[{"fingerprint":"f"}]})");
    EXPECT_EQ(CrashHistory::load(), CrashHistory{});
    LogFolder folder;
    folder.write("2026-01-01 10-00-00.txt", crash_log(1));
    // This check starts from the empty history and saves over the broken file, so a damaged
    // history does not keep later crashes from being recorded.
    ASSERT_TRUE(check_obs_crash(100, folder.logs));
    EXPECT_EQ(CrashHistory::load().crashes.size(), 1u);
}

TEST(CheckObsCrash, RealDebianOBSLogs) {
    IsolatedHome home;
    // The stored folder is passed straight in as the log folder; the history still goes to the
    // isolated home.
    auto report = check_obs_crash(100, fixtures / "debian-obs29-segv");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->obs_version, "29.0.2.1-1+b1 (linux)");
    EXPECT_EQ(report->gpu, "Mesa/X.org llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(report->os_version, "\"Debian GNU/Linux\" \"12\" Linux 6.18.44-fc-v2633");
    EXPECT_EQ(report->tail.back(), "Failed to glob scene collections");
    EXPECT_FALSE(check_obs_crash(100, fixtures / "debian-obs29-clean"));
}

TEST(CheckObsCrash, ALongLogIsReadByItsHeadAndTail) {
    IsolatedHome home;
    LogFolder folder;
    std::string filler(200, 'f');
    std::ofstream out(folder.logs / "2026-01-01 10-00-00.txt", std::ios::binary);
    out << "10:00:00.000: OBS 29.0.2 (linux)\n10:00:00.001: Loading up OpenGL on adapter A\n";
    for (int i = 0; i < 20'000; ++i) out << "10:00:01.000: " << filler << i << "\n";  // ~4 MB
    out << "10:00:02.000: last words\n";
    // Has to come before the check, or the last lines could still sit in the stream's buffer and
    // be missing from the file.
    out.close();
    auto report = check_obs_crash(100, folder.logs);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->obs_version, "29.0.2 (linux)");
    EXPECT_EQ(report->gpu, "A");
    // Twelve is the most the tail holds: eleven filler lines and the last words.
    EXPECT_EQ(report->tail.size(), 12u);
    EXPECT_EQ(report->tail.back(), "last words");
    // Appending the leak line turns the same log into one of an orderly end. This no longer gives
    // a report, even though the log was recorded as a crash before.
    std::ofstream more(folder.logs / "2026-01-01 10-00-00.txt", std::ios::app);
    more << "10:00:03.000: Number of memory leaks: 0\n";
    more.close();
    // Written last and empty, so choosing by file time would pick it and report a crash.
    folder.write("2026-01-01 09-00-00.txt", {});  // older, ignored
    EXPECT_FALSE(check_obs_crash(200, folder.logs));
}

TEST(CheckObsCrash, ThePrivateOBSLogsByDefault) {
    IsolatedHome home;
    // Without a folder argument the check looks in the folder built below, which does not exist
    // yet; that is no error and gives no report.
    EXPECT_FALSE(check_obs_crash(100));
    fs::path logs = home.path() / ".local/share/korvane/obs-home/config/obs-studio/logs";
    fs::create_directories(logs);
    write_file(logs / "2026-01-01 10-00-00.txt", "10:00:00.000: OBS 29.0.2 (linux)\n");
    auto report = check_obs_crash(100);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->log_file, (logs / "2026-01-01 10-00-00.txt").string());
}
