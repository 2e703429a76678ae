// ui guest-is-in: the "A guest is in" dialog for a guest's name and the places offered
// (--place LABEL, once each); --press LABEL clicks one of its buttons; prints what was drawn and
// the answer, --png draws it into a picture.
#include "ui_panels.h"

#include "app/guests/guest_is_in.h"
#include "app/harness/panel_runner.h"
#include "geometry_args.h"

#include <fmt/format.h>

#include <cstdio>

int ui_guest_is_in(const std::vector<std::string>& args) {
    if (args.size() < 2) return 2;
    const auto opts = geometry_args::options(args, 2, {"--place", "--press", "--png"}, {});
    if (!opts) return 2;
    std::vector<app::GuestPlace> places;
    for (const auto& label : opts->all("--place")) places.push_back({app::ShotId::new_v4(), label, false});

    std::optional<std::filesystem::path> png;
    if (auto file = opts->value("--png")) png = *file;
    PanelRunner runner(520, 320, png);
    if (runner.failure()) {
        std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str());
        return 1;
    }
    app::ui::Recorder drawn;
    bool open = true;
    std::optional<app::GuestIsInAnswer> answer;
    auto body = [&] {
        if (open) answer = app::draw_guest_is_in_dialog(args[1], places, open);
    };
    runner.frame(body, drawn);
    runner.frame(body, drawn);
    for (const auto& item : drawn.items)
        if (item.kind == "button" || item.kind == "text")
            fmt::print("{} '{}'{}\n", item.kind, item.label, item.hover.empty() ? "" : " (" + item.hover + ")");
    if (opts->value("--png") && !runner.write_png()) return 1;
    if (auto label = opts->value("--press")) {
        drawn.press = {*label};
        runner.frame(body, drawn);
        if (!answer) {
            std::fprintf(stderr, "ui: no button '%s' in the dialog\n", label->c_str());
            return 1;
        }
        std::string chosen = "dismissed";
        for (const auto& place : places)
            if (answer->place == place.shot) chosen = "place " + place.label;
        fmt::print("answer: {}\n", chosen);
    }
    return 0;
}
