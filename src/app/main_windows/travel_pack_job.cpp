/*
 * Runs packing or unpacking on a detached thread and words its outcome for the status line. The
 * start functions return a job whose cancel flag, ended flag and channel are shared with the
 * worker, which sends progress and then one result. The frame empties that channel through
 * drain_travel_pack until a result or a loss turns up. After taking a result the caller must drop
 * the job, since a further drain would find the flag set and no result, and report a loss.
 */
#include "app/main_windows/travel_pack_job.h"

#include "diagnostics/log.h"
#include "show_records/text_limits.h"

#include <fmt/format.h>

#include <thread>

namespace app {

namespace {

// A cancelled run is told from a failed one by this text alone, compared exactly. An error reading
// "Cancelled" without the full stop would be shown as a failure.
constexpr const char* cancelled_error = "Cancelled.";

}  // namespace

namespace {

// Runs `work` on a worker thread that sends what it reports through the job's channel; however
// the worker ends, the frame learns it can expect nothing more.
template <class Work>
void start_worker(TravelPackJob& job, Work work) {
    Sender<TravelPackMessage> sender(job.messages);
    // The thread gets its own copies of the shared pointers, so the flags outlive the job if the
    // frame drops it first. It must not capture job by reference: the job is a local of the start
    // function.
    std::thread([work = std::move(work), sender, cancel = job.cancel, ended = job.ended]() mutable {
        struct Ended {
            std::atomic<bool>& flag;
            ~Ended() { flag = true; }
        } mark{*ended};
        // The mark stands outside the try block, so its destructor sets the flag after the result
        // is sent or the exception is logged, never before.
        try {
            auto progress = [&](std::uint64_t done, std::uint64_t total, const std::string& file) {
                sender.send(TravelPackProgress{done, total, file});
            };
            sender.send(work(progress, *cancel));
        } catch (const std::exception& e) {
            // No result is sent on this path. The flag is still set, and the next drain reports
            // the job as lost.
            diagnostics::log(fmt::format("PANIC in the travel pack worker: {}", e.what()));
        }
    }).detach();
}

}  // namespace

TravelPackJob start_unpack(const std::filesystem::path& pack, TravelPackPlaces places) {
    TravelPackJob job;
    // The stem drops the folder and the last extension: "/packs/Gala.zip" is titled “Gala”.
    job.title = fmt::format("Unpacking “{}”", pack.stem().string());
    start_worker(job, [pack, places = std::move(places)](const travel_pack::Progress& progress,
                                                         const std::atomic<bool>& cancel) -> TravelPackMessage {
        return TravelPackUnpacked{travel_pack::import(pack, places.shows, places.media, places.cache,
                                                       places.recording_room, progress, cancel)};
    });
    return job;
}

TravelPackJob start_pack(PackOrder order) {
    TravelPackJob job;
    // The title has to be built before the order is moved into the worker below, which leaves
    // order.record.name unspecified.
    job.title = fmt::format("Packing “{}”", order.record.name);
    start_worker(job, [order = std::move(order)](const travel_pack::Progress& progress,
                                                 const std::atomic<bool>& cancel) -> TravelPackMessage {
        return TravelPackPacked{order.destination,
                                travel_pack::export_pack(order.record, order.media_folder, order.cache_folder,
                                                         order.destination, order.created_by, progress, cancel)};
    });
    return job;
}

TravelPackDrain drain_travel_pack(TravelPackJob& job) {
    TravelPackDrain drain;
    // Read `ended` before draining: a result sent just before the flag was set is then seen.
    const bool ended = *job.ended;
    // Later progress overwrites earlier, so of three reports waiting in the channel the frame
    // shows the last.
    for (auto& message : job.messages->drain()) {
        if (auto* progress = std::get_if<TravelPackProgress>(&message)) job.progress = std::move(*progress);
        else if (auto* unpacked = std::get_if<TravelPackUnpacked>(&message)) drain.unpacked = std::move(unpacked->result);
        else if (auto* packed = std::get_if<TravelPackPacked>(&message)) drain.packed = std::move(*packed);
    }
    drain.lost = ended && !drain.unpacked && !drain.packed;
    return drain;
}

std::vector<std::string> unpacked_lines(const travel_pack::ImportSummary& summary) {
    std::vector<std::string> lines;
    // The plural hangs on exactly 1: "1 file copied", but "0 files copied" and "2 files copied".
    lines.push_back(fmt::format("Unpacked “{}”: {} file{} copied, {} already here.", summary.show_name, summary.copied,
                                summary.copied == 1 ? "" : "s", summary.already_here));
    for (const auto& [packed, stored] : summary.new_names)
        lines.push_back(
            fmt::format("A different {} was already in your Media Library; the packed one is {}.", packed, stored));
    if (summary.texts_cut > 0) lines.push_back(show::texts_cut_note("this pack"));
    return lines;
}

std::string missing_from_pack_text(std::size_t missing) {
    return fmt::format("{} file{} weren't in the pack - they were missing on the computer it came from.", missing,
                       missing == 1 ? "" : "s");
}

std::string packed_text(const travel_pack::PackSummary& summary, const std::filesystem::path& destination) {
    // A megabyte here is 1,000,000 bytes, so 12,340,000 bytes reads "12.3 MB".
    return fmt::format("Packed for travel: {} files, {:.1f} MB, in {}.", summary.files,
                       static_cast<double>(summary.bytes) / 1'000'000.0, destination.string());
}

std::optional<std::string> left_out_of_pack_text(const travel_pack::PackSummary& summary) {
    if (summary.missing.empty()) return std::nullopt;
    std::string paths;
    // The comma goes before a path once the text has something in it, giving "a.mp4, b.mp4" with
    // none trailing.
    for (const auto& path : summary.missing) paths += (paths.empty() ? "" : ", ") + path;
    return fmt::format("{} file{} couldn't be found and aren't in the pack: {}", summary.missing.size(),
                       summary.missing.size() == 1 ? "" : "s", paths);
}

bool travel_pack_cancelled(const std::string& error) { return error == cancelled_error; }

std::string travel_pack_failure_text(const std::string& error) {
    if (travel_pack_cancelled(error)) return "Travel pack cancelled - nothing was left half-done.";
    return fmt::format("Travel pack: {}", error);
}

std::string travel_pack_count_text(const TravelPackProgress& progress) {
    return fmt::format("{} of {} files", progress.done, progress.total);
}

}  // namespace app
