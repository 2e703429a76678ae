/*
 * Renders prompter frames and sends them over NDI on one thread, which also loads the runtime and
 * opens the sender, so `start` needn't wait for either. The `NdiOutput` handle shares the running
 * flag with that thread and joins it on destruction.
 */
#include "ndi/ndi_output.h"

#include "ndi/ndi_runtime.h"

#include <chrono>

namespace ndi {

NdiOutput::NdiOutput(std::shared_ptr<std::atomic<bool>> running, std::thread thread)
    : running_(std::move(running)), thread_(std::move(thread)) {}

NdiOutput::~NdiOutput() {
    // Lowered before the join, which then waits for the current frame and its pause at most.
    running_->store(false);
    if (thread_.joinable()) thread_.join();
}

namespace ndi_output {

std::unique_ptr<NdiOutput> start(const std::string& name, PrompterRenderer renderer) {
    auto running = std::make_shared<std::atomic<bool>>(true);
    std::thread thread([running, name, renderer = std::move(renderer)]() mutable {
        auto found = runtime();
        if (!found) return;
        auto sender = (*found)->open_sender(name);
        if (!sender) return;
        // Whole milliseconds: 15 fps gives 66. A rate of 0 counts as 1, which avoids dividing by
        // zero.
        const auto period = std::chrono::milliseconds(1000 / std::max(renderer.fps(), 1u));
        while (running->load()) {
            const auto t = std::chrono::steady_clock::now();
            const auto pixels = renderer.render(t);
            // The sender reads width × height × 4 bytes, so a buffer of another size is skipped.
            if (pixels.size() == std::size_t(renderer.width()) * renderer.height() * 4)
                (*sender)->send_bgra(renderer.width(), renderer.height(), pixels.data(),
                                     static_cast<int>(renderer.fps()));
            const auto spent = std::chrono::steady_clock::now() - t;
            if (spent < period && running->load()) std::this_thread::sleep_for(period - spent);
        }
        // The sender goes with the thread: the source leaves the network.
    });
    return std::make_unique<NdiOutput>(std::move(running), std::move(thread));
}

}  // namespace ndi_output

}  // namespace ndi
