// status and set for the relay modules (VELM), with the frames of the VELM page.

#include "Commands.h"
#include "LinkChoice.h"
#include "Requests.h"

#include "modules/velm/VelmFrames.h"


namespace orvalis::cli {

namespace {

// Passed to commandArgs as the help for "set"; the refusals it describes come from refusalFor.
const char* const SetHelp = R"(usage: orvalis-cli set velm N out.K=on|off
       orvalis-cli set velm N blind.B=up|down|stop

Switches output K (1 … channels) of module N in relay mode, or moves blind B (1 … half the
channels, at most 4) of a module in a blinds mode, as the VELM page does. What the page would not
offer for the mode the module reports is refused (exit 2) before anything is sent to it.
)";

// The module's variant figures that every VELM request needs.
struct Velm {
    int number = 0;
    // The whole decoded version answer: refusalFor reads its mode byte and channel count, and
    // switchOutput needs that channel count.
    velm::Version version{};
    // True only when the version's variant code is found and its variant is named AnalogVariant;
    // an unknown code leaves it false.
    bool analog = false;
    // The family and number fields that silent and error reports attach to.
    QJsonObject module;
};

// Parses "velm N"; a usage error for another family.
std::optional<int> velmNumber(Context& context, const QString& command, const QStringList& positional, int* exit) {
    // moduleArg reports its own usage errors through *exit, so an empty result here needs no
    // further report.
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
    // Every run asks the version first, before any switching frame is built, because the channel
    // count shapes those frames.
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
    // A mode byte outputsModeOf does not know is refused outright, whatever the target is.
    const auto mode = velm::outputsModeOf(version.modeByte);
    if (!mode)
        return QStringLiteral("reports the unknown output mode %1").arg(version.modeByte);
    // LightsMode alone counts as relay mode; every other known mode is treated as a blinds mode.
    const bool relays = *mode == QLatin1String(velm::LightsMode);
    const QString inMode = QStringLiteral("is in %1 mode").arg(*mode);
    // The mode checks come before the index checks, so a wrong kind of target is refused by naming
    // the mode rather than the count.
    if (isOutput && !relays)
        return inMode + QStringLiteral(": its channels drive blinds, give blind.B");
    if (!isOutput && relays)
        return inMode + QStringLiteral(": it has outputs, no blinds; give out.K");
    if (isOutput && index > version.channelCount)
        return QStringLiteral("has %1 channels").arg(version.channelCount);
    // One blind takes two channels, and integer division rounds down: with 8 channels blind.5 is
    // refused as "has 4 blinds", and with 5 channels only 2 blinds are allowed.
    if (!isOutput && index > version.channelCount / 2)
        return QStringLiteral("has %1 blinds (%2 mode)").arg(version.channelCount / 2).arg(*mode);
    // An empty string means the page would offer this target.
    return QString();
}

} // namespace

int setCommand(Context& context, const QStringList& args) {
    const QString command = QStringLiteral("set");
    // UsageError is the exit code until a helper replaces it through the pointer.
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
    // "out.3=on" splits into ["out.3","on"] and then ["out","3"]; a second '=' gives three sides,
    // which leaves the value empty and leads to a usage error.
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

    // All syntax errors are reported before this point, so bad arguments never open a link.
    CliLink* link = context.link();
    if (!link)
        return LinkUnavailable;
    Exchange& exchange = link->exchange();
    QJsonObject summary = moduleFields(QStringLiteral("VELM"), *number);
    summary.insert(QStringLiteral("set"), assignment);
    // "ok" starts out false, so every finish before an answer arrives reports a failure.
    summary.insert(QStringLiteral("ok"), false);
    const auto velm = connect(context, exchange, *number);
    if (!velm) {
        context.report.finish(summary, QString());
        return ModuleFailed;
    }
    // A refusal exits with the usage code after the version read, but before any switching frame
    // is sent.
    if (const QString refusal = refusalFor(velm->version, isOutput, *index); !refusal.isEmpty()) {
        exit = context.usage(command, QStringLiteral("module %1 %2").arg(*number).arg(refusal));
        context.report.finish(summary, QString());
        return exit;
    }
    // Worked out for outputs too, but only moveBlind uses it.
    const velm::Command move = value == QLatin1String("up")     ? velm::BlindUp
                               : value == QLatin1String("down") ? velm::BlindDown
                                                                : velm::BlindStop;
    const Request request =
        isOutput ? velm::switchOutput(*number, velm->version.channelCount, *index, value == QLatin1String("on"))
                 : velm::moveBlind(move, *number, *index);
    // A single request with no retry; silence is reported as module.silent and ends with
    // ModuleFailed.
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
