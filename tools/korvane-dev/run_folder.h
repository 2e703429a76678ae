#pragma once
// A run's own folder in the temporary folder (its settings, its show file), removed at the end.
#include <stdlib.h>

#include <filesystem>
#include <string>

struct RunFolder {
    std::filesystem::path path;  // empty when it couldn't be made
    explicit RunFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~RunFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
};
