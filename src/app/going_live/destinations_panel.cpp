// The destinations panel: the details area of Preflight's streaming section, one destination at
// a time. It is drawn from a snapshot of the desk, records what the operator did, and the
// requests are applied after drawing in a fixed order; the settings are saved once.
#include "app/going_live/going_live_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/show_file_port.h"

#include "app/going_live/destination_panel_views.h"
#include "app/keyring_jobs.h"
#include "app/ui/open_link.h"
#include "app/texts.h"
#include "app/ui/widgets.h"
#include "base/text_lines.h"
#include "destinations/key_store.h"
#include "destinations/platforms.h"
#include "destinations/rules.h"
#include "diagnostics/stream_key_scrub.h"
#include "obs/obs_handle.h"
#include "platform/paths.h"
#include "ui/colors.h"
#include "vdo_ninja/app_browser.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace {

// An area reaches the tour just when its name is listed here: destinations_panel looks up each of
// these in the rectangles the views recorded and skips those not drawn this frame.
constexpr const char* panel_areas[] = {"dest_setup", "dest_in_show", "dest_show", "dest_test",  "dest_page",
                                       "dest_testing", "dest_stop",  "dest_ready", "dest_keys"};

}  // namespace

// The selected id is looked up in the settings each frame, so an id whose record is gone counts as
// no selection and the hint is drawn instead.
void app::GoingLiveDesk::destinations_details(bool editable) {
    std::optional<korvane::Uuid> shown;
    if (live_.selected_destination && app::find_destination(settings().destinations, *live_.selected_destination))
        shown = live_.selected_destination;
    // The padding at the end measures from here: content that ends at top + 150 gets a spacer of
    // 78 points, which keeps the box from shrinking under short content.
    const float top = ImGui::GetCursorPosY();
    if (shown) {
        destinations_panel(*shown, editable);
    } else {
        ImGui::Dummy(ImVec2(0, 104));
        const std::string line = "Click a site to see its details.";
        const float width = ImGui::CalcTextSize(line.c_str()).x;
        // Centres the hint in the width less the 12-point margin: with 400 points available and a
        // line of 200, it starts (388 - 200) / 2 = 94 points in. A line wider than the room starts
        // at the left edge, not before it.
        const float left = ImGui::GetCursorPosX(), room = ImGui::GetContentRegionAvail().x - 12;
        ImGui::SetCursorPosX(left + std::max(0.0f, (room - width) / 2));
        app::ui::text(line, colors::rgb(app::destination_colours::hint));
    }
    // At least 228 points high.
    if (ImGui::GetCursorPosY() < top + 228) ImGui::Dummy(ImVec2(0, top + 228 - ImGui::GetCursorPosY()));
}

