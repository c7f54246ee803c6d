// The alarm module: identification, alarm and outputs, voltages and the temperature word, and the
// requests it leaves unanswered.
#include "VeasModel.h"
#include "SimTestSupport.h"
#include "link/Frame.h"

#include <gtest/gtest.h>

namespace orvalis::sim::test {
namespace {

struct VeasFixture : BusFixture {
    // By default there are two modules: number 0, and number 16 without its second output and with
    // firmware 1.7.
    explicit VeasFixture(const char* busText = "VEAS 0 VEAS-06\nVEAS 16 VEAS-06 out2=no fw=1.7\n")
        : BusFixture(busText) {}
    // A VEAS address byte is 0xC0 plus the module number, so 16 gives 0xD0.
    VeasModel& veas(int number = 0) { return *bus.model<VeasModel>(uint8_t(0xC0 + number)); }
    Bytes send(int number, uint8_t command, std::initializer_list<uint8_t> payload = {}) {
        // The length covers address, command, length and checksum plus the payload, hence payload
        // size + 4.
        Bytes frame{uint8_t(0xC0 + number), command, uint8_t(payload.size() + 4)};
        frame.insert(frame.end(), payload.begin(), payload.end());
        frame.push_back(0);
        frame.back() = MakeCRC(frame);
        return answer(frame);
    }
};

TEST(Veas, VersionCarriesVariantCodeAndTheMissingSecondOutput) {
    VeasFixture f;
    EXPECT_EQ(f.send(0, 0x00), withChecksum({0xC0, 0x00, 0x09, 2, 5, 0, 0x20, 0}));
    // Module 16 reports 1 and 7 for fw=1.7, and a final 1 where module 0 reports 0. Its line
    // differs from module 0's only in out2=no and the firmware.
    EXPECT_EQ(f.send(16, 0x00), withChecksum({0xD0, 0x00, 0x09, 1, 7, 0, 0x20, 1}));
    VeasFixture other("VEAS 3 VEAS-06 code=0x21\n");
    // code=0x21 changes byte 6 of the version answer, which is 0x20 when no code is given.
    EXPECT_EQ(other.send(3, 0x00)[6], 0x21);
}

TEST(Veas, AlarmAndOutputsFollowTheirCommands) {
    VeasFixture f;
    // 0x0C switches the alarm on and 0x0D switches it off; each replies with a bare four-byte
    // frame.
    EXPECT_EQ(f.send(0, 0x0C), withChecksum({0xC0, 0x0C, 0x04}));
    EXPECT_TRUE(f.veas().alarmOn());
    EXPECT_EQ(f.send(0, 0x0D).size(), 4u);
    EXPECT_FALSE(f.veas().alarmOn());

    // Output commands echo the output number. 0x03 sets output 2 and leaves output 1 off; 0x04
    // clears it again.
    EXPECT_EQ(f.send(0, 0x03, {2}), withChecksum({0xC0, 0x03, 0x05, 2}));
    EXPECT_TRUE(f.veas().output(2));
    EXPECT_FALSE(f.veas().output(1));
    EXPECT_EQ(f.send(0, 0x04, {2}).size(), 5u);
    EXPECT_FALSE(f.veas().output(2));
}

TEST(Veas, ValuesComeHighByteFirst) {
    VeasFixture f;
    f.veas().setAnalog(4095, 0x0102);
    // 4095 and 0x0102 come back as 0F FF and 01 02, each with the high byte first.
    EXPECT_EQ(f.send(0, 0x05), withChecksum({0xC0, 0x05, 0x08, 0x0F, 0xFF, 0x01, 0x02}));
    f.veas().setTemperatureWord(0x0198);
    EXPECT_EQ(f.send(0, 0x23), withChecksum({0xC0, 0x23, 0x06, 0x01, 0x98}));
    VeasFixture off("VEAS 0 VEAS-06 temp=off\nVEAS 1 VEAS-06 temp=error\n");
    // temp=off and temp=error give the words 0xFFFF and 0xF000.
    EXPECT_EQ(off.veas(0).temperatureWord(), 0xFFFF);
    EXPECT_EQ(off.veas(1).temperatureWord(), 0xF000);
}

TEST(Veas, MalformedOrImpossibleRequestsGetNoAnswer) {
    VeasFixture f;
    struct Case {
        const char* what;
        int module;
        uint8_t command;
        Bytes payload;
    };
    // Every case is built as a well-formed frame with a valid checksum, so silence can only come
    // from the module's own checks on the command and payload.
    const Case cases[] = {
        {"output 3", 0, 0x03, {3}},
        {"output 0", 0, 0x04, {0}},
        {"output 2 of a module without it", 16, 0x03, {2}},
        {"output without a number", 0, 0x03, {}},
        {"alarm with a payload", 0, 0x0C, {1}},
        {"analog with a payload", 0, 0x05, {1}},
        {"temperature with a payload", 0, 0x23, {1}},
        {"unknown command", 0, 0x7E, {}},
        {"sensor name 7", 0, 0x06, {6}},
        {"sensor name save without its field", 0, 0x07, {0, 'A'}},
        {"card slot 0", 0, 0x22, {0}},
        {"card slot 6", 0, 0x22, {6}},
        {"test mode 2", 0, 0x80, {2}},
        {"sensor test 13", 0, 0x82, {13}},
        {"alarm save short", 0, 0x0F, {0, 1, 0, 2, 1}},
    };
    for (const Case& c : cases) {
        Bytes frame{uint8_t(0xC0 + c.module), c.command, uint8_t(c.payload.size() + 4)};
        frame.insert(frame.end(), c.payload.begin(), c.payload.end());
        frame.push_back(0);
        frame.back() = MakeCRC(frame);
        EXPECT_TRUE(f.ask(frame).silent()) << c.what;
    }
    // The refused set command for output 2 on module 16 must not have switched that output on.
    EXPECT_FALSE(f.veas(16).output(2));
}

TEST(Veas, OptionsAreStoredAndReadBack) {
    VeasFixture f("VEAS 0 VEAS-06 alarm=4 errors=0x21\n");
    // 0x0E reads back the six bytes saved with 0x0F, after the two bytes set in the bus line,
    // alarm=4 and errors=0x21.
    EXPECT_EQ(f.send(0, 0x0F, {0x01, 0x02, 0x03, 0x04, 1, 0}), withChecksum({0xC0, 0x0F, 0x04}));
    EXPECT_EQ(f.send(0, 0x0E), withChecksum({0xC0, 0x0E, 0x0C, 4, 0x21, 0x01, 0x02, 0x03, 0x04, 1, 0}));

    // 57 bytes: 3 header bytes, 5 record bytes, 48 letters and the checksum.
    Bytes output{0xC0, 0x02, 57, 1, 0x00, 0x01, 0xE2, 0x40};
    for (int k = 0; k < 48; ++k)
        output.push_back(uint8_t('a' + k % 26));
    output.push_back(0);
    output.back() = MakeCRC(output);
    EXPECT_EQ(f.answer(output).size(), 4u);
    Bytes read = f.send(0, 0x01);
    ASSERT_EQ(read.size(), 57u);
    // Everything between the header and the checksum must equal the saved frame's bytes.
    EXPECT_TRUE(std::equal(read.begin() + 3, read.end() - 1, output.begin() + 3)) << "the record comes back as saved";

    Bytes name{0};
    // The expected name is "Drzwi" padded with zero bytes to 16. The leading 0 matches the sensor
    // index sent with the save, and the expected answer drops it.
    for (char c : QByteArray("Drzwi").leftJustified(16, '\0'))
        name.push_back(uint8_t(c));
    EXPECT_EQ(f.send(0, 0x07, {0, 'D', 'r', 'z', 'w', 'i', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).size(), 4u);
    // 0x09 stores 0x15, which the name read returns after the 16 name bytes: 3 + 16 + 1 + checksum
    // = 21 bytes.
    EXPECT_EQ(f.send(0, 0x09, {0x15}).size(), 4u);
    Bytes expected{0xC0, 0x06, 21};
    expected.insert(expected.end(), name.begin() + 1, name.end());
    expected.push_back(0x15);
    expected.push_back(0);
    expected.back() = MakeCRC(expected);
    EXPECT_EQ(f.send(0, 0x06, {0}), expected);

    f.veas().setPresentedCard("0000012345");
    // Slot 3 stores the presented card. The 54-byte card list then holds its ten characters
    // starting at byte 23.
    EXPECT_EQ(f.send(0, 0x22, {3}).size(), 4u);
    const Bytes cards = f.send(0, 0x21);
    ASSERT_EQ(cards.size(), 54u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&cards[23]), 10), QByteArray("0000012345"));
}

TEST(Veas, TestModeSwitchesSensorsAndReportsTheirStates) {
    VeasFixture f("VEAS 0 VEAS-06 states=1,1,3,0,4,2\nVEAS 1 VEAS-06 testmode=no\n");
    // Entering test mode echoes 1. A module with testmode=no answers 0xFF instead and stays out of
    // test mode.
    EXPECT_EQ(f.send(0, 0x80, {1}), withChecksum({0xC0, 0x80, 0x05, 1}));
    EXPECT_TRUE(f.veas().inTestMode());
    f.send(0, 0x82, {3});
    EXPECT_TRUE(f.veas().sensorTest(3));
    // Sending 9 after 3 leaves sensor 3 out of test.
    f.send(0, 0x82, {9});
    EXPECT_FALSE(f.veas().sensorTest(3));
    // 0x84 returns the six sensor states exactly as listed in states=.
    EXPECT_EQ(f.send(0, 0x84), withChecksum({0xC0, 0x84, 0x0A, 1, 1, 3, 0, 4, 2}));
    EXPECT_EQ(f.send(1, 0x80, {1}), withChecksum({0xC1, 0x80, 0x05, 0xFF}));
    EXPECT_FALSE(f.veas(1).inTestMode());
}

TEST(Veas, BusFileOptionsAreChecked) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Option values are checked when the bus text loads, and each error must match its message
    // exactly.
    for (const Case& c : {Case{"VEAS 0 VEAS-07", "line 1: unknown VEAS variant VEAS-07"},
                          Case{"VEAS 0 VEAS-06 out2=maybe", "line 1: out2 must be yes or no"},
                          Case{"VEAS 0 VEAS-06 temp=hot", "line 1: temp must be off, error or a 16-bit word"},
                          Case{"VEAS 0 VEAS-06 code=256", "line 1: code must be a byte"},
                          Case{"VEAS 0 VEAS-06 states=1,2", "line 1: states must be six bytes separated by commas"},
                          Case{"VEAS 0 VEAS-06 testmode=1", "line 1: testmode must be yes or no"}}) {
        Bus bus;
        QString error;
        EXPECT_FALSE(loadBus(bus, QString::fromLatin1(c.text), &error)) << c.text;
        EXPECT_EQ(error, QLatin1String(c.error)) << c.text;
    }
}

} // namespace
} // namespace orvalis::sim::test
