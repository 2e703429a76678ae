// The update check at launch, the banner that offers a newer release, and the Check for Updates
// window's upkeep. The check at launch runs only while its setting is on
// and a service is named (a test's or a developer's own on loopback).
#include "app/onboarding/onboarding_desk.h"
#include "app/desk_context.h"
#include "app/controllers.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/onboarding/onboarding.h"

#include "app/onboarding/updates_window.h"
#include "app/ui/maker_site.h"
#include "app/ui/open_link.h"
#include "app/onboarding/update_checks.h"
#include "app/ui/widgets.h"
#include "base/build_info.h"
#include "web_services/telemetry_origin.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app {

void take_manual_answer(UpdateChecks& checks, self_update::UpdateCheck answer) {
    if (const auto* release = std::get_if<self_update::Available>(&answer)) checks.offer = *release;
    checks.window = std::move(answer);
}

void start_manual_check(UpdateChecks& checks, std::string location) {
    checks.window = UpdatesChecking{};
    if (location.empty()) return take_manual_answer(checks, self_update::NoAnswer{});
    self_update::spawn_check(std::move(location), std::string(build_info::version),
                             Sender<self_update::UpdateCheck>(checks.manual_results));
}

}  // namespace app

void app::OnboardingDesk::start_launch_update_check() {
    updates_ = std::make_shared<app::UpdateChecks>();
    // What an earlier installation left in the work folder goes before anything can start.
    if (hooks_.start_process_services()) self_update::clear_work_dir();
    if (!context_.settings().check_updates_at_launch) return;
    const auto origin =
        telemetry::checked_origin(context_.settings().update_origin, hooks_.update_service_origin(), "update checks");
    auto location = self_update::manifest_location(origin);
    if (location.empty()) return;
    self_update::spawn_check(std::move(location), std::string(build_info::version),
                             Sender<self_update::UpdateCheck>(updates_->launch_results));
}

void app::OnboardingDesk::update_check_upkeep() {
    auto& obs_view = hooks_.obs_view();
    // After the check at launch only a newer release is told; the rest passes without trace.
    for (auto& result : updates_->launch_results->drain())
        if (auto* release = std::get_if<self_update::Available>(&result)) updates_->offer = std::move(*release);
    for (auto& answer : updates_->manual_results->drain()) app::take_manual_answer(*updates_, std::move(answer));
    if (app::show_updates_window(*updates_, obs_view.streaming || obs_view.recording,
                                 app::shown_address(app::maker_web_site(context_.settings().maker_web_site))))
        hooks_.request_close();
    // The installation's progress moves without input.
    if (std::holds_alternative<app::self_install::Downloading>(updates_->install) ||
        std::holds_alternative<app::self_install::Checking>(updates_->install))
        hooks_.request_repaint_after(std::chrono::milliseconds(200));
}

bool app::OnboardingDesk::open_update_offer() {
    if (!updates_->offer) return false;
    updates_->window = self_update::UpdateCheck(*updates_->offer);
    return true;
}

void app::OnboardingDesk::check_for_updates(std::string location) { app::start_manual_check(*updates_, std::move(location)); }

bool app::OnboardingDesk::update_banner() {
    if (!updates_->offer) return false;
    app::ui::text(fmt::format("⬆ Korvane {} is available (you have {}).", updates_->offer->version, build_info::version));
    ImGui::SameLine();
    return app::ui::button("See what's new…", true,
                           "What changed, and a link to the download. Also under Help › Check for Updates… at any time.");
}
