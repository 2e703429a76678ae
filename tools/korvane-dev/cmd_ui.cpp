// ui: one panel of the real code in an ImGui context of its own, pointer drags and presses
// replayed over frames and the result printed after each; --png FILE draws the last frame into
// a picture through a hidden window (an X display such as Xvfb).
#include "command.h"
#include "geometry_args.h"
#include "panel_show.h"
#include "ui_panels.h"

#include "app/harness/panel_runner.h"
#include "app/ui/crop_editor.h"
#include "app/ui/placement_rows.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The side's length once a and b are cut from its two ends. The sum is taken in 64 bits so two
// large cuts can't wrap round to a small one. 1920 with cuts of 100 and 200 keeps 1620; cuts of
// 960 and 960 keep 0, as does anything larger, where a plain subtraction would wrap.
std::uint32_t kept_side(std::uint32_t size, std::uint32_t a, std::uint32_t b) {
    const std::uint64_t cut = std::uint64_t{a} + b;
    return cut >= size ? 0 : static_cast<std::uint32_t>(size - cut);
}

// Prints the four cuts and the size that remains: a 1920x1080 source with L100 R200 T0 B80 ends in
// "kept 1620x1000". An unset source size prints as 0x0 for any crop.
void print_crop(const app::PrepareState& state) {
    const auto& c = state.crop;
    fmt::print("crop L{} R{} T{} B{} kept {}x{}\n", c.left, c.right, c.top, c.bottom,
               kept_side(state.source_size.width, c.left, c.right), kept_side(state.source_size.height, c.top, c.bottom));
}

// Where a drag of "HANDLE:DX,DY" starts on screen, and the pointer's way in points. The pointer
// moves in whole points, as a real one does, so a move is exact to within a point's worth of
// source pixels.
struct DragPlan {
    // A position on screen, taken from the handle as the last frame drew it.
    ImVec2 from;
    // A distance in screen points, already scaled from the source pixels of the command line.
    ImVec2 by;
};

// Splits the text at its first colon: "lt:40,20" gives the handle "lt" and the numbers 40 and 20.
// The start point comes from the view and crop as they are now, so a frame has to be drawn before
// the first call. Gives none when the colon is missing or crop_drag_point has no point for that
// name.
std::optional<DragPlan> plan_drag(const std::string& text, const app::ui::CropEditorView& view,
                                  const app::PrepareState& state) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const auto from = app::ui::crop_drag_point(view, state.crop, text.substr(0, colon));
    if (!from) return std::nullopt;
    const auto d = geometry_args::numbers(text.substr(colon + 1), 2);
    // DX and DY are in source pixels and the pointer moves in screen points, so each is multiplied
    // by the view's scale on its own axis. At scale 0.5, a DX of 40 moves the pointer 20 points.
    return DragPlan{ImVec2(from->first, from->second), ImVec2(d[0] * view.scale_x, d[1] * view.scale_y)};
}

