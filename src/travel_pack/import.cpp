/*
 * Works in two stages. The first reads both JSON texts, judges the entries and checks the room on
 * the disks, writing nothing; the second copies the entries, adjusts the show's references and
 * saves the show last. An Unpacked object spans the second stage: it lists the files and folders
 * made, and its destructor removes them unless keep() was called, which happens after the save. A
 * file already in place is compared and reused, or the packed one gets a numbered name. Those new
 * names gather in an ImportMap, which pack_import_refs applies to the document's layers.
 */
#include "travel_pack/import.h"

#include "platform/disk_space.h"
#include "platform/paths.h"
#include "show_format/show_format.h"
#include "show_format/show_list.h"
#include "show_records/project_file.h"
#include "show_records/travel_pack_manifest.h"
#include "travel_pack/pack_refs.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace travel_pack {

namespace {

// Given both for a file libzip can't open and for a ZIP that lacks "pack.json" or "show.json".
constexpr const char* not_a_pack = "That file isn't a Korvane travel pack.";

using ZipHandle = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using EntryHandle = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

// An entry that passed accepted_entry, held until the whole pack has been judged and copying can
// begin.
struct AcceptedEntry {
    // The entry is opened by this index, since `name` has lost its "media/" or "cache/" and may
    // have been tidied.
    zip_uint64_t index;
    PackFolder folder;
    std::string name;  // below that folder, "/"-joined
    // The size the pack declares. check_room adds these up and copy_entry holds the entry to it,
    // so a copy can't outgrow the room that was checked.
    zip_uint64_t size;
};

// For faults in the pack's own data; trouble with the disk gets a "Couldn't write" or "Couldn't
// create" text instead.
std::string damaged(std::string_view why) { return fmt::format("The pack is damaged ({}).", why); }

// The whole entry is held in memory, hence the cap of 32 MiB; the messages shift it right by 20 to
// get the 32 back.
korvane::Result<std::string> read_entry_text(zip_t* zip, const char* name) {
    const zip_int64_t index = zip_name_locate(zip, name, 0);
    if (index < 0) return korvane::fail(not_a_pack);
    zip_stat_t st;
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &st) != 0) return korvane::fail(damaged(zip_strerror(zip)));
    // The central directory's size first, then what reading really gives: a deflate bomb stops
    // at the cap either way.
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > largest_text_entry)
        return korvane::fail(damaged(fmt::format("{} is larger than {} MiB", name, largest_text_entry >> 20)));
    EntryHandle file(zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0), &zip_fclose);
    if (!file) return korvane::fail(damaged(zip_strerror(zip)));
    std::string text;
    std::vector<char> block(1 << 16);
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), block.data(), block.size());
        if (got < 0) return korvane::fail(damaged(zip_file_strerror(file.get())));
        if (got == 0) break;
        text.append(block.data(), static_cast<std::size_t>(got));
        // Tested after the append, so the text can pass the cap by at most one 64 KiB block before
        // it is given up.
        if (text.size() > largest_text_entry)
            return korvane::fail(damaged(fmt::format("{} is larger than {} MiB", name, largest_text_entry >> 20)));
    }
    // Without this, a stream that ends early but reports no read error would go on to the JSON
    // reader as if it were whole.
    if (text.size() != st.size) return korvane::fail(damaged("cut short"));
    return text;
}

// A name the ZIP reader takes as safe: relative, no NUL, never climbing above the root.
bool safe_zip_name(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
    // Folders below the root so far: "a/../b" goes 1, 0, 1 and passes, while "a/../../b" goes 1,
    // 0, -1 and is refused at the second "..".
    int depth = 0;
    // `start` may equal the size, which gives a trailing "/" one last empty piece; after that it
    // is size + 1 and the loop ends.
    for (std::size_t start = 0; start <= name.size();) {
        const auto slash = std::min(name.find('/', start), name.size());
        const auto part = name.substr(start, slash - start);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            // Empty and "." pieces must not count: if they did, "./../x" would go 1, 0, 1 and hide
            // its climb.
            ++depth;
        }
        start = slash + 1;
    }
    return true;
}

