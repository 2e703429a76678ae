/*
 * Reads the set-up card's facts either on the caller's thread or on a worker, both through
 * look_at_setup_files. Each ask carries a rising number that comes back with its answer, which
 * lets latest() tell answers older than the caller's own look.
 */
#include "private_obs/setup_files.h"

#include "private_obs/plugin_install.h"

namespace private_obs {

SetupFiles look_at_setup_files(const std::filesystem::path& plugins_folder) {
    SetupFiles files;
    files.websocket = read_websocket_config();
    if (!plugins_folder.empty()) {
        const auto bundle = plugins_folder / companion_install::bundle_name;
        files.plugin_version = companion_install::bundle_version(bundle);
        std::error_code ec;
        // A bundle whose version can't be read still counts as present when its folder exists.
        files.plugin_present = files.plugin_version.has_value() || std::filesystem::is_directory(bundle, ec);
    }
    files.free_port = free_port();
    return files;
}

// The worker gets its own copy of the folder, so it shares no member with the caller's thread.
SetupFilesWatch::SetupFilesWatch(std::filesystem::path plugins_folder) :
    plugins_folder_(std::move(plugins_folder)),
    worker_([folder = plugins_folder_](const std::uint64_t& asked_at) {
        return Answer{asked_at, look_at_setup_files(folder)};
    }) {}

// If look_now ran after ask 3, answers 1 to 3 are dropped and 4 is the first taken in.
const SetupFiles& SetupFilesWatch::latest() {
    while (auto answer = worker_.take())
        if (answer->asked_at > looked_now_at_) latest_ = std::move(answer->files);
    if (!latest_) return look_now();
    worker_.ask(++asks_);
    return *latest_;
}

const SetupFiles& SetupFilesWatch::look_now() {
    looked_now_at_ = asks_;
    latest_ = look_at_setup_files(plugins_folder_);
    return *latest_;
}

}  // namespace private_obs
