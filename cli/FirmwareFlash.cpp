// fw flash: one HEX image into modules of one family on one bus, one after another, with the
// firmware run the windows use. A module that fails is left as the firmware page would leave it
// (in its bootloader, ready to be programmed again) and named in the summary.

#include "Commands.h"
#include "FlashState.h"
#include "LinkChoice.h"

#include "common/Command.h"
#include "firmware/FirmwareRun.h"

#include <QCryptographicHash>
#include <QFile>

namespace orvalis::cli {

namespace {

const char* const Help = R"(usage: orvalis-cli fw flash FAMILY N[,M,...] FILE [--continue-on-error] [--resume STATE]

Checks FILE, then for each module in turn: bootloader, erase, programming, back to the
application. Nothing is sent when the file fails its check.
  --continue-on-error  go on with the next module after one fails (default: stop)
  --resume STATE       STATE is the saved output of an earlier run with --format json or jsonl:
                       only the modules it lists as failed are flashed again
Exit: 0 every module done, 1 at least one failed (or the file was refused), 2 usage, 3 no link.
)";

// One run's request. numbers keeps command-line order without repeats and may be narrowed by
// --resume. sha256 is taken over the file's raw bytes and stays empty if the file cannot be
// opened.
struct Job {
    const FamilyDescriptor* family = nullptr;
    QList<int> numbers;
    QString file;
    QString sha256;
    bool continueOnError = false;
};

enum class Result { Ok, Failed };

// Overall progress over all modules of the run; it only ever grows.
class Progress {
public:
    Progress(Report& report, int modules) : report_(report), modules_(modules) {}
    void at(const QJsonObject& module, int index, int modulePercent) {
        // overall is this module's share of the whole run. With 4 modules, index 1 at 50% gives
        // (100 + 50) / 4 = 37.
        const int overall = (index * 100 + modulePercent) / modules_;
        // An event goes out only when the overall or the module percent grows. The text line goes
        // out only when the module percent enters a new tenth, so text output is sparse while JSON
        // gets every step.
        if (overall <= overall_ && modulePercent <= modulePercent_)
            return;
        const bool tenth = modulePercent / 10 != modulePercent_ / 10;
        overall_ = std::max(overall_, overall);
        modulePercent_ = modulePercent;
        QJsonObject fields = module;
        fields.insert(QStringLiteral("percent"), modulePercent);
        fields.insert(QStringLiteral("overall"), overall_);
        report_.event(QStringLiteral("progress"), fields,
                      tenth ? QStringLiteral("%1 %2: %3%")
                                  .arg(module.value(QStringLiteral("family")).toString())
                                  .arg(module.value(QStringLiteral("number")).toInt())
                                  .arg(modulePercent)
                            : QString());
    }
    // Forgets the last module's percent, so the new module's low percents pass the filter in at().
    void nextModule() { modulePercent_ = -1; }

private:
    Report& report_;
    int modules_;
    // Both start at -1, so the first call of a run always reports.
    int overall_ = -1;
    int modulePercent_ = -1;
};

class Flasher {
public:
    Flasher(Context& context, Exchange& exchange, const Job& job, const HexImage& image)
        : context_(context), exchange_(exchange), job_(job), image_(image),
          timings_(job.family->slowBootloader ? VethFirmware : StandardFirmware),
          progress_(context.report, int(job.numbers.size())) {}

