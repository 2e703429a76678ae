#pragma once
// Whether the show's content differs from its saved text, told without writing the show out each
// frame: the answer is kept with a copy of what the text is made from, and made again (the text
// written and compared) only when the live show no longer equals that copy or the saved text was
// replaced. A show edited back to its saved form so still counts as unchanged. The show's rows,
// groups and cues are compared with the copy only when the model's revision moved since.
#include "app/show/rundown.h"
#include "show_records/live/layers.h"
#include "show_records/live/layout_group.h"
#include "base/uuid.h"
#include "show_records/color.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

class ShowModel;

// What the show's normalised text is made from, as references into the live App.
struct ContentSources {
    const ShowModel& show;  // its rows, groups and cues, at its revision
    const std::optional<std::size_t>& layout;
    const std::vector<korvane::Uuid>& destinations;
    const std::optional<show::Rgb>& portrait_background;
    std::optional<std::filesystem::path> media_folder;
    std::optional<std::string> show_path = {};  // the recovery snapshot's path of the show
};

// A text as last saved or opened, numbered each time it is replaced so an answer made against it
// knows when it is out of date. It may be given as a way to write it: a show just opened or saved
// is usually not edited before the next one, so its text is written only when first asked for.
class SavedText {
public:
    SavedText& operator=(std::optional<std::string> text) {
        text_ = std::move(text);
        write_ = nullptr;
        ++generation_;
        return *this;
    }
    void assign_later(std::function<std::string()> write) {
        text_.reset();
        write_ = std::move(write);
        ++generation_;
    }
    const std::optional<std::string>& text() const {
        if (write_) text_ = std::exchange(write_, nullptr)();
        return text_;
    }
    std::uint64_t generation() const { return generation_; }

private:
    mutable std::optional<std::string> text_;
    mutable std::function<std::string()> write_;
    std::uint64_t generation_ = 0;
};

// The show's rows, groups and cues as a content check keeps them: shared, so that a copy made
// for another use (the saved text's, written later) serves it too.
struct KeptRows {
    std::vector<Layer> layers;
    std::vector<LayoutGroup> layout_groups;
    std::vector<Rundown> rundowns;
};

class ContentCheck {
public:
    // The answer kept for these sources against the saved text of this generation, if any.
    std::optional<bool> kept_answer(const ContentSources& now, std::uint64_t saved_generation) const;
    // Keeps an answer made for these sources (copied) against that saved text.
    void keep(const ContentSources& now, std::uint64_t saved_generation, bool answer);
    // The same with the show's rows, groups and cues as `rows` holds them: a copy of them equal
    // to the show's now, which is kept in place of a copy of its own.
    void keep(const ContentSources& now, std::shared_ptr<const KeptRows> rows, std::uint64_t saved_generation,
              bool answer);
    void forget() { kept_.reset(); }
    // The show's rows, groups and cues as kept: the copy kept already while it equals them, else a new one.
    std::shared_ptr<const KeptRows> rows_of(const ShowModel& show) const;

private:
    struct Kept {
        std::shared_ptr<const KeptRows> rows;
        // The show's revision the rows above were last seen equal at.
        mutable std::uint64_t revision = 0;
        std::optional<std::size_t> layout;
        std::vector<korvane::Uuid> destinations;
        std::optional<show::Rgb> portrait_background;
        std::optional<std::filesystem::path> media_folder;
        std::optional<std::string> show_path;
        std::uint64_t saved_generation = 0;
        bool answer = false;
    };
    std::optional<Kept> kept_;
};

}  // namespace app
