// ui stage-preview and ui slideshow-preview: the two pictures the side panel draws of what the
// audience will see. stage-preview draws the Live guest looks tab's stage preview (with the
// Library's banners under it in Build) over a look from a file; slideshow-preview draws the
// Slides tab on a scenario's slideshow shot at a place in its pass and prints its caption.
#include "ui_panels.h"

#include "app/guests/stage_look_preview.h"
#include "app/guests/stage_name_images.h"
#include "app/harness/panel_runner.h"
#include "ui/texture_host.h"
#include "app/ui/slide_editor.h"
#include "app/show/slide_timing.h"
#include "app/titles/slides_tab_panel.h"
#include "app/ui/texture_cache.h"
#include "geometry_args.h"
#include "input_file.h"
#include "json/json.h"
#include "panel_show.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr const char* stage_usage =
    "usage: korvane-dev ui stage-preview [--scenario FILE] [--guest NAME] [--mode build|show] [--size WxH] [--dump] "
    "[--png FILE]\n"
    "  FILE: {\"canvas\": [W, H], \"live_stage\": {…the settings' live stage…}, \"host_pip\": true|false,\n"
    "         \"banners\": [[PATH, NAME], …]}, every key optional\n";

constexpr const char* slides_usage =
    "usage: korvane-dev ui slideshow-preview --scenario FILE --shot ROW,SHOT --at SECONDS [--size WxH] [--dump] "
    "[--png FILE]\n";

// What the stage preview draws from. The member defaults stand for keys the file leaves out, so an
// empty object gives a 1920x1080 canvas, no host picture-in-picture and no banners.
struct StageScript {
    std::uint32_t canvas_w = 1920, canvas_h = 1080;
    settings::LiveStage stage;
    bool host_pip = false;
    std::vector<app::BannerPictureEntry> banners;
};

// Prints its own message, prefixed with the file's name in the parse and key checks, and returns
// nullopt on the first problem. The caller therefore only has to exit with 1. Nothing read before
// the problem is kept.
std::optional<StageScript> read_stage_script(const std::string& file) {
    StageScript out;
    out.stage.look.bg = show::BannerBg::Color;  // a band with no picture to find
    auto text = read_input_text(file);
    if (!text) return std::fprintf(stderr, "%s\n", text.error().c_str()), std::nullopt;
    auto script = json::parse(*text);
    // Two failures share this message: text that doesn't parse reports the parser's error, while
    // valid JSON of another kind, such as an array, gets the fixed wording.
    if (!script || !script->is_object())
        return std::fprintf(stderr, "%s: %s\n", file.c_str(), script ? "the look is a JSON object" : script.error().c_str()),
               std::nullopt;
    const auto& j = *script;
    try {
        // The key is tested first because indexing a const JSON object by a key it lacks is
        // undefined. The at() calls below throw for a short array, and the catch at the end turns
        // that into a message.
        if (j.contains("canvas")) {
            const auto w = j["canvas"].at(0).get<std::uint32_t>(), h = j["canvas"].at(1).get<std::uint32_t>();
            // Zero has to be refused because the caller divides by the canvas width to get the
            // preview's height. A negative size is caught here too: -1 read as an unsigned 32-bit
            // number becomes 4294967295, well above 16384.
            if (w == 0 || h == 0 || w > 16384 || h > 16384)
                return std::fprintf(stderr, "%s: \"canvas\" is [W, H], 1 to 16384 each\n", file.c_str()), std::nullopt;
            out.canvas_w = w, out.canvas_h = h;
        }
        if (j.contains("live_stage")) {
            auto stage = json::from_value<settings::LiveStage>(j["live_stage"]);
            if (!stage) return std::fprintf(stderr, "%s: \"live_stage\": %s\n", file.c_str(), stage.error().c_str()), std::nullopt;
            // Replaces the whole stage, so the colour background set at the top lasts only when
            // the file has no "live_stage".
            out.stage = *stage;
        }
        // value() gives the default only for a missing key. A key that is there with the wrong
        // type, such as "yes" for host_pip, throws and ends in the catch.
        out.host_pip = j.value("host_pip", false);
        // Each entry needs a path and then a name; a one-element entry throws and refuses the
        // whole file. Elements after the second are ignored.
        for (const auto& entry : j.value("banners", nlohmann::json::array()))
            out.banners.push_back({std::nullopt, entry.at(0).get<std::string>(), entry.at(1).get<std::string>()});
    } catch (const nlohmann::json::exception& error) {
        return std::fprintf(stderr, "%s: %s\n", file.c_str(), error.what()), std::nullopt;
    }
    return out;
}

}  // namespace

