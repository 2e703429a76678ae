// A tutorial run against the real OBS: the run is driven through its marker files and writes its
// event log; the tour of the folder's show starts once "rec.started" is there.
#include "app/onboarding/onboarding_desk.h"
#include "app_on_obs.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/desk_hooks/main_windows_state.h"
#include "support/temp_dir.h"

#include <fstream>

namespace app_obs_test {
namespace {

std::vector<Json> event_lines(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::vector<Json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
}

bool has_event(const std::vector<Json>& lines, const std::string& event) {
    return std::any_of(lines.begin(), lines.end(), [&](const Json& line) { return line["event"] == event; });
}

class TutorialOnObs : public AppOnObs {
protected:
    test_support::TempDir tutorial;
    std::optional<test_support::ScopedEnv> env;

    virtual std::string tour_show() const {
        return R"({"name":"Korvane Tutorial Menus","content":{"version":1,"layers":[],"tour":[{"id":"menu","area":"file_menu","caption":"The File menu"}]}})";
    }
    void SetUp() override {
        std::ofstream(tutorial / "show.json") << tour_show();
        env.emplace("KORVANE_TUTORIAL", tutorial.path().string());
        // The tour's copy goes into the Shows and media folders.
        settings::AppSettings folders;
        folders.bulk_media_folder = (tutorial / "bulk").string();
        folders.media_folder = (tutorial / "media-root").string();
        settings_file.save(folders);
        AppOnObs::SetUp();
    }
    std::filesystem::path log() const { return tutorial.path() / "out" / "events.jsonl"; }
};

TEST_F(TutorialOnObs, RecStartedOpensTheTourAndWritesItsRing) {
    ASSERT_TRUE(app->onboarding_desk().tutorial());
    ASSERT_TRUE(frames_until([&] { return app->main_windows_desk().windows().start_screen_open; }));
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FALSE(has_event(event_lines(log()), "open")) << "the tour waits for the recording";
    EXPECT_FALSE(app->onboarding_desk().tour().current());

    std::ofstream(tutorial.path() / "out" / "rec.started");
    ASSERT_TRUE(frames_until([&] { return has_event(event_lines(log()), "ring"); }));
    const auto lines = event_lines(log());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()["event"], "open");
    for (const auto& line : lines) EXPECT_EQ(std::to_string(line["t_ms"].get<std::int64_t>()).size(), 13u) << line;
    const auto ring = std::find_if(lines.begin(), lines.end(), [](const Json& line) { return line["event"] == "ring"; });
    EXPECT_EQ((*ring)["area"], "file_menu");
    EXPECT_EQ((*ring)["idx"], 0);
    EXPECT_EQ((*ring)["rect"].size(), 4u);
    EXPECT_TRUE(has_event(lines, "areas"));

    // Started once: more frames write no second open line, nor the same ring again.
    for (int i = 0; i < 10; ++i) frame();
    const auto later = event_lines(log());
    EXPECT_EQ(std::count_if(later.begin(), later.end(), [](const Json& line) { return line["event"] == "open"; }), 1);
    EXPECT_EQ(std::count_if(later.begin(), later.end(), [](const Json& line) { return line["event"] == "ring"; }), 1);
}

// A recorded three-step tour on the real OBS runs through by itself: each step, each voice
// done, the end, and the window's close 8 s later.
class ThreeStepTutorialOnObs : public TutorialOnObs {
protected:
    std::string tour_show() const override {
        return R"({"name":"Korvane Tutorial Three","content":{"version":1,"layers":[],"tour":[)"
               R"({"id":"one","area":"file_menu","caption":"One"},{"id":"two","area":"file_menu","caption":"Two"},)"
               R"({"id":"three","area":"file_menu","caption":"Three"}]}})";
    }
};

TEST_F(ThreeStepTutorialOnObs, ARecordedTourRunsThroughAndCloses) {
    std::ofstream(tutorial.path() / "out" / "rec.started");
    auto events = [&] {
        std::vector<std::string> names;
        for (const auto& line : event_lines(log()))
            for (const char* kept : {"open", "step", "voice_done", "end"})
                if (line["event"] == kept) names.push_back(kept);
        return names;
    };
    ASSERT_TRUE(frames_until([&] { return !events().empty() && events().back() == "end"; }, 60s)) << events().size();
    EXPECT_EQ(events(), (std::vector<std::string>{"open", "step", "voice_done", "step", "voice_done", "step",
                                                  "voice_done", "end"}));
    EXPECT_TRUE(frames_until([&] { return host.close_requests > 0; }, 20s)) << "the run never closed";
}

}  // namespace
}  // namespace app_obs_test
