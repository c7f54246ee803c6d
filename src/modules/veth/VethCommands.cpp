#include "VethCommands.h"

#include "VethFrames.h"
#include "VethSettingsFrames.h"
#include "common/BigEndian.h"
#include "common/FieldReaders.h"
#include "common/NameField.h"
#include "common/NumberFormat.h"
#include "common/TemperatureWord.h"

#include <QLocale>
#include <QStringList>
#include <vector>

namespace orvalis::veth {

namespace {

using Bytes = std::span<const uint8_t>;

QLatin1String onOff(bool on) {
    return on ? QLatin1String("on") : QLatin1String("off");
}

// The thermostat's names are one byte a character (ISO 8859-1), read up to the first zero.
QString name(Bytes bytes) {
    return QLatin1Char('"') + decodeNameField(bytes, int(bytes.size())) + QLatin1Char('"');
}

// The variant an identification byte names, as Connect tells the two apart.
QString variantOf(Bytes bytes, Identity identity) {
    const QString variant = variantName(channelCountOf(identity));
    return variant.isEmpty() ? fields::hex(bytes) : fields::hex(bytes) + QStringLiteral(", ") + variant;
}
QString channelCode(Bytes bytes) {
    return bytes.empty() ? QString() : variantOf(bytes, Identity{0, 0, bytes[0], 0});
}
QString variantCode(Bytes bytes) {
    return bytes.empty() ? QString() : variantOf(bytes, Identity{0, 0, 0, bytes[0]});
}

// Hundredths of a degree, shown as the page rounds them.
QString setWord(Bytes bytes) {
    if (bytes.size() < 2)
        return fields::hex(bytes);
    return temperatureText(setTemperature(readWord(bytes, 0)), QLocale::c());
}

// The eight-channel hysteresis: every hundredth the module keeps.
QString hysteresisWord(Bytes bytes) {
    if (bytes.size() < 2)
        return fields::hex(bytes);
    return formatGeneral(readWord(bytes, 0) / 100.0, QLocale::c()) + QStringLiteral("°C");
}

QString wholeDegrees(Bytes bytes) {
    return fields::signedNumber(bytes) + QStringLiteral("°C");
}

// The two-channel outputs byte: bit 0 channel 1, bit 1 channel 2.
QString twoOutputs(Bytes bytes) {
    if (bytes.empty())
        return {};
    QStringList outputs;
    for (int c = 0; c < TwoChannels; ++c)
        outputs << QStringLiteral("%1 %2").arg(c + 1).arg(onOff(bytes[0] >> c & 1));
    return outputs.join(QLatin1String(", "));
}

QString codeText(Bytes bytes, std::span<const char* const> texts) {
    if (bytes.empty())
        return {};
    return bytes[0] < texts.size() ? QLatin1String(texts[bytes[0]]) : QStringLiteral("none (%1)").arg(bytes[0]);
}
QString twoChannelMode(Bytes bytes) {
    static const char* const modes[] = {"heating", "cooling", "measuring"};
    return codeText(bytes, modes);
}
QString wMode(Bytes bytes) {
    static const char* const modes[] = {"thermostat", "measuring"};
    return codeText(bytes, modes);
}

// Bit n is alarm n, in the alarm record's order.
QString alarmBits(Bytes bytes) {
    if (bytes.empty())
        return {};
    static const char* const alarms[AlarmCount] = {"channel 1 max", "channel 1 min", "channel 2 max", "channel 2 min"};
    QStringList bits;
    for (int a = 0; a < AlarmCount; ++a)
        bits << QStringLiteral("%1 %2").arg(QLatin1String(alarms[a]), onOff(bytes[0] >> a & 1));
    return bits.join(QLatin1String(", "));
}

// A split channel's memory bits: bit 0 the max alarm, bit 1 the min alarm.
QString memoryBits(Bytes bytes) {
    if (bytes.empty())
        return {};
    return QStringLiteral("max %1, min %2").arg(onOff(bytes[0] & 1), onOff(bytes[0] & 2));
}

// Requests carry channel index 0 … 7; the pages number channels from 1.
const FieldMeaning channelField{3, 1, "channel index", fields::decimal};

// Rows of the status answer: temperature words from byte 3, sensor-present flags from 27, set
// words from 35; the outputs lie between, as the variant has them.
CommandMeaning status(int rows, FieldMeaning outputs) {
    return {ReadStatus,
            "ReadStatus",
            {},
            {{3, 2, "channel %1 temperature", fields::temperatureWord, rows},
             outputs,
             {27, 1, "channel %1 sensor present", fields::yesNo, rows},
             {35, 2, "channel %1 set temperature", setWord, rows}}};
}

// Channel 1's split bindings from byte 3, channel 2's from byte 10: max and min enable, VELM
// module, VELM channel, then the memory bits of both.
constexpr int SplitChannelBytes = 7;
std::vector<FieldMeaning> splitRecord() {
    static const char* const what[TwoChannels][SplitChannelBytes] = {
        {"channel 1 max alarm bound", "channel 1 min alarm bound", "channel 1 max alarm VELM module",
         "channel 1 min alarm VELM module", "channel 1 max alarm VELM channel index",
         "channel 1 min alarm VELM channel index", "channel 1 alarm memory"},
        {"channel 2 max alarm bound", "channel 2 min alarm bound", "channel 2 max alarm VELM module",
         "channel 2 min alarm VELM module", "channel 2 max alarm VELM channel index",
         "channel 2 min alarm VELM channel index", "channel 2 alarm memory"}};
    static const FieldReader reads[SplitChannelBytes] = {
        fields::onOff, fields::onOff, fields::decimal, fields::decimal, fields::decimal, fields::decimal, memoryBits};
    std::vector<FieldMeaning> record;
    for (int c = 0; c < TwoChannels; ++c)
        for (int i = 0; i < SplitChannelBytes; ++i)
            record.push_back({3 + SplitChannelBytes * c + i, 1, what[c][i], reads[i]});
    return record;
}

} // namespace

std::span<const CommandMeaning> commandTable() {
    // The two-channel settings record: the read's answer and the write's request alike.
    static const std::vector<FieldMeaning> settings{
        {3, 1, "channel count", fields::decimal},
        {4, 1, "channel %1 mode", twoChannelMode, TwoChannels},
        {6, 4, "channel %1 set temperature", wholeDegrees, TwoChannels},
        {14, 1, "channel %1 hysteresis", fields::decimal, TwoChannels},
        {16, NameFieldSize, "channel %1 name", name, TwoChannels},
    };
    static const std::vector<FieldMeaning> alarms{
        {3, 4, "channel 1 max alarm limit", wholeDegrees},
        {7, 4, "channel 1 min alarm limit", wholeDegrees},
        {11, 4, "channel 2 max alarm limit", wholeDegrees},
        {15, 4, "channel 2 min alarm limit", wholeDegrees},
        {19, 1, "alarms enabled", alarmBits},
        {20, 1, "alarms sent by SMS", alarmBits},
    };
    static const std::vector<FieldMeaning> split = splitRecord();
    static const std::vector<FieldMeaning> wChannel{
        {3, 1, "mode", wMode}, {4, 2, "set temperature", setWord}, {6, 2, "hysteresis", hysteresisWord}};

    static const std::vector<CommandMeaning> table{
        {Identify,
         "Identify",
         {},
         {{3, 2, "firmware", fields::firmware},
          {5, 1, "channel code", channelCode},
          {6, 1, "variant code", variantCode}}},
        {ReadChannelName, "ReadChannelName", {channelField}, {{3, NameFieldSize, "channel name", name}}},
        status(TwoChannels, {7, 1, "outputs", twoOutputs}),
        status(MaxRows, {19, 1, "channel %1 output", fields::onOff, MaxRows}),
        {ReadSettings, "ReadSettings", {}, settings},
        {WriteSettings, "WriteSettings", settings, {}},
        {ReadAlarms, "ReadAlarms", {}, alarms},
        {WriteAlarms, "WriteAlarms", alarms, {}},
        {ReadSplit, "ReadSplit", {}, split},
        {WriteSplit, "WriteSplit", split, {}},
        {WReadName,
         "WReadName",
         {channelField},
         {{3, NameFieldSize, "channel name", name}, {19, 1, "channel enabled", fields::yesNo}}},
        {WWriteName,
         "WWriteName",
         {channelField, {4, NameFieldSize, "channel name", name}, {20, 1, "channel enabled", fields::yesNo}},
         {}},
        {WReadChannel, "WReadChannel", {channelField}, wChannel},
        {WWriteChannel,
         "WWriteChannel",
         {channelField,
          {4, 1, "mode", wMode},
          {5, 2, "set temperature", setWord},
          {7, 2, "hysteresis", hysteresisWord}},
         {}},
    };
    return table;
}

} // namespace orvalis::veth
