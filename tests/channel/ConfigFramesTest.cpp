// The bytes of the VELM output and input configuration: the records as they go on the wire for
// 4, 6, 8 and 9 channels, the fixed places of the answers, and answers too short to decode.
#include "modules/velm/InputConfigFrames.h"
#include "modules/velm/OutputConfigFrames.h"
#include "support/ResponseFrame.h"

#include <gtest/gtest.h>

using namespace orvalis;
using namespace orvalis::velm;
using orvalis::test::responseFrame;

namespace {

using Bytes = std::vector<uint8_t>;

// Each output gets a five-byte record from byte 3: a mode byte, 1 for impulse, then the time as a
// signed big-endian 32-bit value. The memory mask and the react-off mask follow. With 4 channels
// that puts the memory mask at 3 + 20 = 23 and react-off at 24, in 26 bytes. Five channels use the
// four-channel frame.
TEST(OutputConfigFrames, WriteRecordForEachChannelCount) {
    OutputConfig config;
    config.impulse[0] = true;
    config.impulseTime[0] = 1000;
    config.impulseTime[1] = -1;
    config.memory[1] = true;
    config.reactOff[2] = true;
    struct Case {
        int channels;
        size_t length;
        size_t memoryAt; // the mask of outputs 1 … 8
        size_t reactOffAt;
    };
    for (const Case& c :
         {Case{4, 26, 23, 24}, Case{5, 26, 23, 24}, Case{6, 36, 33, 34}, Case{8, 46, 43, 44}, Case{9, 53, 49, 51}}) {
        SCOPED_TRACE(c.channels);
        const Request r = outputConfigWrite(2, c.channels, config);
        ASSERT_EQ(r.frame.size(), c.length);
        // Byte 0 is 0x10 plus the address, so address 2 gives 0x12.
        EXPECT_EQ(r.frame[0], 0x12);
        EXPECT_EQ(r.frame[1], 0x25);
        EXPECT_EQ(r.frame[2], c.length);
        EXPECT_EQ(Bytes(r.frame.begin() + 3, r.frame.begin() + 13),
                  (Bytes{1, 0, 0, 0x03, 0xE8, 0, 0xFF, 0xFF, 0xFF, 0xFF}))
            << "1000 is 00 00 03 E8, -1 is FF FF FF FF";
        EXPECT_EQ(r.frame[c.memoryAt], 0x02);
        EXPECT_EQ(r.frame[c.reactOffAt], 0x04);
        EXPECT_EQ(r.timeout, 500);
    }

    OutputConfig ninth;
    ninth.memory[8] = true;
    const Bytes frame = outputConfigWrite(0, 9, ninth).frame;
    EXPECT_EQ(Bytes(frame.begin() + 48, frame.begin() + 52), (Bytes{1, 0, 0, 0})) << "output 9 alone in byte 48";
}

TEST(OutputConfigFrames, ReadAnswers) {
    // Output 1 impulse (mode 5) of -1, output 2 standard of 1000; memory of 2, react-off of 1.
    Bytes four{5, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x03, 0xE8};
    four.resize(20, 0);
    four.insert(four.end(), {0x02, 0x01});
    // The 22-byte payload follows three header bytes, so the masks sit at bytes 23 and 24, the
    // same places as in the write.
    const auto decoded = decodeOutputConfig(responseFrame(0x10, 0x24, four), 4);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->impulse[0]) << "any mode byte but 0 is impulse";
    EXPECT_FALSE(decoded->impulse[1]);
    EXPECT_EQ(decoded->impulseTime[0], -1);
    EXPECT_EQ(decoded->impulseTime[1], 1000);
    EXPECT_EQ(decoded->memory, (std::array<bool, 9>{false, true}));
    EXPECT_EQ(decoded->reactOff, (std::array<bool, 9>{true}));

    Bytes nine(45, 0);
    // From payload byte 45: output 9's memory is 1, the memory mask 0x80 marks output 8, output
    // 9's react-off is 0, and mask 0x01 marks output 1.
    nine.insert(nine.end(), {1, 0x80, 0, 0x01});
    const auto ofNine = decodeOutputConfig(responseFrame(0x10, 0x24, nine), 9);
    ASSERT_TRUE(ofNine);
    EXPECT_EQ(ofNine->memory, (std::array<bool, 9>{false, false, false, false, false, false, false, true, true}));
    EXPECT_EQ(ofNine->reactOff, (std::array<bool, 9>{true}));

