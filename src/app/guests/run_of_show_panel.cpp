// The run-of-show panel under the monitors: its header (Live guests, or back to the rundown;
// in Build the Live guest looks), then one face per frame: the Live guests row while Live
// guests is open in Show, the Spotlight seats while that panel is open and the show has a
// Spotlight cue, else the cue strip of the active rundown.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/ui/picture_editors.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/desk_hooks/cue_port.h"
#include "app/guests/room_health.h"
#include "app/guests/room_life.h"
#include "app/guests/run_of_show.h"
#include "app/desk_hooks/spotlight.h"
#include "app/guests/tile_paint.h"
#include "app/ui/preview_shape_toggle.h"
#include "app/show/show_model.h"
#include "app/ui/text_fit.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <imgui.h>

#include <algorithm>
#include <utility>

namespace {

// ImGui wants channels from 0 to 1, so the 0 to 255 colour values are divided here; 249 becomes
// about 0.976.
const ImVec4 header_gold{249 / 255.0f, 226 / 255.0f, 175 / 255.0f, 1};
const ImVec4 spotlight_peach{250 / 255.0f, 179 / 255.0f, 135 / 255.0f, 1};
// The row height follows from the tile height: 6 above, 38 of tile and 6 below make 50, so a
// change to one needs the other changed with it.
constexpr float seats_row_h = 50, seats_column_w = 150, seat_tile_h = 38;

// The click is kept in a local so the text colour is popped before returning; an early return
// would tint every later widget. A width of 0 leaves the width to the button.
bool header_button(const std::string& label, const ImVec4& colour, bool enabled, const char* hover) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    const bool clicked = app::ui::button(label, enabled, hover, ImVec2(0, 38));
    ImGui::PopStyleColor();
    return clicked;
}

// The rows in play by their tags (G1, A1, B1, Live) and names, in row order: what a cue picks
// from, beside the cues of a tour that runs on its own screens.
void row_tags_strip(const app::ShowModel& show) {
    ImGui::BeginGroup();
    // Stays true until a row is really drawn, so folded or untagged rows at the front don't cause
    // a stray SameLine.
    bool first = true;
    for (std::size_t row = 0; row < show.layers.size(); ++row) {
        const auto& layer = show.layers[row];
        const auto tag = show.layer_tag(row);
        if (layer.folded || !tag) continue;
        if (!std::exchange(first, false)) ImGui::SameLine(0, 10);
        const std::string name(layer.name_text());
        app::ui::text(name.empty() ? *tag : fmt::format("{} {}", *tag, name),
                      ImVec4(166 / 255.0f, 173 / 255.0f, 200 / 255.0f, 1));
    }
    // With no row drawn, the group still gets one item of no size.
    if (first) ImGui::Dummy(ImVec2(0, 0));
    ImGui::EndGroup();
}

}  // namespace

