/*
 * Turns one frame's readings into a row of short coloured texts and draws them. The work has two
 * halves that meet only in a list of indicators: status_indicators decides what is said, in which
 * colour and order, without touching ImGui, and draw_status_bar puts that list on screen
 * unchanged. The helpers above them build the long OBS tooltip and the reason added to the load
 * warning. No state is kept between frames, so a warning disappears as soon as its reading does.
 * The caller learns of a click from the drawing function's return value.
 */
#include "app/going_live/status_bar.h"

#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app {

namespace {

using stream_health::StreamVerdict;

// Shared by both stages of easing, so it explains the whole sequence and not just the current
// step.
constexpr const char* easing_tip =
    "OBS fell behind (frames lost rendering, encoding or uploading), so Korvane asked the guests' pictures for less: "
    "first half their bitrate, then a still picture for whoever is silent, the one speaking live. It steps back after "
    "30 calm seconds. If it keeps happening: a hardware encoder (Preflight › Output), streaming at 720p, or closing "
    "the Waiting Room once everyone is in.";

// Gives at most one reason, and a verdict from the rates goes before uneven steadiness. An empty
// result has a meaning of its own: status_indicators takes it as nothing to add.
std::string reason_suffix(const StatusBarModel& m) {
    switch (m.rates.verdict) {
        case StreamVerdict::RenderBehind: return " · GPU behind";
        case StreamVerdict::EncodeBehind: return " · encoder behind";
        case StreamVerdict::UploadBehind: return " · upload behind";
        default: break;
    }
    // A score of 79 is reported as uneven and 80 is not. The state is checked first because the
    // score counts only when it was measured.
    if (m.steadiness.state == SteadinessReading::State::Measured && m.steadiness.score < 80)
        return fmt::format(" · stream uneven ({}/100)", m.steadiness.score);
    return {};
}

// Each text opens with its own blank line, since obs_tooltip appends it directly to the headline.
std::string steadiness_text(const SteadinessReading& s) {
    switch (s.state) {
        case SteadinessReading::State::NotStreaming: return "\n\nSteadiness: not streaming.";
        case SteadinessReading::State::NeedsPlugin: return "\n\nSteadiness needs the Companion Plugin.";
        case SteadinessReading::State::Measured:
            return fmt::format("\n\nSteadiness {}/100 from 10 Hz sampling — jitter {}%, {} stalled bucket(s) of {}, "
                               "congestion peaked {}%. A 2-second average cannot see any of this.",
                               s.score, s.jitter_pct, s.stalls, s.buckets, s.congestion_peak_pct);
    }
    return {};
}

// The arguments are matched to the placeholders by position, so a change to the text needs the
// same change in the list. Congestion is held as a fraction and multiplied here, 0.25 becoming
// 25%, while the loss figures are percentages already.
std::string obs_tooltip(const StatusBarModel& m) {
    const auto& r = m.rates;
    return fmt::format("OBS: {:.0f}% CPU · {:.0f} FPS · this computer's memory {}/{} MB\n\n{}{}\n\n"
                       "Last {:.0f}s: {:.1f}% lost rendering, {:.1f}% lost encoding, congestion {:.0f}%.\n"
                       "Session worst: {:.1f}% render, {:.1f}% encode, {:.0f}% congestion.\n"
                       "Lifetime totals — render {}/{} skipped, output {}/{} skipped, OBS memory {:.0f} MB",
                       m.cpu_usage, m.active_fps, m.memory_used_mb, m.memory_total_mb, stream_health::headline(r),
                       steadiness_text(m.steadiness), r.window_secs, r.render_loss_pct, r.encode_loss_pct,
                       r.congestion * 100.0, m.worst_render_pct, m.worst_encode_pct, m.worst_congestion * 100.0,
                       m.render_skipped, m.render_total, m.output_skipped, m.output_total, m.obs_memory_mb);
}

// ImVec4 takes channels from 0 to 1, hence the divisions by 255.
ImVec4 colour_of(BarColour c) {
    switch (c) {
        case BarColour::Good: return ImVec4(90 / 255.f, 200 / 255.f, 90 / 255.f, 1);
        case BarColour::Bad: return ImVec4(220 / 255.f, 90 / 255.f, 90 / 255.f, 1);
        case BarColour::Warning: return ImVec4(230 / 255.f, 160 / 255.f, 40 / 255.f, 1);
        case BarColour::Alarm: return ImVec4(220 / 255.f, 60 / 255.f, 60 / 255.f, 1);
        case BarColour::Button: return ImVec4(180 / 255.f, 110 / 255.f, 20 / 255.f, 1);
        case BarColour::Muted: return ImVec4(150 / 255.f, 150 / 255.f, 160 / 255.f, 1);
    }
    // Reached only by a value outside the enumeration, which is drawn in plain white.
    return ImVec4(1, 1, 1, 1);
}

}  // namespace

