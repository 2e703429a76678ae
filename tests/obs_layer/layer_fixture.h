#pragma once
// One OBS handle connected to the program's real OBS (with the companion plugin), an independent
// inspecting client, and the events the handle's tasks sent.
#include "obs/obs_handle.h"
#include "obs/shots/input_kinds.h"
#include "obsws/client.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"
#include "support/run_async.h"
#include "support/ui_events.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

class ObsLayer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& instance = test_support::ObsInstance::shared_with_companion();
        inspect = new test_support::ObsTestClient(instance.port(), instance.password());
        auto [handle, channel] = obs::ObsHandle::create();
        obs_handle = handle.release();
        events = new std::shared_ptr<obs::UiEventChannel>(channel);
        obsws::ConnectOptions options;
        options.port = static_cast<std::uint16_t>(instance.port());
        options.password = instance.password();
        auto client = boost::asio::co_spawn(obs_handle->executor(),
                                            obsws::Client::connect(obs_handle->executor(), options),
                                            boost::asio::use_future)
                          .get();
        ASSERT_TRUE(client) << client.error().text();
        obs_handle->client_slot()->set(*client);
        std::vector<std::string> kinds;
        auto listed = inspect->call("GetInputKindList");
        for (const auto& k : listed["inputKinds"]) kinds.push_back(k.get<std::string>());
        obs_handle->input_kinds_cell()->set(obs::discover_input_kinds(kinds));
        auto video = inspect->call("GetVideoSettings");
        obs_handle->canvas_cell()->set({video["baseWidth"].get<float>(), video["baseHeight"].get<float>()});
        for (const char* scene : {"Korvane A", "Korvane B", "Korvane Required"})
            inspect->request("CreateScene", {{"sceneName", scene}});
    }

    void SetUp() override { (*events)->drain(); }

    // Runs a task body on the handle's runtime to its end.
    template <class T>
    T run(boost::asio::awaitable<T> work) {
        return boost::asio::co_spawn(obs_handle->executor(), std::move(work), boost::asio::use_future).get();
    }
    obs::ClientRef client() const { return obs_handle->client(); }
    std::vector<obs::UiEvent> drained() { return (*events)->drain(); }
    // Waits until a message of that kind arrived; everything collected so far.
    template <class T>
    std::vector<T> wait_for(std::vector<obs::UiEvent>& seen, std::size_t count = 1,
                            std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        test_support::eventually(
            [&] {
                auto more = drained();
                seen.insert(seen.end(), more.begin(), more.end());
                return test_support::events_of<T>(seen).size() >= count;
            },
            limit);
        return test_support::events_of<T>(seen);
    }
    // A colour input of that colour (OBS's ABGR order) in "Korvane Required".
    void make_colour(const std::string& name, std::uint32_t abgr, int width = 320, int height = 180) {
        inspect->request("CreateInput", {{"sceneName", "Korvane Required"}, {"inputName", name},
                                         {"inputKind", "color_source_v3"},
                                         {"inputSettings", {{"color", abgr}, {"width", width}, {"height", height}}}});
    }
    void remove_input(const std::string& name) { inspect->request("RemoveInput", {{"inputName", name}}); }
    std::vector<std::string> filter_names(const std::string& source) {
        std::vector<std::string> names;
        auto list = inspect->call("GetSourceFilterList", {{"sourceName", source}});
        for (const auto& f : list["filters"]) names.push_back(f["filterName"].get<std::string>());
        return names;
    }

    static inline test_support::ObsTestClient* inspect = nullptr;
    static inline obs::ObsHandle* obs_handle = nullptr;
    static inline std::shared_ptr<obs::UiEventChannel>* events = nullptr;
};
