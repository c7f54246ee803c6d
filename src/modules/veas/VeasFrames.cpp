/*
 * Builds the main page's requests with the module's address and the shared Timeout, and decodes
 * their answers by fixed offsets from byte 3 after a length check. Voltages and temperatures are
 * converted from raw words here, so the page and the command table word them alike.
 */
#include "VeasFrames.h"

#include "common/BigEndian.h"
#include "common/FirmwareText.h"
#include "common/NumberFormat.h"
#include "common/TemperatureWord.h"
#include "link/Frame.h"

namespace orvalis::veas {

namespace {

// The required lengths count from byte 0, so reading up to byte 7 needs 8 bytes.
constexpr int VersionLength = 8; // bytes 3 … 7
constexpr int AnalogLength = 7;  // bytes 3 … 6
constexpr int TemperatureLength = 5;

constexpr uint16_t SwitchedOffWord = 0xFFFF;

Request request(int moduleNumber, uint8_t command, std::span<const uint8_t> payload = {}, int needBytes = 0) {
    return veasRequest(moduleNumber, command, payload, Timeout, needBytes);
}

} // namespace

uint8_t moduleAddress(int moduleNumber) {
    return addressByte(Family::VEAS, moduleNumber);
}

Request veasRequest(int moduleNumber, uint8_t command, std::span<const uint8_t> payload, int timeout, int needBytes) {
    return makeRequest(moduleAddress(moduleNumber), command, payload, timeout, needBytes);
}

Request versionRead(int moduleNumber) {
    return request(moduleNumber, VersionRead, {}, VersionLength);
}

std::optional<Version> decodeVersion(std::span<const uint8_t> response) {
    if (response.size() < size_t(VersionLength))
        return std::nullopt;
    // Bytes 3 and 4 are the firmware, byte 6 is the variant and byte 7 is zero when the second
    // output is present; byte 5 is not read.
    return Version{response[3], response[4], response[6], response[7] == 0};
}

QString identificationText(const Version& version) {
    QString text = version.variantCode == Veas06Code ? QStringLiteral("VEAS_06") : QString();
    return text + QStringLiteral("   FW: ") + firmwareText(version.firmwareMajor, version.firmwareMinor) +
           QLatin1Char(' ');
}

Request switchAlarm(int moduleNumber, bool on) {
    return request(moduleNumber, on ? AlarmOn : AlarmOff);
}

Request switchOutput(int moduleNumber, int output, bool on) {
    // The output number travels as the single payload byte.
    const uint8_t payload[] = {uint8_t(output)};
    return request(moduleNumber, on ? OutputOn : OutputOff, payload);
}

Request readAnalog(int moduleNumber) {
    return request(moduleNumber, ReadAnalog, {}, AnalogLength);
}

std::optional<Analog> decodeAnalog(std::span<const uint8_t> response) {
    if (response.size() < size_t(AnalogLength))
        return std::nullopt;
    return Analog{readWord(response, 3), readWord(response, 5)};
}

double volts(uint16_t raw) {
    // For example, 2048 × 15.2 / 4095 = 7.6019…, which rounds half to even at two places to 7.6.
    return roundHalfEvenTo(raw * 15.2 / 4095, 2);
}

QString voltageText(uint16_t raw, const QLocale& locale) {
    return formatGeneral(volts(raw), locale) + QStringLiteral(" V");
}

Request readTemperature(int moduleNumber) {
    return request(moduleNumber, ReadTemperature, {}, TemperatureLength);
}

std::optional<uint16_t> decodeTemperature(std::span<const uint8_t> response) {
    if (response.size() < size_t(TemperatureLength))
        return std::nullopt;
    return readWord(response, 3);
}

Temperature temperatureOf(uint16_t word) {
    // The two marker words are tested before any value is decoded, so they never show as degrees.
    if (word == SwitchedOffWord)
        return {Temperature::State::SwitchedOff};
    if (word == SensorErrorWord)
        return {Temperature::State::SensorError};
    // The upper twelve bits are whole degrees and the low four are sixteenths; for example, 0x0198
    // gives 25 degrees plus 8 sixteenths, 0.5, for 25.5.
    return {Temperature::State::Value, (word >> 4) + tenthsOfSixteenths(word & 0x0F) / 10.0};
}

} // namespace orvalis::veas
