// The Global Filters against a real OBS: edits reach every listed source, a failing source is
// reported and skipped, and the result is what OBS's own filter list shows. Colour sources carry
// no sound, so the stack here is made of picture filters; the commands don't mind the kind.
#include "layer_fixture.h"
#include "obs/global_filters.h"

using test_support::events_of;
using Json = nlohmann::json;

TEST_F(ObsLayer, GlobalFilterEditsReachEverySourceAndFailuresAreReportedPerSource) {
    for (auto name : {"gf one", "gf two", "gf three"}) make_colour(name, 0xFF808080u);
    inspect->call("CreateSourceFilter", {{"sourceName", "gf two"}, {"filterName", "Gain"}, {"filterKind", "color_filter_v2"}});

    std::vector<std::string> sources = {"gf one", "gf two", "gf three"};
    obs::GlobalFilter gain{"color_filter_v2", "Gain", {{"db", 3.0}}, true};
    obs::GlobalFilter gate{"sharpness_filter_v2", "Gate", Json::object(), false};
    run(obs::add_global_filters(client(), obs_handle->events(), sources, {gain, gate}));
    EXPECT_TRUE(drained().empty());
    for (const auto& source : sources) EXPECT_EQ(filter_names(source), (std::vector<std::string>{"Gain", "Gate"})) << source;
    // The existing filter was left as it was; a new one that is off was switched off.
    auto two_gain = inspect->call("GetSourceFilter", {{"sourceName", "gf two"}, {"filterName", "Gain"}});
    EXPECT_FALSE(two_gain["filterSettings"].contains("db"));
    EXPECT_FALSE(inspect->call("GetSourceFilter", {{"sourceName", "gf one"}, {"filterName", "Gate"}})["filterEnabled"].get<bool>());
    EXPECT_TRUE(inspect->call("GetSourceFilter", {{"sourceName", "gf one"}, {"filterName", "Gain"}})["filterEnabled"].get<bool>());

    // Settings overlay the existing ones; a source without the filter fails alone.
    inspect->call("RemoveSourceFilter", {{"sourceName", "gf two"}, {"filterName", "Gain"}});
    run(obs::set_global_filter_settings(client(), obs_handle->events(), sources, "Gain", {{"db", -6.0}}));
    auto seen = drained();
    auto errors = events_of<obs::ui_event::Error>(seen);
    auto panel = events_of<obs::ui_event::FilterEditResult>(seen);
    ASSERT_EQ(errors.size(), 1u);
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ(errors[0].text, panel[0].text);
    EXPECT_TRUE(errors[0].text.starts_with("Set Global Filters filter 'Gain' settings failed on 'gf two': ")) << errors[0].text;
    EXPECT_TRUE(std::holds_alternative<obs::ui_event::Error>(seen[0]));
    EXPECT_EQ(inspect->call("GetSourceFilter", {{"sourceName", "gf three"}, {"filterName", "Gain"}})["filterSettings"]["db"], -6.0);

    run(obs::set_global_filter_enabled(client(), obs_handle->events(), sources, "Gate", true));
    EXPECT_TRUE(drained().empty());
    EXPECT_TRUE(inspect->call("GetSourceFilter", {{"sourceName", "gf three"}, {"filterName", "Gate"}})["filterEnabled"].get<bool>());

    // Remove over three sources where the second lacks it: one failure naming it, the third done.
    run(obs::remove_global_filter(client(), obs_handle->events(), sources, "Gain"));
    errors = events_of<obs::ui_event::Error>(drained());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].text.starts_with("Remove Global Filters filter 'Gain' failed on 'gf two': ")) << errors[0].text;
    for (const auto& source : sources) EXPECT_EQ(filter_names(source), (std::vector<std::string>{"Gate"})) << source;

    // A kind this OBS lacks is reported with OBS's answer, and the rest goes on.
    obs::GlobalFilter ndi{"ndi_filter", "Send to NDI", Json::object(), true};
    run(obs::add_global_filters(client(), obs_handle->events(), {"gf one"}, {ndi, gain}));
    errors = events_of<obs::ui_event::Error>(drained());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].text.starts_with("Add Global Filters filter 'Send to NDI' failed on 'gf one': ")) << errors[0].text;
    EXPECT_EQ(filter_names("gf one"), (std::vector<std::string>{"Gate", "Gain"}));
    for (const auto& source : sources) remove_input(source);
}
