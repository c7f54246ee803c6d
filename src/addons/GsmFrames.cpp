/*
 * Encodes GSM add-on requests and decodes their answers. Each read asks for a byte count, and its
 * decoder first checks the answer is at least that long, returning nullopt otherwise. Answer data
 * starts at byte 3 (Data). Text fields have a fixed length and are zero-padded: numbers and PINs
 * are written one low byte per character, SMS texts in Windows-1250. Also formats modem and Supla
 * states, packs CLIP codes two bits each, and builds SMS command lists and default texts for
 * modules with 4, 6 or 8 outputs.
 */
#include "GsmFrames.h"

#include "common/Windows1250.h"

#include <algorithm>

namespace orvalis::gsm {

namespace {

// Writes pass no byte count, so needBytes stays at its default 0.
Request request(uint8_t address, Command command, std::span<const uint8_t> payload, int timeout, int needBytes = 0) {
    return makeRequest(address, command, payload, timeout, needBytes);
}

// A text field of `size` bytes after a slot byte: zero after the text's end.
std::vector<uint8_t> slotAndField(int slot, const QByteArray& text, int size) {
    // The payload starts as all zeros; for example, slot 3 and "12" in a 5-byte field give 03 '1'
    // '2' 00 00 00.
    std::vector<uint8_t> payload(size_t(1 + size), 0);
    payload[0] = uint8_t(slot);
    // Text longer than the field is cut at `size` bytes, and text exactly that long leaves no zero
    // byte in the field.
    std::copy_n(text.begin(), std::min<qsizetype>(text.size(), size), payload.begin() + 1);
    return payload;
}

QString latin1UpToZero(std::span<const uint8_t> bytes) {
    // The text stops at the first zero; with no zero the whole span is used.
    const auto end = std::find(bytes.begin(), bytes.end(), uint8_t(0));
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), qsizetype(end - bytes.begin()));
}

constexpr int Data = 3; // the first payload byte of a frame

} // namespace

// One byte a character: its low byte, as the number and PIN fields have always been written.
QByteArray lowBytes(const QString& text) {
    QByteArray bytes;
    // Characters above 0xFF lose their high byte; for example, U+0105 is written as 0x05.
    for (QChar character : text)
        bytes.append(char(character.unicode() & 0xFF));
    return bytes;
}

QString textWithoutZeros(std::span<const uint8_t> field) {
    // Every zero byte is dropped, not just the trailing ones; for example, '1' 00 '2' reads as
    // "12". Each other byte becomes the Latin-1 character of that value.
    QString text;
    for (uint8_t byte : field)
        if (byte != 0)
            text.append(QChar(byte));
    return text;
}

Request readNumber(uint8_t address, int slot) {
    const uint8_t payload[] = {uint8_t(slot)};
    // The answer holds the number field followed by one message-flag byte.
    return request(address, ReadNumber, payload, 50, Data + NumberField + 1);
}

std::optional<NumberEntry> decodeNumber(std::span<const uint8_t> response) {
    if (response.size() < size_t(Data + NumberField + 1))
        return std::nullopt;
    NumberEntry entry;
    entry.number = textWithoutZeros(response.subspan(Data, NumberField));
    // Any nonzero flag byte reads as true, while writeNumber writes only 1 or 0.
    entry.message = response[Data + NumberField] != 0;
    return entry;
}

Request writeNumber(uint8_t address, int slot, const QString& number, bool message) {
    std::vector<uint8_t> payload = slotAndField(slot, lowBytes(number), NumberField);
    // The flag byte follows the zero-padded field.
    payload.push_back(message ? 1 : 0);
    return request(address, WriteNumber, payload, 200);
}

Request readPin(uint8_t address) {
    return request(address, ReadPin, {}, 100, Data + PinLength);
}

std::optional<QString> decodePin(std::span<const uint8_t> response, Zeros zeros) {
    if (response.size() < size_t(Data + PinLength))
        return std::nullopt;
    const auto field = response.subspan(Data, PinLength);
    // EndText stops at the first zero, while the other mode skips zeros; for example, '1' '2' 00
    // '4' gives "12" or "124".
    return zeros == Zeros::EndText ? latin1UpToZero(field) : textWithoutZeros(field);
}

Request writePin(uint8_t address, const QString& pin) {
    std::vector<uint8_t> payload(PinLength, 0);
    // The PIN is cut to PinLength first, and a shorter PIN leaves zero bytes at the end; this
    // payload has no slot byte.
    const QByteArray bytes = lowBytes(pin.left(PinLength));
    std::copy(bytes.begin(), bytes.end(), payload.begin());
    return request(address, WritePin, payload, 100);
}

