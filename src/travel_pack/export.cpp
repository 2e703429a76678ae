/*
 * Writes a show and the media it refers to into one ZIP: the references are gathered first,
 * readable files are queued as archive entries, then the manifest and the show's JSON are added.
 * Media bytes are read only when the archive is closed, through a libzip callback that also
 * reports progress and notices a cancel. The archive grows under a ".part" name and is renamed to
 * the destination once complete; an export that stops earlier has its part file removed. Files
 * that can't be read are listed as missing and don't stop the export.
 */
#include "travel_pack/export.h"

#include "platform/paths.h"
#include "show_format/show_format.h"
#include "show_records/project_file.h"
#include "show_records/travel_pack_manifest.h"
#include "travel_pack/pack_names.h"
#include "travel_pack/pack_refs.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace travel_pack {

namespace {

constexpr const char* cancelled = "Cancelled.";
// 1980-01-01 00:00, the ZIP format's earliest time, in MS-DOS form.
constexpr zip_uint16_t dos_time = 0;
// Years since 1980 sit from bit 9, the month from bit 5 and the day below, so this is 33.
constexpr zip_uint16_t dos_date = (0 << 9) | (1 << 5) | 1;
// For entries marked as Unix, the upper 16 bits of the external attributes hold the file mode.
constexpr zip_uint32_t regular_file_0644 = (S_IFREG | 0644u) << 16;

// One media file streamed into the archive while it is written: opened when the archive asks
// for its bytes (which is when its copy really starts, so progress is reported then), read in
// the archive's own blocks, and given up at once when the job is cancelled.
struct FileFeed {
    fs::path file;
    zip_uint64_t size = 0;
    std::uint64_t index = 0;
    std::uint64_t total = 0;
    std::string label;
    // Borrowed from export_pack's caller, like `cancel`; both must stay valid until the archive is
    // closed or discarded.
    const Progress* progress = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    int fd = -1;
    zip_error_t error{};

    // libzip learns of a failure from the -1 and then fetches the stored error with
    // ZIP_SOURCE_ERROR, so both are needed.
    zip_int64_t fail(int zip_code, int system_code) {
        zip_error_set(&error, zip_code, system_code);
        return -1;
    }
};

// libzip calls this with one command at a time; `state` is the FileFeed given to
// zip_source_function. Each entry has its own feed, and its descriptor is open only between OPEN
// and CLOSE, so a pack with many files doesn't hold them all open.
zip_int64_t feed_file(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto& feed = *static_cast<FileFeed*>(state);
    switch (command) {
        case ZIP_SOURCE_OPEN:
            if (feed.cancel->load()) return feed.fail(ZIP_ER_CANCELLED, 0);
            if (*feed.progress) (*feed.progress)(feed.index, feed.total, feed.label);
            // O_NONBLOCK keeps the open from hanging if the path has become a FIFO since
            // readable_size looked at it.
            feed.fd = ::open(feed.file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (feed.fd < 0) return feed.fail(ZIP_ER_OPEN, errno);
            return 0;
        case ZIP_SOURCE_READ: {
            if (feed.cancel->load()) return feed.fail(ZIP_ER_CANCELLED, 0);
            // May give fewer bytes than asked for; 0 tells libzip that the file has ended.
            const ssize_t got = ::read(feed.fd, data, length);
            if (got < 0) return feed.fail(ZIP_ER_READ, errno);
            return got;
        }
        case ZIP_SOURCE_CLOSE:
            if (feed.fd >= 0) ::close(feed.fd);
            // Marks the descriptor as closed, so that ZIP_SOURCE_FREE doesn't close the number a
            // second time.
            feed.fd = -1;
            return 0;
        case ZIP_SOURCE_STAT: {
            if (length < sizeof(zip_stat_t)) return feed.fail(ZIP_ER_INVAL, 0);
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            // The size found when the entry was queued, not a fresh look at the file.
            st->size = feed.size;
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&feed.error, data, length);
        case ZIP_SOURCE_FREE:
            if (feed.fd >= 0) ::close(feed.fd);
            zip_error_fini(&feed.error);
            // The feed was made with new and handed to libzip; this is the last command it gets,
            // and nothing may touch it afterwards.
            delete &feed;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default: return feed.fail(ZIP_ER_OPNOTSUPP, 0);
    }
}

// The file's size when it can be opened for reading as a plain file; none when it can't.
std::optional<zip_uint64_t> readable_size(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Asks the opened descriptor rather than the path, so the answer is about the very file that
    // was opened. A directory can be opened for reading too, hence the check for a regular file.
    const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!plain) return std::nullopt;
    return static_cast<zip_uint64_t>(st.st_size);
}

// The archive being written into "….part": discarded (and the file removed) unless finished.
class PartArchive {
public:
    explicit PartArchive(fs::path part) : part_(std::move(part)) {}
    ~PartArchive() {
        // Discarding frees the queued sources, and with them their FileFeeds, without writing
        // anything.
        if (zip_) zip_discard(zip_);
        if (!finished_) {
            std::error_code ec;
            fs::remove(part_, ec);
        }
    }
    PartArchive(const PartArchive&) = delete;
    PartArchive& operator=(const PartArchive&) = delete;

