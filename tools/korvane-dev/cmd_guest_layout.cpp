// guest-layout NAME|INDEX [...]: a new show with each named guest layout applied in turn,
// printed row by row (name, group, role, priority, placement) with the labelled boxes.
#include "command.h"
#include "printing_show_model.h"

#include "show_records/live/guest_layouts.h"
#include "show_records/geometry.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// Applies guest layouts, named by text or index, to a show model that starts with the default
// rows, then prints that model. Arguments act from left to right on the one model, so an option
// must stand before the layout it is meant for, and a later layout works on the rows the earlier
// one left. Printing happens once, after the last argument, and a refused argument ends the
// command before that.
std::optional<std::size_t> layout_named(const std::string& text) {
    const auto table = app::guest_layouts();
    auto lower = [](std::string s) {
        for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (std::size_t i = 0; i < table.size(); ++i)
        if (lower(table[i].name) == lower(text) || std::to_string(i) == text) return i;
    return std::nullopt;
}

std::string role_text(const std::optional<show::LayerRole>& role) {
    // A row without a role prints "-". Host is the remaining case, so another kind of role would
    // need its own test before it.
    if (!role) return "-";
    if (const auto* guest = std::get_if<show::LayerRole::Guest>(&role->value)) return "Guest " + std::to_string(guest->number);
    if (std::holds_alternative<show::LayerRole::ScreenShare>(role->value)) return "ScreenShare";
    return "Host";
}

// Splits "4,2" at the comma into 4 and 2, in the order written. Empty text gives an empty list
// rather than none, and a piece without a number, as in "4,,2", makes the whole text refused.
std::optional<std::vector<std::uint32_t>> guest_list(const std::string& text) {
    std::vector<std::uint32_t> numbers;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto comma = text.find(',', at);
        const auto item = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        try {
            numbers.push_back(static_cast<std::uint32_t>(std::stoul(item)));
        } catch (...) {
            return std::nullopt;
        }
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return numbers;
}

void print(const app::ShowModel& model) {
    for (std::size_t row = 0; row < model.layers.size(); ++row) {
        const auto& layer = model.layers[row];
        // The strings built for c_str() live until the end of the printf statement, so they must
        // stay inside the call. A missing priority prints as 0.
        std::printf("row %2zu %-20s group %-17s role %-11s priority %3lld  %s\n", row,
                    ("\"" + std::string(layer.name_text()) + "\"").c_str(), layer.group.value_or("-").c_str(),
                    role_text(layer.role).c_str(), static_cast<long long>(layer.priority.value_or(0)),
                    layer.default_placement ? show::describe(*layer.default_placement).c_str() : "");
    }
    std::printf("structure_start %s\n",
                model.structure_start() ? std::to_string(*model.structure_start()).c_str() : "none");
    for (const auto& label : model.guest_layout().labels)
        std::printf("box %-5s -> row %zu  %s\n", label.label.c_str(), label.row, show::describe(label.placement).c_str());
}

int guest_layout(const std::vector<std::string>& args) {
    PrintingObs obs;
    PrintingServices services;
    app::ShowModel model(obs, services);
    model.set_layers(app::ShowModel::default_layers());
    bool applied = false;
    std::optional<std::vector<std::uint32_t>> guests;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--top") {
            model.set_pip_orientation(show::PipOrientation::Top);
        } else if (args[i] == "--guests" && i + 1 < args.size()) {
            guests = guest_list(args[++i]);
            if (!guests) {
                std::fprintf(stderr, "guest numbers are written 4,2\n");
                return 2;
            }
        } else if (auto index = layout_named(args[i])) {
            // The test is whether a layout was found, so index 0 counts as well.
            std::printf("apply \"%s\":\n", app::guest_layouts()[*index].name.c_str());
            model.apply_guest_layout(app::guest_layouts()[*index], guests);
            // Guest numbers serve one layout: in "--guests 4,2 A B", A gets 4 and 2, and B gets
            // none unless --guests comes again.
            guests.reset();
            applied = true;
        } else {
            std::fprintf(stderr, "no guest layout \"%s\"; the layouts are:\n", args[i].c_str());
            for (std::size_t k = 0; k < app::guest_layouts().size(); ++k)
                std::fprintf(stderr, "  %zu %s\n", k, app::guest_layouts()[k].name.c_str());
            return 2;
        }
    }
    // Options alone apply nothing and count as wrong usage.
    if (!applied) return 2;
    print(model);
    return 0;
}

DevCommand guest_layout_command(
    "guest-layout", "guest-layout [--top] [--guests 4,2] LAYOUT...  guest layouts applied to a new show, its rows printed",
    guest_layout);

}  // namespace
