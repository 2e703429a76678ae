/*
 * Draws the upload test's button and the bitrate drop-down. Neither changes any state of the
 * program: the button answers whether it was clicked, the drop-down which new rate was chosen, and
 * the caller acts on it.
 */
#include "app/onboarding/upload_test.h"

#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace app {

namespace {

constexpr std::array<std::pair<std::uint32_t, std::string_view>, 5> bitrate_choices{{
    {3500, " · a weak upload"},
    {4500, ""},
    {6000, " · the usual choice"},
    {8000, ""},
    {10000, " · sharpest, needs a strong upload"},
}};

}  // namespace

bool upload_test_button(const UploadTest& test, bool streaming, const std::string& service_page) {
    // The channel's presence is what marks a test as running. When a test runs during a stream,
    // the hover tells of the test.
    const bool testing = test.running != nullptr;
    const bool enabled = !testing && !streaming;
    const std::string hover =
        enabled ? fmt::format("Uploads to Cloudflare's speed test for 8 seconds, as {} does, and measures how fast it "
                              "goes. Cloudflare sees this machine's address, as with any web request.",
                              service_page)
        : testing ? std::string("Measuring…")
                  : std::string("Not while streaming: the test would take the stream's upload.");
    return ui::button(testing ? "Testing upload…" : "Test upload", enabled, hover.c_str());
}

std::optional<std::uint32_t> kbps_field(const char* id, std::uint32_t value, bool enabled, const char* hover) {
    // Zero stands for a rate that hasn't been read.
    const std::string shown = value == 0 ? std::string("not read yet") : fmt::format("{} kbps", value);
    ui::record_item({"combo", id, enabled, hover ? hover : "", shown});
    std::optional<std::uint32_t> chosen;
    ImGui::PushID(id);
    ImGui::BeginDisabled(!enabled);
    ImGui::SetNextItemWidth(96);
    if (ImGui::BeginCombo("##kbps", shown.c_str())) {
        const bool listed = std::any_of(bitrate_choices.begin(), bitrate_choices.end(),
                                        [&](auto& c) { return c.first == value; });
        // A rate outside the list, say 5200, gets a selected row of its own at the top. Clicking
        // it returns nothing, as does clicking the listed rate already set.
        if (value != 0 && !listed) ImGui::Selectable(fmt::format("{} kbps · set now", value).c_str(), true);
        for (const auto& [kbps, note] : bitrate_choices)
            if (ImGui::Selectable(fmt::format("{} kbps{}", kbps, note).c_str(), kbps == value) && kbps != value)
                chosen = kbps;
        ImGui::EndCombo();
    }
    // Disabled items don't count as hovered by default; the flag lets the hover explain the field
    // even then.
    if (hover && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", hover);
    ImGui::EndDisabled();
    ImGui::PopID();
    return chosen;
}

}  // namespace app
