#pragma once
// The guest-room tests' rig: the real App on its fake clock, with one fake guest service on
// 127.0.0.1 for the whole program (the guest site is read once per process) playing both
// director pages.
#include "../app/fakes.h"
#include "../app/status_history.h"
#include "app/guests/room_life.h"
#include "support/app_headless.h"
#include "support/eventually.h"
#include "support/fake_guest_service.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <nlohmann/json.hpp>

namespace room_test {

using namespace std::chrono_literals;
using test_support::FakeGuestService;

// One service for the whole program: the guest site is read once per process.
inline FakeGuestService& service() {
    static FakeGuestService* fake = [] {
        auto* made = new FakeGuestService();
        ::setenv("KORVANE_GUESTS_SITE", made->site().c_str(), 1);
        ::unsetenv("KORVANE_GUEST_SERVICE");
        return made;
    }();
    return *fake;
}
// Before any test of this program builds a link.
inline const bool service_is_up = (service(), true);

inline std::string last_status(const App& app) {
    return app.status().history.empty() ? std::string() : app.status().history.back().text;
}

inline std::string today() {
    const std::time_t t = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", utc.tm_mon + 1, utc.tm_mday);
    return text;
}

inline std::string list_of(const std::vector<std::pair<std::string, std::string>>& guests) {
    nlohmann::json list = nlohmann::json::object();
    for (const auto& [id, label] : guests) list[id] = {{"streamID", id}, {"label", label}};
    return list.dump();
}

struct RoomRig : app_test::Rig {
    app_test::Headless ui;
    explicit RoomRig(settings::AppSettings s = {}) : Rig(with_device(std::move(s))) { service(); }
    static settings::AppSettings with_device(settings::AppSettings s) {
        s.device_id = "this-computer";
        return s;
    }
    App& a() { return *app; }
    std::string room() const { return app->settings().vdo_ninja_room.value_or(""); }
    std::string key() const { return app->settings().vdo_ninja_api_id.value_or(""); }
    std::string waiting_key() const { return app->settings().vdo_ninja_waiting_api_id.value_or(""); }
    void show_room_lists(const std::vector<std::pair<std::string, std::string>>& guests) {
        service().answer("/" + key() + "/getGuestList/null/null", {200, list_of(guests)});
    }
    void waiting_room_lists(const std::vector<std::pair<std::string, std::string>>& guests) {
        service().answer("/" + waiting_key() + "/getGuestList/null/null", {200, list_of(guests)});
    }
    // Frames until the show room's poller has asked again after now, and its answer was taken.
    void next_show_room_list() {
        const std::string asked = "/api/" + key() + "/getGuestList/null/null";
        auto count = [&] {
            const auto targets = service().targets();
            return std::count(targets.begin(), targets.end(), asked);
        };
        const auto before = count();
        // The poller hands each answer to the channel before it asks again: once it has asked
        // twice after now, the first answer is waiting there, and the next frame drains it.
        ASSERT_TRUE(test_support::eventually([&] { return count() >= before + 2; }, 15s));
        ui.frame(*app);
    }
    bool frames_until(const std::function<bool()>& check) {
        return test_support::eventually([&] {
            ui.frame(*app);
            return check();
        }, 10s);
    }
};

}  // namespace room_test
