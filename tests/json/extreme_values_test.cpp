// Every number field of the stored records holding the most extreme values a float can take
// (infinities, NaN, beyond the 32-bit range) is written in a form the readers take back: a
// settings file or show document is never refused at the next start for a value it wrote.
#include "json/json.h"
#include "settings/app_settings.h"
#include "settings/cast_slot.h"
#include "settings/guest.h"
#include "settings/saved_layout.h"
#include "settings/stage_looks.h"
#include "settings/window_geometry.h"
#include "show_records/project_file.h"
#include "show_records/travel_pack_manifest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

namespace {

template <class T>
struct is_vector : std::false_type {};
template <class T>
struct is_vector<std::vector<T>> : std::true_type {};

// Every float reachable through records, optionals and lists set to `x`.
template <class T>
void fill_extreme(T& value, double x) {
    if constexpr (std::is_same_v<T, float>) {
        value = std::isfinite(x) && std::fabs(x) > std::numeric_limits<float>::max()
                    ? std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(x > 0 ? 1 : -1))
                    : static_cast<float>(x);
    } else if constexpr (std::is_same_v<T, double>) {
        value = x;
    } else if constexpr (json::RecordType<T>) {
        std::apply([&](const auto&... field) { (fill_extreme(value.*(field.member), x), ...); },
                   json::Record<T>::fields());
    } else if constexpr (json::is_optional<T>::value) {
        if (!value) value.emplace();
        fill_extreme(*value, x);
    } else if constexpr (is_vector<T>::value && !std::is_same_v<T, std::vector<bool>>) {
        if (value.empty()) value.emplace_back();
        for (auto& element : value) fill_extreme(element, x);
    }
}

const double extremes[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), 1e39, -1e39, 1e300};

// Written and read back: the reader takes what the writer wrote, and from then on the record
// stays as it is (an extreme number clamped once, never turned into something else).
template <class T>
void survives_extremes(const char* what) {
    for (double x : extremes) {
        T record{};
        fill_extreme(record, x);
        std::string text = json::to_pretty(record);
        auto back = json::from_text<T>(text);
        ASSERT_TRUE(back) << what << " with " << x << ": " << back.error() << "\n" << text;
        std::string again = json::to_pretty(*back);
        auto twice = json::from_text<T>(again);
        ASSERT_TRUE(twice) << what << " with " << x << ": " << twice.error();
        EXPECT_EQ(json::to_pretty(*twice), again) << what << " with " << x;
    }
}

}  // namespace

TEST(ExtremeValues, EveryStoredRecordReadsBackWhatItWrote) {
    survives_extremes<show::ProjectFile>("show document");
    survives_extremes<show::Manifest>("travel pack manifest");
    survives_extremes<settings::SavedLayout>("saved layout");
    survives_extremes<settings::LiveStage>("live stage");
    survives_extremes<settings::WindowGeometry>("window geometry");
    survives_extremes<settings::CastSlot>("cast slot");
    survives_extremes<guests::Guest>("guest");
}

// The settings file as a whole: a volume typed in far out of range survives a save and a load.
TEST(ExtremeValues, SettingsWithOutOfRangeValuesAreNeverReset) {
    for (double x : extremes) {
        settings::AppSettings settings;
        fill_extreme(settings.viewer_volume_db, x);
        settings.obs_host = "studio-7";
        auto back = settings::read_app_settings(settings::write_app_settings(settings));
        ASSERT_TRUE(back) << x << ": " << back.error();
        EXPECT_EQ(back->obs_host, "studio-7") << x;
        EXPECT_TRUE(std::isfinite(back->viewer_volume_db)) << x;
    }
}
