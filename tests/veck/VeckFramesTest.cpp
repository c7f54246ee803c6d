// The bytes of the VECK pages: requests on the wire, the model table, temperature texts in both
// decimal separators, the status of every channel count with answers one byte short, the name
// field in Windows-1250, the record and the offset list.
#include "modules/veck/VeckFrames.h"

#include "support/ResponseFrame.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace orvalis;
using namespace orvalis::veck;

namespace {

using Bytes = std::vector<uint8_t>;
using test::responseFrame;

// The bytes before the checksum, as the exchange hands them to a decoder.
std::span<const uint8_t> data(const Bytes& frame) {
    return std::span(frame).first(frame.size() - 1);
}
// The same, one byte short: the last value never arrived.
std::span<const uint8_t> oneShort(const Bytes& frame) {
    return std::span(frame).first(frame.size() - 2);
}

Bytes nameField(std::initializer_list<uint8_t> bytes) {
    Bytes field(bytes);
    field.resize(16, 0);
    return field;
}

TEST(VeckFrames, RequestsOnTheWire) {
    struct Case {
        const char* what;
        Request request;
        Bytes frame;
        int timeout;
    };
    const QString polishName = QString::fromUtf8("Łazienka ąę€");
    const Case cases[] = {
        {"identify", identify(3), {0x33, 0x00, 0x04, 0x00}, 50},
        {"name", readName(0, 5), {0x30, 0x02, 0x05, 0x05, 0x00}, 100},
        {"record", readRecord(16, 15), {0x40, 0x02, 0x05, 0x0F, 0x00}, 100},
        {"status", readStatus(1, 16), {0x31, 0x01, 0x04, 0x00}, 100},
        {"write",
         writeRecord(2, 4, polishName, true, NoOffset),
         {0x32, 0x03, 23, 4, 0xA3, 'a', 'z', 'i', 'e', 'n', 'k', 'a', ' ', 0xB9, 0xEA, 0x80, 0, 0, 0, 0, 1, 0xFF, 0x00},
         100},
        // Cut at sixteen bytes; a character the code page lacks becomes '?'.
        {"write long",
         writeRecord(0, 0, QString::fromUtf8("ABCDEFGHIJKLMNOPQR"), false, 20),
         {0x30, 0x03, 23, 0, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 0, 20, 0},
         100},
        {"write unmappable",
         writeRecord(0, 1, QString::fromUtf8("Ω£1"), false, 10),
         {0x30, 0x03, 23, 1, '?', '?', '1', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0},
         100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.frame, c.frame) << c.what;
        EXPECT_EQ(c.request.timeout, c.timeout) << c.what;
        // No VECK command tests byte 1 of the answer.
        EXPECT_FALSE(c.request.expectCommand) << c.what;
    }
    // The settings page takes whatever bytes arrived; the main page wants a sound frame.
    EXPECT_EQ(readRecord(0, 0).arrived, Request::Arrived::AnyBytes);
    EXPECT_EQ(readName(0, 0).arrived, Request::Arrived::RecvData);
}

TEST(VeckFrames, IdentityAndModels) {
    const Bytes frame = responseFrame(0x30, 0x00, {1, 5, 16, 9});
    const auto identity = decodeIdentity(data(frame));
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->firmwareMajor, 1);
    EXPECT_EQ(identity->firmwareMinor, 5);
    EXPECT_EQ(identity->channelCount, 16);
    EXPECT_EQ(identity->modelCode, 9);
    EXPECT_FALSE(decodeIdentity(oneShort(frame)));

    struct Case {
        uint8_t code;
        const char* name;
        const char* type;
    };
    const Case models[] = {{7, "VECK-06WD", "WIFI"}, {8, "VECK-10WD", "WIFI"}, {9, "VECK-16W", "WIFI"},
                           {10, "VECK-06L", "LAN"},  {11, "VECK-10L", "LAN"},  {12, "VECK-16L", "LAN"},
                           {13, "VECK-16E", "LAN"},  {14, "VECK-08ED", "LAN"}};
    for (const Case& c : models) {
        const Model* model = findModel(c.code);
        ASSERT_TRUE(model) << int(c.code);
        EXPECT_STREQ(model->name, c.name);
        EXPECT_STREQ(model->moduleType, c.type);
    }
    for (uint8_t unknown : {0, 6, 15, 255})
        EXPECT_FALSE(findModel(unknown)) << int(unknown);
}

TEST(VeckFrames, TemperatureTextsInBothSeparators) {
    struct Case {
        uint16_t word;
        const char* point;
        const char* comma;
    };
    const Case cases[] = {
        {0x0191, "25°C", "25°C"},
        {0x0198, "25.5°C", "25,5°C"},
        {0xFF5E, "-10°C", "-10°C"},
        {0xFFF8, "-0.4°C", "-0,4°C"},
        {0xFE70, "-24.9°C", "-24,9°C"},
        {0x0000, "0°C", "0°C"},
        // The complement of 0xFFFF is zero: no "-0".
        {0xFFFF, "0°C", "0°C"},
        {0x8000, "-2047.9°C", "-2047,9°C"},
        // No group separator in either locale.
        {0x7FF0, "2047°C", "2047°C"},
        {0xF000, "Error", "Error"},
    };
    const QLocale comma(QLocale::Polish);
    for (const Case& c : cases) {
        EXPECT_EQ(temperatureLabel(c.word, QLocale::c()), QString::fromUtf8(c.point)) << c.word;
        EXPECT_EQ(temperatureLabel(c.word, comma), QString::fromUtf8(c.comma)) << c.word;
    }
    // A locale whose own minus is not the ASCII one still shows the ASCII minus.
    EXPECT_EQ(temperatureLabel(0xFFF8, QLocale(QLocale::Swedish)), QString::fromUtf8("-0,4°C"));
}