// Runs in four steps whose order matters: take a snapshot of live_ into the view, draw from it,
// put the edited state back, then apply what was asked. The views are handed the copy and the
// snapshot, not the desk.
void app::GoingLiveDesk::destinations_panel(const korvane::Uuid& id, bool editable) {
    const auto* found = app::find_destination(settings().destinations, id);
    if (!found) return;
    // The panel edits a copy, handed back before its requests are carried out.
    show::Destination d = *found;

    app::PanelView view;
    if (live_.stream_key_cache) view.cache = *live_.stream_key_cache;
    // Both shapes are checked even if the destination uses one. A key counts as waiting while
    // there is no cache, while it is being saved, or while its reveal is being read.
    for (bool portrait : {false, true}) {
        const auto name = destinations::key_name(id, portrait);
        if (!live_.stream_key_cache || live_.keys_being_saved.contains(name) || live_.key_being_revealed == name)
            view.keys_waiting.insert(name);
        if (auto unread = live_.unread_keys.find(name); unread != live_.unread_keys.end()) view.keys_unread.insert(*unread);
    }
    if (live_.key_edit && live_.key_edit->first == id) view.key_edit = live_.key_edit->second;
    // The typed text leaves live_ for the time of the drawing and is moved back afterwards. That
    // has to happen before the requests are applied, because saving a key takes its text from
    // live_.
    view.key_edit_text = std::exchange(live_.key_edit_text, {});
    // Reading the flag also clears it, so the key field is asked to take the focus in a single
    // frame and doesn't pull it back later.
    view.key_edit_focus = std::exchange(live_.key_edit_focus, false);
    view.confirming_remove = live_.remove_confirm == id;
    view.in_show = std::find(live_.show_destinations.begin(), live_.show_destinations.end(), id) !=
                   live_.show_destinations.end();
    view.revealed = live_.revealed_key;
    view.set_up = destination_is_set_up(id);
    view.ready = live_.ready_destinations.contains(id);
    // There is one test at a time for all destinations, so a running test is either this one's,
    // with its lines and seconds left, or another's, of which the view learns only that it runs.
    if (const auto& test = live_.destination_test) {
        if (test->destination == id) {
            view.test_running = true;
            for (const auto& stream : test->streams) view.test_lines.push_back(app::test_stream_line(stream, now()));
            view.seconds_left = app::test_seconds_left(now() - test->started);
        } else {
            view.other_test_running = true;
        }
    }
    view.send_prompt = live_.send_prompt == id;
    view.showed_prompt = live_.showed_prompt == id;
    if (live_.last_test_outcome && live_.last_test_outcome->destination == id) view.outcome = live_.last_test_outcome;
    view.page = destinations::page_to_open(d);
    view.icon = site_icon(id);
    // The framed area's own margin is kept on the right too.
    view.right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x - 12;

    app::DestinationRequests asked;
    // The current view choice goes in with the requests and is read again after the header is
    // drawn, so a switch made in the header already picks the view below it in this frame.
    asked.setup_view = live_.destination_setup_view;
    ImGui::PushID("destinations_panel");
    app::destination_header(d, editable, view, asked);
    ImGui::Dummy(ImVec2(0, 4));
    if (asked.setup_view) app::destination_setup_view(d, editable, view, asked);
    else app::destination_show_view(d, editable, view, asked);
    ImGui::PopID();
    live_.destination_setup_view = asked.setup_view;
    live_.key_edit_text = std::move(view.key_edit_text);
    for (const char* area : panel_areas)
        if (auto rect = asked.areas.find(area); rect != asked.areas.end()) note_anchor_clipped(area, rect->second);
    // Handing the copy back first matters for tests too: once the keyring has answered, the test
    // looks the destination up in the settings by id and doesn't use this copy.
    context_.keep_destination(d);
    apply_destination_requests(d, asked);
}

// Handles the end of a key save for both outcomes. The waiting mark goes first, so the panel stops
// waiting for this key even when the save failed.
void app::GoingLiveDesk::key_save_answered(const korvane::Uuid& id, show::StreamShape shape, const std::string& key,
                                          const std::optional<std::string>& short_key,
                                          const korvane::Result<void>& saved) {
    const auto name = destinations::key_name(id, shape == show::StreamShape::Portrait);
    live_.keys_being_saved.erase(name);
    if (saved) {
        // The store now holds the key, so an earlier session-only copy is dropped and can't stand
        // in for it later.
        live_.unstored_keys.erase(name);
        say(short_key ? fmt::format("Stream key saved. {}", *short_key) : std::string("Stream key saved."));
    } else {
        // start_destination_test_with_keys falls back on this copy when the keyring has no key
        // under the name.
        live_.unstored_keys[name] = key;
        set_status(fmt::format("Couldn't save the key ({}); it's kept for this session only.", saved.error()), true);
    }
    forget_key_cache();
    // Ready was confirmed with the earlier key. It was cleared when the save was asked for, and is
    // cleared again here in case a test was confirmed while the keyring worked.
    live_.ready_destinations.erase(id);
}

