// scan and identify: the bus scan engine of the scan window, over the whole bus or one address.

#include "modules/FamilyRegistry.h"
#include "Commands.h"
#include "LinkChoice.h"

#include "common/BusScan.h"
#include "common/ScanExport.h"

#include <QJsonDocument>

namespace orvalis::cli {

namespace {

// The option names listed here are the ones scanCommand passes to commandArgs.
const char* const ScanHelp = R"(usage: orvalis-cli scan [--families A,B,...] [--first N] [--last N] [--tries N]

Asks every module number of the families (default: all) for its identification and prints a
row for each address that answered: family, number, address, identification, firmware, state
(answering, bootloader, suspected duplicate, unrecognised answer).
--timeout sets the probe timeout in ms (default: the link's).
)";

const char* const IdentifyHelp = R"(usage: orvalis-cli identify FAMILY N

Asks module N of FAMILY for its identification, as the family page does.
Exit: 0 it answered, 1 it is silent, in its bootloader or not of this family.
)";

// The row as the scan window exports it, so a script sees one shape everywhere.
QJsonObject rowFields(const ScanRow& row) {
    // Exports a one-row list and unwraps its only element, so the fields are those of the exported
    // row.
    return QJsonDocument::fromJson(scanRowsJson({row})).array().first().toObject();
}

// Tab-separated. The address is two upper-case hex digits (10 gives 0x0A), and "-" stands for an
// empty identification or firmware. A late answer adds its round trip, rounded to whole ms.
QString rowText(const ScanRow& row) {
    return QStringLiteral("%1 %2\t0x%3\t%4\t%5\t%6")
        .arg(row.family)
        .arg(row.number)
        .arg(QString::number(row.address, 16).rightJustified(2, u'0').toUpper())
        .arg(row.identification.isEmpty() ? QStringLiteral("-") : row.identification)
        .arg(row.firmware.isEmpty() ? QStringLiteral("-") : row.firmware)
        .arg(stateName(row.state) +
             (row.late ? QStringLiteral(" (late, %1 ms)").arg(qRound(row.roundTripMs)) : QString()));
}

// Runs the scan; false when the link failed (already reported).
std::optional<std::vector<ScanRow>> runScan(Context& context, const ScanOptions& options, bool reportRows) {
    CliLink* link = context.link();
    // A null link ends the scan before any request.
    if (!link)
        return std::nullopt;
    BusScan scan(link->exchange());
    bool linkFailed = false;
    // The lambdas hold locals by reference. That is sound because scan.run() returns before this
    // function does.
    QObject::connect(&scan, &BusScan::linkFailed, [&](const QString& reason) {
        linkFailed = true;
        // An empty reason falls back to the link's tcp:/serial:/hid:/d2xx: text.
        context.report.error(QStringLiteral("link.unavailable"), {},
                             reason.isEmpty() ? describe(link->chosen()) : reason);
    });
    // identify passes false and shows its single row through finish() instead.
    if (reportRows)
        QObject::connect(&scan, &BusScan::rowFound, [&](const ScanRow& row) {
            context.report.result(QStringLiteral("row"), rowFields(row), rowText(row));
        });
    // Ctrl+C is only noticed when progress is signalled, and that is when the scan is asked to
    // stop.
    QObject::connect(&scan, &BusScan::progress, [&](int, int, qint64) {
        if (context.interrupted())
            scan.stop();
    });
    std::vector<ScanRow> rows = scan.run(options);
    // Rows found before a link failure are dropped, and the caller turns the empty result into
    // LinkUnavailable (3).
    if (linkFailed)
        return std::nullopt;
    return rows;
}

} // namespace

