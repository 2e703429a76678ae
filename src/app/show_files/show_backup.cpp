#include "app/show_files/show_backup.h"

#include "base/time_stamp.h"

#include <fmt/format.h>

namespace app {

korvane::Result<void> copy_before(const std::filesystem::path& show, std::string_view what) {
    const auto stamp = time_stamp::compact(time_stamp::Clock::now());
    std::error_code ec;
    for (int n = 1; n <= 9; ++n) {
        std::filesystem::path backup = show;
        backup += n == 1 ? fmt::format(".{}-{}", what, stamp) : fmt::format(".{}-{}-{}", what, stamp, n);
        if (std::filesystem::copy_file(show, backup, std::filesystem::copy_options::none, ec) && !ec) return {};
        if (ec != std::errc::file_exists)
            return korvane::fail(fmt::format("couldn't keep the show as it was in {}: {}", backup.filename().string(),
                                             ec.message()));
    }
    return korvane::fail(fmt::format("couldn't keep the show as it was: too many copies from {}", stamp));
}

}  // namespace app
