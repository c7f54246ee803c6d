// status and set for the relay modules (VELM), with the frames of the VELM page.

#include "Commands.h"
#include "LinkChoice.h"
#include "StatusReaders.h"

#include "common/NumberFormat.h"
#include "modules/velm/VelmFrames.h"

#include <cmath>

namespace orvalis::cli {

namespace {

const char* const SetHelp = R"(usage: orvalis-cli set velm N out.K=on|off
       orvalis-cli set velm N blind.B=up|down|stop

Switches output K (1 … channels) of module N in relay mode, or moves blind B (1 … half the
channels, at most 4) of a module in a blinds mode, as the VELM page does. What the page would not
offer for the mode the module reports is refused (exit 2) before anything is sent to it.
)";

// The module's variant figures that every VELM request needs.
struct Velm {
    int number = 0;
    velm::Version version{};
    bool analog = false;
    QJsonObject module;
};

// Parses "velm N"; a usage error for another family.
std::optional<int> velmNumber(Context& context, const QString& command, const QStringList& positional, int* exit) {
    const auto module = moduleArg(context, command, positional[0], positional[1], exit);
    if (!module)
        return std::nullopt;
    if (QLatin1String(module->family->name) != QLatin1String("VELM")) {
        *exit = context.usage(command, QStringLiteral("%1 is for VELM modules only").arg(command));
        return std::nullopt;
    }
    return module->number;
}

// The version answer first, as the page's Connect: its channel count shapes every other frame.
std::optional<Velm> connect(Context& context, Exchange& exchange, int number) {
    Velm velm;
    velm.number = number;
    velm.module = moduleFields(QStringLiteral("VELM"), number);
    const auto version = askDecoded(exchange, timed(velm::versionRead(number), context), velm::decodeVersion);
    if (!version) {
        reportSilent(context, velm.module, QStringLiteral("identification"));
        return std::nullopt;
    }
    velm.version = *version;
    const velm::Variant* variant = velm::findVariant(version->variantCode);
    velm.analog = variant && QLatin1String(variant->name) == QLatin1String(velm::AnalogVariant);
    return velm;
}

// Why the VELM page would not offer this output or blind on the module as it reported itself;
// empty when it would. Relay mode has output rows only, the blind modes blind rows only (one
// blind for two channels).
QString refusalFor(const velm::Version& version, bool isOutput, int index) {
    const auto mode = velm::outputsModeOf(version.modeByte);
    if (!mode)
        return QStringLiteral("reports the unknown output mode %1").arg(version.modeByte);
    const bool relays = *mode == QLatin1String(velm::LightsMode);
    const QString inMode = QStringLiteral("is in %1 mode").arg(*mode);
    if (isOutput && !relays)
        return inMode + QStringLiteral(": its channels drive blinds, give blind.B");
    if (!isOutput && relays)
        return inMode + QStringLiteral(": it has outputs, no blinds; give out.K");
    if (isOutput && index > version.channelCount)
        return QStringLiteral("has %1 channels").arg(version.channelCount);
    if (!isOutput && index > version.channelCount / 2)
        return QStringLiteral("has %1 blinds (%2 mode)").arg(version.channelCount / 2).arg(*mode);
    return QString();
}

QJsonArray bits(uint16_t mask, int count) {
    QJsonArray array;
    for (int k = 0; k < count; ++k)
        array.append(bool(mask & (1u << k)));
    return array;
}

QString bitText(uint16_t mask, int count) {
    QString text;
    for (int k = 0; k < count; ++k)
        text += mask & (1u << k) ? u'1' : u'0';
    return text;
}

// The analog input to two decimals as the page shows it. The eight bytes come from the module as
// they are: a value too large for its hundredths stays as it is, and one that is no number at
// all (infinite, NaN) is null.
QJsonValue hundredths(double value) {
    if (!std::isfinite(value))
        return QJsonValue::Null;
    const double rounded = roundTo(value, 2);
    return std::isfinite(rounded) ? rounded : value;
}

// One status reading; false when the module did not answer.
bool readStatus(Context& context, Exchange& exchange, const Velm& velm) {
    const int channels = velm.version.channelCount;
    const auto relays =
        askDecoded(exchange, timed(velm::relayStatus(velm.number, channels, velm.analog), context),
                   [&](std::span<const uint8_t> bytes) { return velm::decodeRelayStatus(bytes, channels, velm.analog); });
    if (!relays) {
        reportSilent(context, velm.module, QStringLiteral("relay status"));
        return false;
    }
    QJsonObject fields = velm.module;
    const int shown = std::min(channels, velm::MaxRows);
    fields.insert(QStringLiteral("outputs"), bits(relays->outputs, shown));
    fields.insert(QStringLiteral("inputs"), bits(relays->inputs, shown));
    fields.insert(QStringLiteral("supply_v"), velm::volts(relays->voltageWord));
    if (relays->analog)
        fields.insert(QStringLiteral("analog_v"), hundredths(*relays->analog));
    QString text = QStringLiteral("VELM %1: out %2 in %3 %4")
                       .arg(velm.number)
                       .arg(bitText(relays->outputs, shown), bitText(relays->inputs, shown),
                            velm::voltageText(relays->voltageWord, relays->analog, QLocale::c()));
    if (velm::outputsModeOf(velm.version.modeByte) != QLatin1String(velm::LightsMode)) {
        const auto blinds =
            askDecoded(exchange, timed(velm::blindStatus(velm.number, channels), context),
                       [&](std::span<const uint8_t> bytes) { return velm::decodeBlindStatus(bytes, channels); });
        if (blinds) {
            QJsonArray positions;
            QStringList words;
            for (uint8_t position : blinds->positions) {
                const QString word = position == velm::Up     ? QStringLiteral("up")
                                     : position == velm::Down ? QStringLiteral("down")
                                                              : QStringLiteral("between");
                positions.append(word);
                words.append(word);
            }
            fields.insert(QStringLiteral("blinds"), positions);
            text += QStringLiteral(" blinds ") + words.join(u',');
        }
    }
    context.report.result(QStringLiteral("status"), fields, text);
    return true;
}

} // namespace

