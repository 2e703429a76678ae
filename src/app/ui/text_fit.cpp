/*
 * Shortens texts until a caller-supplied measure says they fit, and formats cue numbers and paths
 * for display. The two eliding functions split the text into UTF-8 characters first, so a cut
 * never lands inside one, then try shorter and shorter candidates and return the first that fits.
 * When nothing fits they return the bare ellipsis, even if that is wider than the width.
 */
#include "app/ui/text_fit.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app {

namespace {

const std::string ellipsis = "…";

std::string join(const std::vector<std::string_view>& chars, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out.append(chars[i]);
    return out;
}

std::string trim_end(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

}  // namespace

TextMeasure measure_with(ImFont* font) {
    return [font](std::string_view text) {
        // With no font given, the current font is looked up at each measurement, not when the
        // function is made; a given font must outlive the returned function.
        ImFont* f = font ? font : ImGui::GetFont();
        return f->CalcTextSizeA(f->FontSize, 1e9f, 0.0f, text.data(), text.data() + text.size()).x;
    };
}

std::string elide_to_width(std::string_view text, float width, const TextMeasure& measure) {
    if (measure(text) <= width) return std::string(text);
    auto chars = utf8_chars(text);
    for (std::size_t n = chars.size(); n-- > 0;) {
        std::string candidate = join(chars, 0, n) + ellipsis;
        if (measure(candidate) <= width) return candidate;
    }
    return ellipsis;
}

std::string elide_middle_to_width(std::string_view text, float width, const TextMeasure& measure) {
    if (measure(text) <= width) return std::string(text);
    auto chars = utf8_chars(text);
    if (chars.empty()) return ellipsis;

    // The tail: " word" for a short last word, else the last four characters.
    std::size_t end = chars.size();
    if (end > 0 && chars[end - 1] == " ") --end;  // one trailing space is passed over
    std::size_t word_start = end;
    while (word_start > 0 && chars[word_start - 1] != " ") --word_start;
    std::size_t tail_start;
    std::string tail;
    std::size_t word_length = end - word_start;
    // "Camera left 2" has the one-character last word "2", so the tail is " 2" and a cut can read
    // "Camera… 2"; "recording.mp4" has no space, so its last four characters, ".mp4", are kept.
    if (word_start > 0 && word_length >= 1 && word_length <= 8) {
        tail_start = word_start - 1;
        tail = " " + join(chars, word_start, end);
    } else {
        tail_start = chars.size() >= 4 ? chars.size() - 4 : 0;
        tail = join(chars, tail_start, chars.size());
    }

    // At least one character has to stand before the ellipsis while one is dropped; with
    // tail_start 0 the subtraction would also wrap round.
    if (tail_start > 1) {
        for (std::size_t head = tail_start - 1; head >= 1; --head) {
            std::string candidate = fmt::format("{}{}{}", trim_end(join(chars, 0, head)), ellipsis, tail);
            if (measure(candidate) <= width) return candidate;
        }
    }
    // No head leaves room for the tail, so the tail is given up and only the start is kept.
    for (std::size_t n = chars.size() - 1; n >= 1; --n) {
        std::string candidate = trim_end(join(chars, 0, n)) + ellipsis;
        if (measure(candidate) <= width) return candidate;
    }
    return ellipsis;
}

std::string cue_numbers_label(const std::vector<std::uint64_t>& numbers) {
    if (numbers.empty()) return "";
    if (numbers.size() == 1) return fmt::format("Cue {}", numbers[0]);
    return fmt::format("Cues {}", fmt::join(numbers, ", "));
}

std::string display_path(const std::filesystem::path& path, bool mask, const std::optional<std::string>& home) {
    std::string full = path.string();
    if (!mask || !home || home->empty()) return full;
    std::filesystem::path home_path(*home);
    // Compared component by component, so with the home /home/op the path /home/op/a becomes ~/a,
    // while /home/operator/a stays as it is.
    auto p = path.begin();
    for (auto h = home_path.begin(); h != home_path.end(); ++h, ++p) {
        if (h->empty()) continue;  // a trailing separator
        if (p == path.end() || *p != *h) return full;
    }
    std::filesystem::path rest;
    for (; p != path.end(); ++p) rest /= *p;
    return fmt::format("~/{}", rest.string());
}

}  // namespace app
