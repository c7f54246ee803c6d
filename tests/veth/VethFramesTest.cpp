// The bytes of the VETH main page: requests as they go on the wire, the identification and its
// variant rule, and both status layouts with answers one byte too short to hold them.
#include "modules/veth/VethFrames.h"

#include <gtest/gtest.h>

using namespace orvalis;
using namespace orvalis::veth;

namespace {

using Bytes = std::vector<uint8_t>;

// An answer whose payload ends at byte `last`: address, command, length, zeros to fill in, and
// the checksum slot.
Bytes answerUpTo(uint8_t command, size_t last) {
    // Payload bytes fill indices 3 to `last`, and the slot after them takes the checksum. The
    // length byte counts the whole frame, so with last = 6 the frame is 8 bytes and byte 2 holds
    // 8.
    Bytes frame(last + 2, 0);
    frame[0] = 0x20;
    frame[1] = command;
    frame[2] = uint8_t(last + 2);
    return frame;
}

// The bytes before the checksum of a frame one byte short: the last value is missing.
std::span<const uint8_t> oneShort(const Bytes& frame) {
    // This drops the last payload byte and the checksum slot but leaves the length byte unchanged.
    // For an 8-byte frame it keeps bytes 0 to 5.
    return std::span(frame).first(frame.size() - 2);
}

// The word is written high byte first: 2150 (0x0866) becomes 0x08 at `at` and 0x66 after it.
void putWord(Bytes& frame, size_t at, uint16_t word) {
    frame[at] = uint8_t(word >> 8);
    frame[at + 1] = uint8_t(word);
}

// The address byte is 0x20 plus the module number, so module 16 gives 0x30. The length counts the
// single zero byte after the payload. The channel count given to readStatus does not appear in the
// frame.
TEST(VethFrames, RequestsOnTheWire) {
    struct Case {
        const char* what;
        Request request;
        Bytes frame;
        int timeout;
    };
    const Case cases[] = {
        {"identify, module 0", identify(0), {0x20, 0x00, 0x04, 0x00}, 100},
        {"identify, module 16", identify(16), {0x30, 0x00, 0x04, 0x00}, 100},
        {"name of the first channel", readChannelName(3, 0), {0x23, 0x01, 0x05, 0x00, 0x00}, 150},
        {"name of the eighth channel", readChannelName(0, 7), {0x20, 0x01, 0x05, 0x07, 0x00}, 150},
        {"status", readStatus(2, 8), {0x22, 0x03, 0x04, 0x00}, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.frame, c.frame) << c.what;
        EXPECT_EQ(c.request.timeout, c.timeout) << c.what;
    }
    // Of the three requests, only the name read sets expectCommand, and it sets it to its own
    // code.
    EXPECT_EQ(readChannelName(0, 0).expectCommand, std::optional<uint8_t>(0x01));
    EXPECT_FALSE(identify(0).expectCommand);
    EXPECT_FALSE(readStatus(0, 2).expectCommand);
}

TEST(VethFrames, IdentificationAndVariant) {
    // Payload bytes 3 to 6 are the firmware major, firmware minor, channel code and variant code.
    // The Identity initializer below uses the same order.
    Bytes frame = answerUpTo(Identify, 6);
    frame[3] = 1;
    frame[4] = 5;
    frame[5] = 8;
    frame[6] = 0x14;
    const auto identity = decodeIdentity(frame);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->firmwareMajor, 1);
    EXPECT_EQ(identity->firmwareMinor, 5);
    EXPECT_FALSE(decodeIdentity(oneShort(frame)));

    struct Case {
        uint8_t channelCode;
        uint8_t variantCode;
        int channels;
        const char* name;
    };
    // The rule these rows pin down: channel code 2 gives two channels; otherwise variant code 0x14
    // gives eight; anything else gives 0, whose name is empty. For example, channel code 8 with
    // variant 0x02 gives 0.
    const Case cases[] = {
        {2, 0x02, 2, "VETH_02GD"}, {8, 0x14, 8, "VETH_08W"},
        {2, 0x14, 2, "VETH_02GD"}, // the channel code is tested first
        {0, 0x14, 8, "VETH_08W"},  {8, 0x02, 0, ""},
        {0, 0x00, 0, ""},
    };
    for (const Case& c : cases) {
        const Identity id{0, 0, c.channelCode, c.variantCode};
        EXPECT_EQ(channelCountOf(id), c.channels) << int(c.channelCode) << " " << int(c.variantCode);
        EXPECT_EQ(variantName(channelCountOf(id)), QLatin1String(c.name));
    }
}

