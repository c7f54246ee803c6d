// The bytes of the VELM main page: requests as they go on the wire, answers as the page reads
// them, and answers too short to hold what the page reads.
#include "modules/velm/VelmFrames.h"

#include <QLocale>
#include <bit>
#include <gtest/gtest.h>

#include "support/ResponseFrame.h"

using namespace orvalis;
using namespace orvalis::velm;

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a complete answer from module address 0x10 with the given command and payload, as the
// module would send it.
Bytes answer(uint8_t command, const Bytes& payload) {
    return test::responseFrame(0x10, command, payload);
}

// The same answer cut short before its checksum: the last payload byte is the last byte.
Bytes unfinished(uint8_t command, Bytes payload) {
    // Dropping the last byte of the complete frame removes the checksum.
    Bytes frame = answer(command, std::move(payload));
    frame.pop_back();
    return frame;
}

// Each request frame is the address, the command, a byte equal to the frame's length, the payload
// and a trailing zero. With no payload the length is 4, with a one-byte payload 5, with a two-byte
// payload 6.
TEST(VelmFrames, RequestsOnTheWire) {
    struct Case {
        const char* what;
        Request request;
        Bytes frame;
    };
    // The address is 0x10 plus the module number, so module 16 is 0x20 and module 2 is 0x12.
    // Switch masks set bit channel-1: channel 3 is 0x04 and channel 8 is 0x80. With nine channels
    // the mask takes two bytes, high byte first, so channel 9 is 0x01 0x00 and channel 1 is 0x00
    // 0x01.
    const Case cases[] = {
        {"version read, module 0", versionRead(0), {0x10, 0x00, 0x04, 0x00}},
        {"version read, module 16 takes VETH's byte", versionRead(16), {0x20, 0x00, 0x04, 0x00}},
        {"name of channel 3", readChannelName(2, 3), {0x12, 0x52, 0x05, 0x03, 0x00}},
        {"on, channel 3 of 8", switchOutput(0, 8, 3, true), {0x10, 0x01, 0x05, 0x04, 0x00}},
        {"off, channel 8 of 8", switchOutput(0, 8, 8, false), {0x10, 0x02, 0x05, 0x80, 0x00}},
        {"on, channel 9 of 9: high byte 1, low byte 0",
         switchOutput(0, 9, 9, true),
         {0x10, 0x01, 0x06, 0x01, 0x00, 0x00}},
        {"off, channel 1 of 9", switchOutput(1, 9, 1, false), {0x11, 0x02, 0x06, 0x00, 0x01, 0x00}},
        {"relay status", relayStatus(0, 4, false), {0x10, 0x03, 0x04, 0x00}},
        {"blind status", blindStatus(0, 6), {0x10, 0x08, 0x04, 0x00}},
        {"blind up 2", moveBlind(BlindUp, 0, 2), {0x10, 0x04, 0x05, 0x02, 0x00}},
        {"blind down 4", moveBlind(BlindDown, 0, 4), {0x10, 0x05, 0x05, 0x04, 0x00}},
        {"blind stop 1", moveBlind(BlindStop, 0, 1), {0x10, 0x09, 0x05, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.frame, c.frame) << c.what;
        // Every request built here carries a timeout of 50.
        EXPECT_EQ(c.request.timeout, 50) << c.what;
    }
    // Only the version and name reads name an expected code; status reads accept any code.
    EXPECT_EQ(versionRead(0).expectCommand, std::optional<uint8_t>(0x00));
    EXPECT_EQ(readChannelName(0, 1).expectCommand, std::optional<uint8_t>(0x52));
    EXPECT_FALSE(relayStatus(0, 8, false).expectCommand) << "the status answer's code is not examined";
}

TEST(VelmFrames, VersionAnswer) {
    // The five payload bytes are firmware major, firmware minor, channel count, variant code and
    // mode byte, in that order.
    const auto version = decodeVersion(answer(0x00, {2, 5, 9, 7, 1}));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->channelCount, 9);
    EXPECT_EQ(version->variantCode, 7);
    EXPECT_EQ(version->modeByte, 1);
    // The minor number is shown with two digits: 5 gives "2.05" and 10 gives "2.10".
    EXPECT_EQ(firmwareText(version->firmwareMajor, version->firmwareMinor), "2.05");
    EXPECT_EQ(firmwareText(2, 10), "2.10");
    EXPECT_EQ(firmwareText(12, 0), "12.00");
    // Four payload bytes end before the mode byte, so decoding fails.
    EXPECT_FALSE(decodeVersion(unfinished(0x00, {2, 5, 9, 7}))) << "mode byte missing";
}

