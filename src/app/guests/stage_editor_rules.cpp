/*
 * Works out box positions as fractions of the canvas and applies one frame's editor requests to
 * the stage settings. The corner test reuses the corner placement, so a box that was just moved
 * into a corner is recognised there. Requests run in a fixed order on references to the caller's
 * settings, each seeing what the earlier ones left.
 */
#include "app/guests/stage_editor_rules.h"

#include "base/unicode_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

struct StageMargins {
    float x = 0;
    float y = 0;
};

// 4 % of the canvas's shorter side, as fractions across and down.
StageMargins stage_margins(float cw, float ch) {
    const float s = std::isnan(cw) ? ch : std::min(cw, ch);
    // On 1920 × 1080 the margin is 43.2 pixels both ways: 0.0225 across and 0.04 down.
    return {0.04f * s / cw, 0.04f * s / ch};
}

bool look_named(const std::vector<settings::StageLook>& looks, const std::string& name) {
    return std::any_of(looks.begin(), looks.end(), [&](const settings::StageLook& l) { return l.name == name; });
}

}  // namespace

show::NormRect box_into_corner(show::NormRect box, StageCorner corner, float cw, float ch) {
    const auto m = stage_margins(cw, ch);
    const bool right = corner == StageCorner::TopRight || corner == StageCorner::BottomRight;
    const bool bottom = corner == StageCorner::BottomLeft || corner == StageCorner::BottomRight;
    // A box too wide for its margin stays on the canvas: at width 1 the right corner gives
    // -0.0225, raised to 0.
    box.x = std::max(0.0f, right ? 1 - m.x - box.w : m.x);
    box.y = std::max(0.0f, bottom ? 1 - m.y - box.h : m.y);
    return box;
}

std::optional<StageCorner> box_corner_shown(const show::NormRect& box, float cw, float ch) {
    // A centre at exactly 0.5 counts as left, and likewise as top below.
    const bool right = box.x + box.w / 2 > 0.5f;
    const bool bottom = box.y + box.h / 2 > 0.5f;
    const auto corner = bottom ? (right ? StageCorner::BottomRight : StageCorner::BottomLeft)
                               : (right ? StageCorner::TopRight : StageCorner::TopLeft);
    const auto place = box_into_corner(box, corner, cw, ch);
    constexpr float within = 0.002f;
    if (std::abs(place.x - box.x) <= within && std::abs(place.y - box.y) <= within) return corner;
    return std::nullopt;
}

std::string new_look_name(const std::vector<settings::StageLook>& looks) {
    for (int n = 1; n <= 999; ++n) {
        auto name = fmt::format("Look {}", n);
        if (!look_named(looks, name)) return name;
    }
    return "Look";
}

StageEditorOutcome apply_stage_editor_requests(StageSettings s, const settings::LiveStage& edited,
                                               const StageEditorRequests& requests) {
    StageEditorOutcome out;
    // A plain edit is stored without setting stage_changed; that flag reports requests only.
    if (!(edited == s.stage)) s.stage = edited;
    // An index past the last look is ignored.
    if (requests.choose_look && *requests.choose_look < s.looks.size()) {
        const auto& look = s.looks[*requests.choose_look];
        s.stage = look.stage;
        if (look.host_pip != s.host_pip) {
            s.host_pip = look.host_pip;
            out.box_person_changed = true;
        }
        s.shown_look = look.name;
        out.stage_changed = true;
    }
    if (requests.host_in_box && *requests.host_in_box != s.host_pip) {
        s.host_pip = *requests.host_in_box;
        out.box_person_changed = true;
    }
    if (requests.new_look) {
        auto name = new_look_name(s.looks);
        // Saved after a chosen look and the box choice are applied, but before a picked graphic,
        // which reaches only the stage.
        s.looks.push_back({name, s.stage, s.host_pip});
        s.shown_look = std::move(name);
        out.stage_changed = true;
    }
    if (requests.look_name) {
        const std::string name(unicode_text::trim(*requests.look_name));
        // Blank names and names already taken, the look's own included, change nothing.
        if (!name.empty() && !look_named(s.looks, name)) {
            // Looks are matched by the old shown name, so that name is replaced only afterwards.
            for (auto& look : s.looks)
                if (look.name == s.shown_look) look.name = name;
            s.shown_look = name;
            out.save_now = true;
        }
    }
    if (requests.delete_look) {
        std::erase_if(s.looks, [&](const settings::StageLook& l) { return l.name == s.shown_look; });
        s.shown_look.clear();
        out.save_now = true;
    }
    if (requests.graphic) {
        s.stage.set_graphic(*requests.graphic);
        out.stage_changed = true;
    }
    return out;
}

}  // namespace app
