// The monitors area: Preview, the 9:16 monitor and Program side by side in the strip the frame
// gives, each picture with its title, status text and caption, and the on-air badges under
// Program. The feed upkeep runs first, so the panes show this frame's pictures.
#include "app/monitors/monitor_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/going_live_port.h"
#include "app/desk_hooks/obs_connection_port.h"
#include "app/desk_hooks/onboarding_port.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/desk_hooks/cue_port.h"
#include "app/ui/picture_editors.h"
#include "app/ui/portrait_edit.h"
#include "app/ui/portrait_tiles.h"
#include "app/ui/tall_parts.h"
#include "app/ui/portrait_editor.h"
#include "app/monitors/layout_areas.h"
#include "app/monitors/monitor_feeds.h"
#include "app/monitors/monitor_layout.h"
#include "app/monitors/monitor_windows.h"
#include "app/monitors/monitor_ptz.h"
#include "ui/texture_host.h"
#include "app/desk_hooks/ptz_port.h"
#include "app/show/group_building.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/staging_port.h"
#include "app/ui/pip_tab.h"
#include "app/ui/widgets.h"
#include "obs/obs_handle.h"
#include "obs/plugin_commands.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

namespace {

const ImU32 preview_green = IM_COL32(90, 200, 90, 255);
const ImU32 program_red = IM_COL32(220, 90, 90, 255);
const ImU32 build_mauve = IM_COL32(203, 166, 247, 255);
const ImU32 empty_picture = IM_COL32(14, 14, 14, 255);
const ImU32 caption_fill = IM_COL32(26, 26, 26, 255);
const ImU32 status_grey = IM_COL32(190, 190, 190, 255);
const ImU32 badge_red = IM_COL32(235, 110, 110, 255);

ImFont* monitor_font() { return fonts::font(fonts::TextStyle::Body); }

// Shortened with an ellipsis to `width` at `size`.
std::string fit_badge_line(const std::string& text, float size, float width) {
    ImFont* font = monitor_font();
    if (font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str()).x <= width) return text;
    std::string cut = text;
    // Each pass cuts back to a character boundary: continuation bytes (10xxxxxx) go first, then
    // the lead byte they belong to. Without that the ellipsis could follow half a UTF-8 character
    // and the text would no longer be valid.
    while (!cut.empty()) {
        do cut.pop_back();
        while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80);
        if (!cut.empty()) cut.pop_back();
        std::string candidate = cut + "…";
        if (font->CalcTextSizeA(size, FLT_MAX, 0, candidate.c_str()).x <= width) return candidate;
    }
    // Reached when not even the ellipsis fits. It is returned all the same, so a caller that
    // passes a tiny or negative width still gets one character, which then runs over that width.
    return "…";
}

// One landscape pane; the caption strip's rectangle comes back (min, max).
std::pair<ImVec2, ImVec2> draw_monitor_pane(ImDrawList* draw, const std::string& title, ImU32 title_colour,
                                            std::optional<void*> texture, const std::string& status,
                                            const app::PaneRect& pane) {
    const float x = pane.x, y = pane.y, w = pane.width, h = pane.picture_height;
    // Recorded with its place, so a frame's layout can be checked without a screen.
    app::ui::record_item({.kind = "monitor", .label = title, .value = fmt::format("{:.0f} {:.0f} {:.0f} {:.0f}", x, y, w, h)});
    // The picture sits 1 px inside the pane, and the caption takes the 18 px right below it. A
    // pane at y 100 with a picture height of 200 has its picture from 101 to 299 and its caption
    // from 300 to 318.
    ImVec2 p0(x + 1, y + 1), p1(x + w - 1, y + h - 1);
    // The texture can be missing in two ways, as no value or as a null pointer inside the
    // optional. Both get the dark fill, so the pane keeps its shape while there is no picture.
    if (texture && *texture) draw->AddImage(reinterpret_cast<ImTextureID>(*texture), p0, p1, ImVec2(0, 0), ImVec2(1, 1));
    else draw->AddRectFilled(p0, p1, empty_picture, 3);
    draw->AddRect(p0, p1, title_colour, 3, 0, 1);
    ImVec2 c0(x + 1, y + h), c1(x + w - 1, y + h + 18);
    draw->AddRectFilled(c0, c1, caption_fill, 2);
    ImFont* font = monitor_font();
    if (!title.empty()) {
        float th = font->CalcTextSizeA(12, FLT_MAX, 0, title.c_str()).y;
        draw->AddText(font, 12, ImVec2(p0.x + 6, (c0.y + c1.y) / 2 - th / 2), title_colour, title.c_str());
    }
    // The status is centred over the picture whether or not there is a texture, so a feed can show
    // its last picture and a message together.
    if (!status.empty()) {
        ImVec2 size = font->CalcTextSizeA(13, FLT_MAX, 0, status.c_str());
        draw->AddText(font, 13, ImVec2((p0.x + p1.x) / 2 - size.x / 2, (p0.y + p1.y) / 2 - size.y / 2), status_grey,
                      status.c_str());
    }
    // monitor_area puts the PTZ controls, the box editor's tools and the badges into this strip,
    // so its bounds have to be the ones that were filled above.
    return {c0, c1};
}

}  // namespace

