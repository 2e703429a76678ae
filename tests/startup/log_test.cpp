/*
 * Runs the log, the status history, the redacted readers and the UTC stamps against real files.
 * Each test that logs or reads a log back first points KORVANE_LOG_DIR at a folder of its own,
 * since the diagnostics functions take no folder and find it through that variable. Starting
 * contents are written by hand where age, size or line count matters, and the test then compares
 * what is on disk or what is returned. The stamp tests at the end need no files.
 */
#include "base/time_stamp.h"
#include "diagnostics/log.h"
#include "platform/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>

using namespace test_support;
namespace fs = std::filesystem;

TEST(Log, CreatesAPrivateFolderAndWritesStampedRedactedLines) {
    TempDir dir;
    fs::path folder = dir / "new/logs";
    ScopedEnv env("KORVANE_LOG_DIR", folder.string());
    diagnostics::log("hello password=abc");
    std::string text = read_file(folder / "app.log");
    // The match covers the whole file, so a second line or a missing newline fails as well.
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\dZ\] hello password=<redacted>\n)")))
        << text;
    struct stat st{};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // st_mode also carries the file type, so the mask leaves just the permission bits: the owner
    // alone may enter the folder or read the log.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((folder / "app.log").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Log, BlankLogDirFallsBackToTheDataFolder) {
    IsolatedHome home;
    // The last two values hold blanks outside ASCII, so a check for ASCII white space alone would
    // take them for a folder name.
    for (const char* blank : {"", "   ", " \t\n", "\u00a0", "\u3000 \u2003"}) {
        ScopedEnv env("KORVANE_LOG_DIR", blank);
        EXPECT_EQ(diagnostics::log_dir(), home.path() / ".local/share/korvane/logs") << '"' << blank << '"';
    }
    // Anything else is the folder as it stands, untrimmed.
    ScopedEnv env("KORVANE_LOG_DIR", " /tmp/logs ");
    EXPECT_EQ(diagnostics::log_dir(), fs::path(" /tmp/logs "));
}

TEST(Log, RotatesOnlyPastTheLimit) {
    TempDir dir;
    ScopedEnv env("KORVANE_LOG_DIR", dir.path().string());
    write_file(dir / "app.log", std::string(diagnostics::log_rotate_bytes, 'a'));
    diagnostics::log("one");
    EXPECT_FALSE(fs::exists(dir / "app.log.1"));  // exactly at the limit: kept
    // Rotation goes by the size before the new line is added: "one" finds the file exactly at the
    // limit and is appended, "two" finds it 4 or more bytes over and starts a new file.
    diagnostics::log("two");                       // now one line past it
    EXPECT_TRUE(fs::exists(dir / "app.log.1"));
    std::string fresh = read_file(dir / "app.log");
    EXPECT_NE(fresh.find("] two\n"), std::string::npos);
    EXPECT_EQ(fresh.find("one"), std::string::npos);
}

TEST(Log, StatusHistoryKeepsTheLastHourAndDropsForeignLines) {
    TempDir dir;
    ScopedEnv env("KORVANE_LOG_DIR", dir.path().string());
    auto now = time_stamp::Clock::now();
    std::string recent = "[" + time_stamp::utc(now - std::chrono::minutes(10)) + "] recent\n";
    // One minute beyond the hour that is kept, while the recent line is well within it.
    std::string old = "[" + time_stamp::utc(now - std::chrono::minutes(61)) + "] old\n";
    write_file(dir / "status_history.log", old + "foreign line\n" + recent + "[not a stamp] x\n");
    diagnostics::append_status_history("newest token=abc");
    std::string text = read_file(dir / "status_history.log");
    EXPECT_EQ(text.find("old"), std::string::npos);
    EXPECT_EQ(text.find("foreign"), std::string::npos);
    EXPECT_EQ(text.find("not a stamp"), std::string::npos);
    EXPECT_TRUE(text.starts_with(recent)) << text;
    EXPECT_NE(text.find("] newest token=<redacted>\n"), std::string::npos);
    // Later lines are added after it, in order.
    diagnostics::append_status_history("second");
    diagnostics::append_status_history("third");
    text = read_file(dir / "status_history.log");
    EXPECT_TRUE(text.starts_with(recent)) << text;
    const auto newest = text.find("] newest"), second = text.find("] second\n"), third = text.find("] third\n");
    // npos is the largest size_t, so the rising chain together with the last check proves that all
    // three lines were found.
    EXPECT_TRUE(newest < second && second < third && third != std::string::npos) << text;
}

TEST(Log, RecentLogAnswersTheLastLinesRedacted) {
    TempDir dir;
    ScopedEnv env("KORVANE_LOG_DIR", dir.path().string());
    std::string body;
    for (int i = 1; i <= 50; ++i) body += "line " + std::to_string(i) + " /home/erin/x\n";
    write_file(dir / "app.log", body);
    // Asking for more than the 50 lines there are returns them all, without the final newline.
    std::string all = diagnostics::recent_log(120);
    EXPECT_TRUE(all.starts_with("line 1 /home/<user>/x\n"));
    EXPECT_TRUE(all.ends_with("line 50 /home/<user>/x"));
    EXPECT_EQ(diagnostics::recent_log(2), "line 49 /home/<user>/x\nline 50 /home/<user>/x");
}

TEST(Log, ReadRedactedSaysUnreadableForMissingOrBinaryFiles) {
    TempDir dir;
    EXPECT_EQ(diagnostics::read_redacted(dir / "missing.txt"), "<unreadable>");
    // The bytes 0xFF and 0xFE never occur in UTF-8, so this file exists but is not text.
    write_file(dir / "bad.txt", std::string("\xff\xfe", 2));
    EXPECT_EQ(diagnostics::read_redacted(dir / "bad.txt"), "<unreadable>");
}

TEST(TimeStamp, ParsesOnlyValidStamps) {
    EXPECT_TRUE(time_stamp::parse_utc("2025-03-07 14:05:09Z"));
    // In turn: no Z, a day February lacks, T for the blank, hour 24, a year that is no number, and
    // nothing at all.
    for (const char* bad : {"2025-03-07 14:05:09", "2025-02-30 10:00:00Z", "2025-03-07T14:05:09Z",
                            "2025-03-07 24:00:00Z", "x-03-07 14:05:09Z", ""})
        EXPECT_FALSE(time_stamp::parse_utc(bad)) << bad;
    auto t = *time_stamp::parse_utc("2025-03-07 14:05:09Z");
    EXPECT_EQ(time_stamp::utc(t), "2025-03-07 14:05:09Z");
    EXPECT_EQ(time_stamp::compact(t), "20250307-140509");
}