// Returns 2 with the usage text for bad arguments, 1 when the file, the runner or the PNG fails,
// and 0 otherwise. The hint and band lines are printed from the recorder after the second frame.
int ui_stage_preview(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--scenario", "--guest", "--mode", "--size", "--png"}, {"--dump"});
    if (!opts) return std::fputs(stage_usage, stderr), 2;
    const auto mode = opts->value("--mode").value_or("build");
    if (mode != "build" && mode != "show") return std::fputs(stage_usage, stderr), 2;
    // Without a file: a rounded box with a thin border, so the box shows over the grey stand-ins.
    StageScript script;
    // These three settings apply only without --scenario. A file's script replaces this one whole,
    // so the rounded box and its 0.03 stroke don't carry over into it.
    script.stage.look.bg = show::BannerBg::Color;
    script.stage.pip_mask = show::MaskShape::Rounded;
    script.stage.pip_mask_fit.stroke = 0.03f;
    if (auto file = opts->value("--scenario")) {
        auto read = read_stage_script(*file);
        if (!read) return 1;
        script = std::move(*read);
    }
    const auto png = opts->value("--png");
    const auto [width, height] = panel_size(*opts, {520, 420});
    PanelRunner runner(width, height, png ? std::optional<std::filesystem::path>(*png) : std::nullopt);
    if (runner.failure()) return std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str()), 1;
    auto host = app::texture_host_for_this_thread();
    app::StageNameImages names;
    app::ui::Recorder drawn;
    // Kept outside the body so that a banner picked in one frame is handed back to the preview as
    // the chosen one in the next.
    std::optional<std::string> chosen;
    auto body = [&] {
        const float w = ImGui::GetContentRegionAvail().x;
        app::StageLookPreviewInputs in;
        in.width = w;
        // Keeps the canvas's proportions at the width available. The product is taken in float
        // before dividing, so no integer division cuts the ratio: a width of 504 on a 1920x1080
        // canvas gives 283.5, floored to 283.
        in.height = std::floor(w * script.canvas_h / script.canvas_w);
        in.canvas_w = script.canvas_w;
        in.canvas_h = script.canvas_h;
        // Points at the script rather than copying it, so the script has to outlive both frames.
        // The banners pointer below relies on the same thing.
        in.stage = &script.stage;
        in.guest_main = script.host_pip;
        if (auto guest = opts->value("--guest")) in.guest_name = *guest;
        in.build_mode = mode == "build";
        // The preview calls this with a name and a pixel size when it wants a band's image. It
        // captures by reference, which works because the inputs are built afresh in each frame and
        // names and host live outside the body.
        in.band = [&](const std::string& name, std::uint32_t bw, std::uint32_t bh) {
            return names.render(*host, script.stage, {}, name, bw, bh);
        };
        // Banners and the chosen one are handed over only in build mode; in show mode both inputs
        // keep their defaults, even if the file lists banners.
        if (in.build_mode) {
            in.banners = &script.banners;
            in.banner_chosen = chosen;
        }
        app::StageLookPreviewReport report;
        app::stage_look_preview(in, report);
        // Overwrites only when something was picked, so a frame without a pick keeps the earlier
        // choice.
        if (report.banner_picked) chosen = report.banner_picked;
    };
    // Both frames share the same name images and chosen banner, so the second starts from what the
    // first left behind.
    runner.frame(body, drawn);
    runner.frame(body, drawn);
    for (const auto& item : drawn.items) {
        // Matches the whole label against the two hint texts, so other text the panel draws is not
        // mistaken for a hint.
        if (item.kind == "text" && (item.label == app::stage_hint_build || item.label == app::stage_hint_show))
            fmt::print("hint: {}\n", item.label);
        if (item.kind == "band") fmt::print("band: {} {}\n", item.label, item.value);
    }
    if (opts->flag("--dump")) print_drawn_items(drawn, {.hover = true});
    if (png && !runner.write_png()) return 1;
    // The images were rendered through this host, so it is also the one given for clearing them.
    // This comes after the PNG is written, when no more drawing needs them.
    names.clear(*host);
    return 0;
}

