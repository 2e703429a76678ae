// AI image generation: the Library's button, the "✨ Generate Image" window, starting
// one request, and taking its result in the frame, which brings the picture into the show's
// Media Library. Also the show media folder check that follows it in the frame.
#include "app/titles/title_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/settings_window_port.h"
#include "app/desk_hooks/show_file_port.h"

#include "app/desk_hooks/library_port.h"
#include "app/desk_hooks/media_library_state.h"
#include "app/ui/window_frame.h"
#include "app/show/show_model.h"
#include "app/titles/generate_image.h"
#include "settings/app_settings.h"
#include "app/ui/widgets.h"
#include "library/listing.h"
#include "library/path_keys.h"
#include "obs/obs_handle.h"
#include "show_records/geometry.h"

#include <fmt/format.h>
#include <imgui.h>

#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;
namespace t = app::texts::generate_image;

namespace {

// Answers an empty text when strftime fails. The date takes ten characters and a terminator, so 16
// bytes are enough for a four-digit year.
std::string todays_local_date() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    if (std::strftime(text, sizeof text, "%Y-%m-%d", &local) == 0) return {};
    return text;
}

// An empty setting counts as no folder. Passed on as an empty path it would still count as set,
// and the has_value checks in this desk would take it for a real folder.
std::optional<fs::path> optional_folder(const std::optional<std::string>& setting) {
    if (!setting || setting->empty()) return std::nullopt;
    return fs::path(*setting);
}

}  // namespace

// The two origins are overridden separately, so one can be set while the other stays as shipped.
// Only an unset setting falls back.
ai_image::ServiceOrigins app::TitleDesk::image_service_origins() const {
    const auto shipped = hooks_->shipped_image_origins();
    return {context_.settings().image_service_origin.value_or(shipped.hosted),
            context_.settings().image_inference_origin.value_or(shipped.inference)};
}

// Worked out anew at each call, so a change of the Bulk Media setting or of the show counts from
// the next frame. The window's facts and the start of a request both ask here and so agree.
std::optional<fs::path> app::TitleDesk::image_output_folder() const {
    return ai_image::output_folder(optional_folder(context_.settings().bulk_media_folder), show_files_.show_media_folder());
}

void app::TitleDesk::open_generate_image() {
    auto& window = image_window_;
    // With no way to generate set up there is nothing to draw, so the settings open in place of
    // the window.
    if (app::generate_image_mode(context_.settings()) == app::GenerateImageMode::None) {
        open_advanced_settings();
        return;
    }
    window.open = true;
    // Only the old error goes. The prompt, the shape and a request still running are kept from the
    // last time the window was open.
    window.error.reset();
    library_.list_only_pictures();
}

void app::TitleDesk::open_advanced_settings() {
    settings_window_.open_settings_window(app::SettingsTab::Advanced);
}

void app::TitleDesk::generate_image_window() {
    auto& window = image_window_;
    if (!window.open) return;
    app::GenerateImageFacts facts;
    facts.mode = app::generate_image_mode(context_.settings());
    facts.has_output_folder = image_output_folder().has_value();
    facts.bulk_media_set = optional_folder(context_.settings().bulk_media_folder).has_value();
    facts.model = context_.settings().ai_model_override.value_or(std::string(ai_image::default_model));
    // A local flag for the title bar's close button. It is copied back after End, and closing the
    // window doesn't stop a request that is running.
    bool open = true;
    std::optional<app::GenerateImageAsk> asked;
    if (app::begin_centred_window(t::title, open, 520, false)) {
        app::ui::note_window(t::title);
        asked = app::draw_generate_image_body(window, facts);
    }
    // Called even when the body wasn't drawn, because ImGui wants an End for each Begin. The
    // answer is acted on only after it, outside this window.
    ImGui::End();
    if (!open) window.open = false;
    if (!asked) return;
    switch (*asked) {
        case app::GenerateImageAsk::Generate: start_image_generation(); break;
        case app::GenerateImageAsk::OpenAdvancedSettings: open_advanced_settings(); break;
        case app::GenerateImageAsk::OpenSettings: settings_window_.open_settings_window(); break;
        case app::GenerateImageAsk::Close: window.open = false; break;
    }
}

void app::TitleDesk::start_image_generation() {
    auto& window = image_window_;
    // One request at a time: the button waits while one runs.
    if (window.generating) return;
    const auto folder = image_output_folder();
    // Returns without a message; the window learns of the missing folder through
    // has_output_folder.
    if (!folder) return;
    const auto& credential = context_.settings().image_service_credential;
    const auto& token = context_.settings().hf_api_token;
    // Either one is enough; choose_backend gets both and picks the service.
    if (!credential && !token) {
        window.error = t::not_set_up;
        return;
    }
    const auto canvas = show_.obs().canvas_size();
    // The size of a lower third on the current OBS canvas goes to prepare_prompt along with the
    // chosen shape, whichever shape that is. It is read at each request, so a changed canvas
    // counts at once.
    const auto box = show::anchored_box(show::Placement{show::Placement::LowerThird{}}, canvas.width, canvas.height);
    auto prepared = ai_image::prepare_prompt(window.prompt, window.shape, box.w, box.h);
    ai_image::Request request{ai_image::choose_backend(credential, token, context_.settings().ai_model_override,
                                                       image_service_origins()),
                              std::move(prepared.prompt),
                              prepared.size,
                              window.shape,
                              *folder,
                              ai_image::file_stem_at(std::chrono::system_clock::now())};
    // generating holds back a second request, and request_sent keeps the frames coming until the
    // answer is in. image_generation_results clears both, whatever the outcome.
    window.generating = true;
    window.request_sent = true;
    ai_image::start_generation(std::move(request), Sender<ai_image::JobResult>(window.results));
}

