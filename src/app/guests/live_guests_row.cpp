// The run-of-show panel's Live guests row: the host camera with the host layout, up to four
// guest tiles (a click puts the guest on the stage in Preview, 🎧 listens to them, a right-click
// offers Preview, the places and the lineup), then the guests waiting to be admitted or a free
// place. The clicks of a frame are carried out after the row is drawn.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/guest_room_state.h"
#include "app/guests/pip_chooser.h"
#include "app/guests/room_life.h"
#include "app/guests/run_of_show.h"
#include "app/guests/tile_paint.h"
#include "app/show/show_model.h"
#include "app/ui/text_fit.h"
#include "app/ui/widgets.h"
#include "obs/guest_sources.h"
#include "obs/stills.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <utility>

using namespace std::chrono_literals;

namespace {

const ImVec4 waiting_gold{249 / 255.0f, 226 / 255.0f, 175 / 255.0f, 1};
// The step from one tile to the next is the tile's 176 plus a gap of 8; change them together.
constexpr float live_row_h = 50, host_column_w = 150, live_tile_w = 176, live_tile_step = 184;

// What the row's clicks asked for; the last tile drawn wins.
struct RowClicks {
    // The shot to fill, then the stream id of the guest who goes there.
    std::optional<std::pair<app::ShotId, std::string>> place;
    // A tile's position counted from 0, not a stream id: listening belongs to the place.
    std::optional<std::size_t> listen;
    std::optional<std::string> admit;
    // Set by both ⏏ entries of the tile's menu, for Preview and for the next TAKE.
    std::optional<std::string> out_of_preview;
    std::optional<std::string> out_of_lineup;
    std::optional<std::string> on_stage;
};

std::string host_feed_text(const std::optional<settings::HostFeed>& feed) {
    return feed ? fmt::format("Host: {}", feed->display_name) : std::string("Host camera…");
}

}  // namespace

// Positions count from 0 and labels from 1, so position 0 gives live_tile_listen_1. ImGui shows
// only the 🎧 before the ##.
std::string app::GuestDesk::live_tile_listen_label(std::size_t position) { return fmt::format("🎧##live_tile_listen_{}", position + 1); }
std::string app::GuestDesk::live_tile_label(std::size_t position) { return fmt::format("live_tile_{}", position + 1); }

// Draws the combo of cameras and NDI sources. A pick is only noted while the list is open and
// applied after EndCombo, so the guest stages are not rebuilt in the middle of drawing.
void app::GuestDesk::host_camera_chooser(float width) {
    const auto& feed = settings().live_host_feed;
    const std::string hover =
        feed ? fmt::format("The host: {}. With every guest, full screen or in the corner.", feed->display_name)
             : std::string("Choose the host's camera: it is with every guest, full screen or in the corner.");
    // Cut to fit with the Small font, the one live_guests_row has pushed when it calls this. There
    // the width is 150 - 6 = 144, which leaves 114 for the text.
    const std::string shown =
        app::elide_to_width(host_feed_text(feed), width - 30, app::measure_with(fonts::font(fonts::TextStyle::Small)));
    app::ui::record_item({.kind = "combo", .label = "live_host_feed", .hover = hover, .value = shown});
    ImGui::SetNextItemWidth(width);
    // The open list is at least 220 wide even under a 144 wide combo, so device names have room;
    // FLT_MAX sets no upper limit.
    ImGui::SetNextWindowSizeConstraints({std::max(width, 220.0f), 0}, {FLT_MAX, FLT_MAX});
    if (ImGui::BeginCombo("##live_host_feed", shown.c_str())) {
        std::vector<settings::HostFeed> choices;
        // A device list that is not there yet counts as empty. The last field of each choice is
        // its NDI flag: false here, true in the next loop.
        for (const auto& camera : show().camera_devices().value_or(std::vector<app::NamedDevice>{}))
            choices.push_back({camera.id, camera.name, false});
        for (const auto& source : show().ndi_sources().value_or(std::vector<app::NamedDevice>{}))
            choices.push_back({source.id, source.name, true});
        if (choices.empty()) {
            ImGui::TextDisabled("Looking for cameras…");
            // Asked again while the list stays open and empty: a camera plugged in shows up. Once
            // a second, not every frame, so OBS is not flooded with device lists.
            auto& asked = guest_room_.host_cameras_asked;
            if (context_.obs_control().is_connected() && (!asked || context_.now() - *asked >= std::chrono::seconds(1))) {
                asked = context_.now();
                hooks_->refresh_obs_lists();
            }
        }
        std::optional<settings::HostFeed> chosen;
        for (std::size_t i = 0; i < choices.size(); ++i) {
            const auto& choice = choices[i];
            const std::string text = choice.is_ndi ? fmt::format("{} (NDI)", choice.display_name) : choice.display_name;
            // The index after ## keeps two devices with the same name apart. With no feed set, the
            // comparison is false for each choice and none is highlighted.
            if (ImGui::Selectable(fmt::format("{}##host_{}", text, i).c_str(), feed == choice)) chosen = choice;
        }
        ImGui::EndCombo();
        // Picking the current feed again changes nothing. A new one is stored first, then the
        // stages are rebuilt, then the current guest is put on the stage again, which happens only
        // if they are in Preview or on Program.
        if (chosen && feed != chosen) {
            context_.set_live_host_feed(*chosen);
            rebuild_guest_stages();
            restage_current_live_guest();
        }
    }
    // The text holds a device name, so it goes through "%s": a percent sign in it must not be read
    // as a format.
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover.c_str());
}

