/*
 * Answers requests about scenes, profiles, outputs and a source's showing count. The requests that
 * touch frontend state or the showing count fill a state struct, run one function on OBS's UI
 * thread with a pointer to it, and build the reply from what that function left there; scene
 * creation and the output listing work directly on the calling thread. An "ok" reply therefore
 * says that the request ran, while fields such as "cut" or "switched" say what came of it. Only
 * the forced showing source is remembered between requests, under its own lock.
 */
#include "scene_requests.h"
#include "video_tap.h"

#include "core.h"
#include "ffi_guard.h"
#include "host_fns.h"
#include "metering.h"
#include "obs_data.h"

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace scene_requests {
namespace {

// A std::string may hold a NUL, but OBS reads names as C strings: "Cam\0x" would be taken for
// "Cam" and act on the wrong source.
bool holds_nul(const std::string& text) { return text.find('\0') != std::string::npos; }

void reply_ok(obs_data_t* reply) { obsdata::set_bool(reply, "ok", true); }

// ---- create_scene -----------------------------------------------------------------------------

void handle_create_scene_impl(obs_data_t* request, obs_data_t* reply) {
    std::string name = obsdata::get_string(request, "name").value_or("");
    auto get_source = host::obs_get_source_by_name.get();
    auto release = host::obs_source_release.get();
    if (!get_source || !release) return obsdata::reply_error(reply, "required libobs symbols unavailable");
    if (holds_nul(name)) return obsdata::reply_error(reply, "invalid scene name");
    if (obs_source_t* existing = get_source(name.c_str())) {
        auto removed = host::obs_source_removed.get();
        // When OBS can't tell whether the source was removed, it counts as existing and nothing is
        // renamed.
        if (!removed || !removed(existing)) {
            // A source of that name (of any kind) already exists: nothing to create.
            release(existing);
            return reply_ok(reply);
        }
        // A scene removed from OBS's list that something still holds (Preview, a transition)
        // keeps its name until it goes: it is renamed aside so the scene can be made again.
        auto set_name = host::obs_source_set_name.get();
        if (!set_name) {
            release(existing);
            return obsdata::reply_error(reply, "required libobs symbols unavailable");
        }
        static std::atomic<unsigned> aside{0};
        // "Show" becomes "Show (removed 1)", the next one renamed "(removed 2)": the counter is
        // shared by all names, so two leftovers of one scene don't get the same name. The source
        // is renamed before its release, while the reference still keeps it alive.
        set_name(existing, (name + " (removed " + std::to_string(++aside) + ")").c_str());
        release(existing);
        core::log_line("create_scene '" + name + "': a removed scene still held that name; renamed it aside");
    }
    auto create = host::obs_scene_create.get();
    auto release_scene = host::obs_scene_release.get();
    if (!create || !release_scene) return obsdata::reply_error(reply, "required libobs symbols unavailable");
    obs_scene_t* scene = create(name.c_str());
    if (!scene) {
        core::log_line("create_scene '" + name + "' failed: obs_scene_create returned null");
        return obsdata::reply_error(reply, "obs_scene_create returned null");
    }
    // OBS's scene list keeps its own reference; the plugin keeps none.
    release_scene(scene);
    core::log_line("created scene '" + name + "' natively (obs_scene_create)");
    // Reached only when a scene was really made; the early reply for a name already in use skips
    // it.
    video_tap::scene_made();
    reply_ok(reply);
}

// ---- get_current_scenes ----------------------------------------------------------------------

struct CurrentScenes {
    // Empty when no scene name could be read; the reply then leaves the key out instead of sending
    // an empty name.
    std::optional<std::string> program;
    std::optional<std::string> preview;
    bool studio_mode = false;
};

// Also called directly by stage_and_cut_on_ui_thread, which is on the UI thread already, so it
// must not wait for that thread itself.
void read_current_scenes_on_ui_thread(void* param) {
    metering::ffi_guard("read_current_scenes_on_ui_thread", [&] {
        auto* state = static_cast<CurrentScenes*>(param);
        if (!state) return;
        // Without this frontend function studio_mode keeps its false, and stage_and_cut then never
        // cuts.
        if (auto studio_mode = host::obs_frontend_preview_program_mode_active.get()) state->studio_mode = studio_mode();
        state->program = metering::frontend_scene_name(host::obs_frontend_get_current_scene.get());
        state->preview = metering::frontend_scene_name(host::obs_frontend_get_current_preview_scene.get());
    });
}

void handle_get_current_scenes_impl(obs_data_t* request, obs_data_t* reply) {
    CurrentScenes state;
    if (!metering::run_on_ui_thread(read_current_scenes_on_ui_thread, &state))
        return obsdata::reply_error(reply, metering::ui_thread_failure());
    reply_ok(reply);
    obsdata::set_bool(reply, "studio_mode", state.studio_mode);
    if (state.program) obsdata::set_string(reply, "program", *state.program);
    if (state.preview) obsdata::set_string(reply, "preview", *state.preview);
}

// ---- stage_and_cut ---------------------------------------------------------------------------

// A TAKE in one request: only while OBS is in studio mode with `program` on Program, the
// `preview` scene's items are shown or hidden as listed and that scene is cut to, as
// TriggerStudioModeTransition cuts. The check, the staging and the cut run together on the UI
// thread, so nothing the operator does in OBS comes between them. Preview showing another scene
// (moved in OBS, or by OBS's own swap a frame after an earlier transition) is put back on the
// staged scene first: the TAKE cuts to what Korvane staged. When an item is missing nothing is
// changed: the caller's own requests then say which one.
struct StageAndCut {
    // The scene the caller believes is on Program. It is a condition for the cut, not a target;
    // preview below names the scene that is staged and cut to.
    std::string program;
    std::string preview;
    std::vector<std::pair<std::int64_t, bool>> items;  // sceneItemId, enabled; in order
    // Read before anything is changed, so the reply shows the scenes as they were ahead of the
    // cut, not after it.
    CurrentScenes seen;
    // The first id not found in the staged scene; the search stops there, so later ones may be
    // missing too.
    std::optional<std::int64_t> missing;
    std::optional<std::string> error;
    bool cut = false;
};

void stage_and_cut_on_ui_thread(void* param) {
    metering::ffi_guard("stage_and_cut_on_ui_thread", [&] {
        auto* state = static_cast<StageAndCut*>(param);
        if (!state || holds_nul(state->preview)) return;
        read_current_scenes_on_ui_thread(&state->seen);
        // A Program scene that could not be read is an empty optional, which never equals a name,
        // so it stops the TAKE as well. Program and Preview being the same scene is refused
        // because staging its items would show on air. None of these sets an error: the reply is
        // ok with "cut" false.
        if (!state->seen.studio_mode || state->seen.program != state->program || state->program == state->preview)
            return;
        auto by_name = host::obs_get_source_by_name.get();
        auto set_preview = host::obs_frontend_set_current_preview_scene.get();
        auto set_scene = host::obs_frontend_set_current_scene.get();
        auto scene_of = host::obs_scene_from_source.get();
        auto find = host::obs_scene_find_sceneitem_by_id.get();
        auto addref = host::obs_sceneitem_addref.get();
        auto release_item = host::obs_sceneitem_release.get();
        auto set_visible = host::obs_sceneitem_set_visible.get();
        auto release = host::obs_source_release.get();
        if (!by_name || !set_preview || !set_scene || !scene_of || !find || !addref || !release_item || !set_visible ||
            !release) {
            state->error = "required libobs symbols unavailable";
            return;
        }
        obs_source_t* staged = by_name(state->preview.c_str());
        // An unknown scene name ends the TAKE with neither error nor missing item; the caller sees
        // only "cut" false.
        if (!staged) return;
        obs_scene_t* scene = scene_of(staged);
        std::vector<std::pair<obs_sceneitem_t*, bool>> found;
        found.reserve(state->items.size());
        // Finds every item before changing one. With items 4, 9 and 12 and no item 9 in the scene,
        // 4 is found, 9 goes into missing and 12 is not looked up; the visibility of 4 stays as it
        // was. An empty list finds nothing missing, so the scene is cut to as it stands.
        for (auto [id, enabled] : state->items) {
            // When the source is no scene, the first listed id is reported missing; with no items
            // listed, the scene test below still prevents the cut.
            obs_sceneitem_t* item = scene ? find(scene, id) : nullptr;
            if (!item) {
                state->missing = id;
                break;
            }
            // The find call lends the item without a reference; this one keeps it valid until the
            // release loop below.
            addref(item);
            found.emplace_back(item, enabled);
        }
        if (scene && !state->missing) {
            // On this thread OBS sets Preview at once, not from its queue.
            if (state->seen.preview != state->preview) set_preview(staged);
            // Done before the cut, so that the scene goes on air with its items already staged.
            // They are set in the order of the request: an id listed twice ends up as its last
            // entry says.
            for (auto [item, enabled] : found) set_visible(item, enabled);
            set_scene(staged);
            state->cut = true;
        }
        // Runs after a cut and after a missing item alike: found then holds just the items that
        // were given a reference.
        for (auto& entry : found) release_item(entry.first);
        release(staged);
    });
}

void handle_stage_and_cut_impl(obs_data_t* request, obs_data_t* reply) {
    StageAndCut state;
    state.program = obsdata::get_string(request, "program").value_or("");
    state.preview = obsdata::get_string(request, "preview").value_or("");
    if (state.program.empty() || state.preview.empty()) return obsdata::reply_error(reply, "missing scene name");
    bool complete = true;
    bool read = obsdata::for_each_object(request, "items", [&](obs_data_t* item) {
        auto id = obsdata::get_optional_int(item, "sceneItemId");
        auto enabled = obsdata::get_optional_bool(item, "sceneItemEnabled");
        // One bad entry marks the whole request, and the handler refuses it before the UI thread
        // is asked for anything, so a half-read list is never staged.
        if (!id || !enabled) complete = false;
        else state.items.emplace_back(*id, *enabled);
    });
    if (!read) return obsdata::reply_error(reply, "obs_data array symbols unavailable");
    if (!complete) return obsdata::reply_error(reply, "an item without sceneItemId or sceneItemEnabled");
    if (!metering::run_on_ui_thread(stage_and_cut_on_ui_thread, &state))
        return obsdata::reply_error(reply, metering::ui_thread_failure());
    // Only unavailable functions end up here. Studio mode being off, another scene on Program or a
    // missing item are answered with ok, "cut" false and the state seen, from which the caller can
    // tell what stood in the way.
    if (state.error) return obsdata::reply_error(reply, *state.error);
    reply_ok(reply);
    obsdata::set_bool(reply, "cut", state.cut);
    obsdata::set_bool(reply, "studio_mode", state.seen.studio_mode);
    if (state.seen.program) obsdata::set_string(reply, "program", *state.seen.program);
    if (state.seen.preview) obsdata::set_string(reply, "preview", *state.seen.preview);
    if (state.missing) obsdata::set_int(reply, "missing_item", *state.missing);
}

// ---- ensure_profile -------------------------------------------------------------------------

struct EnsureProfile {
    std::string name;
    // The profile that was active before the request. It stays empty when the wanted one was
    // active already, so its presence tells the caller there is something to switch back to.
    std::optional<std::string> previous;
    // True once the current profile could be read; it separates a request that could do nothing
    // from one whose switch did not take.
    bool ran = false;
    bool created = false;
    bool switched = false;
};

void ensure_profile_on_ui_thread(void* param) {
    metering::ffi_guard("ensure_profile_on_ui_thread", [&] {
        auto* state = static_cast<EnsureProfile*>(param);
        if (!state || holds_nul(state->name)) return;
        auto current = current_profile_name();
        if (!current) return;
        state->ran = true;
        // Nothing is set when the profile is already active, which spares OBS a needless profile
        // change.
        if (*current == state->name) {
            state->switched = true;
            return;
        }
        state->previous = current;
        if (auto set_profile = host::obs_frontend_set_current_profile.get()) set_profile(state->name.c_str());
        // The frontend call returns no result, so the active name is read back. Still another name
        // means that no such profile could be switched to, and the code goes on to create it.
        if (current_profile_name() == state->name) {
            state->switched = true;
            return;
        }
        auto duplicate = host::obs_frontend_duplicate_profile.get();
        // Leaves switched and created false, with previous already filled in; the reply is still
        // ok.
        if (!duplicate) return;
        // OBS copies the active profile under the new name and makes the copy active.
        duplicate(state->name.c_str());
        state->created = true;
        // Read back from OBS rather than assumed, as the duplicate call reports no result either.
        state->switched = current_profile_name() == state->name;
    });
}

void handle_ensure_profile_impl(obs_data_t* request, obs_data_t* reply) {
    EnsureProfile state;
    state.name = obsdata::get_string(request, "name").value_or("");
    if (state.name.empty()) return obsdata::reply_error(reply, "missing profile name");
    if (!metering::run_on_ui_thread(ensure_profile_on_ui_thread, &state))
        return obsdata::reply_error(reply, metering::ui_thread_failure());
    if (!state.ran) return obsdata::reply_error(reply, "profile frontend API unavailable");
    if (state.created) core::log_line("created profile '" + state.name + "' by duplicating the active one");
    reply_ok(reply);
    obsdata::set_bool(reply, "switched", state.switched);
    obsdata::set_bool(reply, "created", state.created);
    if (state.previous) obsdata::set_string(reply, "previous", *state.previous);
}

// ---- list_video_outputs ---------------------------------------------------------------------

using NamedKinds = std::vector<std::pair<std::string, std::string>>;

// Returns true for outputs it skips too, because false would end OBS's enumeration and lose the
// ones behind.
bool collect_video_output(void* param, obs_output_t* output) {
    return metering::ffi_guard("collect_video_output", true, [&] {
        auto* list = static_cast<NamedKinds*>(param);
        if (!list || !output) return true;
        auto active = host::obs_output_active.get();
        auto flags = host::obs_output_get_flags.get();
        // The flags are a bit set: an output with audio alone has the video bit clear and is
        // skipped, one with both audio and video is kept. Idle outputs are skipped as well.
        if (!active || !flags || !active(output) || (flags(output) & OBS_OUTPUT_VIDEO) == 0) return true;
        auto get_name = host::obs_output_get_name.get();
        const char* name = get_name ? get_name(output) : nullptr;
        if (!name) return true;
        auto get_id = host::obs_output_get_id.get();
        const char* kind = get_id ? get_id(output) : nullptr;
        // Name and kind are copied as text, since OBS's pointers belong to the output and may not
        // outlast it. An output without a readable kind is still listed, with an empty one.
        list->emplace_back(obsdata::lossy_utf8(name), kind ? obsdata::lossy_utf8(kind) : std::string());
        return true;
    });
}

void handle_list_video_outputs_impl(obs_data_t* request, obs_data_t* reply) {
    auto enum_outputs = host::obs_enum_outputs.get();
    if (!enum_outputs) return obsdata::reply_error(reply, "obs_enum_outputs unavailable");
    NamedKinds outputs;
    // OBS calls collect_video_output for the outputs before this returns, so the local list is
    // complete on the next line.
    enum_outputs(collect_video_output, &outputs);
    if (!obsdata::set_pair_array(reply, "outputs", "kind", outputs))
        return obsdata::reply_error(reply, "obs_data array symbols unavailable");
    reply_ok(reply);
}

// ---- set_source_showing ---------------------------------------------------------------------

// The one source whose showing count the plugin has raised and not yet lowered.
std::mutex FORCED_SHOWING_LOCK;
// Holds the name and not a reference, so forcing a source to show does not keep it alive. Read and
// changed only under the lock above, and kept from one request to the next.
std::optional<std::string> FORCED_SHOWING;

struct SetShowing {
    std::string source;
    std::optional<std::string> error;
    // The source that had to give way to this one; stays empty when the slot was free or the
    // request only lowers a count.
    std::optional<std::string> released;
    bool showing = false;
};

// Lowers the count of the forced source named in the slot and empties the slot.
void release_forced_source() {
    // The caller must hold FORCED_SHOWING_LOCK, which can't be locked twice by one thread, and
    // must have checked the three functions used below, as they are called here without a test.
    // The slot is emptied first, so it is free even when the source no longer exists.
    std::optional<std::string> name = std::exchange(FORCED_SHOWING, std::nullopt);
    if (!name || holds_nul(*name)) return;
    auto get_source = host::obs_get_source_by_name.get();
    auto release = host::obs_source_release.get();
    auto dec_showing = host::obs_source_dec_showing.get();
    // A source that has gone took its showing count with it, so there is nothing to lower.
    if (obs_source_t* source = get_source(name->c_str())) {
        dec_showing(source);
        release(source);
    }
}

void set_showing_on_ui_thread(void* param) {
    metering::ffi_guard("set_showing_on_ui_thread", [&] {
        auto* state = static_cast<SetShowing*>(param);
        if (!state) return;
        auto get_source = host::obs_get_source_by_name.get();
        auto release = host::obs_source_release.get();
        auto inc_showing = host::obs_source_inc_showing.get();
        auto dec_showing = host::obs_source_dec_showing.get();
        // All four are required before any count changes: a count raised without a way to lower it
        // would keep the source showing. release_forced_source relies on this check.
        if (!get_source || !release || !inc_showing || !dec_showing) {
            state->error = "required libobs symbols unavailable";
            return;
        }
        std::lock_guard hold(FORCED_SHOWING_LOCK);
        // Lowers only what the plugin raised itself. For a source not in the slot this does
        // nothing and is still answered with ok, so showing counts that OBS holds for its own
        // views stay untouched.
        if (!state->showing) {
            if (FORCED_SHOWING == state->source) release_forced_source();
            return;
        }
        if (FORCED_SHOWING == state->source) return;  // raised once per forcing, never twice
        if (FORCED_SHOWING) {
            // Copied before the call, which empties the slot. With "Cam 1" forced and "Cam 2"
            // asked for, released becomes "Cam 1", its count is lowered, and "Cam 2" is raised and
            // stored below.
            state->released = FORCED_SHOWING;
            release_forced_source();
        }
        if (holds_nul(state->source)) {
            state->error = "invalid source name";
            return;
        }
        obs_source_t* source = get_source(state->source.c_str());
        // The earlier source has been let go by now and is not raised again: after this error the
        // slot is empty.
        if (!source) {
            state->error = "no source named '" + state->source + "'";
            return;
        }
        inc_showing(source);
        // Only the reference from the lookup is given back; the showing count is kept apart from
        // references and stays raised.
        release(source);
        // Written last, so the slot never names a source whose count was not raised.
        FORCED_SHOWING = state->source;
    });
}

void handle_set_source_showing_impl(obs_data_t* request, obs_data_t* reply) {
    SetShowing state;
    state.source = obsdata::get_string(request, "source").value_or("");
    if (state.source.empty()) return obsdata::reply_error(reply, "missing source name");
    // A request without "showing" counts as false and so lowers the source if it is the forced
    // one.
    state.showing = obsdata::get_optional_bool(request, "showing").value_or(false);
    if (!metering::run_on_ui_thread(set_showing_on_ui_thread, &state))
        return obsdata::reply_error(reply, metering::ui_thread_failure());
    if (state.error) return obsdata::reply_error(reply, *state.error);
    if (state.released) {
        core::log_line("set_source_showing '" + state.source + "' released previously forced '" + *state.released +
                       "'");
        obsdata::set_string(reply, "released", *state.released);
    }
    reply_ok(reply);
}

}  // namespace

// OBS hands over a string that the caller must free with bfree, so bfree is looked up before the
// name is asked for; without it the string would leak. Nothing is returned when a function is
// missing or OBS gives no name. ensure_profile calls this before and after each step to see what
// took effect.
std::optional<std::string> current_profile_name() {
    auto get_profile = host::obs_frontend_get_current_profile.get();
    auto bfree = host::bfree.get();
    if (!get_profile || !bfree) return std::nullopt;
    char* name = get_profile();
    if (!name) return std::nullopt;
    std::string text = obsdata::lossy_utf8(name);
    bfree(name);
    return text;
}

// The public handlers only pass request and reply on to their _impl functions inside ffi_guard and
// ignore the third parameter; checks and replies belong in the _impl functions.
void handle_create_scene(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_create_scene", [&] { handle_create_scene_impl(request, reply); });
}
void handle_get_current_scenes(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_get_current_scenes", [&] { handle_get_current_scenes_impl(request, reply); });
}
void handle_stage_and_cut(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_stage_and_cut", [&] { handle_stage_and_cut_impl(request, reply); });
}
void handle_ensure_profile(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_ensure_profile", [&] { handle_ensure_profile_impl(request, reply); });
}
void handle_list_video_outputs(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_list_video_outputs", [&] { handle_list_video_outputs_impl(request, reply); });
}
void handle_set_source_showing(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_set_source_showing", [&] { handle_set_source_showing_impl(request, reply); });
}

}  // namespace scene_requests
