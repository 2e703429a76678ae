// One layer's filter stack against a real OBS: every edit ends with OBS's own list, failures go
// to the editor with the request number, and adding a name the source has already is no failure.
#include "layer_fixture.h"
#include "obs/layer_filters.h"

using test_support::events_of;
using Json = nlohmann::json;
namespace ui = obs::ui_event;

namespace {

std::vector<std::string> names_in(const ui::InputFilters& list) {
    std::vector<std::string> names;
    for (const auto& f : list.filters) names.push_back(f.name);
    return names;
}

}  // namespace

TEST_F(ObsLayer, LayerFilterEditsEndWithOBSsOwnList) {
    make_colour("layer src", 0xFF303030u);
    ui::FilterInfo colour{"Colour", "color_filter_v2", {{"opacity", 0.5}}, true};
    run(obs::add_layer_filter_task(client(), obs_handle->events(), 11, "layer src", colour));
    auto seen = drained();
    ASSERT_EQ(seen.size(), 1u);
    auto lists = events_of<ui::InputFilters>(seen);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].request, 11u);
    ASSERT_EQ(names_in(lists[0]), (std::vector<std::string>{"Colour"}));
    EXPECT_EQ(lists[0].filters[0].kind, "color_filter_v2");
    EXPECT_EQ(lists[0].filters[0].settings["opacity"], 0.5);

    // The same name again: no note, and the list still comes.
    run(obs::add_layer_filter_task(client(), obs_handle->events(), 12, "layer src", colour));
    seen = drained();
    EXPECT_TRUE(events_of<ui::FilterEditorNote>(seen).empty());
    ASSERT_EQ(events_of<ui::InputFilters>(seen).size(), 1u);
    EXPECT_EQ(filter_names("layer src"), (std::vector<std::string>{"Colour"}));

    run(obs::set_layer_filter_settings_task(client(), obs_handle->events(), 13, "layer src", "Colour",
                                            {{"brightness", 0.25}}));
    run(obs::set_layer_filter_enabled_task(client(), obs_handle->events(), 14, "layer src", "Colour", false));
    seen = drained();
    EXPECT_TRUE(events_of<ui::FilterEditorNote>(seen).empty());
    lists = events_of<ui::InputFilters>(seen);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[1].request, 14u);
    EXPECT_FALSE(lists[1].filters[0].enabled);
    EXPECT_EQ(lists[1].filters[0].settings["opacity"], 0.5);  // overlaid, not replaced
    EXPECT_EQ(lists[1].filters[0].settings["brightness"], 0.25);

    // Removing a filter the source doesn't have: the note, then the list without it.
    run(obs::remove_layer_filter_task(client(), obs_handle->events(), 15, "layer src", "Nope"));
    seen = drained();
    ASSERT_EQ(seen.size(), 2u);
    auto notes = events_of<ui::FilterEditorNote>(seen);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].request, 15u);
    EXPECT_TRUE(notes[0].text.starts_with("Remove filter 'Nope' failed on 'layer src': ")) << notes[0].text;
    EXPECT_TRUE(std::holds_alternative<ui::InputFilters>(seen[1]));

    run(obs::remove_layer_filter_task(client(), obs_handle->events(), 16, "layer src", "Colour"));
    lists = events_of<ui::InputFilters>(drained());
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(lists[0].filters.empty());
    EXPECT_TRUE(filter_names("layer src").empty());

    // A kind this OBS lacks (the NDI plugin's) is a plain failure with OBS's answer.
    ui::FilterInfo ndi{"Send to NDI", "ndi_filter", Json::object(), true};
    run(obs::add_layer_filter_task(client(), obs_handle->events(), 17, "layer src", ndi));
    notes = events_of<ui::FilterEditorNote>(drained());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(notes[0].text.starts_with("Add filter 'Send to NDI' failed on 'layer src': ")) << notes[0].text;
    remove_input("layer src");
}