// Draws the row from left to right at positions worked out from its top left corner, and collects
// the presses in RowClicks. The calls that change the room come at the very end, so the lineup and
// the waiting list stay as they are while the loops go over them.
void app::GuestDesk::live_guests_row() {
    auto& life = room_life();
    auto& room = guest_room_;
    const auto tiles = app::live_tiles_of(room.lineup, settings().vdo_ninja_guests);
    // Never narrower than the host column and one tile, 150 + 184 = 334; in a smaller panel the
    // row runs past the edge.
    const float width = std::max(ImGui::GetContentRegionAvail().x, host_column_w + live_tile_step);
    // Centres the row in the height left over: with 80 available, 30 is spare and 15 goes above.
    // With less than 50 nothing is spare and the row starts at the cursor.
    const float spare = std::max(ImGui::GetContentRegionAvail().y - live_row_h, 0.0f);
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + spare / 2);
    const ImVec2 row = ImGui::GetCursorScreenPos();
    auto* draw = ImGui::GetWindowDrawList();
    draw->AddRect(row, ImVec2(row.x + width, row.y + live_row_h), IM_COL32(249, 226, 175, 255), 6, 0, 1);
    // Leaves 6 above and 6 below inside the frame, so tiles are 38 high.
    const float inner_h = live_row_h - 12;

    // The host column: the camera chooser, and the host layout beside it (underneath, for room).
    ImGui::SetCursorScreenPos(ImVec2(row.x + 8, row.y + 6));
    ImGui::BeginGroup();
    ImGui::PushFont(fonts::font(fonts::TextStyle::Small));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4, 1));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6, 1));
    host_camera_chooser(host_column_w - 6);
    app::draw_pip_arrangement_chooser(*this);
    ImGui::PopStyleVar(2);
    ImGui::PopFont();
    ImGui::EndGroup();

    RowClicks clicks;
    // The first tile starts 166 right of the row's edge, the second 184 further, at 350.
    const float tiles_x = row.x + 8 + host_column_w + 8;
    const ImVec2 tile_size{live_tile_w, inner_h};
    // Four is also the number of places live_tiles_upkeep keeps pages and stills for; the position
    // indexes those arrays.
    for (std::size_t p = 0; p < tiles.size() && p < 4; ++p) {
        const auto& tile = tiles[p];
        const ImVec2 at{tiles_x + live_tile_step * static_cast<float>(p), row.y + 6};
        const auto state = guest_shot_state(tile.stream_id);
        const auto& still = life.live_tiles.stills[p];
        const auto look = app::live_tile_look(app::tile_air(state.in_preview, state.on_program), still.has_value());
        // Every tile uses the same names for its button and its menu; the pushed position keeps
        // them apart. The popup has to be opened and begun under the same ID, so PopID waits until
        // after the menu.
        ImGui::PushID(static_cast<int>(p));
        const std::string tile_label = live_tile_label(p);
        ImGui::SetCursorScreenPos(at);
        bool clicked = ImGui::InvisibleButton("live_tile", tile_size);
        // Kept now because the 🎧 drawn next becomes the last item, and IsItemHovered would then
        // answer for that.
        const bool hovered = ImGui::IsItemHovered();
        app::ui::record_item({.kind = "tile", .label = tile_label, .hover = tile.label, .value = look.state_text});
        // recorded_press stands before the ||, so it is called every frame, also when the mouse
        // has clicked already.
        clicked = app::ui::recorded_press(tile_label) || clicked;
        if (app::ui::right_clicked(tile_label)) ImGui::OpenPopup("live_tile_menu");
        app::paint_person_tile(at, tile_size, still, look, tile.label);
        if (clicked) clicks.on_stage = tile.stream_id;

        // 🎧 in the tile's bottom-right corner.
        const ImVec2 listen_at{at.x + live_tile_w - 3 - 43, at.y + inner_h - 2 - 18};
        ImGui::SetCursorScreenPos(listen_at);
        const std::string listen_label = live_tile_listen_label(p);
        const bool listening = life.live_tiles.listening == p;
        const std::string listen_hover = fmt::format("Listen to {}: in your ears only, never the stream", tile.label);
        bool listen = ImGui::Selectable(listen_label.c_str(), listening, 0, ImVec2(43, 18));
        app::ui::record_drawn_item({.kind = "selectable", .label = listen_label, .hover = listen_hover, .selected = listening});
        // The 🎧 lies on top of the tile, so its tooltip comes first and the big picture shows only
        // over the rest of the tile.
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", listen_hover.c_str());
        else if (hovered) {
            ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
            app::person_tile_preview(fmt::format("live_tile_big{}", p).c_str(), still, look, tile.label,
                                     "Click: Preview, on the stage (Live Build). Right-click: out of Preview, off "
                                     "air, out of the lineup.");
        }
        listen = app::ui::recorded_press(listen_label) || listen;
        if (listen) clicks.listen = p;

        if (ImGui::BeginPopup("live_tile_menu")) {
            // A guest who is on Program gets the TAKE entry below instead, even when also in
            // Preview. A guest who is in neither gets no ⏏ entry.
            if (state.in_preview && !state.on_program &&
                app::ui::selectable("⏏ Out of Preview", std::nullopt, false,
                                    "Takes them out of Preview. Nothing on air changes; a click brings them back."))
                clicks.out_of_preview = tile.stream_id;
            if (state.on_program && app::ui::selectable("⏏ Off at the next TAKE", std::nullopt, false,
                                                        "Out of Preview now; the next TAKE takes them off air."))
                clicks.out_of_preview = tile.stream_id;
            for (const auto& place : guest_shot_choices()) {
                const std::string hover = fmt::format("{} in {}: back to the rundown with that cue in Preview, to TAKE",
                                                      tile.label, place.label);
                if (app::ui::selectable(fmt::format("→ {}", place.label), std::nullopt, false, hover.c_str()))
                    clicks.place = std::pair{place.shot, tile.stream_id};
            }
            if (app::ui::selectable("Out of the lineup", std::nullopt, false,
                                    "Off the screen, and their place frees; they stay in the room"))
                clicks.out_of_lineup = tile.stream_id;
            ImGui::EndPopup();
        }
        ImGui::PopID();
    }

    // After the tiles: who waits, or a free place.
    const ImVec2 after{tiles_x + live_tile_step * static_cast<float>(std::min<std::size_t>(tiles.size(), 4)), row.y + 6};
    ImGui::SetCursorScreenPos(after);
    if (!room.waiting_guests.empty()) {
        // Admitting needs both the room and its waiting API id. If there is a blocker, its text
        // becomes the hover of every Admit button and a press is not offered.
        const auto blocker =
            app::admit_blocker(settings().vdo_ninja_room && settings().vdo_ninja_waiting_api_id, room.lineup, life.admitting);
        ImGui::PushStyleColor(ImGuiCol_Text, waiting_gold);
        const std::string label = fmt::format("⏳ {} waiting ▾##live_waiting", room.waiting_guests.size());
        if (app::ui::button(label, true, nullptr, tile_size)) ImGui::OpenPopup("live_waiting_menu");
        // Popped before the menu is begun, so only the waiting button is gold and not the entries.
        ImGui::PopStyleColor();
        if (ImGui::BeginPopup("live_waiting_menu")) {
            for (const auto& [id, name] : room.waiting_guests) {
                // The id after ## keeps two waiting guests with the same name apart.
                const std::string entry = fmt::format("✅ Admit {}##admit_{}", name, id);
                const char* hover = blocker ? blocker->c_str() : "Into the show room, and into the next free place here";
                if (app::ui::button(entry, !blocker, hover)) {
                    clicks.admit = id;
                    ImGui::CloseCurrentPopup();
                }
            }
            ImGui::EndPopup();
        }
    } else if (tiles.size() < 4) {
        const char* text = settings().vdo_ninja_room ? "Free place" : "Start the room in Guests";
        // Draws nothing itself; it takes up the slot and gives the hover something to test. The
        // frame and the text are painted over it.
        ImGui::InvisibleButton("live_free_place", tile_size);
        const char* hover = "A guest who joins waits here; Admit puts them in this place";
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
        app::ui::record_item({.kind = "text", .label = text, .hover = hover});
        draw->AddRect(after, ImVec2(after.x + live_tile_w, after.y + inner_h), IM_COL32(108, 112, 134, 255), 5, 0, 1);
        ImFont* body = fonts::font(fonts::TextStyle::Body);
        // Measured at size 12 with no width limit and no wrapping, the same size AddText uses, so
        // the text can be centred by halving what is left over.
        const ImVec2 size = body->CalcTextSizeA(12, 1e9f, 0, text);
        draw->AddText(body, 12, ImVec2(after.x + (live_tile_w - size.x) / 2, after.y + (inner_h - size.y) / 2),
                      IM_COL32(166, 173, 200, 255), text);
    }
    // The tiles were placed by hand, so the cursor is set below the row for what follows. The
    // empty Dummy is an item there, which makes ImGui count that position as part of the window's
    // content.
    ImGui::SetCursorScreenPos(ImVec2(row.x, row.y + live_row_h + 2));
    ImGui::Dummy(ImVec2(0, 0));

    // The clicks, in the order the room needs them.
    if (clicks.place) assign_guest_to_shot(clicks.place->first, clicks.place->second);
    if (clicks.listen) toggle_live_tile_listen(*clicks.listen);
    if (clicks.admit) admit_guest(*clicks.admit);
    if (clicks.out_of_preview) take_guest_out_of_live_guests(*clicks.out_of_preview);
    if (clicks.out_of_lineup) out_of_lineup(*clicks.out_of_lineup);
    if (clicks.on_stage) spotlight_guest(*clicks.on_stage);
}

