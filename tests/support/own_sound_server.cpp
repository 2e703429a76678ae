/*
 * Runs PulseAudio as a child process on a socket in its own temporary folder, and points
 * PULSE_SERVER there for as long as the object lives.
 */
#include "support/own_sound_server.h"

#include "process/child_process.h"
#include "support/eventually.h"

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace test_support {

using namespace std::chrono_literals;

OwnSoundServer::OwnSoundServer() {
    process::SpawnOptions pulse;
    // With -n no default script is loaded, so the server has just these two modules. Staying in
    // the foreground keeps `pid` the server's own, and the idle time of -1 keeps it running
    // without clients.
    pulse.argv = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
                  "--load=module-native-protocol-unix socket=" + (dir / "native").string() + " auth-anonymous=1",
                  "--load=module-null-sink sink_name=quiet"};
    pulse.env = {{"HOME", dir.path().string()}, {"XDG_RUNTIME_DIR", dir.path().string()}};
    pulse.quiet = true;
    pulse.stdin_null = true;
    if (auto started = process::spawn(pulse)) pid = *started;
    eventually([&] { return std::filesystem::exists(dir / "native"); }, 10s);
    // Copied before setenv replaces it; an unset variable stays none, which the destructor tells
    // apart from an empty one.
    if (const char* old = std::getenv("PULSE_SERVER")) before = old;
    ::setenv("PULSE_SERVER", address().c_str(), 1);
}

OwnSoundServer::~OwnSoundServer() {
    if (pid > 0) process::stop(pid, SIGTERM, 5s);
    if (before) ::setenv("PULSE_SERVER", before->c_str(), 1);
    else ::unsetenv("PULSE_SERVER");
}

std::string OwnSoundServer::address() const { return "unix:" + (dir / "native").string(); }

std::string OwnSoundServer::sinks() {
    auto listed = process::capture_output({"pactl", "list", "short", "sinks"});
    return listed ? *listed : std::string();
}

}  // namespace test_support
