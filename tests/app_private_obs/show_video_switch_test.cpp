// A show opened by the real App against Korvane's private OBS (Debian's OBS 29 under Xvfb): OBS
// is switched to the show's video first, then the show opens; its recovery snapshot comes back
// at the next run's first connection after the run was cut short.
#include "support/build_paths.h"
#include "private_obs/process.h"
#include "support/obs_instance.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <thread>

using namespace test_support;
using namespace std::chrono_literals;

namespace {

struct PrivateObsGone {
    ~PrivateObsGone() {
        if (!private_obs::running_pid()) return;
        private_obs::quit();
        for (int i = 0; i < 100 && private_obs::running_pid(); ++i) std::this_thread::sleep_for(100ms);
        if (auto left = private_obs::running_pid()) ::kill(*left, SIGKILL);
    }
};

ProgramRun run_app(std::vector<std::string> steps) {
    std::vector<std::string> argv{built_program("korvane-dev"), "app", "--connect", "--seconds", "120", "--no-exit"};
    for (auto& step : steps) argv.insert(argv.end(), {"--do", step});
    return run_program(argv, {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, 180s);
}

}  // namespace

TEST(ShowFilesWithPrivateObs, OpeningSwitchesObsToTheShowsVideoAndTheNextRunRecoversTheShow) {
    IsolatedHome home;
    Xvfb xvfb;
    ScopedEnv display{"DISPLAY", xvfb.display()};
    PrivateObsGone obs_gone;
    const auto show = home.path() / "Demo.json";
    write_file(show, read_file(std::filesystem::path(test_data_dir()) / "show_format/fixtures/demo.json"));

    auto first = run_app({"open=" + show.string(), "wait=7"});
    ASSERT_EQ(first.exit_code, 0) << first.err;
    auto switched = first.out.find("Switched OBS to 1280×720, 30 fps for this show.");
    auto opened = first.out.find("Opened show \"Demo\" (3 shots)");
    ASSERT_NE(switched, std::string::npos) << first.out;
    ASSERT_NE(opened, std::string::npos) << first.out;
    EXPECT_LT(switched, opened);

    // The run ended without its exit step, as a crash would: the snapshot is there, private.
    const auto recovery = home.path() / ".local/share/korvane/recovery.json";
    struct stat st {};
    ASSERT_EQ(::stat(recovery.c_str(), &st), 0) << first.out;
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto second = run_app({"wait=1"});
    ASSERT_EQ(second.exit_code, 0) << second.err;
    EXPECT_NE(second.out.find("Connected to OBS — Studio Mode enabled. Recovered “Demo” from the interrupted session."),
              std::string::npos)
        << second.out;
}
