// The bytes of the small VELM dialogs: input SMS texts in the Windows-1250 code page, the analog
// parameters as signed 32-bit values, the new channel page's mode commands, and short answers.
#include "modules/velm/VelmDialogFrames.h"
#include "common/Windows1250.h"
#include "support/ResponseFrame.h"

#include <gtest/gtest.h>

using namespace orvalis;
using namespace orvalis::velm;
using orvalis::test::responseFrame;

namespace {

using Bytes = std::vector<uint8_t>;

// Pads a text to the 16-byte slot that a frame gives each SMS text, filling the rest with zeros;
// for example, field({'C'}) is 'C' followed by 15 zero bytes.
Bytes field(std::initializer_list<uint8_t> bytes) {
    Bytes f(bytes);
    f.resize(16, 0);
    return f;
}

// Each case gives one input's ON and OFF texts and the two 16-byte fields they must become: a
// plain short text, exactly 16 characters with no closing zero, Polish letters, a snowman the code
// page cannot hold, and 18 letters cut to 16.
TEST(VelmDialogFrames, InputSmsWrite) {
    struct Case {
        const char* what;
        int input;
        QString on;
        QString off;
        Bytes onField;
        Bytes offField;
    };
    const Case cases[] = {
        {"input 3", 3, QStringLiteral("AB"), QStringLiteral("C"), field({'A', 'B'}), field({'C'})},
        {"16 characters leave no zero",
         1,
         QStringLiteral("ABCDEFGHIJKLMNOP"),
         QString(),
         {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'},
         field({})},
        {"Polish letters in Windows-1250", 8, QStringLiteral("Zażółć"), QStringLiteral("gęślą"),
         field({'Z', 'a', 0xBF, 0xF3, 0xB3, 0xE6}), field({'g', 0xEA, 0x9C, 'l', 0xB9})},
        {"a character the code page lacks is '?'", 2, QStringLiteral("a☃b"), QString(), field({'a', '?', 'b'}),
         field({})},
        {"cut at 16 bytes", 2, QStringLiteral("ĄĄĄĄĄĄĄĄĄĄĄĄĄĄĄĄĄĄ"), QString(), Bytes(16, 0xA5), field({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Request r = inputSmsWrite(1, c.input, {c.on, c.off});
        // 37 bytes: a 4-byte header, the ON field at 4…19, the OFF field at 20…35, and one last
        // byte that is not checked here.
        ASSERT_EQ(r.frame.size(), 37u);
        // Byte 0 is 0x10 plus the address given first, so address 1 gives 0x11. Byte 2 repeats the
        // length 37, and byte 3 is the input minus one, so input 3 goes out as 2.
        EXPECT_EQ(Bytes(r.frame.begin(), r.frame.begin() + 4), (Bytes{0x11, 0x5A, 37, uint8_t(c.input - 1)}));
        EXPECT_EQ(Bytes(r.frame.begin() + 4, r.frame.begin() + 20), c.onField);
        EXPECT_EQ(Bytes(r.frame.begin() + 20, r.frame.begin() + 36), c.offField);
        EXPECT_EQ(r.timeout, 100);
    }
    // A read for input 3 at address 0 is five bytes: 0x10, command 0x59, length 5, index 2 and a
    // zero.
    EXPECT_EQ(inputSmsRead(0, 3).frame, (Bytes{0x10, 0x59, 5, 2, 0}));
}

TEST(VelmDialogFrames, InputSmsAnswers) {
    // The ON field holds "ON", then a zero, then stray bytes that decoding must drop. The OFF
    // field holds Windows-1250 bytes for Ł, a and ł.
    Bytes payload = field({'O', 'N', 0, 'x', 'y'});
    const Bytes off = field({0xA3, 'a', 0xB3});
    payload.insert(payload.end(), off.begin(), off.end());
    const Bytes answer = responseFrame(0x10, 0x59, payload);
    const auto texts = decodeInputSms(answer);
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->on, "ON") << "a text stops at its first zero";
    EXPECT_EQ(texts->off, QStringLiteral("Łał"));

    // Thirty-two 'Q' bytes leave no zero in either field, so each text has to stop at its own 16
    // bytes.
    Bytes full(32, 'Q');
    const auto whole = decodeInputSms(responseFrame(0x10, 0x59, full));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->on, QString(16, 'Q')) << "never runs into the OFF text";
    // Cutting one byte from the answer makes decoding fail instead of returning a short OFF text.
    EXPECT_FALSE(decodeInputSms(std::span(answer).first(34))) << "the last OFF byte missing";
    EXPECT_EQ(inputSmsRead(0, 1).needBytes, 35);
    EXPECT_EQ(inputSmsRead(0, 1).arrived, Request::Arrived::AnyBytes);
}

TEST(VelmDialogFrames, AnalogParameters) {
    // Values go out big-endian in two's complement: -2 becomes FF FF FF FE and 60000 becomes 00 00
    // EA 60, after the header 0x10, 0x39 and length 12, with a trailing zero.
    EXPECT_EQ(analogParamsWrite(0, {-2, 60000}).frame,
              (Bytes{0x10, 0x39, 12, 0xFF, 0xFF, 0xFF, 0xFE, 0x00, 0x00, 0xEA, 0x60, 0}));
    EXPECT_EQ(analogParamsRead(2).frame, (Bytes{0x12, 0x38, 4, 0}));
    // 80 00 00 00 decodes to INT32_MIN, which shows the sign bit is kept rather than read as
    // unsigned.
    const Bytes answer = responseFrame(0x10, 0x38, {0x80, 0, 0, 0, 0, 0, 0xEA, 0x60});
    const auto params = decodeAnalogParams(answer);
    ASSERT_TRUE(params);
    EXPECT_EQ(params->parameter, INT32_MIN);
    EXPECT_EQ(params->timer, 60000);
    // Ten bytes cut the timer short, so no parameters are returned.
    EXPECT_FALSE(decodeAnalogParams(std::span(answer).first(10)));
}

TEST(VelmDialogFrames, NewChannelPageModeWaitsShorter) {
    EXPECT_EQ(newChannelModeRead(0).frame, (Bytes{0x10, 0x20, 4, 0}));
    // The new channel page waits 50 for an answer, where the SMS write waits 100.
    EXPECT_EQ(newChannelModeRead(0).timeout, 50);
    EXPECT_EQ(newChannelModeWrite(1, 2).frame, (Bytes{0x11, 0x21, 5, 2, 0}));
    EXPECT_EQ(newChannelModeWrite(1, 2).timeout, 50);
}

TEST(Windows1250, EveryByteComesBackAsItWent) {
    Bytes all;
    // Every byte value except zero must survive the trip to a QString and back unchanged.
    for (int b = 1; b < 256; ++b)
        all.push_back(uint8_t(b));
    const QByteArray back = toWindows1250(fromWindows1250(all));
    EXPECT_EQ(Bytes(back.begin(), back.end()), all);
    EXPECT_EQ(fromWindows1250(Bytes{0x80, 0x8C, 0xA5}), QStringLiteral("€ŚĄ"));
}

} // namespace
