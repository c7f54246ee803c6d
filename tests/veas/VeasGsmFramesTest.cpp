// The alarm module's own GSM frames: the SMS word codes, the switches byte, the status and CLIP
// answers, and the answers too short to decode.
#include "modules/veas/VeasGsmFrames.h"

#include "addons/GsmFrames.h"

#include <gtest/gtest.h>

namespace orvalis::veas {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(VeasGsmFrames, SmsWordsReadAtTwiceTheWordAndSaveOneAbove) {
    struct Case {
        SmsWord word;
        uint8_t read;
    };
    for (const Case& c :
         {Case{SmsWord::On, 0x10}, Case{SmsWord::Off, 0x12}, Case{SmsWord::Reset, 0x14}, Case{SmsWord::Status, 0x16}}) {
        EXPECT_EQ(readSmsWord(2, c.word).frame, (Bytes{0xC2, c.read, 4, 0}));
        Bytes save{0xC2, uint8_t(c.read + 1), 20, 'O', 'N'};
        save.resize(20, 0);
        EXPECT_EQ(saveSmsWord(2, c.word, QStringLiteral("ON")).frame, save);
    }
    // A word longer than the field is cut at 16.
    const Request longWord = saveSmsWord(0, SmsWord::On, QString(20, QLatin1Char('x')));
    EXPECT_EQ(longWord.frame.size(), 20u);
    EXPECT_EQ(longWord.frame[18], 'x');
}

TEST(VeasGsmFrames, SwitchesTakeOneBitEach) {
    EXPECT_EQ(writeGsmSwitches(0, {true, false, true}).frame, (Bytes{0xC0, 0x35, 5, 0x05, 0}));
    const auto status = decodeGsmStatus(Bytes{0xC0, 0x34, 8, 0x06, 0x48, 0x01, 31});
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->switches.useGsm);
    EXPECT_TRUE(status->switches.allNumbersAccess);
    EXPECT_TRUE(status->switches.powerSms);
    EXPECT_EQ(status->modemBits, 0x48);
    EXPECT_EQ(status->simErrorBits, 0x01);
    EXPECT_EQ(status->signalQuality, 31);
}

TEST(VeasGsmFrames, ShortAnswersDecodeToNothing) {
    EXPECT_FALSE(decodeGsmStatus(Bytes{0xC0, 0x34, 7, 1, 2, 3}));
    EXPECT_FALSE(decodeClip(Bytes{0xC0, 0x36, 4}));
    EXPECT_FALSE(decodeSmsWord(Bytes(18, 'a')));
    Bytes word(19, 0);
    word[5] = 'O';
    word[18] = 'K';
    EXPECT_EQ(decodeSmsWord(word), QStringLiteral("OK"));
}

TEST(VeasGsmFrames, PinSkipsZeroBytesAnywhere) {
    const Bytes answer{0xC0, 0x32, 8, '1', 0, '3', '4'};
    EXPECT_EQ(gsm::decodePin(answer, gsm::Zeros::Skipped), QStringLiteral("134"));
    // The relay module's reading ends at the first zero.
    EXPECT_EQ(gsm::decodePin(answer), QStringLiteral("1"));
    EXPECT_FALSE(gsm::decodePin(Bytes{0xC0, 0x32, 7, '1', '2', '3'}, gsm::Zeros::Skipped));
}

} // namespace
} // namespace orvalis::veas
