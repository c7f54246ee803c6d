#pragma once
// The GSM add-on of a module: authorised numbers with their message flags, the SIM PIN, the
// modem status a test sets, GSM use and all-numbers access, calling-line (CLIP) actions of outputs
// and blinds, the ALARM input and the SMS command words. A family model that carries the add-on
// hands it the commands it does not know itself.

#include "Response.h"

#include <QByteArray>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace orvalis::sim {

class GsmModel {
public:
    static constexpr uint8_t ReadClipOutputs = 0x26;
    static constexpr uint8_t WriteClipOutputs = 0x27;
    static constexpr uint8_t ReadClipBlinds = 0x28;
    static constexpr uint8_t WriteClipBlinds = 0x29;
    static constexpr uint8_t ReadNumber = 0x30;
    static constexpr uint8_t WriteNumber = 0x31;
    static constexpr uint8_t ReadPin = 0x32;
    static constexpr uint8_t WritePin = 0x33;
    static constexpr uint8_t ReadStatus = 0x34;
    static constexpr uint8_t WriteUse = 0x35;
    static constexpr uint8_t ReadAlarm = 0x36;
    static constexpr uint8_t WriteAlarm = 0x37;
    static constexpr uint8_t ReadSms = 0x50;
    static constexpr uint8_t WriteSms = 0x51;

    static constexpr int Numbers = 5;
    static constexpr int NumberBytes = 16;
    static constexpr int SmsBytes = 16;

    // Bytes 3 … 9 of the status answer.
    struct Status {
        uint8_t useGsm = 0;
        uint8_t modemBits = 0;
        uint8_t simErrorBits = 0;
        uint8_t signalQuality = 0;
        uint8_t allNumbersAccess = 0;
        uint8_t suplaFlags = 0;
        uint8_t suplaState = 0;
    };

    // The relay module's status answer ends with the Supla bytes, the thermostat's with the
    // all-numbers byte.
    enum class StatusLayout { WithSupla, WithoutSupla };

    // A module with `outputs` outputs keeps 3.5 × outputs SMS command slots (1 … that many).
    explicit GsmModel(int outputs, StatusLayout layout = StatusLayout::WithSupla);

    // The numbers, PIN, status and use commands (0x30 … 0x35) that every family's add-on shares.
    static bool sharedCommand(uint8_t command) { return command >= ReadNumber && command <= WriteUse; }

    // The answer's payload (empty for a write), or silence for a command of another add-on, a
    // wrong length or a slot the module does not have.
    std::optional<Bytes> answer(uint8_t command, std::span<const uint8_t> payload);

    // Slot 0 … 4: the 16 stored bytes and the message flag.
    QByteArray number(int slot) const { return numbers_.at(size_t(slot)); }
    uint8_t messageFlag(int slot) const { return messageFlags_.at(size_t(slot)); }
    void setNumber(int slot, const QByteArray& bytes, uint8_t flag);
    QByteArray pin() const { return pin_; }
    void setPin(const QByteArray& bytes) { pin_ = bytes.leftJustified(4, '\0', true); }
    Status& status() { return status_; }
    std::array<uint8_t, 2> clipOutputs() const { return clipOutputs_; }
    void setClipOutputs(uint8_t outputs1To4, uint8_t outputs5To8) { clipOutputs_ = {outputs1To4, outputs5To8}; }
    uint8_t clipBlinds() const { return clipBlinds_; }
    void setClipBlinds(uint8_t byte) { clipBlinds_ = byte; }
    uint8_t alarmMode() const { return alarmMode_; }
    uint8_t alarmTime() const { return alarmTime_; }
    void setAlarm(uint8_t mode, uint8_t time) {
        alarmMode_ = mode;
        alarmTime_ = time;
    }
    int smsSlots() const { return int(sms_.size()); }
    // Slot 1 … smsSlots(): the 16 stored bytes.
    QByteArray sms(int slot) const { return sms_.at(size_t(slot - 1)); }
    void setSms(int slot, const QByteArray& bytes) {
        sms_.at(size_t(slot - 1)) = bytes.leftJustified(SmsBytes, '\0', true);
    }

private:
    std::optional<Bytes> read(uint8_t command, std::span<const uint8_t> payload) const;
    std::optional<Bytes> write(uint8_t command, std::span<const uint8_t> payload);

    StatusLayout layout_;
    std::vector<QByteArray> numbers_;
    std::vector<uint8_t> messageFlags_;
    QByteArray pin_;
    Status status_;
    std::array<uint8_t, 2> clipOutputs_{};
    uint8_t clipBlinds_ = 0;
    uint8_t alarmMode_ = 0;
    uint8_t alarmTime_ = 5;
    std::vector<QByteArray> sms_;
};

} // namespace orvalis::sim
