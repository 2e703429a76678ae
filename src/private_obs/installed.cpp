/*
 * Decides which OBS program Korvane runs and keeps a JSON record of it. ensure_installed_record
 * reads the stored record, compares a system program with it by path, size and digest, and writes
 * a fresh one when they disagree; installed_state then sets the outcome against the pinned build.
 * Most failures on the way fall back to the record already held instead of stopping the caller.
 * The state shared between calls is the last digest, kept under a mutex in program_sha256, and the
 * record on disk.
 */
#include "private_obs/installed.h"

#include "platform/files.h"
#include "private_obs/discovery.h"
#include "private_obs/folders.h"
#include "private_obs/obs_log.h"
#include "self_update/download.h"

#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

namespace private_obs {
namespace {

// Follows links, so a link to a program counts as a file; a missing path or an error gives false
// and nothing is thrown.
bool is_file(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// What identifies one version of a program file without reading it: a replaced or rewritten
// file has another inode, size, or modification or change time.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    // The change time matters beside the modification time: a tool can set the latter back after
    // rewriting a file in place, but doing so moves the former.
    timespec modified{}, changed{};
    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

// stat follows links, so the stamp is that of the program a link points to, and a link aimed at
// another program gives another stamp.
std::optional<FileStamp> stamp_of(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// The program's digest, read again only when its stamp changed: each connect asks it, and
// reading the whole program took a good part of the time before OBS was launched.
korvane::Result<std::string> program_sha256(const fs::path& program) {
    struct Known {
        std::string path;
        FileStamp stamp;
        std::string digest;
    };
    static std::mutex mutex;
    static std::optional<Known> known;
    // Taken before the file is read, so that a second stamp after the read can show whether the
    // content stayed the same meanwhile.
    const auto before = stamp_of(program);
    {
        // Held for the lookup alone, not while the file is read: two callers may then both compute
        // the digest, and the later store stands.
        std::lock_guard lock(mutex);
        if (before && known && known->path == program.string() && known->stamp == *before) return known->digest;
    }
    auto digest = self_update::file_sha256(program);
    // A file changed while it was read keeps no digest: the next ask reads it again.
    if (!digest || !before || stamp_of(program) != before) return digest;
    std::lock_guard lock(mutex);
    // One entry is kept, so asking about another path replaces it.
    known = Known{program.string(), *before, *digest};
    return digest;
}

}  // namespace

// A chosen location that is relative, missing, a folder or not executable is passed over without
// an error. The default comes back unchecked, so the caller still has to test that it exists.
fs::path system_obs_path(const std::optional<std::string>& chosen_location) {
    if (chosen_location && !chosen_location->empty()) {
        fs::path chosen(*chosen_location);
        if (chosen.is_absolute() && is_file(chosen) && ::access(chosen.c_str(), X_OK) == 0) return chosen;
    }
    return default_system_obs;
}

// For a pinned build `file` names the release file, not a path on this computer, so its program
// has to come from the pinned install's own location.
std::optional<fs::path> executable_for(const Build& record) {
    if (record.platform == system_platform) return fs::path(record.file);
    return pinned_executable_path();
}

std::optional<Build> read_installed() {
    auto path = installed_record_path();
    if (!path) return std::nullopt;
    auto text = files::read(*path);
    if (!text) return std::nullopt;
    auto record = build_from_json(*text);
    if (!record) return std::nullopt;
    auto program = executable_for(*record);
    // A record whose program has since been removed counts as no record, which lets
    // ensure_installed_record write a new one.
    if (!program || !is_file(*program)) return std::nullopt;
    return *record;
}

korvane::Result<void> write_installed(const Build& record) {
    auto path = installed_record_path();
    if (!path) return korvane::fail(no_data_folder_text());
    // The message is made from errno, so no other call may come between the failed folder creation
    // and error_text.
    if (!files::make_private_dirs(path->parent_path()))
        return korvane::fail("Couldn't record the install: " + error_text(errno));
    auto written = files::replace(*path, build_to_json(record));
    if (!written) return korvane::fail("Couldn't record the install: " + written.error());
    return {};
}

std::optional<Build> ensure_installed_record(const fs::path& system_obs) {
    auto record = read_installed();
    // A pinned install wins over the system's OBS; `system_obs` isn't even looked at then.
    if (record && record->platform != system_platform) return record;
    // The record returned here, and on the failures below, may be empty or may name another system
    // program that still exists.
    if (!is_file(system_obs)) return record;
    std::error_code ec;
    auto size = fs::file_size(system_obs, ec);
    if (ec) return record;
    auto digest = program_sha256(system_obs);
    if (!digest) return record;
    // The path counts too: the same program at a new place gets a new record. The version is asked
    // only after this test, so an unchanged program isn't asked for it again.
    if (record && record->file == system_obs.string() && record->size == size && record->sha256 == *digest)
        return record;
    auto version = obs_app_version(system_obs);
    if (!version) return record;
    auto triple = parse_version(*version);
    // The version is stored as three plain numbers joined by dots, the form version_triple reads
    // back.
    Build fresh{.obs = std::to_string(triple[0]) + "." + std::to_string(triple[1]) + "." + std::to_string(triple[2]),
                .platform = std::string(system_platform),
                .file = system_obs.string(),
                .size = size,
                .sha256 = *digest};
    // A fresh record is handed out only once it is on disk; when writing fails the caller gets
    // none, even if an older record was read above.
    if (auto written = write_installed(fresh); !written) {
        log("couldn't record the system's OBS: " + written.error());
        return std::nullopt;
    }
    log("uses the system's OBS " + fresh.obs + " at " + fresh.file);
    return fresh;
}

InstalledState installed_state(const std::optional<Build>& pinned, const std::optional<Build>& installed) {
    // Both branches are wrapped in InstalledState because a conditional expression needs one
    // common type.
    if (!pinned) return installed ? InstalledState(UpToDate{*installed}) : InstalledState(NoBuild{});
    if (!installed) return NotInstalled{*pinned};
    // Equal digests are enough: two records with different version texts but one digest still give
    // UpToDate.
    if (installed->sha256 == pinned->sha256) return UpToDate{*installed};
    return Differs{*installed, *pinned};
}

InstalledState installed_state(const fs::path& system_obs) {
    return installed_state(pinned_build(), ensure_installed_record(system_obs));
}

}  // namespace private_obs
