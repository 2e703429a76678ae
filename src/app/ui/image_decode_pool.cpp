/*
 * Workers share one queue under mutex_: request adds a job and wakes a worker, which decodes it
 * and sends the answer to the channel.
 */
#include "app/ui/image_decode_pool.h"

#include <algorithm>

namespace app {

ImageDecodePool::ImageDecodePool(std::size_t threads) : limit_(std::max<std::size_t>(1, threads)) {}

// Queued jobs are dropped without an answer, while running ones finish first. The lock is released
// before joining, since a worker needs it to see stopping_.
ImageDecodePool::~ImageDecodePool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (auto& worker : workers_) worker.join();
}

void ImageDecodePool::request(DecodeRequest request) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(request));
        // A new worker only when none waits for work.
        if (idle_ == 0 && workers_.size() < limit_) workers_.emplace_back([this] { work(); });
    }
    wake_.notify_one();
}

std::size_t ImageDecodePool::most_at_once() const {
    std::lock_guard lock(mutex_);
    return most_;
}

void ImageDecodePool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        --idle_;
        if (stopping_) return;
        auto job = std::move(queue_.front());
        queue_.pop_front();
        most_ = std::max(most_, ++running_);
        // Decoding runs unlocked, so other workers can take jobs and request doesn't wait for it.
        lock.unlock();
        auto picture = decode_image_scaled(job.path, job.side, job.side);
        answers_->send({std::move(job.path), job.side, std::move(picture)});
        lock.lock();
        --running_;
    }
}

}  // namespace app
