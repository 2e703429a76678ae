#include "page_host/page_sound.h"

#include "process/child_process.h"

#include <charconv>

namespace page_host {

korvane::Result<PageSink> make_page_sink(const std::string& name) {
    auto output = process::capture_output({"pactl", "load-module", "module-null-sink", "sink_name=" + name,
                                           "sink_properties=device.description=" + name},
                                          std::chrono::seconds(5));
    if (!output) return korvane::fail(output.error());
    std::uint32_t module = 0;
    auto* begin = output->data();
    auto* end = begin + output->size();
    auto [at, error] = std::from_chars(begin, end, module);
    if (error != std::errc{} || at == begin) return korvane::fail("no PulseAudio-compatible sound server answers");
    return PageSink{name, module};
}

void remove_page_sink(const PageSink& sink) {
    process::capture_output({"pactl", "unload-module", std::to_string(sink.module)}, std::chrono::seconds(5));
}

}  // namespace page_host
