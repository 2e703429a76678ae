// The open show's structure as the Preflight window and its chip show it.
#include "app/app.h"
#include "app/show_files/show_file_desk.h"
#include "app/onboarding/show_structure.h"

app::ShowStructure App::loaded_show_structure() const {
    app::ShowStructureInputs inputs;
    inputs.show_name = show_file_desk().show_name();
    inputs.guest_layout = show_->guest_layout.current;
    inputs.streaming = obs_connection_desk().obs_view().streaming;
    inputs.recording = obs_connection_desk().obs_view().recording;
    for (const auto& output : show_file_desk().running_outputs())
        if (output.kind != "rtmp_output" && output.kind != "ffmpeg_muxer") inputs.other_outputs.push_back(output.name);
    return app::show_structure(inputs, *show_);
}
