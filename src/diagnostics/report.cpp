/*
 * Joins facts about the machine, a caller's text, stored crash reports and the recent log into one
 * private text file. export_report drives the work: it makes sure the log folder exists, builds
 * the whole text in memory and writes it once at the end. machine_facts does the reading and hands
 * file contents to os_long_name and physical_cores, which work on text alone. Facts that can't be
 * read don't stop the report; they reach machine_block as "unknown", an empty optional or zero.
 */
#include "diagnostics/report.h"

#include "base/build_info.h"
#include "base/text_lines.h"
#include "base/time_stamp.h"
#include "diagnostics/crash_reports.h"
#include "diagnostics/log.h"
#include "diagnostics/panic.h"
#include "diagnostics/redact.h"
#include "platform/files.h"

#include <fmt/format.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cerrno>
#include <cstring>
#include <set>

namespace diagnostics {
namespace fs = std::filesystem;

// NAME="Debian" with VERSION_ID="12" gives "Debian 12", and an empty text gives "unknown unknown".
// When a key is repeated, its last line wins.
std::string os_long_name(std::string_view os_release_text) {
    std::string pretty, name, version;
    for (auto line : text_lines::split(os_release_text)) {
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        auto key = text_lines::trim(line.substr(0, eq));
        auto value = text_lines::trim(line.substr(eq + 1));
        // The size check keeps a lone quote mark from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (key == "PRETTY_NAME") pretty = value;
        else if (key == "NAME") name = value;
        else if (key == "VERSION_ID") version = value;
    }
    if (!pretty.empty()) return pretty;
    return (name.empty() ? "unknown" : name) + " " + (version.empty() ? "unknown" : version);
}

// Logical processors that share a core collapse into one set entry: four records with the pairs
// (0,0), (0,1), (0,0), (0,1) give 2.
std::optional<std::uint32_t> physical_cores(std::string_view cpuinfo_text) {
    std::set<std::pair<std::string, std::string>> cores;
    std::string physical_id, core_id;
    auto close_processor = [&] {
        // A record without a core id isn't counted. Clearing both ids afterwards keeps the next
        // record from inheriting them.
        if (!core_id.empty()) cores.emplace(physical_id, core_id);
        physical_id.clear();
        core_id.clear();
    };
    for (auto line : text_lines::split(cpuinfo_text)) {
        if (text_lines::trim(line).empty()) {
            close_processor();
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        auto key = text_lines::trim(line.substr(0, colon));
        auto value = std::string(text_lines::trim(line.substr(colon + 1)));
        if (key == "physical id") physical_id = value;
        else if (key == "core id") core_id = value;
    }
    // The last record may lack a blank line after it. If it had one, the ids are already empty and
    // this call adds nothing.
    close_processor();
    if (cores.empty()) return std::nullopt;
    return static_cast<std::uint32_t>(cores.size());
}

MachineFacts machine_facts() {
    MachineFacts facts;
    auto os_release = files::read("/etc/os-release");
    if (!os_release) os_release = files::read("/usr/lib/os-release");
    facts.os = os_long_name(os_release.value_or(""));
    struct utsname names{};
    facts.kernel = ::uname(&names) == 0 ? names.release : "unknown";
    facts.arch = build_info::arch;
    if (auto cpuinfo = files::read("/proc/cpuinfo")) facts.physical_cores = physical_cores(*cpuinfo);
    struct sysinfo memory{};
    // totalram counts units of mem_unit bytes, so it is widened before the product. On failure the
    // total stays 0 and prints as "0.0 GB".
    if (::sysinfo(&memory) == 0) facts.total_memory_bytes = static_cast<std::uint64_t>(memory.totalram) * memory.mem_unit;
    return facts;
}

std::string machine_block(const MachineFacts& facts) {
    auto block = fmt::format("os: {}\nkernel: {}\narch: {}\ncpu cores: {}\nram: {:.1f} GB", facts.os, facts.kernel,
                             facts.arch,
                             facts.physical_cores ? std::to_string(*facts.physical_cores) : std::string("unknown"),
                             static_cast<double>(facts.total_memory_bytes) / (1024.0 * 1024.0 * 1024.0));
    if (facts.quarantine) block += "\nobs cef quarantine: " + *facts.quarantine;
    return block;
}

korvane::Result<fs::path> export_report(std::string_view caller_text) {
    auto folder = log_dir();
    if (!folder) return korvane::fail("no config directory");
    if (!files::make_private_dirs(*folder)) return korvane::fail(std::strerror(errno));

    std::string text = fmt::format("Korvane diagnostic report\n{}\nexported {}\n\n{}\n\n{}\n", version_line(),
                                   time_stamp::utc_now(), machine_block(machine_facts()), redact(caller_text));
    // This counts all the files found, while the loop below asks for at most report_crash_reports
    // of them.
    auto reports = crash_report_files(*folder);
    text += fmt::format("\nstored crash reports: {}\n", reports.size());
    for (const auto& entry : crash_reports(report_crash_reports))
        text += fmt::format("\n===== {} =====\n{}\n", entry.file_name, entry.text);
    text += fmt::format("\n===== recent log (last {} lines) =====\n{}\n", report_log_lines, recent_log(report_log_lines));

    fs::path file = *folder / fmt::format("diagnostic-report-{}.txt", time_stamp::compact(time_stamp::Clock::now()));
    // Cleared so that a failed write which sets no errno gets the fallback text instead of an
    // older, unrelated error.
    errno = 0;
    if (!files::write_private(file, text)) return korvane::fail(errno ? std::strerror(errno) : "could not write the report");
    return file;
}

}  // namespace diagnostics
