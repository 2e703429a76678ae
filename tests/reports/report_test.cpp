/*
 * Checks the machine facts block and the exported diagnostic report as text, first from literal
 * inputs and then through files on a Linux host. Each export test points KORVANE_LOG_DIR at a
 * temporary folder before it logs or exports, so the report draws on what that test put there. A
 * successful export gives a path, whose file is read back and matched for header, section order,
 * redaction and mode; a failed one gives the error text instead.
 */
#include "diagnostics/log.h"
#include "diagnostics/report.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>

using namespace test_support;
using namespace diagnostics;
namespace fs = std::filesystem;

TEST(MachineFacts, OsNameAndCores) {
    // PRETTY_NAME wins over NAME and loses its quotes. Without it the result is NAME plus a second
    // word that falls back to "unknown", which is why an empty text gives "unknown" twice.
    EXPECT_EQ(os_long_name("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(os_long_name("NAME=Arch\n"), "Arch unknown");
    EXPECT_EQ(os_long_name(""), "unknown unknown");
    // Four logical processors but three distinct pairs of physical id and core id: (0,0) twice,
    // (0,1) and (1,0). Counting core ids alone would give 2, so the pair has to be the key.
    std::string cpuinfo = "processor\t: 0\nphysical id\t: 0\ncore id\t\t: 0\n\n"
                          "processor\t: 1\nphysical id\t: 0\ncore id\t\t: 0\n\n"
                          "processor\t: 2\nphysical id\t: 0\ncore id\t\t: 1\n\n"
                          "processor\t: 3\nphysical id\t: 1\ncore id\t\t: 0\n";
    EXPECT_EQ(physical_cores(cpuinfo), 3u);
    // Without id lines the count is absent rather than 0, and the block prints that as "cpu cores:
    // unknown".
    EXPECT_EQ(physical_cores("processor\t: 0\nmodel name\t: x\n"), std::nullopt);
}

TEST(MachineFacts, Block) {
    // 17,179,869,184 bytes is 16 GiB and 107,374,182 is a tenth of one, so "16.1 GB" shows a
    // division by 2^30. Dividing by 10^9 would print 17.3.
    MachineFacts facts{.os = "Debian GNU/Linux 12 (bookworm)", .kernel = "6.1.0", .arch = "x86_64",
                       .physical_cores = std::nullopt, .total_memory_bytes = 17'179'869'184ull + 107'374'182ull,
                       .quarantine = std::nullopt};
    // Without a quarantine check (Linux) the block has no line for it.
    EXPECT_EQ(machine_block(facts),
              "os: Debian GNU/Linux 12 (bookworm)\nkernel: 6.1.0\narch: x86_64\ncpu cores: unknown\nram: 16.1 GB");
    facts.quarantine = "clean";
    EXPECT_TRUE(machine_block(facts).ends_with("\nram: 16.1 GB\nobs cef quarantine: clean"));
    auto live = machine_facts();
    EXPECT_EQ(live.quarantine, std::nullopt);
    EXPECT_EQ(machine_block(live).find("quarantine"), std::string::npos);
    EXPECT_FALSE(live.kernel.empty());
    EXPECT_GT(live.total_memory_bytes, 0u);
}

TEST(ExportReport, WithoutCrashReports) {
    TempDir logs;
    // The test does not create nested/logs, so logging and exporting have to make the missing
    // levels themselves.
    ScopedEnv env("KORVANE_LOG_DIR", (logs / "nested/logs").string());
    diagnostics::log("connected token=abc");
    auto path = export_report("summary from /home/alice/show password=hunter2");
    ASSERT_TRUE(path) << path.error();
    EXPECT_TRUE(std::regex_match(path->filename().string(), std::regex(R"(diagnostic-report-\d{8}-\d{6}\.txt)")));
    std::string text = read_file(*path);
    EXPECT_TRUE(std::regex_search(text, std::regex("^Korvane diagnostic report\nkorvane v[0-9.]+ \\(linux [a-z0-9_]+, "
                                                   "ndi-monitoring: true\\)\nexported \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\dZ\n\nos: ")))
        << text;
    EXPECT_EQ(text.find("quarantine"), std::string::npos) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("\nram: [0-9]+\\.[0-9] GB\n\nsummary from"))) << text;
    // The caller's summary goes through the same redaction as the log lines: both the user name in
    // the home path and the password value are replaced.
    EXPECT_NE(text.find("\n\nsummary from /home/<user>/show password=<redacted>\n\nstored crash reports: 0\n\n"
                        "===== recent log (last 400 lines) =====\n["),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("] connected token=<redacted>\n"), std::string::npos);
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    struct stat st{};
    ASSERT_EQ(::stat(path->c_str(), &st), 0);
    // The mask drops the file type bits from st_mode; what remains must be read and write for the
    // owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(ExportReport, TheNewestThreeCrashReportsNewestFirst) {
    TempDir logs;
    ScopedEnv env("KORVANE_LOG_DIR", logs.path().string());
    // One report more than the export quotes: the count line says 4, while the text holds numbers
    // 4, 3 and 2 and leaves out number 1.
    for (int i = 1; i <= 4; ++i)
        write_file(logs / ("crash-2026010" + std::to_string(i) + "-100000-1.txt"), "panic: number " + std::to_string(i) +
                                                                                        " secret=s3\n");
    auto path = export_report(auto_recovered_text);
    ASSERT_TRUE(path) << path.error();
    std::string text = read_file(*path);
    EXPECT_NE(text.find("\n\nAuto-recovered after a crash\n\nstored crash reports: 4\n"
                        "\n===== crash-20260104-100000-1.txt =====\npanic: number 4 secret=<redacted>\n\n"
                        "\n===== crash-20260103-100000-1.txt =====\npanic: number 3 secret=<redacted>\n\n"
                        "\n===== crash-20260102-100000-1.txt =====\npanic: number 2 secret=<redacted>\n\n"
                        "\n===== recent log (last 400 lines) =====\n\n"),
              std::string::npos)
        << text;
    // This test logs no line, so the log section ends right after its heading.
    EXPECT_TRUE(text.ends_with("=====\n\n"));
}

TEST(ExportReport, ALogFolderThatCannotBeMadeGivesTheSystemsError) {
    TempDir dir;
    // A regular file stands where a parent folder is needed, so making file/logs fails with
    // ENOTDIR. Unlike a permission error, this also happens when the tests run as root.
    write_file(dir / "file", "x");
    ScopedEnv env("KORVANE_LOG_DIR", (dir / "file/logs").string());
    auto path = export_report("x");
    ASSERT_FALSE(path);
    EXPECT_EQ(path.error(), "Not a directory");
}
