// The open show's own checks over small shows: files, microphones counted once per input,
// levels, Monitor Only on Program and in Preview, the buses at the floor, guest layers and the
// guest room rows.
#include "app/onboarding/preshow_checks.h"
#include "app/show/edited_copies.h"

#include "app/show/show_model.h"
#include "show_format/show_format.h"
#include "show_model/fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

namespace cs = app::check_state;
using show::SourceType;
using namespace std::chrono_literals;

// A show small enough for one case: the model, the facts gathered outside it and a saved format.
// The model is built from obs and services, and members are built in the order they are declared,
// so those two have to stay above it.
struct SmallShow {
    testing_support::RecordingShotObs obs;
    show_model_test::RecordingServices services;
    app::ShowModel model{obs, services};
    app::PreshowFacts facts;
    show_format::ShowFormat format;

    SmallShow() {
        model.set_layers(app::ShowModel::default_layers());
        // The cases use rows 0 to 5, and add() looks its row up with at(), which throws when the
        // row doesn't exist.
        model.ensure_layer_count(6);
    }
    const app::Shot& add(std::size_t row, const std::string& name, SourceType kind, const std::string& source = "") {
        model.add_shot(row, app::Shot::make(name, kind, source));
        return model.layers.at(row).shots.back();
    }
    // An Audio shot can be a sound file or a live microphone; the capture mode set here makes it a
    // microphone. That is why "Desk" isn't counted among the files in the first case, though
    // "Song" is of the same kind.
    const app::Shot& mic(std::size_t row, const std::string& name, const std::string& device) {
        const app::Shot& shot = add(row, name, SourceType::Audio, device);
        app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) {
            edited.audio_capture_mode = show::AudioCaptureMode::MicInput;
        });
        return *model.shot_by_id(shot.id);
    }
    const app::Shot& camera_with_mic(std::size_t row, const std::string& name, const std::string& device) {
        const app::Shot& shot = add(row, name, SourceType::Camera, "video-" + name);
        app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.mic_device = device; });
        // The input is named after the shot, so two cameras with different names get separate
        // inputs.
        app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.background_input_name = name + " mic"; });
        return *model.shot_by_id(shot.id);
    }
    // The shot edited as given; the model's shot afterwards.
    template <class Change>
    const app::Shot& change(const app::Shot& shot, Change&& edit) {
        // The id is copied out before the edit, so the lookup afterwards doesn't depend on what
        // the reference points at by then.
        const auto id = shot.id;
        app::edit_shot_copy(model, id, std::forward<Change>(edit));
        return *model.shot_by_id(id);
    }
    void on_program(std::size_t row, const app::Shot& shot) { model.put_on_program(row, shot.id); }
    void in_preview(std::size_t row, const app::Shot& shot) { model.put_in_preview(row, shot.id); }
    // The facts hold a pointer, not a copy, so changes made to the format after this call count as
    // well. Until it is called, the show has no format and the layers row is left out.
    void use_format() { facts.format = &format; }
};

// Missing files reach the checks through the facts. The paths in the cases needn't exist on disk:
// a shot on /m/a.mp4 counts as found as long as it isn't in this list.
app::MissingMedia gone(std::string shot, std::string path) {
    app::MissingMedia entry;
    entry.shot_name = std::move(shot);
    entry.path = std::move(path);
    return entry;
}

// The row of this title as "ICON DETAIL", or "absent".
std::string preshow_row_text(const std::vector<app::StatusCheck>& rows, const std::string& title) {
    for (const auto& row : rows)
        if (row.title == title) return std::string(app::check_icon(row.state)) + " " + app::check_detail(row.state);
    // A row that isn't there has to differ from a row with nothing to add, which reads as its icon
    // and a space, such as "✓ ".
    return "absent";
}

// These must match the rows' titles to the letter. A title that doesn't match reads as "absent",
// and the cases that expect a text then fail.
constexpr const char* mics = "Microphones connected";
constexpr const char* levels = "Sound levels";
constexpr const char* on_air = "On-air audio reaches the stream";
constexpr const char* staged = "Staged audio will reach the stream";
constexpr const char* buses = "Program Out and Preview Out are up";
constexpr const char* layers = "Layers match the show";
constexpr const char* room = "Guest room set";
constexpr const char* director = "Director answering";

// Both endings follow straight after the names of the shots, so they begin with the space and dash
// that separate the two.
const std::string not_connected_tail =
    " — OBS doesn't list this microphone now, so it records and streams no sound. Plug it in, or pick it again in "
    "the shot's 🔊 tab.";
