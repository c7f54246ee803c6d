// status FAMILY N [--watch MS]: the family opens the module as its page's Connect does, then its
// reading runs once or every MS milliseconds until Ctrl+C.

#include "Commands.h"
#include "LinkChoice.h"
#include "Requests.h"

#include "modules/FamilyRegistry.h"

namespace orvalis::cli {

namespace {

// The longest single pause of --watch, so Ctrl+C is seen within one slice.
constexpr int WatchSliceMs = 100;

// The help lists what each family's status reading gives, as its descriptor says.
const char* statusHelp() {
    // Built on the first call and kept in a static, so the returned pointer stays valid for the
    // rest of the run.
    static const QByteArray text = [] {
        QString help = QStringLiteral("usage: orvalis-cli status FAMILY N [--watch MS]\n\nReads what module N's page "
                                      "shows live:\n");
        for (const FamilyDescriptor* family : registry::families()) {
            // Families with no openStatus are left out of the help, and statusCommand also refuses
            // them as unknown.
            if (!family->openStatus)
                continue;
            help += QStringLiteral("  %1  %2%3\n")
                        .arg(QLatin1String(family->name), QString::fromUtf8(family->statusSummary))
                        .arg(family->maxNumber == 0 ? QStringLiteral(" (N is 0)") : QString());
        }
        help += QStringLiteral("--watch repeats every MS milliseconds until Ctrl+C.\n");
        return help.toUtf8();
    }();
    return text.constData();
}

} // namespace

int linkTimeout(const QString& linkSource, int ms) {
    // COM and D2XX count a request's timeout in polls of one tick (a page's 100 waits 1 s);
    // TCP counts milliseconds.
    if (linkSource == QLatin1String("COM") || linkSource == QLatin1String("D2XX"))
        return (ms + Exchange::TickMs - 1) / Exchange::TickMs;
    return ms;
}

Request timed(Request request, const Context& context) {
    // A timeout of zero or less keeps the request's own timeout.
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
    const auto parsed =
        commandArgs(context, {"status", statusHelp(), {}, {"--watch"}, 2, "give FAMILY N"}, args, &exit);
    if (!parsed)
        return exit;
    const auto target = moduleArg(context, command, parsed->positional[0], parsed->positional[1], &exit);
    if (!target)
        return exit;
    const FamilyDescriptor& family = *target->family;
    if (!family.openStatus)
        return unknownFamilyUsage(context, command, parsed->positional[0]);
    std::optional<int> watchMs;
    if (parsed->has(QStringLiteral("--watch"))) {
        // --watch must be from 100 ms to one hour.
        watchMs = boundedNumber(parsed->value(QStringLiteral("--watch")), 100, 3600 * 1000);
        if (!watchMs)
            return context.usage(command, QStringLiteral("--watch takes 100 … 3600000 ms"));
    }
    CliLink* link = context.link();
    if (!link)
        return LinkUnavailable;
    Exchange& exchange = link->exchange();
    exchange.setAsker(QLatin1String(family.name));
    const QJsonObject module = moduleFields(QLatin1String(family.name), target->number);
    StatusOptions options;
    // 0 when no --timeout was given, otherwise the value converted to the link's units.
    options.timeout = context.timeoutMs > 0 ? linkTimeout(context.linkSource, context.timeoutMs) : 0;
    const StatusOpening opening = family.openStatus(exchange, target->number, options);
    // A silent or unrecognised opening skips the reading loop entirely and ends with exit 1.
    bool ok = opening.silent.isEmpty() && opening.unrecognised.isEmpty();
    if (!opening.silent.isEmpty())
        reportSilent(context, module, opening.silent);
    else if (!opening.unrecognised.isEmpty())
        context.report.error(QStringLiteral("module.unrecognised"), module, opening.unrecognised);
    int readings = 0;
    // Without --watch the loop reads once. With it, the loop repeats until a reading is silent or
    // Ctrl+C is pressed.
    while (ok) {
        const StatusReading reading = opening.read();
        ok = reading.silent.isEmpty();
        if (!ok) {
            reportSilent(context, module, reading.silent);
            break;
        }
        ++readings;
        // Reading fields are laid over the module fields, so a reading field named family or
        // number would replace the module's.
        QJsonObject fields = module;
        for (auto it = reading.fields.begin(); it != reading.fields.end(); ++it)
            fields.insert(it.key(), it.value());
        context.report.result(QStringLiteral("status"), fields, reading.text);
        if (!watchMs)
            break;
        // In slices, so that Ctrl+C ends a long pause at once.
        for (int waited = 0; waited < *watchMs && !context.interrupted(); waited += WatchSliceMs)
            exchange.Delayms(std::min(WatchSliceMs, *watchMs - waited));
        // Stopping here leaves ok true, so a watch ended by Ctrl+C exits 0.
        if (context.interrupted())
            break;
    }
    QJsonObject summary = module;
    summary.insert(QStringLiteral("readings"), readings);
    summary.insert(QStringLiteral("ok"), ok);
    summary.insert(QStringLiteral("interrupted"), context.interrupted());
    context.report.finish(summary, QString());
    // Exit 1 only when the opening or some reading was silent, or the opening was unrecognised.
    return ok ? Done : ModuleFailed;
}

} // namespace orvalis::cli
