// The bytes of the VEAS options and test mode pages: requests with their timeouts, records as
// the pages read them, answers too short for what the pages read, the alarm state text, the
// sensor looks, Windows-1250 texts and the checks of typed numbers.
#include "modules/veas/VeasOptionsFrames.h"
#include "modules/veas/VeasTestFrames.h"

#include "common/IntegerText.h"
#include "common/Windows1250.h"

#include <gtest/gtest.h>

#include "support/ResponseFrame.h"

using namespace orvalis;
using namespace orvalis::veas;

namespace {

using Bytes = std::vector<uint8_t>;

// Wraps a payload as the answer of the module at 0xC0, so each decoder sees what module 0 would
// send.
Bytes answer(uint8_t command, const Bytes& payload) {
    return test::responseFrame(0xC0, command, payload);
}

using test::beforeChecksum;
using test::concat;
using test::textField;

// Each request must match its frame byte for byte, along with its timeout and the answer length it
// waits for. In every frame the first byte is 0xC0 plus the module number and the second is the
// command. The third is the length of the whole frame, its closing zero byte included: read alarm
// is four bytes and says 4, and save output 2 is 3 + 5 + three 16-byte texts + 1 = 57.
TEST(VeasOptionsFrames, RequestsOnTheWire) {
    AlarmRecord alarm;
    // 0x1234 must go out high byte first, as 0x12 then 0x34, and 65535 fills both bytes with 0xFF.
    alarm.alertTime = 0x1234;
    alarm.armourTime = 65535;
    alarm.useRfid = true;
    // The pulse time 0x0001E240 (123456) goes out as four bytes, high byte first, right after the
    // mode byte.
    const Output2 output{1, 0x0001E240, QStringLiteral("Brama"), QStringLiteral("ON"), QStringLiteral("OFF")};
    const Bytes output2Payload = concat({{1, 0x00, 0x01, 0xE2, 0x40}, textField("Brama"), textField("ON"), textField("OFF")});
    struct Case {
        const char* what;
        Request request;
        Bytes frame;
        int timeout;
        int needBytes;
    };
    // needBytes counts the answer up to its checksum. The output 2 answer is 3 header bytes + 5 +
    // 48 = 56, and the name answer is 3 + 16 + 1 = 20. The name alone is one byte fewer, 19.
    // Sensor numbers are zero-based on the wire (read name 6 sends 5). Module 16 addresses 0xD0,
    // and switching sensor 3 off sends 3 + 6 = 9.
    const Case cases[] = {
        {"read alarm", readAlarm(0), {0xC0, 0x0E, 4, 0}, 100, 11},
        {"save alarm", saveAlarm(1, alarm), {0xC1, 0x0F, 10, 0x12, 0x34, 0xFF, 0xFF, 1, 0, 0}, 100, 0},
        {"read output 2", readOutput2(0), {0xC0, 0x01, 4, 0}, 50, 56},
        {"save output 2", saveOutput2(0, output), concat({{0xC0, 0x02, 57}, output2Payload, {0}}), 50, 0},
        {"read name 6", readSensorName(0, 5), {0xC0, 0x06, 5, 5, 0}, 100, 20},
        {"read name alone", readSensorName(0, 0, NameRead::NameOnly), {0xC0, 0x06, 5, 0, 0}, 100, 19},
        {"save name 2", saveSensorName(0, 1, QStringLiteral("Okno")),
         concat({{0xC0, 0x07, 21, 1}, textField("Okno"), {0}}), 500, 0},
        {"enable mask", writeSensorMask(16, 0x2A), {0xD0, 0x09, 5, 0x2A, 0}, 50, 0},
        {"read cards", readCards(0), {0xC0, 0x21, 4, 0}, 100, 53},
        {"card slot 5", saveCardSlot(0, 5), {0xC0, 0x22, 5, 5, 0}, 50, 0},
        {"enter test mode", setTestMode(0, true), {0xC0, 0x80, 5, 1, 0}, 100, 0},
        {"leave test mode", setTestMode(0, false), {0xC0, 0x80, 5, 0, 0}, 100, 0},
        {"sensor 3 on", switchSensorTest(0, 3, true), {0xC0, 0x82, 5, 3, 0}, 100, 0},
        {"sensor 3 off", switchSensorTest(0, 3, false), {0xC0, 0x82, 5, 9, 0}, 100, 0},
        {"sensor states", readSensorStates(0), {0xC0, 0x84, 4, 0}, 100, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.frame, c.frame) << c.what;
        EXPECT_EQ(c.request.timeout, c.timeout) << c.what;
        EXPECT_EQ(c.request.needBytes, c.needBytes) << c.what;
    }
}

TEST(VeasOptionsFrames, AlarmRecordAndStateText) {
    // After the header come state 3, one byte not checked here, alert time 0x012C = 300 and armour
    // time 0xFFFF = 65535. Then come 2 and 0 for the RFID and temperature flags, so a flag byte of
    // 2 still reads as set.
    const Bytes frame = answer(0x0E, {3, 0x05, 0x01, 0x2C, 0xFF, 0xFF, 2, 0});
    const auto alarm = decodeAlarm(beforeChecksum(frame));
    ASSERT_TRUE(alarm);
    EXPECT_EQ(alarm->state, 3);
    EXPECT_EQ(alarm->alertTime, 300);
    EXPECT_EQ(alarm->armourTime, 65535);
    EXPECT_TRUE(alarm->useRfid);
    EXPECT_FALSE(alarm->useTemperatureSensor);
    // With one byte dropped before the checksum the record is short, and the decoder must refuse
    // it rather than read past the end.
    EXPECT_FALSE(decodeAlarm(beforeChecksum(frame, 1)));

    struct Case {
        uint8_t state;
        uint8_t mask;
        const char* text;
    };
    // The mask names the erroring sensors by number, bit 0 being sensor 1: 0x05 gives "1 3", 0x20
    // gives "6", and 0xFF lists only 1 to 6. A zero mask adds no error part. State 6 gives no text
    // at all, and state 0xFF gives no state words but still lists the errors. Every word, the last
    // included, is followed by a space.
    const Case cases[] = {
        {0, 0, "Alarm OFF "},
        {1, 0, "Alarm Enable "},
        {2, 0, "Alarm Waiting "},
        {3, 0x05, "Alarm Armour Sensor Error: 1 3 "},
        {4, 0x20, "Alarm Alert Sensor Error: 6 "},
        {5, 0, "Alarm Disable "},
        {6, 0, ""},
        {0xFF, 0xFF, "Sensor Error: 1 2 3 4 5 6 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(alarmStateText(c.state, c.mask), QString::fromLatin1(c.text)) << int(c.state);
}

TEST(VeasOptionsFrames, Output2SensorNamesAndCards) {
    // The name field is sixteen bytes with no zero, and the pulse bytes must read back as 123456.
    // The third text is raw code-page bytes ending in a zero, with a stray 0x41 after it that must
    // not be read.
    const Bytes output = answer(0x01, concat({{1, 0x00, 0x01, 0xE2, 0x40},
                                              textField("0123456789abcdef"),
                                              textField("ON"),
                                              {0xA3, 0xB9, 0x6B, 0x61, 0, 0x41, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}));
    const auto out = decodeOutput2(beforeChecksum(output));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->mode, 1);
    EXPECT_EQ(out->pulseTime, 123456u);
    EXPECT_EQ(out->name, "0123456789abcdef") << "a full field has no zero and is read whole, no further";
    EXPECT_EQ(out->smsOn, "ON");
    EXPECT_EQ(out->smsOff, QString::fromUtf8("Łąka")) << "Windows-1250, up to the first zero";
    EXPECT_FALSE(decodeOutput2(beforeChecksum(output, 1)));

    // The name answer is the 16-byte text followed by one mask byte, 0x15 here.
    const Bytes name = answer(0x06, concat({textField("Drzwi"), {0x15}}));
    const auto sensor = decodeSensorName(beforeChecksum(name));
    ASSERT_TRUE(sensor);
    EXPECT_EQ(sensor->name, "Drzwi");
    EXPECT_EQ(sensor->enableMask, 0x15);
    // Without its mask byte the full read is one byte short and fails, while NameOnly needs only
    // the header and the 16 text bytes.
    EXPECT_FALSE(decodeSensorName(beforeChecksum(name, 1)));
    EXPECT_TRUE(decodeSensorName(beforeChecksum(name, 1), NameRead::NameOnly)) << "the test mode reads no mask";
    // 18 bytes are one short of the 19 that NameOnly needs, so even the lighter read refuses them.
    EXPECT_FALSE(decodeSensorName(beforeChecksum(name).first(18), NameRead::NameOnly));

    // Five ten-byte fields are laid end to end, each zero-padded. The full ten-character card has
    // no terminator and the empty one is all zeros, so each card must be cut at its own field's
    // end.
    Bytes cardBytes;
    for (const char* card : {"0000000001", "12345", "", "ABCDEFGHIJ", "9"}) {
        Bytes field(10, 0);
        std::copy(card, card + strlen(card), field.begin());
        cardBytes.insert(cardBytes.end(), field.begin(), field.end());
    }
    const Bytes cardsFrame = answer(0x21, cardBytes);
    const auto cards = decodeCards(beforeChecksum(cardsFrame));
    ASSERT_TRUE(cards);
    EXPECT_EQ((*cards)[0], "0000000001");
    EXPECT_EQ((*cards)[1], "12345");
    EXPECT_EQ((*cards)[2], "");
    EXPECT_EQ((*cards)[3], "ABCDEFGHIJ") << "a full card field stops at its tenth byte";
    EXPECT_EQ((*cards)[4], "9");
    // Cut by one byte, the fifth field no longer fits and the whole card list is refused.
    EXPECT_FALSE(decodeCards(beforeChecksum(cardsFrame, 1)));
}

TEST(VeasOptionsFrames, WindowsCodePageBothWays) {
    const QString polish = QString::fromUtf8("ĄĆĘŁŃÓŚŹŻąćęłńóśźż");
    // Eighteen letters give eighteen bytes, one byte each in the code page, and reading them back
    // with the same width returns the text unchanged.
    const QByteArray field = windows1250Field(polish, 18);
    EXPECT_EQ(field, QByteArray("\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF"));
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(field.data()), size_t(field.size()));
    EXPECT_EQ(windows1250UpToZero(bytes, 18), polish);
    // The width counts bytes out: four characters give four bytes, one of them the replacement
    // mark.
    EXPECT_EQ(windows1250Field(QString::fromUtf8("a€日b"), 4), QByteArray("a\x80?b"))
        << "a character the code page lacks becomes '?'";
    // A shorter text is padded with zero bytes up to the width, while a longer one is cut to it:
    // the 19 characters lose their last three.
    EXPECT_EQ(windows1250Field(QStringLiteral("abc"), 5), QByteArray("abc\0\0", 5));
    EXPECT_EQ(windows1250Field(QStringLiteral("0123456789abcdefXYZ"), 16), QByteArray("0123456789abcdef"));
}

// integerField yields either a value in 0 to maximum with an empty message, or no value and the
// message the page shows.
TEST(VeasOptionsFrames, TypedNumbers) {
    struct Case {
        const char* text;
        uint32_t maximum;
        std::optional<uint32_t> value;
        const char* message;
    };
    // Both ends of the range pass, and one past the top fails as out of range. Empty text and
    // trailing letters fail as not a number. A 23-digit number beyond 32 bits is still out of
    // range rather than invalid, so reading it must not wrap around into the range.
    const Case cases[] = {
        {"65535", 0xFFFF, 65535u, ""},
        {"0", 0xFFFF, 0u, ""},
        {"65536", 0xFFFF, std::nullopt, "'65536' is out of range 0 - 65535"},
        {"", 0xFFFF, std::nullopt, "'' is not a valid integer value"},
        {"12a", 0xFFFF, std::nullopt, "'12a' is not a valid integer value"},
        {"4294967295", 0xFFFFFFFF, 4294967295u, ""},
        {"4294967296", 0xFFFFFFFF, std::nullopt, "'4294967296' is out of range 0 - 4294967295"},
        {"99999999999999999999999", 0xFFFFFFFF, std::nullopt,
         "'99999999999999999999999' is out of range 0 - 4294967295"},
    };
    for (const Case& c : cases) {
        const IntegerField field = integerField(QString::fromLatin1(c.text), c.maximum);
        EXPECT_EQ(field.value, c.value) << c.text;
        EXPECT_EQ(field.message, QString::fromLatin1(c.message)) << c.text;
    }
}

TEST(VeasTestFrames, StatesLooksAndTheUnavailableAnswer) {
    // Six state bytes, one per sensor, come back as they stand.
    const Bytes frame = answer(0x84, {1, 1, 3, 0, 4, 2});
    const auto states = decodeSensorStates(beforeChecksum(frame));
    ASSERT_TRUE(states);
    EXPECT_EQ(*states, (std::array<uint8_t, 6>{1, 1, 3, 0, 4, 2}));
    EXPECT_FALSE(decodeSensorStates(beforeChecksum(frame, 1)));

    struct Case {
        uint8_t state;
        const char* text;
        uint32_t colour;
    };
    // States 0 to 4 each have a text and a colour value.
    const Case cases[] = {
        {0, "OFF", 0x808080},  {1, "Normal", 0x008000}, {2, "Sabotage", 0xFFFF00},
        {3, "Move", 0x800080}, {4, "Error", 0xFF0000},
    };
    for (const Case& c : cases) {
        const auto look = sensorLook(c.state);
        ASSERT_TRUE(look) << int(c.state);
        EXPECT_EQ(look->text, QString::fromLatin1(c.text));
        EXPECT_EQ(look->colour, c.colour) << c.text;
    }
    // Any state above 4 has no look, so a caller must be ready for an empty result.
    EXPECT_FALSE(sensorLook(5));
    EXPECT_FALSE(sensorLook(0xFF));

    // An answer to 0x80 whose first payload byte is 0xFF means test mode can't be entered. A
    // payload of 1 is an ordinary answer, and an empty payload must not be taken for 0xFF.
    const Bytes unavailable = answer(0x80, {0xFF});
    const Bytes entered = answer(0x80, {1});
    const Bytes bare = answer(0x80, {});
    EXPECT_TRUE(testModeUnavailable(beforeChecksum(unavailable)));
    EXPECT_FALSE(testModeUnavailable(beforeChecksum(entered)));
    EXPECT_FALSE(testModeUnavailable(beforeChecksum(bare))) << "its checksum is no byte 3";
}

} // namespace
