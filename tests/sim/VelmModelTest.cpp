// The relay module: identification, names, relay and blind status, switching and blinds.
#include "VelmModel.h"
#include "SimTestSupport.h"
#include "link/Frame.h"
#include "support/ResponseFrame.h"

#include <bit>
#include <gtest/gtest.h>

namespace orvalis::sim::test {
namespace {

// Five relay modules at bus addresses 0x10 to 0x14. Module 0 is an 8-channel relay module and
// module 2 a 9-channel one. Module 1 has six channels in blinds1 mode with a 1000 ms runtime, and
// module 4 has four channels in blinds2 mode.
struct VelmFixture : BusFixture {
    VelmFixture()
        : BusFixture("VELM 0 VELM-08W\n"
                     "VELM 1 VELM-06WD mode=blinds1 runtime=1000\n"
                     "VELM 2 VELM-09WD\n"
                     "VELM 3 VELM-08GDA\n"
                     "VELM 4 VELM-04E mode=blinds2\n") {}
    // Module number n sits at address 0x10 + n. The model pointer is dereferenced without a check,
    // so the number must be one of the fixture's five lines.
    VelmModel& velm(int number) { return *bus.model<VelmModel>(uint8_t(0x10 + number)); }
    Bytes send(int number, uint8_t command, std::initializer_list<uint8_t> payload = {}) {
        // The length byte counts the payload plus four framing bytes (address, command, length and
        // checksum), so a two-byte payload gives 6.
        Bytes frame{uint8_t(0x10 + number), command, uint8_t(payload.size() + 4)};
        for (uint8_t b : payload)
            frame.push_back(b);
        // The checksum slot is appended as zero first, so MakeCRC gets the frame with its final
        // slot present; the result is then written into that slot.
        frame.push_back(0);
        frame.back() = MakeCRC(frame);
        return answer(frame);
    }
};

// Each line gets a bus of its own at address 0x10. The payload-free version request gets a 9-byte
// answer with the channel count at byte 5, the variant code at byte 6 and the mode at byte 7. In
// these cases the mode is 0 without a mode option, 1 for blinds1 and 2 for blinds2.
TEST(Velm, VersionIdentifiesVariantChannelsAndMode) {
    struct Case {
        const char* line;
        uint8_t channels, code, mode;
    };
    for (const Case& c : {Case{"VELM 0 VELM-08W", 8, 6, 0}, Case{"VELM 0 VELM-09WD", 9, 7, 0},
                          Case{"VELM 0 VELM-04GD mode=blinds2", 4, 1, 2}, Case{"VELM 0 VELM-08GDA", 8, 17, 0},
                          Case{"VELM 0 VELM-06LD mode=blinds1", 6, 10, 1}, Case{"VELM 0 VELM-09WIZD", 9, 19, 0}}) {
        SCOPED_TRACE(c.line);
        BusFixture f(c.line);
        const Bytes answer = f.answer(hex("10 00 04 96"));
        ASSERT_EQ(answer.size(), 9u);
        EXPECT_EQ(answer[5], c.channels);
        EXPECT_EQ(answer[6], c.code);
        EXPECT_EQ(answer[7], c.mode);
    }
}

// Command 0x52 takes a 1-based channel. The 20-byte answer is a 3-byte header, the 16-byte name
// field and the checksum. Channel 0, and channels past the count, get no answer at all.
TEST(Velm, ChannelNamesAreSixteenByteFields) {
    VelmFixture f;
    const Bytes first = f.send(0, 0x52, {1});
    ASSERT_EQ(first.size(), 20u);
    // Building from a bare char pointer reads up to the first zero, so this relies on the field
    // being zero-padded after "Channel 1".
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(first.data() + 3)), QByteArray("Channel 1"));
    f.velm(0).setName(8, "ExactlySixteen!!overflow");
    const Bytes full = f.send(0, 0x52, {8});
    // A name cut to exactly 16 bytes has no terminating zero, so the comparison bounds the read to
    // 16 bytes.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(full.data() + 3), 16), QByteArray("ExactlySixteen!!"));
    EXPECT_TRUE(f.send(0, 0x52, {0}).empty());
    EXPECT_TRUE(f.send(0, 0x52, {9}).empty()) << "an 8-channel module has no channel 9";
    EXPECT_EQ(f.send(2, 0x52, {9}).size(), 20u);
}

