// The onboarding desk's making, and the folders a first run makes and keeps in the settings.
#include "app/onboarding/onboarding_desk.h"

#include "app/desk_context.h"
#include "app/onboarding/default_folders.h"
#include "app/onboarding/onboarding.h"
#include "app/onboarding/update_checks.h"
#include "diagnostics/log.h"
#include "settings/app_settings.h"

#include <fmt/format.h>

namespace app {

// Wires the onboarding desk to the ports it works through and fills in the folders a first run
// lacks. The desk keeps references only, so everything handed to the constructor must outlive it.
// The archive and media folders are handled one after the other and independently: a failure with
// one is logged and the other is still tried.
OnboardingDesk::OnboardingDesk(DeskContext& context, ShowModel& show, ShowFilePort& show_files, MainWindowsPort& main_windows,
                               StagingPort& staging, CuePort& cues, LibraryPort& library, AudioPort& audio,
                               OnboardingHooks& hooks)
    : context_(context), show_(show), show_files_(show_files), main_windows_(main_windows), staging_(staging), cues_(cues),
      library_(library), audio_(audio), hooks_(hooks) {}

OnboardingDesk::~OnboardingDesk() = default;

void OnboardingDesk::make_first_run_folders() {
    const auto& settings = context_.settings();
    // Unset and empty count alike as missing; a folder already named in the settings is left as it
    // is, whether or not it exists on disk.
    if (!settings.bulk_media_folder || settings.bulk_media_folder->empty()) {
        if (auto made = default_bulk_folder()) {
            context_.set_archive_folder(made->string());
        } else {
            // The setting stays as it was, so the next call tries again.
            diagnostics::log(fmt::format("couldn't create the default archive folder — {}; shows will use the "
                                         "Documents fallback until this succeeds", made.error()));
        }
    }
    if (!settings.media_folder || settings.media_folder->empty()) {
        if (auto made = default_media_folder()) {
            context_.set_media_folder(made->string());
        } else {
            diagnostics::log(fmt::format("first run: couldn't create the default media folder — {}", made.error()));
        }
    }
}

}  // namespace app
