/*
 * Draws the Check for Updates window afresh each frame and runs the installation it offers. The
 * row functions only read the state and note what was clicked; show_updates_window carries the
 * notes out after ImGui::End, so nothing is replaced while the rows still hold references into it.
 * A running installation reports through a channel that is drained at the start of the frame, and
 * the newest message decides which rows are drawn.
 */
#include "app/onboarding/updates_window.h"

#include "app/ui/open_link.h"
#include "app/ui/text_fit.h"
#include "app/ui/widgets.h"
#include "base/build_info.h"
#include "diagnostics/log.h"
#include "self_update/release_notes.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace app {
namespace {

// What was clicked in one frame. It starts empty every frame, so a click is carried out once, and
// the drawing code needs no write access to the checks.
struct UpdatesWindowRequests {
    std::optional<std::string> open_page;
    bool close = false;
    std::optional<self_update::InstallRequest> install;
    std::optional<self_update::StagedUpdate> restart;
};

const ImVec4 amber(230 / 255.0f, 160 / 255.0f, 40 / 255.0f, 1);
const ImVec4 green(166 / 255.0f, 227 / 255.0f, 161 / 255.0f, 1);

// Title, bullets and body are each optional, and a part that is missing leaves no gap, since its
// spacing is drawn with it.
void release_notes_rows(const std::string& notes) {
    const auto shaped = update::release_notes_text(notes);
    if (shaped.title) {
        ImGui::Dummy(ImVec2(0, 8));
        ui::text(*shaped.title, std::nullopt, fonts::TextStyle::Heading);
    }
    if (!shaped.bullets.empty()) {
        ImGui::Dummy(ImVec2(0, 4));
        for (const auto& bullet : shaped.bullets) {
            ui::text("•");
            ImGui::SameLine();
            // A wrap position of 0 wraps at the window's right edge, so a long bullet runs on
            // below itself instead of being cut off.
            ImGui::PushTextWrapPos(0);
            ui::text(bullet);
            ImGui::PopTextWrapPos();
        }
    }
    if (shaped.body.empty()) return;
    ImGui::Dummy(ImVec2(0, 6));
    const auto body = [&] {
        // As high as the text, 240 points at most, and scrolled beyond that.
        const float width = ImGui::GetContentRegionAvail().x;
        // The text is measured at the width it will wrap to, and the padding counts twice, for top
        // and bottom. With a padding of 8, text 100 high gives 116, while text 300 high gives 316
        // and is held to 240.
        const float height = ImGui::CalcTextSize(shaped.body.c_str(), nullptr, false, width).y +
                             ImGui::GetStyle().WindowPadding.y * 2;
        ImGui::BeginChild("##release_notes_body", ImVec2(0, std::min(height, 240.0f)), false);
        ImGui::PushTextWrapPos(0);
        ui::text(shaped.body);
        ImGui::PopTextWrapPos();
        ImGui::EndChild();
    };
    // Without bullets the body is all there is to read, so it shows at once; with bullets it waits
    // under a header that starts closed.
    if (shaped.bullets.empty()) body();
    else if (ImGui::CollapsingHeader("Details")) body();
}

// The first reason the release can't be installed from here, if any.
std::optional<std::string> install_refusal(const UpdateChecks& checks, const self_update::Available& release, bool busy) {
    // The order decides which reason is shown when several hold: a stream or recording comes
    // before a missing checksum, and that before an unsuitable place.
    if (busy) return std::string("Not while streaming or recording: updating closes Korvane.");
    if (!release.sha256)
        return std::string("This release doesn't publish its file's checksum, so Korvane can't prove the download is "
                           "ours: use Download.");
    // Two layers: an empty optional means the place hasn't been probed and refuses nothing, while
    // a probe that failed holds the error told here.
    if (checks.install_place && !*checks.install_place) return checks.install_place->error();
    return std::nullopt;
}

void update_button(const self_update::Available& release, const std::optional<std::string>& refusal,
                   UpdatesWindowRequests& requests) {
    // The pointer reaches into the caller's refusal string, which must outlive the button call
    // below.
    const char* hover = refusal ? refusal->c_str()
                                : "Downloads it, checks it's ours, then Korvane closes, updates and opens again. Your "
                                  "show is saved first if you say so.";
    // A refusal already turns the button off when there is no checksum; testing sha256 again keeps
    // the dereference below valid whatever refusal a caller passes.
    if (ui::button(fmt::format("⬆ Update to {}", release.version), !refusal, hover) && release.sha256)
        requests.install = self_update::InstallRequest{release.version, release.url, *release.sha256, release.signature};
}

// Where the installation stands, with what the operator can do about it.
void install_rows(const SelfUpdateState& install, const self_update::Available& release,
                  const std::optional<std::string>& refusal, bool busy, UpdatesWindowRequests& requests) {
    namespace s = self_install;
    if (std::holds_alternative<s::Idle>(install)) {
        update_button(release, refusal, requests);
    } else if (const auto* failed = std::get_if<s::Failed>(&install)) {
        // The message is cut to the width left in the row, and the hover carries it whole.
        const std::string line = "⚠ " + failed->text;
        ui::text(elide_to_width(line, ImGui::GetContentRegionAvail().x, measure_with(ImGui::GetFont())), amber,
                 fonts::TextStyle::Body, failed->text.c_str());
        // The button comes back after a failure, so the operator can try again without reopening
        // the window.
        update_button(release, refusal, requests);
    } else if (const auto* downloading = std::get_if<s::Downloading>(&install)) {
        // A missing total and a total of zero both become 0 here, which avoids a division by zero
        // and leaves the bar empty while its text still counts up. With 26,214,400 of 104,857,600
        // bytes the fraction is 0.25 and the text says 25 of 100 MB.
        const auto total = downloading->total.value_or(0);
        const float fraction = total ? static_cast<float>(static_cast<double>(downloading->received) / total) : 0.0f;
        const auto text = download_bar_text(downloading->received, downloading->total);
        // The clamp keeps the bar at full when more bytes arrive than were announced.
        ImGui::ProgressBar(std::clamp(fraction, 0.0f, 1.0f), ImVec2(-1, 0), text.c_str());
        ui::record_item({.kind = "text", .label = text});
    } else if (std::holds_alternative<s::Checking>(install)) {
        ui::spinner();
        ImGui::SameLine();
        ui::text("Checking it's Korvane's own…");
    } else if (const auto* ready = std::get_if<s::Ready>(&install)) {
        ui::text(fmt::format("✓ {} is ready.", ready->staged.version), green, fonts::TextStyle::Body,
                 "Downloaded, its checksum matches the published one, and it is signed by Korvane's developer.");
        // Asked again here because a stream or recording may have begun since the download
        // started; install_refusal only holds back the start of an installation.
        if (ui::button("Restart and update", !busy,
                       busy ? "Not while streaming or recording."
                            : "Korvane closes (asking about unsaved changes first), updates, and opens again."))
            requests.restart = ready->staged;
    } else if (std::holds_alternative<s::Scheduled>(install)) {
        ui::text("The update installs when Korvane closes.");
    }
}

// Draws the rows for the current state and returns the clicks. The state is a variant within a
// variant: first whether a check is running or answered, then which answer it was.
UpdatesWindowRequests updates_window_body(const UpdateChecks& checks, bool busy, const std::string& site) {
    const auto& state = checks.window;
    UpdatesWindowRequests requests;
    ImGui::Dummy(ImVec2(0, 4));
    if (std::holds_alternative<UpdatesChecking>(state)) {
        ui::spinner();
        ImGui::SameLine();
        ui::text(fmt::format("Asking {}…", site));
    } else if (const auto* answer = std::get_if<self_update::UpdateCheck>(&state)) {
        if (const auto* current = std::get_if<self_update::UpToDate>(answer)) {
            ui::text(fmt::format("✅ You are up to date — version {}.", current->version), std::nullopt,
                          fonts::TextStyle::Heading);
        } else if (std::holds_alternative<self_update::NoAnswer>(*answer)) {
            ui::text(fmt::format("Could not reach {}.", site), std::nullopt, fonts::TextStyle::Heading);
            ImGui::Dummy(ImVec2(0, 4));
            ImGui::PushTextWrapPos(0);
            ui::weak_text("This does not mean you are up to date — it means the check did not get an answer. "
                               "Try again when you are online.");
            ImGui::PopTextWrapPos();
        } else if (const auto* release = std::get_if<self_update::Available>(answer)) {
            ui::text(fmt::format("Version {} is available.", release->version), std::nullopt,
                          fonts::TextStyle::Heading);
            ui::weak_text(fmt::format("You are running {}.", build_info::version));
            release_notes_rows(release->notes);
            ImGui::Dummy(ImVec2(0, 10));
            // Worked out every frame, so the button follows a stream that starts or ends while the
            // window is open.
            const auto refusal = install_refusal(checks, *release, busy);
            if (refusal) {
                ImGui::PushTextWrapPos(0);
                ui::weak_text(*refusal);
                ImGui::PopTextWrapPos();
            }
            install_rows(checks.install, *release, refusal, busy, requests);
            ImGui::Dummy(ImVec2(0, 4));
            if (ui::button("⬇ Download page…", true,
                           "The download in your browser, to install it yourself: close Korvane and OBS first.")) {
                // Only noted here: the page is opened and the window closed once the frame's
                // drawing is done.
                requests.open_page = release->url;
                requests.close = true;
            }
        }
    }
    ImGui::Dummy(ImVec2(0, 6));
    return requests;
}

// Turns the messages waiting in the channel into the installation's state. Each one replaces the
// state before it, so when several arrive between two frames only the last is seen.
void take_install_progress(UpdateChecks& checks) {
    if (!checks.install_progress) return;
    namespace p = self_update::progress;
    for (auto& message : checks.install_progress->drain()) {
        if (auto* d = std::get_if<p::Downloading>(&message)) checks.install = self_install::Downloading{d->received, d->total};
        else if (std::holds_alternative<p::Checking>(message)) checks.install = self_install::Checking{};
        else if (auto* r = std::get_if<p::Ready>(&message)) checks.install = self_install::Ready{r->staged};
        else if (auto* f = std::get_if<p::Failed>(&message)) checks.install = self_install::Failed{f->text};
    }
}

}  // namespace

