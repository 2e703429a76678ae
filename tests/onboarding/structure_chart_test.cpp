// The Show Structure chart and window: the chart's size from its layers, outputs and opened layer,
// the cutting of long texts, which layers it shows and the click that opens a layer's list; the
// hardware rows with missing devices first; the window's tabs and notes for a saved show.
#include "app/harness/panel_runner.h"
#include "app/show_structure/structure_chart.h"
#include "app/show_structure/structure_window.h"
#include "support/app_headless.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Builds a layer with numbered shots, so layer("A", 3) holds "A shot 1" to "A shot 3", and takes
// its detail text from those shots through shots_detail. The default role 3 counts as plain: the
// size table below shows an empty layer with it being dropped, while one with role 0 is kept.
app::StructureLayer layer(const std::string& name, std::size_t shots, std::uint32_t role = 3) {
    app::StructureLayer l;
    l.name = name;
    for (std::size_t i = 0; i < shots; ++i) l.shots.push_back(name + " shot " + std::to_string(i + 1));
    l.detail = app::shots_detail(l.shots);
    l.role = role;
    return l;
}

// Takes both lists by value and moves them in, so callers can pass temporaries. is_loaded is left
// at its default, so a test about a saved show has to clear it itself. Leaving outputs empty has
// its own effect: the chart then draws "Set when opened" in their place.
app::ShowStructure with_layers(std::vector<app::StructureLayer> layers, std::vector<std::string> outputs = {}) {
    app::ShowStructure s;
    s.show_line = "Demo";
    s.layout_line = "Solo";
    s.layers = std::move(layers);
    s.outputs = std::move(outputs);
    return s;
}

// Draws one frame of body and returns the labels it recorded. The recorder belongs to the caller,
// so items can still be looked up by id afterwards. Each call replaces the set of ids to press, so
// a press given to one frame doesn't repeat in the next one drawn with the same recorder.
std::vector<std::string> drawn_labels(const std::function<void()>& body, app::ui::Recorder& drawn,
                                      std::set<std::string> press = {}) {
    // Declared before the runner and therefore destroyed after it, so the headless setup outlasts
    // everything the runner does in this frame.
    app_test::Headless shared;
    PanelRunner runner(1200, 900, std::nullopt, false);
    drawn.press = std::move(press);
    runner.frame(body, drawn);
    return drawn.labels();
}

}  // namespace

// The expected sizes are written as the sums behind them. The width never falls below 560 in these
// cases; four outputs need four columns of 132, three gaps of 18 and 40 more, which is 622. One or
// two kept layers give the same height of 466, and opening the layer with three shots adds 75 to
// it.
TEST(StructureChart, ItsSizeFollowsTheLayersTheOutputsAndTheOpenedLayer) {
    const struct {
        app::ShowStructure structure;
        std::optional<std::size_t> marked;
        float w, h;
    } cases[] = {
        {with_layers({}), std::nullopt, 560, 310},
        {with_layers({layer("Empty plain", 0)}), std::nullopt, 560, 310},  // an empty plain layer is left out
        {with_layers({layer("Host", 0, 0)}), std::nullopt, 560, 466},      // a role keeps it
        {with_layers({layer("A", 3), layer("B", 1)}), 0, 560, 466 + 75},
        {with_layers({layer("A", 3), layer("B", 1)}), 1, 560, 466},  // one shot opens nothing
        {with_layers({layer("A", 1)}, {"Stream", "Record", "a", "b"}), std::nullopt, 3 * 18 + 4 * 132 + 40, 466},
    };
    // The layer count is streamed into both messages as a hint to the failing row; rows with equal
    // counts have to be told apart by the expected size.
    for (const auto& c : cases) {
        const ImVec2 size = app::structure_chart_size(c.structure, c.marked);
        EXPECT_FLOAT_EQ(size.x, c.w) << c.structure.layers.size();
        EXPECT_FLOAT_EQ(size.y, c.h) << c.structure.layers.size();
    }
    // Eleven layers are more than the chart gives columns to. The width stops at eight columns, 7
    // * 18 + 8 * 132 + 40 = 1222, and the remaining 11 - 8 = 3 layers become the "+3 more" label.
    std::vector<app::StructureLayer> eleven;
    for (int i = 0; i < 11; ++i) eleven.push_back(layer("L" + std::to_string(i), 1));
    EXPECT_FLOAT_EQ(app::structure_chart_size(with_layers(eleven), std::nullopt).x, 7 * 18 + 8 * 132 + 40);
    app::ui::Recorder drawn;
    const auto labels = drawn_labels(
        [&] {
            std::optional<std::size_t> toggle;
            app::structure_chart(with_layers(eleven), std::nullopt, toggle);
        },
        drawn);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "+3 more"), labels.end());
    // with_layers was called without outputs, which is what brings up this placeholder.
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Set when opened"), labels.end()) << "a saved show's output";
}

// The limit includes the ellipsis: with 15, fourteen characters of the name stay and "…" is the
// fifteenth. A text within the limit comes back unchanged.
TEST(StructureChart, LongTextsAreCutWithAnEllipsis) {
    EXPECT_EQ(app::elide_chars("Short", 15), "Short");
    EXPECT_EQ(app::elide_chars("A layer name that is long", 15), "A layer name t…");
    // Seven letters and the ellipsis make 8, although four of those letters take two bytes each in
    // UTF-8. Cutting by bytes would keep fewer letters and could split one in half.
    EXPECT_EQ(app::elide_chars("Ünïcödé names count characters", 8), "Ünïcödé…");
}

