// The Settings window: its tab row, the open tab and the Save / Cancel row.
#include "app/settings_window/settings_window_desk.h"

#include "app/desk_context.h"

#include "app/settings_window/midi_tab.h"
#include "app/desk_hooks/library_port.h"
#include "app/not_available.h"
#include "app/settings_window/midi_controls_table.h"
#include "app/ui/embedded_widgets.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "ui/colors.h"

#include <imgui.h>

#include <utility>

namespace {

// A label's position is the tab's number: it is stored in settings_tab_ and cast to SettingsTab to
// choose the body. A new or moved tab therefore also touches midi_settings_tab, the loop bound in
// draw_settings_window, its switch and the enum.
constexpr const char* settings_tabs[] = {"Basic", "Advanced", "🩺 Diagnostics", "MIDI"};
constexpr std::uint8_t midi_settings_tab = 3;

// The port drop-down: auto-detect, then each port, the unsupported ones greyed; the entry
// chosen this frame, if any.
std::optional<app::MidiPortEntry> midi_device_picker(const std::vector<app::MidiPortEntry>& entries,
                                                     const std::string& shown) {
    // Stays empty unless an entry is picked this frame, so the caller stores a port and restarts
    // the controller only on a real choice.
    std::optional<app::MidiPortEntry> chosen;
    app::ui::record_item({"combo", "midi_device_picker", true, "", shown});
    ImGui::SetNextItemWidth(260);
    if (ImGui::BeginCombo("##midi_device_picker", shown.c_str())) {
        for (const auto& entry : entries) {
            // An unsupported port is drawn as a label and skipped, so a click can't choose it.
            if (entry.unsupported) {
                app::ui::unsupported_port_label(*entry.unsupported, entry.selectable);
                continue;
            }
            const auto flags = entry.selectable ? ImGuiSelectableFlags_None : ImGuiSelectableFlags_Disabled;
            if (ImGui::Selectable(entry.label.c_str(), entry.selected, flags)) chosen = entry;
        }
        // ImGui wants EndCombo only when BeginCombo returned true, which is why it sits inside the
        // if.
        ImGui::EndCombo();
    }
    // A test or korvane-dev chooses by typing an entry's position.
    if (auto typed = app::ui::recorded_entry("midi_device_picker"); typed && *typed >= 0) {
        // The position counts the greyed entries too. With auto-detect, an unselectable port and a
        // usable port, typing 2 picks the usable one, while 1 or 3 picks nothing.
        const auto at = static_cast<std::size_t>(*typed);
        if (at < entries.size() && entries[at].selectable) chosen = entries[at];
    }
    return chosen;
}

}  // namespace

// Runs whether or not the window is open, so a download started here still ends after the window
// is closed. Its answer is taken before drawing, so the tabs show the result in the same frame.
void app::SettingsWindowDesk::settings_window_frame() {
    hooks_.folder_pick_upkeep();
    video_tools_results();
    draw_settings_window();
    hooks_.folder_change_dialogs();
}

