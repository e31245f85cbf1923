#include "platform/LegacyText.h"

#include <gtest/gtest.h>

#include <vector>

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

TEST(LegacyText, EncodingIsDecidedFromAllTextsOfAFile)
{
    struct Row {
        int line;
        std::vector<QByteArray> texts;
        StoredEncoding expected;
    };
    const Row rows[] = {
        {__LINE__, {"plain", "ascii"}, StoredEncoding::Utf8},
        {__LINE__, {"\xC7\xAE"}, StoredEncoding::Gbk},                          // 钱 alone
        {__LINE__, {"\xC7\xAE", "\xCF\xDF\xBA\xC5"}, StoredEncoding::Gbk},      // 钱 beside 线号
        {__LINE__, {"\xC7\xAE", "\xE7\xBA\xBF"}, StoredEncoding::Utf8},         // Ǯ beside UTF-8 线
        {__LINE__, {"\xE7\xBA\xBF", "\xCF\xDF\xBA\xC5"}, StoredEncoding::Gbk},  // any non-UTF-8 text wins
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        StoredEncodingEvidence evidence;
        for (const QByteArray& text : r.texts)
            evidence.add(text);
        EXPECT_EQ(evidence.decide(), r.expected);
    }
    // Texts go back to the file in its own encoding.
    EXPECT_EQ(EncodeStoredText(QStringLiteral("线号 desc"), StoredEncoding::Gbk), QByteArray("\xCF\xDF\xBA\xC5 desc"));
    EXPECT_EQ(EncodeStoredText(QStringLiteral("线"), StoredEncoding::Utf8), QByteArray("\xE7\xBA\xBF"));
    EXPECT_EQ(DecodeStoredText("\xC2\xBD\xC2\xB7", StoredEncoding::Gbk), QStringLiteral("陆路"));
    EXPECT_EQ(GbkByteLength(QStringLiteral("电缆线号-00001")), 14);
}