// Status 0x03 of an 8-channel module is outputs, inputs, then the supply word high byte first:
// 0x0708 goes out as 07 08 with length byte 8. With nine channels, outputs and inputs become
// words, high byte first: 0x101 goes out as 01 01 and 0x1FE as 01 FE, with length byte 0x0A.
TEST(Velm, RelayStatusLayouts) {
    VelmFixture f;
    f.velm(0).setInputs(0x81);
    f.velm(0).setSupplyWord(0x0708);
    EXPECT_EQ(f.send(0, 0x03), withChecksum({0x10, 0x03, 0x08, 0x00, 0x81, 0x07, 0x08}));

    f.velm(2).setInputs(0x1FE);
    f.velm(2).setOutputs(0x101);
    f.velm(2).setSupplyWord(0x0A00);
    EXPECT_EQ(f.send(2, 0x03), withChecksum({0x12, 0x03, 0x0A, 0x01, 0x01, 0x01, 0xFE, 0x0A, 0x00}));

    f.velm(3).setAnalogValue(12.5);
    const Bytes analog = f.send(3, 0x03);
    ASSERT_EQ(analog.size(), 18u);
    // The analog variant carries a double in bytes 9 to 16. It is assembled little-endian into 64
    // bits and reinterpreted.
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= uint64_t(analog[size_t(9 + i)]) << (8 * i);
    EXPECT_EQ(std::bit_cast<double>(bits), 12.5) << "least significant byte first";
}

TEST(Velm, SwitchingTakesTheMaskOfTheChannelCount) {
    VelmFixture f;
    // Command 0x01 sets the masked outputs and 0x02 clears them, and each answers the resulting
    // outputs at byte 3. Traced: on 0x04 gives 0x04, on 0x80 gives 0x84, and off 0x04 leaves 0x80.
    EXPECT_EQ(f.send(0, 0x01, {0x04})[3], 0x04);
    EXPECT_EQ(f.send(0, 0x01, {0x80})[3], 0x84);
    EXPECT_EQ(f.send(0, 0x02, {0x04})[3], 0x80);
    EXPECT_TRUE(f.send(0, 0x01, {0x00, 0x01}).empty()) << "six bytes for an 8-channel module";

    // Nine channels: high byte for channel 9, low byte for 1..8.
    const Bytes on9 = f.send(2, 0x01, {0x01, 0x00});
    EXPECT_EQ(on9[3], 0x01);
    EXPECT_EQ(on9[4], 0x00);
    // The argument to outputs is the time in milliseconds, so 0 reads the state before any blind
    // timing.
    EXPECT_EQ(f.velm(2).outputs(0), 0x100);
    EXPECT_TRUE(f.send(2, 0x01, {0x01}).empty()) << "five bytes for a 9-channel module";
    f.send(2, 0x02, {0x01, 0x00});
    EXPECT_EQ(f.velm(2).outputs(0), 0);
}

// Six channels give three blinds, each driving a pair of outputs; blind 2 goes down on channel 4
// (bit 0x08). Command 0x05 moves a blind down, 0x04 moves it up and 0x09 stops it. With
// runtime=1000 the travel is Between at 400 ms and ends Down at 1000 ms.
TEST(Velm, BlindsTravelForTheirRunTimeAndStopAtTheEnd) {
    VelmFixture f;
    VelmModel& blinds = f.velm(1);
    ASSERT_EQ(blinds.blindCount(), 3);
    // Three positions for six channels, then the voltage word at bytes 6..7.
    EXPECT_EQ(f.send(1, 0x08), withChecksum({0x11, 0x08, 0x09, 1, 1, 1, 0x0A, 0x00}));

    EXPECT_FALSE(f.send(1, 0x05, {2}).empty());
    f.nowMs = 400;
    EXPECT_EQ(blinds.blindPosition(2, f.nowMs), VelmModel::Between);
    EXPECT_EQ(blinds.outputs(f.nowMs), 0x08) << "blind 2 drives its down output, channel 4";
    f.nowMs = 1000;
    EXPECT_EQ(f.send(1, 0x08)[4], VelmModel::Down);
    EXPECT_EQ(blinds.outputs(f.nowMs), 0) << "stopped at the end";

    // Travel up from Down starts at 1000 ms and stops at 1300 ms, so 300 ms of the 1000 are used.
    // Restarting at 5000 ms reaches Up at 5700 ms, which is the remaining 700 ms.
    f.send(1, 0x04, {2});
    f.nowMs = 1300;
    f.send(1, 0x09, {2});
    f.nowMs = 5000;
    EXPECT_EQ(blinds.blindPosition(2, f.nowMs), VelmModel::Between) << "stopped on the way up";
    EXPECT_FALSE(blinds.blindMoving(2, f.nowMs));
    f.send(1, 0x04, {2});
    f.nowMs = 5700;
    EXPECT_EQ(blinds.blindPosition(2, f.nowMs), VelmModel::Up) << "the rest of the way takes the rest of the time";

    EXPECT_TRUE(f.send(1, 0x05, {4}).empty()) << "six channels make three blinds";
    EXPECT_TRUE(f.send(0, 0x05, {1}).empty()) << "relay mode has no blinds";
    // Four channels answer 3 header bytes, 2 position bytes, the 2-byte voltage and the checksum,
    // which makes 8.
    EXPECT_EQ(f.send(4, 0x08).size(), 8u) << "four channels: two positions and the voltage";
}