    // needBytes ends at the last mask: 3 header bytes, five per output and two mask bytes, or four
    // with nine channels (3 + 45 + 4 = 52). One byte fewer decodes to nothing.
    for (const auto& [channels, end] : {std::pair{4, 25}, {6, 35}, {8, 45}, {9, 52}}) {
        SCOPED_TRACE(channels);
        EXPECT_EQ(outputConfigRead(0, channels).needBytes, end);
        const Bytes whole = responseFrame(0x10, 0x24, Bytes(size_t(end - 3), 0));
        EXPECT_TRUE(decodeOutputConfig(std::span(whole).first(size_t(end)), channels));
        EXPECT_FALSE(decodeOutputConfig(std::span(whole).first(size_t(end - 1)), channels));
    }
    EXPECT_FALSE(decodeOutputConfig(responseFrame(0x10, 0x24, Bytes(60, 0)), 5)) << "5 channels have no layout";
    EXPECT_EQ(outputConfigRead(0, 4).arrived, Request::Arrived::AnyBytes);
    EXPECT_EQ(outputConfigRead(0, 4).timeout, 30);
}

TEST(InputConfigFrames, RowsOnTheWire) {
    InputRow row;
    // Every output starts unselected (-1, sent as 0xFF). Output 1 gets Toggle and output 4
    // FollowNO, which go out as 1 and 5.
    row.fill(-1);
    row[0] = Toggle;
    row[3] = FollowNO;
    struct Case {
        int input;
        int channels;
        uint8_t command;
        size_t length;
        int readTimeout;
    };
    // Write commands run from 0x68 to 0x6F for inputs 1 to 8, and 0x73 is used for input 9. A
    // frame is four bytes plus one per channel, but input 9 gets 13 bytes with 4 channels just as
    // with 9.
    for (const Case& c :
         {Case{1, 4, 0x68, 8, 30}, Case{5, 4, 0x6C, 8, 50}, Case{2, 6, 0x69, 10, 50}, Case{7, 8, 0x6E, 12, 30},
          Case{8, 9, 0x6F, 13, 50}, Case{9, 9, 0x73, 13, 30}, Case{9, 4, 0x73, 13, 30}}) {
        SCOPED_TRACE(testing::Message() << "input " << c.input << " of " << c.channels);
        const Request w = inputRowWrite(0, c.input, c.channels, row);
        ASSERT_EQ(w.frame.size(), c.length);
        EXPECT_EQ(w.frame[1], c.command);
        EXPECT_EQ(w.frame[2], c.length);
        EXPECT_EQ(Bytes(w.frame.begin() + 3, w.frame.begin() + 7), (Bytes{1, 0xFF, 0xFF, 5}));
        // With 4 channels byte 6 is output 4's FollowNO, so the unselected last byte is checked
        // only in longer frames.
        if (c.length > 8) {
            EXPECT_EQ(w.frame[c.length - 2], 0xFF) << "no selection goes out as FF";
        }
        const Request r = inputRowRead(0, c.input, c.channels);
        // The read command is the write command less 8, and for input 9 less 1: 0x73 is read with
        // 0x72.
        EXPECT_EQ(r.frame[1], c.command - 8 + (c.input == 9 ? 7 : 0));
        EXPECT_EQ(r.timeout, c.readTimeout);
    }
}

TEST(InputConfigFrames, RowAnswersKeepThreeBitsOnTheDiagonalOnly) {
    // For input 2 of 6, output 2's byte on the diagonal keeps three bits, so 0x0D gives 5. Every
    // other output keeps two bits: 0x0D gives 1, 0x0E gives 2 and 0xFF gives 3. Outputs 7 to 9
    // stay -1.
    const Bytes answer = responseFrame(0x10, 0x61, {0x0D, 0x0D, 0x0D, 0x0E, 0xFF, 0xFF});
    const auto row = decodeInputRow(answer, 2, 6);
    ASSERT_TRUE(row);
    EXPECT_EQ(*row, (InputRow{1, 5, 1, 2, 3, 3, -1, -1, -1}));
    EXPECT_FALSE(decodeInputRow(std::span(answer).first(8), 2, 6)) << "output 6 cut off";
    EXPECT_TRUE(decodeInputRow(std::span(answer).first(7), 2, 4)) << "a 4-channel row ends at output 4";
    // 9 is three header bytes plus one byte for each of the 6 outputs.
    EXPECT_EQ(inputRowRead(0, 2, 6).needBytes, 9);
}

