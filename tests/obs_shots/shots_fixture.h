#pragma once
// The real OBS that the shot tests share: one handle connected to it with the show scenes made,
// an independent client to look at OBS, and helpers to create shots and wait for their jobs.
#include "obs/obs_handle.h"
#include "obs/shots/input_kinds.h"
#include "obs/shots/names.h"
#include "obs/shots/shot_jobs.h"
#include "obsws/client.h"
#include "support/connected_handle.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"
#include "support/run_async.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <thread>

using Json = nlohmann::json;
using namespace std::chrono_literals;

namespace shots_test {

using test_support::ObsInstance;
using test_support::ObsTestClient;

struct Reports {
    std::vector<obs::ui_event::ShotCreated> created;
    std::vector<std::string> errors;
    std::vector<std::string> statuses;
    std::vector<obs::UiEvent> all;
};

class ShotsInObs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (inspect) return;  // one handle for every test file of the program
        auto& instance = ObsInstance::shared();
        inspect = new ObsTestClient(instance.port(), instance.password());
        connected = new test_support::ConnectedHandle(test_support::connect_handle(instance, *inspect));
        obs_handle = connected->handle.get();
        events = &connected->events;
        ASSERT_TRUE(obs_handle->input_kinds().count(obs::InputRole::SolidColour)) << inspect->call("GetInputKindList").dump();
        media = new test_support::TempDir();
    }

    void TearDown() override {
        // Every test removes its shot inputs, items first; OBS may list one a moment longer, and the
        // next test's sweep would remove it again: give them all one moment together.
        const auto removed = test_support::remove_shot_inputs(*inspect);
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (std::chrono::steady_clock::now() < deadline &&
               std::any_of(removed.begin(), removed.end(), [&](const std::string& name) { return listed_now(name); }))
            std::this_thread::sleep_for(50ms);
        (*events)->drain();
    }

    // Waits until every scene job queued so far has run, then hands over what they reported.
    static Reports settle() {
        Reports reports;
        for (auto& event : connected->settle()) {
            if (auto* c = std::get_if<obs::ui_event::ShotCreated>(&event)) reports.created.push_back(*c);
            if (auto* e = std::get_if<obs::ui_event::Error>(&event)) reports.errors.push_back(e->text);
            if (auto* s = std::get_if<obs::ui_event::Status>(&event)) reports.statuses.push_back(s->text);
            reports.all.push_back(std::move(event));
        }
        return reports;
    }

    static obs::ObsShot shot_of(show::SourceType type, const std::string& name, std::uint8_t first_byte) {
        obs::ObsShot shot;
        shot.id[0] = first_byte;
        shot.id[1] = 0x5a;
        shot.name = name;
        shot.source_type = type;
        shot.input_name = obs::shot_input_name(shot.id, name);
        shot.second_input_name = obs::shot_background_input_name(shot.id, name);
        return shot;
    }

    // Creates the shot and hands back its items, with the ids remembered in the shot.
    static obs::ui_event::ShotCreated create(obs::ObsShot& shot, Reports* out = nullptr) {
        obs::create_shot(*obs_handle, shot);
        auto reports = settle();
        // A web page's shot is made once its browser shows, which can be after the scene jobs.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (reports.created.empty() && reports.errors.empty() && std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            auto more = settle();
            for (auto& c : more.created) reports.created.push_back(std::move(c));
            for (auto& e : more.errors) reports.errors.push_back(std::move(e));
            for (auto& t : more.statuses) reports.statuses.push_back(std::move(t));
            for (auto& a : more.all) reports.all.push_back(std::move(a));
        }
        EXPECT_EQ(reports.created.size(), 1u) << (reports.errors.empty() ? "" : reports.errors.front());
        if (out) *out = reports;
        if (reports.created.empty()) return {};
        const auto& made = reports.created.front();
        shot.item_a = made.item_a;
        shot.item_b = made.item_b;
        shot.second_item_a = made.second_item_a;
        shot.second_item_b = made.second_item_b;
        return made;
    }

    // Colour shots made one at a time, "{name} 1" onwards, their ids from `first_id` on; empty
    // (after a failed expectation) when OBS didn't make one.
    static std::vector<obs::ObsShot> made_colour_shots(const std::string& name, std::uint8_t count, std::uint8_t first_id) {
        std::vector<obs::ObsShot> shots;
        for (std::uint8_t i = 0; i < count; ++i) {
            auto shot = shot_of(show::SourceType::Image, name + " " + std::to_string(i + 1),
                                static_cast<std::uint8_t>(first_id + i));
            shot.image_mode = show::ImageMode::SolidColor;
            create(shot);
            EXPECT_TRUE(shot.item_a && shot.item_b) << shot.name;
            if (!shot.item_a || !shot.item_b) return {};
            shots.push_back(shot);
        }
        return shots;
    }

    static Json transform(const char* scene, obs::ItemId item) {
        return inspect->call("GetSceneItemTransform", {{"sceneName", scene}, {"sceneItemId", item}})["sceneItemTransform"];
    }
    static std::vector<std::string> filters(const std::string& source) {
        std::vector<std::string> names;
        auto reply = inspect->call("GetSourceFilterList", {{"sourceName", source}});
        for (const auto& f : reply["filters"])
            names.push_back(f["filterName"].get<std::string>());
        return names;
    }
    static Json filter_settings(const std::string& source, const std::string& filter) {
        return inspect->call("GetSourceFilter", {{"sourceName", source}, {"filterName", filter}})["filterSettings"];
    }
    static int items_of(const char* scene, const std::string& source) {
        int count = 0;
        auto reply = inspect->call("GetSceneItemList", {{"sceneName", scene}});
        for (const auto& item : reply["sceneItems"])
            if (item["sourceName"] == source) ++count;
        return count;
    }
    static bool listed_now(const std::string& name) {
        auto reply = inspect->call("GetInputList");
        for (const auto& input : reply["inputs"])
            if (input["inputName"] == name) return true;
        return false;
    }
    // OBS lists a removed input until its last user lets go: give it a moment either way.
    static bool input_exists(const std::string& name) {
        for (int i = 0; i < 40; ++i) {
            if (!listed_now(name)) return false;
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }

    static std::string write_png(const std::string& name, int w, int h, std::array<std::uint8_t, 4> rgba) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t i = 0; i < pixels.size(); i += 4) std::copy(rgba.begin(), rgba.end(), pixels.begin() + i);
        auto path = (media->path() / name).string();
        stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4);
        return path;
    }

    static inline ObsTestClient* inspect = nullptr;
    static inline test_support::ConnectedHandle* connected = nullptr;
    static inline obs::ObsHandle* obs_handle = nullptr;
    static inline std::shared_ptr<obs::UiEventChannel>* events = nullptr;
    static inline test_support::TempDir* media = nullptr;
};

}  // namespace shots_test