// One place at most is listened to. The old one is cleared and muted first; if it is the one
// pressed, that was the switch-off. With place 1 on, pressing 1 leaves silence, and pressing 2
// mutes 1 and opens 2. Without OBS only the noted place changes.
void app::GuestDesk::toggle_live_tile_listen(std::size_t position) {
    auto& tiles = room_life().live_tiles;
    auto* obs = context_.obs_control().is_connected() ? context_.obs_control().handle() : nullptr;
    const auto before = std::exchange(tiles.listening, std::nullopt);
    if (before && obs) obs::set_live_guest_listen(*obs, *before, false);
    if (before == position) return;
    tiles.listening = position;
    if (obs) obs::set_live_guest_listen(*obs, position, true);
}

// Each place's hidden page shows the guest of that tile while Live guests is open, and is taken
// down when the place frees or Live guests folds away; a still of each shown page every second.
void app::GuestDesk::live_tiles_upkeep() {
    auto& life = room_life();
    auto& tiles = life.live_tiles;
    auto* obs = context_.obs_control().is_connected() ? context_.obs_control().handle() : nullptr;
    // With shown cleared, each place that wants a guest differs from it on the first pass after
    // connecting, so its page is shown again.
    if (!obs) {
        // A new OBS starts from blank pages.
        tiles.shown = {};
        return;
    }
    // An empty string means no page. Outside Live guests mode all four stay empty, which makes the
    // loop below take down every page still shown.
    std::array<std::string, 4> wanted;
    if (life.live_guests_mode) {
        const auto lineup = app::live_tiles_of(guest_room_.lineup, settings().vdo_ninja_guests);
        // A guest without a solo link leaves the place empty, as if it were free.
        for (std::size_t p = 0; p < lineup.size() && p < 4; ++p)
            wanted[p] = app::guest_solo_link(settings(), lineup[p].stream_id).value_or("");
    }
    for (std::size_t p = 0; p < 4; ++p) {
        // Only a changed link reaches OBS, so a pass in which nothing moved sends no page changes.
        if (tiles.shown[p] == wanted[p]) continue;
        // The still shows the guest who was here before and must not stay under the new name.
        drop_still(tiles.stills[p]);
        if (wanted[p].empty()) {
            obs::remove_live_guest_tile(*obs, p);
            life.note_sent(fmt::format("removed: {}", obs::live_tile_input(p)));
            if (tiles.listening == p) tiles.listening.reset();
        } else {
            obs::show_live_guest_tile(*obs, p, wanted[p]);
            // A page shown anew starts muted; the ears follow the guest only by a new 🎧.
            if (tiles.listening == p) tiles.listening.reset();
        }
        tiles.shown[p] = wanted[p];
    }
    const bool any = std::any_of(tiles.shown.begin(), tiles.shown.end(), [](const std::string& s) { return !s.empty(); });
    // One time covers all four places. With no earlier request the stills are asked for at once.
    if (!any || (tiles.stills_asked_at && context_.now() - *tiles.stills_asked_at < 1s)) return;
    tiles.stills_asked_at = context_.now();
    for (std::size_t p = 0; p < 4; ++p)
        if (!tiles.shown[p].empty()) obs::source_thumbnail(*obs, p);
}

void app::GuestDesk::take_live_tile_still(std::uint64_t tile, const obs::StillPicture& picture) {
    // Refuses a number outside 0 to 3 before it is used as an index, and does nothing while there
    // is no room life to hold the still.
    if (tile >= 4 || !room_life_) return;
    auto& tiles = room_life_->live_tiles;
    // A still that arrives after its page was taken down is not kept.
    if (tiles.shown[tile].empty()) return;
    put_still(tiles.stills[tile], "live-tile", picture);
}
