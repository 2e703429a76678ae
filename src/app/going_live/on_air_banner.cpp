/*
 * Works out the on-air line as data first and draws it second: on_air_banner turns the facts into
 * coloured pieces without touching ImGui, and draw_on_air_banner lays those pieces side by side.
 * The status message goes another way: draw_status_message draws one of three things, the file
 * being placed, the current message or a hint for the mode, and hands back what was clicked
 * without acting on it. These functions keep no state of their own, so a call shows just the facts
 * it is given.
 */
#include "app/going_live/on_air_banner.h"

#include "app/ui/picture_widgets.h"
#include "app/ui/widgets.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app {

namespace {

// Hours are not wrapped into days: 3725 seconds gives 01:02:05, and 360000 gives 100:00:00.
std::string clock_text(std::uint64_t secs) {
    return fmt::format("{:02}:{:02}:{:02}", secs / 3600, secs / 60 % 60, secs % 60);
}

}  // namespace

std::vector<BannerPiece> on_air_banner(const BannerFacts& f) {
    std::vector<BannerPiece> pieces;
    if (f.obs_silent_secs)
        pieces.push_back({fmt::format("⚠ OBS NOT ANSWERING ({} s)", *f.obs_silent_secs), 235, 70, 70,
                          "OBS has answered nothing for a while: what goes out may be frozen, and the clocks beside "
                          "this say only what OBS last told. TAKE waits until OBS answers again."});
    if (f.outputs_cut) pieces.push_back({f.outputs_cut->first, 235, 70, 70, f.outputs_cut->second});
    if (f.streaming)
        pieces.push_back({(f.stream_reconnecting ? "🟡 RECONNECTING " : "🔴 LIVE ") + clock_text(f.stream_secs), 220, 80,
                          80, ""});
    if (f.recording) {
        const std::string hover = f.record_folder ? fmt::format("Recording to {}", *f.record_folder) : "";
        pieces.push_back({f.recording_paused ? std::string("⏸ REC (paused)")
                                             : fmt::format("⏺ REC {}", clock_text(f.recording_secs)),
                          220, 80, 80, hover});
        if (f.record_folder) pieces.push_back({fmt::format("› {}", *f.record_folder), 150, 150, 150, hover});
    }
    // The time since the last TAKE matters here only for saving a replay, so without a running
    // buffer the banner ends before it.
    if (!f.replay_buffer_active) return pieces;
    pieces.push_back({"🎬 ARMED", 90, 200, 90, ""});
    if (!f.since_take_secs) {
        pieces.push_back({"Nothing taken to Program yet", 150, 150, 150, ""});
        return pieces;
    }
    const auto s = *f.since_take_secs;
    const auto n = f.replay_buffer_secs;
    // Both clocks must have reached the buffer's length: with a 30 s buffer, a shot live for 45 s
    // stays red while the buffer has run for only 20 s. An unknown buffer start leaves the
    // decision to the shot's time alone, and an unknown length is never taken as long enough.
    const bool safe = n && s >= *n && (!f.since_replay_started_secs || *f.since_replay_started_secs >= *n);
    const std::string hover =
        n ? fmt::format("Replay Buffer is configured for {0}s. A save is only guaranteed free of the previous shot once "
                        "both this shot has been live for {0}s AND the buffer itself has been running for {0}s since "
                        "Start.",
                        *n)
          : "Replay Buffer's configured duration isn't known yet — click Start Replay Buffer once to fetch it.";
    // Minutes run on past the hour here, unlike in clock_text: 3725 seconds reads 62:05.
    if (safe) pieces.push_back({fmt::format("🟢 Live {}:{:02} — safe to save", s / 60, s % 60), 90, 200, 90, hover});
    else pieces.push_back({fmt::format("🔴 Live {}:{:02}", s / 60, s % 60), 220, 80, 80, hover});
    return pieces;
}

bool draw_on_air_banner(const std::vector<BannerPiece>& pieces) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        const auto& piece = pieces[i];
        ui::text(piece.text, ImVec4(piece.r / 255.0f, piece.g / 255.0f, piece.b / 255.0f, 1.0f), fonts::TextStyle::Body,
                 piece.hover.empty() ? nullptr : piece.hover.c_str());
    }
    return !pieces.empty();
}

