// ui kind-picker: the shot form's kind list as the picker draws it, for a draft on the show's
// AUDIO row (--audio-row), in a 9:16 show (--portrait), with what a connected OBS offers (--obs,
// and the connection options of "obs"); prints "KIND enabled|disabled: HOVER" per entry
// (--dump adds the closed drop-down), --png draws the list open into a picture.
#include "obs_command.h"
#include "ui_panels.h"

#include "app/harness/panel_runner.h"
#include "app/ui/kind_picker.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>

int ui_kind_picker(const std::vector<std::string>& args) {
    ObsDevOptions connection;
    if (!parse_obs_dev_options({args.begin() + 1, args.end()}, connection)) return 1;
    app::ui::KindPickerInputs in;
    in.width = 320;
    bool from_obs = false, dump = false;
    std::optional<std::filesystem::path> png;
    for (std::size_t i = 0; i < connection.rest.size(); ++i) {
        const auto& arg = connection.rest[i];
        if (arg == "--audio-row") in.audio_row = true;
        else if (arg == "--portrait") in.portrait_show = true;
        else if (arg == "--obs") from_obs = true;
        else if (arg == "--dump") dump = true;
        else if (arg == "--png" && i + 1 < connection.rest.size()) png = connection.rest[++i];
        else return 2;
    }
    if (from_obs) {
        boost::asio::thread_pool pool(2);
        auto client = connect_for_dev(pool, connection.connect);
        if (!client) return 1;
        // As in the window: an OBS that named no kinds counts as offering them all.
        if (const auto kinds = input_kinds_of(*client, pool); !kinds.empty())
            in.offered = app::ui::offered_kind_groups(kinds);
        client->close();
    }
    for (const auto& entry : app::ui::kind_picker_entries(in))
        fmt::print("{} {}{}\n", app::ui::kind_label(entry.kind), entry.enabled ? "enabled" : "disabled",
                   entry.hover.empty() ? "" : ": " + entry.hover);
    if (!dump && !png) return 0;
    PanelRunner runner(420, 420, png);
    if (runner.failure()) {
        std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str());
        return 1;
    }
    app::ui::Recorder drawn;
    auto body = [&] {
        // Open, as a click on it leaves it, so that the picture shows the list.
        if (png) ImGui::OpenPopupEx(ImHashStr("##ComboPopup", 0, ImGui::GetID("##draft_type_combo")));
        app::ui::kind_picker(in);
    };
    runner.frame(body, drawn);
    runner.frame(body, drawn);
    if (dump)
        for (const auto& item : drawn.items)
            fmt::print("{} '{}' shows '{}' ({})\n", item.kind, item.label, item.value, item.hover);
    if (png && !runner.write_png()) return 1;
    return 0;
}