    korvane::Result<void> open() {
        // Made here first so a folder that can't take it says so before any work; never through a link.
        const int fd = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return korvane::fail(fmt::format("Couldn't create {} ({}).", paths::display(part_), std::strerror(errno)));
        ::close(fd);
        int error = 0;
        // ZIP_TRUNCATE makes libzip start an empty archive whatever the file holds.
        zip_ = zip_open(part_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!zip_) {
            zip_error_t e;
            zip_error_init_with_code(&e, error);
            auto text = fmt::format("Couldn't create {} ({}).", paths::display(part_), zip_error_strerror(&e));
            zip_error_fini(&e);
            return korvane::fail(text);
        }
        return {};
    }

    zip_t* get() const { return zip_; }

    // Adds an entry read from `source` with the pack's time, mode and compression.
    korvane::Result<void> add(const std::string& name, zip_source_t* source, zip_int32_t compression) {
        // Null means that creating the source failed; libzip has kept the reason in the archive,
        // where failure() reads it.
        if (!source) return failure();
        const zip_int64_t index = zip_file_add(zip_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive takes over the source only when adding succeeds; until then it must be
            // freed here. The failure return further down must not free it, since the archive owns
            // it by then.
            zip_source_free(source);
            return failure();
        }
        const auto i = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(zip_, i, compression, 0) != 0 || zip_file_set_dostime(zip_, i, dos_time, dos_date, 0) != 0 ||
            zip_file_set_external_attributes(zip_, i, 0, ZIP_OPSYS_UNIX, regular_file_0644) != 0)
            return failure();
        return {};
    }

    // Writes the whole archive; the text of what stopped it, "Cancelled." for a cancel.
    korvane::Result<void> finish() {
        // This is where the queued sources are opened and read, so most of the time goes here.
        // Success also frees the handle, so it is set to null to keep the destructor from
        // discarding it; on failure it stays valid for reading the error.
        if (zip_close(zip_) == 0) {
            zip_ = nullptr;
            finished_ = true;
            return {};
        }
        // This code comes from feed_file when it sees the cancel flag, so a cancel in mid-copy
        // gives the same text as one between entries.
        if (zip_error_code_zip(zip_get_error(zip_)) == ZIP_ER_CANCELLED) return korvane::fail(cancelled);
        return failure();
    }

    korvane::Result<void> failure() const {
        return korvane::fail(fmt::format("Writing the pack failed ({}).", zip_strerror(zip_)));
    }

private:
    fs::path part_;
    zip_t* zip_ = nullptr;
    bool finished_ = false;
};

}  // namespace

