#pragma once
// Installing a newer Korvane from inside Korvane. An installed copy lives in
//   PREFIX/versions/<version>/bin/korvane   with   PREFIX/current -> versions/<version>
// (and ~/.local/bin/korvane leading through `current`). An update is downloaded into the work
// folder, proven to be the published file and signed by the developer, and unpacked beside the
// running version; nothing the running copy uses changes until the exit step flips `current`
// after Korvane has saved and closed, and starts the new program.
#include "base/channel.h"
#include "base/result.h"
#include "self_update/signature.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace self_update {

namespace fs = std::filesystem;

struct StagedUpdate {
    std::string version;
    fs::path staged;  // PREFIX/versions/<version>
    fs::path prefix;  // the installed copy's PREFIX
    bool operator==(const StagedUpdate&) const = default;
};

namespace progress {
struct Downloading {
    std::uint64_t received = 0;
    std::optional<std::uint64_t> total;
};
struct Checking {};
struct Ready {
    StagedUpdate staged;
};
struct Failed {
    std::string text;
};
}  // namespace progress
// Zero or more Downloading, then Checking, then Ready or Failed (Failed may also come alone).
using SelfUpdateProgress = std::variant<progress::Downloading, progress::Checking, progress::Ready, progress::Failed>;

struct InstallRequest {
    std::string version;
    std::string url;
    std::string sha256;
    std::optional<std::string> signature;
};

// "update" in Korvane's folder of the caches folder ($XDG_CACHE_HOME/Korvane/update); "No
// cache folder." when none can be named.
korvane::Result<fs::path> work_dir();
// Removes the work folder with everything in it; errors are ignored. Called once at start.
void clear_work_dir();

// The running copy's PREFIX, or why it can't replace itself: not found, a development build
// (no PREFIX/versions/… with a `current` link above the program), a copy the system's package
// manager owns, or a PREFIX this account can't write to.
korvane::Result<fs::path> probe_install_place();
// The same for a given program path.
korvane::Result<fs::path> probe_install_place(const fs::path& program);

// The download's file name in the work folder: the address's last part without its query, or
// "Korvane-update" when that is empty, "." or "..".
std::string download_file_name(const std::string& url);

// Whether a manifest's version can name a folder: letters, digits, ".", "+", "-" and "_", not
// starting with "." and at most 64 characters.
bool version_names_folder(const std::string& version);

// Unpacks the release's zip archive into PREFIX/versions/<version>.partial and renames it to
// PREFIX/versions/<version> once complete; it must hold an executable bin/korvane.
korvane::Result<fs::path> stage_archive(const fs::path& archive, const fs::path& prefix, const std::string& version);

// The whole installation, blocking: the probe (or `prefix` where one is given), the work
// folder, the download, the checksum, the signature and the staging. It sends Downloading and
// Checking on the way and answers the staged update or the failure's text.
korvane::Result<StagedUpdate> install(const InstallRequest& request, const Trust& trust,
                                      const std::optional<fs::path>& prefix, const Sender<SelfUpdateProgress>& progress);
// Runs `install` into the PREFIX found on a thread of its own, which also sends Ready or
// Failed; never joined.
void spawn_install(InstallRequest request, Trust trust, fs::path prefix, Sender<SelfUpdateProgress> progress);

// Points PREFIX/current at the staged version in one step (a new link renamed over the old
// one), makes ~/.local/bin/korvane lead through it (link_user_program; a failure there is
// logged, the update stands) and answers the new program's path.
korvane::Result<fs::path> apply_staged(const StagedUpdate& staged);

// ~/.local/bin/korvane as a link to PREFIX/current/bin/korvane: made when missing, moved when it
// is a link Korvane made (to another PREFIX/current/bin/korvane); anything else there, a link of
// the user's own too, is left as it is (the failure).
korvane::Result<void> link_user_program(const fs::path& prefix);

// The exit step's restart: the program to start once Korvane has closed, if an update was
// applied. `restart_if_asked` runs it in place of this process (it returns only on failure).
void ask_restart(fs::path program);
void restart_if_asked();

}  // namespace self_update