// Has to keep step with colour_of. Neither switch has a default, so a compiler that warns about
// unhandled enumerators can point out a colour added to only one of them.
const char* colour_name(BarColour colour) {
    switch (colour) {
        case BarColour::Good: return "good green";
        case BarColour::Bad: return "bad red";
        case BarColour::Warning: return "warning amber";
        case BarColour::Alarm: return "alarm red";
        case BarColour::Button: return "button amber";
        case BarColour::Muted: return "muted grey";
    }
    return "";
}

// The order of the push_back calls is the order on screen, left to right.
std::vector<StatusIndicator> status_indicators(const StatusBarModel& m) {
    std::vector<StatusIndicator> out;
    const std::string tip = obs_tooltip(m);
    const std::string suffix = reason_suffix(m);
    // Worked out here but added much further down, and only if OBS is connected.
    std::optional<StatusIndicator> load;
    // Severity 1 or 2 shows the CPU and FPS figures. Otherwise a reason alone is enough for a
    // short warning: severity 0 with a steadiness of 70 gives "⚠ OBS · stream uneven (70/100)".
    if (m.rates.severity == 1 || m.rates.severity == 2)
        load = StatusIndicator{fmt::format("⚠ OBS: {:.0f}% CPU · {:.0f} FPS{}", m.cpu_usage, m.active_fps, suffix),
                               m.rates.severity == 2 ? BarColour::Alarm : BarColour::Warning, tip};
    else if (!suffix.empty())
        load = StatusIndicator{"⚠ OBS" + suffix, BarColour::Warning, tip};

    // Exactly one of the three is added. Silence is tested before the plain connected case, which
    // would otherwise hide it behind a green dot.
    if (m.obs_connected && m.obs_silent_secs)
        out.push_back({fmt::format("● OBS not answering ({} s)", *m.obs_silent_secs), BarColour::Alarm,
                       "OBS is connected but has answered nothing for a while: it may be hung, or held by a window "
                       "of its own. What goes out may be frozen. TAKE waits until OBS answers again."});
    else if (m.obs_connected) out.push_back({"● OBS Connected", BarColour::Good, tip});
    else out.push_back({"● OBS Disconnected", BarColour::Bad, ""});
    if (m.easing == GuestEasing::HalfBitrate) out.push_back({"⚠ Guests eased: half bitrate", BarColour::Warning, easing_tip});
    if (m.easing == GuestEasing::StillsWhileSilent)
        out.push_back({"⚠ Guests eased: stills while silent", BarColour::Warning, easing_tip});
    // Tied to the recording, so the warning goes when the recording ends even if the flag is still
    // set.
    if (m.recording && m.separate_files_stopped)
        out.push_back({"⚠ Separate files stopped", BarColour::Warning,
                       "OBS fell behind while the separate files recorded, so Korvane stopped them. OBS's recording and "
                       "the stream go on. Each separate file is encoded on this computer's processor when OBS records "
                       "with x264: untick \"Separate file for each camera\" in Preflight › Recording, or record on a "
                       "computer with Apple silicon or an NVIDIA card. They start again with the next recording."});
    // With MIDI switched off nothing is shown; a missing device is a warning only when one is
    // wanted.
    if (m.midi_enabled) {
        if (m.midi_device) out.push_back({"● MIDI", BarColour::Good, fmt::format("Connected: {}", *m.midi_device)});
        else
            out.push_back({"○ MIDI waiting", BarColour::Warning,
                           "No control surface found yet. Korvane keeps looking — plug in the nanoKONTROL2 and it will "
                           "connect on its own."});
    }
    if (m.plugin_outdated)
        out.push_back({"⚠ Plugin outdated", BarColour::Warning,
                       "The Companion Plugin on disk is older than the one this version of Korvane ships with. Anything "
                       "the older plugin already supports still works, but newer features stay switched off. Quit OBS "
                       "and relaunch Korvane to finish the update."});
    // Green only on a check's word: with the check off, or before its first answer, nobody knows.
    if (m.internet_check_off)
        out.push_back({"○ Internet not checked", BarColour::Muted,
                       "The internet check is switched off (it has no address to reach), so Korvane can't tell "
                       "whether this computer reaches the internet."});
    else if (!m.internet_reachable)
        out.push_back({"○ Internet: checking…", BarColour::Muted, "The first internet check hasn't answered yet."});
    else if (*m.internet_reachable)
        out.push_back({"● Internet", BarColour::Good, "Reachable as of the last check (every 15s)."});
    else
        out.push_back({"● No Internet", BarColour::Bad,
                       "Couldn't reach the internet on the last check — live guests and AI Image Generation need this; "
                       "OBS/streaming to your own server doesn't."});
    if (m.stream_deck_keys) out.push_back({fmt::format("🎛 Stream Deck ({} keys)", *m.stream_deck_keys), BarColour::Good, ""});
    // The figures are OBS's last statistics, which say nothing about now once the connection is
    // gone.
    if (m.obs_connected && load) out.push_back(*load);
    // A total of 0 means there is no reading and would be a division by zero. The casts matter,
    // because dividing the integers would give 0 until memory was completely full. 14000 of 16384
    // MB is about 0.854 and warns; 13900 is about 0.848 and doesn't.
    if (m.memory_total_mb != 0 &&
        static_cast<double>(m.memory_used_mb) / static_cast<double>(m.memory_total_mb) >= 0.85)
        out.push_back({fmt::format("⚠ Memory low: {}/{} MB", m.memory_used_mb, m.memory_total_mb), BarColour::Alarm,
                       "This computer is close to the end of its memory: close other programs before the show"});
    const auto p = m.stacked_in_preview, n = m.stacked_on_program;
    if (p + n > 0) {
        // Names only the side that has sources: 2 in Preview and 0 on Program reads "Preview: 2
        // audio sources".
        const std::string text = p == 0   ? fmt::format("🔊⚠ Program: {} audio sources", n)
                                 : n == 0 ? fmt::format("🔊⚠ Preview: {} audio sources", p)
                                          : fmt::format("🔊⚠ Preview: {} · Program: {} audio sources", p, n);
        // The closing true makes this the one indicator drawn as a button.
        out.push_back({text, BarColour::Button,
                       "Multiple shots are contributing audio at once — checked in Preview too, so this can be fixed "
                       "before TAKE makes it live. Click to Solo (mute the others' output) or Cue (privately preview "
                       "one via headphones without touching the broadcast).",
                       true});
    }
    return out;
}