    // Each module goes through bootloader request, erase, records, then the switch to the
    // application. Every failure names the state the module was left in: "unknown" before the
    // bootloader answered, and "bootloader" afterwards.
    Result flash(int index) {
        const int number = job_.numbers[index];
        const QJsonObject module = moduleFields(QLatin1String(job_.family->name), number);
        // The module's address byte is the first byte of the family's identify frame for this
        // number.
        const uint8_t address = job_.family->identify(number).frame[0];
        progress_.nextModule();
        context_.report.event(QStringLiteral("module"), module,
                              QStringLiteral("%1 %2: flashing").arg(QLatin1String(job_.family->name)).arg(number));
        if (!bootloaderCommand(exchange_, address, ToBootloaderCommand, timings_.bootTimeout))
            return fail(module, QStringLiteral("module.silent"), QStringLiteral("no answer to the bootloader request"),
                        QStringLiteral("unknown"));
        if (!eraseFlash(exchange_, address))
            return fail(module, QStringLiteral("module.silent"), QStringLiteral("no answer to the flash erase"),
                        QStringLiteral("bootloader"));

        FirmwareRun run;
        run.beforeRecord = [&](const HexDataRecord& record) {
            // Checked before every record, so Ctrl+C ends programming between records rather than
            // in the middle of one.
            if (context_.interrupted())
                run.stop();
            // The percent comes from the record's position in the file text. Position 501 in a
            // text of 1000 characters gives 500 * 100 / 1000 = 50.
            progress_.at(module, index, int(qint64(record.textPosition - 1) * 100 / image_.textLength));
        };
        run.recordFailed = [&](const HexDataRecord& record) {
            QJsonObject fields = module;
            fields.insert(QStringLiteral("line"), record.line);
            context_.report.error(QStringLiteral("flash.record"), fields,
                                  QStringLiteral("record of line %1 left unanswered").arg(record.line));
        };
        const RunOutcome outcome =
            run.run(exchange_, image_, {address, timings_.recordTimeout, timings_.goOnAfterFailure});
        // A stop with no failed record gets its own message. It is still a failure that leaves the
        // module in its bootloader.
        if (outcome.stopped && outcome.failed == 0)
            return fail(module, QStringLiteral("module.bootloader"),
                        QStringLiteral("programming stopped; the module stays in its bootloader, ready to be "
                                       "programmed again"),
                        QStringLiteral("bootloader"));
        if (outcome.failed > 0)
            return fail(module, QStringLiteral("module.bootloader"),
                        QStringLiteral("%1 record(s) failed; the module stays in its bootloader").arg(outcome.failed),
                        QStringLiteral("bootloader"));
        // 100% is reported once every record went through, before the switch back, which can still
        // fail.
        progress_.at(module, index, 100);
        if (!bootloaderCommand(exchange_, address, ToApplicationCommand, timings_.applicationTimeout))
            return fail(module, QStringLiteral("module.bootloader"),
                        QStringLiteral("programmed, but no answer to the switch to the application"),
                        QStringLiteral("bootloader"));
        QJsonObject done = module;
        done.insert(QStringLiteral("result"), QStringLiteral("ok"));
        done.insert(QStringLiteral("state"), QStringLiteral("application"));
        done.insert(QStringLiteral("records"), outcome.sent);
        context_.report.result(QStringLiteral("done"), done,
                               QStringLiteral("%1 %2: ok").arg(QLatin1String(job_.family->name)).arg(number));
        return Result::Ok;
    }

private:
    // module is taken by value, so the added state field does not reach the caller's object.
    Result fail(QJsonObject module, const QString& id, const QString& message, const QString& state) {
        module.insert(QStringLiteral("state"), state);
        context_.report.error(id, module, message);
        return Result::Failed;
    }

    Context& context_;
    Exchange& exchange_;
    const Job& job_;
    const HexImage& image_;
    const FirmwareTimings timings_;
    Progress progress_;
};

// The modules an earlier run left failed, among those asked for; empty with `error` set when the
// state cannot be used.
std::optional<QList<int>> resumed(const Job& job, const QString& statePath, QString* error) {
    QFile file(statePath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(statePath, file.errorString());
        return std::nullopt;
    }
    const auto state = readFlashState(file.readAll());
    if (!state) {
        *error = QStringLiteral("%1 holds no flash summary (save the output of --format json or jsonl)").arg(statePath);
        return std::nullopt;
    }
    // A state from another family or another file hash is refused, so an old summary never picks
    // the modules for a different image.
    if (state->family != QLatin1String(job.family->name) || state->sha256 != job.sha256) {
        *error = QStringLiteral("%1 is the state of another family or another file").arg(statePath);
        return std::nullopt;
    }
    // Keeps the command-line order and only the numbers listed there that the state marks failed.
    // An empty result is valid and means nothing is flashed.
    QList<int> numbers;
    for (int number : job.numbers)
        if (state->failed.contains(number))
            numbers.append(number);
    return numbers;
}

std::optional<QList<int>> moduleList(const FamilyDescriptor& family, const QString& text) {
    QList<int> numbers;
    // Any bad item rejects the whole list, including the empty item from "1,,2" or a trailing
    // comma. Repeats are dropped, keeping first order, so "3,1,3" gives 3, 1.
    for (const QString& item : text.split(u',')) {
        const auto number = moduleNumber(family, item);
        if (!number)
            return std::nullopt;
        if (!numbers.contains(*number))
            numbers.append(*number);
    }
    return numbers;
}

QJsonArray toJson(const QList<int>& numbers) {
    QJsonArray array;
    for (int number : numbers)
        array.append(number);
    return array;
}

QString listText(const QList<int>& numbers) {
    QStringList items;
    for (int number : numbers)
        items.append(QString::number(number));
    // An empty list reads "none", so the summary line never shows a blank.
    return items.isEmpty() ? QStringLiteral("none") : items.join(QLatin1String(", "));
}

} // namespace

