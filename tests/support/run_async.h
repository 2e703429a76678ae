#pragma once
// Runs a coroutine to its end on a small thread pool and hands back its result: lets tests call
// the asynchronous OBS code as if it were synchronous.
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_future.hpp>

namespace test_support {

template <class T>
T run_async(boost::asio::thread_pool& pool, boost::asio::awaitable<T> work) {
    return boost::asio::co_spawn(pool, std::move(work), boost::asio::use_future).get();
}

}  // namespace test_support