// Draws the crop editor once, then replays the drags in the order given, then the zoom, whatever
// their order on the command line. The crop is printed after each step. State and view are shared
// by reference with the frame body, so every step starts from what the one before it left. Returns
// 2 for wrong usage, 1 when a step fails and 0 when done.
int crop_editor_panel(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--source", "--crop", "--aspect", "--drag", "--zoom", "--png"},
                                             {"--keep-aspect"});
    // The source size is required: the kept size is worked out from it.
    if (!opts || !opts->value("--source")) return 2;
    app::PrepareState state;
    const auto [w, h] = geometry_args::size(*opts->value("--source"));
    state.source_size = {w, h};
    if (auto crop = opts->value("--crop")) {
        const auto sides = geometry_args::numbers(*crop, 4);
        // Turns a parsed number into a whole count of pixels. The test is written as !(v >= 0) so
        // that NaN is refused along with negatives, and a fraction is refused because it changes
        // in the round trip: 10.5 comes back as 10. A refused side throws instead of being
        // rounded.
        auto side = [](float v) {
            if (!(v >= 0) || v != static_cast<float>(static_cast<std::uint32_t>(v))) throw std::invalid_argument("crop");
            return static_cast<std::uint32_t>(v);
        };
        state.crop = {side(sides[0]), side(sides[1]), side(sides[2]), side(sides[3])};
    }
    state.keep_aspect = opts->flag("--keep-aspect");
    // Without --aspect the state keeps the aspect PrepareState starts with.
    if (auto aspect = opts->value("--aspect")) state.aspect = geometry_args::number(*aspect);

    auto runner = open_panel_runner(*opts, 1000, 700);
    if (!runner) return 1;
    app::ui::Recorder drawn;
    app::ui::CropEditorView view;
    // The body stores a fresh view on every frame. plan_drag reads it for handle places and scale,
    // so a second --drag grabs the handle where the first one left it.
    auto body = [&] { view = app::ui::crop_editor(state, 1920, 1080); };
    // This first frame fills view, which holds no handle places until the editor has been drawn.
    runner->frame(body, drawn);
    if (!view.handles) fmt::print("no handles: the source size is unknown\n");
    for (const auto& drag : opts->all("--drag")) {
        const auto plan = plan_drag(drag, view, state);
        if (!plan) {
            // A bad drag ends the run here, after the earlier drags have been replayed and
            // printed. No picture is written in that case.
            std::fprintf(stderr, "ui: '%s' is no drag (lt, rt, lb, rb or body, then :DX,DY)\n", drag.c_str());
            return 1;
        }
        runner->drag(plan->from, plan->by, body, drawn);
        print_crop(state);
    }
    if (auto zoom = opts->value("--zoom")) {
        // The value is handed over through the recorder under the name "crop_zoom", and the frame
        // that follows runs the editor with it, so it has to be set before that frame.
        drawn.enter["crop_zoom"] = geometry_args::number(*zoom);
        runner->frame(body, drawn);
        print_crop(state);
    }
    // With nothing to replay, the crop is still printed once, which shows the starting values and
    // the size they keep.
    if (opts->all("--drag").empty() && !opts->value("--zoom")) print_crop(state);
    // Written last, so the picture shows the crop after all the drags and the zoom.
    if (opts->value("--png") && !runner->write_png()) return 1;
    return 0;
}

// Prints the placement and, when the row shows a percentage, that text as well, so the stored
// value and the one on screen can be compared. Any text item ending in '%' counts, and the last
// one drawn wins. An empty label is ruled out first because back() on an empty string is
// undefined.
void print_placement(const show::Placement& placement, const app::ui::Recorder& drawn) {
    std::string shown;
    for (const auto& item : drawn.items)
        if (item.kind == "text" && !item.label.empty() && item.label.back() == '%') shown = " shows " + item.label;
    fmt::print("{}{}\n", geometry_args::placement_text(placement), shown);
}

// Draws the placement row and presses the named buttons one at a time, printing the placement at
// the start and after each press. args[0] is the panel's name and args[1] the placement, so
// options are read from index 2.
int placement_panel(const std::vector<std::string>& args) {
    if (args.size() < 2) return 2;
    auto placement = geometry_args::placement(args[1]);
    if (!placement) {
        std::fprintf(stderr, "ui: '%s' is no placement (Fullscreen, LowerThird, Corner:CORNER:SIZE[:X,Y], "
                             "Custom:X,Y,W,H)\n", args[1].c_str());
        return 1;
    }
    const auto opts = geometry_args::options(args, 2, {"--press", "--png"}, {});
    if (!opts) return 2;
    auto runner = open_panel_runner(*opts, 900, 200);
    if (!runner) return 1;
    app::ui::Recorder drawn;
    // The rows edit *placement in place, so presses add up: the second --press acts on what the
    // first one left.
    auto body = [&] { app::ui::placement_editor_rows("ui_placement", *placement, true); };
    // Buttons are looked up in what the recorder holds from a drawn frame, so one frame has to
    // come before the first --press.
    runner->frame(body, drawn);
    print_placement(*placement, drawn);
    for (const auto& label : opts->all("--press")) {
        const auto* item = drawn.find(label, "button");
        if (!item) {
            std::fprintf(stderr, "ui: no button '%s' in the row\n", label.c_str());
            return 1;
        }
        // A disabled button is reported but still pressed, so the placement printed next shows
        // what the row made of it.
        if (!item->enabled) fmt::print("'{}' is disabled\n", label);
        // Assigning a new list drops the label of the press before.
        drawn.press = {label};
        runner->frame(body, drawn);
        // The second frame draws the row again from the placement the press left, so the
        // percentage printed below goes with the new value.
        runner->frame(body, drawn);
        print_placement(*placement, drawn);
    }
    if (opts->value("--png") && !runner->write_png()) return 1;
    return 0;
}

