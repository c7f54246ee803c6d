/*
 * Checks the Intel HEX reader: parseIntelHex turns text into a HexImage of data records, each with
 * extended byte, address, data, line and text position, or into a HexProblem giving kind, line and
 * the found and expected values. The carrier argument chooses the size limit, a bus frame or a USB
 * report. describe renders a problem in Polish or English, programmingRequest builds the bus frame
 * for one record, and readIntelHexFile adds the failure to read a file.
 */
#include "firmware/IntelHex.h"
#include "HexLines.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvalis;
using Kind = HexProblem::Kind;

namespace {

// The data always counts up from 0, so only type, address and length vary.
QByteArray record(uint8_t type, uint16_t address, int dataBytes) {
    return test::hexLine(type, address, test::counting(dataBytes));
}

// Bytes as spaced upper-case hex, the form the expected request is written in.
QString requestText(const std::vector<uint8_t>& frame) {
    return QByteArray(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size())).toHex(' ').toUpper();
}

// Each data record as "extended:address data…", to compare a whole image at a glance.
QStringList recordsOf(const HexImage& image) {
    QStringList out;
    for (const HexDataRecord& r : image.records)
        out << QStringLiteral("%1:%2 %3")
                   .arg(r.extended, 2, 16, QLatin1Char('0'))
                   .arg(r.address, 4, 16, QLatin1Char('0'))
                   .arg(QString::fromLatin1(
                       QByteArray(reinterpret_cast<const char*>(r.data.data()), qsizetype(r.data.size())).toHex()));
    return out;
}

TEST(IntelHex, ExampleRecordBecomesTheProgrammingRequest) {
    // The record's checksum: 04 + 00 + 10 + 00 + 01 + 02 + 03 + 04 = 0x1E, and 0x100 - 0x1E =
    // 0xE2.
    const HexReadResult read = parseIntelHex(":0400100001020304E2\n:00000001FF\n");
    ASSERT_TRUE(read.ok()) << describe(read.problem, false).toStdString();
    ASSERT_EQ(read.image.records.size(), 1u);
    // Byte 2 is the frame length, 12 here, followed by byte count 04, extended byte 00, address 00
    // 10, the four data bytes and a final checksum byte.
    EXPECT_EQ(requestText(programmingRequest(0x10, read.image.records[0])), "10 D1 0C 04 00 00 10 01 02 03 04 CD");
}

struct GoodCase {
    const char* what;
    QByteArray text;
    QStringList records;
};

TEST(IntelHex, GoodFilesGiveTheirDataRecords) {
    // Type 04 with 0x0800 gives extended 00 and 0x0801 gives 01, so only the low byte is kept;
    // types 02, 03 and 05 leave the 01 set by the first line. 247 data bytes plus the 8 other
    // bytes of a request make 255, the most a length byte holds.
    const GoodCase cases[] = {
        {"lower-case digits read by their value", ":04001000aabbccddde\n", {"00:0010 aabbccdd"}},
        {"type 04 sets the extended byte of the following records",
         ":0400100001020304E2\n:020000040001F9\n:0400100001020304E2\n:020000040030CA\n:0100000011EE\n",
         {"00:0010 01020304", "01:0010 01020304", "30:0000 11"}},
        {"type 04 keeps the low byte of the upper address bits (flash mapped at 0x0800_0000)",
         ":020000040800F2\n:0100000011EE\n:020000040801F1\n:0100000022DD\n", {"00:0000 11", "01:0000 22"}},
        {"types 02, 03 and 05 are skipped and leave the extended byte",
         ":020000040001F9\n:020000021000EC\n:0400000300001234B3\n:0400000500001234B1\n:0100000011EE\n",
         {"01:0000 11"}},
        {"the end record sends nothing", ":0100000011EE\n:00000001FF\n", {"00:0000 11"}},
        {"CR LF, lone CR, blank lines, blanks around a line and a byte-order mark",
         "\xEF\xBB\xBF:0100000011EE\r\n\r\n  :0100010022DC \r:0100020033CA\t",
         {"00:0000 11", "00:0001 22", "00:0002 33"}},
        {"a record of 247 bytes fills a frame", record(0, 0, 247), {}},
    };
    for (const GoodCase& c : cases) {
        const HexReadResult read = parseIntelHex(c.text);
        ASSERT_TRUE(read.ok()) << c.what << ": " << describe(read.problem, false).toStdString();
        // An empty expected list, as in the 247-byte case, checks only that the file is accepted.
        if (!c.records.isEmpty()) {
            EXPECT_EQ(recordsOf(read.image), c.records) << c.what;
        }
    }
}

