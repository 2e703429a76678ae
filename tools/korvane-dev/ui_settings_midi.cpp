// ui settings-midi: Settings › MIDI as the window draws it, with the port list given by --ports
// ("A;B", as the sequencer names them) and values seen on controls by --cc N=V (just now).
// --dump prints the device picker's entries and the items of the frame, --png draws it.
#include "ui_panels.h"

#include "app/app.h"
#include "app/audio/audio_desk.h"
#include "app/settings_window/settings_window_desk.h"
#include "app/settings_window/midi_tab.h"
#include "app/harness/panel_runner.h"
#include "geometry_args.h"
#include "panel_show.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdio>

namespace {

// Takes a decimal number from 0 to 127 that fills the whole text. from_chars skips no spaces and
// accepts no sign for an unsigned value, so "", " 7", "-1", "12x" and "128" all give nullopt,
// while "127" gives 127.
std::optional<std::uint8_t> midi_byte(std::string_view text) {
    unsigned value = 0;
    auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || rest != text.data() + text.size() || value > 127) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

}  // namespace

int ui_settings_midi(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--size", "--ports", "--cc", "--png"}, {"--dump"});
    if (!opts) return 2;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> values;
    // All --cc values are parsed before the window is built, so one bad pair ends the run with
    // nothing drawn. "7=100" becomes control 7 with value 100. Text without '=' leaves both halves
    // empty and so ends in the same message as a number out of range.
    for (const auto& cc : opts->all("--cc")) {
        const auto eq = cc.find('=');
        const auto control = eq == std::string::npos ? std::nullopt : midi_byte(std::string_view(cc).substr(0, eq));
        const auto value = eq == std::string::npos ? std::nullopt : midi_byte(std::string_view(cc).substr(eq + 1));
        if (!control || !value) return std::fprintf(stderr, "ui: --cc takes CONTROL=VALUE (0-127), not \"%s\"\n", cc.c_str()), 1;
        values.emplace_back(*control, *value);
    }
    std::vector<std::string> ports;
    if (auto list = opts->value("--ports")) {
        std::string_view rest = *list;
        // Empty pieces are dropped, so "A;;B;" gives the two ports A and B. Without a further ';'
        // substr takes the whole remainder, and rest becomes empty, which ends the loop.
        while (!rest.empty()) {
            const auto semi = rest.find(';');
            if (auto one = rest.substr(0, semi); !one.empty()) ports.emplace_back(one);
            rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
        }
    }
    const auto [width, height] = panel_size(*opts, {900, 700});
    std::optional<std::filesystem::path> png;
    if (auto file = opts->value("--png")) png = *file;
    PanelRunner runner(width, height, png);
    if (runner.failure()) return std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str()), 1;
    auto app_owned = settings_window_app();
    App& app = *app_owned;
    app.settings_window_desk().open_settings_window(app::SettingsTab::Midi);  // at once, without the port listing a click on the tab makes

    app::ui::Recorder drawn;
    auto body = [&] { app.settings_window_desk().settings_window_frame(); };
    // This frame is drawn before the ports and values are fed, so it doesn't show them; the two
    // frames after the feeding do.
    runner.frame(body, drawn);
    auto& audio = app.audio_desk();
    audio.feed_midi_ports(ports);
    // Pairs are fed in command-line order, so a control given twice is fed twice, with its last
    // value last.
    for (const auto& [control, value] : values) audio.feed_midi_value(control, value);
    const auto& link = audio.midi();
    runner.frame(body, drawn);
    runner.frame(body, drawn);
    if (opts->flag("--dump")) {
        // The picker's entries are worked out here from the fed ports and the device name in the
        // settings, apart from the drawn items, so this part of the dump also depends on which
        // device those settings name.
        for (const auto& entry : app::midi_port_entries(link.input_ports, app.settings().midi_device_name))
            fmt::print("port\t{}\t{}{}\n", entry.label, entry.selectable ? "selectable" : "disabled",
                       entry.selected ? "\tselected" : "");
        print_drawn_items(drawn);
    }
    if (png && !runner.write_png()) return 1;
    return 0;
}
