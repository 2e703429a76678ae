// update check [--manifest URL], update notes FILE, update install --manifest URL --prefix DIR
// and update apply --prefix DIR: what a check for updates answers, a release's notes as the
// Check for Updates window shapes them, and the installation from inside Korvane into a given
// PREFIX (with the test builds' trust: the test key and loopback http are accepted).
#include "command.h"
#include "input_file.h"

#include "base/build_info.h"
#include "self_update/release_notes.h"
#include "self_update/update_check.h"
#include "self_update/update_install.h"
#include "support/update_test_trust.h"

#include <filesystem>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace {

// Asks the manifest whether a release newer than this build exists and prints one line. Any
// outcome of the asking returns 0, "no-answer" included; 1 means there was no manifest location to
// ask and 2 a wrong argument.
int check(const std::vector<std::string>& args) {
    std::optional<std::string> manifest;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // The option counts only with a value after it, so a trailing "--manifest" falls through
        // to the unknown argument message.
        if (args[i] == "--manifest" && i + 1 < args.size()) manifest = args[++i];
        else return std::fprintf(stderr, "update: unknown argument '%s'\n", args[i].c_str()), 2;
    }
    const std::string location =
        manifest ? *manifest : self_update::manifest_location(self_update::default_update_origin);
    if (location.empty()) return std::fprintf(stderr, "update: no manifest to ask\n"), 1;
    // The answer comes back through a channel. It is held by shared_ptr and handed to the Sender,
    // so its life isn't tied to this function, which may stop waiting first.
    auto results = std::make_shared<Channel<self_update::UpdateCheck>>();
    self_update::spawn_check(location, std::string(build_info::version), Sender<self_update::UpdateCheck>(results));
    // The check gives up after 10 seconds of its own; this waits well beyond that.
    auto result = results->recv_until(std::chrono::steady_clock::now() + std::chrono::seconds(60));
    // Running out of time prints the same words as an answer that is neither a release nor up to
    // date.
    if (!result) return std::printf("no-answer\n"), 0;
    if (const auto* release = std::get_if<self_update::Available>(&*result))
        std::printf("available %s sha256=%s\n", release->version.c_str(), release->sha256.value_or("none").c_str());
    else if (const auto* current = std::get_if<self_update::UpToDate>(&*result))
        std::printf("up-to-date %s\n", current->version.c_str());
    else std::printf("no-answer\n");
    return 0;
}

// The manifest's newer release, or the line that says why there is none.
std::optional<self_update::Available> offered_release(const std::string& location) {
    // Asks as check does, but hands a newer release back to the caller. In the other cases the
    // reason is already printed here, so the caller can return without a message of its own.
    auto results = std::make_shared<Channel<self_update::UpdateCheck>>();
    self_update::spawn_check(location, std::string(build_info::version), Sender<self_update::UpdateCheck>(results));
    auto result = results->recv_until(std::chrono::steady_clock::now() + std::chrono::seconds(60));
    // The release is copied out, because the pointer leads into result, which ends with this
    // function.
    if (result)
        if (const auto* release = std::get_if<self_update::Available>(&*result)) return *release;
    if (result)
        if (const auto* current = std::get_if<self_update::UpToDate>(&*result))
            return std::printf("up-to-date %s\n", current->version.c_str()), std::nullopt;
    std::printf("no-answer\n");
    return std::nullopt;
}

