/*
 * Turns Intel HEX text into a checked image and builds the bootloader request for each of its data
 * records. parseIntelHex walks the text line by line and hands each record's digits to
 * decodeRecord, which checks the digits, the length and the checksum. It then keeps each data
 * record, tagged with the last extended address byte and its text position for progress. The first
 * problem found ends parsing. readIntelHexFile bounds and reads the file before parsing, describe
 * turns a problem into a Polish or English message, and programmingRequest frames one record with
 * its CRC.
 */
#include "IntelHex.h"

#include "link/Frame.h"

#include <QFile>

namespace orvalis {

namespace {

constexpr uint8_t DataRecord = 0x00;
constexpr uint8_t ExtendedLinearAddress = 0x04;
// Count, address high and low, type, checksum.
constexpr int FrameDigits = 10;

// Gives a digit's value, 0 to 15, in either case, or -1 for any other character; decodeRecord
// rejects the line at the first -1.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Printable ASCII from 0x21 to 0x7E is shown as itself. A space, a control character or a
// non-ASCII byte is shown as 0x and two upper-case digits, so a tab reads 0x09.
QString shownCharacter(char c) {
    const auto byte = uint8_t(c);
    if (byte >= 0x21 && byte < 0x7F)
        return QString(QLatin1Char(c));
    return QStringLiteral("0x") + QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

HexProblem problemAt(HexProblem::Kind kind, int line, int value = 0, int expected = 0) {
    HexProblem problem;
    problem.kind = kind;
    problem.line = line;
    problem.value = value;
    problem.expected = expected;
    return problem;
}

// One record line without its ":" and surrounding blanks: checked digits, length and checksum,
// then turned into bytes. Fills `bytes` or returns the problem.
HexProblem decodeRecord(QByteArrayView digits, int line, std::vector<uint8_t>& bytes) {
    // All characters are checked before the length, so a short line holding a bad character is
    // reported as NotHex, not TooShort.
    for (char c : digits) {
        if (hexValue(c) < 0) {
            HexProblem problem = problemAt(HexProblem::Kind::NotHex, line);
            problem.detail = shownCharacter(c);
            return problem;
        }
    }
    if (digits.size() < FrameDigits)
        return problemAt(HexProblem::Kind::TooShort, line);
    // The first two digits are the data byte count, and each byte takes two digits, so count 0x10
    // needs 10 + 32 = 42 digits after the colon.
    const int count = hexValue(digits[0]) << 4 | hexValue(digits[1]);
    const int needed = FrameDigits + 2 * count;
    if (digits.size() != needed)
        return problemAt(HexProblem::Kind::WrongLength, line, int(digits.size()), needed);
    // needed is always even, so bytes gets count + 5 entries: count, address high, address low,
    // type, the data, then the checksum.
    bytes.resize(size_t(needed / 2));
    unsigned sum = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = uint8_t(hexValue(digits[qsizetype(2 * i)]) << 4 | hexValue(digits[qsizetype(2 * i + 1)]));
        sum += bytes[i];
    }
    // In a valid record all bytes, the checksum included, sum to zero modulo 256.
    if ((sum & 0xFF) != 0) {
        const uint8_t stated = bytes.back();
        // The right checksum is the stated one minus the sum of all bytes, taken as a byte. For
        // example, a stated checksum of 0x20 with a total of 0x105 means the other bytes sum to
        // 0xE5, so the right value is 0x20 - 0x105 = 0x1B modulo 256.
        const uint8_t right = uint8_t(stated - sum);
        return problemAt(HexProblem::Kind::WrongChecksum, line, stated, right);
    }
    return {};
}

// Strips only spaces and tabs, since the caller has already cut off the line breaks; any other
// stray character is left for decodeRecord to reject.
QByteArrayView trimmed(QByteArrayView line) {
    while (!line.isEmpty() && isBlank(line.front()))
        line = line.sliced(1);
    while (!line.isEmpty() && isBlank(line.back()))
        line.chop(1);
    return line;
}

} // namespace

HexReadResult parseIntelHex(QByteArrayView text, HexCarrier carrier) {
    HexReadResult result;
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    // With the header's limits this allows 56 data bytes for USB and 247 for a frame.
    const int limit = carrier == HexCarrier::UsbReport ? MaxRecordBytesUsb : MaxRecordBytesFrame;
    uint8_t extended = 0;
    int lineNumber = 0;
    qsizetype start = 0;
    std::vector<uint8_t> bytes;
    while (start < text.size()) {
        // A line ends at CR, LF or CR LF.
        qsizetype end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        const QByteArrayView line = trimmed(text.sliced(start, end - start));
        // Steps past the break: two characters for CR LF, and one for a lone CR or LF or at the
        // end of the text. Empty lines still advance lineNumber, so reported lines match the file.
        start = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
        ++lineNumber;
        if (line.isEmpty())
            continue;
        if (line.front() != ':') {
            result.problem = problemAt(HexProblem::Kind::NoColon, lineNumber);
            return result;
        }
        // Only non-empty trimmed lines add to textLength, and position is the 1-based index of
        // this record's colon in their concatenation. For example, after records of 43 and 21
        // characters the next colon sits at 65.
        const int position = result.image.textLength + 1;
        result.image.textLength += int(line.size());
        result.problem = decodeRecord(line.sliced(1), lineNumber, bytes);
        if (!result.ok())
            return result;

        // decodeRecord has already matched the length to the count, so the four header bytes and
        // count data bytes are present.
        const int count = bytes[0];
        const uint8_t type = bytes[3];
        if (type == ExtendedLinearAddress) {
            if (count != 2) {
                result.problem = problemAt(HexProblem::Kind::BadExtendedAddress, lineNumber);
                return result;
            }
            // A request carries one extended byte: the low byte of the upper 16 address bits. The
            // upper byte is left out on purpose; files for modules whose flash is mapped high
            // (0x0800_0000) rely on it.
            extended = bytes[5];
        } else if (type == DataRecord) {
            if (count > limit) {
                const auto kind = carrier == HexCarrier::UsbReport ? HexProblem::Kind::TooLongForUsb
                                                                   : HexProblem::Kind::TooLongForFrame;
                result.problem = problemAt(kind, lineNumber, count, limit);
                return result;
            }
            HexDataRecord record;
            record.line = lineNumber;
            record.textPosition = position;
            record.extended = extended;
            record.address = uint16_t(bytes[1] << 8 | bytes[2]);
            // The data begins after the four header bytes and stops before the checksum at index 4
            // + count.
            record.data.assign(bytes.begin() + 4, bytes.begin() + 4 + count);
            result.image.records.push_back(std::move(record));
        }
    }
    if (result.image.records.empty())
        result.problem = problemAt(HexProblem::Kind::NoData, 0);
    return result;
}

HexReadResult readIntelHexFile(const QString& path, HexCarrier carrier) {
    const auto fileProblem = [&path](HexProblem::Kind kind, const QString& reason = {}) {
        HexReadResult result;
        result.problem.kind = kind;
        result.problem.detail = path;
        result.problem.reason = reason;
        return result;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fileProblem(HexProblem::Kind::CannotRead, file.errorString());
    // A device or a pipe reports no size, so the bytes read are counted as well.
    if (file.size() > MaxHexFileBytes)
        return fileProblem(HexProblem::Kind::TooLarge);
    // Asking for one byte past the limit is what lets the size check below catch a source whose
    // size was not known in advance.
    const QByteArray text = file.read(MaxHexFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return fileProblem(HexProblem::Kind::CannotRead, file.errorString());
    if (text.size() > MaxHexFileBytes)
        return fileProblem(HexProblem::Kind::TooLarge);
    return parseIntelHex(text, carrier);
}

// Line-based kinds are prefixed with the word for line and the line number, while file kinds name
// the path instead. hexByte pads to two upper-case digits, so 27 shows as 1B.
QString describe(const HexProblem& problem, bool polish) {
    using Kind = HexProblem::Kind;
    const auto pick = [polish](const char* pl, const char* en) { return QString::fromUtf8(polish ? pl : en); };
    const QString line = pick("Wiersz %1: ", "Line %1: ").arg(problem.line);
    const auto hexByte = [](int value) { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); };
    switch (problem.kind) {
    case Kind::None:
        return {};
    case Kind::CannotRead:
        return pick("Nie można odczytać pliku %1:\n%2", "Cannot read the file %1:\n%2")
            .arg(problem.detail, problem.reason);
    case Kind::TooLarge:
        return pick("Plik %1 jest za duży na obraz firmware.", "The file %1 is too large for a firmware image.")
            .arg(problem.detail);
    case Kind::NoColon:
        return line + pick("rekord nie zaczyna się od „:”.", "the record does not start with \":\".");
    case Kind::NotHex:
        return line +
               pick("znak „%1” nie jest cyfrą szesnastkową.", "\"%1\" is not a hexadecimal digit.").arg(problem.detail);
    case Kind::TooShort:
        return line + pick("rekord jest za krótki.", "the record is too short.");
    case Kind::WrongLength:
        return line + pick("rekord ma %1 cyfr, a jego liczba bajtów wymaga %2.",
                           "the record has %1 digits, its byte count needs %2.")
                          .arg(problem.value)
                          .arg(problem.expected);
    case Kind::WrongChecksum:
        return line +
               pick("błędna suma kontrolna rekordu %1, powinna być %2.", "wrong record checksum %1, it should be %2.")
                   .arg(hexByte(problem.value), hexByte(problem.expected));
    case Kind::BadExtendedAddress:
        return line +
               pick("rekord adresu rozszerzonego musi mieć 2 bajty.", "an extended address record must hold 2 bytes.");
    case Kind::TooLongForFrame:
        return line + pick("rekord z %1 bajtami danych nie mieści się w jednej ramce (najwyżej %2).",
                           "a record of %1 data bytes does not fit in one frame (at most %2).")
                          .arg(problem.value)
                          .arg(problem.expected);
    case Kind::TooLongForUsb:
        return line + pick("rekord z %1 bajtami danych nie zmieści się w jednym raporcie USB (najwyżej %2). "
                           "Użyj pliku z 16 lub 32 bajtami w rekordzie.",
                           "a record of %1 data bytes cannot travel in one USB report (at most %2). "
                           "Use a file with 16 or 32 bytes per record.")
                          .arg(problem.value)
                          .arg(problem.expected);
    case Kind::NoData:
        return pick("Plik nie zawiera żadnego rekordu danych.", "The file holds no data record.");
    }
    return {};
}

// The layout is: address byte, 0xD1, length, count, extended byte, load address high and low, the
// data, then a CRC byte. The length counts every byte, that is 7 header bytes + count + 1 = count
// + 8, so 16 data bytes give a 24-byte request with length byte 24.
std::vector<uint8_t> programmingRequest(uint8_t addressByte, const HexDataRecord& record) {
    const size_t count = record.data.size();
    std::vector<uint8_t> frame{addressByte,
                               0xD1,
                               uint8_t(count + 8),
                               uint8_t(count),
                               record.extended,
                               uint8_t(record.address >> 8),
                               uint8_t(record.address)};
    frame.insert(frame.end(), record.data.begin(), record.data.end());
    // The CRC position is reserved as zero first, so MakeCRC sees the frame at its final length.
    frame.push_back(0);
    frame.back() = MakeCRC(frame);
    return frame;
}

} // namespace orvalis
