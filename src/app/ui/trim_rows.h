#pragma once
// The Trim tab's rows under its strip: applying the cut or leaving, the local audition with the
// trim's times, "Reset Trim" and "↺ Restore Original", the file's external editor, and the
// spinners while a clip opens or the video tools download. Each row reads the panel's values and
// writes its requests back; the tab carries them out after drawing.
#include <optional>
#include <string>

namespace app::ui {

struct TrimRows {
    // What the rows show.
    bool trimming = false;
    std::string clip_path;
    bool audio = false;  // a sound file: its editor is the audio editor
    float length = 0;
    float in = 0;  // Reset Trim sets In and Out here directly
    bool out_set = false;
    float out = 0;
    bool playing = false;
    float playhead = 0;  // seconds into the clip while playing
    bool trimmed_before = false;
    std::optional<std::string> untrimmed_source;  // the file the clip was cut from
    // What the operator asked.
    bool apply = false;
    bool cancel = false;
    bool play_toggle = false;
    std::optional<std::string> restore;  // the untrimmed source to put back
    bool open_editor = false;
};

// "01:05.3": whole minutes, two digits at least, then the seconds with one decimal in four
// characters. A time that is not finite or below 0 reads 00:00.0.
std::string trim_time_text(double seconds);
// "of {}" for a clip trimmed before, else "Trim: {} – {} (of {})".
std::string trim_label_text(const TrimRows& rows);

void trim_apply_row(TrimRows& rows);
void trim_audition_row(TrimRows& rows);
void trim_editor_row(TrimRows& rows);
void trim_opening_row(const std::string& clip_name);
// The "Video tools needed" window's row while ffmpeg downloads.
void video_tools_progress();

}  // namespace app::ui
