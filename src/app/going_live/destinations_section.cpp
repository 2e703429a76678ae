// Preflight's streaming destinations section: the header with "+ Custom RTMP" and the list/tiles
// switch, the one-sentence summary of where Start Stream will go, the sites, the details of the
// one clicked, and moving older keys into the keyring.
#include "app/going_live/going_live_desk.h"
#include "settings/app_settings.h"

#include "app/desk_context.h"
#include "app/desk_hooks/destination_views.h"
#include "app/desk_hooks/platform_wording.h"
#include "app/ui/framed_box.h"
#include "app/ui/painted.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "app/keyring_jobs.h"
#include "destinations/key_store.h"
#include "destinations/platforms.h"
#include "ui/colors.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

namespace {

float label_width(const char* text) { return ImGui::CalcTextSize(text).x; }

}  // namespace

// Draws the section once per frame, from top to bottom. The records and the key cache are brought
// up to date first, because the summary and the panel below read them in the same frame.
void app::GoingLiveDesk::preflight_destinations() {
    // Finished icon fetches first, so this frame draws what they stored.
    collect_site_icons();
    merge_destination_keys();
    fill_stream_key_cache();
    // Read once and passed down, so the header, the list and the details agree within a frame on
    // whether changes are allowed.
    const bool editable = !streaming_now();
    ImGui::PushID("stream_destinations");
    const ImVec2 section_top = ImGui::GetCursorScreenPos();

    // Header: the title, and from the right "+ Custom RTMP", a separator, "☰ List", "▦ Tiles".
    ImGui::AlignTextToFramePadding();
    app::ui::text("Stream Destinations", std::nullopt, fonts::TextStyle::Heading);
    const auto& style = ImGui::GetStyle();
    const float custom_width = label_width("+ Custom RTMP") + style.FramePadding.x * 2;
    const float switch_width = label_width("▦ Tiles") + style.ItemSpacing.x + label_width("☰ List");
    const float right = ImGui::GetWindowContentRegionMax().x;
    // The start of the right-hand group is worked out from its measured widths; the 12 covers the
    // two 6-point gaps around the separator. With right at 800, a button of 120, a switch of 130
    // and spacing of 8, it starts at 530.
    app::ui::same_line_at(right - custom_width - 12 - switch_width - style.ItemSpacing.x);
    ImGui::AlignTextToFramePadding();
    // Both choices show one flag from opposite sides, so exactly one of them is marked after a
    // click on either.
    if (app::ui::choice("▦ Tiles", live_.destinations_tiles)) live_.destinations_tiles = true;
    ImGui::SameLine();
    if (app::ui::choice("☰ List", !live_.destinations_tiles)) live_.destinations_tiles = false;
    ImGui::SameLine(0, 6);
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine(0, 6);
    if (app::ui::button("+ Custom RTMP", editable, "Any other RTMP server") && editable) {
        live_.other_sites_unfolded = true;
        auto made = destinations::new_destination(show::StreamPlatform::Custom);
        // The id is copied before the record is moved into the settings, as `made` can't be relied
        // on afterwards.
        const auto id = made.id;
        context_.add_destination(std::move(made));
        select_destination(id, editable);
        // Comes after the selection, so no key editor is left open whatever selecting did.
        live_.key_edit.reset();
    }
    ImGui::Dummy(ImVec2(0, 4));

    // The summary line.
    const auto selected = app::selected_destinations(settings().destinations, live_.show_destinations);
    // Until the key cache is filled, the summary is made from an empty one and the frame doesn't
    // wait for the keyring.
    const auto summary = app::destinations_summary(editable, selected, live_.stream_key_cache.value_or(app::KeyCache{}),
                                                   live_.obs_stream_service);
    const ImVec4 tone = colors::rgb(summary.colour);
    const ImVec2 summary_top = ImGui::GetCursorScreenPos();
    app::ui::framed_box(colors::with_alpha(tone, 26 / 255.0f), colors::with_alpha(tone, 90 / 255.0f), 4, ImVec2(10, 6), [&] {
        app::paint_icon(static_cast<app::IconKind>(summary.icon), tone, 15);
        ImGui::SameLine(0, 3);
        app::ui::text(summary.text, tone, fonts::TextStyle::Body, summary.tooltip ? summary.tooltip->c_str() : nullptr);
    });
    // The box's bottom is known only after it is drawn, so the rectangle is closed with the
    // cursor's new height. It serves both the tour and the tooltip, which thus answers to the
    // whole box and not just its text.
    const ImVec2 summary_end(summary_top.x + ImGui::GetContentRegionAvail().x, ImGui::GetCursorScreenPos().y);
    note_anchor_clipped("dest_summary", {summary_top.x, summary_top.y, summary_end.x, summary_end.y});
    if (summary.tooltip && ImGui::IsMouseHoveringRect(summary_top, summary_end)) ImGui::SetTooltip("%s", summary.tooltip->c_str());

    // The sites, then the details of the one clicked.
    ImGui::Dummy(ImVec2(0, 6));
    app::ui::standard_box([&] { destinations_list(editable); });
    ImGui::Dummy(ImVec2(0, 8));
    app::ui::standard_box([&] { destinations_details(editable); });
    ImGui::Dummy(ImVec2(0, 6));

    // Keys still in the older key file move into the keyring; never back.
    bool in_keychain = settings().stream_keys_in_keychain || live_.keys_moving;
    ImGui::BeginDisabled(!editable || in_keychain);
    const std::string keychain_label = fmt::format("Keep the keys in the {}", app::platform_wording::keychain);
    if (app::ui::checkbox(keychain_label, in_keychain) && in_keychain) {
        // The ids are collected here and captured by value, so the work off the frame doesn't walk
        // the settings' list.
        std::vector<korvane::Uuid> ids;
        for (const auto& d : settings().destinations) ids.push_back(d.id);
        live_.keys_moving = true;
        auto& keys = stream_keys();
        keyring().run([&keys, ids] { return keys.move_keys(ids, true); },
                      [this](const korvane::Result<std::size_t>& moved) {
                          // Cleared on success and failure alike. After a failure the setting is
                          // still off, so the box comes back unticked and can be tried again.
                          live_.keys_moving = false;
                          forget_key_cache();
                          if (!moved) {
                              set_status(fmt::format("Couldn't move the stream keys: {}", moved.error()), true);
                              return;
                          }
                          // The setting changes only once the move has succeeded; until then, key
                          // reads are still asked for with the old value.
                          context_.set_stream_keys_in_keychain(true);
                          say(fmt::format("Moved {} stream key(s) to the {}.", *moved, app::platform_wording::keychain));
                      });
    }
    ImGui::EndDisabled();
    const ImVec2 section_end(section_top.x + ImGui::GetContentRegionAvail().x, ImGui::GetCursorScreenPos().y);
    note_anchor_clipped("stream_destinations", {section_top.x, section_top.y, section_end.x, section_end.y});
    ImGui::PopID();
}