// Runs whether or not the window is open, so a picture that arrives after closing it is still
// brought in. While a request is out it asks for a frame every 250 ms; without that an idle window
// would not notice the answer.
void app::TitleDesk::image_generation_results() {
    auto& window = image_window_;
    if (window.request_sent) hooks_->request_repaint_after(std::chrono::milliseconds(250));
    for (auto& result : window.results->drain()) {
        window.request_sent = false;
        window.generating = false;
        if (auto* failure = std::get_if<std::string>(&result)) {
            // The status text has to be built before the next line moves the message out. After a
            // failure the window and its prompt stay, ready for another try.
            context_.set_status(fmt::format("AI image generation failed: {}", *failure), true);
            window.error = std::move(*failure);
            continue;
        }
        if (std::holds_alternative<ai_image::CredentialRefused>(result)) {
            // Also on the status line: the window may have been closed while it ran.
            context_.set_status(fmt::format("AI image generation failed: {}", t::credential_refused), true);
            window.error = t::credential_refused;
            continue;
        }
        const fs::path saved = std::get<ai_image::Saved>(result).path;
        fs::path shown = saved;
        const auto show_folder = show_files_.show_media_folder();
        // A picture already inside the show's folder is not copied again. One saved elsewhere,
        // such as in Bulk Media, gets a copy there and the original stays.
        if (show_folder && !library::starts_with_components(saved, *show_folder)) {
            std::error_code ignored;
            // The error is dropped on purpose: if the folder can't be made, the copy fails too and
            // is reported just below.
            fs::create_directories(*show_folder, ignored);
            const auto copy = library::unique_path(saved, *show_folder);
            if (copy.kind == library::CopyOutcome::Kind::NotCopied) {
                context_.set_status(fmt::format("Generated image saved to {}, but copying it into the Media Library failed. "
                                       "Copy it across from Bulk Media.",
                                       saved.string()),
                           true);
            } else {
                // Only a fresh copy counts as an added file. Other outcomes that still give a path
                // are shown but not counted.
                if (copy.kind == library::CopyOutcome::Kind::Copied) library_.note_files_added(1);
                context_.say(fmt::format("Generated image saved to {} and copied into the Media Library.", saved.string()));
                shown = copy.path;
            }
        } else {
            if (show_folder) library_.note_files_added(1);  // saved in the show's own folder
            context_.say(fmt::format("Generated image saved: {}", saved.string()));
        }
        // Also reached when the copy failed, since the picture itself was saved; shown then still
        // points to the original.
        window.open = false;
        window.prompt.clear();
        window.error.reset();
        library_.rescan_media_library();
        // A picture saved in Bulk Media gets its added date there.
        const auto bulk_root = library_.media_library().bulk.info.root;
        if (!bulk_root.empty() && library::starts_with_components(saved, bulk_root)) {
            // The date goes to the original in Bulk Media, not to the show's copy. It is written
            // before the rescan, so that the rescan can pick it up, and a failed write doesn't
            // stop the rescan.
            if (auto unsaved = library_.date_bulk_files(bulk_root, {saved}, todays_local_date()))
                context_.set_status(fmt::format("Couldn't save Bulk Media's media information: {}", *unsaved), true);
            library_.rescan_bulk(optional_folder(context_.settings().bulk_media_folder));
        }
        // Comes last, after the rescans, so the lists have had their chance to take in the new
        // file before it is shown.
        library_.show_new_file(shown);
    }
}

void app::TitleDesk::show_media_folder_check() {
    const auto folder = show_files_.show_media_folder();
    auto& seen = show_media_folder_seen_;
    // Nothing to do while there is still no folder, or still the same one. The first test makes
    // sure that seen holds a path before it is read.
    if (folder.has_value() == seen.has_value() && (!folder || library::same_path(*folder, *seen))) return;
    // Noted before the folder is made, so a failure is reported once and not again in every frame.
    seen = folder;
    if (folder) {
        std::error_code error;
        fs::create_directories(*folder, error);
        if (error)
            context_.set_status(fmt::format("Couldn't create this show's media folder {} ({}).", folder->string(), error.message()),
                       true);
    }
    // Also runs when the show has no folder any more, so the library doesn't go on listing the
    // previous show's files.
    library_.rescan_media_library();
    point_recordings_to_show_folder();
}

// Does nothing unless the setting is on, OBS is connected and the show has a folder.
void app::TitleDesk::point_recordings_to_show_folder() {
    if (!context_.settings().use_media_library_for_recordings || !context_.obs_control().is_connected()) return;
    auto* handle = context_.obs_control().handle();
    const auto folder = show_files_.show_media_folder();
    if (!handle || !folder) return;
    const fs::path recordings = *folder / "Recordings";
    std::error_code error;
    fs::create_directories(recordings, error);
    // OBS then keeps the recording folder it had, as it is only pointed to one that exists.
    if (error) return;
    handle->set_record_directory(recordings.string());
}
