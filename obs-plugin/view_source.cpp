/*
 * Shows another source in place of its own picture. OBS's calls land in the view_ functions, which
 * turn the data pointer back into a View: creation and update give it the target's name, and the
 * tick retries a name that found nothing. Size, drawing and enumeration go through with_target,
 * which borrows a strong reference for that one call. The View's lock covers only the lookup and
 * the borrowing, so it is already free when the target draws or a callback runs.
 */
#include "view_source.h"

#include "core.h"
#include "ffi_guard.h"
#include "host_fns.h"
#include "obs_data.h"
#include "poisonable.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace view_source {
namespace {

namespace view_host {
KORVANE_HOST_FN(obs_source_get_weak_source);
KORVANE_HOST_FN(obs_weak_source_get_source);
KORVANE_HOST_FN(obs_weak_source_release);
KORVANE_HOST_FN(obs_source_get_width);
KORVANE_HOST_FN(obs_source_get_height);
KORVANE_HOST_FN(obs_source_video_render);
}  // namespace view_host

// `weak` is a plain pointer that owns one weak reference: dropping a Target doesn't release it, so
// set_target_locked does that first.
struct Target {
    std::string name;
    obs_weak_source_t* weak = nullptr;  // null: no source of that name at the last lookup
};

// One "korvane_view" instance: its target by weak reference, so the view never keeps it alive.
class View {
public:
    explicit View(obs_source_t* own) : own_(own) {}

    obs_source_t* own() const { return own_; }

    void set_target(const std::string& name) {
        plugin_lock::Poisonable::Hold hold(lock_);
        if (hold.usable()) set_target_locked(name);
    }

    // A name that did not resolve is looked up again; the log told its miss once already.
    void retry() {
        plugin_lock::Poisonable::Hold hold(lock_);
        if (!hold.usable() || !target_ || target_->weak) return;
        // The name is moved out and the target cleared before the lookup, because
        // set_target_locked returns at once when the stored name equals the new one. Without the
        // reset a retry would never search.
        std::string name = std::move(target_->name);
        target_.reset();
        set_target_locked(name, true);
    }

    // A strong reference to the live target for one use (release it), or null.
    obs_source_t* source() {
        plugin_lock::Poisonable::Hold hold(lock_);
        auto strong = view_host::obs_weak_source_get_source.get();
        // A weak reference gives null once its source is gone, so callers must expect null even
        // after a successful lookup.
        if (!hold.usable() || !target_ || !target_->weak || !strong) return nullptr;
        return strong(target_->weak);
    }

private:
    // `miss_told`: the log said the name was missing, and it says so only once, and its end.
    void set_target_locked(const std::string& name, bool miss_told = false) {
        // An update that leaves the name as it was keeps the reference and adds no log line.
        if (target_ && target_->name == name) return;
        if (target_ && target_->weak)
            if (auto release_weak = view_host::obs_weak_source_release.get()) release_weak(target_->weak);
        target_.reset();
        auto by_name = host::obs_get_source_by_name.get();
        auto weak_of = view_host::obs_source_get_weak_source.get();
        auto release = host::obs_source_release.get();
        // Past this point the old target is already let go, so an empty name simply leaves the
        // view without one, and retry has nothing to look up. A name with a NUL inside is refused
        // because c_str() would end early: "Cam\0B" would find the source "Cam".
        if (name.empty() || !by_name || !weak_of || !release || name.find('\0') != std::string::npos) return;
        if (obs_source_t* found = by_name(name.c_str())) {
            if (miss_told) core::log_line("view: found the source named \"" + name + "\"");
            // The lookup returned a strong reference; it is given back as soon as the weak one is
            // made, or the view would keep its target alive.
            target_ = Target{name, weak_of(found)};
            release(found);
        } else {
            if (!miss_told) core::log_line("view: no source named \"" + name + "\" (yet)");
            // The name is kept with a null reference, which is what retry looks for on the next
            // tick.
            target_ = Target{name, nullptr};
        }
    }

    plugin_lock::Poisonable lock_;
    std::optional<Target> target_;
    // Set at construction and never changed, so own() reads it without the lock.
    obs_source_t* own_;
};

std::string read_target(obs_data_t* settings) { return obsdata::get_string(settings, "source").value_or(""); }

// Runs `use` with the live target, releasing it afterwards; `fallback` when there is none.
template <class R, class Use>
R with_target(void* data, R fallback, Use&& use) {
    auto* view = static_cast<View*>(data);
    // The release function is checked before the target is borrowed, so no strong reference is
    // taken that couldn't be given back.
    auto release = host::obs_source_release.get();
    if (!view || !release) return fallback;
    obs_source_t* target = view->source();
    if (!target) return fallback;
    R result = use(target);
    release(target);
    return result;
}

}  // namespace

const char* view_get_name(void*) { return "Korvane view"; }

void* view_create(obs_data_t* settings, obs_source_t* source) {
    return metering::ffi_guard("view_create", static_cast<void*>(nullptr), [&]() -> void* {
        auto view = std::make_unique<View>(source);
        view->set_target(read_target(settings));
        // From here OBS holds the only pointer to the View, until view_destroy gets it back.
        return view.release();
    });
}

void view_destroy(void* data) {
    metering::ffi_guard("view_destroy", [&] {
        auto* view = static_cast<View*>(data);
        if (!view) return;
        // View has no destructor of its own, so its weak reference has to be given back before the
        // delete.
        view->set_target("");
        delete view;
    });
}

std::uint32_t view_get_width(void* data) {
    return metering::ffi_guard("view_get_width", std::uint32_t{0}, [&] {
        auto width = view_host::obs_source_get_width.get();
        if (!width) return std::uint32_t{0};
        return with_target(data, std::uint32_t{0}, [&](obs_source_t* target) { return width(target); });
    });
}

std::uint32_t view_get_height(void* data) {
    return metering::ffi_guard("view_get_height", std::uint32_t{0}, [&] {
        auto height = view_host::obs_source_get_height.get();
        if (!height) return std::uint32_t{0};
        return with_target(data, std::uint32_t{0}, [&](obs_source_t* target) { return height(target); });
    });
}

void view_update(void* data, obs_data_t* settings) {
    metering::ffi_guard("view_update", [&] {
        if (auto* view = static_cast<View*>(data)) view->set_target(read_target(settings));
    });
}

void view_video_tick(void* data, float) {
    metering::ffi_guard("view_video_tick", [&] {
        if (auto* view = static_cast<View*>(data)) view->retry();
    });
}

void view_video_render(void* data, gs_effect_t*) {
    metering::ffi_guard("view_video_render", [&] {
        auto render = view_host::obs_source_video_render.get();
        if (!render) return;
        with_target(data, true, [&](obs_source_t* target) {
            render(target);
            return true;
        });
    });
}

void view_enum_active_sources(void* data, obs_source_enum_proc_t callback, void* param) {
    metering::ffi_guard("view_enum_active_sources", [&] {
        auto* view = static_cast<View*>(data);
        if (!view || !callback) return;
        with_target(data, true, [&](obs_source_t* target) {
            callback(view->own(), target, param);
            return true;
        });
    });
}

}  // namespace view_source
