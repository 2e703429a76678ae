// The filter stacks on the App: the global stack kept on every staged sound within a couple of
// seconds, global and per-layer edits turned into OBS requests, and OBS's lists and failures.
#include "app/audio/audio_desk.h"

#include "app/show/audio_fades.h"
#include "app/show/stacking.h"
#include "app/show/row_queries.h"

#include <algorithm>

namespace app {

namespace {

// A new filter starts switched on, with the default settings of its kind; a kind without defaults
// gets an empty object.
AudioFilter new_filter(const filter_change::Add& add) {
    return {add.name, add.kind, audio_filter_default_settings(add.kind), true};
}

std::vector<AudioFilter> filters_of(const std::vector<obs::ui_event::FilterInfo>& infos) {
    std::vector<AudioFilter> out;
    for (const auto& f : infos) out.push_back({f.name, f.kind, f.settings, f.enabled});
    return out;
}

}  // namespace

// Each edit goes two ways: into global_filters_, the desk's own stack, and as an OBS request to
// the target inputs. With no targets the stack is still edited and only the request is left out.
void AudioDesk::apply_global_filter_changes(const std::vector<FilterChange>& changes) {
    // Inputs no shot of the show uses any more leave the target set.
    std::set<std::string> in_use;
    for (const auto& layer : model_->layers)
        for (const auto& shot : layer.shots) in_use.insert(rows::sound_input(shot));
    // The pruning comes before the copy into `targets`, so one batch goes to one fixed list of
    // inputs that shots still use.
    std::erase_if(global_filter_targets_, [&](const std::string& name) { return !in_use.contains(name); });
    const std::vector<std::string> targets(global_filter_targets_.begin(), global_filter_targets_.end());

    // The pointer leads into global_filters_, so an insertion or removal there can leave it
    // dangling. Use it at once and do not keep it across changes.
    auto first_named = [&](const std::string& name) {
        auto at = std::find_if(global_filters_.begin(), global_filters_.end(),
                               [&](const AudioFilter& f) { return f.name == name; });
        return at == global_filters_.end() ? nullptr : &*at;
    };
    for (const auto& change : changes) {
        global_filter_error_.reset();
        if (auto* remove = std::get_if<filter_change::Remove>(&change)) {
            // Removal takes out every stored filter of this name, while the enable and settings
            // edits touch only the first.
            std::erase_if(global_filters_, [&](const AudioFilter& f) { return f.name == remove->name; });
            if (!targets.empty()) obs_->remove_filter(targets, remove->name);
        } else if (auto* enable = std::get_if<filter_change::SetEnabled>(&change)) {
            if (auto* f = first_named(enable->name)) f->enabled = enable->enabled;
            if (!targets.empty()) obs_->set_filter_enabled(targets, enable->name, enable->enabled);
        } else if (auto* set = std::get_if<filter_change::SetSettings>(&change)) {
            // The stored copy keeps keys the update does not mention, and OBS is sent only the
            // update. With {"ratio": 10.0, "threshold": -18.0} stored, an update {"threshold":
            // -20.0} leaves ratio at 10.0.
            if (auto* f = first_named(set->name)) merge_filter_settings(f->settings, set->settings);
            if (!targets.empty()) obs_->set_filter_settings(targets, set->name, set->settings);
        } else if (auto* add = std::get_if<filter_change::Add>(&change)) {
            // Later edits find a filter by name alone, so an Add whose name is already stored is
            // skipped, even when its kind differs.
            if (first_named(add->name)) continue;
            auto filter = new_filter(*add);
            // The request has to be built before the push_back, which moves from `filter`.
            if (!targets.empty()) obs_->add_filter(targets, {filter});
            global_filters_.push_back(std::move(filter));
        }
    }
}

// Nothing is edited locally here: layer_filter_list_ changes only when OBS's list comes back
// through take_event for the open row.
void AudioDesk::apply_layer_filter_change(std::size_t row, const std::string& input,
                                          const std::vector<FilterChange>& changes) {
    for (const auto& change : changes) {
        layer_filter_error_.reset();
        if (auto* add = std::get_if<filter_change::Add>(&change))
            obs_->add_layer_filter(row, input, new_filter(*add));
        else if (auto* remove = std::get_if<filter_change::Remove>(&change))
            obs_->remove_layer_filter(row, input, remove->name);
        else if (auto* enable = std::get_if<filter_change::SetEnabled>(&change))
            obs_->set_layer_filter_enabled(row, input, enable->name, enable->enabled);
        else if (auto* set = std::get_if<filter_change::SetSettings>(&change))
            obs_->set_layer_filter_settings(row, input, set->name, set->settings);
    }
}

// The layer panel closes in every case. In layer mode with the wide mixer, global_filters_open_
// keeps the value it had.
void AudioDesk::show_global_filters(bool layer_mode) {
    layer_filters_row_.reset();
    if (!(layer_mode && wide_mixer_)) global_filters_open_ = true;
}

void AudioDesk::close_filter_panels() {
    global_filters_open_ = false;
    layer_filters_row_.reset();
}

// Everything left from the row shown before is cleared first, so its list, selection or error
// cannot appear under the new row. The row is stored before the refresh because take_event matches
// the answer against it. A row without an audio input stays open with no list.
void AudioDesk::open_layer_filters(std::size_t row) {
    global_filters_open_ = false;
    layer_filters_row_ = row;
    layer_filter_list_.reset();
    selected_layer_filter_.reset();
    layer_filter_error_.reset();
    layer_filters_input_.reset();
    if (auto target = layer_audio_input(*model_, row)) {
        layer_filters_input_ = target->second;
        obs_->refresh_audio_filters(row, target->second);
    }
}

// True means the event was of a kind handled here, even if its content was ignored; false leaves
// it to the caller.
bool AudioDesk::take_event(const obs::UiEvent& event) {
    namespace ui_event = obs::ui_event;
    if (auto* list = std::get_if<ui_event::InputFilters>(&event)) {
        // This drops late answers: if row 2 was asked and row 5 is open by now, the list for 2 is
        // ignored. With the panel closed the optional is empty and equals no request, so the list
        // is dropped too.
        if (layer_filters_row_ != list->request) return true;
        layer_filter_list_ = filters_of(list->filters);
        if (layer_filters_input_) input_has_filters_[*layer_filters_input_] = !list->filters.empty();
        return true;
    }
    if (auto* note = std::get_if<ui_event::FilterEditorNote>(&event)) {
        if (layer_filters_row_ == note->request) layer_filter_error_ = note->text;
        return true;
    }
    if (auto* muted = std::get_if<ui_event::InputMuted>(&event)) {
        take_input_mute(*muted);
        return true;
    }
    if (auto* failure = std::get_if<ui_event::FilterEditResult>(&event)) {
        global_filter_error_ = failure->text;
        return true;
    }
    return false;
}

}  // namespace app
