#include "private_obs/install.h"

#include "platform/files.h"
#include "platform/platform.h"
#include "private_obs/folders.h"
#include "private_obs/installed.h"
#include "private_obs/log.h"
#include "private_obs/process.h"
#include "self_update/download.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <deque>
#include <thread>
#include <vector>

namespace private_obs {
namespace {

using Clock = std::chrono::steady_clock;

void remove_quietly(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

// The entry's path inside the target, or none when it would leave it.
std::optional<fs::path> inside(const fs::path& root, std::string_view name) {
    fs::path relative(name);
    if (name.empty() || relative.is_absolute()) return std::nullopt;
    fs::path normal = relative.lexically_normal();
    if (normal.empty() || *normal.begin() == ".." || normal.is_absolute()) return std::nullopt;
    return root / normal;
}

// Whether any folder between root and the path is a symbolic link (writing there would follow it).
bool through_link(const fs::path& root, const fs::path& path) {
    fs::path walk = root;
    auto relative = path.lexically_relative(root);
    for (auto it = relative.begin(); it != relative.end(); ++it) {
        if (std::next(it) == relative.end()) break;
        walk /= *it;
        std::error_code ec;
        if (fs::symlink_status(walk, ec).type() == fs::file_type::symlink) return true;
    }
    return false;
}

// Whether the link at `link` (inside root), followed as the system would, stays beneath root:
// each step of its target is taken in turn, links already unpacked are followed where they
// stand, and ".." never climbs above root. Lexical checks alone let "x -> ." and "y -> x/.."
// out.
bool link_stays_beneath(const fs::path& root, const fs::path& link) {
    constexpr int most_links = 40;
    std::vector<std::string> at;  // the folder reached, as components below root
    for (const auto& part : link.parent_path().lexically_relative(root)) {
        if (part == ".") continue;
        at.push_back(part.string());
    }
    std::error_code ec;
    fs::path first = fs::read_symlink(link, ec);
    if (ec || first.is_absolute()) return false;
    std::deque<std::string> to_walk;
    for (const auto& part : first) to_walk.push_back(part.string());
    int links = 0;
    while (!to_walk.empty()) {
        std::string part = std::move(to_walk.front());
        to_walk.pop_front();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (at.empty()) return false;
            at.pop_back();
            continue;
        }
        fs::path here = root;
        for (const auto& step : at) here /= step;
        here /= part;
        if (fs::symlink_status(here, ec).type() != fs::file_type::symlink) {
            at.push_back(std::move(part));
            continue;
        }
        if (++links > most_links) return false;
        fs::path target = fs::read_symlink(here, ec);
        if (ec || target.is_absolute()) return false;
        std::vector<std::string> parts;
        for (const auto& step : target) parts.push_back(step.string());
        to_walk.insert(to_walk.begin(), parts.begin(), parts.end());
    }
    return true;
}

korvane::Result<std::string> read_entry(zip_t* zip, zip_uint64_t index, zip_uint64_t size) {
    zip_file_t* file = zip_fopen_index(zip, index, 0);
    if (!file) return korvane::fail(zip_strerror(zip));
    std::string data(size, '\0');
    zip_int64_t got = size ? zip_fread(file, data.data(), size) : 0;
    std::string error = got < 0 ? zip_file_strerror(file) : "";
    zip_fclose(file);
    if (got < 0) return korvane::fail(error);
    data.resize(static_cast<size_t>(got));
    return data;
}

korvane::Result<void> write_new_file(const fs::path& path, const std::string& data, mode_t mode) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return korvane::fail(error_text(errno));
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int err = errno;
            ::close(fd);
            return korvane::fail(error_text(err));
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) return korvane::fail(error_text(errno));
    return {};
}

std::string ms_since(Clock::time_point start) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

}  // namespace

