// The show dialogs in the frame: each drawn while its state asks for it, its answer carried out
// after the window. "Unsaved changes" is the one way any opener replaces a show with changes.
#include "app/main_windows/main_windows_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/show_file_port.h"

#include "app/show/show_form.h"
#include "app/texts.h"
#include "app/ui/labels.h"
#include "app/ui/shared_widgets.h"
#include "app/ui/show_dialogs.h"

#include <imgui.h>

namespace {

namespace fs = std::filesystem;

// Compares paths as text only, without touching the disk, so a missing file is no error and a link
// is not followed. No stored path never matches.
bool same_file_path(const std::optional<std::string>& a, const fs::path& b) {
    if (!a) return false;
    // Component by component, after "." and ".." are resolved.
    const auto left = fs::path(*a).lexically_normal(), right = b.lexically_normal();
    // The four-iterator form also compares lengths, so "/shows/a" does not match
    // "/shows/a/b.json", and neither range is read past its end.
    return std::equal(left.begin(), left.end(), right.begin(), right.end());
}

// Sorts each shot into exactly one count. The placeholder test comes first, so a recurring
// placeholder counts as a placeholder and not as kept.
app::ui::ClearCounts clear_counts(const std::vector<app::Layer>& layers) {
    app::ui::ClearCounts counts;
    for (const auto& layer : layers)
        for (const auto& shot : layer.shots) {
            if (shot.is_placeholder) ++counts.placeholders;
            else if (shot.recurring) ++counts.kept;
            else ++counts.cleared;
        }
    return counts;
}

}  // namespace

// With unsaved changes the path is only parked in `pending_show_action`; `draw_show_dialogs` then
// asks and carries it out. The assignment replaces whatever action was waiting there, so at most
// one is pending.
void app::MainWindowsDesk::open_show_or_ask(const fs::path& path) {
    if (show_files_.show_has_unsaved_changes()) {
        windows_.pending_show_action = path;
        return;
    }
    show_files_.open_show_checked(path);
}

// Runs as four independent blocks, each guarded by its own piece of state, so a dialog stays up
// until its answer clears that state.
void app::MainWindowsDesk::draw_show_dialogs() {
    auto& w = windows_;
    namespace ui = app::ui;
    const bool named = show_files_.show_name() && *show_files_.show_name() != "Untitled";

    if (w.show_created) {
        const auto today = app::today_local();
        const auto decision = ui::show_created_dialog(*w.show_created, today.year, today.month, today.day);
        if (decision != ui::CreatedDecision::None) w.show_created.reset();
        if (decision == ui::CreatedDecision::Build) {
            app::log_path("continued from show-created to Build");
            hooks_.set_build_mode(true);
        }
    }

    if (!std::holds_alternative<std::monostate>(w.pending_show_action)) {
        // Null when the pending action is a form, which is why `reopening` tests it before
        // dereferencing.
        const auto* opening = std::get_if<fs::path>(&w.pending_show_action);
        ui::UnsavedFacts facts;
        facts.show_name = named ? *show_files_.show_name() : app::texts::unsaved_untitled_name;
        facts.has_file = named && ctx_.settings().last_show_path.has_value();
        facts.reopening = opening && facts.has_file && same_file_path(ctx_.settings().last_show_path, *opening);
        const auto decision = ui::unsaved_dialog(facts);
        auto carry_out = [&] {
            // The pending action is taken out before it is run, so the slot is already empty when
            // the show files start and the same action cannot run twice.
            auto action = std::exchange(w.pending_show_action, std::monostate{});
            if (auto* path = std::get_if<fs::path>(&action)) show_files_.open_show_checked(*path);
            else if (auto* form = std::get_if<app::ShowForm>(&action)) show_files_.save_or_create_show(std::move(*form), true);
        };
        switch (decision) {
        case ui::UnsavedDecision::None: break;
        case ui::UnsavedDecision::Cancel: {
            auto action = std::exchange(w.pending_show_action, std::monostate{});
            // The form comes back with everything typed in it; a file to open is forgotten.
            if (auto* form = std::get_if<app::ShowForm>(&action)) w.show_form = std::move(*form);
            break;
        }
        case ui::UnsavedDecision::Discard: carry_out(); break;
        case ui::UnsavedDecision::Save:
            // A failed save keeps the dialog: its own message says why.
            if (!show_files_.save_show()) break;
            // `facts` was filled before the save, so this still answers for the path the show had
            // when the question was asked.
            if (facts.reopening) {
                // What is on screen is now the saved show: nothing to reopen.
                w.pending_show_action = std::monostate{};
                w.preshow_open = false;
            } else {
                carry_out();
            }
            break;
        }
    }

    if (show_files_.show_file().save_as_prompt) {
        // The dialog works on a copy; with no decision the copy is handed back through
        // `keep_save_as_name`, so the name carries over to the next frame.
        std::string name = *show_files_.show_file().save_as_prompt;
        switch (ui::save_as_dialog(name, show_files_.show_file().save_as_refusal)) {
        case ui::SaveAsDecision::None: show_files_.keep_save_as_name(std::move(name)); break;
        case ui::SaveAsDecision::Cancel: show_files_.close_save_as(); break;
        case ui::SaveAsDecision::Save:
            // The prompt is closed before the save is tried, and a failure afterwards hands the
            // name to `refuse_save_as`. Closing after that call would act on the refusal just set.
            show_files_.close_save_as();
            // Nothing was written: the dialog stays with the name and says why.
            if (!show_files_.save_show_as(name)) {
                // The newest status line serves as the reason shown in the dialog. An empty
                // history gives no reason, as `back()` may not be called on it.
                const auto& status = hooks_.status();
                show_files_.refuse_save_as(name, status.history.empty() ? std::nullopt
                                                                        : std::optional(status.history.back().text));
            }
            break;
        }
    }

    if (w.clear_content_open) {
        // The counts are taken again each time the dialog is drawn, so they follow the layers if
        // these change while it is open.
        switch (ui::clear_content_dialog(clear_counts(show_.layers))) {
        case ui::ClearDecision::None: break;
        case ui::ClearDecision::Cancel: w.clear_content_open = false; break;
        case ui::ClearDecision::StartNew:
            show_files_.new_show();
            w.clear_content_open = false;
            break;
        }
    }
}
