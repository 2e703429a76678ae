/*
 * Draws the check boxes, tabs and sliders of an audio filter stack and hands the edits to
 * AudioDesk. The dock and the floating windows call a panel, the panel runs filter_stack_editor on
 * a copy of the desk's selection, and that calls filter_settings_editor for the selected filter.
 * Edits come back along the same path as FilterChange values and are applied once the panel is
 * drawn, so a list doesn't change while it is being read. The global stack and a layer's stack
 * share the editor but have their own selection, error and apply call.
 */
#include "app/audio/filter_editor.h"

#include "app/audio/audio_widgets.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>

#include <algorithm>

namespace app::ui {

namespace {

using Json = nlohmann::json;

const ImVec4 error_red(220 / 255.0f, 80 / 255.0f, 80 / 255.0f, 1.0f);

struct FilterSlider {
    std::string_view kind;
    const char* label;
    const char* key;
    float lo, hi, fallback;
};
// Within a kind, sliders appear in this order. noise_suppress_filter_v2 must keep at least one row
// with the level first, since its branch in filter_settings_editor reads only rows[0].
constexpr FilterSlider filter_sliders[] = {
    {"gain_filter", "Gain (dB):", "db", -30, 30, 0},
    {"compressor_filter", "Ratio:", "ratio", 1, 32, 10},
    {"compressor_filter", "Threshold (dB):", "threshold", -60, 0, -18},
    {"compressor_filter", "Attack (ms):", "attack_time", 1, 500, 6},
    {"compressor_filter", "Release (ms):", "release_time", 1, 1000, 60},
    {"compressor_filter", "Output gain (dB):", "output_gain", -32, 32, 0},
    {"limiter_filter", "Threshold (dB):", "threshold", -60, 0, -6},
    {"limiter_filter", "Release (ms):", "release_time", 1, 1000, 60},
    {"noise_gate_filter", "Open threshold (dB):", "open_threshold", -60, 0, -26},
    {"noise_gate_filter", "Close threshold (dB):", "close_threshold", -60, 0, -32},
    {"noise_gate_filter", "Attack (ms):", "attack_time", 1, 500, 25},
    {"noise_gate_filter", "Hold (ms):", "hold_time", 0, 1000, 200},
    {"noise_gate_filter", "Release (ms):", "release_time", 1, 1000, 150},
    {"noise_suppress_filter_v2", "Suppression level (dB):", "suppress_level", -60, 0, -30},
};

float number_or(const Json& settings, const char* key, float fallback) {
    // A missing key, a value that is no number, or settings that are no object give the fallback:
    // a compressor with empty settings shows ratio 10 and threshold −18.
    if (settings.is_object() && settings.contains(key) && settings[key].is_number()) return settings[key].get<float>();
    return fallback;
}

// Expects the table to stand in a label column and leaves it in the label column of the next row,
// so calls can follow one another directly.
bool slider_row(const FilterSlider& s, float& value) {
    label(s.label);
    ImGui::TableNextColumn();
    ImGui::SetNextItemWidth(-1);
    const bool changed = slider_float(fmt::format("##{}", s.key), value, s.lo, s.hi, "%.1f");
    ImGui::TableNextColumn();
    return changed;
}

}  // namespace

// Fills a fresh object while drawing, from the stored or fallback values. Moving a compressor's
// ratio to 4 therefore returns all five of its keys, the other four as shown; keys the table
// doesn't list are not carried over.
std::optional<Json> filter_settings_editor(std::string_view kind, const Json& settings) {
    std::vector<const FilterSlider*> rows;
    for (const auto& s : filter_sliders)
        if (s.kind == kind) rows.push_back(&s);
    if (rows.empty()) {
        weak_text(fmt::format("Unrecognized kind: {}", kind));
        return std::nullopt;
    }
    // EndTable may only follow a BeginTable that returned true, so a clipped table has to leave
    // here.
    if (!ImGui::BeginTable(fmt::format("filter_settings_{}", kind).c_str(), 2)) return std::nullopt;
    ImGui::TableNextColumn();
    bool changed = false;
    Json out = Json::object();
    if (kind == "noise_suppress_filter_v2") {
        // Any other method, or none at all, is shown as RNNoise.
        const bool speex = settings.is_object() && settings.value("method", std::string()) == "speex";
        int index = speex ? 1 : 0;
        label("Method:");
        ImGui::TableNextColumn();
        changed |= combo("##method", speex ? "Speex" : "RNNoise", {"RNNoise", "Speex"}, index, -1);
        ImGui::TableNextColumn();
        float level = number_or(settings, "suppress_level", rows[0]->fallback);
        if (index == 1) changed |= slider_row(*rows[0], level);
        out["method"] = index == 1 ? "speex" : "rnnoise";
        // Written even while RNNoise hides the slider, so changing the method doesn't drop the
        // level from the returned settings.
        out["suppress_level"] = static_cast<double>(level);
    } else {
        for (const auto* s : rows) {
            float value = number_or(settings, s->key, s->fallback);
            changed |= slider_row(*s, value);
            out[s->key] = static_cast<double>(value);
        }
    }
    ImGui::EndTable();
    if (!changed) return std::nullopt;
    return out;
}

std::vector<FilterChange> filter_stack_editor(const std::vector<AudioFilter>& filters,
                                              std::optional<std::string>& selected) {
    std::vector<FilterChange> changes;
    bool unselected = false;  // the selected filter was unticked: no selection until the next frame
    auto holds = [&](std::string_view name) {
        return std::any_of(filters.begin(), filters.end(), [&](const AudioFilter& f) { return f.name == name; });
    };
    for (std::size_t i = 0; i < std::size(filter_kinds); ++i) {
        const auto& k = filter_kinds[i];
        // The tick is read from the list again each frame, by name; no tick state is kept here.
        bool ticked = holds(k.name);
        if (i > 0) {
            // The row wraps where the next box would not fit.
            const float next = ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x +
                               ImGui::CalcTextSize(std::string(k.label).c_str()).x + ImGui::GetFrameHeight() * 2;
            // Skipping SameLine is what starts the new row. Both sides are screen coordinates,
            // hence the added window position.
            if (next < ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x) ImGui::SameLine();
        }
        if (checkbox(std::string(k.label), ticked)) {
            if (ticked) {
                changes.push_back(filter_change::Add{std::string(k.kind), std::string(k.name)});
                selected = std::string(k.name);
            } else {
                changes.push_back(filter_change::Remove{std::string(k.name)});
                if (selected == k.name) selected.reset(), unselected = true;
            }
        }
    }
    // The changes must go back from here too: the first filter of an empty stack is ticked while
    // the list is still empty.
    if (filters.empty()) {
        weak_text("No filters loaded — check a box above to add one.");
        return changes;
    }
    separator(6.0f);
    const auto names = filter_display_names(filters);
    // Going on would select names.front(), which may be the filter just unticked; with a single
    // filter it surely is.
    if (unselected) return changes;
    // A selection can be unset or name a filter that has gone. From here on it holds a value,
    // which the dereferences below rely on.
    if (!selected || std::find(names.begin(), names.end(), *selected) == names.end()) selected = names.front();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        // A click changes the selection before the loop below runs, so the new tab's controls
        // appear in the same frame.
        if (choice(names[i] + "##tab", names[i] == *selected)) selected = names[i];
    }
    for (const auto& f : filters) {
        if (f.name != *selected) continue;
        bool enabled = f.enabled;
        if (checkbox("Enabled", enabled)) changes.push_back(filter_change::SetEnabled{f.name, enabled});
        if (auto settings = filter_settings_editor(f.kind, f.settings))
            changes.push_back(filter_change::SetSettings{f.name, std::move(*settings)});
        break;
    }
    return changes;
}

