#pragma once
// The Trim tab's state on its desk: which shot it trims, the clip open in it with its preview (a
// strip of frames for video, peaks for sound), and the channels its background jobs answer on.
#include "app/ui/picture_prepare.h"
#include "show_records/live/layers.h"
#include "app/show/show_model.h"
#include "base/channel.h"
#include "library/video_thumbnails.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct TrimOutcome {
    FileTarget target;
    std::filesystem::path clip;
    std::string display_name;
    std::optional<std::filesystem::path> cut;  // the trimmed copy; none: in and out points only
    bool out_set = false;
    float out = 0;
    float in = 0;
    bool failed = false;  // the ffmpeg cut failed: points are used instead
};

struct TrimPreview {
    std::filesystem::path clip;
    bool ok = false;
    std::vector<float> peaks;
    std::shared_ptr<video_thumbnails::FrameGrab> grab;
    float length = 0;
    float sound_length = 0;  // 0: the clip has no sound
    bool sound_only = false;  // a video's sound, sent after its frames started
};

struct OpenTrim {
    std::filesystem::path clip;
    std::filesystem::path previewed_clip;  // the path its preview was asked for: the clip may move since
    std::vector<float> peaks;
    std::shared_ptr<video_thumbnails::FrameGrab> grab;
    std::vector<std::pair<float, video_thumbnails::Picture>> frames;  // taken from the grab so far
    std::optional<std::string> source_file;  // the target's original file, for "↺ Restore Original"
    float in = 0;
    bool out_set = false;
    float out = 0;
    float length = 0;
    float sound_length = 0;
    bool waiting = true;
    bool video = false;
    bool attach_on_failure = false;
    // The points asked for on opening, limited to the length once it is known.
    float asked_in = 0;
    bool asked_out_set = false;
    float asked_out = 0;
};

// What the tab's header shows above the clip: for a shot, the picture its OBS input shows now
// when one is known, else its file; the in and out points the shot plays.
struct TrimHeader {
    FileTarget target;
    std::filesystem::path file;
    float in = 0;
    std::optional<float> out;
    bool still_used = false;
};

struct TrimWork {
    FileTarget target;
    std::optional<OpenTrim> open;
    std::optional<TrimHeader> header;  // dropped with every new opening
    bool trimming = false;
    std::shared_ptr<Channel<TrimPreview>> previews = std::make_shared<Channel<TrimPreview>>();
    std::shared_ptr<Channel<TrimOutcome>> outcomes = std::make_shared<Channel<TrimOutcome>>();
};

// Seconds the cut keeps: to the out point, or to the clip's end without one; never below 0.
float trim_cut_length(float in, bool out_set, float out, float length);
// A real cut is needed when the out point is set or the in point is after the start.
bool trim_needs_cut(float in, bool out_set);

// The outcome on a shot (or the draft): a cut copy plays from its start with its first source
// remembered; without one the shot keeps its file with the outcome's points.
void apply_trim_outcome(Shot& shot, const TrimOutcome& outcome, bool draft);

// "0:05", "1:02:03" of whole seconds (rounded down), for the In, Out and length labels.
std::string format_time(double seconds);

}  // namespace app