korvane::Result<PackSummary> export_pack(const show_format::ShowFormat& record, const fs::path& media_folder,
                                         const fs::path& cache_folder, const fs::path& destination,
                                         const std::string& created_by, const Progress& progress,
                                         const std::atomic<bool>& cancel) {
    if (!record.content) return korvane::fail("This show has no shots to pack.");
    auto document = show::ProjectFile::from_value(*record.content);
    if (!document) return korvane::fail(fmt::format("The show's content couldn't be read ({}).", document.error()));

    ExportContext context;
    context.media_folder = media_folder;
    context.cache_folder = cache_folder;
    context.prefix = "Imported/" + safe_folder_name(record.name);
    // Runs before the document is turned back into a value, so that any change to the layers
    // reaches show.json.
    pack_export_refs(context, document->layers);

    // A copy, so the caller's record keeps its password and its own content.
    show_format::ShowFormat packed = record;
    packed.content = document->to_value();
    packed.room_password.reset();  // a credential never travels
    auto show_text = packed.to_json();
    if (!show_text) return korvane::fail(fmt::format("Couldn't write the show ({}).", show_text.error()));

    fs::path part = destination;
    // Appends to the file name, "tour.zip" giving "tour.zip.part", so the part lies in the
    // destination's folder and the rename stays within it.
    part += ".part";
    PartArchive archive(part);
    if (auto opened = archive.open(); !opened) return korvane::fail(opened.error());

    PackSummary summary;
    const auto total = static_cast<std::uint64_t>(context.entries.size());
    // Only queues the files. The index counts missing ones too: with the second of three missing,
    // progress is reported for 0 and 2 of 3, then 3 of 3 at the end.
    for (std::uint64_t i = 0; i < total; ++i) {
        if (cancel.load()) return korvane::fail(cancelled);
        const auto& entry = context.entries[i];
        // A file that fails here is merely listed as missing; one that fails later, while the
        // archive is written, fails the whole export.
        const auto size = readable_size(entry.file);
        if (!size) {
            summary.missing.push_back(paths::display(entry.file));
            continue;
        }
        auto* feed = new FileFeed{entry.file, *size, i, total, entry_label(entry.entry), &progress, &cancel};
        zip_error_init(&feed->error);
        zip_source_t* source = zip_source_function(archive.get(), feed_file, feed);
        // With no source, libzip will never send ZIP_SOURCE_FREE, so the feed is released here;
        // add() then turns the null source into the error.
        if (!source) {
            zip_error_fini(&feed->error);
            delete feed;
        }
        // Media is stored uncompressed; the two JSON texts below are deflated.
        if (auto added = archive.add(entry.entry, source, ZIP_CM_STORE); !added) return korvane::fail(added.error());
        ++summary.files;
        summary.bytes += *size;
    }
    for (const auto& unusable : context.unusable) summary.missing.push_back(unusable);

    // Built after the loop, because the manifest carries the complete list of missing files.
    show::Manifest manifest;
    manifest.format = show::Manifest::current_format;
    manifest.show = record.name;
    manifest.created_by = created_by;
    manifest.missing = summary.missing;
    // Both texts stay alive until the archive is written.
    const std::string manifest_text = json::to_pretty(manifest);
    const auto add_text = [&](const char* name, const std::string& text) {
        // The final 0 tells libzip not to free the buffer; it points straight into the string and
        // copies nothing.
        return archive.add(name, zip_source_buffer(archive.get(), text.data(), text.size(), 0), ZIP_CM_DEFLATE);
    };
    if (auto added = add_text("pack.json", manifest_text); !added) return korvane::fail(added.error());
    if (auto added = add_text("show.json", *show_text); !added) return korvane::fail(added.error());
    if (auto finished = archive.finish(); !finished) return korvane::fail(finished.error());
    if (progress) progress(total, total, "");

    std::error_code ec;
    // The part is closed and complete by now, so the destination's name never shows a half-written
    // pack; an existing file of that name is replaced.
    fs::rename(part, destination, ec);
    if (ec) {
        fs::remove(part, ec);
        return korvane::fail(fmt::format("Couldn't finish {} ({}).", paths::display(destination), ec.message()));
    }
    return summary;
}

}  // namespace travel_pack
