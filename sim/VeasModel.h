#pragma once
// The alarm module: identification with its hardware variant and whether it has a second output,
// the alarm switched on and off, two outputs, the supply and battery voltages as converter counts
// and the temperature sensor's word; its stored options (alarm record, output 2, sensor names and
// enable mask, RFID card slots), and its test mode with the live state of the six sensors.

#include "GsmModel.h"
#include "Module.h"

#include <array>

namespace orvalis::sim {

struct VeasVariant {
    uint8_t code;
    const char* name;
};

class VeasModel : public Module {
public:
    static constexpr uint8_t OutputOn = 0x03;
    static constexpr uint8_t OutputOff = 0x04;
    static constexpr uint8_t ReadAnalog = 0x05;
    static constexpr uint8_t AlarmOn = 0x0C;
    static constexpr uint8_t AlarmOff = 0x0D;
    static constexpr uint8_t ReadTemperature = 0x23;
    static constexpr uint8_t ReadOutput2 = 0x01;
    static constexpr uint8_t SaveOutput2 = 0x02;
    static constexpr uint8_t ReadSensorName = 0x06;
    static constexpr uint8_t SaveSensorName = 0x07;
    static constexpr uint8_t WriteSensorMask = 0x09;
    static constexpr uint8_t ReadAlarm = 0x0E;
    static constexpr uint8_t SaveAlarm = 0x0F;
    static constexpr uint8_t ReadCards = 0x21;
    static constexpr uint8_t SaveCardSlot = 0x22;
    static constexpr uint8_t SetTestMode = 0x80;
    static constexpr uint8_t SwitchSensorTest = 0x82;
    static constexpr uint8_t ReadSensorStates = 0x84;
    // The GSM add-on's own layouts at this module; numbers and PIN are the shared add-on's.
    static constexpr uint8_t ReadSmsWord = 0x10; // 0x10 + 2n: on, off, reset, status; save one above
    static constexpr uint8_t ReadGsmStatus = 0x34;
    static constexpr uint8_t WriteGsmSwitches = 0x35;
    static constexpr uint8_t ReadClip = 0x36;
    static constexpr uint8_t SaveClip = 0x37;
    static constexpr int SmsWords = 4;

    static constexpr int Sensors = 6;
    static constexpr int Cards = 5;
    static constexpr int TextField = 16;
    static constexpr int CardField = 10;

    // The stored alarm record; the state is the module's own, not written by a save.
    struct Alarm {
        uint8_t state = 0;
        uint8_t errorMask = 0;
        uint16_t alertTime = 30;
        uint16_t armourTime = 60;
        uint8_t useRfid = 0;
        uint8_t useTemperatureSensor = 1;
    };
    // Output 2 with its texts as stored: fields of 16 bytes.
    struct Output2 {
        uint8_t mode = 0;
        uint32_t pulseTime = 5;
        Bytes name;
        Bytes smsOn;
        Bytes smsOff;
    };

    // Temperature words with a meaning of their own.
    static constexpr uint16_t SensorOff = 0xFFFF;
    static constexpr uint16_t SensorError = 0xF000;

    static const VeasVariant* findVariant(const QString& name);

    VeasModel(int number, uint8_t address, const VeasVariant& variant);

    const VeasVariant& variant() const { return variant_; }
    bool secondOutput() const { return secondOutput_; }
    void setSecondOutput(bool present) { secondOutput_ = present; }
    bool alarmOn() const { return alarm_; }
    void setAlarmOn(bool on) { alarm_ = on; }
    // Output 1 or 2.
    bool output(int number) const;
    // Counts of the 12-bit converter: 4095 = 15.2 V.
    uint16_t vinCounts() const { return vin_; }
    uint16_t vbatCounts() const { return vbat_; }
    void setAnalog(uint16_t vin, uint16_t vbat) {
        vin_ = vin;
        vbat_ = vbat;
    }
    // Sixteenths of a degree, unsigned; SensorOff or SensorError instead of a reading.
    uint16_t temperatureWord() const { return temperature_; }
    void setTemperatureWord(uint16_t word) { temperature_ = word; }