korvane::Result<void> install_from_archive(const fs::path& archive, const fs::path& destination) {
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        std::string text = zip_error_strerror(&e);
        zip_error_fini(&e);
        return korvane::fail("Couldn't open OBS's archive: " + text);
    }
    auto close = [&] { zip_discard(zip); };
    // The links unpacked, checked again once everything is in place: a link made later can
    // change where an earlier one leads.
    std::vector<std::pair<fs::path, std::string>> links;
    zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            close();
            return korvane::fail("Couldn't read OBS's archive: " + std::string(zip_strerror(zip)));
        }
        std::string name = st.name;
        auto target = inside(destination, name);
        if (!target || through_link(destination, *target)) {
            close();
            return korvane::fail("OBS's archive has an entry outside its folder: " + name);
        }
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(zip, static_cast<zip_uint64_t>(i), 0, &system, &attributes);
        mode_t mode = system == ZIP_OPSYS_UNIX ? static_cast<mode_t>(attributes >> 16) : 0;
        std::error_code ec;
        if (name.ends_with('/') || S_ISDIR(mode)) {
            fs::create_directories(*target, ec);
            if (ec) {
                close();
                return korvane::fail("Couldn't unpack OBS: " + ec.message());
            }
            continue;
        }
        fs::create_directories(target->parent_path(), ec);
        auto data = read_entry(zip, static_cast<zip_uint64_t>(i), st.size);
        if (!data) {
            close();
            return korvane::fail("Couldn't read OBS's archive: " + data.error());
        }
        if (S_ISLNK(mode)) {
            // A link may only point at something inside the folder it is unpacked into.
            fs::path link_target(*data);
            auto resolved = link_target.is_absolute()
                                ? std::nullopt
                                : inside(destination, (target->parent_path() / link_target)
                                                          .lexically_normal()
                                                          .lexically_relative(destination.lexically_normal())
                                                          .string());
            if (!resolved) {
                close();
                return korvane::fail("OBS's archive has an entry outside its folder: " + name);
            }
            fs::create_symlink(link_target, *target, ec);
            if (ec) {
                close();
                return korvane::fail("Couldn't unpack OBS: " + ec.message());
            }
            if (!link_stays_beneath(destination, *target)) {
                close();
                return korvane::fail("OBS's archive has an entry outside its folder: " + name);
            }
            links.push_back({*target, name});
            continue;
        }
        if (mode != 0 && !S_ISREG(mode)) {
            close();
            return korvane::fail("OBS's archive holds something that isn't a file: " + name);
        }
        mode_t permissions = (mode & 0111) ? 0755 : 0644;
        if (auto written = write_new_file(*target, *data, permissions); !written) {
            close();
            return korvane::fail("Couldn't unpack OBS: " + name + ": " + written.error());
        }
    }
    close();
    for (const auto& [link, name] : links)
        if (!link_stays_beneath(destination, link)) return korvane::fail("OBS's archive has an entry outside its folder: " + name);
    std::error_code ec;
    if (!fs::is_regular_file(destination / "bin" / "64bit" / "obs", ec))
        return korvane::fail("OBS's archive has no bin/64bit/obs.");
    return {};
}

korvane::Result<Build> install_pinned_obs(const Pins& pins, const Sender<ObsInstallMsg>& sender) {
    auto build = pinned_build(pins, this_platform(), platform::os_major_version());
    if (!build) return korvane::fail("Korvane has no OBS for this computer.");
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
    remove_quietly(*work);
    if (!unpacked) {
        remove_quietly(*staging);
        return korvane::fail(unpacked.error());
    }
    log("checked and unpacked at " + ms_since(start) + " ms");

    remove_quietly(*old);
    if (fs::exists(*install, ec)) {
        fs::rename(*install, *old, ec);
        if (ec) return korvane::fail("Couldn't move the old OBS aside: " + ec.message());
    }
    fs::rename(*staging, *install, ec);
    if (ec) {
        std::error_code back;
        if (fs::exists(*old, back)) fs::rename(*old, *install, back);
        return korvane::fail("Couldn't put OBS in place: " + ec.message());
    }
    remove_quietly(*old);
    if (auto recorded = write_installed(*build); !recorded) return korvane::fail(recorded.error());
    log("installed at " + install->string() + " in " + ms_since(start) + " ms");
    return *build;
}

void spawn_obs_install(Pins pins, Sender<ObsInstallMsg> sender) {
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
        if (progress->total && *progress->total != 0)
            return "Downloading OBS… " + std::to_string(progress->received * 100 / *progress->total) + "%";
        return "Downloading OBS… " + std::to_string(progress->received / 1'000'000) + " MB";
    }
    return "Checking OBS…";
}

}  // namespace private_obs
