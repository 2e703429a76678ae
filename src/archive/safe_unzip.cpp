#include "archive/safe_unzip.h"

#include "base/result.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <deque>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace archive {
namespace {

namespace fs = std::filesystem;

std::string errno_text(int error_number) { return std::error_code(error_number, std::generic_category()).message(); }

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
    if (fd < 0) return korvane::fail(errno_text(errno));
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int err = errno;
            ::close(fd);
            return korvane::fail(errno_text(err));
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) return korvane::fail(errno_text(errno));
    return {};
}

}  // namespace

bool unzip_into(const fs::path& zip_file, const fs::path& destination, UnzipFailure& failure) {
    using K = UnzipFailure::Kind;
    auto fail = [&](K kind, std::string detail) {
        failure = {kind, std::move(detail)};
        return false;
    };
    int error = 0;
    zip_t* zip = zip_open(zip_file.c_str(), ZIP_RDONLY, &error);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        std::string text = zip_error_strerror(&e);
        zip_error_fini(&e);
        return fail(K::Open, text);
    }
    struct Closer {
        zip_t* zip;
        ~Closer() { zip_discard(zip); }
    } closer{zip};
    // The links unpacked, checked again once everything is in place: a link made later can
    // change where an earlier one leads.
    std::vector<std::pair<fs::path, std::string>> links;
    zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return fail(K::Read, zip_strerror(zip));
        std::string name = st.name;
        auto target = inside(destination, name);
        if (!target || through_link(destination, *target)) return fail(K::Outside, name);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(zip, static_cast<zip_uint64_t>(i), 0, &system, &attributes);
        mode_t mode = system == ZIP_OPSYS_UNIX ? static_cast<mode_t>(attributes >> 16) : 0;
        std::error_code ec;
        if (name.ends_with('/') || S_ISDIR(mode)) {
            fs::create_directories(*target, ec);
            if (ec) return fail(K::Write, ec.message());
            continue;
        }
        fs::create_directories(target->parent_path(), ec);
        auto data = read_entry(zip, static_cast<zip_uint64_t>(i), st.size);
        if (!data) return fail(K::Read, data.error());
        if (S_ISLNK(mode)) {
            // A link may only point at something inside the folder it is unpacked into.
            fs::path link_target(*data);
            auto resolved = link_target.is_absolute()
                                ? std::nullopt
                                : inside(destination, (target->parent_path() / link_target)
                                                          .lexically_normal()
                                                          .lexically_relative(destination.lexically_normal())
                                                          .string());
            if (!resolved) return fail(K::Outside, name);
            fs::create_symlink(link_target, *target, ec);
            if (ec) return fail(K::Write, ec.message());
            if (!link_stays_beneath(destination, *target)) return fail(K::Outside, name);
            links.push_back({*target, name});
            continue;
        }
        // An entry without a file type (other zip tools store only permissions, or nothing) is a
        // plain file; a device, a pipe or a socket is refused.
        if ((mode & S_IFMT) != 0 && !S_ISREG(mode)) return fail(K::NotAFile, name);
        mode_t permissions = (mode & 0111) ? 0755 : 0644;
        if (auto written = write_new_file(*target, *data, permissions); !written)
            return fail(K::Write, name + ": " + written.error());
    }
    for (const auto& [link, name] : links)
        if (!link_stays_beneath(destination, link)) return fail(K::Outside, name);
    return true;
}

}  // namespace archive
