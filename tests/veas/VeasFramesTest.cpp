// The bytes of the VEAS main page: requests as they go on the wire, answers as the page reads
// them, answers too short to hold what the page reads, and the texts made from them.
#include "modules/veas/VeasFrames.h"

#include "common/TemperatureWord.h"

#include <QLocale>
#include <gtest/gtest.h>

#include "support/ResponseFrame.h"

using namespace orvalis;
using namespace orvalis::veas;

namespace {

using Bytes = std::vector<uint8_t>;

// The answer comes from address 0xC0, VEAS module 0, with the given command and payload.
Bytes answer(uint8_t command, const Bytes& payload) {
    return test::responseFrame(0xC0, command, payload);
}

// The same answer cut short: its last payload byte is missing.
Bytes cut(Bytes frame) {
    // Removing two bytes leaves the frame one payload byte short of what the decoder needs. The
    // frame must hold at least two bytes.
    frame.resize(frame.size() - 2);
    return frame;
}

TEST(VeasFrames, RequestsOnTheWire) {
    struct Case {
        const char* what;
        Request request;
        Bytes frame;
        int needBytes;
    };
    // The address byte is 0xC0 plus the module (16 gives 0xD0). The length is 4 for a bare command
    // and 5 with one data byte, and the trailing 0x00 is the checksum slot filled on sending.
    // Switches use 0x0C/0x0D for the alarm and 0x03/0x04 for an output, with the output number as
    // data, and need no answer bytes.
    const Case cases[] = {
        {"connect, module 0", versionRead(0), {0xC0, 0x00, 0x04, 0x00}, 8},
        {"connect, module 16", versionRead(16), {0xD0, 0x00, 0x04, 0x00}, 8},
        {"alarm on", switchAlarm(2, true), {0xC2, 0x0C, 0x04, 0x00}, 0},
        {"alarm off", switchAlarm(2, false), {0xC2, 0x0D, 0x04, 0x00}, 0},
        {"output 1 on", switchOutput(0, 1, true), {0xC0, 0x03, 0x05, 0x01, 0x00}, 0},
        {"output 2 off", switchOutput(0, 2, false), {0xC0, 0x04, 0x05, 0x02, 0x00}, 0},
        {"analog", readAnalog(1), {0xC1, 0x05, 0x04, 0x00}, 7},
        {"temperature", readTemperature(1), {0xC1, 0x23, 0x04, 0x00}, 5},
    };
    // Every request shares the 100 timeout.
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.frame, c.frame) << c.what;
        EXPECT_EQ(c.request.timeout, 100) << c.what;
        EXPECT_EQ(c.request.needBytes, c.needBytes) << c.what;
        EXPECT_FALSE(c.request.expectCommand) << c.what << ": the answer's code is not examined";
    }
}

TEST(VeasFrames, IdentificationText) {
    struct Case {
        Bytes payload;
        const char* text;
        bool secondOutput;
    };
    // A fourth byte of 0x20 gives the "VEAS_06" name and 0x21 none. The version is major.minor
    // with two minor digits (5 shows as "05"). In these cases secondOutput is set only when the
    // last byte is 0.
    const Case cases[] = {
        {{1, 5, 0, 0x20, 0}, "VEAS_06   FW: 1.05 ", true},
        {{1, 7, 9, 0x20, 1}, "VEAS_06   FW: 1.07 ", false},
        {{2, 10, 0, 0x20, 0}, "VEAS_06   FW: 2.10 ", true},
        {{3, 0, 0, 0x21, 2}, "   FW: 3.00 ", false},
    };
    for (const Case& c : cases) {
        const auto version = decodeVersion(answer(0x00, c.payload));
        ASSERT_TRUE(version) << c.text;
        EXPECT_EQ(identificationText(*version), QString::fromLatin1(c.text));
        EXPECT_EQ(version->secondOutput, c.secondOutput) << c.text;
    }
    // The cut answer lacks the fifth payload byte, which decodeVersion reads.
    EXPECT_FALSE(decodeVersion(cut(answer(0x00, {1, 5, 0, 0x20, 0})))) << "output byte missing";
}

TEST(VeasFrames, VoltagesInBothDecimalSeparators) {
    // vin is the first two payload bytes, high byte first (0x0F, 0xFF gives 4095), and vbat is the
    // next two.
    const auto analog = decodeAnalog(answer(0x05, {0x0F, 0xFF, 0x00, 0x00}));
    ASSERT_TRUE(analog);
    EXPECT_EQ(analog->vin, 4095);
    EXPECT_EQ(analog->vbat, 0);
    EXPECT_FALSE(decodeAnalog(cut(answer(0x05, {0x0F, 0xFF, 0x00, 0x00}))));

    struct Case {
        uint16_t raw;
        const char* dot;
        const char* comma;
    };
    const QLocale english(QLocale::English), polish(QLocale::Polish);
    // The cases fit a linear scale where 4095 reads 15.2 V. The text has at most two decimals,
    // without trailing zeros: 3300 gives 12.249… and shows 12.25, and 2048 gives 7.60 and shows
    // 7.6.
    for (const Case& c : {Case{4095, "15.2 V", "15,2 V"}, Case{0, "0 V", "0 V"}, Case{3300, "12.25 V", "12,25 V"},
                          Case{2048, "7.6 V", "7,6 V"}}) {
        EXPECT_EQ(voltageText(c.raw, english), QString::fromLatin1(c.dot)) << c.raw;
        EXPECT_EQ(voltageText(c.raw, polish), QString::fromLatin1(c.comma)) << c.raw;
    }
}

TEST(VeasFrames, TemperatureWordIsUnsignedWithTwoSpecialValues) {
    struct Case {
        uint16_t word;
        Temperature::State state;
        const char* text;
    };
    // The word counts sixteenths of a degree, and tenths are cut, not rounded. 0x0191 is 401/16 =
    // 25.06, shown as 25. 0x019F is 25.94, shown as 25.9. 0xFF5E is 65374/16 = 4085.875, shown as
    // 4085.8. Only 0xFFFF and 0xF000 are taken as states rather than values.
    const Case cases[] = {
        {0x0190, Temperature::State::Value, "25°C"},
        {0x0191, Temperature::State::Value, "25°C"},
        {0x0198, Temperature::State::Value, "25.5°C"},
        {0x019F, Temperature::State::Value, "25.9°C"},
        {0x0000, Temperature::State::Value, "0°C"},
        // No sign: the thermostat would read this word as below zero.
        {0xFF5E, Temperature::State::Value, "4085.8°C"},
        {0xFFFF, Temperature::State::SwitchedOff, ""},
        {0xF000, Temperature::State::SensorError, ""},
    };
    const QLocale english(QLocale::English);
    for (const Case& c : cases) {
        const Temperature t = temperatureOf(c.word);
        EXPECT_EQ(t.state, c.state) << c.word;
        if (c.state == Temperature::State::Value) {
            EXPECT_EQ(temperatureText(t.celsius, english), QString::fromUtf8(c.text)) << c.word;
        }
    }
    EXPECT_EQ(temperatureText(temperatureOf(0x0198).celsius, QLocale(QLocale::Polish)), QString::fromUtf8("25,5°C"));
    // The two payload bytes form the word, high byte first.
    EXPECT_EQ(decodeTemperature(answer(0x23, {0x01, 0x98})), std::optional<uint16_t>(0x0198));
    EXPECT_FALSE(decodeTemperature(cut(answer(0x23, {0x01, 0x98}))));
}

} // namespace