namespace {

// The bytes a status decoder reads: through the Supla state, or through the all-numbers byte.
size_t statusBytes(StatusLayout layout) {
    // 10 bytes reach response[9], the Supla state; 8 bytes reach response[7].
    return layout == StatusLayout::WithSupla ? 10 : 8;
}

} // namespace

Request readStatus(uint8_t address, StatusLayout layout) {
    return request(address, ReadStatus, {}, 50, int(statusBytes(layout)));
}

std::optional<Status> decodeStatus(std::span<const uint8_t> response, StatusLayout layout) {
    if (response.size() < statusBytes(layout))
        return std::nullopt;
    Status status;
    // Only the value 1 counts as on; for example, 2 reads as off.
    status.useGsm = response[3] == 1;
    status.modemBits = response[4];
    status.simErrorBits = response[5];
    status.signalQuality = response[6];
    status.allNumbersAccess = response[7] == 1;
    // This layout leaves suplaFlags and suplaState as Status sets them by default.
    if (layout == StatusLayout::WithoutSupla)
        return status;
    status.suplaFlags = response[8];
    status.suplaState = response[9];
    return status;
}

QString statusText(uint8_t modemBits, uint8_t simErrorBits) {
    // SIM error bits are checked before the modem bits, and bit 0 before bit 1.
    if (simErrorBits & 0x01)
        return QStringLiteral("PIN ERROR");
    if (simErrorBits & 0x02)
        return QStringLiteral("SIM PUK");
    // Bit 7 down to bit 0: the modem's furthest step wins.
    static const char* const steps[] = {"Power ON",    "PK OK",       "AT OK",  "PIN OK",
                                        "Response OK", "Settings OK", "Online", "Roaming"};
    // The highest set bit wins; for example, 0x05 (bits 0 and 2) gives "AT OK", and 0 falls
    // through to "OFF".
    for (int bit = 7; bit >= 0; --bit)
        if (modemBits >> bit & 1)
            return QString::fromLatin1(steps[bit]);
    return QStringLiteral("OFF");
}

std::optional<QString> suplaText(uint8_t suplaFlags, uint8_t suplaState) {
    // With flag bit 0 clear the state byte is ignored.
    if (!(suplaFlags & 0x01))
        return QStringLiteral("OFF");
    static const char* const states[] = {"No connect", "Wait connect", "Connect", "Wait register", "Register"};
    // A state of 5 or more gives nullopt, and the caller decides what to show.
    if (suplaState >= std::size(states))
        return std::nullopt;
    return QString::fromLatin1(states[suplaState]);
}

Request writeUse(uint8_t address, bool useGsm, bool allNumbersAccess) {
    // The use-GSM byte comes first, then the all-numbers byte.
    const uint8_t payload[] = {uint8_t(useGsm ? 1 : 0), uint8_t(allNumbersAccess ? 1 : 0)};
    return request(address, WriteUse, payload, 100);
}

uint8_t packClip(std::span<const uint8_t, 4> codes) {
    uint8_t byte = 0;
    // Code i lands in bits 2i and 2i+1, and only its low two bits are kept; for example, {1,2,3,0}
    // packs to 1 | 2<<2 | 3<<4 = 0x39.
    for (size_t i = 0; i < 4; ++i)
        byte = uint8_t(byte | (codes[i] & 3) << (2 * i));
    return byte;
}

std::array<uint8_t, 4> unpackClip(uint8_t byte) {
    // This is the inverse of packClip; for example, 0x39 unpacks to {1,2,3,0}.
    return {uint8_t(byte & 3), uint8_t(byte >> 2 & 3), uint8_t(byte >> 4 & 3), uint8_t(byte >> 6 & 3)};
}

Request readClipOutputs(uint8_t address) {
    return request(address, ReadClipOutputs, {}, 100, Data + 2);
}

std::optional<ClipOutputs> decodeClipOutputs(std::span<const uint8_t> response) {
    if (response.size() < size_t(Data + 2))
        return std::nullopt;
    ClipOutputs codes;
    const auto low = unpackClip(response[Data]);
    const auto high = unpackClip(response[Data + 1]);
    // The byte at Data holds codes 0–3, and the byte at Data+1 holds codes 4–7.
    std::copy(low.begin(), low.end(), codes.begin());
    std::copy(high.begin(), high.end(), codes.begin() + 4);
    return codes;
}

Request writeClipOutputs(uint8_t address, const ClipOutputs& codes) {
    const std::span<const uint8_t, 8> all(codes);
    // The first four codes fill the first byte and the last four the second, in the same order
    // decodeClipOutputs reads them.
    const uint8_t payload[] = {packClip(all.first<4>()), packClip(all.last<4>())};
    return request(address, WriteClipOutputs, payload, 50);
}

Request readClipBlinds(uint8_t address) {
    return request(address, ReadClipBlinds, {}, 50, Data + 1);
}

