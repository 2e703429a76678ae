// The Settings window's MIDI tab in the real App frame: File › "⚙ Settings…" opens the window,
// the tab shows the controller switched off with every transport control unheard, and its check
// box stores the setting at once and starts the search for the surface.
#include "fakes.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/settings_window/settings_window_desk.h"
#include "headless.h"
#include "midi/input_ports.h"

#include <gtest/gtest.h>

using namespace app_test;

namespace {

// Connected, past the Start card and the Preflight window that then asks for the local network.
void connected_desk(Headless& ui, Rig& rig) {
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app);
    rig.app->main_windows_desk().close_start_screen();
    ui.frame(*rig.app);
}

}  // namespace

TEST(SettingsMidiTab, OpensFromTheFileMenuAndSwitchesTheSurfaceOnAndOff) {
    Headless ui;
    Rig rig;
    connected_desk(ui, rig);
    // An open menu stays open while the pointer is on the bar.
    ImGui::GetIO().MousePos = ImVec2(60, 8);
    ui.frame(*rig.app, {"File"});
    ui.frame(*rig.app);
    ui.frame(*rig.app, {"⚙ Settings…"});
    ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    ASSERT_TRUE(rig.app->settings_window_desk().settings_open());
    ui.frame(*rig.app);
    for (const char* tab : {"Basic", "Advanced", "🩺 Diagnostics", "MIDI"}) EXPECT_TRUE(ui.drawn.find(tab, "selectable")) << tab;
    EXPECT_FALSE(ui.drawn.has("MIDI control (Korg nanoKONTROL2):"));

    ui.frame(*rig.app, {"MIDI"});
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("MIDI control (Korg nanoKONTROL2):"));
    const auto* picker = ui.drawn.find("midi_device_picker", "combo");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->value, "Auto-detect (nanoKONTROL2)");
    EXPECT_TRUE(ui.drawn.has("Disabled"));
    for (const char* control : {"Play (TAKE)", "Stop", "Rewind (cue before)", "Fast Forward (next cue)", "Rec",
                                "Cycle (⇄ Swap)"})
        EXPECT_TRUE(ui.drawn.has(control)) << control;
    // The whole surface, not the transport alone: faders, knobs and the three button rows.
    for (const char* control : {"Fader 1 (Audio 1)", "Knob 8", "Solo 1", "Mute 4", "Select 8"})
        EXPECT_TRUE(ui.drawn.has(control)) << control;
    EXPECT_TRUE(ui.drawn.has("55")) << "Select 8's control change";
    EXPECT_TRUE(ui.drawn.has("67"));
    EXPECT_TRUE(ui.drawn.has("—")) << "nothing heard yet";

    ui.frame(*rig.app, {"Enable MIDI control"});
    EXPECT_TRUE(rig.app->settings().midi_enabled);
    EXPECT_TRUE(rig.settings_file.load().midi_enabled) << "stored at once";
    ui.frame(*rig.app);
    // The surface is looked for at once; a machine without the ALSA sequencer (as here, without
    // snd-seq) has nothing to search: the line says no port matches, with why below it.
    if (midi::input_ports_with_addresses()) {
        EXPECT_TRUE(ui.drawn.has("Searching for device…"));
    } else {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ui.drawn.has("No port matches: there is no MIDI on this machine.") &&
               std::chrono::steady_clock::now() < deadline)
            ui.frame(*rig.app);
        EXPECT_TRUE(ui.drawn.has("No port matches: there is no MIDI on this machine."));
        EXPECT_FALSE(ui.drawn.has("Searching for device…"));
    }
    ui.frame(*rig.app, {"Enable MIDI control"});
    EXPECT_FALSE(rig.app->settings().midi_enabled);
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("Disabled"));

    ui.frame(*rig.app, {"Cancel"});
    EXPECT_FALSE(rig.app->settings_window_desk().settings_open());
}

// Switched on and then Cancel: MIDI is off again, in the settings file too; Save keeps it on.
TEST(SettingsMidiTab, CancelPutsTheSwitchBackAndSaveKeepsIt) {
    Headless ui;
    Rig rig;
    connected_desk(ui, rig);
    auto open_midi_tab = [&] {
        rig.app->settings_window_desk().open_settings_window();
        ui.frame(*rig.app);
        ui.frame(*rig.app, {"MIDI"});
        ui.frame(*rig.app);
    };
    open_midi_tab();
    ui.frame(*rig.app, {"Enable MIDI control"});
    ASSERT_TRUE(rig.app->settings().midi_enabled);
    ui.frame(*rig.app, {"Cancel"});
    ui.frame(*rig.app);
    EXPECT_FALSE(rig.app->settings().midi_enabled);
    EXPECT_FALSE(rig.settings_file.load().midi_enabled);

    open_midi_tab();
    ui.frame(*rig.app, {"Enable MIDI control"});
    ui.frame(*rig.app, {"Save"});
    ui.frame(*rig.app);
    EXPECT_TRUE(rig.app->settings().midi_enabled);
    EXPECT_TRUE(rig.settings_file.load().midi_enabled);
}