std::vector<FilterChange> global_filters_panel(AudioDesk& audio) {
    weak_text("Applies to every audio-capable shot on Program or Preview, staying in sync within a couple seconds. "
              "For just one layer, use that layer's own \"🎚\" button instead.");
    separator(6.0f);
    if (audio.global_filter_error()) {
        text(*audio.global_filter_error(), error_red);
        ImGui::Dummy(ImVec2(0, 4));
    }
    // The editor works on a copy, which is handed back even without a click, because the editor
    // may have replaced a stale selection.
    auto selected = audio.selected_global_filter();
    auto changes = filter_stack_editor(audio.global_filters(), selected);
    audio.select_global_filter(std::move(selected));
    return changes;
}

std::vector<FilterChange> layer_filters_panel(AudioDesk& audio,
                                              const std::optional<std::pair<std::size_t, std::string>>& target) {
    // The target only supplies the heading here; the filters come from the desk's own list for the
    // layer.
    if (!target)
        weak_text("This layer has no audio-capable shot active right now.");
    else
        weak_text(target->second);
    separator(6.0f);
    if (audio.layer_filter_error()) {
        text(*audio.layer_filter_error(), error_red);
        ImGui::Dummy(ImVec2(0, 4));
    }
    // No list yet is different from an empty one: an empty list goes on to the editor, which
    // offers the check boxes. The selection stays untouched while loading.
    if (!audio.layer_filter_list()) {
        weak_text("Loading…");
        return {};
    }
    auto selected = audio.selected_layer_filter();
    auto changes = filter_stack_editor(*audio.layer_filter_list(), selected);
    audio.select_layer_filter(std::move(selected));
    return changes;
}

