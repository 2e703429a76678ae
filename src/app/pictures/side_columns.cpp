// The main window's column layout: the window's width, the side column's share and the strip column's
// wants put through app::column_widths.
//
// Our window places the columns so: in Show the centre holds the show controls, the monitors and
// the run of show, and the docked side panel is the strip column (its Build tab the rows panel,
// its Audio tab the channel strips with the filters beside them). In Build the side panel is the
// side column; the rows sit in the Build area under the monitors and the channel strips are the
// side panel's Audio Out pane, so the strip column there is only the rows' 520 points, which the
// Build area keeps beside the side column, and the channel strips widen no column of their own.
#include "app/pictures/picture_desk.h"

#include "app/desk_hooks/audio_port.h"
#include "app/show/sound_list.h"
#include "app/desk_context.h"
#include "app/desk_hooks/guest_port.h"

#include <imgui.h>

namespace app {

ColumnLayout PictureDesk::column_widths() const { return ::app::column_widths(column_inputs()); }

void PictureDesk::drag_side_column(float drag) { dock_.side_fraction = dragged_side_fraction(column_inputs(), drag); }

ColumnInputs PictureDesk::column_inputs() const {
    ColumnInputs in;
    in.width = ImGui::GetMainViewport()->WorkSize.x;
    in.side_fraction = dock_.side_fraction;
    in.show_mode = context_.mode() == AppMode::Show;
    in.build_view = context_.mode() == AppMode::Build || hooks_->tour_screens();
    in.live_guests_up = guests_.live_guests_mode_on();
    // The strips and the filters are in the strip column while its Audio tab shows them; else
    // the filters float in windows of their own.
    if (!in.build_view && side_tab_ == SideTab::Audio) {
        in.channels = audio_channels(show_, guests_.sound_list_guests()).size();
        in.filters_open = audio_.global_filters_open() || audio_.layer_filters_row().has_value();
    }
    return in;
}

}  // namespace app