// Draws the header group first, then one face to its right, and returns as soon as a face has
// taken the place of the cue strip. The mode flags are read once at the top, so a header click
// that changes the mode shows its new face in the next frame.
void app::GuestDesk::run_of_show_panel() {
    auto& life = room_life();
    const bool build = context_.mode() == app::AppMode::Build;
    // True only when the show has a tour and that tour doesn't use the current screens.
    const bool tour_hides = !show_files_.show_file().tour.empty() && !show_files_.show_file().tour_current_screens;
    // Build without such a tour gets the looks button and no Spotlight; Build with one gets the
    // same header buttons as Show.
    const bool build_form = build && !tour_hides;
    // The Live guests flag may still be set while in Build; it just has no effect there.
    const bool live_open = life.live_guests_mode && !build;

    ImGui::BeginGroup();
    // A tour on its own screens picks Build's preview shapes here, on a wide canvas.
    const auto* handle = context_.obs_control().handle();
    const auto canvas = handle ? handle->canvas_size() : obs::CanvasSize{};
    // Only a canvas wider than tall gets the toggle: 1920 × 1080 does, 1080 × 1920 and a square
    // one get the plain spacer.
    if (build && tour_hides && canvas.width > canvas.height) {
        // A local copy for the toggle to change, so the hook is called only when the value differs
        // from the one in force.
        bool parts_open = hooks_->portrait_parts_open();
        const auto shape = app::preview_shape_toggle(hooks_->preview_shape(), parts_open);
        if (parts_open != hooks_->portrait_parts_open()) hooks_->set_portrait_parts_open(parts_open);
        if (shape) hooks_->show_preview_shape(*shape);
        app::ui::separator(6);
    } else {
        ImGui::Dummy(ImVec2(0, 8));
    }
    if (live_open) {
        if (app::ui::button("▤ Rundown", true,
                            "Back to the cues: the guests fold into 👥 Live guests, and the next cue comes up in Preview",
                            ImVec2(0, 38)))
            set_live_guests_mode(false);  // the row is still drawn in this frame
    } else if (!build_form) {
        const auto& waiting = guest_room_.waiting_guests;
        std::string label = "👥 Live guests", hover =
            "The room's guests in the rundown's place, up to four: see and hear them, put one up, then back to the rundown";
        if (!waiting.empty()) {
            std::vector<std::string> names;
            for (const auto& entry : waiting) names.push_back(entry.second);
            label = fmt::format("👥 Live guests · ⏳ {} waiting", waiting.size());
            hover = fmt::format("Waiting: {}. Live guests opens with Admit, in the rundown's place.", fmt::join(names, ", "));
        }
        if (header_button(label + "##open_live_guests", header_gold, true, hover.c_str())) {
            // This button is also drawn in Build for a tour on its own screens, and the guests row
            // needs Show, so Build is left first.
            if (build) hooks_->set_build_mode(false);
            // Closed here so that coming back from Live guests lands on the cues and not on the
            // Spotlight seats.
            life.spotlight_panel_open = false;
            set_live_guests_mode(true);
        }
    } else if (header_button("👥 Live guest looks##looks_header", header_gold, true,
                               "How Live guests look: the corner picture, its cut, the names' banner and fonts. Made "
                               "here, picked in Show")) {
        life.looks_window_open = true;
    }
    ImGui::EndGroup();

    if (live_open) {
        ImGui::SameLine();
        ImGui::BeginGroup();
        live_guests_row();
        ImGui::EndGroup();
        return;
    }
    if (!build_form) {
        ImGui::SameLine();
        // A false return doesn't mean nothing was drawn: the Spotlight button may already stand
        // here, and the cue strip then follows to its right.
        if (spotlight_face()) return;
    }
    if (hooks_->tour_screens()) {
        ImGui::SameLine(0, 12);
        row_tags_strip(show());
        hooks_->note_anchor("row_tags");
    }
    ImGui::SameLine();
    ImGui::BeginGroup();
    cues_.rundown_rows_in_play();
    ImGui::EndGroup();
    // The cue strip is the tour's "run_of_show"; the Live guests row and the seats are not.
    hooks_->note_anchor("run_of_show");
}

// Draws the Spotlight button and, when the panel is open, the seats. True tells the caller that
// the seats fill the row and the cue strip must be left out.
bool app::GuestDesk::spotlight_face() {
    auto& life = room_life();
    const auto spotlight = app::find_spotlight_cue(show());
    // The button is left out only when the panel is closed, the show has no Spotlight cue and
    // nobody is seated. With guests seated but no cue it appears disabled, and its hover says how
    // to add the cue.
    if (!life.spotlight_panel_open && !spotlight && app::seated_room_guests(guest_view()).empty()) return false;
    const bool open = life.spotlight_panel_open;
    bool clicked = false;
    if (open)
        clicked = app::ui::button("▤ Rundown##spotlight", true, "Back to the cues", ImVec2(0, 38));
    else
        clicked = header_button(
            "⭐ Spotlight", spotlight_peach, spotlight.has_value(),
            spotlight ? "The seated players: click one to feature them in the Spotlight cue, again for the table. To TAKE"
                      : "No Spotlight cue in this show: add one in Build (CHOOSE A LAYOUT › TTRPG › Spotlight)");
    // Toggled before the check below, so the click that opens the panel draws the seats in this
    // same frame, and the one that closes it brings the cue strip back at once.
    if (clicked) life.spotlight_panel_open = !open;
    // If the cue goes away while the panel is open, the flag stays set: the Rundown button and the
    // cue strip are shown, and the seats return once there is a Spotlight cue again.
    if (!life.spotlight_panel_open || !spotlight) return false;
    ImGui::SameLine();
    ImGui::BeginGroup();
    spotlight_seats_row(spotlight->first, spotlight->second);
    ImGui::EndGroup();
    return true;
}

