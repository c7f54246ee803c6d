// The bytes of the VETH settings pages: every request as it goes on the wire (the bytes the pages
// do not fill sent as 0), the records read back, and answers one byte too short to hold them.
#include "modules/veth/VethSettingsFrames.h"
#include "support/ResponseFrame.h"

#include <gtest/gtest.h>

using namespace orvalis;
using namespace orvalis::veth;
using orvalis::test::responseFrame;

namespace {

using Bytes = std::vector<uint8_t>;

using test::beforeChecksum;
using test::concat;

// In every case the first byte is 0x20 plus the first argument (readSplit(16) gives 0x30), and the
// third byte is the frame's own length.
TEST(VethSettingsFrames, ReadRequests) {
    struct Case {
        const char* what;
        Request request;
        Bytes frame;
        int timeout;
        // needBytes is three leading bytes plus the record the answer carries, without the
        // answer's final byte: 48 = 3 + 13 + 16 + 16 for the two-channel settings, 8 = 3 + 5 for a
        // W channel.
        int needBytes;
    };
    const Case cases[] = {
        {"two-channel settings", readSettings(1), {0x21, 0x02, 0x04, 0}, 150, 48},
        {"two-channel alarms", readAlarms(0), {0x20, 0x04, 0x04, 0}, 150, 21},
        {"split", readSplit(16), {0x30, 0x36, 0x04, 0}, 100, 17},
        {"W channel settings", readWChannel(2, 7), {0x22, 0x04, 0x05, 7, 0}, 100, 8},
        {"W name, byte 4 sent as 0", readWName(0, 3), {0x20, 0x01, 0x06, 3, 0, 0}, 150, 20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.frame, c.frame) << c.what;
        EXPECT_EQ(c.request.timeout, c.timeout) << c.what;
        EXPECT_EQ(c.request.needBytes, c.needBytes) << c.what;
        EXPECT_FALSE(c.request.expectCommand) << c.what;
    }
}

TEST(VethSettingsFrames, TwoChannelSettingsBothWays) {
    TwoChannelSettings s;
    s.channelCount = 2;
    s.mode = {1, 0xFF};
    s.setTemperature = {-55, 125};
    s.hysteresis = {0, 5};
    s.name = {QStringLiteral("Salon"), QStringLiteral("0123456789abcdefXYZ")};
    const Request write = writeSettings(0, s);
    // The record is the count, the two modes, the two set temperatures as 4-byte big-endian signed
    // values (-55 is FF FF FF C9), the two hysteresis bytes, then two 16-byte text fields; the
    // 19-character name keeps only its first 16.
    const Bytes record = concat(
        {{2, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xC9, 0, 0, 0, 125, 0, 5}, test::textField("Salon"), test::textField("0123456789abcdef")});
    // With the trailing 0 the frame is 50 bytes: three leading bytes, 13 record bytes, 32 text
    // bytes, the 0 and one closing byte.
    EXPECT_EQ(write.frame, responseFrame(0x20, 0x06, concat({record, {0}})));
    EXPECT_EQ(write.frame.size(), 50u);
    EXPECT_EQ(write.timeout, 500);

    const Bytes answer = responseFrame(0x20, 0x02, record);
    // The decoder gets the answer without its last byte; one byte fewer than that must make it
    // return nothing.
    const auto read = decodeSettings(beforeChecksum(answer));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->channelCount, 2);
    EXPECT_EQ(read->mode, (std::array<uint8_t, 2>{1, 0xFF}));
    EXPECT_EQ(read->setTemperature, (std::array<int32_t, 2>{-55, 125}));
    EXPECT_EQ(read->hysteresis, (std::array<uint8_t, 2>{0, 5}));
    EXPECT_EQ(read->name[0], "Salon");
    EXPECT_EQ(read->name[1], "0123456789abcdef");
    EXPECT_FALSE(decodeSettings(beforeChecksum(answer, 1)));
}

TEST(VethSettingsFrames, AlarmsBothWays) {
    AlarmLimits a;
    a.limit = {40, -10, 300, -300};
    a.enableBits = 0x06; // channel 1 minimum and channel 2 maximum
    a.smsBits = 0x09;
    // Four 4-byte big-endian signed limits (300 is 00 00 01 2C, -300 is FF FF FE D4), then
    // enableBits and smsBits.
    const Bytes record{0, 0, 0, 40, 0xFF, 0xFF, 0xFF, 0xF6, 0, 0, 0x01, 0x2C, 0xFF, 0xFF, 0xFE, 0xD4, 0x06, 0x09};
    const Request write = writeAlarms(3, a);
    // 3 + 18 + 1 + 1 gives the 23 bytes, with address 3 giving the first byte 0x23.
    EXPECT_EQ(write.frame, responseFrame(0x23, 0x05, concat({record, {0}})));
    EXPECT_EQ(write.frame.size(), 23u);
    EXPECT_EQ(write.timeout, 500);

    const Bytes answer = responseFrame(0x23, 0x04, record);
    const auto read = decodeAlarms(beforeChecksum(answer));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->limit, a.limit);
    EXPECT_EQ(read->enableBits, 0x06);
    EXPECT_EQ(read->smsBits, 0x09);
    EXPECT_FALSE(decodeAlarms(beforeChecksum(answer, 1)));
}

