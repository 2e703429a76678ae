#pragma once
// Paths compared as sequences of components: "/a/b/" is "/a/b", "a//b" is "a/b" and "a/./b" is
// "a/b" (a leading "." stays). Every match of a media file goes through here, never through text.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace library {

// The path's components as texts: "/" for the root, "." only when leading, ".." as it is;
// invalid UTF-8 is replaced by U+FFFD.
std::vector<std::string> components(const std::filesystem::path& path);
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);
// True when every component of `folder` leads `path` (the folder itself included).
bool starts_with_components(const std::filesystem::path& path, const std::filesystem::path& folder);

// The file's key below the folder: its remaining components joined with "/"; none for an empty
// folder, a path outside the folder or the folder itself.
std::optional<std::string> relative_key(const std::filesystem::path& folder, const std::filesystem::path& path);

// Full Unicode lower-casing of UTF-8 text (invalid bytes replaced by U+FFFD).
std::string lowercase(const std::string& text);

}  // namespace library
