// The App's column layout: the window's width, the side column's share and the strip column's
// wants put through app::column_widths.
//
// Our window places the columns so: in Show the centre holds the show controls, the monitors and
// the run of show, and the docked side panel is the strip column (its Build tab the rows panel,
// its Audio tab the channel strips with the filters beside them). In Build the side panel is the
// side column; the rows sit in the Build area under the monitors and the channel strips are the
// side panel's Audio Out pane, so the strip column there is only the rows' 520 points, which the
// Build area keeps beside the side column, and the channel strips widen no column of their own.
#include "app/app.h"
#include "app/guests/guest_desk.h"

#include "app/audio/audio_desk.h"
#include "app/audio/sound_list.h"
#include "app/cues/cue_desk.h"
#include "app/guests/live_guests.h"

#include <imgui.h>

app::SoundListGuests App::sound_list_guests() const {
    app::SoundListGuests guests;
    guests.guest_of = [view = guest_desk().guest_view()](const app::Shot& shot) { return app::guest_stream_of_shot(view, shot); };
    guests.room_has_guests = !guest_desk().guest_room().room_guest_ids.empty();
    return guests;
}

app::ColumnLayout App::column_widths() const { return app::column_widths(column_inputs()); }

app::ColumnInputs App::column_inputs() const {
    app::ColumnInputs in;
    in.width = ImGui::GetMainViewport()->WorkSize.x;
    in.side_fraction = dock_.side_fraction;
    in.show_mode = mode_ == app::AppMode::Show;
    in.build_view = mode_ == app::AppMode::Build || cue_hooks_->tour_screens();
    in.live_guests_up = guest_desk().live_guests_mode_on();
    // The strips and the filters are in the strip column while its Audio tab shows them; else
    // the filters float in windows of their own.
    if (!in.build_view && side_tab_ == app::SideTab::Audio) {
        in.channels = app::audio_channels(*show_, sound_list_guests()).size();
        in.filters_open = audio_desk_->global_filters_open || audio_desk_->layer_filters_row.has_value();
    }
    return in;
}

bool App::side_dock_floats(const app::ColumnLayout& columns) const {
    // Build floats it when the side column has no room beside the rows; Show below a width of its own.
    if (mode_ == app::AppMode::Build) return !columns.side_docked;
    return ImGui::GetMainViewport()->WorkSize.x < app::dock_floats_below;
}