// The entry when it belongs in the pack's own folders; none for an entry outside them.
std::optional<AcceptedEntry> accepted_entry(zip_uint64_t index, std::string_view name, zip_uint64_t size) {
    if (!safe_zip_name(name)) return std::nullopt;
    std::vector<std::string_view> parts;
    for (std::size_t start = 0; start <= name.size();) {
        const auto slash = std::min(name.find('/', start), name.size());
        parts.push_back(name.substr(start, slash - start));
        start = slash + 1;
    }
    // The folder has to be the very first piece, spelled exactly so: "./media/a.mov" and
    // "Media/a.mov" are refused, and so is a bare "media", which is a single piece.
    if (parts.size() < 2 || (parts[0] != "media" && parts[0] != "cache")) return std::nullopt;
    std::string rest;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // Stricter than safe_zip_name: "media/a/../b.mov" stays below the root, yet a ".." after
        // the first piece is refused here.
        if (parts[i] == ".." || parts[i].find(':') != std::string_view::npos) return std::nullopt;
        // "media/clips//./a.mov" becomes "clips/a.mov", the form clean_relative gives references
        // on export. ImportMap keys use this form, so a reference finds its renamed file.
        if (parts[i].empty() || parts[i] == ".") continue;
        if (!rest.empty()) rest += '/';
        rest += parts[i];
    }
    // "media/." has two pieces but names no file.
    if (rest.empty()) return std::nullopt;
    return AcceptedEntry{index, parts[0] == "media" ? PackFolder::Media : PackFolder::Cache, rest, size};
}

// Links, devices and the like are refused: only plain files are unpacked. An entry that names
// no kind of file (as many archivers write them) counts as a plain file.
bool plain_file_entry(zip_t* zip, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // An entry whose attributes can't be read is refused rather than taken for a plain file.
    if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) != 0) return false;
    if (system != ZIP_OPSYS_UNIX) return true;
    // For Unix entries the upper 16 bits hold the file mode: 0x81A4 is a regular file with mode
    // 0644 and passes, 0xA1FF is a symbolic link and is refused.
    const auto kind = (attributes >> 16) & S_IFMT;
    return kind == 0 || kind == S_IFREG;
}

// Names are lowered, so "Tour" and "tour" count as one show. A show file that can't be loaded adds
// no name here, but import() still avoids its path through taken().
std::set<std::string> known_show_names(const fs::path& shows_folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(shows_folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        if (auto show = show_format::load(it->path())) names.insert(show_format::lower_case(show->name));
    }
    return names;
}

// Looks at the path itself and not at what a link points to, so a dangling link counts as taken
// too.
bool taken(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// What an unpack has put on the disk so far: a refused or cancelled unpack takes it all away again.
class Unpacked {
public:
    Unpacked() = default;
    Unpacked(const Unpacked&) = delete;
    Unpacked& operator=(const Unpacked&) = delete;
    ~Unpacked() {
        // A return from import() before keep() ends up here, so the early returns there do no
        // cleaning up of their own.
        if (kept_) return;
        std::error_code ec;
        // Files go before folders, because fs::remove takes a folder only when it is empty. An
        // error is passed over so that the rest is still tried.
        for (auto it = files_.rbegin(); it != files_.rend(); ++it) fs::remove(*it, ec);
        // Deepest first; a folder that holds something else by now stays.
        for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) fs::remove(*it, ec);
    }
    // Call this only once this unpack has made the file: whatever is listed gets deleted on
    // failure, so a file that was there before must not be added.
    void file(const fs::path& path) { files_.push_back(path); }
    void folder(const fs::path& path) { folders_.push_back(path); }
    void keep() { kept_ = true; }

private:
    // In the order they were made, parents before children; the destructor's walk backwards relies
    // on it.
    std::vector<fs::path> files_, folders_;
    bool kept_ = false;
};