void app::SettingsWindowDesk::draw_settings_window() {
    const auto& settings = ctx_.settings();
    auto& state = settings_window_;
    if (!settings_open_) {
        // Re-arms the copy below, so the next opening starts from the stored values again.
        state.drawn = false;
        return;
    }
    // An opening shows the stored values, whatever was typed and thrown away before.
    if (!std::exchange(state.drawn, true)) {
        state.pending.reset(settings);
        state.midi_enabled_at_open = settings.midi_enabled;
        state.midi_device_at_open = settings.midi_device_name;
    }
    bool open = true;
    bool close = false;
    ImGui::SetNextWindowSize(ImVec2(560, 0), ImGuiCond_Appearing);
    // Begin may return false for a window that is clipped away, but End has to be called either
    // way, so it stands outside this block.
    if (ImGui::Begin("Settings", &open, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                                            ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
        app::ui::note_window("Settings");
        // The tab row; choosing MIDI lists the ports anew every time.
        for (std::uint8_t i = 0; i < 4; ++i) {
            if (i > 0) ImGui::SameLine();
            if (app::ui::selectable(settings_tabs[i], std::nullopt, settings_tab_ == i)) {
                settings_tab_ = i;
                if (i == midi_settings_tab) hooks_.refresh_midi_ports();
            }
        }
        ImGui::Dummy(ImVec2(0, 6));
        ImGui::Separator();
        ImGui::Dummy(ImVec2(0, 10));
        // The default case draws Basic, and also catches a number that matches no tab.
        switch (static_cast<app::SettingsTab>(settings_tab_)) {
            case app::SettingsTab::Advanced: settings_advanced_tab(); break;
            case app::SettingsTab::Diagnostics: settings_diagnostics_tab(); break;
            case app::SettingsTab::Midi: midi_settings_tab_body(); break;
            default: settings_basic_tab(); break;
        }
        ImGui::Dummy(ImVec2(0, 10));
        if (app::ui::button("Save")) {
            // Has to be a copy: settings is a reference and is read again after the save to see
            // whether the picture changed.
            const auto mark_before = settings.mark_picture;
            // The save comes first, because the steps after it work from the stored settings.
            ctx_.save_pending_settings(state.pending);
            hooks_.reset_path_edits();
            hooks_.rescan_media_library();
            ctx_.say("Settings saved.");
            // A new mark picture shows on air at the next re-take.
            if (settings.mark_picture != mark_before) hooks_.sync_mark(true);
            close = true;
        }
        ImGui::SameLine();
        if (app::ui::button("Cancel")) {
            cancel_settings();
            close = true;
        }
    }
    ImGui::End();
    // The close button throws the pending values away like Cancel.
    if (!open) cancel_settings();
    // Closing waits until the whole window has been drawn; the next frame then finds it closed and
    // clears state.drawn.
    if (close || !open) settings_open_ = false;
}

// Pending values only need resetting, but MIDI changes were already stored when they were made and
// have to be undone. If the window opened with MIDI off and the operator turned it on, the stored
// switch goes back to off and the controller is told to follow.
void app::SettingsWindowDesk::cancel_settings() {
    const auto& settings = ctx_.settings();
    auto& state = settings_window_;
    state.pending.reset(settings);
    // With MIDI as it was at the opening there is nothing to undo, and returning here leaves a
    // running controller alone.
    if (settings.midi_enabled == state.midi_enabled_at_open && settings.midi_device_name == state.midi_device_at_open)
        return;
    ctx_.set_midi_control(state.midi_enabled_at_open, state.midi_device_at_open);
    hooks_.follow_midi_settings(settings.midi_enabled, settings.midi_device_name);
}

// Unlike the pending fields, changes here go straight to the stored settings, and the controller
// is told at once. That lets the operator try a port while the window is open; cancel_settings
// restores the earlier choice.
void app::SettingsWindowDesk::midi_settings_tab_body() {
    const auto& link = hooks_.midi();
    const auto& settings = ctx_.settings();
    app::ui::text("MIDI control (Korg nanoKONTROL2):");
    ImGui::Dummy(ImVec2(0, 4));
    // The checkbox edits this copy; the stored value changes only through set_midi_control.
    bool enabled = settings.midi_enabled;
    if (app::ui::checkbox("Enable MIDI control", enabled)) {
        ctx_.set_midi_control(enabled, settings.midi_device_name);
        // The controller starts with the stored port, or stops and forgets its port.
        hooks_.follow_midi_settings(enabled, settings.midi_device_name);
    }

    app::ui::text("Device:");
    ImGui::SameLine();
    const auto entries = app::midi_port_entries(link.input_ports, settings.midi_device_name);
    // No stored device name means auto-detect, so the picker shows that label instead.
    if (auto chosen = midi_device_picker(entries, settings.midi_device_name.value_or(app::midi_auto_detect))) {
        ctx_.set_midi_control(settings.midi_enabled, chosen->port);
        // While MIDI is on the controller restarts on the new choice.
        hooks_.follow_midi_settings(settings.midi_enabled, settings.midi_device_name);
    }
    ImGui::SameLine();
    if (app::ui::button("Refresh ports")) hooks_.refresh_midi_ports();

    ImGui::Dummy(ImVec2(0, 4));
    const auto line = app::midi_connection_line(link, settings.midi_enabled);
    app::ui::text(line.text, colors::rgb(line.connected ? 0xa6e3a1 : 0xf9e2af));
    if (line.problem) app::ui::text(*line.problem);

    ImGui::Dummy(ImVec2(0, 8));
    ImGui::Separator();
    ImGui::Dummy(ImVec2(0, 6));
    app::ui::text("Live status (last CC seen per control) — verify against your hardware's Kontrol Editor scene:");
    // Read once, so the whole table is drawn against the same moment.
    const auto now = ctx_.now();
    ImGui::BeginChild("##midi_live_status", ImVec2(0, 220), false);
    app::ui::midi_controls_table(link, now);
    // Unlike EndCombo, EndChild is needed whatever BeginChild returned.
    ImGui::EndChild();
}
