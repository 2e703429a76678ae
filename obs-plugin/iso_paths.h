#pragma once
// Where a separate (ISO) recording may write: its file lies beside OBS's recording and takes
// that file's name with the ISO's name added; a name is one path component, a given path must
// lie inside an allowed folder, and an existing file is never overwritten.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace iso_paths {

// "/Movies/show.mkv" and "Cam 1" -> "/Movies/show Cam 1.mkv" (no extension: no dot).
std::string beside(const std::string& recording_path, const std::string& name);
// Why `name` can't be a file name part, or none: "/", "\", "..", NUL, empty or over 100 bytes.
std::optional<std::string> name_problem(const std::string& name);
// Why `path` can't be written to, or none: relative, not normal, or outside every folder of `roots`.
std::optional<std::string> path_problem(const std::string& path, const std::vector<std::filesystem::path>& roots);
// `path`, or the first of "stem (2).ext", "stem (3).ext", … that doesn't exist yet.
std::string unused_path(const std::string& path);

}  // namespace iso_paths
