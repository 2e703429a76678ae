// The view source "korvane_view" in a fake OBS: its target by weak reference, looked up again
// while it doesn't exist, never kept alive, and nothing drawn once a failure poisoned its lock.
#include "fake_host.h"

#include "obs-plugin/view_source.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
using json = nlohmann::json;

struct ViewSourceTest : ::testing::Test {
    obs_source* own = nullptr;
    void SetUp() override {
        fake::reset();
        own = fake::add_source("Wide View");
    }
    void TearDown() override { fake::detach(); }
    void* create(const std::string& target) {
        obs_data_t* settings = fake::data_from({{"source", target}});
        void* view = view_source::view_create(settings, own);
        fake::release(settings);
        return view;
    }
    void update(void* view, const std::string& target) {
        obs_data_t* settings = fake::data_from({{"source", target}});
        view_source::view_update(view, settings);
        fake::release(settings);
    }
    std::pair<std::uint32_t, std::uint32_t> size(void* view) {
        return {view_source::view_get_width(view), view_source::view_get_height(view)};
    }
};

void collect_child(obs_source_t* parent, obs_source_t* child, void* param) {
    static_cast<std::vector<std::pair<obs_source_t*, obs_source_t*>>*>(param)->emplace_back(parent, child);
}

TEST_F(ViewSourceTest, ATargetThatAppearsLaterIsFoundOnTheNextTick) {
    void* view = create("Camera");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(size(view), std::make_pair(0u, 0u));
    // Looked up at every tick, its miss is told once.
    for (int tick = 0; tick < 30; ++tick) view_source::view_video_tick(view, 0.033f);
    EXPECT_EQ(fake::log_lines_with("view: no source named \"Camera\" (yet)").size(), 1u);
    EXPECT_TRUE(fake::log_lines_with("view: found").empty());

    obs_source* camera = fake::add_source("Camera");
    camera->width = 320;
    camera->height = 180;
    view_source::view_video_tick(view, 0.033f);
    EXPECT_EQ(size(view), std::make_pair(320u, 180u));
    EXPECT_EQ(fake::log_lines_with("view: no source named").size(), 1u);
    EXPECT_EQ(fake::log_lines_with("view: found the source named \"Camera\"").size(), 1u);
    EXPECT_EQ(camera->refs, 1);  // the view holds no strong reference between calls

    view_source::view_video_render(view, nullptr);
    EXPECT_EQ(camera->renders, 1);
    std::vector<std::pair<obs_source_t*, obs_source_t*>> children;
    view_source::view_enum_active_sources(view, collect_child, &children);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0], std::make_pair(static_cast<obs_source_t*>(own), static_cast<obs_source_t*>(camera)));

    // The same name again keeps the reference; an empty one drops it.
    update(view, "Camera");
    EXPECT_EQ(fake::host().weak_references, 1);
    update(view, "");
    EXPECT_EQ(fake::host().weak_references, 0);
    EXPECT_EQ(size(view), std::make_pair(0u, 0u));
    update(view, "Camera");

    // Removed from OBS while shown: nothing drawn, size 0, and no lookup again.
    camera->removed = true;
    EXPECT_EQ(size(view), std::make_pair(0u, 0u));
    view_source::view_video_render(view, nullptr);
    EXPECT_EQ(camera->renders, 1);
    view_source::view_destroy(view);
    EXPECT_EQ(fake::host().weak_references, 0);
}

TEST_F(ViewSourceTest, AFailureWhileTheLockIsHeldLeavesTheViewEmpty) {
    obs_source* camera = fake::add_source("Camera");
    camera->width = 640;
    camera->height = 360;
    void* view = create("Camera");
    EXPECT_EQ(size(view), std::make_pair(640u, 360u));

    fake::add_source("Other");
    fake::host().on_get_source_by_name = [] { throw std::runtime_error("lookup went away"); };
    update(view, "Other");
    EXPECT_EQ(fake::log_lines_with("PANIC caught at FFI boundary in view_update — lookup went away").size(), 1u);
    fake::host().on_get_source_by_name = nullptr;

    update(view, "Camera");
    view_source::view_video_tick(view, 0.033f);
    EXPECT_EQ(size(view), std::make_pair(0u, 0u));
    view_source::view_video_render(view, nullptr);
    EXPECT_EQ(camera->renders, 0);
    view_source::view_destroy(view);
}

}  // namespace
