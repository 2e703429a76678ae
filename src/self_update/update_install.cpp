/*
 * Takes a release from its address to a started program, in steps that each rest on the one
 * before. install finds the PREFIX, downloads, compares digest and signature, and has
 * stage_archive unpack the version into its own folder. apply_staged then switches the `current`
 * link and answers a path, which ask_restart can hold until restart_if_asked replaces the process.
 * That path is the one thing kept in memory between calls; the other state is on disk, in the work
 * folder, PREFIX and ~/.local/bin.
 */
#include "self_update/update_install.h"

#include "archive/safe_unzip.h"
#include "diagnostics/log.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "process/child_process.h"
#include "self_update/download.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

namespace self_update {
namespace {

constexpr const char* refused_text = "This download isn't signed by Korvane's developer. Nothing was installed.";

std::string update_errno_text(int error_number) { return std::error_code(error_number, std::generic_category()).message(); }

// Removes single files and links as well as folders; a link goes itself, not what it leads to. A
// missing path is no error.
void remove_tree_quietly(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

// Whether Debian's package database names the file as part of a package.
bool owned_by_package(const fs::path& program) {
    // dpkg -S exits with 0 when a package holds the path. No dpkg, or no exit within ten seconds,
    // counts as not owned.
    auto pid = process::spawn({.argv = {"dpkg", "-S", program.string()}, .quiet = true, .stdin_null = true});
    if (!pid) return false;
    const auto status = process::wait_for(*pid, std::chrono::seconds(10));
    return status && *status == 0;
}

std::string unzip_failure_text(const archive::UnzipFailure& failure) {
    using K = archive::UnzipFailure::Kind;
    switch (failure.kind) {
        case K::Open: return "Couldn't open the update: " + failure.detail;
        case K::Read: return "Couldn't read the update: " + failure.detail;
        case K::Outside: return "The update has an entry outside its folder (" + failure.detail + "). Nothing was installed.";
        case K::NotAFile: return "The update holds something that isn't a file (" + failure.detail + "). Nothing was installed.";
        case K::Write: return "Couldn't unpack the update: " + failure.detail;
    }
    return failure.detail;
}

// The slot shared by ask_restart, which fills it, and restart_if_asked, which reads it; empty
// until an update asks for a restart.
std::optional<fs::path>& restart_program() {
    static std::optional<fs::path> program;
    return program;
}

}  // namespace

korvane::Result<fs::path> work_dir() {
    auto caches = paths::cache_dir();
    if (!caches) return korvane::fail("No cache folder.");
    return *caches / "Korvane" / "update";
}

void clear_work_dir() {
    if (auto folder = work_dir()) remove_tree_quietly(*folder);
}

korvane::Result<fs::path> probe_install_place(const fs::path& program) {
    std::optional<fs::path> prefix;
    // Climbs from the program's folder to the root, which has no relative path and ends the loop.
    // For /opt/k/versions/1.2/bin/korvane it passes bin and 1.2, stops at versions and, if
    // /opt/k/current is a link, takes /opt/k as the prefix.
    for (fs::path at = program.parent_path(); at.has_relative_path(); at = at.parent_path()) {
        std::error_code ec;
        if (at.filename() == "versions" && fs::is_symlink(at.parent_path() / "current", ec)) {
            prefix = at.parent_path();
            break;
        }
    }
    // Paths under /usr/, /usr/local included, are refused without asking dpkg. dpkg is asked only
    // once a prefix is found, so a development build elsewhere starts no child process.
    const bool system_place = program.string().starts_with("/usr/");
    if (system_place || (prefix && owned_by_package(program)))
        return korvane::fail("Korvane is installed by the system's package manager: update it there.");
    if (!prefix) return korvane::fail("This copy of Korvane isn't an installed app (a development build).");
    // Creating a file tests what staging will need, a read-only file system included, which
    // permission bits alone wouldn't show. With O_NOFOLLOW a link already lying under that name
    // makes the open fail instead of having its target emptied.
    const fs::path probe = *prefix / "versions" / ".korvane-update-probe";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return korvane::fail("This account can't replace apps in " + (*prefix / "versions").string() + ".");
    ::close(fd);
    ::unlink(probe.c_str());
    return *prefix;
}

korvane::Result<fs::path> probe_install_place() {
    std::error_code ec;
    // The kernel gives the program's path with links resolved, so it runs through
    // versions/<version> even when Korvane was started through `current`, and the climb can find
    // the prefix.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return korvane::fail("Couldn't find Korvane itself: " + ec.message());
    return probe_install_place(program);
}

std::string download_file_name(const std::string& url) {
    std::string tail = url.substr(url.find_last_of('/') == std::string::npos ? 0 : url.find_last_of('/') + 1);
    tail = tail.substr(0, tail.find_first_of("?#"));
    // These names would stand for the work folder itself or the folder above it, and install both
    // writes to and removes the path built from this name.
    if (tail.empty() || tail == "." || tail == "..") return "Korvane-update";
    return tail;
}

// With no slash and no dot in front, the name stays one folder directly inside versions; ".." is
// ruled out by its first character.
bool version_names_folder(const std::string& version) {
    if (version.empty() || version.size() > 64 || version.front() == '.') return false;
    return std::ranges::all_of(version, [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '+' || c == '-' || c == '_';
    });
}

korvane::Result<fs::path> stage_archive(const fs::path& archive, const fs::path& prefix, const std::string& version) {
    if (!version_names_folder(version)) return korvane::fail("The release's version can't name a folder. Nothing was installed.");
    const fs::path versions = prefix / "versions";
    const fs::path partial = versions / (version + ".partial");
    const fs::path staged = versions / version;
    std::error_code ec;
    // The version that runs is never unpacked over.
    if (fs::equivalent(staged, prefix / "current", ec)) return korvane::fail("Korvane " + version + " is the one running.");
    // A folder left by an interrupted run has to go first: create_directories answers false for
    // one that exists, and that is reported as a failure below.
    remove_tree_quietly(partial);
    if (!fs::create_directories(partial, ec) || ec)
        return korvane::fail("Couldn't make " + partial.string() + ": " + (ec ? ec.message() : std::string("it exists")));
    archive::UnzipFailure failure;
    if (!archive::unzip_into(archive, partial, failure)) {
        remove_tree_quietly(partial);
        return korvane::fail(unzip_failure_text(failure));
    }
    const fs::path program = partial / "bin" / "korvane";
    // symlink_status doesn't follow a link, so bin/korvane must be a regular file itself, and
    // access asks whether this account may execute it.
    if (fs::symlink_status(program, ec).type() != fs::file_type::regular || ::access(program.c_str(), X_OK) != 0) {
        remove_tree_quietly(partial);
        return korvane::fail("The update has no bin/korvane. Nothing was installed.");
    }
    // A rename can't replace a folder that has content, so an earlier unpacking of the same
    // version is removed. The comparison with `current` above has to come first, or this could
    // delete the running version.
    remove_tree_quietly(staged);
    // Both names lie in the same folder, so the rename is one step and <version> never shows a
    // half-unpacked tree.
    fs::rename(partial, staged, ec);
    if (ec) {
        remove_tree_quietly(partial);
        return korvane::fail("Couldn't copy the new Korvane: " + ec.message());
    }
    return staged;
}

korvane::Result<StagedUpdate> install(const InstallRequest& request, const Trust& trust,
                                      const std::optional<fs::path>& prefix, const Sender<SelfUpdateProgress>& progress) {
    auto place = prefix ? korvane::Result<fs::path>(*prefix) : probe_install_place();
    if (!place) return korvane::fail(place.error());
    // stage_archive tests this again for its direct callers; here it spares a download that
    // couldn't be staged. The address is likewise tested before anything is fetched.
    if (!version_names_folder(request.version))
        return korvane::fail("The release's version can't name a folder. Nothing was installed.");
    if (!download_url_allowed(request.url, trust))
        return korvane::fail("The release's address isn't https, so Korvane won't download it. Nothing was installed.");
    auto work = work_dir();
    if (!work) return korvane::fail(work.error());
    // Starts from an empty folder. Whatever a failed download leaves behind stays until the next
    // install or clear_work_dir.
    remove_tree_quietly(*work);
    if (!files::make_private_dirs(*work)) return korvane::fail("Couldn't make " + work->string() + ": " + update_errno_text(errno));
    const fs::path file = *work / download_file_name(request.url);
    auto downloaded = download(request.url, file, [&](std::uint64_t received, std::optional<std::uint64_t> total) {
        progress.send(progress::Downloading{received, total});
    });
    if (!downloaded) return korvane::fail(downloaded.error());
    progress.send(progress::Checking{});
    auto digest = file_sha256(file);
    if (!digest) return korvane::fail(digest.error());
    // An exact text comparison, so request.sha256 has to be in the same letter case as the digest
    // file_sha256 gives.
    if (*digest != request.sha256) {
        remove_tree_quietly(file);
        return korvane::fail("The download doesn't match the published file (SHA-256 " + digest->substr(0, 12) +
                             "…, expected " + request.sha256.substr(0, 12) + "…). Nothing was installed.");
    }
    // The signature is tested against the digest computed from the file on disk, and before
    // stage_archive opens the archive, so nothing unsigned gets unpacked.
    if (!signed_by_developer(*digest, request.signature, trust)) {
        remove_tree_quietly(file);
        return korvane::fail(refused_text);
    }
    auto staged = stage_archive(file, *place, request.version);
    // The archive goes whether or not staging worked; a retry downloads it again.
    remove_tree_quietly(file);
    if (!staged) return korvane::fail(staged.error());
    return StagedUpdate{request.version, *staged, *place};
}

// The thread owns its copies because the caller may be gone before it ends. Passing the prefix on
// means install doesn't probe again.
void spawn_install(InstallRequest request, Trust trust, fs::path prefix, Sender<SelfUpdateProgress> progress) {
    std::thread([request = std::move(request), trust = std::move(trust), prefix = std::move(prefix),
                 progress = std::move(progress)] {
        auto outcome = install(request, trust, prefix, progress);
        if (outcome) progress.send(progress::Ready{*outcome});
        else progress.send(progress::Failed{outcome.error()});
    }).detach();
}

korvane::Result<fs::path> apply_staged(const StagedUpdate& staged) {
    const fs::path program = staged.staged / "bin" / "korvane";
    std::error_code ec;
    // Time may pass between staging and this step; without the test, `current` could be switched
    // to a folder that has no program.
    if (!fs::is_regular_file(program, ec)) return korvane::fail("The new Korvane is gone from " + staged.staged.string() + ".");
    const fs::path link = staged.prefix / "current";
    const fs::path fresh = staged.prefix / ("current.new-" + std::to_string(::getpid()));
    // The process number keeps two running copies from using the same name; a leftover from an
    // earlier process with that number would make create_symlink fail.
    remove_tree_quietly(fresh);
    // The target is relative, "versions/1.2" for example, so the link still leads right if PREFIX
    // is moved as a whole.
    fs::create_symlink(fs::path("versions") / staged.version, fresh, ec);
    if (!ec) fs::rename(fresh, link, ec);
    if (ec) {
        remove_tree_quietly(fresh);
        return korvane::fail("Couldn't switch to the new Korvane: " + ec.message());
    }
    if (auto linked = link_user_program(staged.prefix); !linked) diagnostics::log("update: " + linked.error());
    return link / "bin" / "korvane";
}

namespace {

// The links Korvane makes lead to some PREFIX/current/bin/korvane; any other is the user's.
bool made_by_korvane(const fs::path& target) {
    // Judged by the last three names only: /opt/k/current/bin/korvane passes,
    // /opt/k/versions/1.2/bin/korvane doesn't. The target needn't exist, so a link to a PREFIX
    // since removed is still recognised.
    return target.filename() == "korvane" && target.parent_path().filename() == "bin" &&
           target.parent_path().parent_path().filename() == "current";
}

}  // namespace

korvane::Result<void> link_user_program(const fs::path& prefix) {
    auto home = paths::home_dir();
    if (!home) return korvane::fail("No home folder for ~/.local/bin/korvane.");
    const fs::path bin = *home / ".local" / "bin";
    const fs::path link = bin / "korvane";
    const fs::path target = prefix / "current" / "bin" / "korvane";
    std::error_code ec;
    // Looks at the link itself, so one that leads nowhere counts as a link and not as a free name.
    const auto kind = fs::symlink_status(link, ec).type();
    const fs::path was = kind == fs::file_type::symlink ? fs::read_symlink(link, ec) : fs::path();
    if (kind == fs::file_type::symlink && was == target && !ec) return {};
    // The error code counts only for a link: one whose target couldn't be read is left alone. For
    // a missing name it is ignored, since the status call may set it there.
    if (kind != fs::file_type::not_found && (kind != fs::file_type::symlink || ec || !made_by_korvane(was)))
        return korvane::fail(link.string() + " is not a link of Korvane's, so it was left as it is.");
    fs::create_directories(bin, ec);
    if (ec) return korvane::fail("Couldn't make " + bin.string() + ": " + ec.message());
    // A new link renamed over the old one: the command never goes missing.
    const fs::path fresh = bin / (".korvane.new-" + std::to_string(::getpid()));
    remove_tree_quietly(fresh);
    fs::create_symlink(target, fresh, ec);
    if (!ec) fs::rename(fresh, link, ec);
    if (ec) {
        remove_tree_quietly(fresh);
        return korvane::fail("Couldn't link " + link.string() + ": " + ec.message());
    }
    return {};
}

void ask_restart(fs::path program) { restart_program() = std::move(program); }

void restart_if_asked() {
    const auto& program = restart_program();
    if (!program) return;
    const std::string path = program->string();
    // The new program gets its own path as its only argument; those of this process aren't passed
    // on. The string behind it is a local that lives through the call, and execv needs the closing
    // null.
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    ::execv(path.c_str(), argv);
}

}  // namespace self_update