// Finds the newer release, has it installed under the prefix and prints the progress and the
// outcome. Both options are required, and their absence is wrong usage (2); no newer release, no
// checksum or a failed install gives 1.
int install_release(const std::vector<std::string>& args) {
    std::optional<std::string> manifest, prefix;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--manifest" && i + 1 < args.size()) manifest = args[++i];
        else if (args[i] == "--prefix" && i + 1 < args.size()) prefix = args[++i];
        else return std::fprintf(stderr, "update: unknown argument '%s'\n", args[i].c_str()), 2;
    }
    if (!manifest || !prefix) return std::fprintf(stderr, "usage: korvane-dev update install --manifest URL --prefix DIR\n"), 2;
    const auto release = offered_release(*manifest);
    if (!release) return 1;
    // The checksum is optional in the manifest but is dereferenced for the install below, so a
    // release without one stops here.
    if (!release->sha256) return std::printf("This release doesn't publish its file's checksum.\n"), 1;
    auto channel = std::make_shared<Channel<self_update::SelfUpdateProgress>>();
    const auto outcome =
        self_update::install({release->version, release->url, *release->sha256, release->signature},
                             test_support::update_test_trust(), std::filesystem::absolute(*prefix),
                             Sender<self_update::SelfUpdateProgress>(channel));
    // install has already returned, so these lines come out together at the end and not while the
    // download runs. They are printed before the outcome is looked at, so a failed install still
    // shows how far it got.
    for (const auto& message : channel->drain()) {
        if (const auto* d = std::get_if<self_update::progress::Downloading>(&message)) {
            // The total may be unknown, and then the line has just the bytes received.
            if (d->total) std::printf("downloading %llu of %llu\n", static_cast<unsigned long long>(d->received),
                                      static_cast<unsigned long long>(*d->total));
            else std::printf("downloading %llu\n", static_cast<unsigned long long>(d->received));
        } else if (std::holds_alternative<self_update::progress::Checking>(message)) {
            std::printf("checking\n");
        }
    }
    if (!outcome) return std::printf("%s\n", outcome.error().c_str()), 1;
    // Prints the version and the folder it was staged in. Switching to it is the separate step
    // "update apply".
    std::printf("ready %s %s\n", outcome->version.c_str(), outcome->staged.string().c_str());
    return 0;
}

// The newest version unpacked under PREFIX/versions (a half-unpacked one left out).
std::optional<std::string> newest_staged(const std::filesystem::path& prefix) {
    std::optional<std::string> newest;
    std::error_code ec;
    // With the error code overload, a missing versions folder gives an empty walk instead of an
    // exception, and so no version.
    for (const auto& entry : std::filesystem::directory_iterator(prefix / "versions", ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory(ec) || name.ends_with(".partial") || !self_update::version_names_folder(name)) continue;
        // Versions are compared by is_newer and not as text, where "1.10.0" would sort before
        // "1.9.0".
        if (!newest || self_update::is_newer(name, *newest)) newest = name;
    }
    return newest;
}

// Makes an unpacked version the current one. --version picks it; without that the newest unpacked
// one is taken.
int apply_release(const std::vector<std::string>& args) {
    std::optional<std::string> prefix, version;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--prefix" && i + 1 < args.size()) prefix = args[++i];
        else if (args[i] == "--version" && i + 1 < args.size()) version = args[++i];
        else return std::fprintf(stderr, "update: unknown argument '%s'\n", args[i].c_str()), 2;
    }
    if (!prefix) return std::fprintf(stderr, "usage: korvane-dev update apply --prefix DIR [--version V]\n"), 2;
    const auto place = std::filesystem::absolute(*prefix);
    if (!version) version = newest_staged(place);
    // One test covers both ways of getting a version: none found, or a name given by hand. The
    // name has to pass before it becomes part of a path.
    if (!version || !self_update::version_names_folder(*version))
        return std::fprintf(stderr, "update: no version unpacked in %s/versions\n", place.c_str()), 1;
    // With prefix /opt/k and version 1.4.0 the folder passed is /opt/k/versions/1.4.0.
    auto applied = self_update::apply_staged({*version, place / "versions" / *version, place});
    if (!applied) return std::printf("%s\n", applied.error().c_str()), 1;
    std::error_code ec;
    // Reads the link back from disk to show where it really points. With the error code an
    // unreadable link prints as an empty path instead of throwing.
    std::printf("current -> %s\n", std::filesystem::read_symlink(place / "current", ec).c_str());
    return 0;
}

// Takes exactly one file after "notes". The title is printed if the notes have one, while the body
// line is printed even when empty.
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

// Shared by the command's help and the error for an unknown subcommand, so the two can't drift
// apart.
constexpr const char* update_usage =
    "update check [--manifest URL] | update notes FILE | update install --manifest URL --prefix DIR | "
    "update apply --prefix DIR [--version V]";

DevCommand update_command("update", std::string(update_usage) + "   ask for, shape, install and apply releases",
                          [](const std::vector<std::string>& args) -> int {
                              // The subcommand's name stays in args[0], which is why the option
                              // loops above start at 1.
                              if (!args.empty() && args[0] == "check") return check(args);
                              if (!args.empty() && args[0] == "notes") return notes(args);
                              if (!args.empty() && args[0] == "install") return install_release(args);
                              if (!args.empty() && args[0] == "apply") return apply_release(args);
                              return std::fprintf(stderr, "usage: korvane-dev %s\n", update_usage), 2;
                          });

}  // namespace
