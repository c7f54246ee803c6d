// The bytes of the GSM add-on: requests as they go on the wire, answers as the pages read them,
// answers too short to hold what is read, the status and Supla texts, CLIP packing, the SMS
// command list and the factory SMS words.
#include "addons/GsmFrames.h"
#include "common/Windows1250.h"

#include <gtest/gtest.h>

#include "support/ResponseFrame.h"

using namespace orvalis;
using namespace orvalis::gsm;

namespace {

using Bytes = std::vector<uint8_t>;

// Answers are built for address 0x10, and the trailing checksum byte is removed because decoders
// take only the bytes before it.
Bytes answer(uint8_t command, const Bytes& payload) {
    Bytes frame = test::responseFrame(0x10, command, payload);
    frame.pop_back(); // decoders get the bytes before the checksum
    return frame;
}

using test::concat;
using test::textField;

TEST(GsmFrames, RequestsOnTheWire) {
    struct Case {
        const char* what;
        Request request;
        Bytes frame;
        int timeout;
    };
    // Two bits per output: the first four, 0, 1, 2, 3, pack to 0 + 1·4 + 2·16 + 3·64 = 0xE4, and
    // the last four, 3, 0, 0, 1, to 3 + 1·64 = 0x43.
    const ClipOutputs outputs{0, 1, 2, 3, 3, 0, 0, 1};
    // In each expected frame byte 2 equals its length and the last byte is 0; text fields take 16
    // bytes, so a number request is 4 + 16 + 2 = 22 and an SMS request 4 + 16 + 1 = 21. AlarmCall
    // goes out as 2. In the Polish SMS each letter is one byte, 中 becomes '?', and the cut at 16
    // keeps four letters, space, '?', space and nine digits, dropping the 0.
    const Case cases[] = {
        {"read CLIP outputs", readClipOutputs(0x10), {0x10, 0x26, 4, 0}, 100},
        {"write CLIP outputs", writeClipOutputs(0x12, outputs), {0x12, 0x27, 6, 0xE4, 0x43, 0}, 50},
        {"read CLIP blinds", readClipBlinds(0x10), {0x10, 0x28, 4, 0}, 50},
        {"write CLIP blinds", writeClipBlinds(0x10, {2, 1, 0, 2}), {0x10, 0x29, 5, 0x86, 0}, 50},
        {"read number 4", readNumber(0x10, 4), {0x10, 0x30, 5, 4, 0}, 50},
        {"write number 1, flag set", writeNumber(0x10, 1, QStringLiteral("+48123456"), true),
         concat({{0x10, 0x31, 22, 1}, textField("+48123456"), {1, 0}}), 200},
        {"write number of 16 characters: no zero", writeNumber(0x10, 0, QStringLiteral("1234567890123456"), false),
         concat({{0x10, 0x31, 22, 0}, textField("1234567890123456"), {0, 0}}), 200},
        {"read PIN", readPin(0x10), {0x10, 0x32, 4, 0}, 100},
        {"write PIN", writePin(0x10, QStringLiteral("6284")), {0x10, 0x33, 8, '6', '2', '8', '4', 0}, 100},
        {"read status", readStatus(0x20), {0x20, 0x34, 4, 0}, 50},
        {"write use: on, all access off", writeUse(0x10, true, false), {0x10, 0x35, 6, 1, 0, 0}, 100},
        {"read ALARM", readAlarm(0x10), {0x10, 0x36, 4, 0}, 50},
        {"write ALARM: CALL 120", writeAlarm(0x10, {AlarmCall, 120}), {0x10, 0x37, 6, 2, 120, 0}, 50},
        {"read SMS 28", readSms(0x10, 28), {0x10, 0x50, 5, 28, 0}, 50},
        {"write SMS 3", writeSms(0x10, 3, QStringLiteral("OUT3ON")),
         concat({{0x10, 0x51, 21, 3}, textField("OUT3ON"), {0}}), 100},
        {"write SMS: Polish letters in the ANSI code page, cut at 16",
         writeSms(0x10, 1, QStringLiteral("żółć 中 1234567890")),
         concat({{0x10, 0x51, 21, 1},
                 {0xBF, 0xF3, 0xB3, 0xE6, ' ', '?', ' ', '1', '2', '3', '4', '5', '6', '7', '8', '9'},
                 {0}}),
         100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.frame, c.frame) << c.what;
        EXPECT_EQ(c.request.timeout, c.timeout) << c.what;
        EXPECT_FALSE(c.request.expectCommand) << c.what << ": no command of the page tests byte 1";
    }
}

TEST(GsmFrames, ClipPacking) {
    struct Case {
        std::array<uint8_t, 4> codes;
        uint8_t byte;
    };
    // The first code sits in the low bit pair: 2, 1, 0, 2 is 2 + 1·4 + 0 + 2·64 = 0x86.
    const Case cases[] = {
        {{0, 1, 2, 3}, 0xE4}, {{3, 3, 3, 3}, 0xFF}, {{1, 0, 0, 0}, 0x01}, {{0, 0, 0, 2}, 0x80}, {{2, 1, 0, 2}, 0x86},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(packClip(c.codes), c.byte);
        EXPECT_EQ(unpackClip(c.byte), c.codes);
    }
    // 0x1B unpacks as 3, 2, 1, 0 from the low bits up, giving outputs five to eight.
    EXPECT_EQ(decodeClipOutputs(answer(0x26, {0xE4, 0x1B})), (ClipOutputs{0, 1, 2, 3, 3, 2, 1, 0}));
    EXPECT_EQ(decodeClipBlinds(answer(0x28, {0x86})), (ClipBlinds{2, 1, 0, 2}));
}

TEST(GsmFrames, StatusTextPinAndPukFirstThenTheHighestBit) {
    struct Case {
        uint8_t modem;
        uint8_t sim;
        const char* text;
    };
    // A SIM byte with bit 0 set gives PIN ERROR, and bit 1 alone SIM PUK, whatever the modem bits;
    // 0xFC has neither, so modem 0x40 decides. Otherwise the highest modem bit picks the text:
    // 0x48 has bit 6 highest, Online, and 0x81 bit 7, Roaming.
    const Case cases[] = {
        {0x00, 0x00, "OFF"},     {0x01, 0x00, "Power ON"},    {0x03, 0x00, "PK OK"},       {0x07, 0x00, "AT OK"},
        {0x0F, 0x00, "PIN OK"},  {0x1F, 0x00, "Response OK"}, {0x3F, 0x00, "Settings OK"}, {0x48, 0x00, "Online"},
        {0x81, 0x00, "Roaming"}, {0xFF, 0x01, "PIN ERROR"},   {0x00, 0x03, "PIN ERROR"},   {0xC0, 0x02, "SIM PUK"},
        {0x40, 0xFC, "Online"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(statusText(c.modem, c.sim), c.text) << int(c.modem) << " " << int(c.sim);

    // The Supla text is OFF whenever flag bit 0 is clear, whatever the state; with it set, states
    // 0 to 4 have texts and 5 has none.
    const struct {
        uint8_t flags, state;
        std::optional<QString> text;
    } supla[] = {
        {0, 4, QStringLiteral("OFF")},        {0xFE, 2, QStringLiteral("OFF")},
        {1, 0, QStringLiteral("No connect")}, {1, 1, QStringLiteral("Wait connect")},
        {1, 2, QStringLiteral("Connect")},    {1, 3, QStringLiteral("Wait register")},
        {3, 4, QStringLiteral("Register")},   {1, 5, std::nullopt},
    };
    for (const auto& c : supla)
        EXPECT_EQ(suplaText(c.flags, c.state), c.text) << int(c.flags) << " " << int(c.state);

    // Payload bytes as read: 0 use, 1 modem bits, 3 signal quality, 4 all-numbers access, 6 Supla
    // state.
    const auto status = decodeStatus(answer(0x34, {1, 0x48, 0, 23, 1, 1, 4}));
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->useGsm);
    EXPECT_EQ(status->modemBits, 0x48);
    EXPECT_EQ(status->signalQuality, 23);
    EXPECT_TRUE(status->allNumbersAccess);
    EXPECT_EQ(status->suplaState, 4);
}

TEST(GsmFrames, TextReadings) {
    // A number skips zero bytes wherever they are.
    const Bytes number = concat({{'1', '2', 0, '3', '4'}, Bytes(11, 0)});
    // The 16-byte number field is followed by the message flag byte.
    const auto entry = decodeNumber(answer(0x30, concat({number, {1}})));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->number, QStringLiteral("1234"));
    EXPECT_TRUE(entry->message);
    // Twelve digits with zero padding read back unchanged.
    EXPECT_EQ(decodeNumber(answer(0x30, concat({textField("123456789012"), {0}})))->number,
              QStringLiteral("123456789012"));

    // An SMS word stops at the first zero and is read in the ANSI code page.
    EXPECT_EQ(decodeSms(answer(0x50, concat({{'O', 'N', 0, 'X'}, Bytes(12, 'Y')}))), QStringLiteral("ON"));
    // A leading zero gives an empty word even with bytes after it.
    EXPECT_EQ(decodeSms(answer(0x50, concat({{0}, Bytes(15, 'Y')}))), QString());
    // 0xB3 is ł in Windows-1250.
    EXPECT_EQ(decodeSms(answer(0x50, Bytes(16, 0xB3))), QString(16, QChar(u'ł')));

    EXPECT_EQ(decodePin(answer(0x32, {'1', '2', '3', '4'})), QStringLiteral("1234"));
    const auto alarm = decodeAlarm(answer(0x36, {7, 200}));
    ASSERT_TRUE(alarm);
    EXPECT_EQ(alarm->mode, 7) << "a mode byte above 2 reaches the page as it came";
    EXPECT_EQ(alarm->time, 200);
}

TEST(GsmFrames, ShortAnswersDecodeToNothing) {
    // Each answer gets one payload byte fewer than its decoder needs: 17 for a number, 4 PIN, 7
    // status, 2 CLIP outputs, 1 CLIP blinds, 2 alarm, 16 SMS.
    auto cut = [](uint8_t command, size_t payload) { return answer(command, Bytes(payload - 1, '1')); };
    EXPECT_FALSE(decodeNumber(cut(0x30, 17)));
    EXPECT_FALSE(decodePin(cut(0x32, 4)));
    EXPECT_FALSE(decodeStatus(cut(0x34, 7)));
    EXPECT_FALSE(decodeClipOutputs(cut(0x26, 2)));
    EXPECT_FALSE(decodeClipBlinds(cut(0x28, 1)));
    EXPECT_FALSE(decodeAlarm(cut(0x36, 2)));
    EXPECT_FALSE(decodeSms(cut(0x50, 16)));
    // needBytes is the full payload plus 3: 17 + 3 = 20, 7 + 3 = 10 and 16 + 3 = 19.
    EXPECT_EQ(readNumber(0x10, 0).needBytes, 20);
    EXPECT_EQ(readStatus(0x10).needBytes, 10);
    EXPECT_EQ(readSms(0x10, 1).needBytes, 19);
}

TEST(GsmFrames, SmsCommandListForEachChannelCountAndLanguage) {
    struct Case {
        int outputs;
        bool english;
        int items;
        std::vector<std::pair<int, const char*>> samples;
    };
    // Eight outputs give 8 ON, 8 OFF and UP, DOWN, STOP for four blinds, 28 items; six give 6 + 6
    // + 3·3 = 21; four give 4 + 4 + 2·3 = 14. Counts 9 and 0 give an empty list.
    const Case cases[] = {
        {8,
         true,
         28,
         {{0, "Output 1 ON"},
          {7, "Output 8 ON"},
          {8, "Output 1 OFF"},
          {16, "Blind 1 UP"},
          {20, "Blind 1 DOWN"},
          {27, "Blind 4 STOP"}}},
        {8,
         false,
         28,
         {{0, "Wyjście 1 włączone"},
          {15, "Wyjście 8 wyłączone"},
          {19, "Roleta 4 w góre"},
          {23, "Roleta 4 w dół"},
          {24, "Roleta 1 STOP"}}},
        {6, true, 21, {{5, "Output 6 ON"}, {6, "Output 1 OFF"}, {12, "Blind 1 UP"}, {20, "Blind 3 STOP"}}},
        {4, false, 14, {{4, "Wyjście 1 wyłączone"}, {8, "Roleta 1 w góre"}, {13, "Roleta 2 STOP"}}},
        {9, true, 0, {}},
        {0, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outputs);
        const QStringList items = smsCommandList(c.outputs, c.english);
        ASSERT_EQ(items.size(), c.items);
        for (const auto& [index, text] : c.samples)
            EXPECT_EQ(items[index], QString::fromUtf8(text));
    }
}

TEST(GsmFrames, FactorySmsWords) {
    using Slots = std::vector<std::pair<int, QString>>;
    auto words = [](const std::vector<const char*>& texts) {
        QStringList list;
        for (const char* text : texts)
            list << QString::fromLatin1(text);
        return list;
    };
    auto texts = [](const Slots& entries) {
        QStringList list;
        for (const auto& [slot, text] : entries)
            list << QStringLiteral("%1=%2").arg(slot).arg(text);
        return list;
    };
    // Output words come in pairs, ON at slot n and OFF at slot n plus the count, then the blinds'
    // UP, DOWN and STOP; with four outputs the blinds take slots 9 to 14.
    EXPECT_EQ(texts(defaultSmsTexts(4)),
              words({"1=OUT1ON", "5=OUT1OFF", "2=OUT2ON", "6=OUT2OFF", "3=OUT3ON", "7=OUT3OFF", "4=OUT4ON", "8=OUT4OFF",
                     "9=1UP", "10=2UP", "11=1DOWN", "12=2DOWN", "13=1STOP", "14=2STOP"}));
    const Slots six = defaultSmsTexts(6);
    ASSERT_EQ(six.size(), 21u);
    EXPECT_EQ(six.back(), std::make_pair(21, QStringLiteral("3STOP")));
    const Slots eight = defaultSmsTexts(8);
    ASSERT_EQ(eight.size(), 28u);
    // With eight outputs the 16 output words fill slots 1 to 16, so the first blind word is at
    // index 16, slot 17.
    EXPECT_EQ(eight[16], std::make_pair(17, QStringLiteral("1UP")));
    EXPECT_EQ(eight.back(), std::make_pair(28, QStringLiteral("4STOP")));
    // Nine outputs give 18 words, 9 ON and 9 OFF, with no blind words.
    EXPECT_EQ(defaultSmsTexts(9).size(), 18u) << "outputs only for a count the list does not know";
    // Even 200 outputs keep every slot within one byte, 255 at most, as an SMS request carries the
    // slot in one byte.
    for (const auto& [slot, text] : defaultSmsTexts(200))
        EXPECT_LE(slot, 255) << qPrintable(text);
}

TEST(GsmFrames, Windows1250BothWays) {
    const QString polish = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ€");
    // Each Polish letter and the euro sign map to one byte.
    const QByteArray bytes = toWindows1250(polish);
    EXPECT_EQ(bytes, QByteArray("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF\x80"));
    const auto* raw = reinterpret_cast<const uint8_t*>(bytes.constData());
    EXPECT_EQ(fromWindows1250({raw, size_t(bytes.size())}), polish);
    // A character outside the code page becomes '?', while ü maps to 0xFC.
    EXPECT_EQ(toWindows1250(QStringLiteral("a中ü")), QByteArray("a?\xFC"));
}

} // namespace
