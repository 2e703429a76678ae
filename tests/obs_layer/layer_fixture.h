#pragma once
// One OBS handle connected to the program's real OBS (with the companion plugin), an independent
// inspecting client, and the events the handle's tasks sent.
#include "obs/obs_handle.h"
#include "obs/obs_runtime.h"
#include "obs/shots/input_kinds.h"
#include "obsws/client.h"
#include "support/connected_handle.h"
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
        if (obs_handle) return;  // one handle for the program (also under --gtest_repeat)
        auto& instance = test_support::ObsInstance::shared_with_companion();
        inspect = new test_support::ObsTestClient(instance.port(), instance.password());
        connected = new test_support::ConnectedHandle(test_support::connect_handle(instance, *inspect));
        obs_handle = connected->handle.get();
        events = &connected->events;
    }

    void SetUp() override { (*events)->drain(); }

    // Runs a task body on the handle's runtime to its end.
    template <class T>
    T run(boost::asio::awaitable<T> work) {
        return boost::asio::co_spawn(obs_handle->runtime().executor(), std::move(work), boost::asio::use_future).get();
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
    static inline test_support::ConnectedHandle* connected = nullptr;
    static inline obs::ObsHandle* obs_handle = nullptr;
    static inline std::shared_ptr<obs::UiEventChannel>* events = nullptr;
};
