// Scrolling words from files of the show's Library: a ChordPro song and a plain text put into the
// show's folder are listed after Rescan, and the song's words come into the words box.
#include "road/layout_steps.h"
#include "road/road_steps.h"

#include <fstream>

using namespace road;
using test_support::eventually;

TEST(OperatorsRoad, ScrollingWordsFromAChordProFile) {
    Road road;
    ASSERT_NO_FATAL_FAILURE(kind_in_main(road, "Scrolling text"));
    auto& w = road.window();
    const auto folder = library_folder(road);
    fs::create_directories(folder);
    std::ofstream(folder / "amazing grace.cho") << "{title: Amazing Grace}\n[G]Amazing [C]grace, how [G]sweet the sound\n";
    std::ofstream(folder / "welcome notes.txt") << "Welcome, everyone\n";
    ASSERT_NO_FATAL_FAILURE(rescan_library(road));
    for (const std::string name : {"amazing grace", "welcome notes"})
        ROAD_STEP(road, name + " listed", w.wait_for(of_kind(name, "row", "picture_editors"), 20s).has_value(),
                  "the Library does not list " + name + " after Rescan; drawn:\n" + test_support::describe_widgets(w.widgets(), 200));
    w.screenshot(test_support::built_program("road-words-files-listed.png"));
    ROAD_STEP(road, "its Properties", w.click(item("⚙ Properties", "picture_editors")), w.last_error());
    ROAD_STEP(road, "edit its text", w.click(item("🅰 Edit text…", "picture_editors")), w.last_error());
    ROAD_STEP(road, "from a file", w.click(item("📄 From a file…", "picture_editors")), w.last_error());
    WidgetQuery song = item("amazing grace", "Popup");
    song.prefix = true;
    ROAD_STEP(road, "the song offered", w.wait_for(song, 10s).has_value(),
              "From a file… does not offer the song; drawn:\n" + test_support::describe_widgets(w.widgets(), 200));
    ROAD_STEP(road, "pick the song", w.click(song), w.last_error());
    ROAD_STEP(road, "the song's words in the box", eventually([&] {
                  const auto field = w.find(of_kind("text_words", "field", "picture_editors"));
                  return field && field->value.find("[G]Amazing [C]grace") != std::string::npos;
              }, 10s),
              "the words box does not hold the song");
    w.screenshot(test_support::built_program("road-words-from-a-song.png"));
}

// A video chosen with Browse… from elsewhere plays from where it is; the window says it is not in
// the show's Library, 📥 copies it in and the Library lists it. The Library, showing a video
// shot's kind only, says how many files of other kinds it leaves out of view.
TEST(OperatorsRoad, BrowsedFileIntoTheLibrary) {
    Road road;
    const auto folder = library_folder(road);
    fs::create_directories(folder);
    library_test::make_picture(folder / "other kind.png", 320, 180);
    std::string input;
    ASSERT_NO_FATAL_FAILURE(video_in_main(road, "from elsewhere.mp4", 4, input));
    auto& w = road.window();
    ROAD_STEP(road, "its Source tab", w.click(item("📂 Source", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the window says it is not in the Library",
              w.wait_for(of_kind("Not in this show's Library yet: 📥 copies it in.", "text", "picture_editors"), 20s).has_value(),
              "nothing says the browsed file is outside the show's Library");
    w.screenshot(test_support::built_program("road-browsed-outside.png"));
    ROAD_STEP(road, "copy it in", w.click(item("📥", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the Library", w.click(item("📚 Library", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the video listed", w.wait_for(of_kind("from elsewhere", "row", "picture_editors"), 30s).has_value(),
              "the Library does not list the browsed video; drawn:\n" + test_support::describe_widgets(w.widgets(), 200));
    ROAD_STEP(road, "copied into the show's folder", fs::exists(folder / "from elsewhere.mp4"),
              "no copy in " + folder.string());
    ROAD_STEP(road, "the hidden picture counted",
              w.wait_for(of_kind("· 1 other file hidden", "text", "picture_editors"), 20s).has_value(),
              "the Library's video-only row does not say a picture is out of view");
    w.screenshot(test_support::built_program("road-library-kind-row.png"));
}