TEST(VethSettingsFrames, SplitBothWays) {
    SplitRecord split;
    split[Channel1Max] = {true, 15, 7, false};
    split[Channel1Min] = {false, 2, 0, true};
    split[Channel2Max] = {false, 0xFF, 0xFF, true};
    split[Channel2Min] = {true, 0, 3, true};
    // Per channel: max and min enable, max and min address, max and min channel, memory bits.
    const Bytes record{1, 0, 15, 2, 7, 0, 0x02, 0, 1, 0xFF, 0, 0xFF, 3, 0x03};
    // In each memory byte bit 0 is the maximum and bit 1 the minimum, so channel 1 gives 0x02 and
    // channel 2 gives 0x03; the split write has no trailing 0, hence 3 + 14 + 1 = 18 bytes.
    const Request write = writeSplit(1, split);
    EXPECT_EQ(write.frame, responseFrame(0x21, 0x37, record));
    EXPECT_EQ(write.frame.size(), 18u);
    EXPECT_EQ(write.timeout, 100);

    Bytes answered = record;
    answered[0] = 5; // any non-zero byte enables
    const Bytes answer = responseFrame(0x21, 0x36, answered);
    const auto read = decodeSplit(beforeChecksum(answer));
    ASSERT_TRUE(read);
    for (size_t i = 0; i < AlarmCount; ++i) {
        EXPECT_EQ((*read)[i].enabled, split[i].enabled) << i;
        EXPECT_EQ((*read)[i].velmAddress, split[i].velmAddress) << i;
        EXPECT_EQ((*read)[i].velmChannel, split[i].velmChannel) << i;
        EXPECT_EQ((*read)[i].memory, split[i].memory) << i;
    }
    EXPECT_FALSE(decodeSplit(beforeChecksum(answer, 1)));
}

// The W channel record is channel, mode, then the set word and hysteresis word big-endian: 2130 is
// 08 52, 30 is 00 1E.
TEST(VethSettingsFrames, WRecordsBothWays) {
    // Byte 9 of the settings frame and byte 21 of the name frame go as 0.
    EXPECT_EQ(writeWChannel(0, 4, {1, 2130, 30}).frame, responseFrame(0x20, 0x05, {4, 1, 0x08, 0x52, 0x00, 0x1E, 0}));
    EXPECT_EQ(writeWChannel(0, 4, {1, 2130, 30}).timeout, 100);
    const Request name = writeWName(2, 7, {QStringLiteral("Kuchnia"), true});
    EXPECT_EQ(name.frame, responseFrame(0x22, 0x02, concat({{7}, test::textField("Kuchnia"), {1, 0}})));
    EXPECT_EQ(name.timeout, 150);
    // An empty name still fills the whole 16-byte text field.
    EXPECT_EQ(writeWName(0, 0, {QString(), false}).frame, responseFrame(0x20, 0x02, concat({{0}, test::textField(""), {0, 0}})));

    // The answer carries no channel byte: mode 1, then 0x086A = 2154 and 0x0019 = 25.
    const Bytes settingsAnswer = responseFrame(0x20, 0x04, {1, 0x08, 0x6A, 0x00, 0x19});
    const auto settings = decodeWChannel(beforeChecksum(settingsAnswer));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->mode, 1);
    EXPECT_EQ(settings->setWord, 2154);
    EXPECT_EQ(settings->hysteresisWord, 25);
    EXPECT_FALSE(decodeWChannel(beforeChecksum(settingsAnswer, 1)));

    // Byte 0xF3 comes back as ó, each byte becoming the character with that code; the trailing 1
    // is the enabled flag.
    const Bytes nameAnswer = responseFrame(0x20, 0x01, concat({test::textField("Pok\xF3j"), {1}}));
    const auto read = decodeWName(beforeChecksum(nameAnswer));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, QString::fromUtf8("Pokój"));
    EXPECT_TRUE(read->enabled);
    EXPECT_FALSE(decodeWName(beforeChecksum(nameAnswer, 1)));
}

} // namespace
