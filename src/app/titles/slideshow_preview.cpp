/*
 * Lays out and draws the current slide's picture on a black frame, with the transport and caption
 * stacked beneath. Sizing and caption wording are plain calculations; the drawing function feeds
 * both from its inputs on each call. The preview time and the requests go by reference into the
 * transport row, so what the operator does there reaches the caller. Nothing is kept here between
 * calls.
 */
#include "app/titles/slideshow_preview.h"

#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace app {

SlideshowFrame slideshow_frame(float canvas_w, float canvas_h, float available_w, float available_h) {
    const float aspect = canvas_h > 0 ? canvas_w / canvas_h : 16.0f / 9.0f;
    SlideshowFrame out;
    out.w = std::max(available_w, 80.0f);
    // The tighter of width and height wins. For a 1920x1080 canvas in 400 by 200, the width alone
    // would give a height of 225, but 200 less 52 leaves 148, so the picture is about 263 wide.
    const float fitted = out.w / aspect;
    out.h = std::isnan(fitted) ? available_h - 52 : std::min(fitted, available_h - 52);
    out.h = std::max(out.h, 60.0f);
    out.picture_w = aspect * out.h;
    return out;
}

std::string slideshow_caption(std::size_t slide, std::size_t slides, float elapsed) {
    // A negative, infinite or NaN time counts as zero, which also keeps the integer cast below
    // defined. 75.4 seconds rounds to 75 and reads "1:15".
    const float t = std::isfinite(elapsed) && elapsed > 0 ? elapsed : 0.0f;
    std::string at;
    if (t < 60) {
        at = fmt::format("{:.0f}s", t);
    } else {
        const auto whole = static_cast<long long>(std::round(t));
        at = fmt::format("{}:{:02}", whole / 60, whole % 60);
    }
    return fmt::format("Slide {} of {}  ·  {} in", slide, slides, at);
}

void slideshow_preview(const SlideshowPreviewInputs& in, float& preview_time, ui::SlideshowRequests& requests) {
    const auto frame = slideshow_frame(in.canvas_w, in.canvas_h, ImGui::GetContentRegionAvail().x, in.available_h);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Draw list calls don't move the layout cursor, so this reserves the frame's space and the
    // transport lands below it.
    ImGui::Dummy(ImVec2(frame.w, frame.h));
    const ImVec2 min(at.x + (frame.w - frame.picture_w) / 2, at.y);
    const ImVec2 max(min.x + frame.picture_w, min.y + frame.h);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(min, max, IM_COL32(0, 0, 0, 255), 2);
    const auto& picture = in.picture;
    // A picture without an id or with a zero side falls through to the loading text, and the scale
    // never divides by zero. An 800x800 picture in a 400x225 frame is drawn 225x225 with 87.5 of
    // black on either side.
    if (picture && picture->id && picture->width && picture->height) {
        // Fitted inside, as OBS shows a picture of another shape.
        const float scale = std::min(frame.picture_w / picture->width, frame.h / picture->height);
        const float pw = picture->width * scale, ph = picture->height * scale;
        const ImVec2 p(min.x + (frame.picture_w - pw) / 2, min.y + (frame.h - ph) / 2);
        draw->AddImage(picture->id, p, ImVec2(p.x + pw, p.y + ph));
    } else if (in.slides > 0) {
        const char* loading = "loading…";
        const ImVec2 s = ImGui::GetFont()->CalcTextSizeA(12, FLT_MAX, 0, loading);
        draw->AddText(ImGui::GetFont(), 12, ImVec2((min.x + max.x - s.x) / 2, (min.y + max.y - s.y) / 2),
                      IM_COL32(140, 140, 140, 255), loading);
        ui::record_item({"text", loading});
    }
    draw->AddRect(min, max, IM_COL32(70, 70, 70, 255), 2, 0, 1);
    ui::record_item({"slide_frame", "slideshow_preview", true, {},
                     fmt::format("{:.0f}x{:.0f} picture {:.0f}", frame.w, frame.h, frame.picture_w)});
    ui::slide_transport(in.slides, in.current, preview_time, in.pass_secs, requests);
    // The current index counts from zero and the caption from one.
    if (in.current) ui::weak_text(slideshow_caption(*in.current + 1, in.slides, in.elapsed), fonts::TextStyle::Small);
}

}  // namespace app
