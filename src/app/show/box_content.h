#pragma once
// What content a box's shot may take and putting it in: the content rules, a media file put into
// a box, a name band for the person in a box, placeholder titles, and the box still left empty.
#include "app/show/show_model.h"
#include "media/media_kind.h"
#include "show_records/text_style.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace app {

// Why the shot at (row, index) cannot take content of this kind; none when it can or when the
// place names no shot.
std::optional<std::string> box_content_refusal(std::span<const Layer> layers, std::size_t row, std::size_t index,
                                               media::MediaKind kind);

// A band look a name band may be made with: its box within the person's box, its picture and
// its text style.
struct BandLook {
    std::array<float, 4> band{0.0f, 0.78f, 1.0f, 0.22f};
    std::filesystem::path picture;
    show::TitleStyle style = show::TitleStyle::default_style();
    std::optional<show::BannerLook> banner;  // the band's backing, when a saved layout keeps one
};

// Puts a media file into the box's shot: a picture into the shot itself, a video as a new video
// shot in the box's place; sound and words are refused as the content rules say.
void assign_box_content(ShowModel& model, std::optional<ShotId> focused, std::size_t row, std::size_t index,
                        const std::filesystem::path& path);
// Gives the shot a name band, as a new part of the selected row group.
void add_part_with_shot(ShowModel& model, std::size_t row, std::size_t index, const std::optional<BandLook>& look);
// A placeholder title with these words on the row.
void add_placeholder_title(ShowModel& model, std::size_t row, const std::string& text);

// A layout's box that still shows its grey "+ {}" editing picture, waiting to be told what goes in it.
bool is_empty_layout_box(const Shot& shot);

// A group holds at most this many parts of its own.
inline constexpr std::size_t max_group_parts = 20;

}  // namespace app