namespace app {

// Everything but the hooks is kept as a reference, so the desks, ports and show passed in must
// outlive this object. The hooks are owned.
MonitorDesk::MonitorDesk(DeskContext& context, ShowModel& show, StagingPort& staging, CuePort& cues, PtzPort& ptz, AudioPort& audio,
                         ObsConnectionPort& obs_connection, GoingLivePort& going_live, OnboardingPort& onboarding,
                         ShowFilePort& show_file, std::unique_ptr<MonitorHooks> hooks)
    : context_(context), show_(show), staging_(staging), cues_(cues), ptz_(ptz), audio_(audio), obs_connection_(obs_connection),
      going_live_(going_live), onboarding_(onboarding), show_file_(show_file), hooks_(std::move(hooks)) {}

// Defaulted here rather than in the header because the header just forward-declares
// MonitorWindows, and its unique_ptr needs the full type to delete it.
MonitorDesk::~MonitorDesk() = default;

MonitorFeeds& MonitorDesk::monitors() {
    if (!monitors_)
    {
        // The texture host is looked up for the calling thread at this moment, so whichever call
        // comes first decides which thread's host the pictures use. Any path through monitors()
        // can be that first call.
        monitors_ = std::make_unique<MonitorFeeds>(texture_host_for_this_thread(), MonitorFeeds::private_folder_places());
        monitors_->monitor_audio().set_muted(!show_.monitoring_off());
    }
    return *monitors_;
}

void MonitorDesk::monitors_restart() { monitors().restart_feeds(); }

MonitorFeed MonitorDesk::monitor_feed(MonitorBus which) {
    auto feed = monitors().monitor_feed(which, obs_connection_.obs_facts().pending_video_switch.has_value(), obs_connection_.feed_error().has_value(),
                                        context_.now());
    // Waiting for an NDI output that OBS has switched off would wait for ever: say so.
    if (const auto* onboarding = onboarding_.onboarding_if_made(); feed.status == app::monitor_texts::waiting_for_ndi && onboarding)
        if (const auto& config = onboarding->check_facts.companion_config) {
            const bool program = which == app::MonitorBus::Program;
            // Just the status text is replaced; the texture stays as the feed gave it. Without
            // onboarding facts or a companion config the waiting text stands, since nothing is
            // known about the output then.
            if ((program ? config->ndi_main : config->ndi_preview) == false)
                feed.status = program ? app::monitor_texts::ndi_main_off : app::monitor_texts::ndi_preview_off;
        }
    return feed;
}

std::optional<void*> MonitorDesk::portrait_monitor(int index) { return monitors().portrait_monitor(index, context_.now()); }

// The layout areas over the Preview picture; a click on one selects its row. Whether one was clicked.
bool MonitorDesk::preview_layout_areas(ImDrawList* draw, const std::array<float, 4>& picture, float canvas_width,
                                       float canvas_height, bool painted) {
    auto& model = show_;
    // With a pinned group no focused group is worked out, so the boxes are asked for without one.
    const auto focused = model.pinned_group() ? std::nullopt : app::focused_layout_group(model, staging_.groups());
    // A canvas side of zero or less would leave the boxes nothing to scale by, so each side falls
    // back on its own to 1920 or 1080.
    const float cw = canvas_width > 0 ? canvas_width : 1920.0f, ch = canvas_height > 0 ? canvas_height : 1080.0f;
    const auto boxes = app::layout_area_boxes(model, focused, cw, ch);
    const auto clicked = app::draw_layout_areas(draw, boxes, picture[0], picture[1], picture[2], picture[3], painted);
    if (!clicked) return false;
    // The click comes back as an index into the boxes, not into the layers. The box carries its
    // layer row, and that row is checked against the current layers before it is used.
    const std::size_t row = boxes[*clicked].row;
    if (row >= model.layers.size()) return false;
    const auto& layer = model.layers[row];
    // A row with neither a role nor a group is a plain row: its staged shot is selected and no
    // layout group is staged.
    if (!layer.role && !layer.group) {
        hooks_->select_shot_in_row(row, true);
        return true;
    }
    // The focused group is staged before its row is selected, so the selection lands in a show
    // that already works on that group. This is left out while a plain shot is selected.
    if (!model.pinned_group() && !app::plain_shot_selected(model) && focused) staging_.stage_layout_group(*focused);
    hooks_->select_shot_in_row(row, false);
    return true;
}

// Draws the strip for one frame, working from state that outlives the frame in the feeds object:
// clocks, pane rectangles, the portrait bus and the PTZ state. Clicks travel two ways: a layout
// area's click is passed on to the editors drawn later so that one press does not act twice, and
// PTZ clicks are collected from both landscape panes and acted on at the end.
float MonitorDesk::monitor_area(float x0, float y0, float x1, float y1) {
    auto& desk = monitors();
    const auto& editors = hooks_->picture_editors();
    auto& show = show_;
    const auto& settings = context_.settings();
    auto now = [this] { return context_.now(); };
    auto* handle = context_.obs_control().handle();
    // Without an OBS handle the canvas keeps its default size, and the strip is still laid out and
    // drawn.
    obs::CanvasSize canvas = handle ? handle->canvas_size() : obs::CanvasSize{};
    // 1. The feed upkeep.
    app::FeedUpkeepInput feeds;
    feeds.canvas_width = canvas.width;
    feeds.canvas_height = canvas.height;
    feeds.tall_monitor_open = editors.tall_monitor_open;
    feeds.obs_connected = handle && handle->is_connected();
    feeds.video_switch_pending = obs_connection_.obs_facts().pending_video_switch.has_value();
    feeds.local_network_asked = settings.local_network_asked;
    // feed_upkeep runs even without OBS, since it is told about the connection through its input.
    // What it hands back is a request for OBS, which can be sent just when there is a handle.
    if (auto ask = desk.feed_upkeep(feeds, now()); ask && handle) obs::start_video_feed(*handle, *ask);
    desk.monitor_audio_upkeep(settings.monitor_speaker_device);
    // The sizes the pictures crop and fit with, asked once for the group being built and what
    // Preview and Program hold.
    app::ask_shown_source_sizes(show, staging_.groups());

    // 2. The layout, and the badges' clocks.
    const bool show_mode = context_.mode() == app::AppMode::Show;
    // Each part of the layout is optional, and the sections below draw what they find. Preview and
    // the 9:16 pane also clear their stored rectangles when they are absent.
    auto layout = app::layout_monitors({x0, y0, x1, y1, show_mode, canvas.width, canvas.height,
                                        editors.tall_monitor_open, static_cast<int>(editors.preview_shape)});
    // The start time lives in the feeds object, because a local would begin again each frame. A
    // time already stored is kept, otherwise the clock starts at the frame that first sees the
    // state on; going off clears it, so the next run starts from 0. Seconds are cut, not rounded:
    // 61.9 s shows as 61.
    auto since = [&](bool on, std::optional<app::Clock::time_point>& at) -> std::uint64_t {
        if (!on) {
            at.reset();
            return 0;
        }
        if (!at) at = now();
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(now() - *at).count());
    };
    app::OnAirState on_air;
    on_air.streaming = obs_connection_.obs_view().streaming;
    on_air.stream_reconnecting = desk.stream_reconnecting;
    on_air.stream_seconds = since(obs_connection_.obs_view().streaming, desk.streaming_since);
    on_air.recording = obs_connection_.obs_view().recording;
    on_air.recording_paused = desk.recording_paused;
    on_air.recording_seconds = since(obs_connection_.obs_view().recording, desk.recording_since);
    on_air.replay_buffer = going_live_.going_live().replay_buffer_running;
    const std::string badges = app::badge_line(on_air);