namespace {

std::string layer_title(const AudioDesk& audio, std::size_t row) {
    const auto& layers = audio.model().layers;
    // The row is an index held by the desk, so it is checked against the present layers; past the
    // end the name is left blank.
    return fmt::format("🎚 Filters — {}", row < layers.size() ? std::string(layers[row].name_text()) : std::string());
}

// Call only while layer_filters_row() holds a value: it is dereferenced unchecked.
void layer_part(AudioDesk& audio) {
    const std::size_t row = *audio.layer_filters_row();
    text(layer_title(audio, row), std::nullopt, fonts::TextStyle::Button);
    ImGui::SameLine();
    if (button("✕##layer_filters_close", true, "Back to Global Filters")) {
        audio.close_layer_filters();
        // Leaves before the panel, so nothing is drawn or applied for a layer whose panel was just
        // closed.
        return;
    }
    const auto target = layer_audio_input(audio.model(), row);
    auto changes = layer_filters_panel(audio, target);
    // Without an audio input there is no name to apply the edits to, so they are dropped.
    if (target && !changes.empty()) audio.apply_layer_filter_change(row, target->second, changes);
}

}  // namespace

void filters_dock(AudioDesk& audio, bool closable) {
    ImGui::BeginChild("##filters_dock", ImVec2(filters_panel_width, 0), false);
    // In the dock a layer's panel takes the place of the global one, whereas the floating windows
    // can show both together.
    if (!audio.layer_filters_row()) {
        text("🎚 Global Filters", std::nullopt, fonts::TextStyle::Button);
        if (closable) {
            ImGui::SameLine();
            if (button("✕##global_filters_close", true, "Close")) audio.close_global_filters();
        }
        auto changes = global_filters_panel(audio);
        if (!changes.empty()) audio.apply_global_filter_changes(changes);
        ImGui::Dummy(ImVec2(0, 10));
    }
    if (audio.layer_filters_row()) layer_part(audio);
    // Needed whatever BeginChild returned, or ImGui's window stack is left unbalanced.
    ImGui::EndChild();
}

void filters_windows(AudioDesk& audio, bool docked, std::optional<ImVec2> anchor) {
    if (docked) return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // Without an anchor the window starts 380 points from the right edge of the work area, leaving
    // 40 beyond the 340-point panel. On a work area 1920 wide starting at 0, x is 1540.
    const ImVec2 first = anchor ? ImVec2(anchor->x + 8, anchor->y + 8)
                                : ImVec2(viewport->WorkPos.x + viewport->WorkSize.x - 380, viewport->WorkPos.y + 60);
    const auto flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize;
    if (audio.global_filters_open()) {
        // Placed only when it appears, so the user can drag it afterwards.
        ImGui::SetNextWindowPos(first, ImGuiCond_Appearing);
        bool open = true;
        note_window("🎚 Global Filters");
        if (ImGui::Begin("🎚 Global Filters###global_filters_float", &open, flags)) {
            // The window sizes itself to its content; this item without height keeps it at least
            // as wide as the panel.
            ImGui::Dummy(ImVec2(filters_panel_width, 0));
            auto changes = global_filters_panel(audio);
            if (!changes.empty()) audio.apply_global_filter_changes(changes);
        }
        // End must be called even when Begin returns false, so it stands outside the block.
        ImGui::End();
        // Begin clears `open` when the window's close button is clicked; edits made in that frame
        // have been applied by now.
        if (!open) audio.close_global_filters();
    }
    if (audio.layer_filters_row()) {
        const std::size_t row = *audio.layer_filters_row();
        ImGui::SetNextWindowPos(first, ImGuiCond_Appearing);
        bool open = true;
        const auto title = layer_title(audio, row);
        note_window(title);
        // ImGui takes the window's identity from the part after ###, so it stays the same window,
        // in the same place, when the layer and its title change.
        if (ImGui::Begin((title + "###layer_filters_float").c_str(), &open, flags)) {
            ImGui::Dummy(ImVec2(filters_panel_width, 0));
            const auto target = layer_audio_input(audio.model(), row);
            auto changes = layer_filters_panel(audio, target);
            if (target && !changes.empty()) audio.apply_layer_filter_change(row, target->second, changes);
        }
        ImGui::End();
        if (!open) audio.close_layer_filters();
    }
}

}  // namespace app::ui
