/*
 * Builds the standard key pages from the deck's key count and puts actions into words.
 * deck_columns gives the grid width that both default_layout and layout_lines rely on, so
 * positions and printed rows agree. short_name and action_label each visit the action's variant,
 * one for compact listings and one for the operator, and action_choices lists the actions on
 * offer.
 */
#include "streamdeck/deck_layout.h"

#include <fmt/format.h>

#include <algorithm>

namespace streamdeck {

namespace {

using A = DeckAction;

DeckAction act(auto value) { return DeckAction{value}; }

}  // namespace

// The result is never 0, which the division in default_layout and the modulo in layout_lines need.
std::uint8_t deck_columns(std::uint8_t keys) {
    switch (keys) {
    case 6: return 3;
    case 8: return 4;
    case 32: return 8;
    default: return 5;
    }
}

DeckPages default_layout(std::uint8_t keys) {
    const std::size_t n = keys;
    // One page without keys, not an empty list of pages. Decks of one or two keys also get a
    // single page, since there is no room for a Page key.
    if (n == 0) return {{}};
    if (n == 1) return {{act(A::Take{})}};
    if (n == 2) return {{act(A::Cue{}), act(A::Take{})}};
    const std::size_t columns = deck_columns(keys);
    const std::size_t rows = n / columns;
    // A default-constructed action holds Nothing, the variant's first alternative, so a key that
    // is not assigned below does nothing.
    DeckPages pages(2, std::vector<DeckAction>(n));
    for (auto& page : pages) {
        // Take and Page sit on the last two keys of both pages, so they stay in place when the
        // page changes. The assignments below have to keep clear of them.
        page[n - 1] = act(A::Take{});
        page[n - 2] = act(A::Page{});
    }
    auto& first = pages[0];
    auto& second = pages[1];
    // At least three rows are needed, as rows - 2 is unsigned and would wrap below two. With 15
    // keys, 0-4 are cues, 5-7 Context, 8 CuesBack, 9 CuesOn, 10-12 Stream, Record and Replay, 13
    // Page and 14 Take.
    if (n != 6 && n != 8 && rows >= 3) {
        for (std::size_t k = 0; k < (rows - 2) * columns; ++k) first[k] = act(A::Cue{});
        const std::size_t shows = (rows - 2) * columns;
        // Eight columns hold all six Show keys beside CuesBack and CuesOn: they take keys 16-21,
        // and the two cue keys 22 and 23. Five columns leave room for three Context keys.
        if (n == 32)
            for (std::uint8_t i = 0; i < 6; ++i) first[shows + i] = act(A::Show{i});
        else
            for (std::uint8_t i = 0; i < 3; ++i) first[shows + i] = act(A::Context{i});
        first[shows + columns - 2] = act(A::CuesBack{});
        first[shows + columns - 1] = act(A::CuesOn{});
        const std::size_t last_row = (rows - 1) * columns;
        first[last_row] = act(A::Stream{});
        first[last_row + 1] = act(A::Record{});
        first[last_row + 2] = act(A::Replay{});
        second[0] = act(A::LiveGuests{});
        for (std::uint8_t i = 0; i < 4; ++i) second[1 + i] = act(A::Guest{i});
        second[columns] = act(A::Admit{});
        return pages;
    }
    // Small decks fill the first page with cues up to the last three keys: six keys give three
    // cues, then CuesOn, Page and Take.
    for (std::size_t k = 0; k + 3 < n; ++k) first[k] = act(A::Cue{});
    first[n - 3] = act(A::CuesOn{});
    // The second bound protects the Page key on tiny decks: with three keys only key 0 gets a
    // Context.
    for (std::uint8_t i = 0; i < 3 && i < n - 2; ++i) second[i] = act(A::Context{i});
    return pages;
}

// Arguments are printed as stored, counted from 0 and not limited. The last branch catches
// whatever is left, so a new alternative without a branch of its own would read as Admit.
std::string short_name(const DeckAction& action) {
    return std::visit(
        [](const auto& a) -> std::string {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, A::Nothing>) return "Nothing";
            else if constexpr (std::is_same_v<T, A::Cue>) return "Cue";
            else if constexpr (std::is_same_v<T, A::Show>) return fmt::format("Show {}", a.key);
            else if constexpr (std::is_same_v<T, A::Context>) return fmt::format("Ctx {}", a.slot);
            else if constexpr (std::is_same_v<T, A::Take>) return "Take";
            else if constexpr (std::is_same_v<T, A::CuesBack>) return "CuesBack";
            else if constexpr (std::is_same_v<T, A::CuesOn>) return "CuesOn";
            else if constexpr (std::is_same_v<T, A::Page>) return "Page";
            else if constexpr (std::is_same_v<T, A::Stream>) return "Stream";
            else if constexpr (std::is_same_v<T, A::Record>) return "Record";
            else if constexpr (std::is_same_v<T, A::Replay>) return "Replay";
            else if constexpr (std::is_same_v<T, A::LiveGuests>) return "LiveGuests";
            else if constexpr (std::is_same_v<T, A::Guest>) return fmt::format("Guest {}", a.place);
            else return "Admit";
        },
        action.value);
}

