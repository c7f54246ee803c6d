// The thermostat model's settings commands: one code means different commands by variant and
// length, and each record written is read back as it was written.
#include "VethModel.h"
#include "link/Frame.h"

#include <gtest/gtest.h>

namespace orvalis::sim {
namespace {

// The two variants are looked up by name and dereferenced unchecked: the two-channel model is at
// 0x20 and the eight-channel model at 0x21.
class VethRecords : public ::testing::Test {
protected:
    VethModel two{0, 0x20, *VethModel::findVariant(QStringLiteral("VETH_02GD"))};
    VethModel eight{1, 0x21, *VethModel::findVariant(QStringLiteral("VETH_08W"))};

    // The answer's payload to `command` with `payload` (L = payload + 4), or nothing for silence.
    static std::optional<Bytes> ask(VethModel& module, uint8_t command, const Bytes& payload = {}) {
        // The length is the payload plus four: address, command, length and the trailing byte.
        // That trailing zero is appended first, then overwritten with MakeCRC's result.
        Bytes frame{module.address(), command, uint8_t(payload.size() + 4)};
        frame.insert(frame.end(), payload.begin(), payload.end());
        frame.push_back(0);
        frame.back() = MakeCRC(frame);
        const auto answer = module.handle(Request{frame}, 0);
        if (!answer)
            return std::nullopt;
        EXPECT_TRUE(CheckCRC(answer->frame));
        // The header's three bytes and the final checksum byte are stripped, so only the answer's
        // payload is compared.
        return Bytes(answer->frame.begin() + 3, answer->frame.end() - 1);
    }
};

TEST_F(VethRecords, TheCodeAndTheLengthChooseTheCommand) {
    struct Case {
        const char* what;
        uint8_t command;
        size_t payload;
        int twoAnswers; // payload bytes of the answer, -1 for silence
        int eightAnswers;
    };
    // An empty payload means L = 4 and a 19-byte payload means L = 23. The same code can be
    // answered by one variant and ignored by the other, and 0x04 with three payload bytes is
    // ignored by both.
    const Case cases[] = {
        {"0x01 L=5: channel name", 0x01, 1, 16, 16},    {"0x01 L=6: W name and enable", 0x01, 2, -1, 17},
        {"0x02 L=4: settings", 0x02, 0, 45, -1},        {"0x02 L=23: W write name", 0x02, 19, -1, 0},
        {"0x04 L=4: alarms", 0x04, 0, 18, -1},          {"0x04 L=5: W channel settings", 0x04, 1, -1, 5},
        {"0x05 L=23: write alarms", 0x05, 19, 0, -1},   {"0x05 L=11: W write channel settings", 0x05, 7, -1, 0},
        {"0x06 L=50: write settings", 0x06, 46, 0, -1}, {"0x36 L=4: split", 0x36, 0, 14, -1},
        {"0x37 L=18: write split", 0x37, 14, 0, -1},    {"0x04 of another length", 0x04, 3, -1, -1},
    };
    for (const Case& c : cases)
        for (auto [module, expected] : {std::pair{&two, c.twoAnswers}, std::pair{&eight, c.eightAnswers}}) {
            const auto answer = ask(*module, c.command, Bytes(c.payload, 0));
            EXPECT_EQ(answer ? int(answer->size()) : -1, expected) << c.what << ", " << module->channels();
        }
    // Channel index 8 is one past the eight-channel model's last index, 7.
    EXPECT_FALSE(ask(eight, 0x04, {8})) << "a channel index past the last";
}

TEST_F(VethRecords, WrittenRecordsReadBack) {
    // The settings record is 45 bytes, with its 16-byte name at 29 to 44. The write carries one
    // extra byte (46 bytes, L = 50), and the read returns only the 45.
    Bytes settings{2, 1, 2, 0xFF, 0xFF, 0xFF, 0xC9, 0, 0, 0, 125, 0, 5, 'A', 'b'};
    settings.resize(45, 0);
    std::fill(settings.begin() + 29, settings.end(), 'z'); // a name of 16 characters
    Bytes writeSettings = settings;
    writeSettings.push_back(0);
    ASSERT_TRUE(ask(two, 0x06, writeSettings));
    EXPECT_EQ(ask(two, 0x02), settings);
    EXPECT_EQ(two.name(2), QByteArray(16, 'z'));

    // The alarms record is 18 bytes read and 19 written, again with one trailing byte that the
    // read does not return.
    const Bytes alarms{0, 0, 0, 40, 0xFF, 0xFF, 0xFF, 0xF6, 0, 0, 0, 35, 0, 0, 0, 1, 0x06, 0x09};
    Bytes writeAlarms = alarms;
    writeAlarms.push_back(0);
    ASSERT_TRUE(ask(two, 0x05, writeAlarms));
    EXPECT_EQ(ask(two, 0x04), alarms);

    // The split record is 14 bytes in both directions.
    const Bytes split{1, 0, 3, 15, 7, 0, 1, 0, 1, 2, 9, 0, 4, 3};
    ASSERT_TRUE(ask(two, 0x37, split));
    EXPECT_EQ(ask(two, 0x36), split);

    // The payload is channel index 6, then five record bytes, then a trailing zero. Bytes 0x08
    // 0x52 are the set word 2130, which setWord reports as channel 7.
    ASSERT_TRUE(ask(eight, 0x05, {6, 1, 0x08, 0x52, 0x00, 0x1E, 0}));
    EXPECT_EQ(ask(eight, 0x04, {6}), (Bytes{1, 0x08, 0x52, 0x00, 0x1E}));
    EXPECT_EQ(eight.setWord(7), 2130) << "the status shows the set word written";
    // The payload is the index, 16 name bytes and two zeros: 19 bytes, L = 23. The 'x' after the
    // first zero does not survive the read. The read returns the 16 name bytes followed by one
    // zero byte.
    Bytes name{6, 'P', 'o', 'k', 0, 'x'};
    name.resize(17, 0);
    name.insert(name.end(), {0, 0});
    ASSERT_TRUE(ask(eight, 0x02, name));
    Bytes readName{'P', 'o', 'k'};
    readName.resize(17, 0);
    EXPECT_EQ(ask(eight, 0x01, {6, 0}), readName) << "the name ends at its first zero; disabled";
}

} // namespace
} // namespace orvalis::sim
