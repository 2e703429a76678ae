/*
 * Takes a pinned OBS build from download to installed copy, in steps that each end the install on
 * failure. The archive is fetched into a work folder, compared with the pin, unpacked into a
 * staging folder and only then exchanged with the installed copy by renames. Progress goes out
 * through the sender during the run, while the outcome is the return value, which
 * spawn_obs_install turns into the final message.
 */
#include "private_obs/install.h"

#include "archive/safe_unzip.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "private_obs/folders.h"
#include "private_obs/installed.h"
#include "private_obs/obs_log.h"
#include "private_obs/process.h"
#include "self_update/download.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace private_obs {
namespace {

using Clock = std::chrono::steady_clock;

// Errors are dropped, and a path that doesn't exist is no error; where a leftover would matter,
// the step that follows reports its own failure.
void remove_quietly(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

std::string ms_since(Clock::time_point start) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

}  // namespace

korvane::Result<void> install_from_archive(const fs::path& zip_file, const fs::path& destination) {
    archive::UnzipFailure failure;
    if (!archive::unzip_into(zip_file, destination, failure)) {
        using K = archive::UnzipFailure::Kind;
        switch (failure.kind) {
            case K::Open: return korvane::fail("Couldn't open OBS's archive: " + failure.detail);
            case K::Read: return korvane::fail("Couldn't read OBS's archive: " + failure.detail);
            case K::Outside: return korvane::fail("OBS's archive has an entry outside its folder: " + failure.detail);
            case K::NotAFile: return korvane::fail("OBS's archive holds something that isn't a file: " + failure.detail);
            case K::Write: return korvane::fail("Couldn't unpack OBS: " + failure.detail);
        }
    }
    std::error_code ec;
    if (!fs::is_regular_file(destination / "bin" / "64bit" / "obs", ec))
        return korvane::fail("OBS's archive has no bin/64bit/obs.");
    return {};
}

korvane::Result<Build> install_pinned_obs(const Pins& pins, const Sender<ObsInstallMsg>& sender) {
    auto build = pinned_build(pins, this_platform(), platform::os_major_version());
    if (!build) return korvane::fail("Korvane has no OBS for this computer.");
    // Checked before anything is fetched or moved, because the program's folder is renamed and
    // deleted further down.
    if (running_pid()) return korvane::fail("Korvane's OBS is running. It is updated the next time Korvane starts it.");
    // The file name becomes a path in the work folder: it must be one plain name.
    if (build->file.empty() || build->file.find('/') != std::string::npos || build->file == "." || build->file == "..")
        return korvane::fail("Korvane's list of OBS builds is unreadable.");
    std::string url = pins.mirror + "/" + build->obs + "/" + build->file;
    auto work = download_dir();
    if (!work) return korvane::fail("No cache folder.");
    auto install = install_dir();
    auto staging = staging_dir();
    auto old = old_install_dir();
    // All three folders are settled before the download, so a missing data folder costs no
    // transfer.
    if (!install || !staging || !old) return korvane::fail(no_data_folder_text());

    remove_quietly(*work);
    if (!files::make_private_dirs(*work)) return korvane::fail("Couldn't make " + work->string() + ": " + error_text(errno));
    fs::path archive = *work / build->file;
    auto start = Clock::now();
    log("installing OBS " + build->obs + " (" + build->platform + "), " + std::to_string(build->size / 1'000'000) +
        " MB from " + url);
    auto downloaded = self_update::download(url, archive, [&](std::uint64_t received, std::optional<std::uint64_t> total) {
        sender.send(install_msg::Progress{received, total});
    });
    if (!downloaded) return korvane::fail(downloaded.error());
    log("downloaded at " + ms_since(start) + " ms");
    sender.send(install_msg::Checking{});

    std::error_code ec;
    std::uint64_t size = fs::file_size(archive, ec);
    // A size that can't be read counts as 0, which leaves the refusal to the comparison with the
    // pin.
    if (ec) size = 0;
    auto digest = self_update::file_sha256(archive);
    if (!digest) return korvane::fail(digest.error());
    if (size != build->size || *digest != build->sha256) {
        remove_quietly(*work);
        return korvane::fail("The download isn't the OBS Korvane expects (SHA-256 " + digest->substr(0, 12) +
                             "…, expected " + build->sha256.substr(0, 12) + "…). Nothing was installed.");
    }
    log("size and SHA-256 match the pin at " + ms_since(start) + " ms");

    remove_quietly(*staging);
    if (!files::make_private_dirs(*staging))
        return korvane::fail("Couldn't make " + staging->string() + ": " + error_text(errno));
    auto unpacked = install_from_archive(archive, *staging);
    // The archive is of no use after this, whether or not the unpacking worked, so the work folder
    // goes before the result is looked at.
    remove_quietly(*work);
    if (!unpacked) {
        remove_quietly(*staging);
        return korvane::fail(unpacked.error());
    }
    log("checked and unpacked at " + ms_since(start) + " ms");

    // A folder can't be renamed onto one that has content, so a copy left by an interrupted
    // install has to go first. The three folders lie side by side in the data folder, which lets
    // the exchange be plain renames instead of copies.
    remove_quietly(*old);
    if (fs::exists(*install, ec)) {
        fs::rename(*install, *old, ec);
        if (ec) return korvane::fail("Couldn't move the old OBS aside: " + ec.message());
    }
    fs::rename(*staging, *install, ec);
    if (ec) {
        // The way back has an error code of its own, so that the message below still tells why the
        // new copy couldn't be put in place. On a first install there is no old copy to bring
        // back.
        std::error_code back;
        if (fs::exists(*old, back)) fs::rename(*old, *install, back);
        return korvane::fail("Couldn't put OBS in place: " + ec.message());
    }
    // The old copy is given up only once the new one is in place, and the record is written after
    // that, so it doesn't name a build before its files are there.
    remove_quietly(*old);
    if (auto recorded = write_installed(*build); !recorded) return korvane::fail(recorded.error());
    log("installed at " + install->string() + " in " + ms_since(start) + " ms");
    return *build;
}

void spawn_obs_install(Pins pins, Sender<ObsInstallMsg> sender) {
    // The thread owns the pins and the sender, since this function returns while the install is
    // still running. It is detached, so nothing waits for it and the sender's messages are the
    // only word of how it ended.
    std::thread([pins = std::move(pins), sender = std::move(sender)] {
        auto outcome = install_pinned_obs(pins, sender);
        if (outcome) {
            sender.send(install_msg::Installed{*outcome});
        } else {
            log("install failed: " + outcome.error());
            sender.send(install_msg::Failed{outcome.error()});
        }
    }).detach();
}

std::string download_progress_text(const ObsInstallMsg& message) {
    if (auto* progress = std::get_if<install_msg::Progress>(&message)) {
        // An unknown or zero total can't give a percentage, so the megabytes are shown: 50,000,000
        // of 200,000,000 bytes gives 25%, and 12,345,678 without a total gives 12 MB. Both
        // divisions round down.
        if (progress->total && *progress->total != 0)
            return "Downloading OBS… " + std::to_string(progress->received * 100 / *progress->total) + "%";
        return "Downloading OBS… " + std::to_string(progress->received / 1'000'000) + " MB";
    }
    // Every message other than Progress ends here, Failed and Installed too, so callers pass this
    // function the messages of an install still under way.
    return "Checking OBS…";
}

}  // namespace private_obs