int scanCommand(Context& context, const QStringList& args) {
    const QString command = QStringLiteral("scan");
    // When commandArgs returns nothing, the value it left in exit is returned as is.
    int exit = UsageError;
    const auto parsed = commandArgs(
        context, {"scan", ScanHelp, {}, {"--families", "--first", "--last", "--tries"}, 0, "scan takes only options"},
        args, &exit);
    if (!parsed)
        return exit;
    ScanOptions options;
    // By default every registered family is both known and scanned. known stays full even when
    // --families narrows the scan.
    options.known = registry::families();
    for (const FamilyDescriptor* family : registry::families())
        options.families.append(QLatin1String(family->name));
    if (parsed->has(QStringLiteral("--families"))) {
        options.families.clear();
        // Each comma-separated name must resolve, and the first unknown one ends with a usage
        // error that lists the names. The descriptor's own name is stored, not the text as typed.
        for (const QString& name : parsed->value(QStringLiteral("--families")).split(u',')) {
            const FamilyDescriptor* family = familyNamed(name);
            if (!family)
                return context.usage(command, QStringLiteral("unknown family %1 (%2)").arg(name, familyNames()));
            options.families.append(QLatin1String(family->name));
        }
    }
    // The three numeric options and the field each sets: --tries must be 1 to 10, --first and
    // --last 0 to 16.
    const std::pair<const char*, int*> numbers[] = {
        {"--first", &options.firstNumber}, {"--last", &options.lastNumber}, {"--tries", &options.tries}};
    for (const auto& [name, field] : numbers) {
        if (!parsed->has(QLatin1String(name)))
            continue;
        const auto value = boundedNumber(parsed->value(QLatin1String(name)), name == QLatin1String("--tries") ? 1 : 0,
                                         name == QLatin1String("--tries") ? 10 : 16);
        if (!value)
            return context.usage(command,
                                 QStringLiteral("%1 takes a number within its range").arg(QLatin1String(name)));
        *field = *value;
    }
    // The probe timeout is passed in milliseconds, with no linkTimeout conversion.
    options.probeTimeoutMs = context.timeoutMs;
    const auto rows = runScan(context, options, true);
    if (!rows)
        return LinkUnavailable;
    // found counts the rows. A run ended by Ctrl+C still exits 0, with interrupted true.
    context.report.finish({{"found", int(rows->size())}, {"interrupted", context.interrupted()}},
                          QStringLiteral("%1 module(s) found%2")
                              .arg(rows->size())
                              .arg(context.interrupted() ? QStringLiteral(" (interrupted)") : QString()));
    return Done;
}

int identifyCommand(Context& context, const QStringList& args) {
    const QString command = QStringLiteral("identify");
    int exit = UsageError;
    const auto parsed = commandArgs(context, {"identify", IdentifyHelp, {}, {}, 2, "give FAMILY N"}, args, &exit);
    if (!parsed)
        return exit;
    // When moduleArg refuses FAMILY or N, exit already holds the code to return.
    const auto target = moduleArg(context, command, parsed->positional[0], parsed->positional[1], &exit);
    if (!target)
        return exit;
    const FamilyDescriptor* family = target->family;
    const int number = target->number;

    ScanOptions options;

    options.known = registry::families();
    options.families = QStringList{QLatin1String(family->name)};
    // A one-number range asks only module N of that family.
    options.firstNumber = options.lastNumber = number;
    options.probeTimeoutMs = context.timeoutMs;
    const auto rows = runScan(context, options, false);
    if (!rows)
        return LinkUnavailable;
    const QJsonObject module = moduleFields(QLatin1String(family->name), number);
    // No row means nothing answered: module.silent, a summary of only the module fields, and exit
    // 1.
    if (rows->empty()) {
        context.report.error(QStringLiteral("module.silent"), module, QStringLiteral("no answer"));
        context.report.finish(module, QString());
        return ModuleFailed;
    }
    const ScanRow& row = rows->front();
    // A bootloader or any other state that is not Answering is reported as an error, but the row
    // is still printed as the result.
    if (row.state == ScanRow::State::Bootloader)
        context.report.error(QStringLiteral("module.bootloader"), module,
                             QStringLiteral("in its bootloader, firmware %1").arg(row.firmware));
    else if (row.state != ScanRow::State::Answering)
        context.report.error(QStringLiteral("module.unrecognised"), module,
                             QStringLiteral("%1: %2").arg(stateName(row.state), row.identification));
    context.report.finish(rowFields(row), rowText(row));
    // Only the Answering state exits 0.
    return row.state == ScanRow::State::Answering ? Done : ModuleFailed;
}

} // namespace orvalis::cli
