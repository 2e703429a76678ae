// ui structure / show-content / new-group: the Show Structure window's body over a saved show,
// the Show Content window over a show file's rows (--type "Placeholder label=TEXT" fills the add
// row's field), and the new layout group pop-up over a show file's rows and groups. Each --press clicks an item by its label in a frame of its own; --dump
// prints the last frame's items (show-content and new-group first print the rows' shots and
// groups), --png draws it.
#include "ui_panels.h"
#include "app/show/edited_copies.h"

#include "app/build/build_desk.h"
#include "app/build/new_group_popup.h"
#include "app/build/rows_header_requests.h"
#include "app/guests/guest_picture_card.h"
#include "app/harness/panel_runner.h"
#include "ui/texture_host.h"
#include "app/show/box_content.h"
#include "show_records/live/guest_layouts.h"
#include "app/show/show_content.h"
#include "app/show_content/show_content_page.h"
#include "app/show/saved_show_structure.h"
#include "app/show_structure/structure_window.h"
#include "geometry_args.h"
#include "panel_show.h"
#include "settings/app_settings.h"
#include "show_document_arg.h"

#include <fmt/format.h>
#include <stb_image.h>

#include <cstdio>
#include <filesystem>

namespace {

// Each press in a frame of its own, then one more frame to draw what the last one changed.
void press_all(const geometry_args::Options& opts, PanelRunner& runner, app::ui::Recorder& drawn,
               const std::function<void()>& body) {
    runner.frame(body, drawn);
    for (const auto& label : opts.all("--press")) {
        drawn.press.insert(label);
        runner.frame(body, drawn);
    }
    // A window that sizes itself to its content shows from its second frame on.
    runner.frame(body, drawn);
}

bool load_show_rows(const std::string& file, PanelShow& show) {
    auto document = read_show_document_arg(file);
    if (!document) return false;
    auto opened = app::open_project_file(*document, std::nullopt);
    show.model.set_layers(std::move(opened.content.layers));
    show.model.set_layout_groups(std::move(opened.content.layout_groups));
    return true;
}

void print_show_rows(const app::ShowModel& model) {
    for (std::size_t r = 0; r < model.layers.size(); ++r) {
        const auto& layer = model.layers[r];
        std::string shots;
        for (const auto& shot : layer.shots)
            shots += fmt::format("{}{}{}{}", shots.empty() ? "" : ", ", shot.name, shot.is_placeholder ? " [placeholder]" : "",
                                 shot.recurring ? " [every show]" : "");
        fmt::print("row {} {}: {}\n", r + 1, layer.name_text(), shots.empty() ? "empty" : shots);
    }
    for (const auto& group : model.layout_groups) fmt::print("group {} ({}) on row {}\n", group.name, group.preset, group.layer + 1);
}

}  // namespace

int ui_structure(const std::vector<std::string>& args) {
    if (args.size() < 2) return 2;
    const auto opts = geometry_args::options(args, 2, {"--tab", "--press", "--png"}, {"--dump"});
    if (!opts) return 2;
    const auto tab = opts->value("--tab").value_or("layers");
    if (tab != "layers" && tab != "hardware") return 2;
    if (!std::filesystem::is_regular_file(args[1])) {
        std::fprintf(stderr, "ui: cannot read %s\n", args[1].c_str());
        return 1;
    }
    const auto structure = app::saved_show_structure(args[1]);
    auto runner = open_panel_runner(*opts, 1040, 720);
    if (!runner) return 1;
    bool hardware = tab == "hardware";
    std::optional<std::size_t> marked;
    app::ui::Recorder drawn;
    auto body = [&] {
        app::StructureRequests requests;
        app::structure_window_body(structure, {}, hardware, marked, 0, requests, !app::unreadable_show_file(structure));
        if (requests.toggle_layer) marked = marked == requests.toggle_layer ? std::nullopt : requests.toggle_layer;
    };
    press_all(*opts, *runner, drawn, body);
    if (opts->flag("--dump")) print_drawn_items(drawn);
    if (opts->value("--png") && !runner->write_png()) return 1;
    return 0;
}

