// ndi sources [--seconds S]: one NDI search through Korvane's NDI layer, a line per source.
#include "command.h"

#include "ndi/ndi_runtime.h"

#include <charconv>
#include <cstdio>

namespace {

// Runs one NDI search of a chosen length and prints the name and address of each source found. The
// handler at the end accepts just the word sources, and list_ndi_sources checks its options before
// it asks for the runtime, so a wrong command line never gets as far as NDI.
constexpr const char* ndi_usage = "usage: korvane-dev ndi sources [--seconds S]\n";

int list_ndi_sources(const std::vector<std::string>& args) {
    unsigned seconds = 2;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--seconds" && i + 1 < args.size()) {
            const std::string& text = args[++i];
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            // The value is unsigned, so -1 already fails to parse, and 5s fails because parsing
            // stops before the end of the text.
            if (ec != std::errc{} || end != text.data() + text.size() || seconds == 0 || seconds > 600) {
                std::fprintf(stderr, "ndi: --seconds needs a whole number from 1 to 600\n");
                return 1;
            }
        } else {
            std::fputs(ndi_usage, stderr);
            return 2;
        }
    }
    auto runtime = ndi::runtime();
    // No runtime is a failure here, with the reason on standard output and exit code 1.
    if (!runtime) {
        std::printf("NDI unavailable: %s\n", runtime.error().c_str());
        return 1;
    }
    for (const auto& source : (*runtime)->find_sources(std::chrono::seconds(seconds)))
        std::printf("%s %s\n", source.name.c_str(), source.address.c_str());
    return 0;
}

DevCommand ndi_command("ndi", "ndi sources [--seconds S]   one NDI search, a line per source",
                       [](const std::vector<std::string>& args) -> int {
                           if (!args.empty() && args[0] == "sources") return list_ndi_sources(args);
                           std::fputs(ndi_usage, stderr);
                           return 2;
                       });

}  // namespace
