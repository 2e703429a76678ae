// poster: a video's poster as the Library makes it, from the "posters" cache when it is there.
#include "command.h"

#include "library/cache_folders.h"
#include "library/video_thumbnails.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Finds or makes a poster for one video file and prints its size and whether it came from the
// cache. The arguments are checked first, then that the file exists, and then the grabber gets the
// absolute path, the width limit and the cache folder.
DevCommand poster("poster", "poster FILE [--max L]               a video's poster (L px wide at most, 120 by default)",
                  [](const std::vector<std::string>& args) -> int {
                      if (args.empty()) return 2;
                      std::uint32_t max_width = 120;
                      std::string file;
                      for (std::size_t i = 0; i < args.size(); ++i) {
                          if (args[i] == "--max" && i + 1 < args.size()) {
                              try {
                                  const long value = std::stol(args[++i]);
                                  // Throwing here sends an out-of-range width to the same message
                                  // as text that stol can't read or a number too large for it.
                                  // Both ends are allowed: 2 and 16384 pass, 1 and 16385 don't.
                                  if (value < 2 || value > 16384) throw std::out_of_range("max");
                                  max_width = static_cast<std::uint32_t>(value);
                              } catch (...) {
                                  std::fprintf(stderr, "poster: --max takes a width from 2 to 16384\n");
                                  return 1;
                              }
                          } else if (file.empty() && !args[i].starts_with("--")) {
                              file = args[i];
                          } else {
                              return 2;
                          }
                      }
                      if (file.empty()) return 2;
                      std::error_code ec;
                      // With an error code passed in, a missing path gives false instead of an
                      // exception, so it gets the same message as a folder.
                      if (!std::filesystem::is_regular_file(file, ec)) {
                          std::fprintf(stderr, "poster: %s is not a file\n", file.c_str());
                          return 1;
                      }
                      const auto absolute = std::filesystem::absolute(file, ec).string();
                      auto made = video_thumbnails::grab_poster(absolute, std::nullopt, max_width, library::posters_dir());
                      if (!made) {
                          std::fprintf(stderr, "poster: no poster could be made of %s\n", file.c_str());
                          return 1;
                      }
                      std::printf("poster %ux%u %s\n", made->picture.width, made->picture.height,
                                  made->from_cache ? "from cache" : "made");
                      return 0;
                  });

}  // namespace
