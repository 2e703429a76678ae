// A show opened by the real App against Korvane's private OBS (Debian's OBS 29 under Xvfb): OBS
// is switched to the show's video first, then the show opens; its recovery snapshot comes back
// at the next run's first connection after the run was cut short, and never after a clean exit.
#include "support/build_paths.h"
#include "private_obs/process.h"
#include "support/obs_instance.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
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

enum class Ending { CutShort, Clean };

// A cut-short run ends without the exit step, as a crash would; a clean one as closing the window does.
ProgramRun run_app(std::vector<std::string> steps, Ending ending = Ending::CutShort) {
    std::vector<std::string> argv{built_program("korvane-dev"), "app", "--connect", "--seconds", "120"};
    if (ending == Ending::CutShort) argv.push_back("--no-exit");
    for (auto& step : steps) argv.insert(argv.end(), {"--do", step});
    return run_program(argv, {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, 180s);
}

// A home of the test's own with the Demo show in it, an X display, and no private OBS left after.
struct DemoHome {
    IsolatedHome home;
    Xvfb xvfb;
    ScopedEnv display{"DISPLAY", xvfb.display()};
    PrivateObsGone obs_gone;
    const std::string demo = read_file(std::filesystem::path(test_data_dir()) / "show_format/fixtures/demo.json");
    const std::filesystem::path show = home.path() / "Demo.json";
    const std::filesystem::path recovery = home.path() / ".local/share/korvane/recovery.json";
    DemoHome() { write_file(show, demo); }
};

}  // namespace

TEST(ShowFilesWithPrivateObs, OpeningSwitchesObsToTheShowsVideoAndTheNextRunRecoversTheShow) {
    DemoHome h;
    const auto& show = h.show;

    auto first = run_app({"open=" + show.string(), "wait=7"});
    ASSERT_EQ(first.exit_code, 0) << first.err;
    auto switched = first.out.find("Switched OBS to 1280×720, 30 fps for this show.");
    auto opened = first.out.find("Opened show \"Demo\" (3 shots)");
    ASSERT_NE(switched, std::string::npos) << first.out;
    ASSERT_NE(opened, std::string::npos) << first.out;
    EXPECT_LT(switched, opened);

    // The run ended without its exit step, as a crash would: the snapshot is there, private.
    struct stat st {};
    ASSERT_EQ(::stat(h.recovery.c_str(), &st), 0) << first.out;
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto second = run_app({"wait=1"});
    ASSERT_EQ(second.exit_code, 0) << second.err;
    EXPECT_NE(second.out.find("Connected to OBS — Studio Mode enabled. Recovered “Demo” from the interrupted session."),
              std::string::npos)
        << second.out;
}

// A clean exit takes the snapshot away: the next start offers nothing as interrupted. Three ways
// to it: a recovered show (unsaved until saved, so the close dialog asks and is answered), a
// show with a cast (whose saved guests the exit step empties before it settles the snapshot),
// and after either, a plain start.
TEST(ShowFilesWithPrivateObs, AfterACleanExitNothingIsRecovered) {
    DemoHome h;
    const auto& recovery = h.recovery;
    auto cut_short = run_app({"open=" + h.show.string(), "wait=7"});
    ASSERT_EQ(cut_short.exit_code, 0) << cut_short.err;
    ASSERT_TRUE(std::filesystem::exists(recovery)) << cut_short.out;
    auto recovered = run_app({"wait=6"}, Ending::Clean);
    ASSERT_EQ(recovered.exit_code, 0) << recovered.err;
    EXPECT_NE(recovered.out.find("Recovered “Demo” from the interrupted session."), std::string::npos) << recovered.out;
    EXPECT_NE(recovered.out.find("close dialog: press Close without saving"), std::string::npos) << recovered.out;
    EXPECT_FALSE(std::filesystem::exists(recovery)) << recovered.out;

    auto cast = nlohmann::json::parse(h.demo);
    cast["name"] = "Cast";
    cast["cast"] = {{{"label", "Ada"}, {"guest", 1}, {"stream_id", "ada1"}}};
    const auto cast_show = h.home.path() / "Cast.json";
    write_file(cast_show, cast.dump());
    auto with_cast = run_app({"open=" + cast_show.string(), "wait=7"}, Ending::Clean);
    ASSERT_EQ(with_cast.exit_code, 0) << with_cast.err;
    EXPECT_NE(with_cast.out.find("Opened show \"Cast\""), std::string::npos) << with_cast.out;
    EXPECT_EQ(with_cast.out.find("close dialog"), std::string::npos) << "nothing was unsaved: " << with_cast.out;
    EXPECT_FALSE(std::filesystem::exists(recovery)) << with_cast.out;

    auto next = run_app({"wait=1"}, Ending::Clean);
    ASSERT_EQ(next.exit_code, 0) << next.err;
    EXPECT_EQ(next.out.find("from the interrupted session"), std::string::npos) << next.out;
}
