// The open show's structure as the Preflight window and its chip show it.
#include "app/onboarding/onboarding_desk.h"
#include "app/desk_context.h"
#include "app/controllers.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/onboarding/onboarding.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/show/show_structure.h"

// Collects what OBS and the show file report and leaves the wording to show_structure. The result
// is a snapshot, so it has to be asked for again after a change.
app::ShowStructure app::OnboardingDesk::loaded_show_structure() const {
    auto& obs_view = hooks_.obs_view();
    app::ShowStructureInputs inputs;
    inputs.show_name = show_files_.show_name();
    inputs.guest_layout = show_.guest_layout().current;
    inputs.streaming = obs_view.streaming;
    inputs.recording = obs_view.recording;
    // These two kinds are left out because the streaming and recording flags already stand for
    // them.
    for (const auto& output : show_files_.running_outputs())
        if (output.kind != "rtmp_output" && output.kind != "ffmpeg_muxer") inputs.other_outputs.push_back(output.name);
    return app::show_structure(inputs, show_);
}
