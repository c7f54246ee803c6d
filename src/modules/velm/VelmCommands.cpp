#include "VelmCommands.h"

#include "ChannelFrames.h"
#include "InputConfigFrames.h"
#include "OutputConfigFrames.h"
#include "VelmDialogFrames.h"
#include "VelmFrames.h"
#include "common/BigEndian.h"
#include "common/FieldReaders.h"
#include "common/NameField.h"

#include <QStringList>
#include <bit>

namespace orvalis::velm {

namespace {

using Bytes = std::span<const uint8_t>;

// Several frames are laid out after the module's channel count, which a frame on the line does not
// carry. The readers of those frames take every byte up to the checksum and tell the layouts apart
// by how many bytes the module sent: the counts below are those of each layout.
constexpr size_t NineChannelStatus = 6; // outputs 9 and 1 … 8, inputs 9 and 1 … 8, voltage
constexpr size_t AnalogStatus = 14;     // outputs, inputs, voltage, two bytes not read, analog
constexpr size_t NineChannelFlags = 29; // INV 9, INV mask, then 9 OFF, 9 BIS and 9 CP bytes
constexpr size_t OutputRecord = 5;      // mode byte, impulse time

QString numbered(int value) {
    return QString::number(value);
}

// "1 on, 2 off, …" for channels 1 … count, bit k-1 = channel k.
QString bitsText(unsigned bits, int count) {
    QStringList channels;
    for (int k = 1; k <= count; ++k)
        channels << QStringLiteral("%1 %2").arg(k).arg(bits >> (k - 1) & 1 ? QLatin1String("on")
                                                                           : QLatin1String("off"));
    return channels.join(QLatin1String(", "));
}

// The channels whose bit is set: "1 3 9", or "none".
QString setChannels(unsigned bits, int count) {
    QStringList channels;
    for (int k = 1; k <= count; ++k)
        if (bits >> (k - 1) & 1)
            channels << numbered(k);
    return channels.isEmpty() ? QStringLiteral("none") : channels.join(u' ');
}

QString voltsText(uint16_t word) {
    return QString::number(volts(word)) + QStringLiteral(" V");
}

QString variant(Bytes bytes) {
    if (const Variant* known = findVariant(bytes[0]))
        return QStringLiteral("%1 (%2)").arg(QLatin1String(known->name), QLatin1String(known->moduleType));
    return QStringLiteral("unknown variant %1").arg(bytes[0]);
}

// Names indexed by a byte's code: "code 7" for a code past them.
template <size_t N> QString named(uint8_t code, const char* const (&names)[N]) {
    return code < N ? QString::fromLatin1(names[code]) : QStringLiteral("code %1").arg(code);
}

// By the output mode byte: RelayOutputs, BlindsOneSwitch, BlindsTwoSwitches.
const char* const modeNames[] = {"relay outputs", "blinds, one switch", "blinds, two switches"};

QString outputMode(Bytes bytes) {
    return named(bytes[0], modeNames);
}

QString nameField(Bytes bytes) {
    return QLatin1Char('"') + decodeNameField(bytes) + QLatin1Char('"');
}

// The mask of one channel: one byte up to 8 channels, high byte (channel 9) and low byte from 9.
QString maskedChannel(Bytes bytes) {
    if (bytes.empty())
        return fields::hex(bytes);
    const unsigned mask = bytes.size() >= 2 ? unsigned((bytes[0] & 1) << 8 | bytes[1]) : bytes[0];
    if (std::popcount(mask) != 1)
        return QStringLiteral("channels %1").arg(setChannels(mask, 9));
    return QStringLiteral("channel %1").arg(std::countr_zero(mask) + 1);
}

// What the page repaints from an Output on or off answer: the output bits of the relay status.
QString switchedOutputs(Bytes bytes) {
    if (bytes.empty())
        return fields::hex(bytes);
    if (bytes.size() == NineChannelStatus)
        return bitsText(unsigned((bytes[0] & 1) << 8 | bytes[1]), 9);
    return bitsText(bytes[0], 8);
}

QString relayStatus(Bytes bytes) {
    if (bytes.size() == NineChannelStatus)
        return QStringLiteral("outputs %1; inputs %2; supply %3")
            .arg(bitsText(unsigned((bytes[0] & 1) << 8 | bytes[1]), 9),
                 bitsText(unsigned((bytes[2] & 1) << 8 | bytes[3]), 9), voltsText(readWord(bytes, 4)));
    if (bytes.size() < 4)
        return fields::hex(bytes);
    QString text = QStringLiteral("outputs %1; inputs %2; supply %3")
                       .arg(bitsText(bytes[0], 8), bitsText(bytes[1], 8), voltsText(readWord(bytes, 2)));
    if (bytes.size() >= AnalogStatus) {
        // The one value on the wire that comes least significant byte first.
        uint64_t bits = 0;
        for (size_t i = AnalogStatus; i > AnalogStatus - 8; --i)
            bits = bits << 8 | bytes[i - 1];
        text += QStringLiteral("; bytes 7 and 8 not read; analog input %1 V")
                    .arg(QString::number(std::bit_cast<double>(bits), 'f', 2));
    }
    return text;
}

// By the position code: NoPicture, Up, Down.
const char* const positionNames[] = {"no picture", "up", "down"};

// Two, three or four blind positions, then the voltage word.
QString blindStatus(Bytes bytes) {
    if (bytes.size() < 4)
        return fields::hex(bytes);
    const size_t blinds = std::min<size_t>(bytes.size() - 2, MaxBlinds);
    QStringList parts;
    for (size_t b = 0; b < blinds; ++b)
        parts << QStringLiteral("blind %1 %2").arg(b + 1).arg(named(bytes[b], positionNames));
    parts << QStringLiteral("supply %1").arg(voltsText(readWord(bytes, blinds)));
    return parts.join(QLatin1String("; "));
}

QString milliseconds(Bytes bytes) {
    return fields::number(bytes) + QStringLiteral(" ms");
}

// The down times of blinds 1 … K, then their up times: K follows from the frame's length.
QString writtenBlindTimes(Bytes bytes) {
    const size_t blinds = bytes.size() / 8;
    if (blinds == 0)
        return fields::hex(bytes);
    QStringList parts;
    for (size_t b = 0; b < blinds; ++b)
        parts << QStringLiteral("blind %1 down %2 ms, up %3 ms")
                     .arg(b + 1)
                     .arg(readUint32(bytes, 4 * b))
                     .arg(readUint32(bytes, 4 * (blinds + b)));
    return parts.join(QLatin1String("; "));
}

// By the action code: NoAction, Toggle, SwitchOn, SwitchOff, FollowNC, FollowNO.
const char* const actionNames[] = {"none", "toggle", "switch on", "switch off", "follow NC", "follow NO"};

QString actionName(int code) {
    return named(uint8_t(code), actionNames);
}

// The page keeps three bits of the input's own output and two of the others; a frame does not say
// which output is the input's own, so a code that reads differently shows both readings.
QString readAction(Bytes bytes) {
    const int own = bytes[0] & 7;
    const int other = bytes[0] & 3;
    if (own == other)
        return actionName(own);
    return QStringLiteral("%1 on the input's own output, %2 on the others").arg(actionName(own), actionName(other));
}

QString writtenAction(Bytes bytes) {
    return bytes[0] == 0xFF ? QStringLiteral("no selection") : actionName(bytes[0]);
}

// One flag byte per input from `at` on, its bit 0 the flag.
unsigned flagColumn(Bytes bytes, size_t at, size_t inputs) {
    unsigned bits = 0;
    for (size_t i = 0; i < inputs && at + i < bytes.size(); ++i)
        bits |= unsigned(bytes[at + i] & 1) << i;
    return bits;
}

// Both forms: with nine inputs input 9's INV byte comes before the INV mask of inputs 1 … 8; then
// the OFF, BIS and CP bytes, `inputs` of each.
QString inputFlags(Bytes bytes, bool nine, size_t inputs) {
    const size_t start = nine ? 2 : 1;
    const unsigned inverted = bytes[start - 1] | (nine ? unsigned(bytes[0] & 1) << 8 : 0u);
    return QStringLiteral("inverted %1; all off %2; bistable %3; copy %4")
        .arg(setChannels(inverted, MaxRows), setChannels(flagColumn(bytes, start, inputs), MaxRows),
             setChannels(flagColumn(bytes, start + inputs, inputs), MaxRows),
             setChannels(flagColumn(bytes, start + 2 * inputs, inputs), MaxRows));
}

// The read form keeps fixed places: eight of each flag up to 8 channels, nine with 9 channels.
QString readInputFlags(Bytes bytes) {
    if (bytes.empty())
        return fields::hex(bytes);
    const bool nine = bytes.size() >= NineChannelFlags;
    return inputFlags(bytes, nine, nine ? 9 : 8);
}

// The write form is packed to the inputs present: the frame's length tells how many.
QString writtenInputFlags(Bytes bytes) {
    if (bytes.empty())
        return fields::hex(bytes);
    const bool nine = bytes.size() == NineChannelFlags;
    return inputFlags(bytes, nine, (bytes.size() - (nine ? 2 : 1)) / 3);
}

// Five bytes per output, then the memory and react-off masks: two bytes for 4, 6 or 8 outputs,
// four for 9 (output 9's byte before each mask).
QString outputConfig(Bytes bytes) {
    if (bytes.size() < OutputRecord + 2)
        return fields::hex(bytes);
    const size_t outputs = bytes.size() >= OutputRecord * MaxRows + 4 ? MaxRows : (bytes.size() - 2) / OutputRecord;
    QStringList parts;
    for (size_t k = 0; k < outputs; ++k) {
        const size_t at = OutputRecord * k;
        parts << QStringLiteral("output %1 %2, impulse time %3")
                     .arg(k + 1)
                     .arg(bytes[at] != 0 ? QLatin1String("impulse") : QLatin1String("standard"))
                     .arg(readInt32(bytes, at + 1));
    }
    const size_t masks = OutputRecord * outputs;
    const bool nine = outputs == MaxRows;
    const unsigned memory = bytes[nine ? masks + 1 : masks] | (nine ? unsigned(bytes[masks] & 1) << 8 : 0u);
    const unsigned reactOff = bytes[nine ? masks + 3 : masks + 1] | (nine ? unsigned(bytes[masks + 2] & 1) << 8 : 0u);
    parts << QStringLiteral("memory %1").arg(setChannels(memory, int(outputs)))
          << QStringLiteral("react off %1").arg(setChannels(reactOff, int(outputs)));
    return parts.join(QLatin1String("; "));
}

// The input SMS commands number inputs from 0.
QString zeroBasedInput(Bytes bytes) {
    return numbered(bytes[0] + 1);
}

const FieldMeaning OutputModeField{3, 1, "output mode", outputMode};
const FieldMeaning ChannelField{3, 1, "channel", fields::number};
const FieldMeaning BlindField{3, 1, "blind", fields::number};
const FieldMeaning SmsFlags[] = {{3, 1, "inputs sending their ON text", fields::channelBits},
                                 {4, 1, "inputs sending their OFF text", fields::channelBits}};
const FieldMeaning AnalogParams[] = {{3, 4, "AIN parameter", fields::signedNumber},
                                     {7, 4, "AIN timer", fields::signedNumber}};
const FieldMeaning InputSmsInput{3, 1, "input", zeroBasedInput};
const FieldMeaning OutputConfigRecord{3, 0, "output configuration", outputConfig};

template <size_t N> std::vector<FieldMeaning> all(const FieldMeaning (&fields)[N]) {
    return {std::begin(fields), std::end(fields)};
}

const char* const readRowNames[] = {"ReadInputRow1", "ReadInputRow2", "ReadInputRow3", "ReadInputRow4",
                                    "ReadInputRow5", "ReadInputRow6", "ReadInputRow7", "ReadInputRow8"};
const char* const writeRowNames[] = {"WriteInputRow1", "WriteInputRow2", "WriteInputRow3", "WriteInputRow4",
                                     "WriteInputRow5", "WriteInputRow6", "WriteInputRow7", "WriteInputRow8"};

// A row read answers the codes of outputs 1 … N at fixed places; a write carries them packed, which
// for the modules' channel counts is the same outputs 1 … N.
void addInputRows(std::vector<CommandMeaning>& table) {
    const FieldMeaning read{3, 1, "output %1 action", readAction, 0};
    const FieldMeaning written{3, 1, "output %1 action", writtenAction, 0};
    for (int input = 1; input <= 8; ++input) {
        table.push_back({uint8_t(ReadInputRow1 + input - 1), readRowNames[input - 1], {}, {read}});
        table.push_back({uint8_t(WriteInputRow1 + input - 1), writeRowNames[input - 1], {written}, {}});
    }
    table.push_back({ReadInputRow9, "ReadInputRow9", {}, {read}});
    table.push_back({WriteInputRow9, "WriteInputRow9", {written}, {}});
}

std::vector<CommandMeaning> buildTable() {
    std::vector<CommandMeaning> table{
        // Main page.
        {VersionRead,
         "VersionRead",
         {},
         {{3, 2, "firmware", fields::firmware},
          {5, 1, "channels", fields::number},
          {6, 1, "variant", variant},
          {7, 1, "output mode", outputMode}}},
        {ReadChannelName, "ReadChannelName", {ChannelField}, {{3, NameFieldSize, "channel name", nameField}}},
        {RelayStatus, "RelayStatus", {}, {{3, 0, "relay status", relayStatus}}},
        {OutputOn, "OutputOn", {{3, 0, "output", maskedChannel}}, {{3, 0, "outputs", switchedOutputs}}},
        {OutputOff, "OutputOff", {{3, 0, "output", maskedChannel}}, {{3, 0, "outputs", switchedOutputs}}},
        {BlindStatus, "BlindStatus", {}, {{3, 0, "blind status", blindStatus}}},
        {BlindUp, "BlindUp", {BlindField}, {}},
        {BlindDown, "BlindDown", {BlindField}, {}},
        {BlindStop, "BlindStop", {BlindField}, {}},
        // Channel page and new channel page.
        {ReadMode, "ReadMode", {}, {OutputModeField}},
        {WriteMode, "WriteMode", {OutputModeField}, {}},
        {WriteChannelName, "WriteChannelName", {ChannelField, {4, NameFieldSize, "channel name", nameField}}, {}},
        {ReadBlindTimes,
         "ReadBlindTimes",
         {},
         {{3, 4, "blind %1 down time", milliseconds, MaxBlinds},
          {3 + 4 * MaxBlinds, 4, "blind %1 up time", milliseconds, MaxBlinds}}},
        {WriteBlindTimes, "WriteBlindTimes", {{3, 0, "blind times", writtenBlindTimes}}, {}},
        // Output and input configuration.
        {ReadOutputConfig, "ReadOutputConfig", {}, {OutputConfigRecord}},
        {WriteOutputConfig, "WriteOutputConfig", {OutputConfigRecord}, {}},
        {ReadSmsFlags, "ReadSmsFlags", {}, all(SmsFlags)},
        {WriteSmsFlags, "WriteSmsFlags", all(SmsFlags), {}},
        {ReadInputFlags, "ReadInputFlags", {}, {{3, 0, "input flags", readInputFlags}}},
        {WriteInputFlags, "WriteInputFlags", {{3, 0, "input flags", writtenInputFlags}}, {}},
        // Input SMS and analog parameter dialogs.
        {ReadInputSms,
         "ReadInputSms",
         {InputSmsInput},
         {{3, SmsTextSize, "ON text", fields::textToZero},
          {3 + SmsTextSize, SmsTextSize, "OFF text", fields::textToZero}}},
        {WriteInputSms,
         "WriteInputSms",
         {InputSmsInput,
          {4, SmsTextSize, "ON text", fields::textToZero},
          {4 + SmsTextSize, SmsTextSize, "OFF text", fields::textToZero}},
         {}},
        {ReadAnalogParams, "ReadAnalogParams", {}, all(AnalogParams)},
        {WriteAnalogParams, "WriteAnalogParams", all(AnalogParams), {}},
    };
    addInputRows(table);
    return table;
}

} // namespace

std::span<const CommandMeaning> commands() {
    static const std::vector<CommandMeaning> table = buildTable();
    return table;
}

} // namespace orvalis::velm
