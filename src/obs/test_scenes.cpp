/*
 * Builds a landscape and a portrait test card as scenes in OBS, or refreshes the words on a card
 * that is already there. ObsHandle::build_test_scenes picks the source kinds and queues a scene
 * job, which runs build_test_scene_pair over both cards. That one asks OBS for each scene and
 * either rewrites two text sources or has build_test_scene create the scene and fill it source by
 * source through add_test_source. Both paths find the sources by the names test_source_name makes,
 * so these must stay stable between runs. Failed builds travel back in the outcomes and end as log
 * events.
 */
#include "obs/test_scenes.h"

#include "obs/json_fields.h"
#include "obs/obs_handle.h"
#include "obs/plugin_outputs.h"
#include "obs/scene_job.h"
#include "obs/session_setup.h"
#include "obsws/client.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

// `name` is the scene's name in OBS, `code` goes into its source names, and `label` is the text
// shown on the card.
struct TestScene {
    std::string_view name;
    std::string_view label;
    std::string_view code;
    int width;
    int height;
};

constexpr std::array<TestScene, 2> test_scenes{{
    {destination_test_scenes[0], "LANDSCAPE · 1920×1080", destination_test_sides[0], 1920, 1080},
    {destination_test_scenes[1], "PORTRAIT · 1080×1920", destination_test_sides[1], 1080, 1920},
}};

// OBS's colour numbers: alpha, blue, green, red from the top byte down.
constexpr std::uint32_t obs_colour(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    // Each part must stay within 0 to 255, or it spills into the neighbouring byte. For example
    // (30, 30, 46) gives 0xFF2E1E1E, which is 4281212446.
    return 0xFF000000u | blue << 16 | green << 8 | red;
}

// Left to right on the card. The count of seven is also written into the bar width in
// build_test_scene, so change both together.
constexpr std::array<std::uint32_t, 7> bar_colours{
    obs_colour(191, 191, 191), obs_colour(191, 191, 0), obs_colour(0, 191, 191), obs_colour(0, 191, 0),
    obs_colour(191, 0, 191),   obs_colour(191, 0, 0),   obs_colour(0, 0, 191)};
constexpr std::uint32_t ground_colour = obs_colour(30, 30, 46);
// Pins the byte order: with red and blue swapped the number would differ and the build would stop
// here.
static_assert(ground_colour == 4281212446u);

// OBS input names are unique across scenes, so the scene's code keeps the two cards' sources
// apart.
std::string test_source_name(const TestScene& scene, std::string_view part) {
    return fmt::format("Korvane test {} {}", scene.code, part);
}

// The sizes of a shape: a wide scene gets 72 and 48, any other 60 and 44; the clock is title-sized.
int title_size(const TestScene& scene) { return scene.width > scene.height ? 72 : 60; }
int label_size(const TestScene& scene) { return scene.width > scene.height ? 48 : 44; }

// Stops at the first request that fails and returns its error; what was created up to then stays
// in OBS.
asio::awaitable<obsws::Reply<void>> build_test_scene(obsws::Client& client, const TestScene& scene, const std::string& title,
                                                const std::string& text_kind, const std::string& colour_kind) {
    const std::string name(scene.name);
    auto made = co_await create_scene(client, name);
    if (!made) co_return made;
    const int w = std::max(scene.width, 0), h = std::max(scene.height, 0);
    // The ground goes in first because OBS puts each new item on top of the earlier ones.
    json ground = {{"color", ground_colour}, {"width", w}, {"height", h}};
    auto added = co_await add_test_source(client, name, test_source_name(scene, "ground"), colour_kind, std::move(ground), 0,
                                          0, false);
    if (!added) co_return added;
    // At 1920 wide a bar is 275, so the last starts at 1650 and ends at 1925; rounding down would
    // leave a strip of ground at the right edge.
    const int bar_width = (w + 6) / 7;  // rounded up: the bars run a few pixels past the edge
    // The bars fill the top 40 percent, 432 of 1080 lines, which leaves the texts below them
    // clear.
    const int bar_height = static_cast<int>(std::floor(h * 0.4));
    for (std::size_t n = 0; n < bar_colours.size(); ++n) {
        json bar = {{"color", bar_colours[n]}, {"width", bar_width}, {"height", bar_height}};
        added = co_await add_test_source(client, name, test_source_name(scene, fmt::format("bar {}", n + 1)), colour_kind,
                                         std::move(bar), static_cast<double>(n) * bar_width, 0, false);
        if (!added) co_return added;
    }
    struct Text {
        std::string_view part;
        std::string text;
        int size;
        double at;
    };
    // `at` is the text's centre as a share of the height: 0.52 of 1080 is 561.6.
    const std::array<Text, 3> texts{{{"title", title, title_size(scene), 0.52},
                                     {"shape", std::string(scene.label), label_size(scene), 0.64},
                                     {"clock", "", title_size(scene), 0.76}}};
    for (const auto& text : texts) {
        added = co_await add_test_source(client, name, test_source_name(scene, text.part), text_kind,
                                         test_text_settings(text_kind, text.text, text.size), w / 2.0, h * text.at, true);
        if (!added) co_return added;
    }
    co_return obsws::Reply<void>{};
}

}  // namespace

