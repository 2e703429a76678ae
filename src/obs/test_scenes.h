#pragma once
// The destination test's two scenes: a dark ground, seven colour bars, a title naming the show,
// a label naming the shape and a clock text, in "Korvane Test · Landscape" (1920 × 1080) and
// "Korvane Test · Portrait" (1080 × 1920). Scenes that exist only get their title and label.
#include "obsws/error.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace obsws {
class Client;
}

namespace obs {

// A test card text's settings: bold white "Arial" of `size`; "text_gdiplus" takes its colour and
// centring in its own keys.
nlohmann::json test_text_settings(const std::string& kind, const std::string& text, int size);

// "CreateInput" in the scene (shown), then its position: centred (alignment 0) or by its top-left
// corner (alignment 5). The first failure is the result.
boost::asio::awaitable<obsws::Reply<void>> add_test_source(obsws::Client& client, std::string scene,
                                                           std::string source, std::string kind,
                                                           nlohmann::json settings, double x, double y,
                                                           bool centred);

struct TestSceneOutcome {
    std::string scene;
    bool refreshed = false;               // it existed: only the title and label were sent
    std::optional<std::string> failure;   // "{scene}: {error}", the work on it stopped there
};
// Builds or refreshes both scenes, landscape first; a failure ends the work on that scene only.
boost::asio::awaitable<std::vector<TestSceneOutcome>> build_test_scene_pair(obsws::Client& client, std::string caption,
                                                                            std::string text_kind,
                                                                            std::string colour_kind);

}  // namespace obs
