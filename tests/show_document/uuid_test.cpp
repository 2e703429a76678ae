/*
 * Checks how identifiers are read, written and generated. Two value-parameterised suites feed
 * texts to Uuid::parse: one expects a value that prints as a single canonical string, the other an
 * error whose message matches word for word. Two plain tests then call Uuid::new_v4, first a
 * thousand times in one process and then on both sides of a fork, with a pipe carrying the child's
 * text back to the parent.
 */
#include "base/uuid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

using korvane::Uuid;

struct UuidForm {
    const char* text;
};

class UuidReads : public testing::TestWithParam<UuidForm> {};

// Every accepted spelling of the same identifier reads alike and is written back in the
// 36-character lowercase form.
TEST_P(UuidReads, AcceptedSpellingsGiveTheCanonicalForm) {
    auto id = Uuid::parse(GetParam().text);
    ASSERT_TRUE(id.has_value()) << id.error();
    EXPECT_EQ(id->to_string(), "67e55044-10b1-426f-9247-bb680e5fe0c8");
}

INSTANTIATE_TEST_SUITE_P(Forms, UuidReads,
                         testing::Values(UuidForm{"67e55044-10b1-426f-9247-bb680e5fe0c8"},
                                         UuidForm{"67E55044-10B1-426F-9247-BB680E5FE0C8"},
                                         UuidForm{"67e5504410b1426f9247bb680e5fe0c8"},
                                         UuidForm{"{67e55044-10b1-426f-9247-bb680e5fe0c8}"},
                                         UuidForm{"urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0c8"},
                                         UuidForm{"URN:UUID:67E5504410B1426F9247BB680E5FE0C8"}));

struct UuidRefusal {
    const char* text;
    const char* message;
};

class UuidRefuses : public testing::TestWithParam<UuidRefusal> {};

TEST_P(UuidRefuses, WithTheReason) {
    auto id = Uuid::parse(GetParam().text);
    ASSERT_FALSE(id.has_value());
    EXPECT_EQ(id.error(), GetParam().message);
}

// Characters and groups are counted from 1, so the `g` that ends a 36-character text is character
// 36. A text without hyphens is judged by its length, one with hyphens by its groups, and a wrong
// character is reported ahead of either.
INSTANTIATE_TEST_SUITE_P(
    Texts, UuidRefuses,
    testing::Values(
        UuidRefusal{"", "UUID parsing failed: invalid length 0, expected 32 hexadecimal digits or 36 characters with hyphens"},
        UuidRefusal{"not-a-uuid", "UUID parsing failed: character 1 is `n`, expected a hexadecimal digit or `-`"},
        UuidRefusal{"67e5504410b1", "UUID parsing failed: invalid length 12, expected 32 hexadecimal digits or 36 characters with hyphens"},
        UuidRefusal{"67e55044-10b1-426f-9247-bb680e5fe0c", "UUID parsing failed: group 5 has 11 digits, expected 12"},
        UuidRefusal{"67e5504-410b1-426f-9247-bb680e5fe0c8", "UUID parsing failed: group 1 has 7 digits, expected 8"},
        UuidRefusal{"67e55044-10b1-426f-9247bb680e5fe0c8", "UUID parsing failed: 4 groups, expected 5 groups of 8-4-4-4-12 digits"},
        UuidRefusal{"67e55044-10b1-426f-9247-bb680e5fe0cg", "UUID parsing failed: character 36 is `g`, expected a hexadecimal digit or `-`"},
        UuidRefusal{"{67e55044-10b1-426f-9247-bb680e5fe0c8", "UUID parsing failed: a braced identifier must end with `}`"}));

TEST(Uuid, NewIdentifiersAreVersion4AndDistinct) {
    std::set<Uuid> seen;
    for (int i = 0; i < 1000; ++i) {
        Uuid id = Uuid::new_v4();
        std::string text = id.to_string();
        // Index 14 follows 8 digits, a hyphen, 4 digits and a hyphen, which is where the version
        // digit stands. Index 19 is 5 further on and holds the variant, whose top bits 10 leave
        // only 8, 9, a or b.
        EXPECT_EQ(text[14], '4');
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        EXPECT_TRUE(seen.insert(id).second);
    }
}

// Identifiers are drawn from a pool of random bytes; a forked child must not hand out the ones
// its parent has yet to.
TEST(Uuid, AForkedChildMakesIdentifiersOfItsOwn) {
    // Without this call before the fork the child would inherit no drawn-from pool, and the test
    // would pass without proving anything.
    Uuid::new_v4();  // the pool is filled
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves by _exit, so it runs neither the rest of the test nor the exit handlers it
    // shares with the parent.
    if (child == 0) {
        const std::string text = Uuid::new_v4().to_string();
        const bool written = ::write(pipe_ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(pipe_ends[1]);
    std::string from_child(36, '\0');
    // The parent's write end is closed by now, so a child that ends without writing gives a read
    // of 0 instead of a wait without end.
    const auto got = ::read(pipe_ends[0], from_child.data(), from_child.size());
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(got, 36);
    // Both sides ask for their next identifier after the fork; a pool merely copied with the
    // process would give the same one twice.
    EXPECT_NE(from_child, Uuid::new_v4().to_string());
}
