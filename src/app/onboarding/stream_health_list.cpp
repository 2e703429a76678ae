/*
 * Draws the Stream Health section and returns what the user asked for in this frame; it applies
 * nothing itself. The measured upload is first turned into a verdict, whose ratio and colour drive
 * both the bar and the line under it. The bitrate fields follow, locked where a change isn't
 * possible, and then the table with a line for each stream. The caller owns the view and the test,
 * and has to act on the answer.
 */
#include "app/onboarding/stream_health_list.h"

#include "app/ui/table_cells.h"
#include "app/ui/widgets.h"
#include "ui/colors.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cctype>

namespace app {

namespace {

constexpr std::uint32_t list_muted = 0xa6adc8;  // 166, 173, 200
constexpr std::uint32_t list_dim = 0x7f849c;    // 127, 132, 156: "—" of a site not tested yet

// A mode that hasn't been read yet counts as not simple. The comparison ignores case, and the
// characters go through unsigned char because tolower is undefined for negative values.
bool is_simple(const std::optional<std::string>& mode) {
    if (!mode) return false;
    std::string lower(*mode);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "simple";
}

std::uint32_t tone_colour(StatusTone tone) {
    switch (tone) {
    case StatusTone::Good: return 0x5ac85a;
    case StatusTone::Warning: return 0xe6a028;
    case StatusTone::Neutral: break;
    }
    return list_muted;
}

// Without a colour only the empty track is drawn. With one, a ratio of 0.5 fills 260 of the 520
// points, and 1.3 is clamped to the full width.
void upload_bar(double ratio, std::optional<std::uint32_t> colour) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float width = 520, height = 10;
    // Drawing through the draw list takes up no room in the layout, so the dummy reserves it. The
    // position is read before this, as the dummy moves the cursor on.
    ImGui::Dummy(ImVec2(width, height));
    auto* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(at, ImVec2(at.x + width, at.y + height), ImGui::GetColorU32(colors::rgb(0x313244)), 3);
    if (colour && ratio > 0)
        draw->AddRectFilled(at, ImVec2(at.x + width * static_cast<float>(std::clamp(ratio, 0.0, 1.0)), at.y + height),
                            ImGui::GetColorU32(colors::rgb(*colour)), 3);
}

void health_table(const std::vector<StreamHealthRow>& rows) {
    const auto flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH;
    // ImGui wants EndTable only after a BeginTable that returned true, so a table that is out of
    // view leaves here.
    if (!ImGui::BeginTable("stream_health_list", 6, flags, ImVec2(520, 0))) return;
    struct Column {
        const char* label;
        const char* tip;
        float width;
    };
    // A width of 0 lets the column stretch. The fixed ones take 40 + 50 + 118 + 92 + 84 = 384
    // points, which leaves Site at most 136 of the table's 520, less the padding.
    static constexpr Column columns[] = {
        {"Site", "Each site selected for this show", 0},
        {"Shape", "▭ landscape or ▯ portrait: a site that takes both has a row for each", 40},
        {"Tested", "Tested ready in its Show steps: open its page, test it, and say it showed", 50},
        {"Status", "How the stream to it stands. The detail is on hover", 118},
        {"Bitrate", "What is set, and while streaming what is going out on average", 92},
        {"Dropped", "Frames dropped, of those sent", 84},
    };
    for (const auto& column : columns)
        ImGui::TableSetupColumn(column.label, column.width > 0 ? ImGuiTableColumnFlags_WidthFixed : ImGuiTableColumnFlags_WidthStretch,
                                column.width);
    ImGui::TableNextRow(ImGuiTableRowFlags_Headers, 20);
    for (const auto& column : columns) {
        ImGui::TableNextColumn();
        ui::header_label(column.label, column.tip);
    }
    int index = 0;
    for (const auto& row : rows) {
        // The running index keeps the IDs apart where one site has two rows, landscape and
        // portrait.
        ImGui::PushID(index++);
        ImGui::TableNextRow(0, 22);
        // The cells only show: nothing in a row reacts to a click.
        ImGui::TableNextColumn();
        ui::site_cell({row.site, row.icon, ui::opaque(row.dot_colour), true});
        // The hover test refers to the item drawn last, so it must come straight after the cell.
        // The "%s" keeps a percent sign in the text from being read as a format.
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", row.site.c_str());
        ImGui::TableNextColumn();
        ui::text_cell(row.portrait ? "▯" : "▭");
        ImGui::TableNextColumn();
        if (row.tested) ui::check_cell(true, colors::rgb(0x5ac85a));
        else ui::text_cell("—", colors::rgb(list_dim));
        ImGui::TableNextColumn();
        const auto b = badge(row.status);
        ui::elided_cell(b.word, fonts::TextStyle::Small, colors::rgb(tone_colour(b.tone)));
        // Built once and used for both the tooltip and the recorded item, so the two agree.
        std::string detail = b.detail;
        if (row.status_extra && !row.status_extra->empty()) detail += " " + *row.status_extra;
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", detail.c_str());
        ImGui::TableNextColumn();
        ui::elided_cell(row.bitrate.empty() ? "—" : row.bitrate, fonts::TextStyle::Small);
        ImGui::TableNextColumn();
        ui::elided_cell(row.dropped.empty() ? "—" : row.dropped, fonts::TextStyle::Small);
        ImGui::PopID();
        // Repeats the cells' values and their dashes for empty ones, so a change to a cell needs
        // the same change here.
        ui::record_item({"stream_row", row.site, true, detail,
                         fmt::format("{} | {} | {} | {} | {}", row.portrait ? "▯" : "▭", row.tested ? "✓" : "—", b.word,
                                     row.bitrate.empty() ? "—" : row.bitrate, row.dropped.empty() ? "—" : row.dropped)});
    }
    ImGui::EndTable();
}

}  // namespace