// The folders from `root` down to `folder`, made one at a time: a piece that is already there
// must be a real folder, so a link inside the Media Library or the cache can't carry a file out.
korvane::Result<void> make_folder(const fs::path& folder, Unpacked& unpacked) {
    // Noted before create_directories runs, as afterwards nothing tells new folders from old ones.
    // With only "/m" there, "/m/a/b" gives "/m/a/b", then "/m/a".
    std::vector<fs::path> missing;
    for (fs::path up = folder; !up.empty() && !taken(up); up = up.parent_path()) {
        missing.push_back(up);
        // The root is its own parent, so the walk up has to stop there by hand.
        if (up == up.parent_path()) break;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return korvane::fail(fmt::format("Couldn't create {} ({}).", paths::display(folder), ec.message()));
    // Reversed to put parents first: "/m/a", then "/m/a/b", as Unpacked expects.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) unpacked.folder(*it);
    return {};
}

// The root itself may be reached through a link, since make_folder accepts what is there; below
// it, a link in the way is an error. `folder` is expected to lie at or below `root`.
korvane::Result<void> make_folders_below(const fs::path& root, const fs::path& folder, Unpacked& unpacked) {
    if (auto made = make_folder(root, unpacked); !made) return made;
    std::error_code ec;
    fs::path at = root;
    const fs::path below = folder.lexically_relative(root);
    for (const auto& piece : below) {
        // When `folder` is the root itself, the relative path is "." and there is nothing to make.
        if (piece.empty() || piece == ".") continue;
        at /= piece;
        // symlink_status doesn't follow links, so a link to a folder isn't taken for a folder here
        // and fails at the next test.
        const auto status = fs::symlink_status(at, ec);
        if (fs::is_directory(status)) continue;
        // create_directory returns false without an error when a folder has turned up in the
        // meantime; that is refused as well, with "something else is there".
        if (fs::exists(status) || !fs::create_directory(at, ec) || ec)
            return korvane::fail(fmt::format("Couldn't create {} ({}).", paths::display(at),
                                             ec ? ec.message() : std::string("something else is there")));
        // Listed as soon as it is made, so a failure further down still takes this one away.
        unpacked.folder(at);
    }
    return {};
}

// True when `target` is a plain file holding exactly the entry's bytes.
bool same_content(zip_t* zip, const AcceptedEntry& entry, const fs::path& target) {
    std::error_code ec;
    // Comparing sizes first spares reading two large files that can't be equal. False on a failure
    // is harmless to the file on disk: the caller then picks a numbered name instead of
    // overwriting.
    if (!fs::is_regular_file(fs::symlink_status(target, ec)) || fs::file_size(target, ec) != entry.size || ec)
        return false;
    EntryHandle packed(zip_fopen_index(zip, entry.index, 0), &zip_fclose);
    // O_NOFOLLOW repeats the link test at the moment of opening, in case the path was swapped
    // after its status was read.
    const int fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (!packed || fd < 0) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    std::vector<char> ours(1 << 16), theirs(1 << 16);
    bool same = true;
    for (;;) {
        const zip_int64_t got = zip_fread(packed.get(), theirs.data(), theirs.size());
        if (got < 0) {
            same = false;
            break;
        }
        if (got == 0) {
            // The entry has ended, so the file must end too: one more byte means it is longer than
            // the entry.
            char extra;
            same = ::read(fd, &extra, 1) == 0;
            break;
        }
        std::size_t have = 0;
        // read() may hand over less than asked for, so it is repeated until it matches the block
        // from the pack; an early end or an error leaves `have` short and counts as different.
        while (have < static_cast<std::size_t>(got)) {
            const ssize_t r = ::read(fd, ours.data() + have, static_cast<std::size_t>(got) - have);
            if (r <= 0) break;
            have += static_cast<std::size_t>(r);
        }
        if (have != static_cast<std::size_t>(got) || std::memcmp(ours.data(), theirs.data(), have) != 0) {
            same = false;
            break;
        }
    }
    ::close(fd);
    return same;
}

// write() may take only part of the data, so the rest is offered again until nothing is left. On
// false, errno tells the caller why.
bool write_whole(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR) continue;
        // Zero bytes written counts as a failure too, or the loop could turn forever.
        if (put <= 0) return false;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// The entry's bytes into "{target}.part", made new (never through a link), then renamed onto
// the target only while the target is still free.
korvane::Result<void> copy_entry(zip_t* zip, const AcceptedEntry& entry, const fs::path& target) {
    EntryHandle file(zip_fopen_index(zip, entry.index, 0), &zip_fclose);
    if (!file) return korvane::fail(damaged(zip_strerror(zip)));
    fs::path part = target;
    part += ".part";
    std::error_code ec;
    if (taken(part)) fs::remove(part, ec);  // left by an unpack that was stopped
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return korvane::fail(fmt::format("Couldn't write {} ({}).", paths::display(target), std::strerror(errno)));
    // `fault` blames the pack and `error` the disk. Either one stops the rename, and they lead to
    // different messages at the end.
    std::string error, fault;
    std::vector<char> block(1 << 16);
    zip_uint64_t written = 0;
    for (;;) {
        // Never more than one byte past what the entry says it holds: the room was judged by
        // what the entries say, and that byte tells an entry holding more.
        const zip_uint64_t left = entry.size - written;
        // For a 10-byte entry this asks for 11 bytes, then for 1 after 10 have come; that last
        // read gives 0 when the entry is honest. With 64 KiB or more left it asks for a full
        // block.
        const zip_uint64_t wanted = left >= block.size() ? block.size() : left + 1;
        const zip_int64_t got = zip_fread(file.get(), block.data(), wanted);
        if (got < 0) fault = zip_file_strerror(file.get());
        if (got <= 0) break;
        written += static_cast<zip_uint64_t>(got);
        // Leaves before the surplus is written, and before `entry.size - written` could wrap
        // around on the next turn.
        if (written > entry.size) {
            fault = fmt::format("{} holds more than it says", entry.name);
            break;
        }
        if (!write_whole(fd, block.data(), static_cast<std::size_t>(got))) {
            // errno is kept at once, since the close and the remove below may change it.
            error = std::strerror(errno);
            break;
        }
    }
    // Skipped when something has already gone wrong, because the count is then short for another
    // reason.
    if (fault.empty() && error.empty() && written != entry.size) fault = fmt::format("{} is cut short", entry.name);
    // The close comes first in the condition so that it runs on every path; a write error the
    // system reports only at closing counts as well.
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    // RENAME_NOREPLACE makes the system refuse if something has taken the target's name since the
    // caller looked; a plain rename would replace it.
    if (fault.empty() && error.empty() &&
        ::renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
        error = std::strerror(errno);
    if (!fault.empty() || !error.empty()) {
        // The ".part" file is cleared here because Unpacked learns of a file only after copy_entry
        // succeeds.
        fs::remove(part, ec);
        if (!fault.empty()) return korvane::fail(damaged(fault));
        return korvane::fail(fmt::format("Couldn't write {} ({}).", paths::display(target), error));
    }
    return {};
}

// Decimal gigabytes: 1500000000 bytes reads "1.5 GB".
std::string gigabytes(std::uint64_t bytes) { return fmt::format("{:.1f} GB", static_cast<double>(bytes) / 1e9); }

// The pack's files need room on the disks they go to, and the disk keeps room for recordings
// after them. `media_folder` is the Media Library folder the show's media go under.
korvane::Result<void> check_room(const std::vector<AcceptedEntry>& accepted, const fs::path& media_folder,
                                 const fs::path& cache_folder, std::uint64_t recording_room) {
    // Sizes a hostile pack declares may add up beyond what 64 bits hold: the sum stops at the top.
    auto add = [](std::uint64_t a, std::uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; };
    std::uint64_t media = 0, cache = 0;
    for (const auto& entry : accepted) {
        auto& sum = entry.folder == PackFolder::Media ? media : cache;
        sum = add(sum, entry.size);
    }
    // On one disk both sums draw on the same free space, so the cache's is moved into the media's
    // and its own check is skipped as zero. If that can't be found out, the folders are checked
    // separately.
    if (disk_space::same_disk(media_folder, cache_folder).value_or(false)) media = add(media, std::exchange(cache, 0));
    const std::pair<const fs::path*, std::uint64_t> needs[] = {{&media_folder, media}, {&cache_folder, cache}};
    for (const auto& [folder, bytes] : needs) {
        // A folder that receives nothing isn't judged, so a disk already short of room doesn't
        // stop a pack that puts no bytes on it.
        if (bytes == 0) continue;
        // A disk that can't be asked isn't judged: the writes then say what went wrong.
        const auto free = disk_space::free_bytes_for(*folder);
        // With 100 GB free and 20 GB kept for recordings, 80 GB passes and 81 GB is refused. The
        // first comparison keeps the unsigned subtraction from wrapping when the pack is larger
        // than the free space.
        if (!free || (bytes < *free && *free - bytes >= recording_room)) continue;
        return korvane::fail(fmt::format(
            "This pack needs {} once unpacked, and the disk of {} has {} free: {} GB must stay free there for "
            "recordings, so nothing was unpacked. Free up space, or choose a Media Library folder on another disk in "
            "Settings.",
            gigabytes(bytes), paths::display(*folder), gigabytes(*free), recording_room / 1'000'000'000));
    }
    return {};
}

}  // namespace

// The order matters: whatever can refuse the pack unseen by the disk comes before `unpacked`
// exists, and the show is saved after its files, so a saved show doesn't precede its media.
korvane::Result<ImportSummary> import(const fs::path& pack, const fs::path& shows_folder, const fs::path& media_folder,
                                      const fs::path& cache_folder, std::uint64_t recording_room,
                                      const Progress& progress, const std::atomic<bool>& cancel) {
    int open_error = 0;
    if (std::error_code ec; !fs::is_regular_file(pack, ec))
        return korvane::fail(fmt::format("Couldn't open {} ({}).", paths::display(pack),
                                         ec ? ec.message() : std::string("not a file")));
    // zip_discard closes the archive without writing anything back to it.
    ZipHandle zip(zip_open(pack.c_str(), ZIP_RDONLY, &open_error), &zip_discard);
    if (!zip) return korvane::fail(not_a_pack);

    auto manifest_text = read_entry_text(zip.get(), "pack.json");
    if (!manifest_text) return korvane::fail(manifest_text.error());
    // One counter is handed to the manifest, show and document readers and ends up in the summary.
    std::size_t texts_cut = 0;
    auto manifest = show::Manifest::check_for_import(*manifest_text, &texts_cut);
    if (!manifest) return korvane::fail(manifest.error());
    auto show_text = read_entry_text(zip.get(), "show.json");
    if (!show_text) return korvane::fail(show_text.error());
    auto show = show_format::from_json(*show_text, &texts_cut);
    if (!show) return korvane::fail(fmt::format("The show in this pack couldn't be read ({}).", show.error()));
    show->room_password.reset();  // a password from elsewhere is never taken in
    // Stays empty for a show without content. It is kept apart from `show` because its layers are
    // rewritten after the copying, then put back with to_value().
    std::optional<show::ProjectFile> document;
    if (show->content) {
        auto read = show::ProjectFile::from_value(*show->content, &texts_cut);
        if (!read) return korvane::fail(fmt::format("The show in this pack couldn't be read ({}).", read.error()));
        if (auto refused = show::too_many_shots(*read))
            return korvane::fail(fmt::format("The show in this pack can't be opened: {}.", *refused));
        document = std::move(*read);
    }

    // Every entry is judged before anything is written.
    std::vector<AcceptedEntry> accepted;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        if (zip_stat_index(zip.get(), index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            return korvane::fail(damaged(zip_strerror(zip.get())));
        const std::string_view name = st.name;
        // Folder entries are skipped because folders are made as their files need them, so an
        // empty folder in the pack isn't recreated. The two texts have already been read.
        if (name.ends_with('/') || name == "pack.json" || name == "show.json") continue;
        auto entry = accepted_entry(index, name, st.size);
        if (!entry)
            return korvane::fail(fmt::format(
                "This pack has a file outside its own folders ({}), so nothing was unpacked.", name));
        // One such entry refuses the whole pack rather than being left out.
        if (!plain_file_entry(zip.get(), index))
            return korvane::fail(
                fmt::format("This pack has an entry that isn't a plain file ({}), so nothing was unpacked.", name));
        accepted.push_back(std::move(*entry));
    }

    if (auto room = check_room(accepted, media_folder, cache_folder, recording_room); !room) return korvane::fail(room.error());

    // From here on the disk changes. Being declared before the first folder is made, this undoes
    // that one too.
    Unpacked unpacked;
    if (auto made = make_folder(shows_folder, unpacked); !made) return korvane::fail(made.error());

    // The show's name: the packed one, else "{} (2)", "{} (3)", … until neither name nor file is taken.
    const auto known = known_show_names(shows_folder);
    std::string name = show->name;
    fs::path show_path;
    // With "Tour" taken, this tries "Tour (2)", then "Tour (3)": the number is added to the packed
    // name, not to the last attempt. Name and file are both tested, since different names can give
    // the same file name ("A/B" and "A:B" both become "A-B").
    for (unsigned n = 2;; ++n) {
        show_path = shows_folder / (safe_folder_name(name) + ".json");
        if (!known.contains(show_format::lower_case(name)) && !taken(show_path)) break;
        name = fmt::format("{} ({})", show->name, n);
    }
    show->name = name;
    // Derived from the show's file path, so the name has to be settled first.
    const fs::path show_media = show::ProjectFile::media_folder_in(media_folder, show_path);

    ImportSummary summary;
    summary.show_path = show_path;
    summary.show_name = name;
    summary.missing = manifest->missing;
    summary.texts_cut = texts_cut;
    // From folder and packed name to stored name, for renamed files only; a reference not found in
    // it keeps its text.
    ImportMap renamed;
    const auto total = static_cast<std::uint64_t>(accepted.size());
    for (std::uint64_t i = 0; i < total; ++i) {
        // Looked at between files: an entry already being copied is finished first, then the
        // return takes everything away again.
        if (cancel.load()) return korvane::fail("Cancelled.");
        const auto& entry = accepted[i];
        if (progress) progress(i, total, entry_label(entry.name));
        const fs::path& root = entry.folder == PackFolder::Media ? show_media : cache_folder;
        auto target = paths::join_relative(root, entry.name);
        if (!target)
            return korvane::fail(fmt::format(
                "This pack has a file outside its own folders ({}), so nothing was unpacked.", entry.name));
        std::string stored = entry.name;
        if (taken(*target)) {
            // The same bytes under the same name are reused. The file isn't listed in `unpacked`,
            // so a later failure leaves it alone, and its references need no change.
            if (same_content(zip.get(), entry, *target)) {
                ++summary.already_here;
                continue;
            }
            const fs::path packed(entry.name);
            const std::string folder = packed.parent_path().string();
            // "clips/a.mov" becomes "clips/a (2).mov", then "clips/a (3).mov", in the same folder.
            // Files met under numbered names are passed over without comparing them.
            for (unsigned n = 2; taken(*target); ++n) {
                const std::string numbered = numbered_name(packed.filename().string(), n);
                stored = folder.empty() ? numbered : folder + "/" + numbered;
                target = paths::join_relative(root, stored);
                if (!target) return korvane::fail(target.error());
            }
        }
        if (auto made = make_folders_below(root, target->parent_path(), unpacked); !made) return korvane::fail(made.error());
        if (auto copied = copy_entry(zip.get(), entry, *target); !copied) return korvane::fail(copied.error());
        // Listed only after the copy succeeded, when the file at this path is surely this unpack's
        // own.
        unpacked.file(*target);
        ++summary.copied;
        if (stored != entry.name) {
            summary.new_names.emplace_back(entry.name, stored);
            renamed[{entry.folder, entry.name}] = stored;
        }
    }
    if (progress) progress(total, total, "");

    // Without a document there are no layers to rewrite, so a renamed file would have no reference
    // leading to it. If nothing was renamed, a show without content is still saved.
    if (!document && !renamed.empty()) return korvane::fail("The show in this pack has no content.");
    if (document) {
        // Has to follow the copying, when `renamed` is complete, and precede to_value(), so that
        // the saved content carries the new names.
        auto refs = pack_import_refs(renamed, document->layers, show_media, cache_folder);
        for (auto& refused : refs.refused) summary.missing.push_back(std::move(refused));
        show->content = document->to_value();
    }
    if (auto saved = show_format::save(*show, show_path); !saved)
        return korvane::fail(fmt::format("Couldn't save the show ({}).", saved.error()));
    // Must stay after the save: a show that couldn't be saved takes its unpacked files with it.
    unpacked.keep();
    return summary;
}

}  // namespace travel_pack
