#pragma once
// The bytes of the GSM add-on: authorised numbers, SIM PIN, modem status and use, the calling-line
// (CLIP) actions of outputs and blinds, the ALARM input and the SMS command words. Pure functions
// over bytes. Every builder takes the module's address byte, so the GSM pages of other families
// can reuse the numbers, PIN, status and use frames with their own addresses.

#include "common/Command.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace orvalis::gsm {

enum Command : uint8_t {
    ReadClipOutputs = 0x26,
    WriteClipOutputs = 0x27,
    ReadClipBlinds = 0x28,
    WriteClipBlinds = 0x29,
    ReadNumber = 0x30,
    WriteNumber = 0x31,
    ReadPin = 0x32,
    WritePin = 0x33,
    ReadStatus = 0x34,
    WriteUse = 0x35,
    ReadAlarm = 0x36,
    WriteAlarm = 0x37,
    ReadSms = 0x50,
    WriteSms = 0x51,
};

// Authorised numbers: slots 0 … 4, 16 characters each.
constexpr int NumberSlots = 5;
constexpr int NumberField = 16;
// The number edits' rule: a shorter text is no phone number.
constexpr int MinNumberLength = 8;
constexpr int PinLength = 4;
constexpr int SmsField = 16;

// ---- numbers, PIN, status and use: shared by every family's GSM page ----

// The add-ons' one-byte characters: the low byte of each character written, every non-zero byte
// of a field read back as the character of that code.
QByteArray lowBytes(const QString& text);
QString textWithoutZeros(std::span<const uint8_t> field);

struct NumberEntry {
    QString number;
    bool message = false;
};
Request readNumber(uint8_t address, int slot);
// The number's characters (one byte each, zero bytes skipped) and its message flag.
std::optional<NumberEntry> decodeNumber(std::span<const uint8_t> response);
// The number one byte a character (its low byte), cut at 16 and zero-padded.
Request writeNumber(uint8_t address, int slot, const QString& number, bool message);

Request readPin(uint8_t address);
// How a module's text field ends: at its first zero byte, or with every zero byte skipped.
enum class Zeros { EndText, Skipped };
// The four PIN characters, up to the first zero byte (or without its zero bytes).
std::optional<QString> decodePin(std::span<const uint8_t> response, Zeros zeros = Zeros::EndText);
// The low byte of each of the first four characters.
Request writePin(uint8_t address, const QString& pin);

struct Status {
    bool useGsm = false;
    uint8_t modemBits = 0;
    uint8_t simErrorBits = 0;
    uint8_t signalQuality = 0;
    bool allNumbersAccess = false;
    uint8_t suplaFlags = 0;
    uint8_t suplaState = 0;
};
// The relay module's status answer ends with the two Supla bytes; the thermostat's ends with the
// all-numbers byte (its Supla fields read as 0).
enum class StatusLayout { WithSupla, WithoutSupla };
Request readStatus(uint8_t address, StatusLayout layout = StatusLayout::WithSupla);
std::optional<Status> decodeStatus(std::span<const uint8_t> response, StatusLayout layout = StatusLayout::WithSupla);
// "PIN ERROR" and "SIM PUK" first, then the highest modem bit ("Roaming" … "Power ON"), "OFF".
QString statusText(uint8_t modemBits, uint8_t simErrorBits);
// "OFF" when Supla is not in use, the state's name for 0 … 4; nothing (the label stays) otherwise.
std::optional<QString> suplaText(uint8_t suplaFlags, uint8_t suplaState);

Request writeUse(uint8_t address, bool useGsm, bool allNumbersAccess);

// ---- the relay module's own GSM frames ----

// Two-bit codes, four to a byte: the first of the four in bits 0-1, the last in bits 6-7.
uint8_t packClip(std::span<const uint8_t, 4> codes);
std::array<uint8_t, 4> unpackClip(uint8_t byte);

// Outputs 1 … 8 (0 OFF, 1 enable, 2 disable, 3 toggle).
using ClipOutputs = std::array<uint8_t, 8>;
Request readClipOutputs(uint8_t address);
std::optional<ClipOutputs> decodeClipOutputs(std::span<const uint8_t> response);
Request writeClipOutputs(uint8_t address, const ClipOutputs& codes);

// Blinds 1 … 4 (0 OFF, 1 up, 2 down).
using ClipBlinds = std::array<uint8_t, 4>;
Request readClipBlinds(uint8_t address);
std::optional<ClipBlinds> decodeClipBlinds(std::span<const uint8_t> response);
Request writeClipBlinds(uint8_t address, const ClipBlinds& codes);

enum AlarmMode : uint8_t { AlarmOff = 0, AlarmSms = 1, AlarmCall = 2 };
struct Alarm {
    // Any byte the module sent; only 0 … 2 are modes.
    uint8_t mode = AlarmOff;
    uint8_t time = 0;
};
Request readAlarm(uint8_t address);
std::optional<Alarm> decodeAlarm(std::span<const uint8_t> response);
Request writeAlarm(uint8_t address, Alarm alarm);
// The highest time a mode takes: 255 with OFF, 120 with SMS or CALL.
int maxAlarmTime(AlarmMode mode);

// SMS command slots are numbered from 1; 0 is what a page with no command chosen sends.
Request readSms(uint8_t address, int slot);
// The text up to the first zero byte, at most 16 bytes, in the ANSI code page.
std::optional<QString> decodeSms(std::span<const uint8_t> response);
// The text in the ANSI code page, cut at 16 and zero-padded.
Request writeSms(uint8_t address, int slot, const QString& text);

// The command list of a module with `outputs` outputs (4, 6 or 8; others give none): outputs on,
// outputs off, blinds up, down, stop. `english` for the interface language "ENG" exactly.
QStringList smsCommandList(int outputs, bool english);
// The factory SMS words of a module with `outputs` outputs, slot by slot; never a slot above 255.
std::vector<std::pair<int, QString>> defaultSmsTexts(int outputs);

} // namespace orvalis::gsm
