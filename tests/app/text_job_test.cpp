// A text laid out in rows at a width, ended with "…" where the caller's rows run out; measured
// here one unit per character so the cases read as counts.
#include "app/ui/text_job.h"

#include <gtest/gtest.h>

namespace {

float one_per_char(std::string_view text) { return static_cast<float>(app::utf8_chars(text).size()); }

TEST(TextJob, WrapsAtTheWidthAndEndsTheLastAllowedRowWithAnEllipsis) {
    struct Case {
        std::string text;
        float width;
        std::size_t rows;
        std::vector<std::string> expected;
    };
    const std::size_t any = std::numeric_limits<std::size_t>::max();
    const Case cases[] = {
        {"Host + 4 Guest PIP", 10, 2, {"Host + 4", "Guest PIP"}},
        {"Screen Share + Guest PiP", 10, 2, {"Screen", "Share +…"}},
        {"Screen Share + Guest PiP", 10, any, {"Screen", "Share +", "Guest PiP"}},
        {"Sunday_Service_Recording", 10, 2, {"Sunday_Ser", "vice_Reco…"}},
        {"Zweiter Gästeraum Ü", 8, 2, {"Zweiter", "Gästera…"}},
        {"First line\nsecond", 20, 1, {"First line…"}},
        {"Solo", 10, 2, {"Solo"}},
        {"Wide words", 0.5f, 1, {"…"}},
        {"", 10, 2, {""}},
    };
    for (const auto& c : cases) {
        auto job = app::elided_text_job(c.text, nullptr, 11.0f, IM_COL32_WHITE, c.width);
        EXPECT_EQ(job.max_rows, any) << "the job itself allows any number of rows";
        job.max_rows = c.rows;
        EXPECT_EQ(app::text_job_rows(job, one_per_char), c.expected) << c.text;
    }
}

}  // namespace
