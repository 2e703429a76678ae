#pragma once
// The one travel-pack job at a time: packing or unpacking runs on a worker thread that reports
// its progress and its result through a channel the frame drains; the frame shows a progress
// window with Cancel until the result arrives.
#include "base/channel.h"
#include "base/result.h"
#include "show_format/show_format.h"
#include "travel_pack/export.h"
#include "travel_pack/import.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

struct TravelPackProgress {
    std::uint64_t done = 0;
    std::uint64_t total = 0;
    std::string text;
};

struct TravelPackUnpacked {
    korvane::Result<travel_pack::ImportSummary> result;
};

struct TravelPackPacked {
    std::filesystem::path destination;
    korvane::Result<travel_pack::PackSummary> result;
};

using TravelPackMessage = std::variant<TravelPackProgress, TravelPackUnpacked, TravelPackPacked>;

struct TravelPackJob {
    std::string title;  // "Packing “{}”", "Unpacking “{}”"
    TravelPackProgress progress;
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    // Set by the worker once it can send nothing more: a job that ended with no result lost it.
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<Channel<TravelPackMessage>> messages = std::make_shared<Channel<TravelPackMessage>>();
};

struct TravelPackPlaces {
    std::filesystem::path shows;
    std::filesystem::path media;
    std::filesystem::path cache;
    std::uint64_t recording_room = 0;  // the free bytes a disk keeps for recordings
};

// Starts unpacking `pack` on a worker thread.
TravelPackJob start_unpack(const std::filesystem::path& pack, TravelPackPlaces places);

// What packing is given: the show file record with its document, the show media folder, the
// cache folder, where the pack goes and what made it.
struct PackOrder {
    show_format::ShowFormat record;
    std::filesystem::path media_folder;
    std::filesystem::path cache_folder;
    std::filesystem::path destination;
    std::string created_by;
};
// Starts packing on a worker thread; the job's title names the show.
TravelPackJob start_pack(PackOrder order);

// What the frame takes from a job's channel in one go.
struct TravelPackDrain {
    std::optional<korvane::Result<travel_pack::ImportSummary>> unpacked;
    std::optional<TravelPackPacked> packed;
    bool lost = false;  // the worker ended without a result
};
TravelPackDrain drain_travel_pack(TravelPackJob& job);

// The status lines of an unpacked show: the summary, one line per file stored under a new name,
// and one saying how many over-long texts were cut, when any were.
std::vector<std::string> unpacked_lines(const travel_pack::ImportSummary& summary);
std::string missing_from_pack_text(std::size_t missing);
// "Packed for travel: {} files, {} MB, in {}.", then the files that couldn't be found, when any.
std::string packed_text(const travel_pack::PackSummary& summary, const std::filesystem::path& destination);
std::optional<std::string> left_out_of_pack_text(const travel_pack::PackSummary& summary);
// "Travel pack cancelled - nothing was left half-done." for a cancel, else "Travel pack: {}".
std::string travel_pack_failure_text(const std::string& error);
bool travel_pack_cancelled(const std::string& error);
// "{} of {} files"
std::string travel_pack_count_text(const TravelPackProgress& progress);

}  // namespace app
