#pragma once
// The alarm module's own GSM frames: the switches byte (use GSM, access for all numbers, SMS on
// mains loss) with the modem status, the four SMS command words of the alarm, and the calling-line
// (CLIP) action. Numbers and PIN are the shared GSM add-on frames (addons/GsmFrames.h) at the VEAS
// address. Texts travel one byte a character (its low byte), zero-padded; zero bytes read are
// skipped.

#include "VeasFrames.h"

#include <QString>
#include <optional>

namespace orvalis::veas {

enum GsmCommand : uint8_t {
    ReadSmsWordBase = 0x10,
    ReadGsmStatus = 0x34,
    WriteGsmSwitches = 0x35,
    ReadClip = 0x36,
    SaveClip = 0x37,
};

constexpr int SmsWordField = 16;

struct GsmSwitches {
    bool useGsm = false;
    bool allNumbersAccess = false;
    bool powerSms = false;
};
uint8_t packSwitches(GsmSwitches switches);

struct GsmStatus {
    GsmSwitches switches;
    uint8_t modemBits = 0;
    uint8_t simErrorBits = 0;
    uint8_t signalQuality = 0;
};
Request readGsmStatus(int moduleNumber);
std::optional<GsmStatus> decodeGsmStatus(std::span<const uint8_t> response);
Request writeGsmSwitches(int moduleNumber, GsmSwitches switches);

// The four words in the order of their codes: read 0x10 + 2 × word, save one above.
enum class SmsWord { On = 0, Off = 1, Reset = 2, Status = 3 };
Request readSmsWord(int moduleNumber, SmsWord word);
// Every non-zero byte of the 16-byte field, in order.
std::optional<QString> decodeSmsWord(std::span<const uint8_t> response);
Request saveSmsWord(int moduleNumber, SmsWord word, const QString& text);

// The CLIP list index: 0 off, 1 enable, 2 disable, 3 toggle the alarm; 0xFF for no choice.
Request readClip(int moduleNumber);
std::optional<uint8_t> decodeClip(std::span<const uint8_t> response);
Request saveClip(int moduleNumber, uint8_t code);

} // namespace orvalis::veas
