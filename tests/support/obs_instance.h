#pragma once
// A real OBS for tests: Xvfb on a free display and Debian's `obs` with a throw-away
// XDG_CONFIG_HOME, obs-websocket on a free loopback port with a password. One test program
// shares one instance (started on first use, stopped when the program ends).
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace test_support {

class TempDir;

class Xvfb {
public:
    Xvfb();  // starts it; throws when it cannot
    ~Xvfb();
    const std::string& display() const { return display_; }
    // Ends the server at once, as a crash of it would: its clients lose their connections.
    void kill_now();

private:
    pid_t pid_ = -1;
    std::string display_;
};

// What an OBS for tests starts with beyond the defaults.
struct ObsOptions {
    // A built plugin installed as the per-user module "korvane-companion" before OBS starts.
    std::optional<std::filesystem::path> companion_plugin;
    // Extra environment for OBS.
    std::map<std::string, std::string> env;
};

class ObsInstance {
public:
    // The shared instance of this test program.
    static ObsInstance& shared();
    // The shared instance of a test program that needs the companion plugin: the plugin of
    // this build installed into OBS's per-user plugin folder. A program uses one or the other.
    static ObsInstance& shared_with_companion();

    ObsInstance();  // starts Xvfb and OBS and waits until obs-websocket answers
    explicit ObsInstance(const ObsOptions& options);
    ~ObsInstance();

    // Quits OBS in order and waits for it; its config and logs stay for inspection. One that
    // doesn't end within 30 s is killed, with where its threads were said on standard error.
    void stop();
    // Quits OBS in order and starts it again on the same config, display and port: OBS comes back
    // with the scene collection it saved on quitting.
    void restart();
    // Says how each OBS of this program that ended by itself since the last call ended (once),
    // so the test that saw it end carries the explanation, not the program's exit long after.
    static void report_those_that_ended();
    // The text of OBS's newest log file (empty when there is none yet).
    std::string log_text() const;
    // Whether the scene collection file OBS last wrote holds a source of this name.
    bool saved_has_source(const std::string& name) const;

    int port() const { return port_; }
    const std::string& password() const { return password_; }
    const std::string& display() const { return xvfb_->display(); }
    // The private OBS's XDG_CONFIG_HOME (its config is under obs-studio/).
    const std::filesystem::path& config_home() const;
    pid_t pid() const { return pid_; }

    // Writes a global.ini that enables obs-websocket on `port` with `password` and skips every
    // first-start dialog. Shared with tests that launch OBS themselves.
    static void write_config(const std::filesystem::path& config_home, int port, const std::string& password);
    // Installs `plugin` as OBS's per-user module "korvane-companion" under `config_home`.
    static void install_companion(const std::filesystem::path& config_home, const std::filesystem::path& plugin);

private:
    void launch();
    // As Korvane asks its OBS: the close request to OBS's main window, where OBS closes on its UI
    // thread's own turn. OBS 29 answers SIGINT by closing from inside the signal handler, on top
    // of whatever its UI thread was doing: it then hangs on a lock that work holds, or crashes
    // when that work goes on over what the close freed. SIGINT only where no window is found.
    void ask_to_quit() const;
    // Reports an OBS that has ended by itself and forgets its process; true when none runs now.
    bool reported_if_ended();
    // Says on standard error how OBS ended (`when`: "by itself", "as it quit") and what its log,
    // its output and crash reports say, between the lines scripts/failure-summary looks for.
    void report_end(int status, const char* when) const;
    // The core file a crashed OBS left, when it left one.
    std::optional<std::filesystem::path> core_file() const;
    // Where each thread of a running OBS is, read by gdb attached to it.
    std::string stacks_of_running() const;
    // Where OBS's standard output and error go.
    std::filesystem::path output_path() const;

    std::map<std::string, std::optional<std::string>> env_;
    std::unique_ptr<TempDir> home_;
    std::unique_ptr<Xvfb> xvfb_;
    int port_ = 0;
    std::string password_;
    pid_t pid_ = -1;
    std::filesystem::path obs_folder_;  // OBS's working folder, where a crash leaves its core file
};

// A TCP port on 127.0.0.1 that nothing listens on right now.
int free_loopback_port();
// Whether something accepts connections on 127.0.0.1:port.
bool port_answers(int port);
// Whether something listens on 127.0.0.1:port, read from /proc without connecting, so the one
// connection that `ffmpeg -listen 1` accepts is left for OBS.
bool listening_on(int port);

}  // namespace test_support
