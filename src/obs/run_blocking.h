#pragma once
// Running blocking work (files, processes, decoding, HTTP) on a pool from a task of the OBS
// runtime, and waiting for it without holding a runtime thread.
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <optional>

namespace obs {

// Runs blocking work on the pool and waits for it; none when it threw (ended without a result).
// Not a coroutine itself, and the work is taken by reference: g++ 12 destroys temporaries of a
// co_await expression twice, so callers name their work in a statement of its own.
template <class F>
auto run_blocking(const boost::asio::any_io_executor& pool, const F& work)
    -> boost::asio::awaitable<std::optional<decltype(work())>> {
    using T = decltype(work());
    return boost::asio::co_spawn(
        pool,
        [work]() -> boost::asio::awaitable<std::optional<T>> {
            try {
                co_return std::optional<T>(work());
            } catch (...) {
                co_return std::nullopt;
            }
        },
        boost::asio::use_awaitable);
}

}  // namespace obs
