/*
 * Reads device choices out of OBS and reports them as pairs of texts. For a device list, the
 * handler passes a ListWork to the UI thread, where enumerate_list_property gets the kind's
 * properties from a kept probe, a temporary one or the kind itself, and read_list turns one list
 * property into a ListResult. The monitoring request passes a MonitorWork the same way and sets
 * the device before it reads the current one and the list. Both work structs live on the handler's
 * stack, so the UI task must be over before the handler goes on.
 */
#include "device_lists.h"

#include "ffi_guard.h"
#include "host_fns.h"
#include "metering.h"
#include "obs_data.h"

#include <array>
#include <string_view>

namespace device_lists {
namespace {

namespace lists_host {
KORVANE_HOST_FN(obs_source_create_private);
KORVANE_HOST_FN(obs_source_release);
KORVANE_HOST_FN(obs_source_properties);
KORVANE_HOST_FN(obs_get_source_properties);
KORVANE_HOST_FN(obs_source_get_display_name);
KORVANE_HOST_FN(obs_properties_get);
KORVANE_HOST_FN(obs_properties_destroy);
KORVANE_HOST_FN(obs_property_list_item_count);
KORVANE_HOST_FN(obs_property_list_item_name);
KORVANE_HOST_FN(obs_property_list_item_string);
KORVANE_HOST_FN(obs_property_list_item_int);
KORVANE_HOST_FN(obs_property_list_format);
KORVANE_HOST_FN(obs_data_create_from_json);
KORVANE_HOST_FN(obs_data_release);
KORVANE_HOST_FN(obs_queue_task);
KORVANE_HOST_FN(obs_set_audio_monitoring_device);
KORVANE_HOST_FN(obs_get_audio_monitoring_device);
KORVANE_HOST_FN(obs_enum_audio_monitoring_devices);
}  // namespace lists_host

constexpr std::string_view PROBE_NAME = "Korvane device-list probe (temporary, not a shot) - ";

// Camera kinds whose probe opens no device and may live until OBS exits. Linux's "v4l2_input"
// is not among them: a kept probe could hold a camera (and its light) on, so its probe is made
// for one list and released before the reply.
constexpr std::array<std::string_view, 3> KEPT_KINDS = {"av_capture_input", "av_capture_input_v2", "dshow_input"};
constexpr std::array<std::string_view, 7> AUDIO_DEVICE_KINDS = {
    "coreaudio_input_capture", "coreaudio_output_capture", "wasapi_input_capture", "wasapi_output_capture",
    "pulse_input_capture",     "pulse_output_capture",     "alsa_input_capture"};

// An empty `result` after the task means failure, with the reason in `error` if one was recorded.
// `settings` stays empty when the request gave none, and that leaves the choice of probe to
// probe_kind.
struct ListWork {
    std::string kind;
    std::string property;
    std::optional<std::string> settings;
    std::optional<ListResult> result;
    std::optional<std::string> error;
};

// `name` and `id` are the wish and are either both set or both empty by the time the task runs.
// `current` stays empty when OBS reports neither a name nor an id.
struct MonitorWork {
    std::vector<std::pair<std::string, std::string>> devices;
    std::optional<std::string> name, id;
    std::optional<std::pair<std::string, std::string>> current;
    bool applied = false;
};

// A std::string can hold a NUL byte, but OBS gets c_str() and stops reading there, so a longer
// name would silently be taken for its first part. Callers refuse such text.
bool has_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// Elsewhere an item whose integer value is 0 is taken for a "none" placeholder and left out; on
// Linux 0 is a real choice: the first X screen of "xshm_input", a camera's first input.
#if defined(__linux__)
constexpr bool zero_is_a_placeholder = false;
#else
constexpr bool zero_is_a_placeholder = true;
#endif

std::string text_or_empty(const char* text) { return text ? obsdata::lossy_utf8(text) : std::string(); }

// Calls the looked-up functions without testing them, because enumerate_list_property has already
// checked each one used here. A null `properties` or an unknown property gives a result with
// `found_property` false, which is an answer and not an error.
ListResult read_list(obs_properties_t* properties, const std::string& property) {
    ListResult result;
    if (!properties) return result;
    obs_property_t* prop = lists_host::obs_properties_get.get()(properties, property.c_str());
    if (!prop) return result;
    result.found_property = true;
    // Counts the items as OBS holds them, including those skipped below, so it can be larger than
    // the size of `devices`.
    result.raw_count = lists_host::obs_property_list_item_count.get()(prop);
    result.list_format = static_cast<std::int32_t>(lists_host::obs_property_list_format.get()(prop));
    for (std::size_t i = 0; i < result.raw_count; ++i) {
        const char* name = lists_host::obs_property_list_item_name.get()(prop, i);
        if (!name) continue;
        const char* text = lists_host::obs_property_list_item_string.get()(prop, i);
        std::string value;
        // Text wins over the number. An item with null or empty text is read as an integer, which
        // is how lists of integer format come through.
        if (text && *text) {
            value = obsdata::lossy_utf8(text);
        } else {
            long long number = lists_host::obs_property_list_item_int.get()(prop, i);
            // With the items "None" = 0 and "Cam" = 3, this leaves ("Cam", "3") and a `raw_count`
            // of 2 on Windows and macOS, while Linux reports both items.
            if (number == 0 && zero_is_a_placeholder) continue;
            value = std::to_string(number);
            // One integer item is enough to set this for the whole list. It tells the caller that
            // a value such as "3" was a number in OBS and has to go back as one.
            result.values_are_ints = true;
        }
        result.devices.emplace_back(obsdata::lossy_utf8(name), std::move(value));
    }
    return result;
}

// Turns the optional JSON into OBS settings, runs the enumeration and drops the settings again.
// The settings are owned here: enumerate_list_property borrows them and doesn't release them.
void list_devices_on_ui_thread(void* param) {
    metering::ffi_guard("list_devices_on_ui_thread", [&] {
        auto* work = static_cast<ListWork*>(param);
        if (!work) return;
        obs_data_t* settings = nullptr;
        if (work->settings) {
            auto from_json = lists_host::obs_data_create_from_json.get();
            if (!from_json) {
                work->error = "obs_data_create_from_json unavailable";
                return;
            }
            if (has_nul(*work->settings)) {
                work->error = "settings json contained a NUL";
                return;
            }
            settings = from_json(work->settings->c_str());
        }
        work->result = enumerate_list_property(work->kind, work->property, settings);
        if (settings)
            if (auto release = lists_host::obs_data_release.get()) release(settings);
        if (!work->result) work->error = "could not build properties for kind \"" + work->kind + "\"";
    });
}

// Missing and empty texts are treated alike: both are refused for `kind` and `property`, and for
// `settings` both mean that none were given.
void handle_list_devices_impl(obs_data_t* request, obs_data_t* reply) {
    ListWork work;
    work.kind = obsdata::get_string(request, "kind").value_or("");
    work.property = obsdata::get_string(request, "property").value_or("");
    if (work.kind.empty() || work.property.empty()) return obsdata::reply_error(reply, "kind and property are required");
    std::string settings = obsdata::get_string(request, "settings").value_or("");
    if (!settings.empty()) work.settings = settings;
    if (!metering::run_on_ui_thread(list_devices_on_ui_thread, &work))
        return obsdata::reply_error(reply, metering::ui_thread_failure());
    // The fallback text covers a task that ended without recording either a result or an error.
    if (!work.result) return obsdata::reply_error(reply, work.error.value_or("enumeration failed"));
    obsdata::set_bool(reply, "found_property", work.result->found_property);
    obsdata::set_int(reply, "raw_count", static_cast<std::int64_t>(work.result->raw_count));
    obsdata::set_int(reply, "list_format", work.result->list_format);
    obsdata::set_bool(reply, "values_are_ints", work.result->values_are_ints);
    if (!obsdata::set_pair_array(reply, "devices", "value", work.result->devices))
        return obsdata::reply_error(reply, "could not build the device array");
    // Set last, since building the array can still fail after the other fields have been written.
    obsdata::set_bool(reply, "ok", true);
}

// OBS calls this for one device after another and goes on as long as it returns true. The texts
// are copied, as the pointers are OBS's and needn't outlive the call.
bool collect_monitoring_device(void* param, const char* name, const char* id) {
    return metering::ffi_guard("metering::collect_monitoring_device", false, [&] {
        auto* list = static_cast<std::vector<std::pair<std::string, std::string>>*>(param);
        if (!list) return false;
        list->emplace_back(text_or_empty(name), text_or_empty(id));
        return true;
    });
}

void monitoring_device_on_ui_thread(void* param) {
    metering::ffi_guard("metering::monitoring_device_on_ui_thread", [&] {
        auto* work = static_cast<MonitorWork*>(param);
        if (!work) return;
        // A wish with a NUL byte is passed over: `applied` stays false, but the current device and
        // the list are still reported.
        if (work->name && work->id && !has_nul(*work->name) && !has_nul(*work->id)) {
            if (auto set = lists_host::obs_set_audio_monitoring_device.get())
                work->applied = set(work->name->c_str(), work->id->c_str());
        }
        // Asked after the set above, so a successful change already shows up in `current`.
        if (auto get = lists_host::obs_get_audio_monitoring_device.get()) {
            const char* name = nullptr;
            const char* id = nullptr;
            get(&name, &id);
            if (name || id) work->current = std::make_pair(text_or_empty(name), text_or_empty(id));
        }
        if (auto enumerate = lists_host::obs_enum_audio_monitoring_devices.get()) {
            std::vector<std::pair<std::string, std::string>> devices;
            enumerate(collect_monitoring_device, &devices);
            work->devices = std::move(devices);
        }
    });
}

void handle_monitoring_device_impl(obs_data_t* request, obs_data_t* reply) {
    MonitorWork work;
    std::string name = obsdata::get_string(request, "name").value_or("");
    std::string id = obsdata::get_string(request, "id").value_or("");
    if (!name.empty()) work.name = name;
    if (!id.empty()) work.id = id;
    // One without the other is refused before any work is queued. With both absent the request is
    // a plain read.
    if (work.name.has_value() != work.id.has_value())
        return obsdata::reply_error(reply, "both \"name\" and \"id\" are required to set a device");
    if (!metering::run_on_ui_thread(monitoring_device_on_ui_thread, &work))
        return obsdata::reply_error(reply, metering::ui_thread_failure());
    if (!obsdata::set_pair_array(reply, "devices", "id", work.devices))
        return obsdata::reply_error(reply, "obs_data array symbols unavailable");
    if (work.current) {
        obsdata::set_string(reply, "current_name", work.current->first);
        obsdata::set_string(reply, "current_id", work.current->second);
    }
    obsdata::set_bool(reply, "applied", work.applied);
    obsdata::set_bool(reply, "ok", true);
}

}  // namespace

// Decides by exact name. A kind in neither list, "v4l2_input" among them, gets a probe that is
// made for one reading and then released.
ProbeKind probe_kind(const std::string& kind) {
    for (auto kept : KEPT_KINDS)
        if (kind == kept) return ProbeKind::kept;
    for (auto audio : AUDIO_DEVICE_KINDS)
        if (kind == audio) return ProbeKind::kind_properties;
    return ProbeKind::temporary;
}

std::optional<ListResult> enumerate_list_property(const std::string& kind, const std::string& property,
                                                  obs_data_t* settings) {
    auto create = lists_host::obs_source_create_private.get();
    auto release = lists_host::obs_source_release.get();
    auto source_properties = lists_host::obs_source_properties.get();
    // Checked together before a source exists, so a missing function can't leave a half-finished
    // probe behind.
    if (!create || !release || !source_properties || !lists_host::obs_properties_get.get() ||
        !lists_host::obs_properties_destroy.get() || !lists_host::obs_property_list_item_count.get() ||
        !lists_host::obs_property_list_item_name.get() || !lists_host::obs_property_list_item_string.get() ||
        !lists_host::obs_property_list_item_int.get() || !lists_host::obs_property_list_format.get())
        return std::nullopt;
    std::string probe_name = std::string(PROBE_NAME) + kind;
    if (has_nul(kind) || has_nul(property) || has_nul(probe_name)) return std::nullopt;

    // OBS makes a placeholder source of a kind it doesn't know: ask for the kind first.
    if (auto display_name = lists_host::obs_source_get_display_name.get(); display_name && !display_name(kind.c_str()))
        return std::nullopt;
    obs_source_t* source = nullptr;
    bool release_source = true;
    obs_properties_t* properties = nullptr;
    // Settings force a fresh probe even for a kept kind: the kept one was made without them, so it
    // would show the choices for other settings.
    ProbeKind from = settings ? ProbeKind::temporary : probe_kind(kind);
    if (from == ProbeKind::kind_properties) {
        auto kind_properties = lists_host::obs_get_source_properties.get();
        if (!kind_properties) return std::nullopt;
        properties = kind_properties(kind.c_str());
    } else {
        if (from == ProbeKind::kept) {
            // The first request for a kept kind finds nothing here, creates the probe below and
            // hands it to keep_probe; later ones reuse it. `release_source` is false in both
            // cases, because this function no longer owns the reference.
            source = metering::kept_probe(kind);
            release_source = false;
        }
        if (!source) {
            source = create(kind.c_str(), probe_name.c_str(), settings);
            if (!source) return std::nullopt;
            if (from == ProbeKind::kept) metering::keep_probe(kind, source);
        }
        properties = source_properties(source);
    }
    ListResult result = read_list(properties, property);
    // The properties go before the source, while the object that built them is still alive.
    if (properties) lists_host::obs_properties_destroy.get()(properties);
    if (source && release_source) release(source);
    return result;
}

void handle_list_devices(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_list_devices", [&] { handle_list_devices_impl(request, reply); });
}

void handle_monitoring_device(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_monitoring_device", [&] { handle_monitoring_device_impl(request, reply); });
}

}  // namespace device_lists