TEST(VelmFrames, VariantTable) {
    struct Case {
        uint8_t code;
        const char* name;
        const char* type;
    };
    const Case known[] = {{1, "VELM-04GD", "GSM"},  {7, "VELM-09WD", "WIFI"},   {8, "VELM-08L", "LAN"},
                          {14, "VELM-04G", "GSM"},  {16, "VELM-08WIZ", "WIFI"}, {17, "VELM-08GDA", "GSM"},
                          {18, "VELM-09ED", "LAN"}, {19, "VELM-09WIZD", "WIFI"}};
    for (const Case& c : known) {
        const Variant* variant = findVariant(c.code);
        ASSERT_TRUE(variant) << int(c.code);
        EXPECT_STREQ(variant->name, c.name);
        EXPECT_STREQ(variant->moduleType, c.type);
    }
    // Codes missing from the table, including 0 and 15, find no variant.
    for (uint8_t unknown : {0, 15, 20, 255})
        EXPECT_FALSE(findVariant(unknown)) << int(unknown);
}

TEST(VelmFrames, OutputsModeOfTheModeByte) {
    // Mode bytes 0, 1 and 2 map to the three output modes; byte 3 gives no mode.
    EXPECT_EQ(outputsModeOf(0), "Lights");
    EXPECT_EQ(outputsModeOf(1), "Blinds1");
    EXPECT_EQ(outputsModeOf(2), "Blinds2");
    EXPECT_FALSE(outputsModeOf(3));
}

TEST(VelmFrames, ChannelNameField) {
    // The name is read up to the first zero byte, so the 'x' after it is ignored.
    EXPECT_EQ(decodeChannelName(answer(0x52, {'K', 'i', 't', 'c', 'h', 'e', 'n', 0, 'x', 0, 0, 0, 0, 0, 0, 0})),
              "Kitchen")
        << "read up to the first zero";
    EXPECT_EQ(decodeChannelName(answer(0x52, Bytes(16, 'A'))), QString(16, u'A')) << "sixteen bytes, no zero";
    // Each byte becomes one character, not a UTF-8 sequence: 0xC5 and 0x82 give Å and U+0082, and
    // 0xF3 gives ó.
    EXPECT_EQ(decodeChannelName(answer(0x52, {0xC5, 0x82, 0xF3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})),
              QString::fromUtf8("Å\u0082ó"))
        << "one byte, one ISO 8859-1 character";
    // Dropping the checksum and one more byte leaves only 15 name bytes.
    Bytes cut = unfinished(0x52, Bytes(16, 'A'));
    cut.pop_back();
    EXPECT_FALSE(decodeChannelName(cut)) << "a field cut short is no name";
}

TEST(VelmFrames, RelayStatusLayouts) {
    // Eight channels: the payload is outputs, inputs and the voltage word high byte first, so 0x07
    // 0x08 gives 0x0708. No analog value is read.
    const auto eight = decodeRelayStatus(answer(0x03, {0x81, 0x06, 0x07, 0x08}), 8, false);
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->outputs, 0x81);
    EXPECT_EQ(eight->inputs, 0x06);
    EXPECT_EQ(eight->voltageWord, 0x0708);
    EXPECT_FALSE(eight->analog);

    // Nine channels: 0x01 then 0x80 give outputs 0x100 | 0x80 = 0x180, and 0xFF then 0x02 give
    // inputs 0x100 | 0x02 = 0x102, because only bit 0 of the upper input byte is kept.
    const auto nine = decodeRelayStatus(answer(0x03, {0x01, 0x80, 0xFF, 0x02, 0x08, 0x00}), 9, false);
    ASSERT_TRUE(nine);
    EXPECT_EQ(nine->outputs, 0x180) << "bit 0 of byte 3 is channel 9; byte 4 channels 1-8";
    EXPECT_EQ(nine->inputs, 0x102) << "only bit 0 of byte 5 counts";
    EXPECT_EQ(nine->voltageWord, 0x0800);

    // The analog value: a double, least significant byte first.
    const uint64_t bits = std::bit_cast<uint64_t>(3.14159);
    // Outputs 0, inputs 0 and voltage word 0x0A00, then two filler bytes ahead of the eight value
    // bytes.
    Bytes payload{0x00, 0x00, 0x0A, 0x00, 0xEE, 0xEE};
    for (int i = 0; i < 8; ++i)
        payload.push_back(uint8_t(bits >> (8 * i)));
    // Bytes 7 and 8 lie between the voltage and the value and are not read.
    const auto analog = decodeRelayStatus(answer(0x03, payload), 8, true);
    ASSERT_TRUE(analog && analog->analog);
    EXPECT_DOUBLE_EQ(*analog->analog, 3.14159);
    // The analog value follows the voltage with two decimals, so 3.14159 shows as 3.14.
    EXPECT_EQ(voltageText(analog->voltageWord, analog->analog, QLocale::c()), "VIN: 22.8V AIN: 3.14V");
}