    Alarm& alarm() { return alarmRecord_; }
    Output2& output2() { return output2_; }
    // Sensor index 0 … 5: its name field of 16 bytes.
    Bytes& sensorName(int index) { return names_[size_t(index)]; }
    uint8_t enableMask() const { return enableMask_; }
    void setEnableMask(uint8_t mask) { enableMask_ = mask; }
    // Slot 1 … 5: its card field of 10 bytes.
    Bytes& card(int slot) { return cards_[size_t(slot - 1)]; }
    // What a card slot command stores: the card held at the reader.
    void setPresentedCard(const QByteArray& number) { presentedCard_ = number; }

    bool testModeAvailable() const { return testModeAvailable_; }
    void setTestModeAvailable(bool available) { testModeAvailable_ = available; }
    bool inTestMode() const { return testMode_; }
    // Sensor 1 … 6: its test switched on.
    bool sensorTest(int sensor) const { return sensorTests_[size_t(sensor - 1)]; }
    // Sensor 1 … 6: state 0 off, 1 normal, 2 sabotage, 3 move, 4 error.
    void setSensorState(int sensor, uint8_t state) { sensorStates_[size_t(sensor - 1)] = state; }

    QString configure(const QString& key, const QString& value) override;

    // The GSM add-on: numbers and PIN; its status bytes (use, all-numbers access, SMS on mains
    // loss in bits 0-2 of the switches byte; modem state A and B, signal quality); the CLIP
    // action; the four 16-byte SMS words in the order of their codes.
    GsmModel& gsm() { return gsm_; }
    struct GsmState {
        uint8_t switches = 0;
        uint8_t modemA = 0;
        uint8_t modemB = 0;
        uint8_t signalQuality = 0;
        uint8_t clip = 0;
        std::array<Bytes, SmsWords> smsWords{Bytes(TextField, 0), Bytes(TextField, 0), Bytes(TextField, 0),
                                             Bytes(TextField, 0)};
    };
    GsmState& gsmState() { return gsmState_; }

protected:
    Bytes versionPayload() const override;
    std::optional<Answer> answer(const Request& request, qint64 nowMs) override;

private:
    std::optional<Answer> gsmAnswer(const Request& request);
    std::optional<Answer> switchOutput(const Request& request, bool on);
    // The commands of the options and test mode pages; silence for any other.
    std::optional<Answer> optionsAnswer(const Request& request);
    std::optional<Answer> testModeAnswer(const Request& request);
    std::optional<Answer> saveOutput2(const Request& request);
    // The bus-file options of the alarm record, the voltages, the sensor states and test mode.
    QString configureOptions(const QString& key, const QString& value);
    static QString byteSetting(const QString& key, const QString& value, uint8_t& byte);

    const VeasVariant& variant_;
    std::optional<uint8_t> reportedCode_;
    bool secondOutput_ = true;
    bool alarm_ = false;
    bool outputs_[2] = {false, false};
    uint16_t vin_ = 3300;           // about 12.2 V
    uint16_t vbat_ = 3500;          // about 13 V
    uint16_t temperature_ = 0x0158; // 21.5 °C
    Alarm alarmRecord_;
    Output2 output2_;
    std::array<Bytes, Sensors> names_;
    uint8_t enableMask_ = 0x3F;
    std::array<Bytes, Cards> cards_;
    QByteArray presentedCard_ = "1234567890";
    bool testModeAvailable_ = true;
    bool testMode_ = false;
    std::array<bool, Sensors> sensorTests_{};
    std::array<uint8_t, Sensors> sensorStates_{1, 1, 1, 1, 1, 1};
    GsmModel gsm_{0};
    GsmState gsmState_;
};

} // namespace orvalis::sim
