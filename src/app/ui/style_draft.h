#pragma once
// The Style tab's model: a draft of one lower third's look (backing, opacity, corners, words and
// their style) edited beside a preview and put on the shot only by Apply. No ImGui here.
#include "app/show/show_model.h"
#include "show_records/banner_look.h"
#include "show_records/text_style.h"

#include <optional>
#include <string>

namespace app {

struct LowerThirdDraft {
    show::TitleStyle style;
    std::string words;
    std::optional<std::string> picture;  // a backing chosen in the Library and not yet applied
    ShotId shot_id;
    show::BannerLook look;
    bool awaiting_picture = false;
};

// The place of the lower third the Style tab shows: the Build selection when it is one lower third.
std::optional<std::pair<std::size_t, std::size_t>> style_subject(const ShowModel& model);
// The draft for the subject: kept while it belongs to that shot, made afresh otherwise.
LowerThirdDraft& draft_for(std::optional<LowerThirdDraft>& draft, const Shot& subject);
// The picture the tab shows: the draft's pick, else the shot's own backing.
std::string shown_style_picture(const LowerThirdDraft& draft, const Shot& subject);

// The preview's size: as wide as there is room (at most 520), as tall as the band's aspect on
// the canvas gives (6.25 when the band has no size), held between 20 and half its width.
struct StylePreviewSize {
    float width = 0;
    float height = 0;
    float aspect = 6.25f;
};
StylePreviewSize style_preview_size(const show::Placement& placement, float canvas_w, float canvas_h, float available);
// The corner radius in points and the backing's alpha (0 … 255) of the preview.
float style_corner_radius(const show::BannerLook& look, float height);
std::uint8_t style_alpha(const show::BannerLook& look);
// "square" below 0.01, "round" above 0.49, else "rounded".
const char* corners_word(float corners);

// Apply: the look, the style and the words (and a picked backing, crop reset) into the shot at
// the selection when it is still the draft's; answers the changed shot, or none.
std::optional<Shot> apply_style_draft(ShowModel& model, const LowerThirdDraft& draft);

}  // namespace app
