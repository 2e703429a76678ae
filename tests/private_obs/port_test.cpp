// The private OBS's WebSocket port: which ports count as free to it, and who listens on one,
// over real sockets of this machine.
#include "private_obs/port_owner.h"
#include "private_obs/websocket_config.h"
#include "process/child_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace private_obs;
using namespace std::chrono_literals;

namespace {

// A listening socket on a port the system picks; closed when it goes.
struct PortListener {
    int fd = -1;
    std::uint16_t port = 0;
    // `reuse`: the listener binds as OBS's WebSocket server does, with SO_REUSEADDR.
    explicit PortListener(int family = AF_INET, bool reuse = false) {
        fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int on = 1;
        if (reuse) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_storage addr{};
        socklen_t size = 0;
        if (family == AF_INET) {
            auto* v4 = reinterpret_cast<sockaddr_in*>(&addr);
            v4->sin_family = AF_INET;
            v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            size = sizeof *v4;
        } else {
            auto* v6 = reinterpret_cast<sockaddr_in6*>(&addr);
            v6->sin6_family = AF_INET6;
            v6->sin6_addr = in6addr_loopback;
            size = sizeof *v6;
        }
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), size), 0);
        EXPECT_EQ(::listen(fd, 4), 0);
        EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size), 0);
        port = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&addr)->sin_port
                                       : reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
    }
    ~PortListener() { close(); }
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

int connect_loopback(std::uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    return fd;
}

}  // namespace

// The port of an OBS that has just ended keeps its closed connections in TIME_WAIT for a
// minute; OBS's server binds over them, so the choice must not skip the port.
TEST(WebsocketPort, APortWithConnectionsInTimeWaitIsFree) {
    PortListener listener(AF_INET, true);
    int client = connect_loopback(listener.port);
    int served = ::accept(listener.fd, nullptr, nullptr);
    ASSERT_GE(served, 0);
    ::close(served);  // the server side closes first and keeps TIME_WAIT
    char byte;
    EXPECT_EQ(::read(client, &byte, 1), 0);
    ::close(client);
    listener.close();
    EXPECT_TRUE(port_is_free(listener.port));
}

TEST(WebsocketPort, TheOwnerOfAListeningPort) {
    for (int family : {AF_INET, AF_INET6}) {
        PortListener listener(family);
        EXPECT_EQ(port_owner(listener.port, ::getpid()), PortOwner::Process) << family;
        // Another process holds no socket of this one.
        process::SpawnOptions sleeper;
        sleeper.argv = {"/bin/sleep", "30"};
        sleeper.quiet = true;
        auto other = process::spawn(sleeper);
        ASSERT_TRUE(other) << other.error();
        EXPECT_EQ(port_owner(listener.port, *other), PortOwner::Other) << family;
        ::kill(*other, SIGKILL);
        process::wait_for(*other, 5s);
        listener.close();
        EXPECT_EQ(port_owner(listener.port, ::getpid()), PortOwner::Nobody) << family;
    }
}

// A connection the server took in keeps the port as its own end once the listener is gone: it
// listens no more, and a client meeting a new program on the port must not take it for OBS's.
TEST(WebsocketPort, AConnectionLeftOnThePortIsNoListener) {
    PortListener listener(AF_INET);
    int client = connect_loopback(listener.port);
    int served = ::accept(listener.fd, nullptr, nullptr);
    ASSERT_GE(served, 0);
    listener.close();
    EXPECT_EQ(port_owner(listener.port, ::getpid()), PortOwner::Nobody);
    ::close(served);
    ::close(client);
}

TEST(WebsocketPort, OBSLogSaysTheServerCouldNotListen) {
    EXPECT_TRUE(websocket_listen_failed(
        "info: [obs-websocket] [WebSocketServer::Start] Locked to IPv4 bindings\n"
        "error: [obs-websocket] [WebSocketServer::Start] Listen failed: Address already in use\n"));
    EXPECT_FALSE(websocket_listen_failed("info: [obs-websocket] [WebSocketServer::Start] Server started successfully on port 4475\n"));
    EXPECT_FALSE(websocket_listen_failed("error: [rtmp stream] Listen failed: something else\n"));
}
