/*
 * Carries the show's file sounds from a list of paths to trims on their shots. want queues files
 * not seen before, a detached thread measures one at a time, and intake sorts each answer and
 * starts the next file. level_measured_files then writes trims into the model from the measured
 * loudness. intake has to be called repeatedly, since the queue doesn't move on until an answer is
 * taken in.
 */
#include "app/desk_hooks/file_loudness.h"

#include "app/show/row_queries.h"
#include "app/show/show_model.h"
#include "library/ffmpeg_jobs.h"
#include "show_records/level.h"

#include <filesystem>
#include <thread>

namespace app {

namespace {

// Shared by the listing and the levelling below, so both pick the same shots: every video, and
// audio that isn't a live input.
bool file_sound_shot(const Shot& shot) {
    return shot.source_type == show::SourceType::Video ||
           (shot.source_type == show::SourceType::Audio && !rows::live_input(shot));
}

}  // namespace

std::vector<std::string> file_sounds(const ShowModel& model) {
    std::vector<std::string> files;
    std::set<std::string> listed;
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots) {
            if (!file_sound_shot(shot) || shot.source_ref.empty()) continue;
            // The set tells whether a file is new, the vector keeps the order: b.wav, a.mp4, b.wav
            // gives b.wav, a.mp4.
            if (listed.insert(shot.source_ref).second) files.push_back(shot.source_ref);
        }
    return files;
}

std::vector<std::pair<std::size_t, std::size_t>> level_measured_files(ShowModel& model,
                                                                      const std::map<std::string, float>& heard) {
    std::vector<std::pair<std::size_t, std::size_t>> levelled;
    if (heard.empty()) return levelled;
    for (std::size_t row = 0; row < model.layers.size(); ++row)
        for (std::size_t index = 0; index < model.layers[row].shots.size(); ++index) {
            const auto& shot = model.layers[row].shots[index];
            if (!file_sound_shot(shot) || shot.source_ref.empty()) continue;
            // A level measured for this same file stays; when the shot plays another file, the old
            // one no longer matches and is replaced.
            if (shot.level && shot.level->measured_for == shot.source_ref) continue;
            const auto found = heard.find(shot.source_ref);
            if (found == heard.end()) continue;
            auto fix = show::level_fix_for(shot.source_ref, found->second);
            if (!fix) continue;
            Shot levelled_shot = shot;
            levelled_shot.level = std::move(*fix);
            model.update_shot(row, index, std::move(levelled_shot));
            levelled.emplace_back(row, index);
        }
    return levelled;
}

void FileLoudness::want(const std::vector<std::string>& files, const std::optional<std::string>& ffmpeg_override) {
    for (const auto& file : files) {
        std::error_code ec;
        // A file that isn't there (yet) is looked at again next time.
        if (seen_.contains(file) || !std::filesystem::is_regular_file(file, ec)) continue;
        // Marked when queued, not when measured, so repeated calls don't queue a file twice and a
        // failed one isn't tried again.
        seen_.insert(file);
        queue_.push_back(file);
    }
    if (!running_) start_next(ffmpeg_override);
}

void FileLoudness::start_next(const std::optional<std::string>& ffmpeg_override) {
    if (queue_.empty()) return;
    const std::string file = queue_.front();
    queue_.pop_front();
    running_ = true;
    // The thread works on its own copies and doesn't capture this; the maps change in intake, on
    // the caller's side of the channel.
    std::thread([file, ffmpeg_override, answers = Sender<Answer>(answers_)] {
        answers.send(Answer{file, library::measure_loudness(file, ffmpeg_override)});
    }).detach();
}

bool FileLoudness::intake(const std::optional<std::string>& ffmpeg_override) {
    while (auto answer = answers_->try_recv()) {
        running_ = false;
        auto& [file, result] = *answer;
        if (!result) failures_[file] = result.error();
        else if (*result) heard_[file] = **result;
        else silent_.insert(file);
        // Sets running_ again if a file waits. With a, b and c queued and answered one per call,
        // intake returns true, true, then false.
        start_next(ffmpeg_override);
    }
    return running_;
}

}  // namespace app