TEST(VethFrames, ChannelNameUpToTheFirstZero) {
    // The name field is the 16 bytes at indices 3 to 18. Byte 0xF3 comes out as "ó", and a name
    // with no zero keeps all 16 characters.
    Bytes frame = answerUpTo(ReadChannelName, 18);
    const char name[] = "Salon \xF3";
    std::copy(name, name + sizeof name - 1, frame.begin() + 3);
    EXPECT_EQ(decodeChannelName(frame), QString::fromUtf8("Salon ó"));
    std::fill(frame.begin() + 3, frame.begin() + 19, 'x');
    EXPECT_EQ(decodeChannelName(frame), QString(16, QLatin1Char('x')));
    EXPECT_FALSE(decodeChannelName(oneShort(frame)));
}

TEST(VethFrames, TwoChannelStatusTakesOutputBitsOfByteSeven) {
    // In the two-channel layout, the temperature words sit at 3 and 5 and byte 7 holds the output
    // bits. Here 0x02 sets bit 1, so only the second channel is on. The sensor bytes are at 27 and
    // 28 and the set words at 35 and 37, which makes 38 the last payload byte.
    Bytes frame = answerUpTo(ReadStatus, 38);
    putWord(frame, 3, 0x0155);
    putWord(frame, 5, 0xF000);
    frame[7] = 0x02;
    frame[27] = 1;
    frame[28] = 0;
    putWord(frame, 35, 2150);
    putWord(frame, 37, 2000);
    const auto channels = decodeStatus(frame, 2);
    ASSERT_TRUE(channels);
    ASSERT_EQ(channels->size(), 2u);
    EXPECT_EQ((*channels)[0].temperatureWord, 0x0155);
    EXPECT_TRUE((*channels)[0].sensorPresent);
    EXPECT_EQ((*channels)[0].setWord, 2150);
    EXPECT_FALSE((*channels)[0].outputOn);
    EXPECT_EQ((*channels)[1].temperatureWord, 0xF000);
    EXPECT_FALSE((*channels)[1].sensorPresent);
    EXPECT_EQ((*channels)[1].setWord, 2000);
    EXPECT_TRUE((*channels)[1].outputOn);
    EXPECT_FALSE(decodeStatus(oneShort(frame), 2));
}

TEST(VethFrames, EightChannelStatusTakesAnOutputBytePerChannel) {
    // In the eight-channel layout, the temperature words take 3 to 18, the output bytes 19 to 26,
    // the sensor bytes 27 to 34 (any nonzero value means present) and the set words 35 to 50.
    Bytes frame = answerUpTo(ReadStatus, 50);
    for (size_t i = 0; i < 8; ++i) {
        putWord(frame, 3 + 2 * i, uint16_t(0x0100 + i));
        frame[19 + i] = i == 7 ? 0x80 : 0;
        frame[27 + i] = i == 3 ? 0 : 5;
        putWord(frame, 35 + 2 * i, uint16_t(2000 + i));
    }
    // Byte 7 is a temperature byte here, never the outputs.
    frame[7] = 0xFF;
    // Writing 0xFF to byte 7 replaced the high byte of channel 2's word 0x0102, which is why the
    // word reads back as 0xFF02.
    const auto channels = decodeStatus(frame, 8);
    ASSERT_TRUE(channels);
    ASSERT_EQ(channels->size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ((*channels)[i].setWord, 2000 + i) << i;
        EXPECT_EQ((*channels)[i].outputOn, i == 7) << i;
        EXPECT_EQ((*channels)[i].sensorPresent, i != 3) << i;
    }
    EXPECT_EQ((*channels)[2].temperatureWord, 0xFF02);
    EXPECT_FALSE(decodeStatus(oneShort(frame), 8));
}

// The word is in hundredths and is rounded to tenths. At exactly five hundredths the even tenth
// wins: 2125 gives 21.2 and 2175 gives 21.8. Values off the tie round to the nearer tenth: 2149
// gives 21.5.
TEST(VethFrames, SetTemperatureInHundredths) {
    struct Case {
        uint16_t word;
        double value;
    };
    // A tie goes to the even tenth.
    const Case cases[] = {{2150, 21.5}, {2000, 20.0}, {2125, 21.2}, {2175, 21.8}, {2149, 21.5},
                          {2115, 21.2}, {2185, 21.8}, {2154, 21.5}, {2156, 21.6}, {0, 0.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(setTemperature(c.word), c.value) << c.word;
}

} // namespace
