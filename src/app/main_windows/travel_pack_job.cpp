#include "app/main_windows/travel_pack_job.h"

#include "diagnostics/log.h"

#include <fmt/format.h>

#include <thread>

namespace app {

namespace {

constexpr const char* cancelled_error = "Cancelled.";

}  // namespace

TravelPackJob start_unpack(const std::filesystem::path& pack, TravelPackPlaces places) {
    TravelPackJob job;
    job.title = fmt::format("Unpacking “{}”", pack.stem().string());
    Sender<TravelPackMessage> sender(job.messages);
    std::thread([pack, places = std::move(places), sender, cancel = job.cancel, ended = job.ended] {
        // However the worker ends, the frame learns it can expect nothing more.
        struct Ended {
            std::atomic<bool>& flag;
            ~Ended() { flag = true; }
        } mark{*ended};
        try {
            auto progress = [&](std::uint64_t done, std::uint64_t total, const std::string& file) {
                sender.send(TravelPackProgress{done, total, file});
            };
            auto result = travel_pack::import(pack, places.shows, places.media, places.cache, progress, *cancel);
            sender.send(TravelPackUnpacked{std::move(result)});
        } catch (const std::exception& e) {
            diagnostics::log(fmt::format("PANIC in the travel pack worker: {}", e.what()));
        }
    }).detach();
    return job;
}

TravelPackDrain drain_travel_pack(TravelPackJob& job) {
    TravelPackDrain drain;
    // Read `ended` before draining: a result sent just before the flag was set is then seen.
    const bool ended = *job.ended;
    for (auto& message : job.messages->drain()) {
        if (auto* progress = std::get_if<TravelPackProgress>(&message)) job.progress = std::move(*progress);
        else if (auto* unpacked = std::get_if<TravelPackUnpacked>(&message)) drain.unpacked = std::move(unpacked->result);
    }
    drain.lost = ended && !drain.unpacked;
    return drain;
}

std::vector<std::string> unpacked_lines(const travel_pack::ImportSummary& summary) {
    std::vector<std::string> lines;
    lines.push_back(fmt::format("Unpacked “{}”: {} file{} copied, {} already here.", summary.show_name, summary.copied,
                                summary.copied == 1 ? "" : "s", summary.already_here));
    for (const auto& [packed, stored] : summary.new_names)
        lines.push_back(
            fmt::format("A different {} was already in your Media Library; the packed one is {}.", packed, stored));
    return lines;
}

std::string missing_from_pack_text(std::size_t missing) {
    return fmt::format("{} file{} weren't in the pack - they were missing on the computer it came from.", missing,
                       missing == 1 ? "" : "s");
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
