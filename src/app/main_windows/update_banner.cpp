// The update check at launch, the banner that offers a newer release, and the Check for Updates
// window with a Help-menu check's answer. The check at launch runs only while its setting is on
// and a service is named (a test's or a developer's own on loopback).
#include "app/app.h"

#include "app/main_windows/menu_items.h"
#include "app/not_available.h"
#include "app/onboarding/open_link.h"
#include "app/onboarding/update_checks.h"
#include "app/ui/widgets.h"
#include "base/build_info.h"
#include "diagnostics/log.h"
#include "self_update/release_notes.h"
#include "web_services/telemetry_origin.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace app {

// Copies the release into the offer before the answer is moved, because release points into it. Up
// to date or no answer leaves an earlier offer standing, and with it the banner.
void take_manual_answer(UpdateChecks& checks, self_update::UpdateCheck answer) {
    if (const auto* release = std::get_if<self_update::Available>(&answer)) checks.offer = *release;
    checks.window = std::move(answer);
}

void start_manual_check(UpdateChecks& checks, std::string location) {
    // Set first, so the window opens with its spinner while the check runs. An empty location
    // starts no check and replaces this at once with NoAnswer; otherwise the answer arrives
    // through manual_results.
    checks.window = UpdatesChecking{};
    if (location.empty()) return take_manual_answer(checks, self_update::NoAnswer{});
    self_update::spawn_check(std::move(location), std::string(build_info::version),
                             Sender<self_update::UpdateCheck>(checks.manual_results));
}

}  // namespace app

namespace {

// What was clicked while the body was drawn. The body reads from checks.window, so closing it
// there would destroy the release still being shown; draw_updates_window acts on this after End
// instead.
struct UpdatesWindowRequests {
    std::optional<std::string> open_page;
    bool close = false;
};

void release_notes_rows(const std::string& notes) {
    const auto shaped = update::release_notes_text(notes);
    if (shaped.title) {
        ImGui::Dummy(ImVec2(0, 8));
        app::ui::text(*shaped.title, std::nullopt, fonts::TextStyle::Heading);
    }
    if (!shaped.bullets.empty()) {
        ImGui::Dummy(ImVec2(0, 4));
        for (const auto& bullet : shaped.bullets) {
            app::ui::text("•");
            ImGui::SameLine();
            // A wrap position of 0 breaks the text at the window's right edge, so a long bullet
            // doesn't run out of view.
            ImGui::PushTextWrapPos(0);
            app::ui::text(bullet);
            ImGui::PopTextWrapPos();
        }
    }
    if (shaped.body.empty()) return;
    ImGui::Dummy(ImVec2(0, 6));
    const auto body = [&] {
        // As high as the text, 240 points at most, and scrolled beyond that.
        const float width = ImGui::GetContentRegionAvail().x;
        // The wrap width is passed in so that wrapped lines count toward the height. Text 100
        // points high with a padding of 8 gives 116; text 300 high is held to 240 and scrolls.
        const float height = ImGui::CalcTextSize(shaped.body.c_str(), nullptr, false, width).y +
                             ImGui::GetStyle().WindowPadding.y * 2;
        ImGui::BeginChild("##release_notes_body", ImVec2(0, std::min(height, 240.0f)), false);
        ImGui::PushTextWrapPos(0);
        app::ui::text(shaped.body);
        ImGui::PopTextWrapPos();
        ImGui::EndChild();
    };
    // Notes without bullets show their body directly. With bullets, the body waits behind a
    // Details header that starts closed.
    if (shaped.bullets.empty()) body();
    else if (ImGui::CollapsingHeader("Details")) body();
}

// Draws the rows for the current state and returns the requests made in this frame. A closed
// window is turned away by the caller, so UpdatesClosed has no branch here.
UpdatesWindowRequests updates_window_body(const app::UpdatesWindowState& state, bool busy, const std::string& site) {
    UpdatesWindowRequests requests;
    ImGui::Dummy(ImVec2(0, 4));
    if (std::holds_alternative<app::UpdatesChecking>(state)) {
        app::ui::spinner();
        ImGui::SameLine();
        app::ui::text(fmt::format("Asking {}…", site));
    } else if (const auto* answer = std::get_if<self_update::UpdateCheck>(&state)) {
        if (const auto* current = std::get_if<self_update::UpToDate>(answer)) {
            app::ui::text(fmt::format("✅ You are up to date — version {}.", current->version), std::nullopt,
                          fonts::TextStyle::Heading);
        } else if (std::holds_alternative<self_update::NoAnswer>(*answer)) {
            app::ui::text(fmt::format("Could not reach {}.", site), std::nullopt, fonts::TextStyle::Heading);
            ImGui::Dummy(ImVec2(0, 4));
            ImGui::PushTextWrapPos(0);
            app::ui::weak_text("This does not mean you are up to date — it means the check did not get an answer. "
                               "Try again when you are online.");
            ImGui::PopTextWrapPos();
        } else if (const auto* release = std::get_if<self_update::Available>(answer)) {
            app::ui::text(fmt::format("Version {} is available.", release->version), std::nullopt,
                          fonts::TextStyle::Heading);
            app::ui::weak_text(fmt::format("You are running {}.", build_info::version));
            release_notes_rows(release->notes);
            ImGui::Dummy(ImVec2(0, 10));
            // Replacing the program from inside it comes with the signed installer; until then the
            // operator installs the download.
            const std::string refusal =
                busy ? std::string("Not while streaming or recording: updating closes Korvane.")
                : !release->sha256
                    ? std::string("This release doesn't publish its file's checksum, so Korvane can't prove the "
                                  "download is ours: use Download.")
                    : app::not_available_text("Updating from inside Korvane");
            // One reason is shown, the first that applies: streaming or recording comes before a
            // missing checksum, and the general text is used when neither holds.
            ImGui::PushTextWrapPos(0);
            app::ui::weak_text(refusal);
            ImGui::PopTextWrapPos();
            // The result is ignored, so nothing is started from this button; it carries the
            // refusal as its hover text.
            app::ui::button(fmt::format("⬆ Update to {}", release->version), false, refusal.c_str());
            ImGui::Dummy(ImVec2(0, 4));
            if (app::ui::button("⬇ Download page…", true,
                                "The download in your browser, to install it yourself: close Korvane and OBS first.")) {
                // The address is copied into the request, because closing the window discards the
                // release it came from. The window closes on this click even when the page can't
                // be opened.
                requests.open_page = release->url;
                requests.close = true;
            }
        }
    }
    ImGui::Dummy(ImVec2(0, 6));
    return requests;
}

// The Check for Updates window while it is open: a Help-menu check's progress or an answer.
void draw_updates_window(app::UpdateChecks& checks, bool busy, const std::string& site) {
    if (std::holds_alternative<app::UpdatesClosed>(checks.window)) return;
    bool open = true;
    ImGui::SetNextWindowSize(ImVec2(460, 0), ImGuiCond_FirstUseEver);
    UpdatesWindowRequests requests;
    if (ImGui::Begin("🔄 Check for Updates", &open, ImGuiWindowFlags_NoCollapse)) {
        app::ui::note_window("🔄 Check for Updates");
        requests = updates_window_body(checks.window, busy, site);
    }
    // ImGui requires End after Begin even when Begin returns false for a collapsed window, so it
    // stands outside the if.
    ImGui::End();
    // Only https pages are opened: a manifest naming anything else opens nothing.
    if (requests.open_page && !app::open_https_link(*requests.open_page))
        diagnostics::log(fmt::format("updates: couldn't open {} in the browser", *requests.open_page));
    // Closing doesn't stop a check that is under way: its answer, when it comes, sets the window
    // state again and so reopens the window.
    if (!open || requests.close) checks.window = app::UpdatesClosed{};
}

}  // namespace