int firmwareFlashCommand(Context& context, const QStringList& args) {
    const QString command = QStringLiteral("fw flash");
    QString error;
    int exit = UsageError;
    const auto parsed =
        commandArgs(context, {"fw flash", Help, {"--continue-on-error"}, {"--resume"}, 3, "give FAMILY N[,M,...] FILE"},
                    args, &exit);
    if (!parsed)
        return exit;
    Job job;
    job.family = familyNamed(parsed->positional[0]);
    if (!job.family)
        return unknownFamilyUsage(context, command, parsed->positional[0]);
    const auto numbers = moduleList(*job.family, parsed->positional[1]);
    if (!numbers)
        return moduleNumberUsage(context, command, *job.family);
    job.numbers = *numbers;
    job.file = parsed->positional[2];
    job.continueOnError = parsed->has(QStringLiteral("--continue-on-error"));

    // The whole file is checked before any module is touched; the carrier follows the link.
    const HexReadResult read = readIntelHexFile(
        job.file, context.linkSource == QLatin1String("USB") ? HexCarrier::UsbReport : HexCarrier::Frame);
    // The hash of the raw bytes is the key --resume matches. A file that cannot be opened leaves
    // it empty, and the reader has already marked such a file bad.
    if (QFile file(job.file); file.open(QIODevice::ReadOnly))
        job.sha256 = QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
    // --resume is applied before the file verdict, so an unusable state is a usage error even when
    // the file is bad too.
    if (parsed->has(QStringLiteral("--resume"))) {
        const auto failed = resumed(job, parsed->value(QStringLiteral("--resume")), &error);
        if (!failed)
            return context.usage(command, error);
        job.numbers = *failed;
    }
    QJsonObject summary{{"family", QLatin1String(job.family->name)}, {"file", job.file}, {"sha256", job.sha256}};
    // A bad file sends nothing, and it lists every requested module as failed so that a later
    // --resume retries them all.
    if (!read.ok()) {
        context.report.error(QStringLiteral("hex.invalid"), {{"file", job.file}, {"line", read.problem.line}},
                             describe(read.problem, false));
        summary.insert(QStringLiteral("ok"), QJsonArray());
        summary.insert(QStringLiteral("failed"), toJson(job.numbers));
        context.report.finish(summary, QStringLiteral("nothing sent: the file failed its check"));
        return ModuleFailed;
    }
    QList<int> ok;
    QList<int> failed;
    // With no modules, for example a state whose failed list misses every requested number, no
    // link is opened and the summary lists none.
    if (!job.numbers.isEmpty()) {
        CliLink* link = context.link();
        // The link helper has already reported link.unavailable, so only the exit code is returned
        // and no summary is written.
        if (!link)
            return LinkUnavailable;
        Flasher flasher(context, link->exchange(), job, read.image);
        bool stop = false;
        for (int i = 0; i < job.numbers.size(); ++i) {
            // Modules not tried count as failed, so that --resume takes them too.
            if (stop || context.interrupted()) {
                failed.append(job.numbers[i]);
                continue;
            }
            if (flasher.flash(i) == Result::Ok) {
                ok.append(job.numbers[i]);
            } else {
                failed.append(job.numbers[i]);
                // The first failure stops the loop unless --continue-on-error is given. Modules
                // after it are then recorded as failed without being tried.
                stop = !job.continueOnError;
            }
        }
    }
    summary.insert(QStringLiteral("ok"), toJson(ok));
    summary.insert(QStringLiteral("failed"), toJson(failed));
    // Ctrl+C is read again here, so a press after the last module still marks the run as
    // interrupted.
    summary.insert(QStringLiteral("interrupted"), context.interrupted());
    context.report.finish(summary, QStringLiteral("ok: %1; failed: %2%3")
                                       .arg(listText(ok), listText(failed),
                                            context.interrupted() ? QStringLiteral(" (interrupted)") : QString()));
    return failed.isEmpty() ? Done : ModuleFailed;
}

} // namespace orvalis::cli
