#pragma once
// Decoding of image files on at most four threads: a request waits in a queue until a worker is
// free, and its answer (the picture or why there is none) comes back on a channel that the frame
// drains. Workers are started as requests come, up to the limit, and end with the pool.
#include "app/ui/image_decoding.h"
#include "base/channel.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace app {

inline constexpr std::size_t image_decode_threads = 4;

struct DecodeRequest {
    std::filesystem::path path;
    std::uint32_t side = 0;
};

struct DecodeAnswer {
    std::filesystem::path path;
    std::uint32_t side = 0;
    korvane::Result<DecodedPicture> picture;
};

class ImageDecodePool {
public:
    explicit ImageDecodePool(std::size_t threads = image_decode_threads);
    ~ImageDecodePool();
    ImageDecodePool(const ImageDecodePool&) = delete;
    ImageDecodePool& operator=(const ImageDecodePool&) = delete;

    void request(DecodeRequest request);
    // The answers that came since the last call.
    std::vector<DecodeAnswer> take_answers() { return answers_->drain(); }
    // Blocks until an answer comes or `deadline` passes (korvane-dev's wait).
    std::optional<DecodeAnswer> wait_answer(std::chrono::steady_clock::time_point deadline) {
        return answers_->recv_until(deadline);
    }
    // The largest number of decodes that ran at the same time.
    std::size_t most_at_once() const;

private:
    void work();

    std::size_t limit_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<DecodeRequest> queue_;
    std::vector<std::thread> workers_;
    std::size_t idle_ = 0;
    std::size_t running_ = 0;
    std::size_t most_ = 0;
    bool stopping_ = false;
    std::shared_ptr<Channel<DecodeAnswer>> answers_ = std::make_shared<Channel<DecodeAnswer>>();
};

}  // namespace app