// The colour is opaque white in both forms. A kind other than text_gdiplus gets two colours, the
// ends of a gradient, and equal ends give a plain fill.
json test_text_settings(const std::string& kind, const std::string& text, int size) {
    json font = {{"face", "Arial"}, {"size", size}, {"style", "Bold"}, {"flags", 1}};
    if (kind == "text_gdiplus")
        return {{"text", text}, {"font", std::move(font)}, {"color", 4294967295u}, {"align", "center"}, {"valign", "center"}};
    return {{"text", text}, {"font", std::move(font)}, {"color1", 4294967295u}, {"color2", 4294967295u}};
}

// Takes two requests, since the item can only be placed by the id that CreateInput returns. If
// placing fails, the input already exists.
asio::awaitable<obsws::Reply<void>> add_test_source(obsws::Client& client, std::string scene, std::string source,
                                                    std::string kind, json settings, double x, double y, bool centred) {
    json create = {{"sceneName", scene},
                   {"inputName", std::move(source)},
                   {"inputKind", std::move(kind)},
                   {"inputSettings", std::move(settings)},
                   {"sceneItemEnabled", true}};
    auto made = co_await client.call("CreateInput", std::move(create));
    if (!made) co_return obsws::failed(made.error());
    // Alignment says which point of the item sits at x, y: 0 is its centre, 5 is left (1) plus top
    // (4).
    json place = {{"sceneName", std::move(scene)},
                  {"sceneItemId", whole_field(*made, "sceneItemId").value_or(0)},
                  {"sceneItemTransform", {{"positionX", x}, {"positionY", y}, {"alignment", centred ? 0 : 5}}}};
    auto placed = co_await client.call("SetSceneItemTransform", std::move(place));
    if (!placed) co_return obsws::failed(placed.error());
    co_return obsws::Reply<void>{};
}

// Gives one outcome per card, in table order; a card that fails does not keep the next from being
// tried.
asio::awaitable<std::vector<TestSceneOutcome>> build_test_scene_pair(obsws::Client& client, std::string caption,
                                                                     std::string text_kind, std::string colour_kind) {
    std::vector<TestSceneOutcome> outcomes;
    const std::string title = "Korvane TEST · " + caption;
    for (const auto& scene : test_scenes) {
        auto& outcome = outcomes.emplace_back(TestSceneOutcome{std::string(scene.name)});
        json ask = {{"sceneName", outcome.scene}};
        // Any failed reply counts as the scene not being there and leads to a build, whose own
        // error is then reported.
        if (co_await client.call("GetSceneItemList", std::move(ask))) {
            // A scene that is there keeps its bars and clock, repaired or not: only the words
            // are refreshed, and their failures are not worth a line.
            outcome.refreshed = true;
            // With `overlay` OBS merges these settings into the source's present ones instead of
            // resetting the rest to defaults.
            json title_settings = {{"inputName", test_source_name(scene, "title")},
                                   {"inputSettings", test_text_settings(text_kind, title, title_size(scene))},
                                   {"overlay", true}};
            co_await client.call("SetInputSettings", std::move(title_settings));
            json label_settings = {
                {"inputName", test_source_name(scene, "shape")},
                {"inputSettings", test_text_settings(text_kind, std::string(scene.label), label_size(scene))},
                {"overlay", true}};
            co_await client.call("SetInputSettings", std::move(label_settings));
            continue;
        }
        auto built = co_await build_test_scene(client, scene, title, text_kind, colour_kind);
        if (!built) outcome.failure = fmt::format("{}: {}", scene.name, built.error().text());
    }
    co_return outcomes;
}

// Without a connection this does nothing and reports nothing.
void ObsHandle::build_test_scenes(std::string caption) {
    auto client = this->client();
    if (!client) return;
    auto events = this->events();
    const auto kinds = input_kinds();
    const auto text = kinds.find(InputRole::Title), colour = kinds.find(InputRole::SolidColour);
    if (text == kinds.end() || colour == kinds.end()) {
        events.send(ui_event::Log{"The test card needs OBS's text and color sources."});
        return;
    }
    // The job owns copies of the strings and holds the client itself, because `kinds` and its
    // iterators are gone by the time it runs.
    queue_scene_job({[client, events, caption = std::move(caption), text_kind = text->second,
                      colour_kind = colour->second]() -> asio::awaitable<void> {
                         for (auto& outcome : co_await build_test_scene_pair(*client, caption, text_kind, colour_kind))
                             if (outcome.failure) events.send(ui_event::Log{std::move(*outcome.failure)});
                     },
                     options().scene_job_limit});
}

}  // namespace obs
