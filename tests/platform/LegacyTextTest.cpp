#include "platform/LegacyText.h"

#include <gtest/gtest.h>

using namespace tessaryn;

TEST(LegacyText, Utf8StaysAndGbkIsConverted)
{
    EXPECT_EQ(DecodeStoredText("\xE9\xBB\x91\xE4\xBD\x93"), QStringLiteral("黑体")); // UTF-8
    EXPECT_EQ(DecodeStoredText("\xBA\xDA\xCC\xE5"), QStringLiteral("黑体"));         // GBK
    EXPECT_EQ(DecodeStoredText("plain ascii"), QStringLiteral("plain ascii"));
    // A stray byte the legacy table cannot read becomes a replacement
    // character instead of cutting the text short.
    EXPECT_EQ(DecodeStoredText("A\xFF" "B"), QStringLiteral("A\uFFFDB"));
}

TEST(LegacyText, RejectsOverlongAndSurrogateForms)
{
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));
    EXPECT_FALSE(IsValidUtf8("\xE9\xBB"));
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x99\x82"));
}