TEST(Velm, ModeNamesAndBlindTimesAreStoredAndReadBack) {
    VelmFixture f;
    // Command 0x20 reads the mode byte (1 for blinds1). Command 0x21 writes the mode byte and
    // answers it back; an out-of-range value gets no answer and leaves the stored mode as it was.
    EXPECT_EQ(f.send(1, 0x20), withChecksum({0x11, 0x20, 0x05, 0x01}));
    EXPECT_EQ(f.send(0, 0x21, {2}), withChecksum({0x10, 0x21, 0x05, 0x02}));
    EXPECT_EQ(f.velm(0).modeByte(), 2);
    EXPECT_TRUE(f.send(0, 0x21, {3}).empty()) << "the module knows three modes";
    EXPECT_EQ(f.velm(0).modeByte(), 2);

    // Name write: channel, then a 16-byte field read up to its first zero.
    f.send(0, 0x53, {3, 'K', 'i', 't', 0, 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(f.velm(0).name(3), QByteArray("Kit"));
    EXPECT_TRUE(f.send(0, 0x53, {9, 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).empty())
        << "an 8-channel module has no channel 9";
    EXPECT_TRUE(f.send(0, 0x53, {1, 'A'}).empty()) << "a name field is 16 bytes";

    // Blind times: a six-channel module takes three down and three up times.
    const Bytes times = f.send(1, 0x06);
    // For this module the read answers four down-time slots (bytes 3 to 18) and then four up-time
    // slots (bytes 19 to 34), each 4 bytes long and big-endian. That puts the up time of blind 3
    // at byte 27.
    ASSERT_EQ(times.size(), 36u);
    // 0x00007530 is 30000 ms.
    EXPECT_EQ(Bytes(times.begin() + 3, times.begin() + 7), Bytes({0x00, 0x00, 0x75, 0x30})) << "30 s by default";
    // The write takes exactly one down and one up time per blind, so 24 bytes here. The values
    // traced: down times 1000, 2000 and 0x0003E418 = 255000, then up times 3000, 4000 and 5000.
    // Slot 4 keeps its default.
    EXPECT_FALSE(f.send(1, 0x07, {0, 0, 0x03, 0xE8, 0, 0, 0x07, 0xD0, 0, 0x03, 0xE4, 0x18,  //
                                  0, 0, 0x0B, 0xB8, 0, 0, 0x0F, 0xA0, 0, 0, 0x13, 0x88})
                      .empty());
    EXPECT_EQ(f.velm(1).downTimeMs(3), 255000u);
    EXPECT_EQ(f.velm(1).upTimeMs(1), 3000u);
    EXPECT_EQ(f.velm(1).upTimeMs(3), 5000u);
    EXPECT_EQ(f.velm(1).downTimeMs(4), VelmModel::DefaultBlindTimeMs);
    const Bytes readBack = f.send(1, 0x06);
    EXPECT_EQ(Bytes(readBack.begin() + 27, readBack.begin() + 31), Bytes({0, 0, 0x13, 0x88})) << "up time of blind 3";
    // Two blinds need 2 × 2 × 4 = 16 bytes, so a 12-byte write gets no answer.
    EXPECT_TRUE(f.send(4, 0x07, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}).empty()) << "four channels: two blinds, 16 bytes";
}

} // namespace
} // namespace orvalis::sim::test

