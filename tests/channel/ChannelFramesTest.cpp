// The bytes of the VELM channel page: requests as they go on the wire, answers as the page reads
// them, answers too short to hold what the page reads, and the blind-time edits' seconds.
#include "modules/velm/ChannelFrames.h"

#include <gtest/gtest.h>

using namespace orvalis;
using namespace orvalis::velm;

namespace {

using Bytes = std::vector<uint8_t>;

// A 16-byte name field holding the text's bytes from the start, padded with zeros. Longer text is
// cut at 16, so a 16-character name has no terminating zero.
Bytes field(const char* text) {
    Bytes bytes(16, 0);
    for (size_t i = 0; text[i] && i < 16; ++i)
        bytes[i] = uint8_t(text[i]);
    return bytes;
}

// Expected name-write frame: address, command 0x53, length byte 21 (the frame's own size, 4 + 16 +
// 1), channel, the 16-byte field and a final 0.
Bytes nameFrame(uint8_t address, uint8_t channel, const Bytes& name) {
    Bytes frame{address, 0x53, 21, channel};
    frame.insert(frame.end(), name.begin(), name.end());
    frame.push_back(0);
    return frame;
}

TEST(ChannelFrames, RequestsOnTheWire) {
    struct Case {
        const char* what;
        Request request;
        Bytes frame;
        int timeout;
    };
    BlindTimes times;
    times.downMs = {255000, 1000, 2000, 3000};
    times.upMs = {999000, 4000, 5000, 6000};
    // Two blinds for four channels: down times 255000 and 1000 ms, then up times 999000 and 4000,
    // each as four big-endian bytes after the 3-byte header, with a trailing 0.
    const Bytes twoBlinds{0x10, 0x07, 20,   0x00, 0x03, 0xE4, 0x18, 0,    0, 0x03, 0xE8, //
                          0x00, 0x0F, 0x3E, 0x58, 0,    0,    0x0F, 0xA0, 0};
    // Each case also fixes the answer timeout: 30 for the name read, 500 for name writes and 100
    // for the rest.
    const Case cases[] = {
        {"mode read", modeRead(0), {0x10, 0x20, 4, 0}, 100},
        {"mode write, blinds with two switches, module 3", modeWrite(3, BlindsTwoSwitches), {0x13, 0x21, 5, 2, 0}, 100},
        {"name read of channel 9", channelPageNameRead(1, 9), {0x11, 0x52, 5, 9, 0}, 30},
        {"name write", channelNameWrite(0, 2, QStringLiteral("Kitchen")), nameFrame(0x10, 2, field("Kitchen")), 500},
        {"a name of 16 characters has no zero", channelNameWrite(0, 1, QStringLiteral("ExactlySixteen!!")),
         nameFrame(0x10, 1, field("ExactlySixteen!!")), 500},
        {"a longer name is cut at 16", channelNameWrite(0, 1, QStringLiteral("ExactlySixteen!!cut")),
         nameFrame(0x10, 1, field("ExactlySixteen!!")), 500},
        {"an empty name is 16 zeros", channelNameWrite(0, 3, QString()), nameFrame(0x10, 3, Bytes(16, 0)), 500},
        {"blind times read", blindTimesRead(0), {0x10, 0x06, 4, 0}, 100},
        {"blind times of 4 channels: 255 s is 00 03 E4 18", blindTimesWrite(0, 4, times), twoBlinds, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.frame, c.frame) << c.what;
        EXPECT_EQ(c.request.timeout, c.timeout) << c.what;
    }
    EXPECT_FALSE(channelPageNameRead(0, 1).expectCommand) << "this page does not examine the answer's code";
}

TEST(ChannelFrames, BlindTimesFrameCarriesTheModulesBlinds) {
    BlindTimes times;
    times.downMs = {1, 2, 3, 4};
    times.upMs = {5, 6, 7, 8};
    // The blind count follows from the length as (length - 4) / 8: 4 or 5 channels give 2 blinds,
    // 6 or 7 give 3, and 8 or 9 give 4.
    for (const auto& [channels, length] : {std::pair{4, 20}, {5, 20}, {6, 28}, {7, 28}, {8, 36}, {9, 36}}) {
        const Bytes frame = blindTimesWrite(0, channels, times).frame;
        ASSERT_EQ(frame.size(), size_t(length)) << channels << " channels";
        const int blinds = (length - 4) / 8;
        // The last up time sits just before the checksum; the down times come first.
        EXPECT_EQ(frame[size_t(length - 2)], 4 + blinds) << channels << " channels";
        // Byte 6 is the low byte of the first down time, which is 1.
        EXPECT_EQ(frame[6], 1);
        // The index is 6 + 4 × blinds; for 2 blinds, byte 14 holds the first up time, 5.
        EXPECT_EQ(frame[size_t(6 + 4 * blinds)], 5) << "the first up time follows the last down time";
    }
}

TEST(ChannelFrames, AnswersAndShortAnswers) {
    const Bytes mode{0x10, 0x20, 5, 2, 0};
    EXPECT_EQ(decodeMode(mode), std::optional<uint8_t>(2));
    EXPECT_EQ(decodeMode(Bytes{0x10, 0x20, 5, 7, 0}), std::optional<uint8_t>(7)) << "any byte is handed on";
    // Three bytes stop before the mode byte at index 3, so decoding fails; needBytes 4 is what a
    // read waits for.
    EXPECT_FALSE(decodeMode(std::span(mode).first(3)));
    EXPECT_EQ(modeRead(0).needBytes, 4);

    Bytes times{0x10, 0x06, 36};
    // Eight times of four big-endian bytes each, down times first; 4294967000 is the largest
    // whole-second value that fits.
    for (uint32_t ms : {1000u, 2000u, 3000u, 255000u, 4294967000u, 6000u, 7000u, 8000u})
        for (int shift = 24; shift >= 0; shift -= 8)
            times.push_back(uint8_t(ms >> shift));
    times.push_back(0);
    const auto decoded = decodeBlindTimes(times);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->downMs, (std::array<uint32_t, 4>{1000, 2000, 3000, 255000}));
    EXPECT_EQ(decoded->upMs, (std::array<uint32_t, 4>{4294967000u, 6000, 7000, 8000}));
    // 34 bytes are the 3 header bytes plus 31 of the 32 time bytes, so the last up time is
    // incomplete; needBytes 35 covers the header and all eight times.
    EXPECT_FALSE(decodeBlindTimes(std::span(times).first(34))) << "the up time of blind 4 cut short";
    EXPECT_EQ(blindTimesRead(0).needBytes, 35);
}

TEST(ChannelFrames, SecondsOfTheTimeEdits) {
    struct Case {
        const char* text;
        std::optional<uint32_t> ms;
    };
    // Only plain decimal digits are taken. 4294968 s would be 4294968000 ms, past the 32-bit
    // maximum of 4294967295, and signs, spaces, dots and empty text are refused.
    for (const Case& c :
         {Case{"0", 0u}, Case{"255", 255000u}, Case{"007", 7000u}, Case{"4294967", 4294967000u},
          Case{"4294968", std::nullopt}, Case{"", std::nullopt}, Case{"-5", std::nullopt}, Case{" 5", std::nullopt},
          Case{"1.5", std::nullopt}, Case{"+5", std::nullopt}, Case{"99999999999999999999", std::nullopt}})
        EXPECT_EQ(secondsToMs(QString::fromLatin1(c.text)), c.ms) << '"' << c.text << '"';
}

} // namespace
