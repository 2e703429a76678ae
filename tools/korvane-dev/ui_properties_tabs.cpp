// ui properties_source | properties_look | properties_play | properties_audio | properties_output:
// one tab of a shot's Properties over a fixture shot, with the feeds OBS lists; --dump prints the
// drawn items with their values, --png draws the tab into a picture.
#include "ui_panels.h"

#include "panel_show.h"

#include "app/audio/level_section.h"
#include "app/audio/shot_audio_status.h"
#include "app/build/properties_tab_bodies.h"
#include "app/build/shot_source_rows.h"
#include "app/harness/panel_runner.h"
#include "app/ui/properties_panel.h"
#include "app/ui/properties_source_tab.h"
#include "input_file.h"
#include "obs/event_intake.h"
#include "show_records/source_kinds.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

// Everything a tab is drawn from, read once and then owned here for the whole run. The tabs are
// later given pointers to the two device lists, so this object has to outlive the last frame and
// stay where it is.
struct PropertiesFixture {
    app::Shot shot;
    std::optional<std::vector<app::NamedDevice>> cameras;
    std::optional<std::vector<app::NamedDevice>> microphones;
    app::ui::TabFacts tab;
    app::ui::SourceTabFacts source;
    std::vector<std::pair<std::string, std::string>> guests;
    std::optional<nlohmann::json> probe;  // a finished mic check's result
};

