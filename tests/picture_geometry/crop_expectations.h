#pragma once
// Crop fractions compared side by side, to a few millionths.
#include "show_records/geometry.h"

#include <gtest/gtest.h>

namespace crop_test {

inline void expect_fraction(const show::CropFraction& got, const show::CropFraction& want) {
    EXPECT_NEAR(got.left, want.left, 1e-5f);
    EXPECT_NEAR(got.right, want.right, 1e-5f);
    EXPECT_NEAR(got.top, want.top, 1e-5f);
    EXPECT_NEAR(got.bottom, want.bottom, 1e-5f);
}

}  // namespace crop_test
