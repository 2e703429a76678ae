// korvane-dev audio: the audio desk's texts from recorded data.
//   probe-text FILE  the check line for FILE, the data of one "input_probe_result" event
#include "command.h"
#include "input_file.h"

#include "app/audio/mic_check.h"
#include "obs/event_intake.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

// Turns the recorded data of one probe event into the line the audio desk announces. The command
// hands FILE to probe_text, which reads it, parses it as JSON and has
// obs::parse_input_probe_result check the fields before the text is made. Each step that fails
// prints its own message to stderr and returns 1 through the comma operator, so stdout gets only
// the finished line.
int probe_text(const std::string& path) {
    const auto text = read_input_text(path);
    if (!text) return std::fprintf(stderr, "audio: %s\n", text.error().c_str()), 1;
    // The false turns parse exceptions off: bad JSON comes back as a discarded value for the next
    // line to test.
    const auto data = nlohmann::json::parse(*text, nullptr, false);
    if (data.is_discarded()) return std::fprintf(stderr, "audio: %s is not JSON\n", path.c_str()), 1;
    const auto result = obs::parse_input_probe_result(data);
    if (!result)
        return std::fprintf(stderr,
                            "audio: %s is not a probe result: it needs probe_id, input_name, frames and channels\n",
                            path.c_str()),
               1;
    fmt::print("{}\n", app::mic_check_announcement(result->input_name, *result, false));
    return 0;
}

DevCommand audio_command("audio", "audio probe-text FILE  print the mic check line for FILE, the data of one "
                                  "\"input_probe_result\" event (probe_id, input_name, frames, channels, "
                                  "loudness_lufs, loud_ms)",
                         [](const std::vector<std::string>& args) -> int {
                             if (args.size() == 2 && args[0] == "probe-text") return probe_text(args[1]);
                             return 2;
                         });

}  // namespace
