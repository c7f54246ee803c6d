#pragma once
// The bytes of the alarm module's test mode: entering and leaving it, switching one sensor's test,
// and the live state of the six sensors. The sensor names come with the options' name read.

#include "VeasOptionsFrames.h"

namespace orvalis::veas {

enum TestCommand : uint8_t {
    SetTestMode = 0x80,
    SwitchSensorTest = 0x82,
    ReadSensorStates = 0x84,
};

// Enter (true) or leave test mode.
Request setTestMode(int moduleNumber, bool enter);
// A module without test mode answers with byte 3 = 0xFF; any other answer, even one without byte
// 3, lets the page go on.
bool testModeUnavailable(std::span<const uint8_t> response);

// Sensor k (1 … 6) on sends k, off sends k + 6.
Request switchSensorTest(int moduleNumber, int sensor, bool on);

Request readSensorStates(int moduleNumber);
std::optional<std::array<uint8_t, SensorCount>> decodeSensorStates(std::span<const uint8_t> response);

struct SensorLook {
    QString text;
    // 0xRRGGBB of the sensor's circle.
    uint32_t colour;
};
// The text and circle colour of state 0 … 4 ("OFF", "Normal", "Sabotage", "Move", "Error"); other
// states have none, and leave a sensor as it was shown.
std::optional<SensorLook> sensorLook(uint8_t state);

} // namespace orvalis::veas
