// Windows-1252 text conversion of the driver.
#include <gtest/gtest.h>

#include "fbdriver/text_codec.h"

using namespace fbdriver;

// Every byte value, whether or not the set assigns it a letter, must decode to exactly one 16-bit
// character and encode back to the same byte; otherwise the size check or the final comparison
// fails.
TEST(TextCodec, EveryWin1252ByteRoundTrips)
{
    QByteArray all(256, '\0');
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    const QString text = decodeText(all, TextEncoding::Win1252);
    ASSERT_EQ(text.size(), 256);
    QByteArray back;
    ASSERT_TRUE(encodeText(text, TextEncoding::Win1252, back));
    EXPECT_EQ(back, all);
}

TEST(TextCodec, Win1252MapsItsOwnLettersAboveAscii)
{
    // Each pair must hold in both directions: encoding the text gives exactly these bytes, and
    // decoding the bytes gives back the text.
    const std::vector<std::pair<QString, QByteArray>> cases = {
        {QStringLiteral("ÇÃÉÍÓÚçãõ"), QByteArray("\xC7\xC3\xC9\xCD\xD3\xDA\xE7\xE3\xF5")},
        {QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ"), QByteArray("\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E")},
        {QStringLiteral("‘’“”•–—˜™š›œžŸ"), QByteArray("\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F")},
        {QStringLiteral("º ª § ° ¹"), QByteArray("\xBA\x20\xAA\x20\xA7\x20\xB0\x20\xB9")},
    };
    for (const auto& [text, bytes] : cases) {
        QByteArray out;
        EXPECT_TRUE(encodeText(text, TextEncoding::Win1252, out));
        EXPECT_EQ(out, bytes);
        EXPECT_EQ(decodeText(bytes, TextEncoding::Win1252), text);
    }
}

TEST(TextCodec, TextWithoutAPlaceInTheSetNamesTheFirstOffender)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("abc Ω def"), QStringLiteral("Ω")},
        {QStringLiteral("x😀y"), QStringLiteral("😀")},  // outside the 16-bit plane
        {QStringLiteral("ok Ł"), QStringLiteral("Ł")},
    };
    for (const auto& [text, offending] : cases) {
        QByteArray out("junk");
        QString bad;
        EXPECT_FALSE(encodeText(text, TextEncoding::Win1252, out, &bad));
        EXPECT_EQ(bad, offending);
        EXPECT_TRUE(out.isEmpty());
    }
    QByteArray out;
    QString bad;
    // Latin-1 refuses the euro sign that Windows-1252 accepts, while UTF-8 takes both characters
    // refused above.
    EXPECT_FALSE(encodeText(QStringLiteral("€"), TextEncoding::Latin1, out, &bad));
    EXPECT_TRUE(encodeText(QStringLiteral("Ω😀"), TextEncoding::Utf8, out));
    EXPECT_EQ(decodeText(out, TextEncoding::Utf8), QStringLiteral("Ω😀"));
}

TEST(TextCodec, CharsetNamesChooseTheEncoding)
{
    EXPECT_EQ(encodingForCharset("WIN1252"), TextEncoding::Win1252);
    EXPECT_EQ(encodingForCharset("win1252"), TextEncoding::Win1252);
    // A database charset of NONE is read as Windows-1252.
    EXPECT_EQ(encodingForCharset("NONE"), TextEncoding::Win1252);
    EXPECT_EQ(encodingForCharset("UTF8"), TextEncoding::Utf8);
    EXPECT_EQ(encodingForCharset("ISO8859_1"), TextEncoding::Latin1);
    EXPECT_EQ(charsetIdFor(TextEncoding::Win1252), 53u);
}