const std::string not_levelled_tail =
    " — Tools › Level the show's sound, one at a time, while each plays or someone speaks. Until then it plays at "
    "whatever its device sends.";

}  // namespace

TEST(PreshowChecks, AShowWithoutShots) {
    SmallShow show;
    const auto rows = app::preshow_rows(show.model, show.facts);
    std::vector<std::string> titles;
    for (const auto& row : rows) titles.push_back(row.title);
    // The whole list is compared, so a row too many, one missing or a changed order all fail.
    EXPECT_EQ(titles, (std::vector<std::string>{"Media files resolve", on_air, staged, buses}))
        << "no device list, no sounds, no format and no guests leave their rows out";
    // The media row stays even when there is nothing to count, unlike the microphone and level
    // rows.
    EXPECT_EQ(preshow_row_text(rows, "Media files resolve"), "✓ 0 files");
    EXPECT_EQ(preshow_row_text(rows, on_air), "✓ ");
    EXPECT_EQ(preshow_row_text(rows, buses), "✓ Program 0 dB · Preview 0 dB");
}

TEST(PreshowChecks, RowsOfSmallShows) {
    // Each case arranges a show and names only the rows it is about. Other rows may come out as
    // they like, so a new kind of row doesn't disturb the cases already here.
    struct Case {
        const char* name;
        std::function<void(SmallShow&)> arrange;
        std::map<std::string, std::string> expected;
    };
    const std::vector<Case> cases = {
        {"file shots count each shot, even on one file; a shot with no file yet does not count",
         [](SmallShow& s) {
             // Four shots count: both clips, the logo and the song. The microphone and the title
             // have no file, and the last video has an empty source.
             s.add(0, "Clip", SourceType::Video, "/m/a.mp4");
             s.add(0, "Clip again", SourceType::Video, "/m/a.mp4");
             s.add(1, "Logo", SourceType::Image, "/m/logo.png");
             s.add(2, "Song", SourceType::Audio, "/m/song.mp3");
             s.mic(2, "Desk", "mic-a");
             s.add(3, "Title", SourceType::Title);
             s.add(3, "No file yet", SourceType::Video);
         },
         {{"Media files resolve", "✓ 4 files"}}},
        {"one missing file is named, its shot and path in the tooltip",
         [](SmallShow& s) { s.facts.missing_media = {gone("Intro", "/m/intro.mov")}; },
         {{"Media files resolve", "✗ 1 missing · intro.mov — 1 shot points at a file that isn't here: Intro "
                                  "(/m/intro.mov). Put the file back, or pick it again in the shot."}}},
        {"a file two shots use is named once; past three names, how many more",
         [](SmallShow& s) {
             // The two numbers count different things. Five shots are missing their file, but two
             // of them share a.mp4, so there are four names: three are written out and "1 more"
             // stands for bed.wav. The longer text lists all five shots with their paths.
             s.facts.missing_media = {gone("Clip", "/m/a.mp4"), gone("Clip again", "/m/a.mp4"),
                                      gone("Logo", "/m/logo.png"), gone("Song", "/m/song.mp3"),
                                      gone("Bed", "/m/bed.wav")};
         },
         {{"Media files resolve", "✗ 5 missing · a.mp4, logo.png, song.mp3 and 1 more — 5 shots point at files "
                                  "that aren't here: Clip (/m/a.mp4); Clip again (/m/a.mp4); Logo (/m/logo.png); Song "
                                  "(/m/song.mp3); Bed (/m/bed.wav). Put the files back, or pick them again in their "
                                  "shots."}}},
        {"microphones sharing one input count once; an empty device list misses each once",
         [](SmallShow& s) {
             s.mic(0, "Desk", "mic-a");
             // The second shot takes over the input name of the first, so both make one
             // microphone; with the camera's that is 2, named after the first shot that uses each.
             s.change(s.mic(1, "Desk again", "mic-a"),
                      [&](app::Shot& again) { again.input_name = s.model.layers[0].shots[0].input_name; });
             s.camera_with_mic(3, "Cam", "mic-b");
             // An empty list is still an answer from OBS, and every microphone is missing from it.
             // A show that has received no list gets no microphone row at all.
             s.model.take_device_list(obs::InputRole::Microphone, {});
         },
         {{mics, "⚠ 2 not connected · Desk, Cam" + not_connected_tail}}},
        {"every microphone listed by OBS",
         [](SmallShow& s) {
             s.mic(0, "Desk", "mic-a");
             s.camera_with_mic(3, "Cam", "mic-b");
             // Each device is given as its display name and its id. The shots hold the id,
             // "mic-a", so that is what has to match; "Desk USB" appears in no shot.
             s.model.take_device_list(obs::InputRole::Microphone, {{"Desk USB", "mic-a"}, {"Cam USB", "mic-b"}});
         },
         {{mics, "✓ 2 mics"}}},
        {"a device list without microphones in the show has no row",
         [](SmallShow& s) { s.model.take_device_list(obs::InputRole::Microphone, {{"Desk USB", "mic-a"}}); },
         {{mics, "absent"}}},
        {"live inputs and files too far off are listed; a file levelling can fix is not, nor counted",
         [](SmallShow& s) {
             // Desk has a level for its own device and is fine. The file heard at -46 and the
             // camera's microphone, which has no level, are the two in the warning. The file heard
             // at -22 is close enough to be left out of both the list and the count.
             s.change(s.mic(0, "Desk", "mic-a"), [](app::Shot& desk) { desk.level = show::Level{2, -18, "mic-a"}; });
             s.add(1, "Loud clip", SourceType::Video, "/m/far.mp4");
             s.add(1, "Fine clip", SourceType::Video, "/m/near.mp4");
             s.camera_with_mic(3, "Cam", "mic-b");
             s.facts.heard_lufs = {{"/m/far.mp4", -46.0f}, {"/m/near.mp4", -22.0f}};
         },
         {{levels, "⚠ 2 not levelled · Loud clip, Cam" + not_levelled_tail}}},
        {"a level measured for another device doesn't count",
         [](SmallShow& s) {
             // The last value of a level says what it was measured on. Here it is "mic-old" while
             // the shot now uses "mic-new", so the shot counts as not levelled.
             s.change(s.mic(0, "Desk", "mic-new"), [](app::Shot& desk) { desk.level = show::Level{2, -18, "mic-old"}; });
         },
         {{levels, "⚠ 1 not levelled · Desk" + not_levelled_tail}}},
        {"levelled sounds only",
         [](SmallShow& s) {
             s.change(s.add(1, "Clip", SourceType::Video, "/m/a.mp4"),
                      [](app::Shot& clip) { clip.level = show::Level{-3, -13, "/m/a.mp4"}; });
             // Nobody has listened to this file yet: it has no level and no entry in the facts. It
             // is neither a warning nor part of the count, which stays at 1.
             s.add(1, "Unmeasured", SourceType::Video, "/m/b.mp4");
         },
         {{levels, "✓ 1 sound"}}},
        {"only unmeasured files: no levels row",
         [](SmallShow& s) { s.add(1, "Clip", SourceType::Video, "/m/a.mp4"); },
         {{levels, "absent"}}},
        {"one Monitor Only shot on Program, one in Preview",
         [](SmallShow& s) {
             // The two shots are kept apart on purpose of the check: Clip is only on Program and
             // Song only in Preview, so each row must name its own shot and not the other's.
             const auto& clip = s.change(s.add(0, "Clip", SourceType::Video, "/m/a.mp4"),
                                         [](app::Shot& edited) { edited.audio_monitor = show::AudioMonitor::MonitorOnly; });
             s.on_program(0, clip);
             const auto& song = s.change(s.add(2, "Song", SourceType::Audio, "/m/song.mp3"),
                                         [](app::Shot& edited) { edited.audio_monitor = show::AudioMonitor::MonitorOnly; });
             s.in_preview(2, song);
         },
         {{on_air, "⚠ Not on the stream · Monitor Only — Clip on Program is set to Monitor Only, so it is audible "
                   "to you but not in the stream or recording. Set it to Monitor + Output to put it back on air."},
          {staged, "⚠ Won't reach the stream · Monitor Only — Song: set to Monitor Only, so not on the stream when "
                   "taken. Set Monitor + Output to put it on air."}}},
        {"several Monitor Only shots; a muted one is not heard at all",
         [](SmallShow& s) {
             // The same three clips go on Program and into Preview, so both rows are drawn from
             // the same shots. The one on row 4 is muted and must be named in neither.
             for (std::size_t row : {0u, 3u, 4u}) {
                 const auto& clip = s.change(s.add(row, "Clip " + std::to_string(row), SourceType::Video, "/m/a.mp4"),
                                             [&](app::Shot& edited) {
                                                 edited.audio_monitor = show::AudioMonitor::MonitorOnly;
                                                 edited.muted = row == 4;
                                             });
                 s.on_program(row, clip);
                 s.in_preview(row, clip);
             }
             // The camera keeps its default monitoring, so being on Program alone must not get it
             // into the warning.
             auto& cam = s.camera_with_mic(5, "Cam", "mic-b");
             s.on_program(5, cam);
         },
         {{on_air, "⚠ Not on the stream · Monitor Only — Clip 0, Clip 3 on Program are set to Monitor Only, so they "
                   "are audible to you but not in the stream or recording. Set them to Monitor + Output to put them "
                   "back on air."},
          {staged, "⚠ Won't reach the stream · Monitor Only — Clip 0, Clip 3: set to Monitor Only, so not on the "
                   "stream when taken. Set Monitor + Output to put it on air."}}},
        {"Program Out at −59.9 dB is silent",
         [](SmallShow& s) {
             // The level is shown rounded, so -59.9 reads as −60. Preview at -6.4 is well audible
             // and isn't mentioned.
             s.model.set_program_level_db(-59.9f);
             s.model.set_preview_level_db(-6.4f);
         },
         {{buses, "⚠ Program Out at −60 dB — a TAKE is nearly silent on the stream."}}},
        {"at −59.8 dB it is not",
         [](SmallShow& s) {
             // This level also reads as −60, yet passes: the exact level decides, not the rounded
             // one, and the limit lies between -59.9 and -59.8. Preview's -0.2 is written as 0,
             // without a minus sign.
             s.model.set_program_level_db(-59.8f);
             s.model.set_preview_level_db(-0.2f);
         },
         {{buses, "✓ Program −60 dB · Preview 0 dB"}}},
        {"Preview Out silent", [](SmallShow& s) { s.model.set_preview_level_db(-60.0f); },
         {{buses, "⚠ Preview Out at −60 dB — staged shots are silent in Preview."}}},
        {"both silent",
         [](SmallShow& s) {
             // One bus at the floor exactly and one just above it, so both count as silent and
             // share one warning instead of two.
             s.model.set_program_level_db(-60.0f);
             s.model.set_preview_level_db(-59.9f);
         },
         {{buses, "⚠ Program Out and Preview Out at −60 dB — raise both."}}},
        {"a layout of two guest boxes and content on guest layer 3",
         [](SmallShow& s) {
             s.format.layout = "2-Guest Side-by-Side";
             s.use_format();
             // Guest n sits on row 3 + n - 1, so guest 1 is on row 3 and guest 3 on row 5. The
             // layout has two boxes, which makes guest 3 one too many, and it is named because its
             // layer holds a shot.
             for (std::uint32_t n : {1u, 3u}) {
                 app::edit_layer_copy(s.model, 3 + n - 1, [&](app::Layer& layer_copy) {
                     layer_copy.role = show::LayerRole{show::LayerRole::Guest{n}};
                 });
                 s.add(3 + n - 1, "Guest " + std::to_string(n), SourceType::BrowserSource, "https://example.org/");
             }
             // Guest 2 has its layer but no shot. An empty layer within the layout's two is no
             // reason for a warning.
             app::edit_layer_copy(s.model, 4, [&](app::Layer& layer_copy) {
                 layer_copy.role = show::LayerRole{show::LayerRole::Guest{2}};
             });
         },
         {{layers, "⚠ Extra guest layers kept — this show uses 2 guest layers; Guest 3 also hold content and were "
                   "left alone."}}},
        {"a cast of one place at 3 with the layout's two",
         [](SmallShow& s) {
             s.format.layout = "2-Guest Side-by-Side";
             // The cast has a single entry, but at place 3. The highest place counts, not the
             // number of entries, so the show needs three guest layers instead of the layout's
             // two, and the content on guest 3 is no longer extra.
             s.format.cast = {{"Ana", 3, "ana"}};
             s.use_format();
             app::edit_layer_copy(s.model, 5, [&](app::Layer& layer_copy) {
                 layer_copy.role = show::LayerRole{show::LayerRole::Guest{3}};
             });
             s.add(5, "Ana", SourceType::BrowserSource, "https://example.org/");
         },
         {{layers, "✓ 3 guests"}}},
        {"no layout and no cast",
         [](SmallShow& s) {
             // A layout name the checks don't know gives no number of guests, and with an empty
             // cast there is nothing else to go by. The row turns neutral, not into a warning.
             s.format.layout = "Something of my own";
             s.use_format();
         },
         {{layers, "– No layout saved yet — this show doesn't set a layout, so there's nothing to match against. Open "
                   "it, arrange the layout, then save the show."}}},
        {"a guest box without a room",
         [](SmallShow& s) { s.change(s.add(0, "Box", SourceType::Image), [](app::Shot& box) { box.box_wants = SourceType::BrowserSource; }); },
         {{room, "✗ No room · set one in Guests — without a room, no invite links can be sent. Set one in the Guests "
                 "tab."},
          {director, "– No room configured yet."}}},
        {"a guest's solo link, a room that answers",
         [](SmallShow& s) {
             // The shot's link is enough to make this a show with guests. The plain web page in
             // the last case uses the same source type and brings no guest rows.
             s.add(0, "Ana", SourceType::BrowserSource, "https://vdo.ninja/?room=Studio&view=ana&solo&cover");
             s.facts.room = "Studio";
             s.facts.director = app::RoomPoll::Fresh;
         },
         {{room, "✓ Studio"}, {director, "✓ "}}},
        {"live guests in a cue, a room that stopped answering",
         [](SmallShow& s) {
             // This show has no guest shot at all: one cue with live guests, here the second of
             // two, is enough to bring the guest rows.
             s.model.set_rundowns({app::Rundown{}});
             app::edit_rundown_copy(s.model, 0, [&](app::Rundown& rundown_copy) {
                 rundown_copy.cues = {app::Cue{}, app::Cue{}};
             });
             app::edit_rundown_copy(s.model, 0, [&](app::Rundown& rundown_copy) {
                 rundown_copy.cues[1].live_guests = true;
             });
             s.facts.room = "Studio";
             s.facts.director = app::RoomPoll::Stale;
         },
         {{director, "✗ Not answering · start the guest room — nothing has answered in the show room for a while. "
                     "Start guest room, on the Guests tab, starts its hidden pages in OBS again."}}},
        {"a room not heard from yet", [](SmallShow& s) {
             // The empty box that wants a browser source makes the guest rows appear. A room that
             // hasn't answered yet is shown as still being checked, not as failed.
             s.change(s.add(0, "Box", SourceType::Image), [](app::Shot& box) { box.box_wants = SourceType::BrowserSource; });
             s.facts.room = "Studio";
             s.facts.director = app::RoomPoll::Waiting;
         },
         {{director, "… "}}},
        {"a web page that is no guest: no guest rows",
         [](SmallShow& s) { s.add(0, "Page", SourceType::BrowserSource, "https://example.org/"); },
         {{room, "absent"}, {director, "absent"}}},
    };
    for (const auto& c : cases) {
        // A new show for each case, so no shot, level or fact is left over from the one before.
        SmallShow show;
        c.arrange(show);
        const auto rows = app::preshow_rows(show.model, show.facts);
        // The case's name goes with the failure, since the line alone wouldn't tell which entry of
        // the table was wrong.
        for (const auto& [title, text] : c.expected) EXPECT_EQ(preshow_row_text(rows, title), text) << c.name;
    }
}

TEST(PreshowChecks, TheShowRoomPollAgesAfterTenSeconds) {
    const auto t0 = std::chrono::steady_clock::time_point{} + 1h;
    EXPECT_EQ(app::room_poll_state(false, t0, t0, t0), app::RoomPoll::Off) << "not expected: old times don't count";
    // With no answer so far, the age is counted from the second argument, the start of the wait.
    // At exactly 10 s the room is still Waiting; at 10.2 s it is Stale.
    EXPECT_EQ(app::room_poll_state(true, t0, std::nullopt, t0 + 10s), app::RoomPoll::Waiting);
    EXPECT_EQ(app::room_poll_state(true, t0, std::nullopt, t0 + 10200ms), app::RoomPoll::Stale);
    EXPECT_EQ(app::room_poll_state(true, t0, t0 + 1s, t0 + 11s), app::RoomPoll::Fresh) << "exactly 10 s old";
    // Once an answer has come, its time counts instead of the start: from 1 s to 11.001 s is a
    // millisecond over the ten seconds. Counted from the start, the line above would already be
    // Stale at 11 s.
    EXPECT_EQ(app::room_poll_state(true, t0, t0 + 1s, t0 + 11001ms), app::RoomPoll::Stale);
}