int ui_show_content(const std::vector<std::string>& args) {
    if (args.size() < 2) return 2;
    const auto opts = geometry_args::options(args, 2, {"--press", "--type", "--png"}, {"--dump"});
    if (!opts) return 2;
    PanelShow show;
    if (!load_show_rows(args[1], show)) return 1;
    auto runner = open_panel_runner(*opts, 620, 640);
    if (!runner) return 1;
    std::optional<std::pair<std::size_t, std::string>> new_placeholder;
    app::ui::Recorder drawn;
    for (const auto& typed : opts->all("--type")) {
        const auto eq = typed.find('=');
        if (eq == std::string::npos) return 2;
        drawn.type[typed.substr(0, eq)] = typed.substr(eq + 1);
    }
    auto& model = show.model;
    auto body = [&] {
        app::ShowContentResults results;
        app::show_content_page(model.layers, new_placeholder, [](const std::string& ref) { return ref; }, results);
        app::apply_show_content(
            model.layers, new_placeholder, results,
            [&](std::size_t layer, std::size_t shot, bool keep) {
                app::edit_shot_copy(model, layer, shot, [&](app::Shot& marked) { marked.recurring = keep; });
            },
            [&](std::size_t layer, const std::string& label) { app::add_placeholder_title(model, layer, label); },
            [&](std::size_t layer, std::size_t shot) { model.remove_shot(layer, shot); });
    };
    press_all(*opts, *runner, drawn, body);
    if (opts->flag("--dump")) {
        print_show_rows(model);
        print_drawn_items(drawn);
    }
    if (opts->value("--png") && !runner->write_png()) return 1;
    return 0;
}

int ui_new_group(const std::vector<std::string>& args) {
    if (args.size() < 2) return 2;
    const auto opts = geometry_args::options(args, 2, {"--layout", "--press", "--png"}, {"--dump"});
    if (!opts || !opts->value("--layout")) return 2;
    std::size_t layout = 0;
    try {
        layout = std::stoul(*opts->value("--layout"));
    } catch (const std::exception&) {
        return 2;
    }
    PanelShow show;
    show.cue_hooks.current = app::AppMode::Build;
    if (!load_show_rows(args[1], show)) return 1;
    PanelBuildHooks hooks;
    hooks.cue_hooks = &show.cue_hooks;
    app::BuildDesk build(show.model, show.desk, hooks);
    show.services.build = &build;
    auto runner = open_panel_runner(*opts, 1000, 560);
    if (!runner) return 1;
    // As Build's header opens it: Empty chosen when the show has no group of the layout yet.
    const bool none_yet = layout < app::guest_layouts().size() && app::groups_to_copy(show.model, layout).empty();
    build.open_new_group_popup(
        app::NewGroupPopup{layout, std::nullopt, none_yet ? app::NewGroupSource::empty() : app::NewGroupSource{}});
    app::ui::Recorder drawn;
    auto body = [&] { app::new_group_popup_frame(build); };
    press_all(*opts, *runner, drawn, body);
    if (!build.state().new_group) fmt::print("the pop-up is closed\n");
    if (opts->flag("--dump")) {
        print_show_rows(show.model);
        print_drawn_items(drawn);
    }
    if (opts->value("--png") && !runner->write_png()) return 1;
    return 0;
}

// ui guest-card: the guest picture card as the Live guests row shows it on a tile's hover, with a
// picture file as the guest's picture (drawn only with --png, which gives the card a renderer).
int ui_guest_card(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--picture", "--placeholder", "--title", "--hint", "--png"}, {"--dump"});
    if (!opts) return 2;
    auto runner = open_panel_runner(*opts, 420, 290);
    if (!runner) return 1;
    app::GuestPictureCard card;
    card.placeholder = opts->value("--placeholder").value_or("Connecting…");
    card.title = opts->value("--title").value_or("Ana · " + card.placeholder);
    card.hint = opts->value("--hint");
    std::unique_ptr<app::TextureHost> host;
    if (auto file = opts->value("--picture")) {
        int w = 0, h = 0, n = 0;
        std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(file->c_str(), &w, &h, &n, 4), stbi_image_free);
        if (!pixels) {
            std::fprintf(stderr, "ui: %s is no picture\n", file->c_str());
            return 1;
        }
        const auto width = static_cast<std::uint32_t>(w), height = static_cast<std::uint32_t>(h);
        if (opts->value("--png")) {
            host = app::gl_texture_host();
            card.picture = app::StillTexture{host->create(*file, width, height, pixels.get()), width, height};
        } else {
            card.picture = app::StillTexture{nullptr, width, height};
        }
    }
    app::ui::Recorder drawn;
    auto body = [&] { app::guest_picture_card(card); };
    press_all(*opts, *runner, drawn, body);
    if (opts->flag("--dump")) print_drawn_items(drawn);
    if (opts->value("--png") && !runner->write_png()) return 1;
    return 0;
}