TEST(VelmFrames, ShortAnswersHoldNoStatus) {
    struct Case {
        const char* what;
        Bytes response;
        int channels;
        bool analog;
    };
    // Each response is shorter than its layout: the 8-channel one lacks the voltage low byte, the
    // 9-channel one has only four payload bytes, and the analog one stops before the double.
    const Case cases[] = {
        {"8 channels, voltage low byte missing", {0x10, 0x03, 0x07, 1, 2, 3}, 8, false},
        {"9 channels, answered in the 8-channel layout", unfinished(0x03, {1, 2, 3, 4}), 9, false},
        {"analog variant without the value", unfinished(0x03, {1, 2, 3, 4, 0, 0}), 8, true},
        {"header only", {0x10, 0x03, 0x04}, 4, false},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(decodeRelayStatus(c.response, c.channels, c.analog)) << c.what;
        // The request asks for at least the bytes the decoder reads, so the page never decodes a short one.
        EXPECT_GT(relayStatus(0, c.channels, c.analog).needBytes, int(c.response.size())) << c.what;
    }
    // A switch answer with only a header, or a nine-channel one missing its second mask byte,
    // decodes to nothing.
    EXPECT_FALSE(decodeSwitchedOutputs(Bytes{0x10, 0x01, 0x04}, 8));
    EXPECT_FALSE(decodeSwitchedOutputs(unfinished(0x01, {0x01}), 9));
}

TEST(VelmFrames, SwitchedOutputs) {
    // The switch answer carries the new output mask: one byte for eight channels, two bytes high
    // first for nine, so 0x01 0x03 gives 0x103.
    EXPECT_EQ(decodeSwitchedOutputs(answer(0x01, {0x24, 0x00, 0x0A, 0x00}), 8), 0x24);
    EXPECT_EQ(decodeSwitchedOutputs(answer(0x01, {0x01, 0x03, 0, 0, 0x0A, 0x00}), 9), 0x103);
    EXPECT_EQ(switchOutput(0, 9, 5, false).needBytes, 0) << "9 channels: the Off answer is not read";
}

// There is one position byte per two channels, four at most: 4 channels give 2, 6 give 3, and 8 or
// 9 give 4. The voltage word follows the positions.
TEST(VelmFrames, BlindStatusLayoutPerChannelCount) {
    struct Case {
        int channels;
        Bytes payload;
        Bytes positions;
        uint16_t voltage;
    };
    const Case cases[] = {
        {4, {1, 2, 0x07, 0x08}, {1, 2}, 0x0708},
        {6, {2, 0, 1, 0x08, 0x00}, {2, 0, 1}, 0x0800},
        {8, {1, 1, 2, 7, 0x0A, 0x00}, {1, 1, 2, 7}, 0x0A00},
        {9, {0, 0, 0, 2, 0x0A, 0x00}, {0, 0, 0, 2}, 0x0A00},
    };
    for (const Case& c : cases) {
        const auto state = decodeBlindStatus(answer(0x08, c.payload), c.channels);
        ASSERT_TRUE(state) << c.channels;
        EXPECT_EQ(state->positions, c.positions) << c.channels;
        EXPECT_EQ(state->voltageWord, c.voltage) << c.channels;
        // Dropping the checksum and the voltage low byte must make every layout fail.
        Bytes cut = unfinished(0x08, c.payload);
        cut.pop_back();
        EXPECT_FALSE(decodeBlindStatus(cut, c.channels)) << c.channels << ": voltage low byte missing";
    }
}

TEST(VelmFrames, VoltageTextFollowsTheLocale) {
    struct Case {
        uint16_t word;
        const char* dot;
        const char* comma;
    };
    // One decimal at most and none when the fraction is zero, so 0x0708 gives 16V. The decimal
    // sign comes from the locale passed in.
    const Case cases[] = {
        {0x0708, "VIN: 16V", "VIN: 16V"}, {0x0800, "VIN: 18.2V", "VIN: 18,2V"},   {0x0A00, "VIN: 22.8V", "VIN: 22,8V"},
        {0x0000, "VIN: 0V", "VIN: 0V"},   {0xFFFF, "VIN: 582.5V", "VIN: 582,5V"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(voltageText(c.word, std::nullopt, QLocale::c()), c.dot) << c.word;
        EXPECT_EQ(voltageText(c.word, std::nullopt, QLocale(QLocale::Polish)), c.comma) << c.word;
    }
    // 1234.567 rounds to 1234,57 in the Polish locale.
    EXPECT_EQ(voltageText(0x0800, 1234.567, QLocale(QLocale::Polish)), "VIN: 18,2V AIN: 1234,57V")
        << "no thousands separator";
}

} // namespace
