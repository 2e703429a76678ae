/*
 * Builds and checks the file paths of separate recordings as text, asking the disk only which
 * names are taken. beside and unused_path both cut a path with split_file and put it back together
 * with joined, so an addition lands before the extension. name_problem and path_problem return a
 * message on refusal and nothing on success. No state is kept between calls.
 */
#include "iso_paths.h"

#include "obs_data.h"

#include <system_error>

namespace iso_paths {
namespace {

struct Split {
    std::string folder, stem, extension;  // the extension without its dot; empty: none
};

Split split_file(const std::string& path) {
    Split parts;
    auto separator = path.find_last_of("/\\");
    std::string file = path;
    if (separator != std::string::npos) {
        parts.folder = path.substr(0, separator + 1);
        file = path.substr(separator + 1);
    }
    // The dot is sought in the file name alone, so "/a.b/show" has no extension. A leading dot
    // belongs to the stem, and "a.tar.gz" splits into "a.tar" and "gz".
    auto dot = file.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        parts.stem = file;
    } else {
        parts.stem = file.substr(0, dot);
        parts.extension = file.substr(dot + 1);
    }
    return parts;
}

std::string joined(const Split& parts, const std::string& addition) {
    std::string out = parts.folder + parts.stem + addition;
    if (!parts.extension.empty()) out += "." + parts.extension;
    return out;
}

bool inside(const std::filesystem::path& path, const std::filesystem::path& root) {
    auto normal_root = root.lexically_normal();
    if (normal_root.empty() || !normal_root.is_absolute()) return false;
    // Compared by component, so "/Movies2/a" gives "../Movies2/a" and isn't inside "/Movies"; the
    // root itself gives "." and is refused too.
    auto relative = path.lexically_relative(normal_root);
    return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
}

}  // namespace

std::string beside(const std::string& recording_path, const std::string& name) {
    Split parts = split_file(obsdata::lossy_utf8(recording_path));
    return joined(parts, " " + name);
}

std::optional<std::string> name_problem(const std::string& name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > 100) return "the name '" + name.substr(0, 100) + "…' is longer than 100 bytes";
    if (name.find('\0') != std::string::npos) return std::string("the name holds a NUL byte");
    if (name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
        return "the name '" + name + "' isn't a plain file name (no \"/\", \"\\\" or \"..\")";
    return std::nullopt;
}

std::optional<std::string> path_problem(const std::string& path, const std::vector<std::filesystem::path>& roots) {
    if (path.find('\0') != std::string::npos) return std::string("the path holds a NUL byte");
    std::filesystem::path file(path);
    if (!file.is_absolute()) return "the path '" + path + "' isn't absolute";
    // inside looks at the first component of the relative path only: "/Movies/a/../../x" would
    // start with "a" there, so such a path has to be turned away here first.
    if (file.lexically_normal().string() != path) return "the path '" + path + "' isn't in normal form";
    for (const auto& root : roots)
        if (inside(file, root)) return std::nullopt;
    return "the path '" + path + "' is outside OBS's recording folder";
}

std::string unused_path(const std::string& path) {
    std::error_code ignored;
    // symlink_status doesn't follow links, so a link whose target is gone still counts as a taken
    // name.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) return path;
    Split parts = split_file(path);
    for (int number = 2;; ++number) {
        // The number is added to the first stem each time: with "show.mkv" and "show (2).mkv"
        // taken, the answer is "show (3).mkv".
        std::string candidate = joined(parts, " (" + std::to_string(number) + ")");
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ignored))) return candidate;
    }
}

}  // namespace iso_paths
