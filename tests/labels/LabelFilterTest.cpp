#include "LabelFilter.h"

#include <gtest/gtest.h>

TEST(LabelFilterTest, quotesTheStoreAndWritesTheFormatNumber)
{
    EXPECT_EQ(labelFilter("0001", 2), "LocCode='0001' And Format=2");
    EXPECT_EQ(labelFilter("O'Neil's", 5), "LocCode='O''Neil''s' And Format=5");
    EXPECT_EQ(labelFilter("", 0), "LocCode='' And Format=0");
}