void App::start_launch_update_check() {
    // Created before the early returns, because update_check_upkeep and update_banner dereference
    // it whether or not a check was made at launch.
    updates_ = std::make_shared<app::UpdateChecks>();
    if (!settings_.check_updates_at_launch) return;
    const auto origin =
        telemetry::checked_origin(settings_.update_origin, services_.update_service_origin, "update checks");
    auto location = self_update::manifest_location(origin);
    if (location.empty()) return;
    // The launch check answers into a channel of its own. Sent to manual_results, its answer would
    // open the updates window unasked.
    self_update::spawn_check(std::move(location), std::string(build_info::version),
                             Sender<self_update::UpdateCheck>(updates_->launch_results));
}

void App::update_check_upkeep() {
    // After the check at launch only a newer release is told; the rest passes without trace.
    for (auto& result : updates_->launch_results->drain())
        if (auto* release = std::get_if<self_update::Available>(&result)) updates_->offer = std::move(*release);
    // Drained after the launch results, so if both bring a release in one call, the offer kept is
    // that of the manual check.
    for (auto& answer : updates_->manual_results->drain()) app::take_manual_answer(*updates_, std::move(answer));
    draw_updates_window(*updates_, obs_.streaming || obs_.recording,
                        app::shown_address(app::maker_web_site(settings_.maker_web_site)));
}

// Returns whether the button was clicked in this frame, leaving the caller to act on it. Without
// an offer it draws nothing and returns false.
bool App::update_banner() {
    if (!updates_->offer) return false;
    app::ui::text(fmt::format("⬆ Korvane {} is available (you have {}).", updates_->offer->version, build_info::version));
    ImGui::SameLine();
    return app::ui::button("See what's new…", true,
                           "What changed, and a link to the download. Also under Help › Check for Updates… at any time.");
}
