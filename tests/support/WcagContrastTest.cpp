// The tests' contrast ratio against the published pairs.
#include "support/WcagContrast.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST(WcagContrast, PublishedPairs)
{
    for (const PublishedContrast &c : PublishedContrasts) {
        // Channels are uint8_t, which a stream prints as characters, so each is cast to int.
        SCOPED_TRACE(testing::Message() << int(c.a.r) << "," << int(c.a.g) << "," << int(c.a.b) << " on "
                                        << int(c.b.r) << "," << int(c.b.g) << "," << int(c.b.b));
        EXPECT_NEAR(WcagContrast(c.a, c.b), c.ratio, PublishedContrastTolerance);
        // Fails if WcagContrast stops ordering by luminance: black before white would give 0.05 /
        // 1.05, not 21.
        EXPECT_NEAR(WcagContrast(c.b, c.a), c.ratio, PublishedContrastTolerance) << "either way round";
    }
}
