#include "base/text_lines.h"
#include "platform.h"

#include "files.h"

#include <charconv>
#include <thread>

namespace platform {
namespace fs = std::filesystem;
namespace {

template <class F>
void for_each_line(std::string_view text, F&& f) {
    while (!text.empty()) {
        size_t nl = text.find('\n');
        f(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    }
}

const std::thread::id main_thread_id = std::this_thread::get_id();

}  // namespace

MemoryUse memory_use_from(std::string_view meminfo) {
    std::uint64_t total_kib = 0, available_kib = 0;
    for_each_line(meminfo, [&](std::string_view line) {
        auto read = [&](std::string_view key, std::uint64_t& out) {
            if (!line.starts_with(key)) return;
            auto value = text_lines::trim(line.substr(key.size()));
            std::from_chars(value.data(), value.data() + value.size(), out);
        };
        read("MemTotal:", total_kib);
        read("MemAvailable:", available_kib);
    });
    std::uint64_t used_kib = total_kib > available_kib ? total_kib - available_kib : 0;
    return {used_kib / 1024, total_kib / 1024};
}

MemoryUse memory_use() { return memory_use_from(files::read("/proc/meminfo").value_or("")); }

std::optional<std::uint32_t> os_major_version_from(std::string_view os_release) {
    std::optional<std::uint32_t> result;
    for_each_line(os_release, [&](std::string_view line) {
        if (!line.starts_with("VERSION_ID=")) return;
        auto value = text_lines::trim(line.substr(11));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
            value = value.substr(1, value.size() - 2);
        value = value.substr(0, value.find('.'));
        if (!value.empty() && value.front() == '+') value.remove_prefix(1);
        std::uint32_t major = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), major);
        if (ec == std::errc{} && end == value.data() + value.size() && !value.empty()) result = major;
    });
    return result;
}

std::optional<std::uint32_t> os_major_version() {
    auto text = files::read("/etc/os-release");
    if (!text) text = files::read("/usr/lib/os-release");
    return text ? os_major_version_from(*text) : std::nullopt;
}

bool route_quit_to_close() { return std::this_thread::get_id() == main_thread_id; }

bool is_obs_process_name(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower == "obs" || lower == "obs64" || lower == "obs32" || lower == "obs studio" ||
           lower == "obs-browser-page";
}

std::optional<std::string> process_app_name(const ProcessEntry& process) {
    if (!process.exe_path) return std::nullopt;
    const std::string& exe = *process.exe_path;
    for (std::string_view system : {"/System/", "/usr/libexec/", "/usr/sbin/", "/sbin/", "/Library/Apple/"})
        if (exe.starts_with(system)) return std::nullopt;
    if (auto bundle = exe.find(".app/"); bundle != std::string::npos) {
        std::string before = exe.substr(0, bundle);
        return before.substr(before.rfind('/') == std::string::npos ? 0 : before.rfind('/') + 1);
    }
    return process.name;
}

void show_process_ids(const std::vector<ProcessEntry>& processes, std::uint32_t own_pid,
                      const std::map<std::uint32_t, std::optional<std::string>>& app_names,
                      std::set<std::uint32_t>& out) {
    for (const auto& process : processes) {
        auto name = app_names.find(process.pid);
        bool obs = name != app_names.end() && name->second && is_obs_process_name(*name->second);
        if (process.pid == own_pid || obs) out.insert(process.pid);
    }
}

namespace {

// A process's folder in /proc is named by its id alone.
std::optional<std::uint32_t> pid_of(const fs::directory_entry& entry) {
    const std::string pid_text = entry.path().filename().string();
    std::uint32_t pid = 0;
    auto [p, err] = std::from_chars(pid_text.data(), pid_text.data() + pid_text.size(), pid);
    if (err != std::errc{} || p != pid_text.data() + pid_text.size()) return std::nullopt;
    return pid;
}

}  // namespace

std::size_t count_processes() {
    std::size_t count = 0;
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec))
        if (pid_of(*it)) ++count;
    return count;
}

std::vector<ProcessEntry> list_processes() {
    std::vector<ProcessEntry> processes;
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const auto pid = pid_of(*it);
        if (!pid) continue;
        ProcessEntry entry{.pid = *pid};
        entry.name = std::string(text_lines::trim(files::read(it->path() / "comm").value_or("")));
        std::error_code link_error;
        auto exe = fs::read_symlink(it->path() / "exe", link_error);
        if (!link_error) entry.exe_path = exe.string();
        processes.push_back(std::move(entry));
    }
    return processes;
}

}  // namespace platform
