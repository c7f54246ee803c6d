#include "SmallCommands.h"

#include "SmallFrames.h"
#include "common/BigEndian.h"
#include "common/FieldReaders.h"
#include "common/NameField.h"

#include <QLocale>
#include <vector>

namespace orvalis {

namespace {
using Bytes = std::span<const uint8_t>;
} // namespace

namespace vedn {

namespace {

// The percent list's item index; no item chosen goes out as 0xFF.
QString power(Bytes bytes) {
    if (bytes.empty())
        return {};
    return bytes[0] < PowerLevels ? QStringLiteral("%1%").arg(bytes[0] + 1) : QStringLiteral("none (%1)").arg(bytes[0]);
}

} // namespace

std::span<const CommandMeaning> commandTable() {
    // Channel index 0 or 1; the page numbers channels from 1.
    static const FieldMeaning channel{3, 1, "channel index", fields::decimal};
    static const std::vector<CommandMeaning> table{
        {ReadChannelName, "ReadChannelName", {channel}, {{3, NameFieldSize, "channel name", fields::textToZero}}},
        // The power level is written only; the module does not send it back.
        {WriteChannel,
         "WriteChannel",
         {channel, {4, NameFieldSize, "channel name", fields::textToZero}, {20, 1, "power level", power}},
         {}},
    };
    return table;
}

} // namespace vedn

namespace vewp {

namespace {

QString model(Bytes bytes) {
    if (bytes.empty())
        return {};
    return bytes[0] == ModelCode ? fields::hex(bytes) + QStringLiteral(", VEWP-20ED") : fields::hex(bytes);
}

// Temperature and humidity together, as the page shows them.
QString reading(Bytes bytes) {
    if (bytes.size() < 4)
        return fields::hex(bytes);
    return readingText(Reading{readWord(bytes, 0), readWord(bytes, 2), 0}, QLocale::c());
}

} // namespace

std::span<const CommandMeaning> commandTable() {
    static const FieldMeaning count{3, 1, "sensor count", fields::decimal};
    static const std::vector<CommandMeaning> table{
        {Identify, "Identify", {}, {{3, 2, "firmware", fields::firmware}, {6, 1, "model", model}}},
        {ReadSensorCount, "ReadSensorCount", {}, {count}},
        {WriteSensorCount, "WriteSensorCount", {count}, {}},
        {ReadSensor,
         "ReadSensor",
         {{3, 1, "sensor index", fields::decimal}},
         {{3, 4, "temperature and humidity", reading}, {7, 1, "sensor error", fields::yesNo}}},
        {SetMode, "SetMode", {{3, 1, "addressing mode", fields::onOff}}, {}},
        // The sensor's confirmation comes behind the acknowledgement or in later polls, outside its frame.
        {ChangeAddress,
         "ChangeAddress",
         {{3, 1, "present sensor address", fields::decimal}, {4, 1, "new sensor address", fields::decimal}},
         {}},
    };
    return table;
}

} // namespace vewp

namespace vexc {

namespace {

// Milliseconds; the page shows whole minutes.
QString interval(Bytes bytes) {
    if (bytes.size() < 4)
        return fields::hex(bytes);
    const uint32_t ms = readUint32(bytes, 0);
    return QStringLiteral("%1 ms (%2 min)").arg(ms).arg(ms / MsPerMinute);
}

QString switchingRule(Bytes bytes) {
    if (bytes.empty())
        return {};
    return bytes[0] != 0 ? QStringLiteral("on when the price is lower") : QStringLiteral("on when the price is higher");
}

QString errorRule(Bytes bytes) {
    if (bytes.empty())
        return {};
    return bytes[0] != 0 ? QStringLiteral("on") : QStringLiteral("off");
}

// Integer part, hundredths and sign flag, as the page writes the price.
QString price(Bytes bytes) {
    if (bytes.size() < 9)
        return fields::hex(bytes);
    return rceText(Rce{true, readInt32(bytes, 0), readInt32(bytes, 4), bytes[8]});
}

} // namespace

std::span<const CommandMeaning> commandTable() {
    static const std::vector<FieldMeaning> settings{
        {3, 4, "interval", interval},
        {7, 4, "price threshold", fields::signedNumber},
        {11, 1, "switching rule", switchingRule},
        {12, 1, "output on error", errorRule},
    };
    static const std::vector<CommandMeaning> table{
        {ReadSettings, "ReadSettings", {}, settings},
        {WriteSettings, "WriteSettings", settings, {}},
        // A price not ready yet comes without the price bytes.
        {ReadRCE, "ReadRCE", {}, {{3, 1, "price available", fields::yesNo}, {4, 9, "price", price}}},
        {SetTestMode, "SetTestMode", {{3, 1, "test mode", fields::onOff}}, {}},
    };
    return table;
}

} // namespace vexc

} // namespace orvalis
