/*
 * Drives the sound server by running `pactl` and reading the text it prints. Making a sink yields
 * the module index the server printed, and removal hands that same index back. The sweep starts
 * with no index of its own, so it takes indexes and sink names from the server's module list.
 */
#include "page_host/page_sound.h"

#include "process/child_process.h"

#include <charconv>
#include <sstream>

namespace page_host {
namespace {

constexpr std::string_view server_field = "Server String: ";

// Empty when `pactl` fails or prints no such line; the sink is still made then, with an empty
// address.
std::string server_address() {
    auto info = process::capture_output({"pactl", "info"}, std::chrono::seconds(5));
    if (!info) return {};
    std::istringstream lines(*info);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(server_field)) return line.substr(server_field.size());
    return {};
}

}  // namespace

// Searches the whole text, so a name with something before or after the mark, such as
// "korvane-page-3.monitor", counts too.
bool is_page_sink(std::string_view device) { return device.find("korvane-page-") != std::string_view::npos; }

korvane::Result<PageSink> make_page_sink(const std::string& name) {
    auto output = process::capture_output({"pactl", "load-module", "module-null-sink", "sink_name=" + name,
                                           "sink_properties=device.description=" + name},
                                          std::chrono::seconds(5));
    if (!output) return korvane::fail(output.error());
    std::uint32_t module = 0;
    auto* begin = output->data();
    auto* end = begin + output->size();
    auto [at, error] = std::from_chars(begin, end, module);
    // Reading stops at the first character that is no digit, so "42\n" gives 42, while text that
    // starts with no number ends here.
    if (error != std::errc{} || at == begin) return korvane::fail("no PulseAudio-compatible sound server answers");
    return PageSink{name, module, server_address()};
}

void remove_page_sink(const PageSink& sink) {
    process::capture_output({"pactl", "unload-module", std::to_string(sink.module)}, std::chrono::seconds(5));
}

void remove_page_sinks_if(const std::function<bool(const std::string& name)>& left_behind) {
    // "index<TAB>module-null-sink<TAB>sink_name=NAME sink_properties=…"
    auto modules = process::capture_output({"pactl", "list", "short", "modules"}, std::chrono::seconds(5));
    if (!modules) return;
    std::istringstream lines(*modules);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string index, kind, argument;
        if (!(fields >> index >> kind) || kind != "module-null-sink") continue;
        while (fields >> argument) {
            if (!argument.starts_with("sink_name=")) continue;
            if (left_behind(argument.substr(std::string_view("sink_name=").size())))
                process::capture_output({"pactl", "unload-module", index}, std::chrono::seconds(5));
            // The name has been judged, so the module's other arguments don't matter and it is
            // unloaded at most once.
            break;
        }
    }
}

}  // namespace page_host
