// The App's column layout: the window's width, the side dock's share and the strip column's
// wants (the expanded mixer's channels, the open audio filters, the Live guests) put through
// app::column_widths.
#include "app/app.h"

#include "app/audio/audio_desk.h"
#include "app/audio/channels.h"
#include "app/cues/cue_desk.h"

#include <imgui.h>

app::ColumnLayout App::column_widths() const {
    app::ColumnInputs in;
    in.width = ImGui::GetMainViewport()->WorkSize.x;
    in.side_fraction = dock_.properties_share;
    in.show_mode = mode_ == app::AppMode::Show;
    in.build_view = mode_ == app::AppMode::Build || cue_hooks_->tour_screens();
    in.live_guests_up = live_guests_mode_on();
    // The dock is the strip column; what the operator has of it so far is its own width.
    in.strip_stored = app::side_panel_width - 28;
    in.audio_expanded = audio_expanded_;
    in.filters_open = audio_->global_filters_open || audio_->layer_filters_row.has_value();
    // The channel strips take their room only where the dock shows them.
    in.channels = audio_expanded_ ? app::audio_channel_order(show_->layers).size() : 0;
    return app::column_widths(in);
}
