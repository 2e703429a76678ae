// The second road: a new show's Main box filled from the file chooser with a video, its size
// changed and a title with typed words added to the layout and its words edited, each seen in
// Korvane's own OBS and in its pictures; then saved, quit and opened again, with OBS holding them
// again.
#include "road/cue_steps.h"
#include "road/layout_steps.h"
#include "road/obs_inputs.h"
#include "road/road_steps.h"

#include "support/media_fixtures.h"

#include <algorithm>
#include <optional>
#include <tuple>

using namespace road;
using test_support::eventually;

namespace {

// What differs between two saved shows in their shots (each shot's place, name, kind and words),
// their layouts' parts and their cues; empty when nothing does.
std::string show_difference(const nlohmann::json& before, const nlohmann::json& after) {
    const auto shots = [](const nlohmann::json& show) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& layer : show["content"].value("layers", nlohmann::json::array()))
            for (const auto& shot : layer.value("shots", nlohmann::json::array()))
                out.push_back({layer.value("name", ""), shot.value("name", ""), shot.value("source_type", ""),
                               shot.value("source_ref", "").substr(0, 200), shot.value("source_ref", "").size()});
        return out;
    };
    std::string text;
    for (const auto& [what, a, b] : {std::tuple{"shots", shots(before), shots(after)},
                                     std::tuple{"layouts", before["content"]["layout_shots"], after["content"]["layout_shots"]},
                                     std::tuple{"cues", before["content"]["cue_lists"], after["content"]["cue_lists"]}})
        if (a != b) text += fmt::format("{}: {} before, {} after\n", what, a.dump(), b.dump());
    return text;
}

}  // namespace