TEST(IntelHex, ProgressCountsTheCharactersOfTheLines) {
    const HexReadResult read = parseIntelHex(":0100000011EE\r\n:00000001FF\r\n:0100010022DC\r\n");
    ASSERT_TRUE(read.ok());
    // Line ends are not counted: two 13-character lines and one of 11 make 37.
    EXPECT_EQ(read.image.textLength, 13 + 11 + 13);
    ASSERT_EQ(read.image.records.size(), 2u);
    EXPECT_EQ(read.image.records[0].textPosition, 1);
    EXPECT_EQ(read.image.records[1].textPosition, 25);
    EXPECT_EQ(read.image.records[1].line, 3);
}

struct BadCase {
    const char* what;
    QByteArray text;
    HexCarrier carrier;
    Kind kind;
    int line;
    int value = 0;
    int expected = 0;
};

TEST(IntelHex, BadFilesNameTheLineAndTheReason) {
    const QByteArray good = ":0100000011EE\n";
    const BadCase cases[] = {
        {"bad checksum", good + ":0400100001020304E3\n", HexCarrier::Frame, Kind::WrongChecksum, 2, 0xE3, 0xE2},
        {"line shorter than its byte count", ":04001000010203E2\n", HexCarrier::Frame, Kind::WrongLength, 1, 16, 18},
        {"line longer than its byte count", ":0400100001020304E200\n", HexCarrier::Frame, Kind::WrongLength, 1, 20, 18},
        {"too short to hold a record", ":0000\n", HexCarrier::Frame, Kind::TooShort, 1},
        {"a colon alone", good + "\n:\n", HexCarrier::Frame, Kind::TooShort, 3},
        {"non-hex character", ":04001000010G0304E2\n", HexCarrier::Frame, Kind::NotHex, 1},
        {"line without colon", good + "0400100001020304E2\n", HexCarrier::Frame, Kind::NoColon, 2},
        {"extended address of one byte", ":0100000400FB\n", HexCarrier::Frame, Kind::BadExtendedAddress, 1},
        {"empty file", "", HexCarrier::Frame, Kind::NoData, 0},
        {"only an end record", ":00000001FF\n", HexCarrier::Frame, Kind::NoData, 0},
        {"record of 64 bytes on USB", good + record(0, 0x10, 64), HexCarrier::UsbReport, Kind::TooLongForUsb, 2, 64,
         56},
        {"record of 248 bytes", record(0, 0, 248), HexCarrier::Frame, Kind::TooLongForFrame, 1, 248, 247},
    };
    for (const BadCase& c : cases) {
        const HexReadResult read = parseIntelHex(c.text, c.carrier);
        EXPECT_EQ(read.problem.kind, c.kind) << c.what;
        EXPECT_EQ(read.problem.line, c.line) << c.what;
        // Found and expected values are compared only where a case sets one of them.
        if (c.value || c.expected) {
            EXPECT_EQ(read.problem.value, c.value) << c.what;
            EXPECT_EQ(read.problem.expected, c.expected) << c.what;
        }
    }
}

TEST(IntelHex, RecordSizesAtTheUsbLimit) {
    // 56 data bytes is accepted on USB, and 64 still passes when the carrier is a frame.
    EXPECT_TRUE(parseIntelHex(record(0, 0, 56), HexCarrier::UsbReport).ok());
    EXPECT_TRUE(parseIntelHex(record(0, 0, 64), HexCarrier::Frame).ok());
    // Only data records travel; a long record of another type is skipped, not refused.
    EXPECT_TRUE(parseIntelHex(record(3, 0, 64) + record(0, 0, 16), HexCarrier::UsbReport).ok());
}

TEST(IntelHex, MessagesNameTheLineInBothLanguages) {
    const HexReadResult read = parseIntelHex(":0100000011EE\n:0400100001020304E3\n");
    EXPECT_EQ(describe(read.problem, true), "Wiersz 2: błędna suma kontrolna rekordu E3, powinna być E2.");
    EXPECT_EQ(describe(read.problem, false), "Line 2: wrong record checksum E3, it should be E2.");

    // A non-hex byte is shown as 0x with its two hex digits.
    const HexReadResult binary = parseIntelHex(QByteArray(":04\x01", 4));
    EXPECT_EQ(describe(binary.problem, false), "Line 1: \"0x01\" is not a hexadecimal digit.");
}

TEST(IntelHex, UnreadableFileGivesTheSystemReason) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.hex"));
    const HexReadResult read = readIntelHexFile(missing);
    EXPECT_EQ(read.problem.kind, Kind::CannotRead);
    const QString text = describe(read.problem, false);
    EXPECT_TRUE(text.startsWith("Cannot read the file " + missing + ":\n")) << text.toStdString();
    EXPECT_FALSE(read.problem.reason.isEmpty());
}

} // namespace
