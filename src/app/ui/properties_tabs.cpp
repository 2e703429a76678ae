/*
 * Decides which Properties tab a shot opens on, which tabs have something to offer it, and how the
 * five tab buttons are labelled and laid out. Nothing is drawn here and no state is kept: the
 * caller's PropertiesChoice is the one thing changed. Emptiness of the shot feeds the test of
 * whether a tab applies, which in turn decides the hover text.
 */
#include "app/ui/properties_tabs.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {
namespace {

// True for empty text too. Taking each byte as unsigned keeps the bytes of UTF-8 letters above the
// whitespace range, so they count as content.
bool blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

}  // namespace

const char* source_type_label(show::SourceType type) {
    using T = show::SourceType;
    switch (type) {
        case T::Video: return "Video";
        case T::Image: return "Image/Color";
        case T::Audio: return "Audio";
        case T::Camera: return "Camera";
        case T::ScreenCapture: return "Screen Capture";
        case T::NdiSource: return "NDI Source";
        case T::Title: return "Text/Title";
        case T::ScrollText: return "Scrolling Text";
        case T::SlideShow: return "Slide Show";
        case T::LowerThird: return "Lower Third";
        case T::BrowserSource: return "Guest / Web Page";
    }
    // Reached only by a value outside the enum, for instance one cast from a number.
    return "Video";
}

PropertiesTab first_tab(show::SourceType type) {
    if (type == show::SourceType::Video || type == show::SourceType::Image) return PropertiesTab::Look;
    if (type == show::SourceType::Audio) return PropertiesTab::Audio;
    return PropertiesTab::Source;
}

// Can be called at every draw: the tab the user picked stays while shot and type are the same.
// Changing a Video shot to Camera resets the choice to Source.
void choose_first_tab(PropertiesChoice& choice, const ShotId& shot, show::SourceType type) {
    if (choice.key && choice.key->first == shot && choice.key->second == type) return;
    choice.key = std::pair{shot, type};
    choice.tab = first_tab(type);
}

bool shot_is_empty(const show::ShotSettings& shot) {
    if (shot.source_type == show::SourceType::ScreenCapture) return false;
    // A solid colour is its own content: it has no file.
    if (shot.source_type == show::SourceType::Image && shot.image_mode == show::ImageMode::SolidColor) return false;
    // Either a source or words will do, but words made only of spaces and line ends count as none.
    if (shot.source_type == show::SourceType::LowerThird) return shot.source_ref.empty() && blank(shot.lower_third_text);
    return shot.source_ref.empty();
}

bool tab_applies(PropertiesTab tab, const show::ShotSettings& shot, bool private_obs_mode) {
    using T = show::SourceType;
    // Comes before the emptiness test, so an empty shot still has the tab where it can be given
    // content.
    if (tab == PropertiesTab::Source) return true;
    if (shot_is_empty(shot)) return false;
    const T t = shot.source_type;
    switch (tab) {
        case PropertiesTab::Look: return t != T::Audio;
        case PropertiesTab::Play: return t == T::Video || t == T::Image || t == T::Audio || t == T::LowerThird;
        case PropertiesTab::Audio:
            // A camera qualifies even without a microphone, as the tab then tells the user that
            // none is paired.
            return t == T::Video || t == T::Audio || t == T::Camera || t == T::NdiSource || t == T::BrowserSource;
        case PropertiesTab::Output: return !private_obs_mode;
        case PropertiesTab::Source: return true;
    }
    return false;
}

TabFace tab_face(PropertiesTab tab) {
    switch (tab) {
        case PropertiesTab::Source: return {"📂", "Source", "Name this source"};
        case PropertiesTab::Look: return {"📐", "Look", "Adjust and crop content"};
        case PropertiesTab::Play: return {"▶", "Play", "Set loop and advance"};
        case PropertiesTab::Audio: return {"🔊", "Audio", "Mix and monitor audio"};
        case PropertiesTab::Output: return {"📡", "Output", "Set output options"};
    }
    return {"📂", "Source", "Name this source"};
}

std::string tab_label(PropertiesTab tab) {
    const auto face = tab_face(tab);
    return fmt::format("{} {}", face.icon, face.name);
}

std::string tab_hover(PropertiesTab tab, const show::ShotSettings& shot, bool private_obs_mode) {
    const auto face = tab_face(tab);
    if (tab_applies(tab, shot, private_obs_mode)) return face.hover;
    return fmt::format("{} — nothing here for a {}", face.hover, source_type_label(shot.source_type));
}

// Five tabs have four gaps between them: 520 wide with a spacing of 5 gives (520 - 20) / 5 = 100
// each.
float tab_width(float available_width, float item_spacing) { return (available_width - 4 * item_spacing) / 5; }

// Equal widths on one line if every tab fits its share, otherwise several filled lines. With 300
// available, spacing 10 and 80 needed by each, the equal share is 52, so three tabs take the first
// line (260 used, about 93 each) and two the second (170 used, 145 each).
std::array<TabPlace, 5> tab_places(float available, float item_spacing, const std::array<float, 5>& needed) {
    std::array<TabPlace, 5> places{};
    const float equal = tab_width(available, item_spacing);
    if (std::all_of(needed.begin(), needed.end(), [&](float n) { return n <= equal; })) {
        for (auto& place : places) place.width = equal;
        return places;
    }
    // Lines of as many tabs as fit at their own widths (one at the least), each then filled.
    std::size_t first = 0;
    while (first < needed.size()) {
        // A line takes its first tab unchecked, so the loop moves on even when that tab is wider
        // than the space.
        std::size_t end = first + 1;
        float used = needed[first];
        while (end < needed.size() && used + item_spacing + needed[end] <= available) used += item_spacing + needed[end++];
        // Held at zero so that such a tab keeps its needed width instead of shrinking.
        const float share = std::max(0.0f, available - used) / static_cast<float>(end - first);
        for (std::size_t i = first; i < end; ++i) places[i].width = needed[i] + share;
        places[first].new_line = first > 0;
        first = end;
    }
    return places;
}

}  // namespace app
