#include "async_mutex.h"

#include <boost/asio/io_context.hpp>

namespace korvane {

boost::asio::any_io_executor lasting_lock_executor() {
    // Never run and never destroyed: the channels of the locks only register here; their waiters
    // are resumed on their own executors.
    static auto* context = new boost::asio::io_context;
    return context->get_executor();
}

}  // namespace korvane
