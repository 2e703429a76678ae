// The plugin's identity, logger, guard and run-time binding, against the fake host.
#include "fake_host.h"

#include "plugin-core/core.h"
#include "plugin-core/ffi_guard.h"
#include "plugin-core/host_fns.h"
#include "plugin-core/platform.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

// The exact log and lookup counts below rely on this reset before each test. The identity is
// different: once set, it lasts for the whole process.
struct CoreTest : ::testing::Test {
    void SetUp() override { fake::reset(); }
    void TearDown() override { fake::detach(); }
};

// The identity is set once per process: this test runs first in the program.
TEST_F(CoreTest, LogLinesCarryTheDefaultPrefixUntilTheIdentityIsSetOnce) {
    // Read before anything sets the identity, since only then can the default prefix still be
    // seen.
    bool first_run = std::string_view(core::identity().log_prefix) == "[obs-plugin]";
    core::log_line("early");
    core::set_identity({"korvane", "[korvane]"});
    // This second identity is ignored, so the lines that follow still carry [korvane].
    core::set_identity({"other", "[other]"});
    core::log_line("50% done");
    // The explicit length 3 keeps the NUL inside the view. Such a line is replaced whole by a
    // placeholder, not cut to "a".
    core::log_line(std::string_view("a\0b", 3));
    std::vector<std::string> expected = {"[obs-plugin] early", "[korvane] 50% done", "[korvane] [unprintable log line]"};
    if (!first_run) expected[0] = "[korvane] early";  // a repeated run of the program's tests
    EXPECT_EQ(fake::host().log, expected);
    EXPECT_STREQ(core::identity().vendor_name, "korvane");
}

TEST_F(CoreTest, NothingIsLoggedWithoutBlog) {
    fake::host().absent.insert("blog");
    core::log_line("lost");
    EXPECT_TRUE(fake::host().log.empty());
}

TEST_F(CoreTest, TheGuardLogsAFailureAndAnswersTheNeutralValue) {
    std::uint32_t width = metering::ffi_guard("view_get_width", std::uint32_t{0}, []() -> std::uint32_t {
        throw std::runtime_error("boom");
    });
    EXPECT_EQ(width, 0u);
    // The void form takes no neutral value. A thrown int has no message to quote, so the log gets
    // a fixed text instead.
    metering::ffi_guard("view_update", [] { throw 42; });
    // The neutral value true differs from the body's false, which shows that a body that does not
    // throw has its own result passed through.
    EXPECT_EQ(metering::ffi_guard("collect_video_output", true, [] { return false; }), false);
    // The prefix comes from the identity set by the first test, so this text depends on that test
    // having run in the same process.
    EXPECT_EQ(fake::host().log,
              (std::vector<std::string>{"[korvane] PANIC caught at FFI boundary in view_get_width — boom",
                                        "[korvane] PANIC caught at FFI boundary in view_update — non-string panic payload"}));
}

TEST_F(CoreTest, ACellResolvesOnceAndKeepsAnAbsentFunctionAbsent) {
    fake::host().absent.insert("obs_scene_create");
    EXPECT_EQ(host::obs_scene_create.get(), nullptr);
    fake::host().absent.clear();
    EXPECT_EQ(host::obs_scene_create.get(), nullptr);  // no retry
    EXPECT_EQ(fake::host().lookups["obs_scene_create"], 1);
}

TEST_F(CoreTest, ConcurrentFirstUsersShareOneLookup) {
    std::vector<std::thread> users;
    std::vector<void*> seen(8);
    // Each thread writes only its own slot of a vector sized beforehand, so the slots need no
    // lock; they are read after the joins.
    for (int i = 0; i < 8; ++i)
        users.emplace_back([&, i] { seen[i] = reinterpret_cast<void*>(host::obs_source_get_name.get()); });
    for (auto& user : users) user.join();
    EXPECT_EQ(fake::host().lookups["obs_source_get_name"], 1);
    for (void* pointer : seen) EXPECT_EQ(pointer, seen[0]);
    EXPECT_NE(seen[0], nullptr);
}

TEST_F(CoreTest, LibraryLookupsRefuseBadInput) {
    fake::detach();
    EXPECT_EQ(platform::load_library("/nonexistent/libndi.so.6"), nullptr);
    // Eleven characters take in the NUL and the x. Cut at the NUL, the name would be libc.so.6,
    // which does load below.
    EXPECT_EQ(platform::load_library(std::string_view("libc.so.6\0x", 11)), nullptr);
    EXPECT_EQ(platform::imp::resolve_in(nullptr, "NDIlib_initialize"), nullptr);
    void* libc = platform::load_library("libc.so.6");
    ASSERT_NE(libc, nullptr);
    EXPECT_NE(platform::imp::resolve_in(libc, "strlen"), nullptr);
    // Length 7 is the six letters plus the NUL, and that alone makes the lookup fail: the plain
    // name is found on the next line.
    EXPECT_EQ(platform::resolve(std::string_view("strlen\0", 7)), nullptr);
    EXPECT_NE(platform::resolve("strlen"), nullptr);
}

}  // namespace
