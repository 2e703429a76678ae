/*
 * Builds the card from the top down: the QR code fixes the width, and the size of "Join", the
 * name's size and the baselines follow from that width. The name is measured before the canvas
 * exists, because the card's height depends on whether it takes no line, one or two. Only then is
 * the white canvas allocated, the code copied in and the words drawn.
 */
#include "graphics/join_card.h"

#include "base/unicode_text.h"
#include "graphics/qr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

namespace join_card {

namespace {

constexpr std::uint32_t pixels_per_module = 12;

// Measuring and drawing both take their face from here, so a line that was measured to fit also
// fits when drawn.
banner::Words card_face(std::string text) {
    banner::Words words;
    words.text = std::move(text);
    words.face = "Arial";
    words.bold = true;
    words.color = {17, 17, 27};
    return words;
}

float width_at(const std::string& text, float pixel_size) { return banner::text_width(card_face(text), pixel_size); }

// Joins the words from `from` up to but not including `to` with single spaces.
std::string words_between(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += (i == from ? "" : " ") + words[i];
    return out;
}

struct NameLine {
    std::string text;
    float size = 0;
};

// No lines for a missing or blank name. A name on one line keeps its inner spacing, while one
// split in two has each run of white space reduced to one space.
std::vector<NameLine> name_lines(const std::optional<std::string>& show_name, float card_width) {
    if (!show_name) return {};
    const std::string name(unicode_text::trim(*show_name));
    if (name.empty()) return {};
    const float base = 0.08f * card_width, limit = 0.86f * card_width;
    // Shrinks in proportion to the overrun: on a card 348 wide the base is 27.84 and the limit
    // about 299, so a text measuring 598 gets half the base, about 13.9.
    auto fitted = [&](const std::string& text) {
        const float width = width_at(text, base);
        return width > limit ? limit * base / width : base;
    };
    const float one_line = fitted(name);
    std::vector<std::string> words;
    std::istringstream split(name);
    for (std::string word; split >> word;) words.push_back(word);
    // Two lines are tried only when one line would fall under 70% of the base size; both then
    // share the smaller fitted size, so they look alike and neither overruns.
    if (one_line < 0.7f * base && words.size() >= 2) {
        auto [first, second] = best_two_lines(words, base, card_face(""));
        const float size = std::min(fitted(first), fitted(second));
        return {{first, size}, {second, size}};
    }
    return {{name, one_line}};
}

}  // namespace

std::pair<std::string, std::string> best_two_lines(const std::vector<std::string>& words, float pixel_size,
                                                   const banner::Words& face) {
    auto width = [&](const std::string& text) {
        auto words_of_line = face;
        words_of_line.text = text;
        return banner::text_width(words_of_line, pixel_size);
    };
    std::pair<std::string, std::string> best;
    float best_cost = std::numeric_limits<float>::infinity();
    for (std::size_t cut = 1; cut < words.size(); ++cut) {
        auto first = words_between(words, 0, cut), second = words_between(words, cut, words.size());
        const float cost = std::max(width(first), width(second));
        // The strict comparison keeps the earliest of equal splits. The cost is measured before
        // the strings are moved away.
        if (cost < best_cost) best_cost = cost, best = {std::move(first), std::move(second)};
    }
    return best;
}

std::optional<banner::RgbaPicture> render(std::string_view link, const std::optional<std::string>& show_name) {
    auto code = qr::qr_image(link, pixels_per_module);
    if (!code) return std::nullopt;
    if (!banner::has_face(card_face("Join"))) return std::nullopt;
    const float w = static_cast<float>(code->width);
    const auto lines = name_lines(show_name, w);
    const float join_size = 0.14f * w;
    const float y0 = w + 0.9f * join_size;
    std::vector<float> baselines;
    float last = y0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Baselines, not line tops: at width 348 "Join" sits at about 391.8 and a full-size name
        // at 391.8 + 1.7 × 27.84, about 439.2, which makes the card 478 high.
        last = i == 0 ? y0 + 1.7f * lines[i].size : last + 1.25f * lines[i].size;
        baselines.push_back(last);
    }
    const double height = std::ceil(static_cast<double>(last) + 38.4);
    // A card taller than 32 bits can't be; one too large to hold in memory isn't drawn.
    if (height > 65536) return std::nullopt;

    banner::RgbaPicture card;
    card.width = code->width;
    card.height = static_cast<std::uint32_t>(height);
    // Every byte 255 is opaque white, so only the code and the words need drawing.
    card.rgba.assign(std::size_t(card.width) * card.height * 4, 255);
    for (std::uint32_t y = 0; y < code->height && y < card.height; ++y) {
        const auto* from = &code->rgba[std::size_t(y) * code->width * 4];
        auto* to = &card.rgba[std::size_t(y) * card.width * 4];
        for (std::uint32_t x = 0; x < code->width; ++x) {
            to[x * 4] = from[x * 4];
            to[x * 4 + 1] = from[x * 4 + 1];
            to[x * 4 + 2] = from[x * 4 + 2];
            to[x * 4 + 3] = 255;
        }
    }
    banner::draw_line_centered(card, card_face("Join"), join_size, w / 2, y0);
    for (std::size_t i = 0; i < lines.size(); ++i)
        banner::draw_line_centered(card, card_face(lines[i].text), lines[i].size, w / 2, baselines[i]);
    return card;
}

}  // namespace join_card