// Arguments beyond the known range take the last text, which keeps the array lookups in bounds.
// Guest places are shown from 1, so place 0 reads "Live guest 1". As in short_name, a new
// alternative needs its own branch before the final else.
std::string action_label(const DeckAction& action) {
    static constexpr const char* shows[] = {"Swap (always there)", "Roll / Hold (always there)",
                                            "Reset (always there)", "Previous slide (always there)",
                                            "Next slide (always there)", "Slides: Auto / Manual (always there)"};
    static constexpr const char* contexts[] = {"What the cue has: 1st key", "What the cue has: 2nd key",
                                               "What the cue has: 3rd key"};
    return std::visit(
        [](const auto& a) -> std::string {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, A::Nothing>) return "Nothing";
            else if constexpr (std::is_same_v<T, A::Cue>) return "A cue (follows the show)";
            else if constexpr (std::is_same_v<T, A::Show>) return shows[std::min<std::uint8_t>(a.key, 5)];
            else if constexpr (std::is_same_v<T, A::Context>) return contexts[std::min<std::uint8_t>(a.slot, 2)];
            else if constexpr (std::is_same_v<T, A::Take>) return "TAKE";
            else if constexpr (std::is_same_v<T, A::CuesBack>) return "Cues: the row before";
            else if constexpr (std::is_same_v<T, A::CuesOn>) return "Cues: the next row";
            else if constexpr (std::is_same_v<T, A::Page>) return "Next page of keys";
            else if constexpr (std::is_same_v<T, A::Stream>) return "Stream: start, stop";
            else if constexpr (std::is_same_v<T, A::Record>) return "Record: start, stop";
            else if constexpr (std::is_same_v<T, A::Replay>) return "Replay: start, save";
            else if constexpr (std::is_same_v<T, A::LiveGuests>) return "Live guests: open, close";
            else if constexpr (std::is_same_v<T, A::Guest>) return fmt::format("Live guest {}", std::min<std::uint8_t>(a.place, 3) + 1);
            else return "Admit the next guest waiting";
        },
        action.value);
}

// Built once on the first call, and the reference stays valid for the rest of the program. The
// groups add up to 6 + 3 + 6 + 4 + 4 + 1 = 24.
const std::vector<DeckAction>& action_choices() {
    static const std::vector<DeckAction> choices = [] {
        std::vector<DeckAction> out = {act(A::Nothing{}), act(A::Cue{}),    act(A::Take{}),
                                       act(A::CuesBack{}), act(A::CuesOn{}), act(A::Page{})};
        for (std::uint8_t i = 0; i < 3; ++i) out.push_back(act(A::Context{i}));
        for (std::uint8_t i = 0; i < 6; ++i) out.push_back(act(A::Show{i}));
        for (auto a : {act(A::Stream{}), act(A::Record{}), act(A::Replay{}), act(A::LiveGuests{})}) out.push_back(a);
        for (std::uint8_t i = 0; i < 4; ++i) out.push_back(act(A::Guest{i}));
        out.push_back(act(A::Admit{}));
        return out;
    }();
    return choices;
}

std::vector<std::string> layout_lines(const DeckPages& pages, std::uint8_t keys) {
    const std::size_t columns = deck_columns(keys);
    std::vector<std::string> lines;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        std::string line = fmt::format("page {}:", p + 1);
        for (std::size_t k = 0; k < pages[p].size(); ++k) {
            // The row break is tested on the key index, so with three columns it falls before keys
            // 3, 6 and so on. A page without keys prints only its heading.
            line += k == 0 ? " " : (k % columns == 0 ? " / " : ", ");
            line += short_name(pages[p][k]);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::size_t cue_keys(const std::vector<DeckAction>& page) {
    std::size_t count = 0;
    for (const auto& key : page) count += std::holds_alternative<A::Cue>(key.value);
    return count;
}

}  // namespace streamdeck