TEST(VeckFrames, StatusOfEveryChannelCount) {
    for (int n : {6, 8, 10, 16}) {
        Bytes payload(size_t(3 * n), 0);
        for (int i = 0; i < n; ++i) {
            payload[size_t(2 * i)] = uint8_t(i);
            payload[size_t(2 * i + 1)] = uint8_t(0x10 + i);
            payload[size_t(2 * n + i)] = i % 2 == 0 ? 1 : 0;
        }
        const Bytes frame = responseFrame(0x30, 0x01, payload);
        ASSERT_EQ(frame.size(), size_t(3 + 3 * n + 1)) << n;
        const auto sensors = decodeStatus(data(frame), n);
        ASSERT_TRUE(sensors) << n;
        ASSERT_EQ(sensors->size(), size_t(n));
        for (int i : {0, n - 1}) {
            EXPECT_EQ((*sensors)[size_t(i)].temperatureWord, uint16_t(i << 8 | (0x10 + i))) << n << " " << i;
            EXPECT_EQ((*sensors)[size_t(i)].present, i % 2 == 0) << n << " " << i;
        }
        EXPECT_FALSE(decodeStatus(oneShort(frame), n)) << n;
        EXPECT_EQ(readStatus(0, n).needBytes, 3 + 3 * n) << n;
    }
    // Counts without a layout are not decoded, however long the answer.
    const Bytes longFrame = responseFrame(0x30, 0x01, Bytes(60, 1));
    for (int n : {0, 5, 7, 12, 17, 255})
        EXPECT_FALSE(decodeStatus(data(longFrame), n)) << n;
}

TEST(VeckFrames, NameFieldAndRecord) {
    struct Case {
        const char* what;
        Bytes field;
        const char* name;
    };
    const Case cases[] = {
        {"empty, letters behind the zero", nameField({0, 'A', 'B'}), ""},
        {"sixteen letters", Bytes(16, 'x'), "xxxxxxxxxxxxxxxx"},
        {"bytes behind the zero", nameField({'S', 'a', 'l', 'a', 0, 'Z', 'Z'}), "Sala"},
        {"Polish letters",
         nameField({0xA3, 'a', 'z', 'i', 'e', 'n', 'k', 'a', ' ', 0xA5, 0x8C, 0xAF, 0x9F, 0xB3, 0xF3}),
         "Łazienka ĄŚŻźłó"},
    };
    for (const Case& c : cases) {
        Bytes payload = c.field;
        payload.push_back(7);  // enable
        payload.push_back(20); // offset index
        const Bytes frame = responseFrame(0x30, 0x02, payload);
        const auto name = decodeName(data(frame));
        ASSERT_TRUE(name) << c.what;
        EXPECT_EQ(*name, QString::fromUtf8(c.name)) << c.what;
        const auto record = decodeRecord(data(frame));
        ASSERT_TRUE(record) << c.what;
        EXPECT_EQ(record->name, QString::fromUtf8(c.name)) << c.what;
        EXPECT_TRUE(record->enabled);
        EXPECT_EQ(record->offsetIndex, 20);
        EXPECT_FALSE(decodeRecord(oneShort(frame))) << c.what;
    }
    // The main page needs the name only; the record needs its last two bytes too.
    const Bytes nameOnly = responseFrame(0x30, 0x02, nameField({'A'}));
    EXPECT_EQ(decodeName(data(nameOnly)), QStringLiteral("A"));
    EXPECT_FALSE(decodeName(oneShort(nameOnly)));
    EXPECT_FALSE(decodeRecord(data(nameOnly)));

    Bytes disabled = nameField({'A'});
    disabled.push_back(0);
    disabled.push_back(0xFF);
    const auto record = decodeRecord(data(responseFrame(0x30, 0x02, disabled)));
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->enabled);
    EXPECT_EQ(record->offsetIndex, 0xFF);
}

TEST(VeckFrames, OffsetListInBothSeparators) {
    const QStringList point = offsetList(QLocale::c());
    ASSERT_EQ(point.size(), OffsetCount);
    EXPECT_EQ(point.mid(0, 3), (QStringList{"-1", "-0.9", "-0.8"}));
    EXPECT_EQ(point.mid(9, 3), (QStringList{"-0.1", "0", "0.1"}));
    EXPECT_EQ(point.mid(18, 3), (QStringList{"0.8", "0.9", "1"}));
    const QStringList comma = offsetList(QLocale(QLocale::Polish));
    EXPECT_EQ(comma.mid(0, 3), (QStringList{"-1", "-0,9", "-0,8"}));
    EXPECT_EQ(comma[13], "0,3");
}

} // namespace
