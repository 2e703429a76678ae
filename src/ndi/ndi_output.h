#pragma once
// The Teleprompter broadcast as an NDI source: a sender thread of its own renders the script 15
// times a second and sends each frame. Without a runtime or a sender it ends silently, as the
// network sees no source; the handle lowers the running flag and joins the thread when dropped.
#include "ndi/prompter.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace ndi {

class NdiOutput {
public:
    NdiOutput(std::shared_ptr<std::atomic<bool>> running, std::thread thread);
    NdiOutput(const NdiOutput&) = delete;
    NdiOutput& operator=(const NdiOutput&) = delete;
    ~NdiOutput();
    bool running() const { return running_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> running_;
    std::thread thread_;
};

namespace ndi_output {
// Starts sending under `name` and returns at once.
std::unique_ptr<NdiOutput> start(const std::string& name, PrompterRenderer renderer);
}

}  // namespace ndi