StreamHealthListAnswer stream_health_list(const StreamHealthListView& view, const UploadTest& test,
                                          const std::string& service_page) {
    StreamHealthListAnswer answer;
    ImGui::PushID("stream_health");
    ImGui::AlignTextToFramePadding();
    ui::text("Stream Health", std::nullopt, fonts::TextStyle::Heading);
    ImGui::SameLine();
    answer.test_upload = upload_test_button(test, view.streaming, service_page);
    // Reads the rectangle of the item drawn last, so nothing may be drawn between the test button
    // and this line.
    answer.test_button = {ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y, ImGui::GetItemRectMax().x,
                          ImGui::GetItemRectMax().y};

    const std::string needs = needs_text(view.needs);
    // Stays empty until there is a measurement; the bar is then an empty track and the line says
    // that nothing was measured.
    std::optional<UploadVerdict> verdict;
    if (test.measurement) verdict = upload_verdict(view.needs.kbps, test.measurement->first);
    upload_bar(verdict ? verdict->ratio : 0, verdict ? std::optional(verdict->colour) : std::nullopt);
    if (verdict) {
        // The limits named in this text belong to upload_verdict, which picks the colour; a change
        // there needs new words here. A ratio of 0.5 reads as 50% of the measured upload.
        const std::string tip = fmt::format(
            "Measured at {}. The streams need {:.0f}% of it. Green leaves a third spare, yellow is up to nine tenths, red "
            "is past that. It measures the way to Cloudflare, not to each site, and Wi-Fi or a shared line changes from "
            "minute to minute: test again close to the show, on the network it will use.",
            test.measurement->second, verdict->ratio * 100);
        ui::text(fmt::format("Upload {:.0f} Mbps · needs {} · {}", test.measurement->first, needs, verdict->words),
                 colors::rgb(verdict->colour), fonts::TextStyle::Body, tip.c_str());
    } else {
        ui::text(fmt::format("Upload not measured yet · needs {}", needs), colors::rgb(list_muted));
    }
    // Independent of the measurement, so a failed test can stand under the figures of an earlier
    // one.
    if (test.error)
        ui::text(fmt::format("⚠ The test failed: {}", *test.error), colors::rgb(0xfab387), fonts::TextStyle::Body,
                 test.error->c_str());

    // The two bitrates.
    const bool simple = is_simple(view.output_mode);
    // A bitrate of 0 means that OBS hasn't reported it yet, so the field stays locked until a real
    // value is there to edit.
    const bool wide_enabled = simple && view.video_kbps != 0 && !view.streaming;
    // Tells the reason for the lock, and streaming comes first: in Advanced mode during a stream
    // the tip is "Not while streaming", and the one about the output mode shows once the stream
    // has ended.
    const char* wide_tip = wide_enabled ? "The landscape stream's, OBS's own setting"
                           : view.streaming ? "Not while streaming"
                           : simple         ? "OBS hasn't said it yet"
                                            : "OBS's Advanced output mode keeps it where Korvane can't set it: in OBS, "
                                              "Settings › Output";
    ImGui::AlignTextToFramePadding();
    ui::text("Bitrate  ▭");
    ImGui::SameLine();
    answer.landscape_kbps = kbps_field("wide_kbps", view.video_kbps, wide_enabled, wide_tip);
    ImGui::SameLine(0, 8);
    ui::text("▯");
    ImGui::SameLine();
    // The portrait field is locked only by the portrait's own stream; neither OBS's output mode
    // nor the landscape stream matters to it.
    answer.portrait_kbps = kbps_field("tall_kbps", view.portrait_kbps, !view.portrait_streaming,
                                      view.portrait_streaming ? "Not while the portrait is streaming" : "The portrait stream's");
    ImGui::Dummy(ImVec2(0, 4));
    health_table(view.rows);
    // Closes the ID scope opened at the top; the two must stay paired, so a return added in
    // between would have to pop it as well.
    ImGui::PopID();
    return answer;
}

}  // namespace app