// Reads and checks everything on the command line that can be judged without the show, then runs
// the scenario, opens the editor on the shot and draws. Exits with 2 and the usage text for bad
// arguments, 1 for a failure in the work itself.
int ui_slideshow_preview(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--scenario", "--shot", "--at", "--size", "--png"}, {"--dump"});
    if (!opts || !opts->value("--scenario") || !opts->value("--shot") || !opts->value("--at"))
        return std::fputs(slides_usage, stderr), 2;
    float seconds = 0;
    try {
        // Parsed before the scenario runs, so a --at that is no number ends with the usage text at
        // once.
        seconds = geometry_args::number(*opts->value("--at"));
    } catch (const std::invalid_argument&) {
        return std::fputs(slides_usage, stderr), 2;
    }
    PanelShow show;
    if (!show.run_scenario(*opts->value("--scenario"))) return 1;
    auto& model = show.model;
    const auto found = slideshow_shot_arg(model, *opts->value("--shot"));
    // Error 2 means the text was not a pair of numbers, and the usage is still to be printed here.
    // Error 1 means slideshow_shot_arg has already said what was wrong.
    if (!found) return found.error() == 2 ? (std::fputs(slides_usage, stderr), 2) : 1;
    const auto [row, place] = *found;
    app::SlideEditor editor;
    app::open_slides_editor(editor, model, app::SlideTarget::shot_at(row, place));

    const auto png = opts->value("--png");
    const auto [width, height] = panel_size(*opts, {720, 420});
    PanelRunner runner(width, height, png ? std::optional<std::filesystem::path>(*png) : std::nullopt);
    if (runner.failure()) return std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str()), 1;
    auto host = app::texture_host_for_this_thread();
    app::TextureCache pictures;
    app::ui::Recorder drawn;
    auto body = [&] {
        // Set again in every frame, so each one starts at the --at time whatever the panel did to
        // the position in the frame before.
        editor.position = seconds;
        app::ui::SlidesTabFacts facts;
        facts.live = app::slides_live(editor, model, false, false);
        facts.changed = app::slides_changed(editor, model);
        // Asking the cache is also what starts a decode, so the first frame must run before there
        // is anything to wait for. Until a texture is there the answer is nullopt, and the panel
        // has to draw without it.
        facts.picture = [&](const std::string& path) -> std::optional<app::PictureTexture> {
            auto cached = pictures.image_texture(path, 1024);
            if (!cached) return std::nullopt;
            return app::PictureTexture{cached->texture, cached->width, cached->height};
        };
        // The panel needs somewhere to put its requests, but this command neither prints nor
        // carries them out.
        app::ui::SlidesTabAsk ask;
        app::ui::slides_tab_panel(editor, facts, ask);
    };
    runner.frame(body, drawn);
    // The slide's picture is decoded off the frame: a few seconds at most for a picture wanted.
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         pictures.pending_count() > 0 && std::chrono::steady_clock::now() < until;)
        pictures.wait_and_upload(*host, until, {});
    // Drawn after the wait so that the callback finds the uploaded pictures. If the deadline
    // passed first, the frames are drawn anyway with those pictures absent.
    runner.frame(body, drawn);
    runner.frame(body, drawn);
    bool captioned = false;
    for (const auto& item : drawn.items) {
        if (item.kind == "slide_frame") fmt::print("frame: {}\n", item.value);
        // The caption is known only by how its text begins. If the panel words it differently,
        // nothing matches and the "none" line below is printed instead.
        if (item.kind == "text" && item.label.starts_with("Slide ")) {
            fmt::print("caption: {}\n", item.label);
            captioned = true;
        }
    }
    // A time with no slide is a valid answer rather than a failure, so the command goes on and can
    // still write its PNG.
    if (!captioned) fmt::print("caption: none (no slide at {}s)\n", seconds);
    if (opts->flag("--dump")) print_drawn_items(drawn, {.hover = true});
    if (png && !runner.write_png()) return 1;
    return 0;
}
