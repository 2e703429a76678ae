// The third road: a show's layout filled with the other kinds of shot, each chosen as an operator
// would and each seen in Korvane's own OBS: a picture (a video offered as one is refused), the
// picture copied into the Library, a lower third with typed words, a slide show of four pictures
// dropped on the window, a screen capture of the X screen and a web page served on this machine.
#include "road/layout_steps.h"
#include "road/obs_inputs.h"
#include "road/road_steps.h"

#include "support/http_serving.h"
#include "support/media_fixtures.h"
#include "support/x11_windows.h"

#include <httplib.h>

#include <atomic>
#include <optional>
#include <thread>

using namespace road;
using test_support::eventually;

namespace {

// A page on 127.0.0.1 that paints itself one colour, counting its visits.
class PageServer {
public:
    PageServer() {
        server_.Get("/page.html", [this](const httplib::Request&, httplib::Response& res) {
            ++served_;
            res.set_content("<html><body style='margin:0;background:#2a9d8f'><h1>On the road</h1></body></html>",
                            "text/html");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = test_support::serve_in_background(server_);
    }
    ~PageServer() {
        server_.stop();
        thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/page.html"; }
    int served() const { return served_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<int> served_{0};
};

// The labels of the layout's tiles, for a failure's message.
std::string tile_labels(const test_support::RealWindow& w) {
    std::string labels;
    for (const auto& drawn : w.widgets())
        if (drawn.kind == "part") labels += "\n  " + drawn.label;
    return labels;
}

}  // namespace

TEST(OperatorsRoad, MakesStillsCapturesAndPages) {
    Road road;
    const auto media = road.home() / "For the show";
    fs::create_directories(media);
    const auto clip = media / "not a picture.mp4";
    library_test::make_clip(clip, 320, 180, 2);
    const auto picture = media / "station card.png";
    library_test::make_picture(picture, 640, 360);
    PageServer page;
    road.start();
    auto& w = road.window();
    ASSERT_NO_FATAL_FAILURE(full_screen_layout(road));
    ROAD_STEP(road, "an image in Main", w.click(item("Image or color", "Popup")), w.last_error());

    // A video offered to the picture is refused, with a word on why, and OBS shows no image of it.
    ROAD_STEP(road, "browse for a picture", w.click(item("📂 Browse…", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the file chooser", w.answer_file_chooser("Choose a file", clip), w.last_error());
    ROAD_STEP(road, "the video refused", w.wait_for_text("not a picture.mp4 is not a picture", 20s),
              "no word that the video is not a picture");
    EXPECT_FALSE(input_with(road, "image_source", "not a picture.mp4")) << described_inputs(road);

    // The picture itself.
    ROAD_STEP(road, "browse again", w.click(item("📂 Browse…", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the file chooser again", w.answer_file_chooser("Choose a file", picture), w.last_error());
    std::optional<nlohmann::json> shown;
    ROAD_STEP(road, "the picture in OBS",
              eventually([&] { return (shown = input_with(road, "image_source", "station card.png")).has_value(); }, 60s),
              "OBS has no image input of the chosen picture; its inputs:" + described_inputs(road));
    const std::string picture_input = (*shown)["name"];

    // Into the Library: 📥 copies the shot's file into the show's Media Library, which lists it.
    ROAD_STEP(road, "the picture's Source tab", w.click(item("📂 Source", "picture_editors")), w.last_error());
    ROAD_STEP(road, "add it to the Library", w.click(item("📥", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the copy in the Library folder",
              eventually([&] { return fs::exists(library_folder(road) / "station card.png"); }, 20s),
              "no copy of the picture in " + library_folder(road).string());
    // The shot shows the copy now, in OBS too.
    const auto copy = (library_folder(road) / "station card.png").string();
    const auto shown_file = [&] {
        return road.obs().call("GetInputSettings", {{"inputName", picture_input}})["inputSettings"].value("file", "");
    };
    ROAD_STEP(road, "OBS shows the copy", eventually([&] { return shown_file() == copy; }, 20s),
              "the picture's input in OBS shows " + shown_file() + ", not the Library's copy " + copy);
    ROAD_STEP(road, "the Library tab", w.click(item("📚 Library", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the picture listed", w.wait_for(of_kind("station card", "row", "picture_editors"), 20s).has_value(),
              "the Library does not list the copied picture");

    // A slide show of four pictures dropped on the window from a file manager (a real XDND drop),
    // copied into the Library and ticked there.
    std::vector<fs::path> slides;
    for (int n = 1; n <= 4; ++n) {
        slides.push_back(media / ("slide " + std::to_string(n) + ".png"));
        library_test::make_picture(slides.back(), 320 + 40 * n, 180);
    }
    std::string refused;
    ROAD_STEP(road, "drop the slides on the window",
              (refused = test_support::drop_files(w.display(), *road.korvane_pid(), slides, 640, 400)).empty(), refused);
    ROAD_STEP(road, "the slides copied into the Library", eventually([&] {
                  return std::ranges::all_of(slides, [&](const fs::path& slide) {
                      return fs::exists(library_folder(road) / slide.filename());
                  });
              }, 30s),
              "the dropped pictures are not all in " + library_folder(road).string());
    ROAD_STEP(road, "the slides listed", w.wait_for(of_kind("slide 4", "row", "picture_editors"), 20s).has_value(),
              "the Library does not list the dropped pictures");
    ROAD_STEP(road, "add a slide show", add_part(road, "Slide show"), w.last_error());
    ROAD_STEP(road, "back to the Library", w.click(item("📚 Library", "picture_editors")), w.last_error());
    ASSERT_NO_FATAL_FAILURE(tick_each(road, {"slide 1", "slide 2", "slide 3", "slide 4"}));
    ROAD_STEP(road, "add the ticked pictures", w.click(item("✚ Add 4 ticked to the slideshow", "picture_editors")),
              w.last_error());
    ROAD_STEP(road, "the slides in the slide show", w.wait_for_text("4 slides now", 10s), "no word of four slides");
    ROAD_STEP(road, "the slide show's Properties", w.click(item("⚙ Properties", "picture_editors")), w.last_error());
    ROAD_STEP(road, "create the slide show", w.click(item("✅ Create Shot", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the slide show in OBS",
              eventually([&] { return input_with(road, "image_source", "slide 1.png").has_value(); }, 60s),
              "OBS shows no slide of the slide show; its inputs:" + described_inputs(road));
    // Run in Preview, each slide comes up in OBS in its turn.
    ROAD_STEP(road, "the slide show's Source tab", w.click(item("📂 Source", "picture_editors")), w.last_error());
    ROAD_STEP(road, "run it in Preview", w.click(item("▶ Run in Preview", "picture_editors")), w.last_error());
    for (int n = 2; n <= 4; ++n) {
        const std::string slide = "slide " + std::to_string(n) + ".png";
        ROAD_STEP(road, slide + " in OBS",
                  eventually([&] { return input_with(road, "image_source", slide).has_value(); }, 60s),
                  "OBS never showed " + slide + " of the running slide show; its inputs:" + described_inputs(road));
    }

    // A lower third: its words typed, then its background chosen at once (the last letters typed
    // still reach the words, not the click).
    ROAD_STEP(road, "add a lower third", add_part(road, "Lower third"), w.last_error());
    ROAD_STEP(road, "its words field", w.click(of_kind("Text:", "field", "picture_editors")), w.last_error());
    w.type("Jane Doe, presenter");
    ROAD_STEP(road, "browse for its background", w.click(item("📂 Browse…", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the background chosen", w.answer_file_chooser("Choose a file", picture), w.last_error());
    ROAD_STEP(road, "the lower third in OBS", eventually([&] {
                  for (auto& input : inputs_of_kind(road, "text_ft2_source_v2"))
                      if (input["settings"].value("text", "") == "Jane Doe, presenter") return true;
                  return false;
              }, 60s),
              "no text input of OBS holds the typed words; its inputs:" + described_inputs(road));
    // Its tile is known by its words, not by its background's file.
    ROAD_STEP(road, "the lower third's tile", eventually([&] {
                  for (const auto& drawn : w.widgets())
                      if (drawn.kind == "part" && drawn.label.ends_with(" Jane Doe, presenter")) return true;
                  return false;
              }, 10s),
              "no tile is named by the lower third's words; the tiles:" + tile_labels(w));

    // A screen capture of the X screen, chosen in the display list. The list is the plugin's: the
    // App's own way to read it makes a probe input in OBS.
    auto inputs_made = road.obs_events(1 << 3);  // OBS's Inputs events
    ROAD_STEP(road, "add a screen capture", add_part(road, "Screen capture"), w.last_error());
    ROAD_STEP(road, "the display list", w.click(of_kind("draft_capture_target", "combo", "picture_editors"), 1, 60s),
              w.last_error());
    WidgetQuery screen = item("Screen ", "Combo_00");
    screen.prefix = true;
    ROAD_STEP(road, "the screen", w.click(screen), w.last_error());
    std::string probes;
    while (auto made = inputs_made->wait_event("InputCreated", 1s)) {
        const std::string name = (*made)["eventData"].value("inputName", "");
        if (name.starts_with("__probe_")) probes += " " + name;
    }
    ROAD_STEP(road, "the plugin's display list", probes.empty(),
              "the display list came from the App's own probe input, not the plugin:" + probes);
    ROAD_STEP(road, "create the capture", w.click(item("✅ Create Shot", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the capture in OBS", eventually([&] {
                  for (auto& input : inputs_of_kind(road, "xshm_input"))
                      if (input["settings"].value("screen", -1) == 0 && !input["settings"].contains("server")) return true;
                  return false;
              }, 60s),
              "OBS has no capture of screen 0; its inputs:" + described_inputs(road));

    // A web page served on this machine.
    ROAD_STEP(road, "add a part for the page", add_part(road, "Image or color"), w.last_error());
    ROAD_STEP(road, "its kind", w.click(of_kind("draft_type_combo", "combo", "picture_editors")), w.last_error());
    ROAD_STEP(road, "a web page", w.click(item("Guest / Web Page", "Combo_00")), w.last_error());
    ROAD_STEP(road, "its address field", w.click(of_kind("Page URL:", "field", "picture_editors")), w.last_error());
    w.type(page.address());
    ROAD_STEP(road, "create the page", w.click(item("✅ Create Shot", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the page loaded", eventually([&] { return page.served() > 0; }, 60s),
              "nothing asked for the page; its inputs:" + described_inputs(road));
    ROAD_STEP(road, "the page in OBS", eventually([&] {
                  return !inputs_of_kind(road, "browser_source").empty() || std::ranges::any_of(inputs_of_kind(road, "xshm_input"), [](auto& input) {
                      return input["settings"].contains("server");
                  });
              }, 60s),
              "OBS shows no page; its inputs:" + described_inputs(road));
    ROAD_STEP(road, "the page made", eventually([&] { return !w.find_text("Still creating"); }, 30s),
              "a tile still says it is being made");
    EXPECT_FALSE(w.find_text("does not support audio")) << "sound was set on an input that has none";
}

// A picture of the Library put into the layout's empty Main box, picked first and placed with a
// click on the box: the box's own shot shows it, in OBS too, and the status line says so.
TEST(OperatorsRoad, PutsALibraryPictureIntoALayoutBox) {
    Road road;
    fs::create_directories(library_folder(road));
    const auto picture = library_folder(road) / "station card.png";
    library_test::make_picture(picture, 640, 360);
    road.start();
    auto& w = road.window();
    ASSERT_NO_FATAL_FAILURE(full_screen_layout(road));
    // The layout offers its Main box's kinds at once; the box is to take a file instead.
    ROAD_STEP(road, "main's kinds", w.wait_for(of_kind("Video", "selectable", "Popup"), 20s), "no kinds offered for Main");
    w.key("Escape");
    ROAD_STEP(road, "main's kinds put away", w.wait_gone(of_kind("Video", "selectable", "Popup"), 10s),
              "Escape left the kinds' menu up");
    // The tile's label leads with its state, which changes as the box's shot is made: it is
    // looked up by the box's name each time.
    std::string main_tile;
    const auto find_main_tile = [&] {
        main_tile.clear();
        for (const auto& drawn : w.widgets())
            if (drawn.kind == "part" && drawn.label.ends_with(" Main")) main_tile = drawn.label;
        return !main_tile.empty();
    };
    ROAD_STEP(road, "the Main box's tile", eventually(find_main_tile, 20s),
              "no tile for the Main box; the tiles:" + tile_labels(w));

    ROAD_STEP(road, "the Library", w.click(item("📚 Library", "picture_editors")), w.last_error());
    ROAD_STEP(road, "rescan", w.click(item("🔄 Rescan", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the picture", w.click(of_kind("station card", "row", "picture_editors")), w.last_error());
    // With nothing selected the picked file waits in Properties for where it goes.
    ROAD_STEP(road, "its Properties", w.click(item("⚙ Properties", "picture_editors")), w.last_error());
    ROAD_STEP(road, "use it in a shot", w.click(item("Use in shot…", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the pick waits", w.wait_for_text("station card: click", 20s),
              "no word on where the pick goes");
    ROAD_STEP(road, "the Main box's tile now", eventually(find_main_tile, 20s),
              "no tile for the Main box; the tiles:" + tile_labels(w));
    ROAD_STEP(road, "into the Main box", w.click(of_kind(main_tile, "part")), w.last_error());
    ROAD_STEP(road, "the status line", w.wait_for_text("Main now shows station card.", 20s),
              "no word that Main shows the picture");
    std::optional<nlohmann::json> shown;
    ROAD_STEP(road, "the picture in OBS",
              eventually([&] { return (shown = input_with(road, "image_source", "station card.png")).has_value(); }, 60s),
              "OBS has no image input of the picture; its inputs:" + described_inputs(road));
    const std::string input = (*shown)["name"];
    EXPECT_EQ(road.obs().call("GetInputSettings", {{"inputName", input}})["inputSettings"].value("file", ""),
              picture.string());
    EXPECT_TRUE(w.wait_gone(of_kind("Choose… ▾", "chip", "Build"), 10s)) << "the filled box still asks what it is for";
}
