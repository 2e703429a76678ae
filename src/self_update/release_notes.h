#pragma once
// A release's notes shaped for the Check for Updates window: a title from a first line
// "Korvane 1.1.18 — …", the bullets of a first list, and the rest as paragraphs.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace update {

struct ReleaseNotes {
    std::optional<std::string> title;
    std::vector<std::string> bullets;
    std::string body;  // paragraphs joined with a blank line
    bool operator==(const ReleaseNotes&) const = default;
};

ReleaseNotes release_notes_text(std::string_view notes);

}  // namespace update