std::string download_bar_text(std::uint64_t received, std::optional<std::uint64_t> total) {
    // Halves round away from zero: 1,572,864 bytes are 1.5 MB and show as 2, while 500,000 bytes
    // show as 0.
    const auto mb = [](std::uint64_t bytes) { return std::llround(static_cast<double>(bytes) / 1048576.0); };
    // A total of zero is told like a missing one.
    if (total && *total) return fmt::format("Downloading {} of {} MB", mb(received), mb(*total));
    return fmt::format("Downloading {} MB", mb(received));
}

bool show_updates_window(UpdateChecks& checks, bool busy, const std::string& site) {
    // This has to come before the closed check below, which returns early; otherwise progress
    // would stand still while the window is closed.
    take_install_progress(checks);
    if (std::holds_alternative<UpdatesClosed>(checks.window)) {
        checks.install_place.reset();  // probed again when the window opens next
        return false;
    }
    // Probed once for each opening rather than every frame; the result then serves install_refusal
    // until the window closes.
    if (!checks.install_place) checks.install_place = checks.probe_install_place();
    // ImGui sets this to false when the title bar's close button is clicked.
    bool open = true;
    ImGui::SetNextWindowSize(ImVec2(460, 0), ImGuiCond_FirstUseEver);
    UpdatesWindowRequests requests;
    if (ImGui::Begin("🔄 Check for Updates", &open, ImGuiWindowFlags_NoCollapse)) {
        ui::note_window("🔄 Check for Updates");
        requests = updates_window_body(checks, busy, site);
    }
    // End is called whatever Begin returned, as ImGui requires; when Begin returned false the
    // requests are still empty.
    ImGui::End();
    // Only https pages are opened: a manifest naming anything else opens nothing.
    if (requests.open_page && !open_https_link(*requests.open_page))
        diagnostics::log(fmt::format("updates: couldn't open {} in the browser", *requests.open_page));
    // Closing changes the window's state alone: an installation that is under way goes on.
    if (!open || requests.close) checks.window = UpdatesClosed{};
    if (requests.install) {
        // The place is looked at again: the folder may have changed since the window opened.
        checks.install_place = checks.probe_install_place();
        if (!*checks.install_place) {
            // The failed place stays stored too, so install_refusal keeps the button off until the
            // window is reopened and the place probed anew.
            checks.install = self_install::Failed{checks.install_place->error()};
        } else {
            // A fresh channel: an earlier installation's messages never reach this one's state.
            checks.install_progress = std::make_shared<Channel<self_update::SelfUpdateProgress>>();
            // Set before the work is started, so the next frame draws the bar in place of the
            // button and a second click can't start another installation.
            checks.install = self_install::Downloading{0, std::nullopt};
            self_update::spawn_install(std::move(*requests.install), checks.trust, **checks.install_place,
                                       Sender<self_update::SelfUpdateProgress>(checks.install_progress));
        }
    }
    if (requests.restart) {
        // The staged update is kept in the state, and returning true leaves the closing of the
        // main window to the caller.
        checks.install = self_install::Scheduled{*requests.restart};
        return true;
    }
    return false;
}

}  // namespace app