// The chart doesn't open a layer itself. A click puts the layer's index into toggle, and the
// caller passes the opened layer back in on a later frame, which this test does by hand.
TEST(StructureChart, ALayerOfSeveralShotsOpensAndClosesByAClick) {
    const auto structure = with_layers({layer("Cameras", 3), layer("Logo", 1)});
    app::ui::Recorder drawn;
    std::optional<std::size_t> toggle;
    // "structure-stack0" is the id of the first layer's stack; pressing it in this frame is what
    // fills toggle.
    auto labels = drawn_labels([&] { app::structure_chart(structure, std::nullopt, toggle); }, drawn, {"structure-stack0"});
    EXPECT_EQ(toggle, 0u);
    const auto* stack = drawn.find("structure-stack0");
    // Must be an ASSERT, because the next line dereferences the pointer.
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->hover, "3 shots in this layer — one is live at a time. Click to list them.");
    EXPECT_FALSE(drawn.find("structure-stack1")) << "a layer with one shot does not react";
    toggle.reset();
    // Passing 0 marks the first layer as opened, which turns the hover text from listing the shots
    // to closing them. Nothing is pressed in this frame.
    drawn_labels([&] { app::structure_chart(structure, 0, toggle); }, drawn);
    EXPECT_EQ(drawn.find("structure-stack0")->hover, "3 shots in this layer — one is live at a time. Click to close.");
}

TEST(StructureWindow, TheHardwareRowsPutWhatThisComputerLacksFirstAndMatchByIdAlone) {
    // The label is built before name is moved into device_name; the other way round it would be
    // built from a moved-from string.
    auto device = [](std::string id, std::string name, bool mic) {
        hardware::ShowDevice d;
        d.device_id = std::move(id);
        d.label = name + " shot";
        d.device_name = std::move(name);
        d.is_mic = mic;
        return d;
    };
    // One device for each outcome: a camera found by its id, a camera in neither list, and a
    // microphone whose name is known here under a different id.
    const std::vector<hardware::ShowDevice> devices{device("/dev/video0", "Studio Cam", false),
                                                    device("mac-cam-id", "FaceTime HD", false),
                                                    device("alsa.usb", "USB Mic", true)};
    // An engaged optional means that this computer's list is known, even if short. std::nullopt,
    // used further down, means that it isn't known yet, and the rows then wait instead of counting
    // as missing.
    const std::optional<std::vector<app::NamedDevice>> cameras{{{"Studio Cam", "/dev/video0"}}};
    const std::optional<std::vector<app::NamedDevice>> mics{{{"USB Mic", "alsa.other"}}};
    using State = app::DeviceOnComputer::State;
    // Missing rows move to the front but keep the show's order among themselves, so Studio Cam,
    // FaceTime HD, USB Mic becomes FaceTime HD, USB Mic, Studio Cam.
    auto rows = app::hardware_rows(devices, cameras, mics);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].device.device_name, "FaceTime HD");
    EXPECT_EQ(rows[0].here.state, State::Missing);
    EXPECT_EQ(rows[1].device.device_id, "alsa.usb");
    EXPECT_EQ(rows[1].here.state, State::Missing) << "a device of the same name under another id is another device";
    EXPECT_EQ(rows[2].here.state, State::Matched);
    EXPECT_EQ(rows[2].here.name, "Studio Cam");
    // Before this computer's lists are known nothing counts as missing and the show's order stays.
    rows = app::hardware_rows(devices, std::nullopt, std::nullopt);
    EXPECT_EQ(rows[0].device.device_name, "Studio Cam");
    EXPECT_EQ(rows[1].here.state, State::Waiting);
}

// The chosen tab lives in the caller's hardware flag, which the window body reads and changes. The
// frames therefore build on each other: the first draws the chart tab, the second presses the
// other tab, and the third draws what that press selected.
TEST(StructureWindow, ASavedShowSaysSoOnBothTabsAndTheStrandedRowCounts) {
    auto saved = with_layers({layer("A", 1)});
    saved.is_loaded = false;
    bool hardware = false;
    app::ui::Recorder drawn;
    app::StructureRequests requests;
    auto labels = drawn_labels([&] { app::structure_window_body(saved, {}, hardware, std::nullopt, 0, requests); }, drawn);
    EXPECT_NE(std::find(labels.begin(), labels.end(),
                        "This is the saved show, not what's loaded — open it to see its media and what's live."),
              labels.end());
    EXPECT_EQ(std::find(labels.begin(), labels.end(), "On air"), labels.end()) << "no legend for a saved show";
    // This frame is drawn for its press alone; the hardware tab's note is looked for in the next
    // frame, when the flag is true from the start.
    drawn_labels([&] { app::structure_window_body(saved, {}, hardware, std::nullopt, 0, requests); }, drawn, {"🔌 Hardware"});
    EXPECT_TRUE(hardware);
    labels = drawn_labels([&] { app::structure_window_body(saved, {}, hardware, std::nullopt, 0, requests); }, drawn);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Open this show to see its cameras and microphones here."),
              labels.end());

    EXPECT_EQ(app::stranded_label(1), "1 stranded overlay layer from an older bug");
    EXPECT_EQ(app::stranded_label(3), "3 stranded overlay layers from an older bug");
    auto loaded = with_layers({layer("A", 1)}, {"No outputs"});
    // The press above left the flag on the hardware tab, so it is put back before the chart of the
    // loaded show is drawn.
    hardware = false;
    // With 3 stranded layers the body offers "Clear them". Pressing it sets a flag in requests,
    // leaving the clearing itself to the caller.
    drawn_labels([&] { app::structure_window_body(loaded, {}, hardware, std::nullopt, 3, requests); }, drawn, {"Clear them"});
    EXPECT_TRUE(requests.clear_stranded);
    EXPECT_TRUE(drawn.has("On air"));
}
