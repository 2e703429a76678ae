// Quick Status on Korvane's own OBS (Debian's OBS 29 under Xvfb): the rows whose facts come from
// OBS's settings read what that OBS says (its renderer, what it records with, its output size,
// its stream bitrate, the folder it records to), and the browser render test tells the truth
// about an OBS that has no browser source at all: Korvane's own windows show the pages.
#include "app/onboarding/onboarding_desk.h"
#include "app_on_private_obs.h"
#include "app/main_windows/main_windows_desk.h"

#include "app/onboarding/onboarding.h"
#include "obs/render_probe.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace private_obs_rig;

namespace {

std::string quick_status_row(App& app, const std::string& title) {
    for (const auto& r : app.onboarding_desk().quick_status_checks())
        if (r.title == title) return std::string(app::check_icon(r.state)) + " " + app::check_detail(r.state);
    return "absent";
}

}  // namespace

TEST(QuickStatusOnPrivateObs, RowsReadWhatKorvanesObsSays) {
    PrivateObsHome home;
    Korvane korvane;
    ASSERT_TRUE(korvane.connect()) << "never connected";
    auto& app = *korvane.app;
    auto obs = behind_korvanes_back();
    const auto parameter =
        obs.call("GetProfileParameter", {{"parameterCategory", "SimpleOutput"}, {"parameterName", "VBitrate"}});
    std::string bitrate = "0";
    for (const char* key : {"parameterValue", "defaultParameterValue"})
        if (parameter.contains(key) && parameter[key].is_string()) {
            bitrate = parameter[key].get<std::string>();
            break;
        }
    auto video = obs.call("GetVideoSettings");

    ASSERT_TRUE(korvane.frames_until(
        [&] {
            const auto& state = app.onboarding_desk().onboarding();
            return state.record_directory && state.check_facts.output_settings && state.check_facts.recording_setup &&
                   quick_status_row(app, "Recording") != "absent";
        },
        30s));
    // The folder read on connecting comes first; Korvane may then point OBS at the show's own
    // folder and read it back, so the App's folder is compared with OBS's until both agree.
    std::string folder;
    ASSERT_TRUE(korvane.frames_until(
        [&] {
            folder = obs.call("GetRecordDirectory")["recordDirectory"];
            return app.onboarding_desk().onboarding().record_directory == folder;
        },
        30s))
        << "OBS records to " << folder << ", the App says " << app.onboarding_desk().onboarding().record_directory.value_or("nothing");
    EXPECT_EQ(app.onboarding_desk().onboarding().record_directory, folder);
    EXPECT_EQ(std::to_string(app::landscape_kbps(*app.onboarding_desk().onboarding().check_facts.output_settings)), bitrate);
    // Korvane starts its own OBS on OpenGL and says so in OBS's settings.
    EXPECT_EQ(quick_status_row(app, "OBS graphics renderer"), "✓ OpenGL");
    EXPECT_EQ(quick_status_row(app, "Stream settings vs. this machine"),
              fmt::format("✓ {}x{} at {:.0f} fps — no earlier stream at these settings yet", video["outputWidth"].get<int>(),
                          video["outputHeight"].get<int>(),
                          video["fpsNumerator"].get<double>() / video["fpsDenominator"].get<double>()));
    const auto recording = quick_status_row(app, "Recording");
    EXPECT_NE(recording.find(" — "), std::string::npos) << recording;
    EXPECT_TRUE(quick_status_row(app, "Disk space").starts_with("✓ ") || quick_status_row(app, "Disk space").starts_with("⚠ "))
        << quick_status_row(app, "Disk space");

    // Debian's OBS has no browser source: the render test's page shows in Korvane's own window,
    // which OBS captures.
    app.main_windows_desk().open_preflight();
    ASSERT_TRUE(korvane.frames_until([&] { return app.onboarding_desk().onboarding().check_facts.render_probe_result.has_value(); }, 60s));
    const auto row = quick_status_row(app, "Browser sources render");
    EXPECT_TRUE(row.starts_with(std::string("✓ In Korvane's windows — ") + obs::page_host_verdict)) << row;
}