void app::GoingLiveDesk::apply_destination_requests(show::Destination& d, app::DestinationRequests& asked) {
    const auto id = d.id;
    // Read here and captured by value, so the keyring's work off the frame doesn't touch the
    // settings.
    const bool in_keychain = settings().stream_keys_in_keychain;
    auto key_name_of = [&](show::StreamShape shape) {
        return destinations::key_name(id, shape == show::StreamShape::Portrait);
    };
    bool changed = asked.changed;

    auto& keys = stream_keys();
    if (asked.reveal) {
        // Hiding also clears the name being read, which makes an answer still on its way find no
        // match and be dropped. Asking again for the key already being read starts no second read.
        if (!asked.reveal->second) {
            live_.revealed_key.reset();
            live_.key_being_revealed.reset();
        } else if (live_.key_being_revealed != key_name_of(asked.reveal->first)) {
            const auto name = key_name_of(asked.reveal->first);
            live_.key_being_revealed = name;
            keyring().run([&keys, in_keychain, name] { return keys.read_key(in_keychain, name); },
                          [this, name](const korvane::Result<std::optional<std::string>>& key) {
                              // Hidden again, or another key asked for, while the keyring answered.
                              if (live_.key_being_revealed != name) return;
                              live_.key_being_revealed.reset();
                              // Three outcomes: a failed read is reported, a key is shown, and a
                              // read that worked but found no key leaves nothing revealed and says
                              // nothing.
                              if (!key) {
                                  set_status(fmt::format("Couldn't read the stream key: {}", key.error()), true);
                              } else if (*key) {
                                  diagnostics::note_stream_key(**key);
                                  live_.revealed_key = std::pair(name, **key);
                              }
                          });
        }
    }
    if (asked.in_show) {
        // This counter goes up for both adding and leaving out, while the hook below counts only a
        // site being added.
        ++live_.in_show_toggles;
        if (*asked.in_show) hooks_->count_site_selected();
        set_in_show(id, *asked.in_show);
    }
    // Save, cancel and edit exclude each other within a frame, and a save wins over the other two.
    if (asked.save_key) {
        const auto shape = *asked.save_key;
        const auto name = key_name_of(shape);
        const std::string text = std::exchange(live_.key_edit_text, {});
        // The trimmed key is what a failed save keeps for the session; the store and the short-key
        // check get the text as typed.
        const std::string key(text_lines::trim(text));
        diagnostics::note_stream_key(key);
        const auto short_key = destinations::short_key_warning(text);
        // Marked before the work is handed over, so the answer finds the mark to clear.
        live_.keys_being_saved.insert(name);
        keyring().run([&keys, id, shape, text] { return keys.save_key(id, shape, text); },
                      [this, id, shape, key, short_key](const korvane::Result<void>& saved) {
                          key_save_answered(id, shape, key, short_key, saved);
                      });
        // The editor closes at once, without waiting for the keyring; the waiting mark shows the
        // state until the answer comes.
        live_.key_edit.reset();
        live_.ready_destinations.erase(id);
    } else if (asked.cancel_edit) {
        live_.key_edit_text.clear();
        live_.key_edit.reset();
    } else if (asked.edit_key) {
        // Editing starts from an empty field, not from the stored key. The panel is already drawn
        // by now, so the focus is taken in the next frame.
        live_.key_edit_text.clear();
        live_.key_edit = std::pair(id, *asked.edit_key);
        live_.key_edit_focus = true;
    }
    if (asked.drop_ready) live_.ready_destinations.erase(id);
    if (asked.forget_icon) forget_site_icon(id);
    if (asked.open_page) {
        open_site_page(d, *asked.open_page);
        // Whether or not a browser came up, the page is where the site's icon is found.
        start_site_icon_fetch(id, *asked.open_page);
    }
    switch (asked.test) {
    case app::TestRequest::Start:
    case app::TestRequest::StartConfirmed: start_destination_test(d, asked.test == app::TestRequest::StartConfirmed); break;
    case app::TestRequest::Stop: end_destination_test("Test stopped."); break;
    case app::TestRequest::CloseWarning: live_.send_prompt.reset(); break;
    case app::TestRequest::Showed:
    case app::TestRequest::NotShowed:
        // Either answer closes the question; it decides only whether the destination counts as
        // ready.
        live_.showed_prompt.reset();
        if (asked.test == app::TestRequest::Showed) live_.ready_destinations.insert(id);
        else live_.ready_destinations.erase(id);
        break;
    case app::TestRequest::None: break;
    }
    if (asked.ask_confirm) live_.remove_confirm = id;
    // Applied after the request to confirm, so if both came in one frame the confirmation ends up
    // closed.
    if (asked.keep) live_.remove_confirm.reset();
    // Removal comes last because nothing after it may use the destination, and it returns before
    // the save below.
    if (asked.remove) {
        // `d` is gone after this when its keys could be deleted; it saves the settings itself.
        remove_destination_for_good(id);
        return;
    }
    if (changed) save_settings();
}

// An address that isn't a web address is refused before any browser is tried. The app-mode browser
// comes first; with none found, or when its launch fails, the address goes to open_web_address.
void app::GoingLiveDesk::open_site_page(const show::Destination&, const std::string& address) {
    if (!app::openable_web_address(address)) {
        set_status("That page address can't be opened: it must start with http:// or https://.", true);
        return;
    }
    if (auto browser = open_destination_page()) {
        // The browser gets a profile folder of its own, under the temporary folder when there is
        // no application support folder.
        auto base = paths::app_support_dir().value_or(std::filesystem::temp_directory_path());
        const auto profile = base / "Korvane" / "site-browser";
        if (auto launched = vdo_ninja::launch_app_browser(*browser, address, profile); launched) return;
        else set_status(fmt::format("Couldn't open the site's page: {}", launched.error()), true);
    }
    app::open_web_address(address);
}

