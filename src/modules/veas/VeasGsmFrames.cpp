/*
 * Builds the alarm module's GSM request frames through veasRequest and decodes their answers.
 * Every command waits 100 polls. Each read names the response length it expects, and its decode
 * returns nothing for a shorter answer; otherwise it takes fields from byte 3 on. Writes put their
 * values in a payload and name no answer length.
 */
#include "VeasGsmFrames.h"

#include "addons/GsmFrames.h"

#include <algorithm>
#include <vector>

namespace orvalis::veas {

namespace {

// Every GSM command of the alarm module waits 100 polls.
constexpr int GsmTimeout = 100;
constexpr int Data = 3;

// Reads step by two, so each save code sits one above its read: Reset (2) reads 0x14, and
// saveSmsWord sends 0x15.
uint8_t readCode(SmsWord word) {
    return uint8_t(ReadSmsWordBase + 2 * int(word));
}

} // namespace

uint8_t packSwitches(GsmSwitches switches) {
    // decodeGsmStatus tests the same three bits, so {true, false, true} packs to 5 and reads back
    // unchanged.
    return uint8_t((switches.useGsm ? 1 : 0) | (switches.allNumbersAccess ? 2 : 0) | (switches.powerSms ? 4 : 0));
}

Request readGsmStatus(int moduleNumber) {
    return veasRequest(moduleNumber, ReadGsmStatus, {}, GsmTimeout, Data + 4);
}

std::optional<GsmStatus> decodeGsmStatus(std::span<const uint8_t> response) {
    // Byte 3 holds the switches and bytes 4 to 6 the modem, SIM error and signal bytes, so seven
    // bytes are needed.
    if (response.size() < size_t(Data + 4))
        return std::nullopt;
    const uint8_t switches = response[Data];
    GsmStatus status;
    status.switches = {(switches & 1) != 0, (switches & 2) != 0, (switches & 4) != 0};
    status.modemBits = response[Data + 1];
    status.simErrorBits = response[Data + 2];
    status.signalQuality = response[Data + 3];
    return status;
}

Request writeGsmSwitches(int moduleNumber, GsmSwitches switches) {
    const uint8_t payload[] = {packSwitches(switches)};
    return veasRequest(moduleNumber, WriteGsmSwitches, payload, GsmTimeout);
}

Request readSmsWord(int moduleNumber, SmsWord word) {
    return veasRequest(moduleNumber, readCode(word), {}, GsmTimeout, Data + SmsWordField);
}

std::optional<QString> decodeSmsWord(std::span<const uint8_t> response) {
    if (response.size() < size_t(Data + SmsWordField))
        return std::nullopt;
    return gsm::textWithoutZeros(response.subspan(Data, SmsWordField));
}

Request saveSmsWord(int moduleNumber, SmsWord word, const QString& text) {
    std::vector<uint8_t> payload(SmsWordField, 0);
    // Text is cut to 16 characters before conversion, so the copy fits the field. A shorter text
    // leaves zero bytes at the end of the pre-zeroed payload.
    const QByteArray bytes = gsm::lowBytes(text.left(SmsWordField));
    std::copy(bytes.begin(), bytes.end(), payload.begin());
    return veasRequest(moduleNumber, uint8_t(readCode(word) + 1), payload, GsmTimeout);
}

Request readClip(int moduleNumber) {
    return veasRequest(moduleNumber, ReadClip, {}, GsmTimeout, Data + 1);
}

std::optional<uint8_t> decodeClip(std::span<const uint8_t> response) {
    if (response.size() < size_t(Data + 1))
        return std::nullopt;
    return response[Data];
}

Request saveClip(int moduleNumber, uint8_t code) {
    const uint8_t payload[] = {code};
    return veasRequest(moduleNumber, SaveClip, payload, GsmTimeout);
}

} // namespace orvalis::veas
