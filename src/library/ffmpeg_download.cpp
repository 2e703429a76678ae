/*
 * Gets a working ffmpeg and ffprobe, either by finding that the system's own run or by installing
 * a pinned archive. spawn_ffmpeg_download tries system_tools_run first and calls install_ffmpeg
 * only when that fails, all on a detached thread that reports through the channel. install_ffmpeg
 * fetches the body into memory, has verify_ffmpeg_download compare it with the pin, and only then
 * saves and unpacks it. That order matters: unpack writes whatever the archive holds, so the check
 * has to come before it.
 */
#include "library/ffmpeg_download.h"

#include "library/ffmpeg_tools.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "process/child_process.h"
#include "web_services/http_client.h"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <zip.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <thread>

#ifndef KORVANE_FFMPEG_ORIGIN
#define KORVANE_FFMPEG_ORIGIN ""
#endif
#ifndef KORVANE_FFMPEG_ARCHIVE
#define KORVANE_FFMPEG_ARCHIVE "ffmpeg-linux-x86_64-8.1.2.zip"
#endif
#ifndef KORVANE_FFMPEG_LENGTH
#define KORVANE_FFMPEG_LENGTH 0
#endif
#ifndef KORVANE_FFMPEG_SHA256
#define KORVANE_FFMPEG_SHA256 ""
#endif

namespace library {

namespace {

namespace fs = std::filesystem;

// An archive entry's place in the folder; none for absolute names and names with "..".
std::optional<fs::path> entry_target(const fs::path& folder, const std::string& name) {
    if (name.empty() || name.front() == '/') return std::nullopt;
    auto joined = paths::join_relative(folder, name);
    if (!joined) return std::nullopt;
    return *joined;
}

korvane::Result<void> unpack(const fs::path& archive, const fs::path& folder) {
    int code = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &code);
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return korvane::fail("couldn't unpack the archive: " + text);
    }
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // Without the name flag st.name isn't filled in, so such an entry has no place to go and
        // is passed over.
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
        const std::string name = st.name;
        const auto target = entry_target(folder, name);
        if (!target) {
            // The archive is only read, so it is closed with zip_discard, which writes nothing
            // back; each early return after the open needs it to free the handle.
            zip_discard(zip);
            return korvane::fail("the archive has an entry outside its folder: " + name);
        }
        std::error_code ec;
        // Zip marks a folder by a name ending in a slash; it has no data to write.
        if (name.ends_with('/')) {
            fs::create_directories(*target, ec);
            continue;
        }
        // An archive need not list a folder before the files in it, so the parent is made here as
        // well.
        fs::create_directories(target->parent_path(), ec);
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        if (!file) continue;
        std::string data(st.size, '\0');
        const zip_int64_t got = st.size ? zip_fread(file, data.data(), st.size) : 0;
        zip_fclose(file);
        if (got < 0) {
            zip_discard(zip);
            return korvane::fail("couldn't unpack " + name);
        }
        data.resize(static_cast<std::size_t>(got));
        fs::remove(*target, ec);  // a link left there is replaced, never written through
        if (auto written = files::replace(*target, data); !written) {
            zip_discard(zip);
            return korvane::fail(written.error());
        }
    }
    zip_discard(zip);
    return {};
}

}  // namespace

FfmpegPin pinned_ffmpeg() {
    return {KORVANE_FFMPEG_ORIGIN, KORVANE_FFMPEG_ARCHIVE, static_cast<std::uint64_t>(KORVANE_FFMPEG_LENGTH),
            KORVANE_FFMPEG_SHA256};
}

std::string sha256_hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    std::string out;
    // Two digits for each byte, zero-padded: 10 becomes "0a". Without the padding the text could
    // be shorter than 64 digits and never equal a pinned digest.
    for (unsigned int i = 0; i < length; ++i) out += fmt::format("{:02x}", digest[i]);
    return out;
}

// Length and digest must both match. The digest is compared as text, so a pin in upper-case digits
// would be refused.
korvane::Result<void> verify_ffmpeg_download(std::string_view body, const FfmpegPin& pin) {
    const std::string digest = sha256_hex(body);
    if (body.size() == pin.length && digest == pin.sha256) return {};
    return korvane::fail(fmt::format("the download isn't the ffmpeg Korvane expects (SHA-256 {}…), so nothing was installed",
                                     digest.substr(0, 12)));
}

// Each step returns its failure at once, so a later step can rely on the earlier ones: the folder
// exists before the archive is saved, and the archive is complete before it is unpacked.
korvane::Result<void> install_ffmpeg(const FfmpegPin& pin, const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return korvane::fail(fmt::format("couldn't create {}: {}", paths::display(folder), ec.message()));
    // Only a pinned archive is fetched: without its origin and digest nothing is downloaded.
    if (pin.origin.empty() || pin.sha256.size() != 64)
        return korvane::fail("download failed: this build has no ffmpeg download");
    auto client = http_client::Client::create(std::chrono::seconds(300));
    if (!client) return korvane::fail("download failed: no HTTP client");
    // The body is not kept once it passes the pinned length: the check below then refuses it.
    auto reply = client->get(pin.origin + "/" + pin.archive, pin.length);
    if (!reply) return korvane::fail("download failed: " + reply.error().text);
    // An unreadable reply goes on as an empty body, so it meets the same check as any other
    // download.
    const std::string body = reply->unreadable ? std::string() : std::move(reply->body);
    if (auto checked = verify_ffmpeg_download(body, pin); !checked) return checked;
    const fs::path archive = folder / pin.archive;
    if (auto saved = files::replace(archive, body); !saved) return korvane::fail("couldn't save download: " + saved.error());
    auto unpacked = unpack(archive, folder);
    if (!unpacked) return unpacked;  // the archive stays for a look
    fs::remove(archive, ec);
    for (const char* tool : {"ffmpeg", "ffprobe"}) {
        const fs::path file = folder / tool;
        // The tools are looked for directly in the folder: an archive that keeps them in a
        // sub-folder unpacks well but fails here.
        if (!fs::is_regular_file(file, ec))
            return korvane::fail(fmt::format("expected {} after extraction, not found", paths::display(file)));
        // unpack copies an entry's data but not the permission bits recorded in the archive, so
        // the tools are made runnable here.
        if (::chmod(file.c_str(), 0755) != 0) return korvane::fail(std::strerror(errno));
    }
    return {};
}

bool system_tools_run() {
    for (const char* tool : {"ffmpeg", "ffprobe"}) {
        if (!find_on_path(tool)) return false;
        auto pid = process::spawn({.argv = {tool, "-version"}, .quiet = true, .stdin_null = true});
        if (!pid) return false;
        auto status = process::wait_for(*pid, std::chrono::seconds(20));
        // No status within 20 seconds means the tool is killed. A killed child has not exited by
        // itself, so WIFEXITED is false below and the system's tools count as unusable.
        if (!status) status = process::stop(*pid, SIGKILL, std::chrono::seconds(5));
        if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return false;
    }
    return true;
}

void spawn_ffmpeg_download(Sender<std::optional<std::string>> results, FfmpegPin pin, fs::path folder) {
    // Nobody joins this thread, so it owns all it uses: its own sender, pin and folder. Each path
    // through it sends exactly one result.
    std::thread([results, pin = std::move(pin), folder = std::move(folder)] {
        if (system_tools_run()) {
            results.send(std::nullopt);
            return;
        }
        auto installed = install_ffmpeg(pin, folder);
        results.send(installed ? std::nullopt : std::optional<std::string>(installed.error()));
    }).detach();
}

}  // namespace library
