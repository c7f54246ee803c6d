// The bytes of the VEDN, VEWP and VEXC pages: requests as they go on the wire, answers as the
// pages read them, answers one byte too short, and the texts made from them.
#include "modules/small/SmallFrames.h"

#include "common/Windows1250.h"

#include <QLocale>
#include <gtest/gtest.h>

#include "support/ResponseFrame.h"

using namespace orvalis;

namespace {

using Bytes = std::vector<uint8_t>;

// A response frame without its checksum slot, as Reply::bytes hands it to a decoder.
Bytes reply(uint8_t address, uint8_t command, const Bytes& payload) {
    // Drops the final checksum slot from the built response.
    Bytes frame = test::responseFrame(address, command, payload);
    frame.pop_back();
    return frame;
}

// Removes the last byte, so each decoder can be shown to reject an answer one byte too short.
Bytes shorter(Bytes bytes) {
    bytes.pop_back();
    return bytes;
}

TEST(SmallFrames, RequestsOnTheWire) {
    struct Case {
        const char* what;
        Request request;
        Bytes frame;
        int timeout;
        int needBytes;
    };
    const Bytes ada{'A', 'd', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Bytes adaPower49{0x50, 0x04, 22, 1};
    adaPower49.insert(adaPower49.end(), ada.begin(), ada.end());
    adaPower49.insert(adaPower49.end(), {49, 0});
    // Request frames end in a zero checksum slot. needBytes is the reply length without its
    // checksum, for example 3 header bytes + 16 name bytes = 19 for a name read. Writes wait for
    // no bytes, and the VEDN write gets a 500 ms timeout against 50 ms elsewhere.
    const Case cases[] = {
        {"VEDN read name 2", vedn::readChannelName(1), {0x50, 0x03, 5, 1, 0}, 50, 19},
        {"VEDN write channel 2", vedn::writeChannel(1, QStringLiteral("Ada"), 49), adaPower49, 500, 0},
        {"VEWP identify", vewp::identify(), {0x50, 0x00, 4, 0}, 50, 7},
        {"VEWP read count", vewp::readSensorCount(), {0x50, 0x01, 4, 0}, 50, 4},
        {"VEWP write count 99", vewp::writeSensorCount(99), {0x50, 0x02, 5, 99, 0}, 50, 0},
        {"VEWP read sensor 3", vewp::readSensor(2), {0x50, 0x03, 5, 2, 0}, 50, 8},
        {"VEWP addressing mode", vewp::setMode(true), {0x50, 0x05, 5, 1, 0}, 50, 0},
        {"VEWP normal mode", vewp::setMode(false), {0x50, 0x05, 5, 0, 0}, 50, 0},
        {"VEWP change 1 to 20", vewp::changeAddress(1, 20), {0x50, 0x06, 6, 1, 20, 0}, 50, 0},
        {"VEXC read settings", vexc::readSettings(), {0x90, 0x01, 4, 0}, 50, 13},
        {"VEXC read RCE", vexc::readRce(), {0x90, 0x03, 4, 0}, 50, 4},
        {"VEXC test mode", vexc::setTestMode(true), {0x90, 0x04, 5, 1, 0}, 50, 0},
        {"VEXC normal mode", vexc::setTestMode(false), {0x90, 0x04, 5, 0, 0}, 50, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.frame, c.frame) << c.what;
        EXPECT_EQ(c.request.timeout, c.timeout) << c.what;
        EXPECT_EQ(c.request.needBytes, c.needBytes) << c.what;
        EXPECT_FALSE(c.request.expectCommand) << c.what << ": no command here looks at byte 1";
    }
}

TEST(SmallFrames, VednNameFieldInTheAnsiCodePage) {
    // "Łódź" and "Żółw" in Windows-1250, a zero, then bytes a page must not show.
    const Bytes field{0xA3, 0xF3, 'd', 0x9F, ' ', 0xAF, 0xF3, 0xB3, 'w', 0, 'x', 'y', 'z', 0, 0, 0};
    // Decoding stops at the first zero, so the trailing "xyz" never reaches the text.
    EXPECT_EQ(vedn::decodeChannelName(reply(0x50, 0x03, field)), QString::fromUtf8("Łódź Żółw"));
    EXPECT_FALSE(vedn::decodeChannelName(shorter(reply(0x50, 0x03, field))));

    struct Case {
        const char* name;
        Bytes field;
        uint8_t power;
        int powerIndex;
    };
    // The name is cut to the 16-byte field. A power index of -1 is written as 0xFF, other indices
    // go out unchanged, and characters outside the code page become '?'.
    const Case cases[] = {
        {"Łódź Żółw", {0xA3, 0xF3, 'd', 0x9F, ' ', 0xAF, 0xF3, 0xB3, 'w', 0, 0, 0, 0, 0, 0, 0}, 0, 0},
        // Cut to the field; no percent item chosen goes out as 0xFF.
        {"Pokój dzienny duży",
         {'P', 'o', 'k', 0xF3, 'j', ' ', 'd', 'z', 'i', 'e', 'n', 'n', 'y', ' ', 'd', 'u'},
         0xFF,
         -1},
        // A character the code page lacks.
        {"a€b→c", {'a', 0x80, 'b', '?', 'c', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 99, 99},
    };
    for (const Case& c : cases) {
        const Request r = vedn::writeChannel(0, QString::fromUtf8(c.name), c.powerIndex);
        ASSERT_EQ(r.frame.size(), 22u) << c.name;
        // The VEDN write frame is 4 header bytes (address, command, length, channel), the 16-byte
        // name at bytes 4 to 19, the power at byte 20, and the checksum slot at 21.
        EXPECT_EQ(Bytes(r.frame.begin() + 4, r.frame.begin() + 20), c.field) << c.name;
        EXPECT_EQ(r.frame[20], c.power) << c.name;
    }
}

TEST(SmallFrames, EveryAnsiByteReadsBackAsItWasWritten) {
    // Two characters sharing a byte, or a byte without one, would change a name on its way back.
    for (int first = 1; first < 256; first += 16) {
        Bytes field;
        for (int b = first; b < first + 16 && b < 256; ++b)
            field.push_back(uint8_t(b));
        field.resize(16, 0);
        const QString name = windows1250UpToZero(field, 16);
        const QByteArray again = windows1250Field(name, 16);
        EXPECT_EQ(Bytes(again.begin(), again.end()), field) << first;
    }
}

TEST(SmallFrames, VewpIdentity) {
    struct Case {
        Bytes payload;
        const char* text;
    };
    // The payload is major, minor, a byte the text ignores, then the model code; only 0x30 is
    // accepted. The minor is printed with two digits: 5 gives "05" and 0 gives "00".
    const Case cases[] = {
        {{1, 5, 0, 0x30}, "VEWP-20ED v1.05"}, {{1, 12, 0, 0x30}, "VEWP-20ED v1.12"},
        {{1, 0, 0, 0x30}, "VEWP-20ED v1.00"}, {{10, 10, 7, 0x30}, "VEWP-20ED v10.10"},
        {{1, 5, 0, 0x31}, nullptr},
    };
    for (const Case& c : cases) {
        const auto text = vewp::decodeIdentity(reply(0x50, 0x00, c.payload));
        if (c.text)
            EXPECT_EQ(text, QString::fromLatin1(c.text));
        else
            EXPECT_FALSE(text) << "another model code";
    }
    // A VEDN's six-byte identify answer ends before the model code.
    EXPECT_FALSE(vewp::decodeIdentity(reply(0x50, 0x00, {1, 5})));
    EXPECT_FALSE(vewp::decodeIdentity(shorter(reply(0x50, 0x00, {1, 5, 0, 0x30}))));
    // The sensor count is one byte, so 200 comes back whole, and an empty payload decodes to
    // nothing.
    EXPECT_EQ(vewp::decodeSensorCount(reply(0x50, 0x01, {200})), 200);
    EXPECT_FALSE(vewp::decodeSensorCount(reply(0x50, 0x01, {})));
}

TEST(SmallFrames, VewpReadingsInBothDecimalSeparators) {
    struct Case {
        uint16_t temperature;
        uint16_t humidity;
        const char* dot;
        const char* comma;
    };
    // Both words are in tenths, and a zero tenth is dropped: 0x00D7 = 215 gives 21.5, while 0x00D2
    // = 210 gives 21. Temperatures up to 65000 read as positive. Above that the value is negative,
    // and its magnitude is 65535 minus the word: 0xFDE9 = 65001 gives -53.4 and 0xFFFF gives -0.
    // Humidity is unsigned, so 0xFFFF gives 6553.5.
    const Case cases[] = {
        {0x00D7, 0x01F4, "Temp: 21.5    Hum: 50", "Temp: 21,5    Hum: 50"},
        {0x00D2, 0x0001, "Temp: 21    Hum: 0.1", "Temp: 21    Hum: 0,1"},
        {0xFDE8, 0x0000, "Temp: 6500    Hum: 0", "Temp: 6500    Hum: 0"},
        {0xFDE9, 0x03E8, "Temp: -53.4    Hum: 100", "Temp: -53,4    Hum: 100"},
        {0xFFF6, 0x0259, "Temp: -0.9    Hum: 60.1", "Temp: -0,9    Hum: 60,1"},
        {0xFFFF, 0xFFFF, "Temp: -0    Hum: 6553.5", "Temp: -0    Hum: 6553,5"},
    };
    for (const Case& c : cases) {
        const vewp::Reading reading{c.temperature, c.humidity, 0};
        EXPECT_EQ(vewp::readingText(reading, QLocale::c()), QString::fromLatin1(c.dot)) << c.temperature;
        // Only the decimal separator depends on the locale; the layout and spacing stay the same.
        EXPECT_EQ(vewp::readingText(reading, QLocale(QLocale::Polish)), QString::fromLatin1(c.comma)) << c.temperature;
    }
    // The reading is temperature and humidity words, high byte first, then the error byte; all 5
    // bytes are required.
    const auto reading = vewp::decodeReading(reply(0x50, 0x03, {0xFD, 0xE9, 0x01, 0xF4, 0x02}));
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->temperature, 0xFDE9);
    EXPECT_EQ(reading->humidity, 0x01F4);
    EXPECT_EQ(reading->error, 2);
    EXPECT_FALSE(vewp::decodeReading(reply(0x50, 0x03, {0xFD, 0xE9, 0x01, 0xF4})));
}

TEST(SmallFrames, VewpConfirmationSearch) {
    const Bytes ack{0x50, 0x06, 0x04, 0x58};
    auto withTail = [&](const Bytes& tail) {
        Bytes all = ack;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    struct Case {
        const char* what;
        Bytes received;
        bool confirmed;
        bool confirmedBehindAck;
    };
    // A confirmation is 01 02 03 in a row anywhere in the bytes, whether raw or inside a frame.
    // behindFirstFrame skips the first frame by its length byte. That is why a lone framed
    // confirmation is not found behind an acknowledgement: the framed confirmation is itself the
    // first frame.
    const Case cases[] = {
        {"raw", {0x01, 0x02, 0x03}, true, false},
        {"framed", {0x50, 0x06, 0x07, 0x01, 0x02, 0x03, 0x59}, true, false},
        {"behind the acknowledgement", withTail({0x01, 0x02, 0x03}), true, true},
        {"framed behind the acknowledgement", withTail({0x50, 0x06, 0x07, 0x01, 0x02, 0x03, 0x59}), true, true},
        {"out of order", {0x01, 0x03, 0x02}, false, false},
        {"split by another byte", withTail({0x01, 0x02, 0x00, 0x03}), false, false},
        {"two bytes only", withTail({0x01, 0x02}), false, false},
        {"nothing", {}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vewp::holdsConfirmation(c.received), c.confirmed) << c.what;
        EXPECT_EQ(vewp::holdsConfirmation(vewp::behindFirstFrame(c.received)), c.confirmedBehindAck) << c.what;
    }
    // An acknowledgement whose length byte points past what came has nothing behind it.
    EXPECT_TRUE(vewp::behindFirstFrame(Bytes{0x50, 0x06, 0x09, 0x01, 0x02, 0x03}).empty());
}

TEST(SmallFrames, VewpConfirmationPolls) {
    using Verdict = vewp::ConfirmationWatch::Verdict;
    const Bytes confirmation{0x01, 0x02, 0x03};
    const Bytes other{0x07, 0x08};
    struct Case {
        const char* what;
        // The poll (1-based) that hears `heard`; 0 for none. Every other poll hears nothing.
        int poll;
        Bytes heard;
        bool everyPollHearsOther;
        Verdict verdict;
        int pollsTaken;
    };
    // The watch takes up to 51 polls and succeeds as soon as one holds the confirmation. If none
    // does, the last poll decides: other bytes give Unclear, silence gives Fail, whatever earlier
    // polls heard.
    const Case cases[] = {
        {"on the first poll", 1, confirmation, false, Verdict::Success, 1},
        {"on the 51st poll", 51, confirmation, false, Verdict::Success, 51},
        {"never", 0, {}, false, Verdict::Fail, 51},
        {"other bytes early, silence at the end", 3, other, false, Verdict::Fail, 51},
        {"other bytes on the last poll", 51, other, false, Verdict::Unclear, 51},
        {"other bytes on every poll", 0, {}, true, Verdict::Unclear, 51},
    };
    for (const Case& c : cases) {
        vewp::ConfirmationWatch watch;
        watch.takeAcknowledgement(Bytes{0x50, 0x06, 0x04, 0x58});
        int taken = 0;
        for (int poll = 1; !watch.done(); ++poll, ++taken)
            watch.takePoll(poll == c.poll ? c.heard : c.everyPollHearsOther ? other : Bytes{});
        EXPECT_EQ(watch.verdict(), c.verdict) << c.what;
        EXPECT_EQ(taken, c.pollsTaken) << c.what;
    }
    vewp::ConfirmationWatch early;
    early.takeAcknowledgement(Bytes{0x50, 0x06, 0x04, 0x58, 0x01, 0x02, 0x03});
    EXPECT_TRUE(early.done());
    EXPECT_EQ(early.verdict(), Verdict::Success) << "confirmed with the acknowledgement, before any poll";
}

TEST(SmallFrames, VexcSettingsBothWays) {
    struct Case {
        const char* what;
        vexc::Settings settings;
        Bytes record;
    };
    // The 10-byte record is the interval in ms and the price as signed 32-bit values, high byte
    // first, then the switching-rule byte and the error-rule byte. Traced: 900000 = 0x000DBBA0 and
    // -120 = 0xFFFFFF88.
    const Case cases[] = {
        {"15 min, higher, off on error", {900000, 500, 0, 0}, {0x00, 0x0D, 0xBB, 0xA0, 0x00, 0x00, 0x01, 0xF4, 0, 0}},
        {"negative price, lower, on on error",
         {60000, -120, 1, 1},
         {0x00, 0x00, 0xEA, 0x60, 0xFF, 0xFF, 0xFF, 0x88, 1, 1}},
        {"widest interval", {0xFFFFFFFFu, INT32_MIN, 0, 1}, {0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0, 1}},
    };
    for (const Case& c : cases) {
        // The write frame has length 14 (10 record bytes + 4) and keeps its checksum slot at zero.
        Bytes frame{0x90, 0x02, 14};
        frame.insert(frame.end(), c.record.begin(), c.record.end());
        frame.push_back(0);
        EXPECT_EQ(vexc::writeSettings(c.settings).frame, frame) << c.what;
        const auto decoded = vexc::decodeSettings(reply(0x90, 0x01, c.record));
        ASSERT_TRUE(decoded) << c.what;
        EXPECT_EQ(decoded->intervalMs, c.settings.intervalMs) << c.what;
        EXPECT_EQ(decoded->price, c.settings.price) << c.what;
        EXPECT_EQ(decoded->switchingRule, c.settings.switchingRule) << c.what;
        EXPECT_EQ(decoded->errorRule, c.settings.errorRule) << c.what;
        EXPECT_FALSE(vexc::decodeSettings(shorter(reply(0x90, 0x01, c.record)))) << c.what;
    }
    // 0xFFFFFFFF ms divided by 60000 is 71582.79, so 71582 whole minutes fit in the interval
    // field.
    EXPECT_EQ(vexc::MaxIntervalMinutes, 71582);
}

TEST(SmallFrames, VexcRceTexts) {
    struct Case {
        Bytes payload;
        const char* text;
    };
    // The payload is an availability byte, a signed 32-bit integer part, a signed 32-bit fraction
    // and a final byte. The fraction is printed with at least two digits: 7 gives ".07" and 300
    // gives ".300". A final byte of 1 puts a minus on the zero integer part ("-0.05"), while 2
    // does not ("3.00").
    const Case cases[] = {
        {{1, 0, 0, 0x01, 0x9C, 0, 0, 0, 7, 0}, "412.07"},
        {{1, 0, 0, 0x01, 0x9C, 0, 0, 0, 10, 0}, "412.10"},
        {{1, 0, 0, 0, 0, 0, 0, 0, 5, 1}, "-0.05"},
        // Out of range parts: one leading minus, then the magnitudes.
        {{1, 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 5, 0}, "-2.05"},
        {{1, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFB, 1}, "-2.05"},
        {{1, 0x80, 0, 0, 0, 0, 0, 0x01, 0x2C, 0}, "-2147483648.300"},
        {{1, 0, 0, 0, 3, 0, 0, 0, 0, 2}, "3.00"},
    };
    for (const Case& c : cases) {
        const auto rce = vexc::decodeRce(reply(0x90, 0x03, c.payload));
        ASSERT_TRUE(rce) << c.text;
        EXPECT_TRUE(rce->available) << c.text;
        EXPECT_EQ(vexc::rceText(*rce), QString::fromLatin1(c.text));
        EXPECT_FALSE(vexc::decodeRce(shorter(reply(0x90, 0x03, c.payload)))) << c.text;
    }
    // Not ready: the availability byte alone is enough.
    const auto notReady = vexc::decodeRce(reply(0x90, 0x03, {0}));
    ASSERT_TRUE(notReady);
    EXPECT_FALSE(notReady->available);
    // An empty payload lacks even the availability byte, so nothing decodes.
    EXPECT_FALSE(vexc::decodeRce(reply(0x90, 0x03, {})));
}

} // namespace
