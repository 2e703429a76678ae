// Guest pages, hidden inputs and the plugin's requests against Debian's OBS 29, which has no
// browser source: every page operation says so clearly and leaves nothing behind; the plugin's
// requests and OBS's windows answer.
#include "layer_fixture.h"
#include "obs/guest_sources.h"
#include "obs/hidden_inputs.h"
#include "obs/obs_runtime.h"
#include "obs/obs_windows.h"
#include "obs/plugin_requests.h"
#include "obs/stills.h"
#include "obsws/client.h"

using test_support::events_of;
using Json = nlohmann::json;
namespace ui = obs::ui_event;

namespace {

bool input_listed(test_support::ObsTestClient& inspect, const std::string& name) {
    auto list = inspect.call("GetInputList");
    for (const auto& input : list["inputs"])
        if (input["inputName"] == name) return true;
    return false;
}

}  // namespace

TEST_F(ObsLayer, PagesInAnOBSWithoutBrowserSourcesFailClearly) {
    run(obs::show_live_tile(client(), obs_handle->events(), 0, "https://guests.example/view?room=r"));
    run(obs::open_green_room(client(), obs_handle->events(), "https://guests.example/green"));
    obs::GuestSeatService unreachable;
    run(obs::start_director_pages(client(), obs_handle->events(), obs_handle->runtime().blocking_executor(), unreachable,
                                  {{"__korvane_director", "https://guests.example/director?api=room1"},
                                   {"__korvane_waiting_director", "https://guests.example/waiting"}}));
    auto seen = drained();
    auto errors = events_of<ui::Error>(seen);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_TRUE(errors[0].text.starts_with("Couldn't show a Live guests tile: request \"CreateInput\" failed: "))
        << errors[0].text;
    EXPECT_TRUE(errors[1].text.starts_with("Couldn't open the green room: ")) << errors[1].text;
    EXPECT_TRUE(errors[2].text.starts_with("Couldn't start the guest room page: ")) << errors[2].text;
    EXPECT_TRUE(errors[3].text.starts_with("Couldn't start the guest room page: ")) << errors[3].text;
    // Only the page with a room identifier had its seat asked about; the service couldn't be asked.
    auto seats = events_of<ui::RoomSeatCheck>(seen);
    ASSERT_EQ(seats.size(), 1u);
    EXPECT_EQ(seats[0].page, "__korvane_director");
    EXPECT_EQ(seats[0].outcome, obs::SeatOutcome::Unreachable);
    for (auto name : {"__korvane_live_guest_1", "__korvane_green_room", "__korvane_director"})
        EXPECT_FALSE(input_listed(*inspect, name)) << name;

    // A page address that isn't http or https never reaches OBS.
    run(obs::show_live_tile(client(), obs_handle->events(), 1, "file:///etc/passwd"));
    errors = events_of<ui::Error>(drained());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].text.starts_with("Couldn't show a Live guests tile: ")) << errors[0].text;

    // The render probe: its creation fails plainly; releasing and removing a probe that isn't there is quiet.
    auto probe = run(obs::create_render_probe(*client(), "browser_source", {{"url", "https://example.invalid/probe.html"}}));
    EXPECT_FALSE(probe);
    auto outcome = run(obs::finish_render_probe(*client(), {2, "inconclusive"}));
    EXPECT_EQ(outcome.detail, "inconclusive");

    // Removing pages that aren't there, events into pages, and stills of them: all quiet.
    run(obs::remove_live_tile(client(), 0));
    run(obs::close_green_room(client()));
    run(obs::emit_scroll_command(client(), "shot-1", "play", std::nullopt));
    run(obs::emit_stinger_command(client(), true));
    run(obs::green_room_still(client(), obs_handle->events(), obs_handle->runtime().blocking_executor()));
    EXPECT_TRUE(drained().empty());
    run(obs::refresh_browser_input(client(), obs_handle->events(), "__korvane_director"));
    errors = events_of<ui::Error>(drained());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].text.starts_with("refresh feed: ")) << errors[0].text;
}

TEST_F(ObsLayer, TheCompanionPluginsRequestsAnswer) {
    make_colour("showing src", 0xFF102030u);
    EXPECT_EQ(run(obs::set_source_showing(*client(), "showing src", true)), std::nullopt);
    EXPECT_EQ(run(obs::set_source_showing(*client(), "showing src", false)), std::nullopt);
    auto refused = run(obs::set_source_showing(*client(), "no such source", true));
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, "the Companion Plugin refused");
    remove_input("showing src");

    // The plugin answers a device list (the screens it finds, which a bare Xvfb may not offer) and
    // whether OBS keeps its projectors on top, with no error.
    auto displays = run(obs::list_devices(*client(), "xshm_input", "screen", std::nullopt));
    EXPECT_TRUE(displays);
    run(obs::set_stream_keyframes(*client()));
    run(obs::set_projectors_on_top_task(client(), obs_handle->events(), std::nullopt));
    const auto answered = drained();
    EXPECT_TRUE(events_of<ui::Error>(answered).empty());
    EXPECT_EQ(events_of<ui::ProjectorsOnTop>(answered).size(), 1u);

    run(obs::open_input_properties_task(client(), obs_handle->events(), "no such input"));
    auto errors = events_of<ui::Error>(drained());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].text.starts_with("open properties: ")) << errors[0].text;
}