std::optional<MessageColour> status_message_colour(bool is_error, bool leftover_shots, bool grouped) {
    // The order decides: leftover shots win over grouping, and grouping wins over the error flag,
    // so a grouped error is orange unless shots are left over.
    if (leftover_shots || (is_error && !grouped)) return MessageColour{220, 90, 90};
    if (grouped) return MessageColour{250, 179, 135};
    return std::nullopt;
}

std::string placing_line(std::string_view file_name) {
    return fmt::format("📍 {}: click an empty slot to add it, or a shot to replace its file · Esc to cancel", file_name);
}

std::string_view mode_hint(bool build_mode, bool on_air) {
    if (!build_mode)
        return "Click a cue to put it in Preview, TAKE to put it on air. A cue with ⚠ to connect opens what it needs.";
    if (on_air) return "● On air. What you change here goes to Preview: back in Show, TAKE puts it up.";
    return "Build each cue on Preview: pick a layout, fill its boxes, + ADD more. Save to show, then play it in Show.";
}

StatusMessageClicks draw_status_message(const StatusMessageFacts& facts) {
    StatusMessageClicks clicks;
    // Each return below pops this ID first; a new early return has to do the same, or ImGui's ID
    // stack is left unbalanced.
    ImGui::PushID("status_message");
    // A file waiting to be placed hides the current message, errors included, until the placing
    // ends. Here and in the hint case below, height stays 0.
    if (facts.placing) {
        if (ui::button("Cancel")) clicks.cancel_placing = true;
        ImGui::SameLine();
        ui::text(placing_line(*facts.placing), ImVec4(137 / 255.0f, 180 / 255.0f, 250 / 255.0f, 1.0f));
        ImGui::PopID();
        return clicks;
    }
    if (!facts.entry) {
        ui::text(std::string(mode_hint(facts.build_mode, facts.on_air)));
        ImGui::PopID();
        return clicks;
    }
    const auto& entry = *facts.entry;
    if (entry.is_error) {
        if (ui::button("✕", true, "Dismiss")) clicks.dismiss = true;
        ImGui::SameLine();
    }
    if (facts.log_folder) {
        if (ui::button("Show Log", true, facts.log_folder->c_str())) clicks.show_log = true;
        ImGui::SameLine();
    }
    std::optional<ImVec4> colour;
    if (const auto c = status_message_colour(entry.is_error, facts.leftover_shots, entry.grouped))
        colour = ImVec4(c->r / 255.0f, c->g / 255.0f, c->b / 255.0f, 1.0f);
    // Its hover reads whole too, and a click opens the status history, where it and the hour's
    // messages before it stay.
    const std::string whole = entry.text + "\n\nClick: the status history, the last hour's messages.";
    // A long message goes on over more lines, so what it says (how to get OBS back) reads whole;
    // past the row's three lines the third ends in "…" rather than being cut through.
    // Beside clocks and buttons that leave it too little room it would shrink to an ellipsis: it
    // starts on the line under them then, where it has the row's width.
    const bool next_line = ImGui::GetCursorPosX() > ImGui::GetCursorStartPos().x + 1 &&
                           ImGui::GetContentRegionAvail().x < status_message_ems * ImGui::GetFontSize();
    // With a 16 px font the limit is 24 × 16 = 384 px. The move comes before the text is fitted,
    // so the width read below is that of the new line.
    if (next_line) ImGui::NewLine();
    ImFont* font = fonts::font(fonts::TextStyle::Body);
    // The row has room for three lines; when the message starts under the clocks they have used
    // one, which leaves two.
    const auto fitted = ui::fit_text(font, font->FontSize, entry.text, ImGui::GetContentRegionAvail().x, next_line ? 2 : 3);
    ImGui::PushTextWrapPos(0);
    ui::text(fitted.shortened ? fitted.text : entry.text, colour, fonts::TextStyle::Body, whole.c_str());
    ImGui::PopTextWrapPos();
    // The item's rectangle is in screen coordinates, so the window's top is taken off. This and
    // the click and hover checks below read the last item drawn: no other widget may come between
    // them and the text.
    clicks.height = ImGui::GetItemRectMax().y - ImGui::GetWindowPos().y;
    if (ImGui::IsItemClicked() || ui::recorded_press(entry.text)) clicks.show_history = true;
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    ImGui::PopID();
    return clicks;
}

}  // namespace app