std::optional<StatusReading> openVelmStatus(Context& context, Exchange& exchange, int number) {
    const auto velm = connect(context, exchange, number);
    if (!velm)
        return std::nullopt;
    return [&context, &exchange, velm = *velm] { return readStatus(context, exchange, velm); };
}

int setCommand(Context& context, const QStringList& args) {
    const QString command = QStringLiteral("set");
    int exit = UsageError;
    const auto parsed = commandArgs(
        context, {"set", SetHelp, {}, {}, 3, "give velm N out.K=on|off or blind.B=up|down|stop"}, args, &exit);
    if (!parsed)
        return exit;
    const auto number = velmNumber(context, command, parsed->positional, &exit);
    if (!number)
        return exit;
    // out.K=on|off or blind.B=up|down|stop
    const QString assignment = parsed->positional[2].toLower();
    const QStringList sides = assignment.split(u'=');
    const QStringList target = sides.front().split(u'.');
    const bool isOutput = target.front() == QLatin1String("out");
    const bool isBlind = target.front() == QLatin1String("blind");
    const auto index =
        target.size() == 2 ? boundedNumber(target[1], 1, isBlind ? velm::MaxBlinds : velm::MaxRows) : std::nullopt;
    const QString value = sides.size() == 2 ? sides[1] : QString();
    const QStringList values = isOutput ? QStringList{"on", "off"} : QStringList{"up", "down", "stop"};
    if ((!isOutput && !isBlind) || !index || !values.contains(value))
        return context.usage(command, QStringLiteral("%1: give out.K=on|off or blind.B=up|down|stop").arg(assignment));

    CliLink* link = context.link();
    if (!link)
        return LinkUnavailable;
    Exchange& exchange = link->exchange();
    QJsonObject summary = moduleFields(QStringLiteral("VELM"), *number);
    summary.insert(QStringLiteral("set"), assignment);
    summary.insert(QStringLiteral("ok"), false);
    const auto velm = connect(context, exchange, *number);
    if (!velm) {
        context.report.finish(summary, QString());
        return ModuleFailed;
    }
    if (const QString refusal = refusalFor(velm->version, isOutput, *index); !refusal.isEmpty()) {
        exit = context.usage(command, QStringLiteral("module %1 %2").arg(*number).arg(refusal));
        context.report.finish(summary, QString());
        return exit;
    }
    const velm::Command move = value == QLatin1String("up")     ? velm::BlindUp
                               : value == QLatin1String("down") ? velm::BlindDown
                                                                : velm::BlindStop;
    const Request request =
        isOutput ? velm::switchOutput(*number, velm->version.channelCount, *index, value == QLatin1String("on"))
                 : velm::moveBlind(move, *number, *index);
    const Reply reply = ask(exchange, timed(request, context));
    summary.insert(QStringLiteral("ok"), reply.answered());
    if (!reply.answered())
        context.report.error(QStringLiteral("module.silent"), velm->module,
                             QStringLiteral("no answer to %1").arg(assignment));
    context.report.finish(summary,
                          reply.answered() ? QStringLiteral("VELM %1: %2").arg(*number).arg(assignment) : QString());
    return reply.answered() ? Done : ModuleFailed;
}

} // namespace orvalis::cli
