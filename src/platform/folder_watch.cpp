/*
 * Turns the kernel's events for one folder into a yes-or-no answer. A worker thread sleeps in
 * poll, drains the events and sends a single value through a channel, which changed() empties. The
 * worker is kept only once its descriptors, watch and thread are all in place.
 */
#include "platform/folder_watch.h"

#include "base/channel.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <thread>

namespace platform {

struct FolderWatch::Worker {
    int events = -1;  // inotify's
    int stop = -1;    // an eventfd that ends the thread
    Channel<bool> changes;
    std::thread thread;

    // The thread has to be joined before the descriptors it polls are closed. Its poll has no
    // timeout, so the write to the eventfd is what wakes it. After a failed setup there is no
    // thread to stop.
    ~Worker() {
        if (thread.joinable()) {
            const std::uint64_t one = 1;
            [[maybe_unused]] auto written = ::write(stop, &one, sizeof one);
            thread.join();
        }
        if (events >= 0) ::close(events);
        if (stop >= 0) ::close(stop);
    }

    // Waits for the folder's events until told to stop; a wake-up that read any is one change.
    void watch() {
        std::array<pollfd, 2> waited{pollfd{events, POLLIN, 0}, pollfd{stop, POLLIN, 0}};
        std::array<char, 4096> buffer;
        for (;;) {
            if (::poll(waited.data(), waited.size(), -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (waited[1].revents != 0) return;
            // Drained whole: one change and many count alike.
            bool any = false;
            while (::read(events, buffer.data(), buffer.size()) > 0) any = true;
            if (any) changes.send(true);
        }
    }
};

FolderWatch::FolderWatch(const std::filesystem::path& folder) {
    auto worker = std::make_unique<Worker>();
    // Non-blocking, so that the draining loop ends at an empty queue instead of holding the thread
    // in read, where a stop wouldn't reach it.
    worker->events = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    worker->stop = eventfd(0, EFD_CLOEXEC);
    if (worker->events < 0 || worker->stop < 0) return;
    constexpr auto events = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                            IN_DELETE_SELF | IN_MOVE_SELF;
    if (inotify_add_watch(worker->events, folder.c_str(), events) < 0) return;
    // The raw pointer stays good: moving the unique_ptr doesn't move the Worker.
    worker->thread = std::thread([w = worker.get()] { w->watch(); });
    worker_ = std::move(worker);
}

FolderWatch::~FolderWatch() = default;

bool FolderWatch::changed() {
    if (!worker_) return true;
    bool any = false;
    while (worker_->changes.try_recv()) any = true;
    return any;
}

}  // namespace platform
