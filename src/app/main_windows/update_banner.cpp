// The update check at launch and the banner that offers a newer release. The check runs only
// while its setting is on and a service is named (a test's or a developer's own on loopback).
#include "app/app.h"

#include "app/onboarding/update_checks.h"
#include "app/ui/widgets.h"
#include "base/build_info.h"
#include "web_services/telemetry_origin.h"

#include <fmt/format.h>

void App::start_launch_update_check() {
    updates_ = std::make_shared<app::UpdateChecks>();
    if (!settings_.check_updates_at_launch) return;
    const auto origin =
        telemetry::checked_origin(settings_.update_origin, services_.update_service_origin, "update checks");
    auto location = self_update::manifest_location(origin);
    if (location.empty()) return;
    self_update::spawn_check(std::move(location), std::string(build_info::version),
                             Sender<self_update::UpdateCheck>(updates_->launch_results));
}

void App::update_check_upkeep() {
    // After the check at launch only a newer release is told; the rest passes without trace.
    for (auto& result : updates_->launch_results->drain())
        if (auto* release = std::get_if<self_update::Available>(&result)) updates_->offer = std::move(*release);
}

bool App::update_banner() {
    if (!updates_->offer) return false;
    app::ui::text(fmt::format("⬆ Korvane {} is available (you have {}).", updates_->offer->version, build_info::version));
    ImGui::SameLine();
    return app::ui::button("See what's new…", true,
                           "What changed, and a link to the download. Also under Help › Check for Updates… at any time.");
}