std::optional<ClipBlinds> decodeClipBlinds(std::span<const uint8_t> response) {
    if (response.size() < size_t(Data + 1))
        return std::nullopt;
    // One byte carries all four blind codes.
    return unpackClip(response[Data]);
}

Request writeClipBlinds(uint8_t address, const ClipBlinds& codes) {
    const uint8_t payload[] = {packClip(codes)};
    return request(address, WriteClipBlinds, payload, 50);
}

Request readAlarm(uint8_t address) {
    return request(address, ReadAlarm, {}, 50, Data + 2);
}

std::optional<Alarm> decodeAlarm(std::span<const uint8_t> response) {
    if (response.size() < size_t(Data + 2))
        return std::nullopt;
    // The mode byte comes first, then the time byte, in the same order writeAlarm sends them.
    return Alarm{response[Data], response[Data + 1]};
}

Request writeAlarm(uint8_t address, Alarm alarm) {
    const uint8_t payload[] = {alarm.mode, alarm.time};
    return request(address, WriteAlarm, payload, 50);
}

int maxAlarmTime(AlarmMode mode) {
    // The limit is 255 when the alarm is off and 120 in every other mode.
    return mode == AlarmOff ? 255 : 120;
}

Request readSms(uint8_t address, int slot) {
    const uint8_t payload[] = {uint8_t(slot)};
    return request(address, ReadSms, payload, 50, Data + SmsField);
}

std::optional<QString> decodeSms(std::span<const uint8_t> response) {
    if (response.size() < size_t(Data + SmsField))
        return std::nullopt;
    const auto field = response.subspan(Data, SmsField);
    // The SMS text ends at the first zero; with no zero the whole field is decoded.
    const auto end = std::find(field.begin(), field.end(), uint8_t(0));
    return fromWindows1250(field.first(size_t(end - field.begin())));
}

Request writeSms(uint8_t address, int slot, const QString& text) {
    // The text is encoded before slotAndField cuts it to SmsField bytes.
    return request(address, WriteSms, slotAndField(slot, toWindows1250(text), SmsField), 100);
}

QStringList smsCommandList(int outputs, bool english) {
    // Any other output count gives an empty list.
    if (outputs != 4 && outputs != 6 && outputs != 8)
        return {};
    // Blinds pair up outputs; for example, 6 outputs give 3 blinds.
    const int blinds = outputs / 2;
    // Each run: its item text with %1 for the output or blind number, and how many it has.
    struct Run {
        const char* polish;
        const char* english;
        int count;
    };
    const Run runs[] = {
        {"Wyjście %1 włączone", "Output %1 ON", outputs}, {"Wyjście %1 wyłączone", "Output %1 OFF", outputs},
        {"Roleta %1 w góre", "Blind %1 UP", blinds},      {"Roleta %1 w dół", "Blind %1 DOWN", blinds},
        {"Roleta %1 STOP", "Blind %1 STOP", blinds},
    };
    QStringList items;
    // Items run all ON, all OFF, then UP, DOWN and STOP for each blind; for example, 4 outputs
    // give 4+4+2+2+2 = 14 items.
    for (const Run& run : runs)
        for (int k = 1; k <= run.count; ++k)
            items << QString::fromUtf8(english ? run.english : run.polish).arg(k);
    return items;
}

std::vector<std::pair<int, QString>> defaultSmsTexts(int outputs) {
    std::vector<std::pair<int, QString>> texts;
    auto add = [&texts](int slot, const QString& text) {
        // The slot byte holds no more; a module reporting more channels still gets the first ones.
        if (slot >= 1 && slot <= 255)
            texts.emplace_back(slot, text);
    };
    // Slots 1…N hold the ON texts and N+1…2N the OFF texts; for example, with 4 outputs, OUT1OFF
    // is in slot 5.
    for (int k = 1; k <= outputs; ++k) {
        add(k, QStringLiteral("OUT%1ON").arg(k));
        add(outputs + k, QStringLiteral("OUT%1OFF").arg(k));
    }
    // Other output counts still get ON and OFF texts, but no blind words.
    if (outputs != 4 && outputs != 6 && outputs != 8)
        return texts;
    // The blind words follow the outputs' in slot order: up, down, stop for blinds 1 … N/2.
    const int blinds = outputs / 2;
    // The slot starts at 2N and is incremented before each use; for example, 4 outputs give 1UP=9,
    // 2UP=10, 1DOWN=11, 2DOWN=12, 1STOP=13, 2STOP=14, matching smsCommandList's order.
    int slot = 2 * outputs;
    for (const char* word : {"UP", "DOWN", "STOP"})
        for (int b = 1; b <= blinds; ++b)
            add(++slot, QString::number(b) + QLatin1String(word));
    return texts;
}

} // namespace orvalis::gsm
