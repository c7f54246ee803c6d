#pragma once
// Firmware images in Intel HEX. The whole file is read and checked before a module sees a byte
// of it: a half-programmed module is worse than one left untouched. Each data record then
// becomes one programming request (0xD1) for the bootloader.

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

namespace orvalis {

// Which frame the records must travel in.
enum class HexCarrier {
    // COM, D2XX, ETH: the frame's length byte (LL + 8) must stay within 255.
    Frame,
    // USB: the whole request must fit in one 64-byte report.
    UsbReport,
};

constexpr int MaxRecordBytesFrame = 255 - 8;
constexpr int MaxRecordBytesUsb = 64 - 8;
// Far beyond any module's flash as HEX text; a larger file was chosen by mistake.
constexpr qint64 MaxHexFileBytes = 64 * 1024 * 1024;

struct HexDataRecord {
    int line = 0;
    // Position of the record's ":" in the image text (the lines without their breaks), from 1.
    int textPosition = 0;
    // Set by the last extended linear address record (type 04) before this one.
    uint8_t extended = 0;
    uint16_t address = 0;
    std::vector<uint8_t> data;
};

struct HexImage {
    std::vector<HexDataRecord> records;
    // Characters of the image text, the measure of a run's progress.
    int textLength = 0;
};

struct HexProblem {
    enum class Kind {
        None,
        CannotRead,
        TooLarge,
        NoColon,
        NotHex,
        TooShort,
        WrongLength,
        WrongChecksum,
        BadExtendedAddress,
        TooLongForFrame,
        TooLongForUsb,
        NoData,
    };
    Kind kind = Kind::None;
    // Line of the file, from 1; 0 when the problem is the file's.
    int line = 0;
    // WrongLength: digits there and needed; WrongChecksum: stated and right; TooLong…: data bytes and limit.
    int value = 0;
    int expected = 0;
    // CannotRead, TooLarge: the path; NotHex: the character.
    QString detail;
    // CannotRead: the system's reason.
    QString reason;
};

struct HexReadResult {
    HexImage image;
    HexProblem problem;
    bool ok() const { return problem.kind == HexProblem::Kind::None; }
};

// Reads HEX text. Upper- and lower-case digits are read by their value; blanks around a line and
// empty lines are allowed; a UTF-8 byte-order mark at the start is skipped. Record types other
// than 00 and 04 are checked and skipped.
HexReadResult parseIntelHex(QByteArrayView text, HexCarrier carrier = HexCarrier::Frame);
HexReadResult readIntelHexFile(const QString& path, HexCarrier carrier = HexCarrier::Frame);

// The message for a problem, naming the line and the reason.
QString describe(const HexProblem& problem, bool polish);

// 0xD1 with LL, the extended address byte, the load address and the data, L = LL + 8, the
// checksum in place.
std::vector<uint8_t> programmingRequest(uint8_t addressByte, const HexDataRecord& record);

} // namespace orvalis