namespace orvalis::sim::test {
namespace {

// Each request carries a zero-filled payload of the given length; an expected answer of 0 means no
// answer. Read sizes grow with the channel count (42, 49 or 22 for 0x24), and each write must
// match its layout exactly. One byte short, or a layout that a count has none of (0x72 on eight
// channels), is ignored.
TEST(Velm, ChannelConfigurationAnswersOnlyAsLaidOutForTheCount) {
    VelmFixture f;
    struct Case {
        int module;
        uint8_t command;
        size_t payload;
        size_t answer; // 0: silent
    };
    // Module 0 has 8 channels, 2 has 9, 4 has 4.
    const Case cases[] = {
        {0, 0x24, 0, 4 + 42}, {2, 0x24, 0, 4 + 49}, {4, 0x24, 0, 4 + 22}, {0, 0x24, 1, 0},      {0, 0x25, 42, 4},
        {0, 0x25, 41, 0},     {2, 0x25, 49, 4},     {4, 0x25, 22, 4},     {0, 0x60, 0, 4 + 8},  {4, 0x63, 0, 4 + 4},
        {4, 0x64, 0, 0},      {0, 0x72, 0, 0},      {2, 0x72, 0, 4 + 9},  {0, 0x68, 8, 4},      {0, 0x68, 9, 0},
        {4, 0x6F, 4, 4},      {2, 0x73, 9, 4},      {0, 0x73, 9, 0},      {0, 0x5E, 0, 6},      {0, 0x5F, 2, 4},
        {0, 0x5F, 1, 0},      {0, 0x70, 0, 4 + 25}, {2, 0x70, 0, 4 + 29}, {4, 0x70, 0, 4 + 25}, {0, 0x71, 25, 4},
        {2, 0x71, 29, 4},     {4, 0x71, 13, 4},     {4, 0x71, 25, 0},     {0, 0x38, 0, 4 + 8},  {0, 0x39, 8, 4},
        {0, 0x39, 7, 0},
    };
    for (const Case& c : cases) {
        Bytes frame{uint8_t(0x10 + c.module), c.command, uint8_t(c.payload + 4)};
        // Resizing fills the payload with zeros after the three header bytes; the checksum slot is
        // appended afterwards.
        frame.resize(3 + c.payload, 0);
        frame.push_back(0);
        frame.back() = MakeCRC(frame);
        EXPECT_EQ(f.answer(frame).size(), c.answer)
            << "module " << c.module << " command " << int(c.command) << " payload " << c.payload;
    }
}

// The 0x70 read always has eight-input places: the INV byte at 3, then OFF for inputs 1 to 8 at
// bytes 4 to 11, BIS at 12 to 19 and CP at 20 to 27. That puts CP of input 4 at 23. The 0x71 write
// for four channels is packed instead, at 1 + 3 × 4 = 13 bytes.
TEST(Velm, InputFlagsAreTakenPackedAndAnsweredAtFixedPlaces) {
    VelmFixture f;
    // Four channels: INV mask, then OFF, BIS and CP of inputs 1 … 4.
    f.send(4, 0x71, {0x01, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1});
    EXPECT_TRUE(f.velm(4).config().input(1).bistable);
    EXPECT_TRUE(f.velm(4).config().input(4).copy);
    const Bytes read = f.send(4, 0x70);
    ASSERT_EQ(read.size(), 29u);
    EXPECT_EQ(read[3], 0x01);
    EXPECT_EQ(read[12], 1) << "BIS of input 1";
    EXPECT_EQ(read[23], 1) << "CP of input 4";
    EXPECT_EQ(read[8], 0);
}

TEST(Velm, SmsTextsOfTheInputsTheModuleHas) {
    VelmFixture f;
    // The first payload byte is the 0-based input index, so 3 addresses input 4.
    Bytes payload{3};
    for (const char* text : {"Alarm", "Koniec"}) {
        const Bytes field = orvalis::test::textField(text);
        payload.insert(payload.end(), field.begin(), field.end());
    }
    // The length 37 counts 4 framing bytes, the index and two 16-byte text fields, so this assumes
    // textField yields 16 bytes.
    Bytes frame{0x14, 0x5A, 37};
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(0);
    frame.back() = MakeCRC(frame);
    EXPECT_EQ(f.answer(frame).size(), 4u);
    EXPECT_EQ(f.velm(4).config().input(4).offText, QByteArray("Koniec"));
    // The 0x59 answer is 3 header bytes, two 16-byte texts and the checksum, which is 36.
    EXPECT_EQ(f.send(4, 0x59, {3}).size(), 36u);
    EXPECT_TRUE(f.send(4, 0x59, {4}).empty()) << "a 4-channel module has no input 5";
    EXPECT_TRUE(f.send(2, 0x59, {8}).empty()) << "input 9 has no texts";
}

} // namespace
} // namespace orvalis::sim::test
