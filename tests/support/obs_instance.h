#pragma once
// A real OBS for tests: Xvfb on a free display and Debian's `obs` with a throw-away
// XDG_CONFIG_HOME, obs-websocket on a free loopback port with a password. One test program
// shares one instance (started on first use, stopped when the program ends).
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

namespace test_support {

class TempDir;

class Xvfb {
public:
    Xvfb();  // starts it; throws when it cannot
    ~Xvfb();
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

class ObsInstance {
public:
    // The shared instance of this test program.
    static ObsInstance& shared();

    ObsInstance();  // starts Xvfb and OBS and waits until obs-websocket answers
    ~ObsInstance();

    int port() const { return port_; }
    const std::string& password() const { return password_; }
    const std::string& display() const { return xvfb_->display(); }
    // The private OBS's XDG_CONFIG_HOME (its config is under obs-studio/).
    const std::filesystem::path& config_home() const;
    pid_t pid() const { return pid_; }

    // Writes a global.ini that enables obs-websocket on `port` with `password` and skips every
    // first-start dialog. Shared with tests that launch OBS themselves.
    static void write_config(const std::filesystem::path& config_home, int port, const std::string& password);

private:
    std::unique_ptr<TempDir> home_;
    std::unique_ptr<Xvfb> xvfb_;
    int port_ = 0;
    std::string password_;
    pid_t pid_ = -1;
};

// A TCP port on 127.0.0.1 that nothing listens on right now.
int free_loopback_port();
// Whether something accepts connections on 127.0.0.1:port.
bool port_answers(int port);

}  // namespace test_support