TEST(OperatorsRoad, MakesShotsOfEachKind) {
    Road road;
    const auto media = road.home() / "From the camera";
    fs::create_directories(media);
    const auto clip = media / "test video.mp4";
    library_test::make_clip(clip, 640, 360, 4);
    road.start();
    auto& w = road.window();
    ASSERT_NO_FATAL_FAILURE(full_screen_layout(road));
    ROAD_STEP(road, "a video in Main", w.click(item("Video", "Popup")), w.last_error());

    // The Main box: a video chosen in the desktop's file chooser.
    ROAD_STEP(road, "browse for the video", w.click(item("📂 Browse…", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the file chooser", w.answer_file_chooser("Choose a file", clip), w.last_error());
    std::optional<nlohmann::json> video;
    ROAD_STEP(road, "the video in OBS",
              eventually([&] { return (video = input_playing(road, "test video.mp4")).has_value(); },
                         60s),
              "OBS has no media input playing the chosen file; its inputs:" + described_inputs(road));
    EXPECT_EQ((*video)["kind"], "ffmpeg_source") << "the video is not played by a media input";
    const std::string video_input = (*video)["name"];
    // OBS's picture of it is one of the file's own frames.
    double off_by = 255;
    ROAD_STEP(road, "the video's pictures in OBS",
              eventually([&] { return (off_by = distance_to_clip(road, video_input, clip)) < 20; }, 30s),
              "OBS's picture of the video input is none of the file's frames (off by " + std::to_string(off_by) +
                  " of 255 from the closest)");

    // Its size: one click of − in Look (a full-screen box can't grow) changes where OBS draws it.
    nlohmann::json before;
    ROAD_STEP(road, "the video placed",
              eventually([&] { return !(before = transforms_of(road, video_input)).empty(); }, 30s),
              "no scene of OBS shows the video");
    ROAD_STEP(road, "size −", w.click(of_kind("−", "button", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the new size in OBS", eventually([&] { return transforms_of(road, video_input) != before; }, 20s),
              "the size click left the video's place in OBS as it was");

    // Its crop, in the PiP tab's box editor: the crop's left edge dragged inwards reaches OBS once
    // the tab's boxes are written back.
    ROAD_STEP(road, "the PiP tab", w.click(item("PiP", "picture_editors")), w.last_error());
    ROAD_STEP(road, "place, crop and mask", w.click(item("▭ Place · Crop · Mask", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the crop tool", w.click(item("✂ Crop", "picture_editors")), w.last_error());
    ROAD_STEP(road, "drag the crop's left edge", w.drag(of_kind("pip_crop/cl", "handle", "picture_editors"), 40, 0),
              w.last_error());
    ROAD_STEP(road, "apply the crop", w.click(item("✅ Apply All", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the crop in OBS", eventually([&] {
                  for (const auto& t : transforms_of(road, video_input))
                      if (t.value("cropLeft", 0) > 0) return true;
                  return false;
              }, 20s),
              "no item of the video in OBS is cropped at its left: " + transforms_of(road, video_input).dump());

    // A title whose words are typed in Properties.
    ROAD_STEP(road, "add a title", add_part(road, "Title"), w.last_error());
    ROAD_STEP(road, "edit its text", w.click(item("🅰 Edit text…", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the words field", w.click(of_kind("text_words", "field", "picture_editors")), w.last_error());
    w.type("Good evening");
    ROAD_STEP(road, "the words typed",
              field_holds(road, of_kind("text_words", "field", "picture_editors"), "Good evening"),
              "the words field does not hold the typed words");
    ROAD_STEP(road, "leave the words", w.click(item("📚 Library", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the title in OBS",
              eventually([&] {
                  for (auto& input : all_inputs(road))
                      if (input["settings"].value("text", "") == "Good evening") return true;
                  return false;
              }, 30s),
              "no input of OBS shows the typed words");
    ROAD_STEP(road, "the words drawn in OBS", eventually([&] {
                  for (auto& input : all_inputs(road))
                      if (input["settings"].value("text", "") == "Good evening")
                          return source_picture_spread(road, input["name"]) > 0.02;
                  return false;
              }, 30s),
              "OBS's picture of the title shows no words");

    // The placed title's words edited again in the Text tab and applied: OBS's text takes them.
    ROAD_STEP(road, "the Text tab", w.click(item("🅰 Text", "picture_editors")), w.last_error());
    // The field takes the keys from the frame after its click on: a Ctrl+A that came before it
    // selected nothing, and the operator selects and types again.
    const auto words_field = of_kind("text_words", "field", "picture_editors");
    const auto typed_anew = [&] {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!w.click(words_field)) return false;
            w.key("ctrl+a");
            w.type("Good night");
            if (field_holds(road, words_field, "Good night", 5s)) return true;
        }
        return false;
    };
    ROAD_STEP(road, "the new words typed", typed_anew(),
              "the words field does not hold the new words: " + (w.find(words_field) ? w.find(words_field)->value : ""));
    ROAD_STEP(road, "apply the new words", w.click(item("✅ Apply", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the new words in OBS",
              eventually([&] {
                  bool new_words = false, old_words = false;
                  for (auto& input : all_inputs(road)) {
                      new_words = new_words || input["settings"].value("text", "") == "Good night";
                      old_words = old_words || input["settings"].value("text", "") == "Good evening";
                  }
                  return new_words && !old_words;
              }, 30s),
              "OBS's title does not hold the edited words:" + described_inputs(road));

    // The words left, the window's menus open again.
    ROAD_STEP(road, "the File menu after the words", file_menu(road, "💾 Save Show As…"), w.last_error());
    ROAD_STEP(road, "the Save As dialog", w.wait_for(item("Name", "Save Show As"), 20s).has_value(),
              "File › Save Show As… opened no dialog");

    // Saved, quit and opened again: the show's OBS, started anew, holds the video with its file and
    // crop, and the title with its words.
    w.type("Road Shots");
    w.key("Return");
    ROAD_STEP(road, "saved", eventually([&] {
                  const auto file = road.open_show_file();
                  return file && file->stem() == "Road Shots" && fs::exists(*file);
              }, 30s),
              "the show was never saved as Road Shots");

    // The cue on air, and words pasted into its title that OBS can't draw: Apply is refused, and
    // the show stays as it was through a TAKE and a save.
    const auto saved_before = road.show_on_disk();
    show_mode(road);
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(take_cue(road, "1 Cue 1"));
    ROAD_STEP(road, "build mode on air", w.click(of_kind("Build", "button", "top_panel")), w.last_error());
    ROAD_STEP(road, "the cue on air in Build", w.click(of_kind("1 Cue 1", "card")), w.last_error());
    ROAD_STEP(road, "the title's tile", w.click(of_kind("🔴 Good night", "part", "Build")), w.last_error());
    ROAD_STEP(road, "its Properties", properties_showing(road, item("🅰 Text", "picture_editors")),
              "Properties never showed the title's Text tab");
    ROAD_STEP(road, "its Text tab", w.click(item("🅰 Text", "picture_editors")), w.last_error());
    ROAD_STEP(road, "its words field", w.click(words_field), w.last_error());
    w.key("ctrl+a");
    const std::string too_long(1'048'579, 'x');
    ROAD_STEP(road, "paste over-long words", w.paste(too_long), w.last_error());
    ROAD_STEP(road, "the words pasted", eventually([&] {
                  const auto field = w.find(words_field);
                  return field && field->value.size() > 10'000;
              }, 30s),
              "the words field did not take the pasted words");
    const auto logged_before = road.log().size();
    ROAD_STEP(road, "apply them", w.click(item("✅ Apply", "picture_editors")), w.last_error());
    const std::string refusal = "not sent to OBS: these words are more than OBS can draw (1048579 characters; at "
                                "most 10000). Shorten them.";
    ROAD_STEP(road, "refused", eventually([&] { return road.log().find(refusal, logged_before) != std::string::npos; }, 30s),
              "the App never said the words were not sent:\n" + test_support::last_lines(road.log(), 20));
    EXPECT_NE(road.log().find("Title \"Good night\" " + refusal, logged_before), std::string::npos)
        << "the refusal names the title otherwise than its tile:\n" << test_support::last_lines(road.log(), 10);
    // The words stay the operator's, in the tab, to shorten; nothing came into the show or left it.
    EXPECT_FALSE(eventually([&] {
        const auto field = w.find(words_field);
        return !field || field->value.size() <= 10'000;
    }, 3s)) << "the Text tab let go of the refused words";
    if (w.find(item("✖ Cancel", "picture_editors"))) w.click(item("✖ Cancel", "picture_editors"));
    const auto after_refusal = [&] { return road.log().substr(logged_before); };
    show_mode(road);
    if (HasFatalFailure()) return;
    ROAD_STEP(road, "the cue to Preview again", w.click(of_kind("1 Cue 1", "card")), w.last_error());
    ROAD_STEP(road, "no shot waits for OBS", !w.wait_for_text("still being created in OBS", 3s),
              "a click on the cue says its shot is still being made");
    ROAD_STEP(road, "take it again", w.click(of_kind("⏺ TAKE", "button")), w.last_error());
    ROAD_STEP(road, "taken", !w.wait_for_text("still being created in OBS", 3s), "the TAKE waits for a shot being made");
    ROAD_STEP(road, "no shot made or removed",
              after_refusal().find("[released]") == std::string::npos && after_refusal().find("Removed") == std::string::npos,
              after_refusal());
    ROAD_STEP(road, "save after the refusal", file_menu(road, "💾 Save Show"), w.last_error());
    std::string differs;
    ROAD_STEP(road, "the show as it was", eventually([&] {
                  differs = show_difference(saved_before, road.show_on_disk());
                  return differs.empty();
              }, 20s),
              differs);
    ROAD_STEP(road, "the words still in OBS", eventually([&] {
                  for (auto& input : all_inputs(road))
                      if (input["settings"].value("text", "") == "Good night") return true;
                  return false;
              }, 10s),
              "OBS's title lost its words:" + described_inputs(road));

    const auto saved_shots = shot_names(road.show_on_disk());
    // Every shot as OBS holds it, and what each cue picks, in the file and as its card stages it
    // in OBS: the reopened show must bring each back the same.
    const auto shots_before = shots_in_obs(road);
    ASSERT_EQ(shots_before.size(), 2u) << shots_before.dump(1);
    const auto picks_before = cue_picks_on_disk(road.show_on_disk());
    ASSERT_FALSE(picks_before.empty()) << "the saved show has no cue";
    ASSERT_EQ(picks_before[0]["shots"].size(), 2u) << "the cue does not pick the video and the title: " << picks_before.dump();
    ASSERT_NO_FATAL_FAILURE(every_cue_stages(road, picks_before, "before quitting"));
    ROAD_STEP(road, "save and close", quit_saving_if_asked(road), w.last_error());
    ROAD_STEP(road, "quit", road.ended_within(60s), "Korvane did not end at Ctrl+Q");
    road.stop();
    road.start();
    connect(road);
    ROAD_STEP(road, "open the saved show", open_saved_show(road, "Road Shots"), w.last_error());
    put_away_preflight(road);
    ROAD_STEP(road, "build mode after reopening", w.click(of_kind("Build", "button", "top_panel")), w.last_error());
    ROAD_STEP(road, "the shots on disk", shot_names(road.show_on_disk()) == saved_shots,
              "the reopened show's file no longer names the shots it was saved with");
    std::string found;
    ROAD_STEP(road, "the video back in OBS", eventually([&] {
                  const auto input = input_playing(road, "test video.mp4");
                  if (!input) return false;
                  const auto placed = transforms_of(road, (*input)["name"]);
                  found = (*input)["kind"].dump() + " " + placed.dump();
                  return (*input)["kind"] == "ffmpeg_source" &&
                         std::ranges::any_of(placed, [](const auto& t) { return t.value("cropLeft", 0) > 0; });
              }, 60s),
              "OBS has no media input of the video cut at its left: " + found + described_inputs(road));
    ROAD_STEP(road, "the words back in OBS", eventually([&] {
                  for (auto& input : all_inputs(road))
                      if (input["settings"].value("text", "") == "Good night") return true;
                  return false;
              }, 60s),
              "no input of OBS shows the title's words after reopening:" + described_inputs(road));
    nlohmann::json shots_after;
    ROAD_STEP(road, "every shot back in OBS as it was", eventually([&] { return (shots_after = shots_in_obs(road)) == shots_before; }, 60s),
              "the reopened show's shots in OBS differ from those it was saved with:\n  before: " + shots_before.dump() +
                  "\n  after:  " + shots_after.dump());
    const auto picks_after = cue_picks_on_disk(road.show_on_disk());
    ROAD_STEP(road, "the cues' picks on disk", picks_after == picks_before,
              "the reopened show's cues pick other shots:\n  before: " + picks_before.dump() + "\n  after:  " + picks_after.dump());
    ASSERT_NO_FATAL_FAILURE(every_cue_stages(road, picks_before, "after reopening"));
    const auto reopened_video = input_playing(road, "test video.mp4");
    ASSERT_TRUE(reopened_video);
    EXPECT_TRUE(eventually([&] { return (off_by = distance_to_clip(road, (*reopened_video)["name"], clip)) < 20; }, 30s))
        << "the reopened video's picture in OBS is none of its file's frames (off by " << off_by << " of 255)";
}