// Lays the row out by hand: an outline, the title and Table button in a fixed column on the left,
// and one tile per seated guest on the right. Clicks are only noted while drawing and go to
// toggle_spotlight at the end.
void app::GuestDesk::spotlight_seats_row(const app::ShotId& cue_id, const app::ShotId& seat_id) {
    auto& desk = cues_;
    const auto& rundown = desk.active_rundown();
    // Cue numbers count from 1, so the cue at index 2 is shown as 3; it stays 0 when the active
    // rundown doesn't hold the cue.
    std::size_t number = 0;
    std::string name;
    for (std::size_t i = 0; i < rundown.size(); ++i)
        if (rundown[i].id == cue_id) number = i + 1, name = rundown[i].name;
    const bool in_preview = desk.preview_cue() == cue_id, on_air = desk.program_cue() == cue_id;
    const auto* seat_shot = show().shot_by_id(seat_id);
    // Stays empty when the seat's shot can't be found or gives no guest; then no tile counts as
    // featured and the Table button has nobody to act on.
    const auto featured = seat_shot ? app::guest_stream_of_shot(guest_view(), *seat_shot) : std::nullopt;
    const auto seats = app::seated_room_guests(guest_view());
    // While the room's list is not fresh, everyone counts as in the room.
    bool fresh = false;
    // Without guest lists this stays false too, which keeps every tile clickable.
    if (guest_lists_)
        fresh = app::guest_room_status(*guest_lists_, context_.now(), settings().vdo_ninja_api_id.has_value(),
                                       settings().vdo_ninja_waiting_api_id.has_value())
                    .room == app::PollState::Fresh;

    const float width = ImGui::GetContentRegionAvail().x;
    // Centres the row in the height left over: with 80 available, 30 is spare and the row moves
    // down 15. With less than 50 available the spare is 0 and the row starts at the cursor.
    const float spare = std::max(ImGui::GetContentRegionAvail().y - seats_row_h, 0.0f);
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + spare / 2);
    // The draw list takes screen coordinates, so everything below is placed from this corner,
    // taken after the centring.
    const ImVec2 row = ImGui::GetCursorScreenPos();
    auto* draw = ImGui::GetWindowDrawList();
    draw->AddRect(row, ImVec2(row.x + width, row.y + seats_row_h), IM_COL32(250, 179, 135, 255), 6, 0, 1);

    ImGui::SetCursorScreenPos(ImVec2(row.x + 8, row.y + 6));
    ImGui::BeginGroup();
    // The small font and tight padding let the title and the button stack within the row's height.
    // The two style variables and the font are popped before the tiles are drawn.
    ImGui::PushFont(fonts::font(fonts::TextStyle::Small));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4, 1));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6, 1));
    // Measured with the same small font it is drawn in, or the cut would fall at the wrong place;
    // the hover carries the full name.
    const std::string title = app::elide_to_width(fmt::format("⭐ {}: {}", number, name), seats_column_w - 4,
                                                  app::measure_with(fonts::font(fonts::TextStyle::Small)));
    app::ui::text(title, std::nullopt, fonts::TextStyle::Small,
                  fmt::format("Cue {}, \"{}\": the featured player large, the map and the GM beside them", number, name)
                      .c_str());
    // Also decides the hint on the featured tile below, since a click there returns to the table
    // only while the cue is up.
    const bool up = in_preview || on_air;
    const bool table = app::ui::button("↩ Table", up,
                                       up ? "The table back in Preview, everyone in their seat: TAKE puts it on air"
                                          : "The Spotlight isn't up: the table is where it was");
    ImGui::PopStyleVar(2);
    ImGui::PopFont();
    ImGui::EndGroup();

    const float seats_x = row.x + 8 + seats_column_w + 8;
    // The tiles share what remains after the left column and the right margin: in a row 1000 wide
    // they start 166 in, and 1000 - 8 - 166 leaves 826.
    const float seat_w = app::seat_width(row.x + width - 8 - seats_x, seats.size());
    std::optional<std::string> clicked;
    if (seats.empty()) {
        const ImVec2 at{seats_x, row.y + 6};
        ImGui::SetCursorScreenPos(at);
        // The box and its words go straight to the draw list, which knows no hovering, so an
        // invisible button of the same size carries the tooltip.
        ImGui::InvisibleButton("spotlight_none", ImVec2(176, seat_tile_h));
        const char* hover = "A guest invited for a seat (Player 1 …) shows here once they are in it";
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
        app::ui::record_item({.kind = "text", .label = "No one seated yet", .hover = hover});
        draw->AddRect(at, ImVec2(at.x + 176, at.y + seat_tile_h), IM_COL32(108, 112, 134, 255), 5, 0, 1);
        ImFont* body = fonts::font(fonts::TextStyle::Body);
        const ImVec2 size = body->CalcTextSizeA(12, 1e9f, 0, "No one seated yet");
        draw->AddText(body, 12, ImVec2(at.x + (176 - size.x) / 2, at.y + (seat_tile_h - size.y) / 2),
                      IM_COL32(166, 173, 200, 255), "No one seated yet");
    }
    // Each seat's picture is the latest still OBS gave of its input; textures of inputs no seat
    // shows any more are given back.
    auto& textures = room_life().seat_stills;
    // Erasing gives the next iterator, so the loop steps forward itself only for entries it keeps.
    // The texture is dropped before its entry is erased, while it can still be reached.
    for (auto it = textures.begin(); it != textures.end();) {
        const bool seated = std::any_of(seats.begin(), seats.end(), [&](const auto& s) { return s.input_name == it->first; });
        if (seated) {
            ++it;
            continue;
        }
        drop_still(it->second.second);
        it = textures.erase(it);
    }
    // Gives the texture for an input's latest still, or nothing when there is no still or one of
    // its sides is 0; the tile is then painted without a picture.
    auto seat_still = [&](const std::string& input) -> std::optional<app::StillTexture> {
        const auto picture = show().input_stills().find(input);
        if (!picture || !picture->width || !picture->height) return std::nullopt;
        // A new input gets an empty entry here, whose null address and missing texture lead
        // straight to the first upload.
        auto& [from, texture] = textures[input];
        // The address of the last uploaded still is kept beside the texture, so frames that find
        // the same still reuse the texture and don't upload again.
        if (from != picture.get() || !texture) {
            put_still(texture, "seat-still", *picture);
            from = picture.get();
        }
        return texture;
    };
    for (std::size_t i = 0; i < seats.size(); ++i) {
        const auto& seat = seats[i];
        const auto still = seat_still(seat.input_name);
        const bool in_room = !fresh || guest_room_.room_guest_ids.contains(seat.stream_id);
        // An empty featured value equals no stream id, so no tile is marked.
        const bool is_featured = featured == seat.stream_id;
        const auto look = app::seat_look(is_featured, in_preview, on_air, in_room);
        const std::string label = seat.label.empty() ? seat.stream_id : seat.label;
        // Tiles step by their width plus a gap of 8: at a width of 100 the third one starts 216
        // right of the first.
        const ImVec2 at{seats_x + (seat_w + 8) * static_cast<float>(i), row.y + 6};
        // Every tile's button has the same name, so the index keeps their ImGui ids apart.
        ImGui::PushID(static_cast<int>(i));
        ImGui::SetCursorScreenPos(at);
        const std::string item = fmt::format("spotlight_tile_{}", i + 1);
        bool pressed = ImGui::InvisibleButton("spotlight_tile", ImVec2(seat_w, seat_tile_h));
        app::ui::record_item({.kind = "tile", .label = item, .enabled = in_room, .hover = label, .value = look.state_text});
        // The recorded press is asked first, so the call is made for each tile in each frame,
        // whether or not the mouse clicked it.
        pressed = app::ui::recorded_press(item) || pressed;
        if (ImGui::IsItemHovered()) {
            if (in_room) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
            const std::string hint = !in_room ? fmt::format("{} isn't in the room: nothing to feature", label)
                                     : is_featured && up ? std::string("Click: back to the table, in Preview, to TAKE")
                                                         : fmt::format("Click: ⭐ {} in the Spotlight, in Preview, to TAKE", label);
            app::person_tile_preview(fmt::format("spotlight_big{}", i).c_str(), still, look, label, hint);
        }
        app::paint_person_tile(at, ImVec2(seat_w, seat_tile_h), still, look, label);
        // The invisible button isn't disabled for a guest who has left the room, so their press is
        // discarded here.
        if (pressed && in_room) clicked = seat.stream_id;
        ImGui::PopID();
    }
    // Moving the cursor alone doesn't enlarge an ImGui group; the empty item placed below the
    // outline makes the group span the full row height.
    ImGui::SetCursorScreenPos(ImVec2(row.x, row.y + seats_row_h + 2));
    ImGui::Dummy(ImVec2(0, 0));
    // Handled after all drawing, because the toggle can change the seat or open a cue while the
    // tiles rely on what was read at the top. Toggling the guest already featured while the cue is
    // up brings the table back.
    if (table && featured) toggle_spotlight(*featured);
    // A guest not yet in the seat is only seated by this click; clicking them again opens the cue.
    if (clicked) toggle_spotlight(*clicked);
}
