/*
 * Finds one named NDI sender and plays it on a local output from a worker thread. `start` ends any
 * earlier run, then the worker searches in rounds until the sender turns up or the deadline
 * passes, and hands the chosen instance to `play_received_audio`. Owner and worker share the
 * running flag, the message under its lock and the audio cells. `stop` lowers the flag, joins the
 * worker, and only then clears the message and arrival time, so the ended run can't write them
 * again.
 */
#include "ndi/monitor_audio.h"

#include "ndi/ndi_finder.h"
#include "ndi/network_check.h"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>

namespace ndi {

namespace {

void note_monitor_message(MonitorAudio::Shared& shared, std::optional<std::string> text) {
    std::lock_guard hold(shared.lock);
    shared.message = std::move(text);
}

// Waits out the rest of a search that came back early (no runtime), watching `running`.
void wait_rest_of_search(std::chrono::steady_clock::time_point until, const std::atomic<bool>& running) {
    // With 120 ms left this sleeps 50, 50 and about 20 ms, so a stop is noticed within some 50 ms.
    while (running.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(50), until - std::chrono::steady_clock::now()));
}

void monitor_audio_thread(std::optional<std::string> device, std::shared_ptr<std::atomic<bool>> running,
                          std::shared_ptr<MonitorAudio::Shared> shared, std::shared_ptr<AudioCells> cells,
                          MonitorAudioTiming timing) {
    // Without NDI the sender is never found: waiting for it would say something untrue.
    if (auto found = runtime(); !found) {
        note_monitor_message(*shared, fmt::format("{}{}", no_ndi_monitor_audio, found.error()));
        // The run ends itself here: `running()` goes down while `started()` stays true until
        // `stop`.
        running->store(false);
        return;
    }
    // Checked only between searches: with rounds of 800 ms the checks fall at 0, 0.8 … 9.6 and
    // 10.4 s, so the worker gives up at about 10.4 s, not 10.
    const auto deadline = std::chrono::steady_clock::now() + timing.give_up_after;
    const auto host = this_host_name();
    while (running->load()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            note_monitor_message(*shared, "No monitor audio: OBS's Korvane plugin couldn't start an NDI sender. "
                                          "Installing the NDI Runtime usually fixes this.");
            running->store(false);
            return;
        }
        const auto search_ends = std::chrono::steady_clock::now() + timing.search;
        auto chosen = monitor_audio_source(find_sources(timing.search), host);
        if (!chosen) {
            note_monitor_message(*shared, fmt::format("Waiting for NDI source '{}'…", monitor_sender));
            wait_rest_of_search(search_ends, *running);
            continue;
        }
        note_monitor_message(*shared, std::nullopt);
        // The device name is looked up only now that a sender is there. A finished playback isn't
        // followed by a new search.
        play_received_audio(*chosen, *running, *cells,
                            [shared](std::optional<std::string> text) { note_monitor_message(*shared, std::move(text)); },
                            output_device(device));
        return;
    }
}

}  // namespace

std::optional<std::uint16_t> source_port(const std::string& address) {
    auto colon = address.rfind(':');
    if (colon == std::string::npos || (colon > 0 && address[colon - 1] == '/')) return std::nullopt;
    auto digits = address.substr(colon + 1, address.find('/', colon + 1) - colon - 1);
    // At most five digits, so `stoul` can't overflow; 99999 still gets through to the range check
    // below.
    if (digits.empty() || digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return std::nullopt;
    unsigned long value = std::stoul(digits);
    if (value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

std::optional<NdiSource> monitor_audio_source(const std::vector<NdiSource>& sources,
                                              const std::optional<std::string>& host) {
    const std::string wanted = fmt::format("({})", monitor_sender);
    std::optional<NdiSource> best;
    // Below any port, so a sender whose address has no port (counted as 0) can still be chosen.
    int best_port = -1;
    for (const auto& source : sources) {
        if (!source_name_ends_with(source.name, wanted)) continue;
        if (host && !source_on_host(source, *host)) continue;
        int port = source_port(source.address).value_or(0);
        if (port >= best_port) {
            best = source;
            best_port = port;
        }
    }
    return best;
}

void MonitorAudio::start(std::optional<std::string> device) {
    // Must come first: assigning to a `worker_` that is still joinable would end the program, and
    // the old worker reads the same flag that is raised next.
    stop();
    running_->store(true);
    // Mute and the arrival time carry over; gain and level start afresh with each run.
    {
        std::lock_guard hold(cells_->lock);
        cells_->gain = 1.0f;
        cells_->level_db = -100.0f;
    }
    worker_ = std::thread(monitor_audio_thread, std::move(device), running_, shared_, cells_, timing_);
    started_ = true;
}

void MonitorAudio::stop() {
    running_->store(false);
    // A search under way doesn't look at the flag, so this can wait as long as one search.
    if (worker_.joinable()) worker_.join();
    started_ = false;
    note_monitor_message(*shared_, std::nullopt);
    std::lock_guard hold(cells_->lock);
    cells_->audio_time.reset();
}

bool MonitorAudio::is_playing(Clock::time_point now) const {
    // `started_` stays true after a worker has ended by itself; from then on the age of the last
    // sound decides.
    if (!started_) return false;
    std::lock_guard hold(cells_->lock);
    return cells_->audio_time && now - *cells_->audio_time <= std::chrono::milliseconds(1200);
}

std::optional<std::string> MonitorAudio::last_error() const {
    std::lock_guard hold(shared_->lock);
    return shared_->message;
}

}  // namespace ndi
