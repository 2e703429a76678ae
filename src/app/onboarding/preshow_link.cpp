// The open show's checks from the App's own state, and what opening a show says of them.
#include "app/onboarding/onboarding_desk.h"
#include "app/desk_context.h"
#include "app/controllers.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/onboarding/onboarding.h"
#include "app/desk_hooks/status_checks.h"
#include "app/desk_hooks/show_file_port.h"

#include "app/desk_hooks/file_loudness.h"
#include "app/not_available.h"
#include "app/onboarding/preshow_checks.h"
#include "diagnostics/log.h"

#include <fmt/format.h>

std::vector<app::StatusCheck> app::OnboardingDesk::preshow_checks() const {
    app::PreshowFacts facts;
    facts.missing_media = show_files_.show_file().files_missing_now;
    // File sounds measured so far (the Preflight window starts their measuring while it shows).
    if (const auto* loudness = hooks_.file_loudness_if_made()) facts.heard_lufs = loudness->heard();
    if (show_files_.show_file().record) facts.format = &*show_files_.show_file().record;
    facts.room = context_.settings().vdo_ninja_room;
    hooks_.guest_room_facts(facts);
    return app::preshow_rows(show_, facts);
}

void app::OnboardingDesk::look_for_show_files() {
    if (!show_files_.look_for_files_missing_now()) return;
    hooks_.file_loudness().want(app::file_sounds(show_), context_.settings().ffmpeg_path);
}
