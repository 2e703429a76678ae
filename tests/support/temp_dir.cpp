/*
 * Makes temporary folders and changes environment variables, both undone by destructors, and reads
 * and writes whole files. IsolatedHome joins the two. Its folder member is declared before its
 * environment member, so on destruction the variables get their old values back before the folder
 * they pointed into is deleted.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test_support {
namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "korvane-test-XXXXXX").string();
    // mkdtemp replaces the six X's inside the buffer, so the pattern is the folder's real name
    // only after the call.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void ScopedEnv::set(const std::string& name, std::optional<std::string> value) {
    // Only the first change of a name saves its value: going from 1 to 2 to 3 still restores 1. A
    // variable that didn't exist is saved as nullopt and gets unset again.
    if (!saved_.contains(name)) {
        const char* old = std::getenv(name.c_str());
        saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) ::setenv(name.c_str(), value->c_str(), 1);
    else ::unsetenv(name.c_str());
}

ScopedEnv::~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
}

IsolatedHome::IsolatedHome() {
    env_.set("HOME", dir_.path().string());
    env_.set("XDG_DATA_HOME", (dir_.path() / ".local/share").string());
    env_.set("XDG_CACHE_HOME", (dir_.path() / ".cache").string());
    env_.set("XDG_CONFIG_HOME", (dir_.path() / ".config").string());
    env_.set("XDG_STATE_HOME", (dir_.path() / ".local/state").string());
    env_.set("KORVANE_LOG_DIR", std::nullopt);
    // The runtime folder too: the video feeds' rings live there, and test programs running side
    // by side must not see each other's OBS pictures.
    const auto runtime = dir_.path() / "run";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    env_.set("XDG_RUNTIME_DIR", runtime.string());
}

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string last_lines(const std::string& text, std::size_t count) {
    std::size_t at = text.size();
    while (count-- > 0 && at > 0) {
        // Each round steps back over one newline, and the result keeps the one it stops at:
        // "a\nb\nc" with count 1 gives "\nc".
        const auto newline = text.rfind('\n', at - 1);
        if (newline == std::string::npos) return text;
        at = newline;
    }
    return text.substr(at);
}

void write_file(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

}  // namespace test_support