// Draws the list as it is given. The result covers this frame only, so the caller has to act on it
// at once.
bool draw_status_bar(const std::vector<StatusIndicator>& indicators) {
    bool clicked = false;
    // Keeps the button's ImGui id apart from one with the same label elsewhere in the window.
    ImGui::PushID("status_bar");
    for (std::size_t i = 0; i < indicators.size(); ++i) {
        const auto& item = indicators[i];
        // Skipped for the first item, which would otherwise be joined to whatever was drawn before
        // the bar.
        if (i) ImGui::SameLine(0, 14);
        // An empty tooltip becomes null, so hovering shows no empty box.
        const char* hover = item.tooltip.empty() ? nullptr : item.tooltip.c_str();
        if (item.button) {
            ImGui::PushStyleColor(ImGuiCol_Button, colour_of(item.colour));
            ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
            // Written with |= so the button is submitted whatever clicked already holds; a
            // short-circuiting || could leave it undrawn.
            clicked |= ImGui::SmallButton(item.text.c_str());
            ui::record_drawn_item({"button", item.text, true, item.tooltip, colour_name(item.colour)});
            // A recorded press of the same text counts just like a mouse click.
            clicked |= ui::recorded_press(item.text);
            // Two colours were pushed, so two are popped, and before the tooltip, which then keeps
            // the normal text colour.
            ImGui::PopStyleColor(2);
            // The tip goes through "%s" because SetTooltip expects a format string and the tips
            // contain percent signs.
            if (hover && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
        } else {
            ImGui::PushStyleColor(ImGuiCol_Text, colour_of(item.colour));
            // Draws the text as it stands, so the percent sign in "45% CPU" isn't read as a
            // format.
            ImGui::TextUnformatted(item.text.c_str());
            ui::record_drawn_item({"indicator", item.text, true, item.tooltip, colour_name(item.colour)});
            ImGui::PopStyleColor();
            if (hover && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
        }
    }
    ImGui::PopID();
    return clicked;
}

}  // namespace app