// {"kind": "Camera", "name": "", "source_ref": "", "box_wants": "Camera", "stage_of": "",
//  "cameras": [["Desk cam", "/dev/video0"]], "on_program": false, "layer_auto_advances": false,
//  "compiled_loop": false, "guests": [["Ana", "stream-ana"]], "microphones": [["Desk mic", "mic-1"]],
//  "mic_device": "mic-1", "cue_parts_build": false, "outlined": 0, "band": false, "stacking": false,
//  "in_portrait": true, "portrait_room": false, "mic_input": false, "device_name": "", "mic_device_name": "",
//  "no_browser_source": false, "muted": false, "volume": 1.0, "level": {"trim_db": 4, "heard_lufs": -20, "measured_for": "mic-1"},
//  "probe": {…the data of an "input_probe_result" event…}, "input_level_db": -18, "banner_editor": false,
//  "banner_pictures": [["/m/band.png", "Gold band"]], "banner_bg": "Graphic", "face": "Arial",
//  "title_backing": "Color", "band_hold": false, "band_follows": false, "band_part": "HOST"};
//  ("title_backing": a title's backing and its background, under "cue_parts_build")
//  "cameras" or "microphones" missing: not listed yet.
korvane::Result<PropertiesFixture> properties_fixture_from(const std::string& text) {
    auto object = fixture_object(text);
    if (!object) return korvane::fail(object.error());
    const auto& j = *object;
    PropertiesFixture f;
    // nlohmann throws when a key is present with the wrong type or a pair is too short, and the
    // catch at the end turns that into one message. The json::from_value calls return a result
    // instead, so each is checked on its own.
    try {
        const auto kind = j.value("kind", std::string("Video"));
        const auto parsed = source_kind_named(kind);
        if (!parsed) return korvane::fail(fmt::format("\"{}\" is no kind of shot", kind));
        f.shot.source_type = *parsed;
        f.shot.name = j.value("name", std::string("Shot"));
        f.shot.source_ref = j.value("source_ref", std::string());
        f.shot.lower_third_text = j.value("words", std::string());
        f.shot.is_compiled_loop = j.value("compiled_loop", false);
        // A missing "box_wants" leaves the field unset, but a name that is no kind is refused, so
        // a misspelling can't pass for an empty wish.
        if (j.contains("box_wants")) {
            const auto wants = j.at("box_wants").get<std::string>();
            f.shot.box_wants = source_kind_named(wants);
            if (!f.shot.box_wants) return korvane::fail(fmt::format("\"{}\" is no kind of shot", wants));
        }
        // An empty string counts as missing, leaving the optional unset instead of holding an
        // empty id. "mic_device" and "band_part" are read the same way.
        if (const auto stage = j.value("stage_of", std::string()); !stage.empty()) f.shot.stage_of = stage;
        if (j.contains("cameras")) {
            // Set before the loop so that "cameras": [] means listed with none found, which
            // differs from a missing key. The microphones work alike.
            f.cameras.emplace();
            for (const auto& c : j.at("cameras")) f.cameras->push_back({c.at(0).get<std::string>(), c.at(1).get<std::string>()});
        }
        if (j.contains("microphones")) {
            f.microphones.emplace();
            for (const auto& c : j.at("microphones"))
                f.microphones->push_back({c.at(0).get<std::string>(), c.at(1).get<std::string>()});
        }
        if (const auto mic = j.value("mic_device", std::string()); !mic.empty()) f.shot.mic_device = mic;
        f.shot.mic_device_name = j.value("mic_device_name", std::string());
        f.shot.device_name = j.value("device_name", std::string());
        if (j.value("mic_input", false)) f.shot.audio_capture_mode = show::AudioCaptureMode::MicInput;
        f.shot.muted = j.value("muted", false);
        f.shot.volume = j.value("volume", 1.0f);
        if (j.contains("level")) {
            auto level = json::from_value<show::Level>(j.at("level"));
            if (!level) return korvane::fail("\"level\": " + level.error());
            f.shot.level = *level;
        }
        if (j.contains("probe")) f.probe = j.at("probe");
        if (j.contains("input_level_db")) f.tab.input_level_db = j.at("input_level_db").get<float>();
        // A fresh id is enough to mark the shot as a band; the fixture holds no second shot for it
        // to refer to.
        if (j.value("band", false)) f.shot.band_of = app::ShotId::new_v4();
        f.shot.backing = j.value("backing", false);
        f.shot.band_hold = j.value("band_hold", false);
        // A band on a row that places it with its person, or a lower third naming a part.
        if (j.value("band_follows", false)) f.tab.layer_default_placement = show::Placement{show::Placement::LowerThird{}};
        if (const auto part = j.value("band_part", std::string()); !part.empty()) f.tab.band_part_name = part;
        f.tab.shot_place = std::pair<std::size_t, std::size_t>{0, 0};
        f.tab.cue_parts_build = j.value("cue_parts_build", false);
        // The same flag is given to both fact structs, so the Source tab and the other tabs agree
        // on the mode.
        f.source.cue_parts_mode = f.tab.cue_parts_build;
        if (j.contains("title_backing")) {
            const auto bg = json::from_value<show::BannerBg>(j.at("title_backing"));
            if (!bg) return korvane::fail("\"title_backing\": " + bg.error());
            // Only the background comes from the fixture. The colour and the two numbers are
            // fixed, so a fixture can't vary them.
            f.source.title_backing = show::BannerLook{*bg, {24, 24, 37}, 0.7f, 0.2f};
        }
        f.tab.outlined = j.value("outlined", std::size_t{0});
        f.tab.stacking = j.value("stacking", false);
        f.tab.portrait_room = j.value("portrait_room", false);
        // Copied only when present, so a fixture without it keeps the default in TabFacts.
        if (j.contains("in_portrait")) f.tab.part_in_portrait = j.at("in_portrait").get<bool>();
        if (j.contains("guests"))
            for (const auto& g : j.at("guests")) f.guests.emplace_back(g.at(0).get<std::string>(), g.at(1).get<std::string>());
        f.source.on_program = j.value("on_program", false);
        f.source.no_browser_source = j.value("no_browser_source", false);
        // A lower third's banner editor, open, with the Library's banner pictures (path, name).
        f.source.banner_editor_open = j.value("banner_editor", false);
        if (j.contains("banner_pictures"))
            for (const auto& p : j.at("banner_pictures"))
                f.source.banner_pictures.push_back({std::nullopt, p.at(0).get<std::string>(), p.at(1).get<std::string>()});
        if (j.contains("banner_bg")) {
            const auto bg = json::from_value<show::BannerBg>(j.at("banner_bg"));
            if (!bg) return korvane::fail("\"banner_bg\": " + bg.error());
            f.shot.banner.bg = *bg;
        }
        if (j.contains("face")) f.shot.title_style.face = j.at("face").get<std::string>();
        f.source.media_folder_set = j.value("media_folder_set", false);
        f.tab.layer_auto_advances = j.value("layer_auto_advances", false);
        // Unlike the other switches read with a default here, this one is on unless the fixture
        // turns it off.
        f.tab.private_obs_mode = j.value("private_obs_mode", true);
    } catch (const nlohmann::json::exception&) {
        return korvane::fail("a field has the wrong type or shape");
    }
    return f;
}

}  // namespace

