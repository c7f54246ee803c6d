// fw check: the reader's verdict on a HEX file and its address map, without any link.

#include "Commands.h"
#include "HexMap.h"

#include <QFile>
#include <QFileInfo>

namespace orvalis::cli {

namespace {

const char* const Help = R"(usage: orvalis-cli fw check FILE [--usb]

Reads FILE as the firmware pages read it before programming and reports every line it refuses,
then the address map of a good image: ranges, gaps and record sizes. No link is used.
  --usb   check against the 64-byte USB report instead of the serial/TCP frame
Exit: 0 the file would be sent, 1 it would not.
)";

// The value is padded to eight upper-case hex digits, so 255 gives "0x000000FF".
QString hex32(uint32_t value) {
    return QStringLiteral("0x") + QString::number(value, 16).rightJustified(8, u'0').toUpper();
}

int reportProblems(Context& context, const QString& path, const std::vector<HexProblem>& problems) {
    // Each problem becomes its own hex.invalid error with its line, followed by one summary with
    // valid false. ModuleFailed is the exit 1 the help promises.
    for (const HexProblem& problem : problems)
        context.report.error(QStringLiteral("hex.invalid"), {{"file", path}, {"line", problem.line}},
                             describe(problem, false));
    context.report.finish(
        {{"file", path}, {"valid", false}, {"problems", int(problems.size())}},
        QStringLiteral("%1: %2 problem(s); the file would not be sent").arg(path).arg(problems.size()));
    return ModuleFailed;
}

} // namespace

int firmwareCheckCommand(Context& context, const QStringList& args) {
    int exit = UsageError;
    // The only option is the --usb flag; there are no valued options, and exactly one positional
    // FILE is required.
    const auto parsed = commandArgs(context, {"fw check", Help, {"--usb"}, {}, 1, "give one HEX file"}, args, &exit);
    if (!parsed)
        return exit;
    const QString path = parsed->positional.front();
    const HexCarrier carrier = parsed->has(QStringLiteral("--usb")) ? HexCarrier::UsbReport : HexCarrier::Frame;

    // The reader's own checks of the file (missing, unreadable, too large) come first.
    const HexReadResult read = readIntelHexFile(path, carrier);
    // These two are reported alone, because there is no file text to scan again for line problems.
    if (read.problem.kind == HexProblem::Kind::CannotRead || read.problem.kind == HexProblem::Kind::TooLarge)
        return reportProblems(context, path, {read.problem});
    // The reader returns a single problem, so the raw bytes are read again and hexProblems lists
    // every line that is refused.
    if (!read.ok()) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return reportProblems(context, path, hexProblems(file.readAll(), carrier));
    }

    const AddressMap map = addressMap(read.image);
    QJsonArray ranges;
    QJsonArray gaps;
    QStringList lines{
        QStringLiteral("%1: valid, %2 data records, %3 bytes").arg(path).arg(read.image.records.size()).arg(map.bytes)};
    for (size_t i = 0; i < map.ranges.size(); ++i) {
        const AddressRange& range = map.ranges[i];
        // Ranges are half-open [start, end), so end - 1 is printed as the last byte. A range from
        // 0x0 to 0x100 shows 0x00000000 … 0x000000FF, 256 bytes.
        ranges.append(QJsonObject{
            {"start", hex32(range.start)}, {"end", hex32(range.end - 1)}, {"bytes", qint64(range.end - range.start)}});
        lines.append(QStringLiteral("  range %1 … %2  %3 bytes")
                         .arg(hex32(range.start), hex32(range.end - 1))
                         .arg(range.end - range.start));
        // Gaps are only computed between neighbouring ranges, so n ranges give n - 1 gaps. A range
        // ending at 0x100 followed by one starting at 0x200 gives the gap 0x00000100 … 0x000001FF,
        // 256 bytes.
        if (i + 1 < map.ranges.size()) {
            const uint32_t gapEnd = map.ranges[i + 1].start;
            gaps.append(QJsonObject{
                {"start", hex32(range.end)}, {"end", hex32(gapEnd - 1)}, {"bytes", qint64(gapEnd - range.end)}});
            lines.append(QStringLiteral("  gap   %1 … %2  %3 bytes")
                             .arg(hex32(range.end), hex32(gapEnd - 1))
                             .arg(gapEnd - range.end));
        }
    }
    QJsonObject sizes;
    QStringList sizeText;
    // recordSizes maps a record length to how many records have it. In JSON the length is the key
    // as text, e.g. {"16": 40}, and in text it reads "40 × 16 bytes".
    for (const auto& [bytes, count] : map.recordSizes) {
        sizes.insert(QString::number(bytes), count);
        sizeText.append(QStringLiteral("%1 × %2 bytes").arg(count).arg(bytes));
    }
    lines.append(QStringLiteral("  records: ") + sizeText.join(QLatin1String(", ")));
    context.report.finish({{"file", path},
                           {"valid", true},
                           {"records", int(read.image.records.size())},
                           {"bytes", qint64(map.bytes)},
                           {"ranges", ranges},
                           {"gaps", gaps},
                           {"record_sizes", sizes}},
                          lines.join(u'\n'));
    return Done;
}

} // namespace orvalis::cli
