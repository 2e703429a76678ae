/*
 * Draws the rows with ImGui from the values in TrimRows and records each click in the same struct.
 * Apart from Reset Trim, which edits the In and Out values at once, a click only leaves a request
 * for the tab. The request fields are set here and not cleared, so the caller must reset them once
 * it has acted, or the request stands in the next frame too.
 */
#include "app/ui/trim_rows.h"

#include "app/ui/widgets.h"
#include "base/text_lines.h"

#include <fmt/format.h>
#include <imgui.h>

#include <cmath>
#include <filesystem>

namespace app::ui {

// The cap keeps the cast to whole minutes in range, while infinity fails the finite test and reads
// as zero. 65.3 s becomes 653 tenths: 1 minute and 53 tenths left, so 01:05.3.
std::string trim_time_text(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    seconds = std::min(seconds, 1e9);
    // Rounded to tenths first, so 59.96 s reads 01:00.0 and not 00:60.0.
    const double tenths = std::round(seconds * 10);
    const auto minutes = static_cast<std::uint64_t>(tenths / 600);
    const double rest = (tenths - static_cast<double>(minutes) * 600) / 10;
    return fmt::format("{:02}:{:04.1f}", minutes, rest);
}

std::string trim_label_text(const TrimRows& rows) {
    if (rows.trimmed_before) return fmt::format("of {}", trim_time_text(rows.length));
    // Without a set Out the clip's length stands in for it: In 5 and length 65.3 read "Trim:
    // 00:05.0 – 01:05.3 (of 01:05.3)".
    return fmt::format("Trim: {} – {} (of {})", trim_time_text(rows.in), trim_time_text(rows.out_set ? rows.out : rows.length),
                       trim_time_text(rows.length));
}

void trim_apply_row(TrimRows& rows) {
    // Returning here leaves both buttons undrawn, so a running cut can't be applied again or
    // cancelled from this row.
    if (rows.trimming) {
        spinner();
        ImGui::SameLine();
        text("Trimming…");
        return;
    }
    if (button("✅ Apply to Slot##trim_apply")) rows.apply = true;
    ImGui::SameLine();
    if (button("Cancel##trim_cancel")) rows.cancel = true;
}

namespace {

// The next button goes beside the last item while the row has room for it, else under it: the
// side panel is narrow.
void beside_if_room(const char* label) {
    // The true argument leaves the "##" part of the label out of the measure, as it isn't shown.
    // The padding counts once for each side of the button.
    const float width = ImGui::CalcTextSize(label, nullptr, true).x + ImGui::GetStyle().FramePadding.x * 2;
    ImGui::SameLine();
    // The room left can only be read after SameLine has moved the cursor beside the last item;
    // NewLine then takes that move back.
    if (ImGui::GetContentRegionAvail().x < width) ImGui::NewLine();
}

}  // namespace

void trim_audition_row(TrimRows& rows) {
    if (button(rows.playing ? "⏸ Pause##trim_listen" : "▶ Play##trim_listen", true,
               "Plays this clip's actual audio locally, from the In handle to the Out handle — local audition only, "
               "never affects OBS/the real broadcast."))
        rows.play_toggle = true;
    if (rows.playing) {
        ImGui::SameLine();
        weak_text(trim_time_text(rows.playhead));
    }
    ImGui::SameLine();
    text(trim_label_text(rows));
    beside_if_room("Reset Trim##trim_reset");
    if (button("Reset Trim##trim_reset")) {
        // out_set decides whether Out counts, and out follows the length so the two agree. The
        // label above is already drawn, so it shows the reset from the next frame.
        rows.in = 0;
        rows.out_set = false;
        rows.out = rows.length;
    }
    if (rows.untrimmed_source) {
        // Offered only when the source file is known, since the request carries that path.
        beside_if_room("↺ Restore Original##trim_restore");
        if (button("↺ Restore Original##trim_restore", true,
                   "This shot has been physically trimmed before. Restores the untrimmed source file and clears the "
                   "current trim — no need to delete and re-add the shot from the Library."))
            rows.restore = *rows.untrimmed_source;
    }
}

void trim_editor_row(TrimRows& rows) {
    text(text_lines::lossy_utf8(std::filesystem::path(rows.clip_path).filename().string()));
    ImGui::SameLine();
    if (button(rows.audio ? "🎵 Open in Audio Editor##trim_editor" : "🎬 Open in Video Editor##trim_editor", true,
               "Opens this file in your system's default editor for a real, frame-accurate trim/edit. Save your result "
               "back into the media library folder, then Rescan the Library to pick it up."))
        rows.open_editor = true;
}

void trim_opening_row(const std::string& clip_name) {
    spinner();
    ImGui::SameLine();
    text(fmt::format("Opening {} for trim…", clip_name));
}

void video_tools_progress() {
    spinner();
    ImGui::SameLine();
    text("Downloading…");
}

}  // namespace app::ui
