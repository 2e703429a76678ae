// update check [--manifest URL] and update notes FILE: what a check for updates answers, and a
// release's notes as the Check for Updates window shapes them.
#include "command.h"
#include "input_file.h"

#include "base/build_info.h"
#include "self_update/release_notes.h"
#include "self_update/update_check.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace {

int check(const std::vector<std::string>& args) {
    std::optional<std::string> manifest;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--manifest" && i + 1 < args.size()) manifest = args[++i];
        else return std::fprintf(stderr, "update: unknown argument '%s'\n", args[i].c_str()), 2;
    }
    const std::string location =
        manifest ? *manifest : self_update::manifest_location(self_update::default_update_origin);
    if (location.empty()) return std::fprintf(stderr, "update: no manifest to ask\n"), 1;
    auto results = std::make_shared<Channel<self_update::UpdateCheck>>();
    self_update::spawn_check(location, std::string(build_info::version), Sender<self_update::UpdateCheck>(results));
    // The check gives up after 10 seconds of its own; this waits well beyond that.
    auto result = results->recv_until(std::chrono::steady_clock::now() + std::chrono::seconds(60));
    if (!result) return std::printf("no-answer\n"), 0;
    if (const auto* release = std::get_if<self_update::Available>(&*result))
        std::printf("available %s sha256=%s\n", release->version.c_str(), release->sha256.value_or("none").c_str());
    else if (const auto* current = std::get_if<self_update::UpToDate>(&*result))
        std::printf("up-to-date %s\n", current->version.c_str());
    else std::printf("no-answer\n");
    return 0;
}

int notes(const std::vector<std::string>& args) {
    if (args.size() != 2) return std::fprintf(stderr, "usage: korvane-dev update notes FILE\n"), 2;
    auto text = read_input_text(args[1]);
    if (!text) return std::fprintf(stderr, "update: %s\n", text.error().c_str()), 1;
    const auto shaped = update::release_notes_text(*text);
    if (shaped.title) std::printf("title: %s\n", shaped.title->c_str());
    for (const auto& bullet : shaped.bullets) std::printf("bullet: %s\n", bullet.c_str());
    std::printf("body: %s\n", shaped.body.c_str());
    return 0;
}

DevCommand update_command("update",
                          "update check [--manifest URL] | update notes FILE   ask for a newer release; shape notes",
                          [](const std::vector<std::string>& args) -> int {
                              if (!args.empty() && args[0] == "check") return check(args);
                              if (!args.empty() && args[0] == "notes") return notes(args);
                              return std::fprintf(stderr,
                                                  "usage: korvane-dev update check [--manifest URL] | "
                                                  "update notes FILE\n"),
                                     2;
                          });

}  // namespace