    ImDrawList* draw = ImGui::GetWindowDrawList();
    auto anchor = [&](const char* name, const app::PaneRect& pane) {
        // A tour mark is given as two corners and covers the caption as well, because
        // picture_height counts the picture alone.
        context_.tour_marks().note_anchor(name, {pane.x, pane.y, pane.x + pane.width, pane.y + pane.picture_height + app::caption_height});
    };
    // 3. Preview with its PTZ controls and layout areas.
    const MonitorPtzDesks ptz_desks{context_, show_, staging_, cues_, ptz_};
    // Both landscape panes write into this one record while they are drawn. Acting on it is left
    // to the end, so a click on Preview cannot change the show before Program is drawn.
    app::MonitorPtzClicks ptz_clicks;
    // A tour on its own screens titles Preview in Build too and offers its layout areas in Show.
    const bool tour_screens = onboarding_.tour_running() && !show_file_.show_file().tour_current_screens;
    const bool preview_titled = show_mode || tour_screens;
    const ImU32 preview_colour = preview_titled ? preview_green : build_mauve;
    bool areas_clicked = false;
    if (layout.preview) {
        auto feed = monitor_feed(app::MonitorBus::Preview);
        // In Build the title is empty and so not drawn, which leaves the caption strip free for
        // the box editor's tools; the same strip is handed over as `tools` further down.
        auto [c0, c1] = draw_monitor_pane(draw, preview_titled ? "PREVIEW" : "", preview_colour, feed.texture,
                                          feed.status, *layout.preview);
        const auto& p = *layout.preview;
        // Stored as origin and size, unlike portrait_pane_rect, which holds two corners. A pane at
        // (10, 20) of 400 by 225 is kept as {11, 21, 398, 223}, the picture inside its border.
        desk.preview_picture_rect = std::array<float, 4>{p.x + 1, p.y + 1, p.width - 2, p.picture_height - 2};
        anchor("preview", p);
        // A placeholder in Preview stands for a live camera: nothing there to aim.
        if (show_mode && staging_.ptz_placeholders().empty() && app::monitor_has_ptz_camera(ptz_desks, false))
            app::draw_monitor_ptz(false, {p.x + 1, p.y + 1, p.x + p.width - 1, p.y + p.picture_height - 1},
                                  {c0.x, c0.y, c1.x, c1.y}, desk.ptz.preview_reframed, desk.ptz, ptz_clicks);
        // The layout areas: during a tour on its own screens, and in Build while no cue is open for
        // editing; while a tour step shows they take clicks without being painted.
        if (tour_screens || (!show_mode && !cues_.build_cue()))
            areas_clicked = preview_layout_areas(draw, *desk.preview_picture_rect, canvas.width, canvas.height, !onboarding_.tour_running());
        // In Build the boxes of what it works on are edited over Preview, in step with its
        // selection; under a tour's own screens only the picture the PiP tab opened is.
        if (!show_mode) {
            const auto& r = *desk.preview_picture_rect;
            const app::ScreenRect picture{r[0], r[1], r[2], r[3]};
            const app::ScreenRect tools{c0.x, c0.y, c1.x - c0.x, c1.y - c0.y};
            // The layout areas have to be handled before this call: areas_clicked tells the editor
            // in the same frame that the click is already used.
            if (!tour_screens) hooks_->picture_editor_overlay(picture, tools, areas_clicked);
            else hooks_->tour_pip_editor(picture);
        }
    } else {
        // Cleared so that no later reader maps a point onto a Preview that is no longer laid out.
        desk.preview_picture_rect.reset();
    }
    // 4. The 9:16 monitor: Program's portrait in Show when chosen, else Preview's.
    if (layout.portrait) {
        const auto& pane = *layout.portrait;
        auto a = portrait_monitor(0);
        auto b = portrait_monitor(1);
        // Outside Show the pane is Preview's whatever bus was chosen. The choice itself is kept
        // and counts again once Show returns.
        const bool program_side = show_mode && desk.portrait_bus == 1;
        // Without an OBS handle this is false, so Program takes the first portrait and Preview the
        // second. When it is true they swap: Program shows b and Preview shows a.
        const bool program_is_b = handle && handle->program_is_b();
        // Program's scene is B when program_is_b; Preview's is the other one.
        const bool shows_b = program_side ? program_is_b : !program_is_b;
        auto texture = shows_b ? b : a;
        ImVec2 p0(pane.x + 1, pane.y + 1), p1(pane.x + pane.width - 1, pane.y + pane.picture_height - 1);
        // Filled first as the ground under everything else; it stays visible when there are
        // neither tiles nor a texture.
        draw->AddRectFilled(p0, p1, empty_picture, 3);
        // The tall picture drawn from the stills under OBS's own when that arrives; Preview's
        // boxes are edited here as in the PiP tab.
        const auto tiles = hooks_->tall_canvas_tiles(program_side ? app::PictureMode::Program : app::PictureMode::Preview);
        if (!tiles.empty()) {
            app::ui::PortraitCanvas tall;
            tall.min = p0;
            tall.size = ImVec2(p1.x - p0.x, p1.y - p0.y);
            tall.tiles = tiles;
            tall.phone_areas = settings.phone_app_areas;
            const ImVec2 mouse = ImGui::GetIO().MousePos;
            // The right and bottom edges do not count as over the picture, so a mouse at exactly
            // p1.x is outside.
            const bool over = mouse.x >= p0.x && mouse.x < p1.x && mouse.y >= p0.y && mouse.y < p1.y;
            // A hold that has begun keeps the canvas interactive when the mouse leaves the
            // picture, so a drag past the edge is not cut off halfway.
            tall.interactive = over || editors.monitor_portrait_hold.held;
            tall.prefix = "monitor";
            tall.live_picture = texture;
            if (show_file_.show_file().portrait_background) tall.background = *show_file_.show_file().portrait_background;
            // Program's portrait is just painted. Picks, edits and row selection belong to the
            // Preview branch, so arranging here cannot touch what is on air through this pane.
            if (program_side) {
                app::ui::portrait_parts_list(draw, tall);
            } else {
                // A picked part counts only while its group is the selected one. Otherwise the
                // pick would be marked on another group's picture.
                const auto group = show.selected_group();
                if (const auto& picked = editors.portrait.picked; picked && group && picked->group == *group)
                    tall.picked = {app::PortraitTarget::Tag::Part, picked->part, {}};
                if (show.selection().is_shot()) tall.selected_row = show.selection().row;
                ImGui::SetCursorScreenPos(p0);
                // ImGui asserts on an invisible button with a zero side, and a very small pane
                // could give one, so each side is at least 1 px. The button also claims the mouse
                // over the picture, which keeps a drag from moving the window underneath.
                ImGui::InvisibleButton("##tall_monitor_canvas", ImVec2(std::max(tall.size.x, 1.0f), std::max(tall.size.y, 1.0f)));
                app::PortraitEdit edit;
                hooks_->monitor_portrait_editor(tall, edit);
                // The editor reports where it drew this control as two corners, or nothing when it
                // drew none. The mark is then simply not noted in this frame.
                if (const auto& r = edit.fill_screen_rect) context_.tour_marks().note_anchor("fill_screen", {(*r)[0], (*r)[1], (*r)[2], (*r)[3]});
                for (const auto& tile : tiles)
                    if (tile.target.tag == app::PortraitTarget::Tag::Part) {
                        const auto [m, M] = app::tile_on_canvas(tile, {p0.x, p0.y}, {tall.size.x, tall.size.y});
                        context_.tour_marks().note_anchor(fmt::format("portrait:{}", app::part_display_name(tile.target.part)), {m.x, m.y, M.x, M.y});
                    }
                // The edit is applied after the marks are noted, so those describe the tiles as
                // they were painted. The row check just below comes after it and therefore uses
                // the layer list the edit has left behind.
                hooks_->apply_portrait_edit(edit);
                // A click that a layout area over Preview has already taken must not be followed
                // by a second selection here.
                if (const auto& select = edit.select; select && !areas_clicked && select->row < show.layers.size()) {
                    // The same split as in preview_layout_areas: a plain row selects its staged
                    // shot, a row with a role or a group selects its own.
                    const auto& layer = show.layers[select->row];
                    if (!layer.role && !layer.group) hooks_->select_shot_in_row(select->row, true);
                    else hooks_->select_shot_in_row(select->row, false);
                }
            }
        } else if (texture && *texture) {
            draw->AddImage(reinterpret_cast<ImTextureID>(*texture), p0, p1);
        }
        // Drawn after the picture so that the border stays on top. Its colour tells which bus is
        // shown, which matters most in Show, where the pane can switch.
        draw->AddRect(p0, p1, program_side ? program_red : preview_colour, 3, 0, 1);
        // p1 already lies 1 px inside the pane, so adding 1 and 19 gives the same 18 px strip that
        // the landscape panes have, and the captions line up when the pictures end at the same
        // height.
        ImVec2 c0(p0.x, p1.y + 1), c1(p1.x, p1.y + 19);
        draw->AddRectFilled(c0, c1, caption_fill, 2);
        if (show_mode) {
            const char* labels[] = {"PREVIEW", "PROGRAM"};
            const ImU32 colours[] = {preview_colour, program_red};
            float half = (c1.x - c0.x) / 2;
            for (int v = 0; v < 2; ++v) {
                ImVec2 s0(c0.x + v * half, c0.y), s1(c0.x + (v + 1) * half, c1.y);
                bool chosen = desk.portrait_bus == v;
                if (chosen) {
                    // The chosen half is filled with its own bus colour at 35 percent, so a red of
                    // 220 becomes 77. That is dark enough for the white label to stand out.
                    ImVec4 fill = ImGui::ColorConvertU32ToFloat4(colours[v]);
                    draw->AddRectFilled(ImVec2(s0.x + 1, s0.y), ImVec2(s1.x - 1, s1.y),
                                        ImGui::ColorConvertFloat4ToU32(ImVec4(fill.x * 0.35f, fill.y * 0.35f, fill.z * 0.35f, 1)), 2);
                }
                ImVec2 size = monitor_font()->CalcTextSizeA(10.5f, FLT_MAX, 0, labels[v]);
                draw->AddText(monitor_font(), 10.5f, ImVec2((s0.x + s1.x) / 2 - size.x / 2, (s0.y + s1.y) / 2 - size.y / 2),
                              chosen ? IM_COL32_WHITE : colours[v], labels[v]);
                ImGui::SetCursorScreenPos(s0);
                // Both halves use the same button label. Without the pushed number they would
                // share one ImGui ID, and the two buttons could not be told apart.
                ImGui::PushID(v);
                // The picture above is already drawn when the button is read, so a new choice
                // shows there from the next frame on.
                if (ImGui::InvisibleButton("tall_monitor_bus", ImVec2(s1.x - s0.x, s1.y - s0.y))) desk.portrait_bus = v;
                if (ImGui::IsItemHovered()) {
                    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
                    ImGui::SetTooltip("%s", v == 0 ? "Show Preview's portrait, to arrange it" : "Show Program's portrait");
                }
                ImGui::PopID();
                context_.tour_marks().note_anchor(v == 0 ? "portrait_preview" : "portrait_program", {s0.x, s0.y, s1.x, s1.y});
            }
        } else {
            draw->AddText(monitor_font(), 12, ImVec2(c0.x + 6, c0.y + 2), preview_colour, "PREVIEW");
        }
        anchor("portrait", pane);
        // Two corners including the caption, so this rectangle cannot be swapped with
        // preview_picture_rect, which is origin and size without it.
        desk.portrait_pane_rect = std::array<float, 4>{pane.x, pane.y, pane.x + pane.width,
                                                       pane.y + pane.picture_height + app::caption_height};
    } else {
        desk.portrait_pane_rect.reset();
    }
    // 5. Program with its badges and PTZ controls.
    if (layout.program) {
        auto feed = monitor_feed(app::MonitorBus::Program);
        auto [c0, c1] = draw_monitor_pane(draw, "PROGRAM", program_red, feed.texture, feed.status, *layout.program);
        if (app::monitor_has_ptz_camera(ptz_desks, true)) {
            const auto& p = *layout.program;
            // Any live window counts. The flag goes to the PTZ drawing and also decides whether
            // the reset button's tour mark is noted, so the two stay in step.
            const bool live_moves = !ptz_.live_windows().empty();
            app::draw_monitor_ptz(true, {p.x + 1, p.y + 1, p.x + p.width - 1, p.y + p.picture_height - 1},
                                  {c0.x, c0.y, c1.x, c1.y}, live_moves, desk.ptz, ptz_clicks);
            // The caption's buttons, where the PTZ drawing puts them.
            auto caption_anchor = [&](const char* name, float from, float to) {
                // The offsets are px from the caption's left edge and are written out here, not
                // returned by draw_monitor_ptz, so moving a button there means changing them too.
                // With the caption at x 601, live_reset runs from 679 to 751.
                context_.tour_marks().note_anchor(name, {c0.x + from, c0.y + 1, c0.x + to, c1.y});
            };
            if (live_moves) caption_anchor("live_reset", 78, 150);
            caption_anchor("zoom_switch", 258, 330);
            caption_anchor("focus_only", 414, 510);
        }
        if (!badges.empty()) {
            // 80 px of the strip are held back, which leaves room for the title on the left and
            // the 6 px gap on the right. A caption 398 px wide gives the badges at most 318.
            std::string line = fit_badge_line(badges, 11.5f, (c1.x - c0.x) - 80);
            // The label keeps the full line and the value the shortened one, so a recorded frame
            // tells which badges were on even when the pane is narrow.
            app::ui::record_item({.kind = "badges", .label = badges, .value = line});
            ImVec2 size = monitor_font()->CalcTextSizeA(11.5f, FLT_MAX, 0, line.c_str());
            draw->AddText(monitor_font(), 11.5f, ImVec2(c1.x - 6 - size.x, (c0.y + c1.y) / 2 - size.y / 2), badge_red,
                          line.c_str());
        }
        anchor("program", *layout.program);
    }
    // 6. The 9:16 switch.
    if (layout.tall_switch) {
        const auto& r = *layout.tall_switch;
        ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
        // An invisible button answers to the left button by default; the right one has to be named
        // as well for it to react to both. The switch's full height is in picture_height, as it
        // has no caption.
        ImGui::InvisibleButton("tall_monitor_switch", ImVec2(r.width, r.picture_height),
                               ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
        bool hovered = ImGui::IsItemHovered();
        // Noted with the recorder under its id, so a script can open the monitor or "▯ Parts".
        app::ui::record_drawn_item({.kind = "switch", .label = "tall_monitor_switch"});
        bool left = ImGui::IsItemClicked(ImGuiMouseButton_Left) || app::ui::recorded_press("tall_monitor_switch");
        bool right = app::ui::right_clicked("tall_monitor_switch");
        ImVec2 s0(r.x, r.y), s1(r.x + r.width, r.y + r.picture_height);
        const bool open = editors.tall_monitor_open;
        if (!open) {
            draw->AddRectFilled(s0, s1, hovered ? IM_COL32(48, 48, 48, 255) : IM_COL32(24, 24, 24, 255), 5);
            draw->AddRect(s0, s1, hovered ? preview_green : IM_COL32(90, 200, 90, 140), 5, 0, 1);
            ImVec2 c((s0.x + s1.x) / 2, (s0.y + s1.y) / 2);
            // The outline is 9 by 16 px, the shape of the picture it opens.
            draw->AddRect(ImVec2(c.x - 4.5f, c.y - 8), ImVec2(c.x + 4.5f, c.y + 8), preview_green, 2, 0, 1.8f);
        } else {
            draw->AddRectFilled(s0, s1, hovered ? IM_COL32(52, 52, 52, 255) : caption_fill, 2);
            ImVec2 c((s0.x + s1.x) / 2, (s0.y + s1.y) / 2);
            draw->AddRectFilled(ImVec2(c.x - 3.5f, c.y - 6), ImVec2(c.x + 3.5f, c.y + 6), preview_green, 1.5f);
        }
        if (hovered) {
            ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
            ImGui::SetTooltip("%s", open ? "Close the 9:16 monitor. Right-click: ▯ Parts, which parts are in the portrait"
                                         : "Open the 9:16 monitor: the portrait stream's picture. Right-click: ▯ Parts");
        }
        // The strip was laid out earlier in this frame, so the pane appears or goes from the next
        // frame on.
        if (left) hooks_->set_portrait_monitor_open(!editors.tall_monitor_open);
        if (right) {
            // A right-click opens the monitor whatever its state and then toggles the parts
            // window. With both open, it closes the parts and leaves the monitor showing.
            hooks_->set_portrait_monitor_open(true);
            desk.portrait_parts_open = !desk.portrait_parts_open;
        }
    }
    // 7. The PTZ clicks, after every pane.
    app::act_on_monitor_ptz(ptz_desks, desk.ptz, ptz_clicks, canvas.width, canvas.height, handle && handle->program_is_b());
    return layout.right_edge();
}

}  // namespace app
