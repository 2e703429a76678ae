#pragma once
// A throw-away folder for one test, removed afterwards, and scoped environment changes.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace test_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Sets (or unsets) environment variables for a scope and restores them afterwards.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const std::string& name, std::optional<std::string> value) { set(name, std::move(value)); }
    ~ScopedEnv();
    void set(const std::string& name, std::optional<std::string> value);

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// A home of its own for the test: HOME and the XDG folders point into a fresh TempDir.
class IsolatedHome {
public:
    IsolatedHome();
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
    ScopedEnv env_;
};

std::string read_file(const std::filesystem::path& file);
// The text's last `count` lines (all of it when it has fewer), for what a failure prints.
std::string last_lines(const std::string& text, std::size_t count);
void write_file(const std::filesystem::path& file, const std::string& content);

}  // namespace test_support