// Checks whether a test may start and asks the keyring for its keys. The prompts and this
// destination's last outcome are cleared before the checks, so a refused start clears them too.
void app::GoingLiveDesk::start_destination_test(const show::Destination& d, bool confirmed) {
    const auto id = d.id;
    live_.send_prompt.reset();
    live_.showed_prompt.reset();
    if (live_.last_test_outcome && live_.last_test_outcome->destination == id) live_.last_test_outcome.reset();
    if (streaming_now()) {
        set_status("Not while streaming: the test would use the same keys.", true);
        return;
    }
    if (live_.destination_test) return;
    // A test that sends for real takes two calls: the first only raises the prompt and returns,
    // and the second comes with `confirmed` set and goes past this point.
    if (destinations::effective_test_mode(d) == show::TestMode::ForReal && !confirmed) {
        live_.send_prompt = id;
        return;
    }
    // One key read at a time, whichever destination it is for. The mark is set just before the
    // read is handed over and cleared by its answer.
    if (live_.test_waits_for_keys) {
        set_status(app::texts::test_waits_for_keys, true);
        return;
    }
    // The keys are read off the frame; the test starts once the keyring has answered.
    std::vector<std::string> names;
    for (bool portrait : {false, true})
        if (portrait ? d.portrait : d.landscape) names.push_back(destinations::key_name(id, portrait));
    live_.test_waits_for_keys = id;
    auto& keys = stream_keys();
    const bool in_keychain = settings().stream_keys_in_keychain;
    keyring().run([&keys, in_keychain, names] { return keys.read_keys(in_keychain, names); },
                  [this, id](const app::KeyReads& read) {
                      live_.test_waits_for_keys.reset();
                      start_destination_test_with_keys(id, read);
                  });
}

// The second half of a test start, run when the keyring answers. It takes an id and looks the
// record up again, since a pointer or copy from the first half could be out of date.
void app::GoingLiveDesk::start_destination_test_with_keys(const korvane::Uuid& id, const app::KeyReads& read) {
    const auto* found = app::find_destination(settings().destinations, id);
    // Removed, or another test or a stream begun, while the keyring answered.
    if (!found || live_.destination_test) return;
    if (streaming_now()) {
        set_status("Not while streaming: the test would use the same keys.", true);
        return;
    }
    const show::Destination& d = *found;
    std::vector<app::TestStream> streams;
    for (auto shape : {show::StreamShape::Landscape, show::StreamShape::Portrait}) {
        const bool portrait = shape == show::StreamShape::Portrait;
        if (!(portrait ? d.portrait : d.landscape)) continue;
        const auto name = destinations::key_name(id, portrait);
        std::optional<std::string> key;
        // A key is used only if its name was read, the read worked and a key was there. Otherwise
        // the session's copy is tried, so a stored key wins over a kept one.
        if (auto stored = read.find(name); stored != read.end() && stored->second && *stored->second)
            key = *stored->second;
        if (!key)
            if (auto kept = live_.unstored_keys.find(name); kept != live_.unstored_keys.end()) key = kept->second;
        if (!key) {
            // Only this shape is left out: a destination with a landscape key and no portrait key
            // is still tested in landscape.
            set_status(fmt::format("{}: no {} key, so no test for it.", d.name, destinations::shape_label(shape)), true);
            continue;
        }
        app::TestStream stream;
        stream.output = portrait ? "test-portrait" : "test-landscape";
        stream.label = d.name;
        stream.server = destinations::ingest_server(d);
        stream.key = destinations::test_key(d, *key);
        diagnostics::note_stream_key(stream.key);
        stream.portrait = portrait;
        // Portrait has its own bitrate setting. For landscape, a bitrate of 0 becomes 6000, while
        // one of 4500 is used as it is.
        if (portrait) stream.kbps = settings().portrait_kbps;
        else stream.kbps = stream_setup().video_kbps ? stream_setup().video_kbps : 6000;
        streams.push_back(std::move(stream));
    }
    if (streams.empty()) return;
    if (auto* handle = context_.obs_control().handle()) handle->build_test_scenes(show_files_.show_name().value_or("this show"));
    // From here the test counts as running: another start returns early and the panel draws these
    // streams, until destination_test is cleared.
    live_.destination_test = app::DestinationTest{std::move(streams), now(), std::nullopt, std::nullopt, id};
    update_test_outputs();
}
