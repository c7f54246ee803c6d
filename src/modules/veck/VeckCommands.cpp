#include "VeckCommands.h"

#include "VeckFrames.h"
#include "common/FieldReaders.h"
#include "common/NameField.h"

#include <QLocale>
#include <vector>

namespace orvalis::veck {

namespace {

using Bytes = std::span<const uint8_t>;

QString model(Bytes bytes) {
    if (bytes.empty())
        return {};
    const Model* found = findModel(bytes[0]);
    if (!found)
        return fields::decimal(bytes);
    return QStringLiteral("%1, %2 add-on").arg(QLatin1String(found->name), QLatin1String(found->moduleType));
}

// The offset list's position: -1.0 … +1.0 °C in steps of 0.1.
QString offset(Bytes bytes) {
    if (bytes.empty())
        return {};
    if (bytes[0] >= OffsetCount)
        return QStringLiteral("none (%1)").arg(bytes[0]);
    return offsetList(QLocale::c()).at(bytes[0]) + QStringLiteral("°C");
}

// Requests carry channel index 0 …; the pages number channels from 1.
const FieldMeaning channelField{3, 1, "channel index", fields::decimal};

// N sensors: their temperature words from byte 3, then their presence flags.
CommandMeaning status(int channels) {
    return {ReadStatus,
            "ReadStatus",
            {},
            {{3, 2, "channel %1 temperature", fields::temperatureWord, channels},
             {3 + 2 * channels, 1, "channel %1 sensor present", fields::yesNo, channels}}};
}

// A status entry for each channel count the page decodes, after the other commands.
std::vector<CommandMeaning> withStatusLayouts(std::vector<CommandMeaning> table) {
    for (int channels = 1; channels <= MaxRows; ++channels)
        if (hasStatusLayout(channels))
            table.push_back(status(channels));
    return table;
}

} // namespace

std::span<const CommandMeaning> commandTable() {
    static const std::vector<CommandMeaning> table = withStatusLayouts({
        {Identify,
         "Identify",
         {},
         {{3, 2, "firmware", fields::firmware}, {5, 1, "channel count", fields::decimal}, {6, 1, "model", model}}},
        // The main page reads the name alone, the settings page the whole record.
        {ReadRecord,
         "ReadRecord",
         {channelField},
         {{3, NameFieldSize, "channel name", fields::textToZero},
          {19, 1, "channel enabled", fields::yesNo},
          {20, 1, "temperature offset", offset}}},
        {WriteRecord,
         "WriteRecord",
         {channelField,
          {4, NameFieldSize, "channel name", fields::textToZero},
          {20, 1, "channel enabled", fields::yesNo},
          {21, 1, "temperature offset", offset}},
         {}},
    });
    return table;
}

} // namespace orvalis::veck