// Both malformed text and valid JSON that is no object, such as a bare list, come back as
// failures. Callers can then read keys with value() and contains(), of which value() throws on
// anything but an object.
korvane::Result<nlohmann::json> fixture_object(const std::string& text) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return korvane::fail(fmt::format("not JSON: {}", e.what()));
    }
    if (!j.is_object()) return korvane::fail("the fixture is not an object");
    return j;
}

// The position in the names table is cast straight to the enum, so the table has to follow the
// enumerators' order, starting at 0. The match is exact, case included.
std::optional<show::SourceType> source_kind_named(const std::string& name) {
    const auto& names = json::Enum<show::SourceType>::names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<show::SourceType>(i);
    return std::nullopt;
}

int ui_properties_tab(const std::vector<std::string>& args) {
    // The first argument is the subcommand itself, and the body below chooses the tab by it;
    // options start at index 1.
    const auto& tab = args[0];
    std::optional<std::string> fixture, png;
    std::vector<std::string> presses;
    bool dump = false;
    // An option that takes a value matches only if another argument follows, so a trailing --png
    // falls through to the error return. Presses add up in the order given, while a repeated
    // --fixture or --png replaces the earlier one.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--dump") dump = true;
        else if (args[i] == "--press" && i + 1 < args.size()) presses.push_back(args[++i]);
        else if (args[i] == "--fixture" && i + 1 < args.size()) fixture = args[++i];
        else if (args[i] == "--png" && i + 1 < args.size()) png = args[++i];
        else return 2;
    }
    if (!fixture) return 2;
    const auto text = read_input_text(*fixture);
    if (!text) {
        std::fprintf(stderr, "ui: %s\n", text.error().c_str());
        return 1;
    }
    auto parsed = properties_fixture_from(*text);
    if (!parsed) {
        std::fprintf(stderr, "ui: %s: %s\n", fixture->c_str(), parsed.error().c_str());
        return 1;
    }
    // A reference into `parsed`, not a copy: the pointers and lambdas set up below refer to this
    // one object.
    auto& f = *parsed;
    // The Level section's status, with the fixture's check as if it had just come back.
    app::MicChecks checks;
    // Taken once and used for the start of the check, its end and the status, so no time passes
    // between them and the drawn status doesn't depend on how long the setup took.
    const auto now = std::chrono::steady_clock::now();
    if (f.probe) {
        // A camera's sound comes from the microphone chosen for it, which may be none; for other
        // kinds the shot's own source is the device checked.
        const std::string device = f.shot.source_type == show::SourceType::Camera ? f.shot.mic_device.value_or("")
                                                                                  : f.shot.source_ref;
        // The check is started before its result is handed in, in the order a live check would go.
        checks.start(f.shot.id, f.shot.input_name, device, now);
        // Works on a copy and overwrites the id and the input name, so a fixture needn't carry
        // values matching the check just started.
        auto data = *f.probe;
        data["probe_id"] = 1;
        data["input_name"] = f.shot.input_name;
        const auto result = obs::parse_input_probe_result(data);
        if (!result) {
            std::fprintf(stderr, "ui: %s: \"probe\" is not a probe result\n", fixture->c_str());
            return 1;
        }
        checks.finished(*result, now);
    }
    app::ShotAudioFacts audio_facts;
    audio_facts.checks = &checks;
    audio_facts.now = now;
    // Worked out once, before any frame. It may be empty, in which case the level section is given
    // a null pointer.
    const auto audio_status = app::shot_audio_status(f.shot, audio_facts);
    // Captures the status by reference, so audio_status must stay alive while frames are drawn;
    // both are locals of this function.
    f.tab.level_section = [&audio_status](const app::Shot& shot, const app::LevelSourceReading& reading,
                                          settings::MeterDecay style, std::optional<app::LevelAction>& action) {
        return app::ui::properties_level(reading, style, audio_status ? &*audio_status : nullptr, action, shot.volume);
    };
    // Set here and not while parsing, because the fixture is moved into the returned result and
    // pointers to its members taken earlier would point at the old object. They point at the
    // optionals themselves, so a tab can tell an unlisted set of devices from an empty one.
    f.source.cameras = &f.cameras;
    f.tab.microphones = &f.microphones;
    PanelRunner runner(460, 420, png ? std::optional<std::filesystem::path>(*png) : std::nullopt);
    if (runner.failure()) {
        std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str());
        return 1;
    }
    app::ui::Recorder drawn;
    // The request structs live outside the body, so the printing after the last frame can read
    // them.
    app::ui::SourceTabRequests source_requests;
    app::ui::TabRequests tab_requests;
    app::SidePanelRequests side_requests;
    app::ui::PropertiesRequests placeholder_requests;
    // Draws the one tab asked for, once per frame. The last branch takes any name not matched
    // before it, so it is the caller that has to pass only known tabs.
    auto body = [&] {
        // The Source tab is put together from three pieces, all drawn over the same shot: the
        // placeholder rows, the tab itself and the source rows.
        if (tab == "properties_source") {
            app::ui::PropertiesFacts facts;
            facts.cameras = &f.cameras;
            facts.admitted_guests = f.guests;
            app::ui::placeholder_rows(f.shot, facts, placeholder_requests);
            app::ui::properties_source_tab(f.shot, f.source, source_requests);
            app::ui::ShotSourceFacts rows;
            // There is no OBS to ask for windows or displays, so the rows are given a failed list
            // with a fixed reason.
            rows.capture_list = app::ui::CaptureListState::Failed;
            rows.capture_failure = "No OBS here: no windows or displays listed.";
            app::ui::shot_source_rows(f.shot, rows, side_requests);
        } else if (tab == "properties_look") {
            app::ui::properties_look_tab(f.shot, f.tab, tab_requests);
        } else if (tab == "properties_play") {
            app::ui::properties_play_tab(f.shot, f.tab);
        } else if (tab == "properties_audio") {
            app::ui::properties_audio_tab(f.shot, f.tab, tab_requests);
        } else {
            app::ui::properties_output_tab(f.shot, f.tab);
        }
    };
    // A first frame is drawn before any press, so the tab has been laid out once by the time a
    // label is pressed.
    runner.frame(body, drawn);
    for (const auto& label : presses) {
        drawn.press.insert(label);
        runner.frame(body, drawn);
    }
    // One more frame after the last press, so the dump and the picture show the tab with that
    // press's effects in place.
    runner.frame(body, drawn);
    if (dump) print_drawn_items(drawn);
    // Requests are printed with or without --dump. Nothing here carries them out; the lines show
    // what the tab asked its owner to do.
    if (source_requests.fetch_devices) fmt::print("request: fetch devices\n");
    if (source_requests.banner_editor) fmt::print("request: banner editor\n");
    if (source_requests.banner_picture) fmt::print("request: banner picture {}\n", *source_requests.banner_picture);
    if (source_requests.title_backing)
        fmt::print("request: title backing {}\n", json::to_value(source_requests.title_backing->bg).dump());
    if (tab_requests.arrange) fmt::print("request: arrange {}\n", tab_requests.arrange->kind);
    if (tab_requests.content_editor) fmt::print("request: content editor\n");
    // The tab works on f.shot directly, so the microphone is read back from the shot, with "none"
    // when it has none set.
    if (tab_requests.mic_changed) fmt::print("request: microphone {}\n", f.shot.mic_device.value_or("none"));
    if (tab_requests.microphones_wanted) fmt::print("request: microphones\n");
    // CheckMic is the only kind told apart; any other action prints as "set level".
    if (tab_requests.level_action)
        fmt::print("request: {}\n", tab_requests.level_action->kind == app::LevelAction::Kind::CheckMic ? "check again"
                                                                                                        : "set level");
    // Written last, so a picture that can't be saved turns the exit code to 1 but leaves the
    // printed output complete.
    if (png && !runner.write_png()) return 1;
    return 0;
}
