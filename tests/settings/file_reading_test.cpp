// Reading whole files: every byte, whatever size the file claims, and none for what is no file;
// the UTF-8 check at any place in a text, long runs of plain ASCII included.
#include "platform/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace fs = std::filesystem;

TEST(ReadFile, GivesEveryByteAndNoneForWhatIsNoFile) {
    test_support::TempDir dir;
    std::string big;
    for (int i = 0; i < 300000; ++i) big += static_cast<char>(i % 251);
    for (const std::string& bytes : {std::string(), std::string("x"), big}) {
        test_support::write_file(dir / "f", bytes);
        EXPECT_EQ(files::read(dir / "f"), bytes) << bytes.size() << " bytes";
    }
    // The kernel's own files say they are empty and are not.
    auto status = files::read("/proc/self/status");
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("Name:"), std::string::npos);
    errno = 0;
    EXPECT_FALSE(files::read(dir / "missing"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(files::read(dir.path())) << "a folder";
}

TEST(Utf8Check, FindsAFaultAnywhereInATextOfPlainRuns) {
    const std::string run(21, 'a');
    struct Case { std::string middle; bool valid; };
    const Case cases[] = {
        {"", true},
        {"é", true},
        {"€😀", true},
        {"\x80", false},              // a continuation byte alone
        {"\xc3", false},              // cut short
        {"\xc0\xaf", false},          // overlong
        {"\xed\xa0\x80", false},      // a surrogate
        {"\xf4\x90\x80\x80", false},  // above U+10FFFF
    };
    for (const auto& c : cases)
        for (std::size_t before = 0; before <= 9; ++before) {
            const std::string head = run.substr(0, before);
            EXPECT_EQ(files::is_utf8(head + c.middle + run), c.valid) << before << " bytes before";
            EXPECT_EQ(files::is_utf8(run + head + c.middle), c.valid) << before << " bytes before, at the end";
        }
}