// The usage text is written by hand and the handler doesn't read it, so a new panel needs a line
// in the handler and its own entry in the text.
DevCommand ui_command(
    "ui",
    "ui crop-editor --source WxH [--crop L,R,T,B] [--keep-aspect] [--aspect A] [--drag HANDLE:DX,DY]... [--zoom V] "
    "[--png FILE] | placement PLACEMENT [--press LABEL]... [--png FILE] | box-editor FIXTURE [--overlay] [--mode place|crop|mask] [--press LABEL]... [--dump] "
    "[--drag TARGET:DX,DY|turn:@DEGREES]... [--click X,Y [--shift]]... [--png FILE] | portrait-editor FIXTURE "
    "[--drag AREA:I:DX,DY]... [--png FILE] | cue-build-panel [--size WxH] [--scenario FILE] [--select R,S] [--pick FILE] [--trash FILE] [--dump] "
    "[--png FILE] | shot-editor [--fixture FILE] [--file-dialog PATH] [--press LABEL]... [--type FIELD=TEXT]... "
    "[--clock-step MS] [--dump] [--png FILE] | properties_source|properties_look|properties_play|properties_audio|properties_output "
    "--fixture FILE [--press LABEL]... [--dump] [--png FILE] | rows-panel [--scenario FILE] [--size WxH] [--canvas WxH] [--build] [--press LABEL]... [--rclick LABEL] "
    "[--no-browser-source] [--dump] "
    "[--png FILE] | guest-is-in NAME [--place LABEL]... [--press LABEL] [--png FILE] | rundown-sheet DONE TOTAL "
    "[--writing] [--press LABEL] [--png FILE] | live-audio-sources "
    "[--size WxH] [--scenario FILE] [--press LABEL]... [--dump] [--png FILE] | audio-out [--scenario FILE] "
    "[--mode build|show] [--size WxH] [--press LABEL]... [--dump] [--png FILE] | level-show --scenario FILE [--size WxH] "
    "[--dump] [--png FILE] | deck-keys [--keys N] [--press K] [--choose LABEL] [--add-page] [--reset] "
    "[--settings FILE] [--dump] [--png FILE] | pick-list KIND [--current V] [--choices JSON] [--click N] "
    "[--making-new] | ptz-panel [--sweeping] [--map-running] [--wide] [--size WxH] [--dump] [--png FILE] | settings-midi [--ports \"A;B\"] [--cc N=V]... [--size WxH] [--dump] [--png FILE] | settings "
    "[--tab basic|advanced|diagnostics|midi] [--press LABEL]... [--type FIELD=TEXT]... [--dump] [--png FILE] | textures FILE... [--side N] | widgets [--sort LABEL] [--press LABEL] "
    "[--dump] [--png FILE] | status-bar --stats FILE [--size WxH] [--dump] [--png FILE] | destinations [--fixture FILE] [--click NAME]... "
    "[--press LABEL]... [--set LABEL=TEXT]... [--live] [--dump] [--png FILE] | stream-monitor --stats FILE "
    "[--press LABEL]... [--dump] [--png FILE] | stream-health-report --stats FILE [--dump] [--png FILE] | "
    "stream-health-list --stats FILE [--upload-mbps N] [--dump] [--png FILE] | machine-load --history FILE --cpu N [--menu] [--armed] "
    "[--dump] [--png FILE] | kind-picker [--audio-row] [--portrait] [--obs [--host H] [--port P] [--password PW]] "
    "[--dump] [--png FILE] | structure SHOW.json [--tab layers|hardware] [--press LABEL]... [--dump] [--png FILE] | "
    "hardware --show FILE [--cameras JSON] [--mics JSON] [--pick ROW:NAME]... [--dump] [--png FILE] | "
    "show-content SHOW.json [--press LABEL]... [--type FIELD=TEXT]... [--dump] [--png FILE] | new-group SHOW.json "
    "--layout N [--press LABEL]... [--dump] [--png FILE] | guest-card [--picture FILE] [--placeholder TEXT] [--title TEXT] "
    "[--hint TEXT] [--dump] [--png FILE] | "
    "trim-rows --file FILE [--untrimmed] [--length SECS] [--in SECS] [--out SECS] [--trimming] "
    "[--playing SECS] [--press LABEL]... [--dump] [--png FILE] | trim --duration S [--in S] [--out S] [--sound S] "
    "[--levels N] [--previews] [--script FILE] [--dump] [--png FILE] | slideshow-editor --scenario FILE --shot ROW,SHOT "
    "[--press LABEL]... [--set FIELD=VALUE]... [--dump] [--png FILE] | preflight-video --canvas WxH --output WxH "
    "--fps N/D [--pick LABEL]... [--dump] [--png FILE] | build-prompt video-tools [--downloading] [--failed TEXT] "
    "[--press LABEL] [--png FILE] | stage-preview [--scenario FILE] [--guest NAME] [--mode build|show] [--size WxH] "
    "[--dump] [--png FILE] | slideshow-preview --scenario FILE --shot ROW,SHOT --at SECONDS [--size WxH] [--dump] "
    "[--png FILE]",
    [](const std::vector<std::string>& args) -> int {
        // Has to come first, since the tests below read args[0]. The whole list is passed on with
        // the panel's name still in front, so a panel's own arguments begin at index 1. A panel's
        // return value becomes the command's, and 2 stands for a missing or unknown name.
        if (args.empty()) return 2;
        if (args[0] == "crop-editor") return crop_editor_panel(args);
        if (args[0] == "placement") return placement_panel(args);
        if (args[0] == "box-editor") return ui_box_editor(args);
        if (args[0] == "trim-rows") return ui_trim_rows(args);
        if (args[0] == "preflight-video") return ui_preflight_video(args);
        if (args[0] == "build-prompt") return ui_build_prompt(args);
        if (args[0] == "trim") return ui_trim_bar(args);
        if (args[0] == "slideshow-editor") return ui_slideshow_editor(args);
        if (args[0] == "stage-preview") return ui_stage_preview(args);
        if (args[0] == "slideshow-preview") return ui_slideshow_preview(args);
        if (args[0] == "portrait-editor") return ui_portrait_editor(args);
        if (args[0] == "cue-build-panel") return ui_cue_build_panel(args);
        if (args[0] == "shot-editor") return ui_shot_editor(args);
        // Five names share one function, which can tell the tabs apart by args[0].
        if (args[0] == "properties_source" || args[0] == "properties_look" || args[0] == "properties_play" ||
            args[0] == "properties_audio" || args[0] == "properties_output")
            return ui_properties_tab(args);
        if (args[0] == "rows-panel") return ui_rows_panel(args);
        if (args[0] == "structure") return ui_structure(args);
        if (args[0] == "hardware") return ui_hardware(args);
        if (args[0] == "show-content") return ui_show_content(args);
        if (args[0] == "new-group") return ui_new_group(args);
        if (args[0] == "guest-card") return ui_guest_card(args);
        if (args[0] == "guest-is-in") return ui_guest_is_in(args);
        if (args[0] == "rundown-sheet") return ui_rundown_sheet(args);
        if (args[0] == "live-audio-sources") return ui_live_audio_sources(args);
        if (args[0] == "audio-out") return ui_audio_out(args);
        if (args[0] == "level-show") return ui_level_show(args);
        if (args[0] == "settings") return ui_settings(args);
        if (args[0] == "deck-keys") return ui_deck_keys(args);
        if (args[0] == "pick-list") return ui_pick_list(args);
        if (args[0] == "ptz-panel") return ui_ptz_panel(args);
        if (args[0] == "settings-midi") return ui_settings_midi(args);
        if (args[0] == "textures") return ui_textures(args);
        if (args[0] == "widgets") return ui_widgets(args);
        if (args[0] == "status-bar") return ui_status_bar(args);
        if (args[0] == "destinations") return ui_destinations(args);
        if (args[0] == "stream-monitor") return ui_stream_monitor(args);
        if (args[0] == "stream-health-report") return ui_stream_health_report(args);
        if (args[0] == "stream-health-list") return ui_stream_health_list(args);
        if (args[0] == "machine-load") return ui_machine_load(args);
        if (args[0] == "kind-picker") return ui_kind_picker(args);
        return 2;
    });

}  // namespace