TEST(InputConfigFrames, FlagsWriteFormIsPackedToThePresentInputs) {
    InputFlags flags;
    for (size_t i = 0; i < 9; ++i) {
        // Inverting inputs 1, 3, 5, 7 and 9 makes 0x55 the mask of inputs 1 to 8; with 9 channels
        // input 9's bit has a byte of its own.
        flags.inverted[i] = i % 2 == 0;
        flags.bistable[i] = true;
    }
    flags.allOff[0] = true;
    flags.copy[3] = true;
    struct Case {
        int channels;
        size_t length;
        Bytes head; // INV bytes, then the first OFF byte
        size_t bisAt;
        size_t cpAt;
    };
    // Up to 8 channels the INV mask is byte 3, then one OFF byte per present input, then BIS and
    // CP bytes the same way. With 4 channels that gives OFF at 4 to 7, BIS at 8 to 11, CP at 12 to
    // 15, and 17 bytes in all. Nine channels put input 9's INV in byte 3 ahead of the mask, so
    // everything after it moves one place on.
    for (const Case& c : {Case{4, 17, {0x55, 1}, 8, 12}, Case{6, 23, {0x55, 1}, 10, 16}, Case{8, 29, {0x55, 1}, 12, 20},
                          Case{9, 33, {1, 0x55, 1}, 14, 23}}) {
        SCOPED_TRACE(c.channels);
        const Request w = inputFlagsWrite(0, c.channels, flags);
        ASSERT_EQ(w.frame.size(), c.length);
        EXPECT_EQ(w.frame[1], 0x71);
        EXPECT_EQ(Bytes(w.frame.begin() + 3, w.frame.begin() + 3 + long(c.head.size())), c.head);
        EXPECT_EQ(w.frame[c.bisAt], 1) << "BIS of input 1";
        EXPECT_EQ(w.frame[c.bisAt - 1], 0) << "OFF of the last input";
        EXPECT_EQ(w.frame[c.cpAt + 3], 1) << "CP of input 4";
        EXPECT_EQ(w.frame[c.cpAt], 0);
    }
}

TEST(InputConfigFrames, FlagsReadFormHasFixedPlaces) {
    // Up to 8 channels: INV mask at 3, OFF at 4.., BIS at 12.., CP at 20...
    Bytes eight(25, 0);
    eight[0] = 0x09;   // INV of inputs 1 and 4
    eight[1 + 1] = 1;  // OFF of input 2
    eight[9 + 2] = 1;  // BIS of input 3
    eight[17 + 3] = 1; // CP of input 4
    eight[17 + 5] = 1; // CP of input 6: not present with 4 channels
    const Bytes frame = responseFrame(0x10, 0x70, eight);
    // Reading keeps the places of 8 inputs whatever the channel count. So 4 channels still need
    // the frame up to input 4's CP at byte 23, 24 bytes in all.
    const auto four = decodeInputFlags(frame, 4);
    ASSERT_TRUE(four);
    EXPECT_EQ(four->inverted, (std::array<bool, 9>{true, false, false, true}));
    EXPECT_EQ(four->allOff, (std::array<bool, 9>{false, true}));
    EXPECT_EQ(four->bistable, (std::array<bool, 9>{false, false, true}));
    EXPECT_EQ(four->copy, (std::array<bool, 9>{false, false, false, true}));
    // Input 6's CP is skipped with 4 channels and decoded once 6 are asked for.
    EXPECT_TRUE(decodeInputFlags(frame, 6)->copy[5]);
    EXPECT_FALSE(decodeInputFlags(std::span(frame).first(23), 4)) << "CP of input 4 cut off";
    EXPECT_TRUE(decodeInputFlags(std::span(frame).first(24), 4));

    // Nine channels: INV of input 9 at 3, the mask at 4, OFF at 5.., BIS at 14.., CP at 23...
    Bytes nine(29, 0);
    // Byte 3 and the 0x80 mask invert inputs 9 and 8. Frame bytes 13, 22 and 31 hold input 9's
    // OFF, BIS and CP, hence 32 needed bytes.
    nine[0] = 1;
    nine[1] = 0x80;
    nine[2 + 8] = 1;
    nine[11 + 8] = 1;
    nine[20 + 8] = 1;
    const auto ofNine = decodeInputFlags(responseFrame(0x10, 0x70, nine), 9);
    ASSERT_TRUE(ofNine);
    EXPECT_TRUE(ofNine->inverted[8] && ofNine->inverted[7] && !ofNine->inverted[0]);
    EXPECT_TRUE(ofNine->allOff[8] && ofNine->bistable[8] && ofNine->copy[8]);
    EXPECT_EQ(inputFlagsRead(0, 9).needBytes, 32);
    EXPECT_EQ(inputFlagsRead(0, 4).needBytes, 24);
}

TEST(InputConfigFrames, SmsFlags) {
    // Address 1 gives 0x11, and the length 6 counts the three header bytes, the on and off bytes
    // and one byte more.
    EXPECT_EQ(smsFlagsWrite(1, {0x81, 0x02}).frame, (Bytes{0x11, 0x5F, 6, 0x81, 0x02, 0}));
    EXPECT_EQ(smsFlagsRead(0).frame, (Bytes{0x10, 0x5E, 4, 0}));
    const Bytes answer = responseFrame(0x10, 0x5E, {0x81, 0x02});
    const auto sms = decodeSmsFlags(answer);
    ASSERT_TRUE(sms);
    EXPECT_EQ(sms->on, 0x81);
    EXPECT_EQ(sms->off, 0x02);
    // The answer needs both flag bytes; cut to four bytes it decodes to nothing.
    EXPECT_FALSE(decodeSmsFlags(std::span(answer).first(4)));
}

} // namespace
