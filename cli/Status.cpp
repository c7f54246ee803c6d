// status FAMILY N [--watch MS]: the family opens the module, then its reading runs once or every
// MS milliseconds until Ctrl+C.

#include "Commands.h"
#include "LinkChoice.h"
#include "StatusReaders.h"

#include <cstring>

namespace orvalis::cli {

namespace {

const char* const StatusHelp = R"(usage: orvalis-cli status FAMILY N [--watch MS]

Reads what module N's page shows live:
  VELM  outputs, inputs, supply voltage (analog input, blind positions)
  VETH  per channel: temperature, set temperature, output
  VECK  per channel: temperature
  VEAS  supply and battery voltage, temperature
  VEDN  channel names (N is 0)
  VEWP  each sensor's temperature and humidity (N is 0)
  VEXC  energy price and switching settings (N is 0)
--watch repeats every MS milliseconds until Ctrl+C.
)";

constexpr int WatchSliceMs = 100;

struct Opener {
    const char* family;
    StatusOpener open;
};

constexpr Opener Openers[] = {
    {"VELM", openVelmStatus}, {"VETH", openVethStatus}, {"VECK", openVeckStatus}, {"VEAS", openVeasStatus},
    {"VEDN", openVednStatus}, {"VEWP", openVewpStatus}, {"VEXC", openVexcStatus},
};

} // namespace

StatusOpener statusOpener(const char* family) {
    for (const Opener& opener : Openers)
        if (std::strcmp(opener.family, family) == 0)
            return opener.open;
    return nullptr;
}

int linkTimeout(const QString& linkSource, int ms) {
    // COM and D2XX count a request's timeout in polls of one tick (a page's 100 waits 1 s);
    // TCP counts milliseconds.
    if (linkSource == QLatin1String("COM") || linkSource == QLatin1String("D2XX"))
        return (ms + Exchange::TickMs - 1) / Exchange::TickMs;
    return ms;
}

Request timed(Request request, const Context& context) {
    if (context.timeoutMs > 0)
        request.timeout = linkTimeout(context.linkSource, context.timeoutMs);
    return request;
}

void reportSilent(Context& context, const QJsonObject& module, const QString& what) {
    context.report.error(QStringLiteral("module.silent"), module, QStringLiteral("no %1 answer").arg(what));
}

int statusCommand(Context& context, const QStringList& args) {
    const QString command = QStringLiteral("status");
    int exit = UsageError;
    const auto parsed = commandArgs(context, {"status", StatusHelp, {}, {"--watch"}, 2, "give FAMILY N"}, args, &exit);
    if (!parsed)
        return exit;
    const auto target = moduleArg(context, command, parsed->positional[0], parsed->positional[1], &exit);
    if (!target)
        return exit;
    const StatusOpener open = statusOpener(target->family->name);
    if (!open)
        return unknownFamilyUsage(context, command, parsed->positional[0]);
    std::optional<int> watchMs;
    if (parsed->has(QStringLiteral("--watch"))) {
        watchMs = boundedNumber(parsed->value(QStringLiteral("--watch")), 100, 3600 * 1000);
        if (!watchMs)
            return context.usage(command, QStringLiteral("--watch takes 100 … 3600000 ms"));
    }
    CliLink* link = context.link();
    if (!link)
        return LinkUnavailable;
    Exchange& exchange = link->exchange();
    const auto reading = open(context, exchange, target->number);
    int readings = 0;
    bool ok = reading.has_value();
    while (ok) {
        ok = (*reading)();
        readings += ok ? 1 : 0;
        if (!watchMs)
            break;
        // In slices, so that Ctrl+C ends a long pause at once.
        for (int waited = 0; waited < *watchMs && !context.interrupted(); waited += WatchSliceMs)
            exchange.Delayms(std::min(WatchSliceMs, *watchMs - waited));
        if (context.interrupted())
            break;
    }
    QJsonObject summary = moduleFields(QLatin1String(target->family->name), target->number);
    summary.insert(QStringLiteral("readings"), readings);
    summary.insert(QStringLiteral("ok"), ok);
    summary.insert(QStringLiteral("interrupted"), context.interrupted());
    context.report.finish(summary, QString());
    return ok ? Done : ModuleFailed;
}

} // namespace orvalis::cli
