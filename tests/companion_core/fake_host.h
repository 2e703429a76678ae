#pragma once
// A fake OBS for in-process tests of the companion plugin: the host functions the plugin binds
// by name are served from here (through the test build's resolver), behaving like libobs, its
// frontend and obs-websocket's plugin API in what the plugin relies on. Any function can be
// taken away to play an OBS that lacks it.
#include <nlohmann/json.hpp>

#include <obs-frontend-api.h>
#include <obs.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The fake's objects behind libobs's opaque types.
struct obs_data {
    std::map<std::string, nlohmann::json> values;
    std::map<std::string, obs_data_array*> arrays;
    std::string text_cache;
    int refs = 1;
};
struct obs_data_array {
    std::vector<obs_data*> items;
    int refs = 1;
};
struct obs_source {
    std::string name;
    bool is_scene = false;
    bool removed = false;  // gone from OBS's lists, still held by someone
    int refs = 1;
    int showing = 0;
    float volume = 1.0f;
    std::vector<obs_source*> children;  // active members of a scene
    int capture_callbacks = 0;
    std::uint32_t width = 0, height = 0;
    int renders = 0;  // obs_source_video_render calls
};
// A weak reference: it yields its source while the source is not removed.
struct obs_weak_source {
    obs_source* source;
};
struct obs_output {
    std::string name;
    std::string id;
    bool active = false;
    std::uint32_t flags = 0;
};

namespace fake {

using RequestCallback = void (*)(obs_data_t*, obs_data_t*, void*);

struct Event {
    std::string type;
    nlohmann::json data;  // null when no data object was passed
};

struct Host {
    std::recursive_mutex lock;
    std::set<std::string> absent;        // host functions this OBS lacks
    std::map<std::string, int> lookups;  // resolver calls per name
    std::vector<std::string> log;        // blog lines as OBS would write them
    bool websocket_loaded = true;
    bool ui_task_runs = true;            // false: no UI thread takes tasks (a waited one returns unrun)
    bool hold_unwaited_ui_tasks = false; // true: a busy UI thread, unwaited tasks run at run_pending_ui_tasks
    std::set<std::string> refused_requests;
    std::vector<std::string> vendors;    // names registered
    std::map<std::string, RequestCallback> requests;
    std::vector<Event> events;
    std::vector<std::string> menu_items;
    std::vector<std::pair<std::string, std::size_t>> registered_kinds;  // id, record size
    std::vector<obs_source*> sources;    // the live ones, in creation order
    std::vector<obs_output*> outputs;
    std::optional<std::string> program_scene, preview_scene;
    bool studio_mode = false;
    std::string profile = "Untitled";
    std::set<std::string> profiles{"Untitled"};
    obs_audio_info audio{48000, SPEAKERS_STEREO};
    bool audio_info_available = true;
    bool scene_create_fails = false;
    std::function<void()> on_get_string;  // runs inside obs_data_get_string (to make it fail)
    std::function<void()> on_get_source_by_name;  // runs inside obs_get_source_by_name
    int weak_references = 0;              // weak references handed out and not released
    std::atomic<int> frontend_scene_reads{0};  // calls of the frontend's current-scene getters
    std::vector<std::pair<obs_task_t, void*>> pending_ui_tasks;  // queued without waiting
    std::vector<std::string> connected_signals;  // OBS's own signals the plugin follows now
    std::optional<obs_video_info> video;  // none: obs_get_video_info answers false
    // Raw-video callbacks installed on the main output (OBS 29's form, no divisor).
    std::vector<std::pair<video_scale_info, std::pair<void (*)(void*, video_data*), void*>>> raw_video_callbacks;
    std::vector<obs_frontend_event_cb> event_callbacks;
};

// The fake of this test program; `reset` empties it and points the plugin's resolver at it.
Host& host();
void reset();
// Puts the plugin's resolver back on dlsym and forgets the fake's objects.
void detach();

// Takes host functions away from here on (cells resolve afresh).
void take_away(const std::set<std::string>& names);
// Runs the UI tasks queued without waiting, as OBS's UI thread would next.
void run_pending_ui_tasks();

obs_source* add_source(const std::string& name, bool is_scene = false);
obs_output* add_output(const std::string& name, const std::string& id, bool active, std::uint32_t flags);
obs_source* find_source(const std::string& name);

// A request object built from JSON (strings, integers, booleans), owned by the caller.
obs_data_t* data_from(const nlohmann::json& value);
nlohmann::json to_json(obs_data_t* data);
void release(obs_data_t* data);

// Calls the vendor request the plugin registered under `type`; answers the reply as JSON.
nlohmann::json call(const std::string& type, const nlohmann::json& request = nlohmann::json::object());

// Hands every installed raw-video callback one frame, as OBS's video thread would.
void deliver_raw_frame(video_data* frame);
// Tells every registered frontend event callback of `event`.
void send_frontend_event(obs_frontend_event event);

// Log lines that contain `text`.
std::vector<std::string> log_lines_with(const std::string& text);

}  // namespace fake
