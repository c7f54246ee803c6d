/*
 * Builds the alarm module's test-mode requests and reads its answers, all with the shared Timeout.
 * The sensor states come as six bytes from byte 3, one per sensor, and sensorLook turns each one
 * into a caption and a colour.
 */
#include "VeasTestFrames.h"

namespace orvalis::veas {

namespace {
constexpr uint8_t Unavailable = 0xFF;
constexpr int StatesLength = 3 + SensorCount; // bytes 3 … 8
} // namespace

Request setTestMode(int moduleNumber, bool enter) {
    const uint8_t payload[] = {uint8_t(enter ? 1 : 0)};
    return veasRequest(moduleNumber, SetTestMode, payload, Timeout);
}

bool testModeUnavailable(std::span<const uint8_t> response) {
    // The size check comes first, so a reply too short to hold byte 3 counts as available.
    return response.size() > 3 && response[3] == Unavailable;
}

Request switchSensorTest(int moduleNumber, int sensor, bool on) {
    // Sensor 2 on sends 2, and off sends 8.
    const uint8_t payload[] = {uint8_t(on ? sensor : sensor + SensorCount)};
    return veasRequest(moduleNumber, SwitchSensorTest, payload, Timeout);
}

Request readSensorStates(int moduleNumber) {
    return veasRequest(moduleNumber, ReadSensorStates, {}, Timeout, StatesLength);
}

std::optional<std::array<uint8_t, SensorCount>> decodeSensorStates(std::span<const uint8_t> response) {
    if (response.size() < size_t(StatesLength))
        return std::nullopt;
    std::array<uint8_t, SensorCount> states;
    // Bytes 3 to 8 map in order to sensors 1 to 6.
    std::copy_n(response.begin() + 3, SensorCount, states.begin());
    return states;
}

std::optional<SensorLook> sensorLook(uint8_t state) {
    switch (state) {
    case 0:
        return SensorLook{QStringLiteral("OFF"), 0x808080};
    case 1:
        return SensorLook{QStringLiteral("Normal"), 0x008000};
    case 2:
        return SensorLook{QStringLiteral("Sabotage"), 0xFFFF00};
    case 3:
        return SensorLook{QStringLiteral("Move"), 0x800080};
    case 4:
        return SensorLook{QStringLiteral("Error"), 0xFF0000};
    default:
        // Any state above 4 gets no look.
        return std::nullopt;
    }
}

} // namespace orvalis::veas
