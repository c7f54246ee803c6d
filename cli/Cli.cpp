/*
 * Runs one command line of the CLI. run takes the global options out of the arguments and builds a
 * Report and Context. runCommand then picks the command from a fixed table and hands it a link
 * that opens lazily through context.link. The link is opened at most once, on the first call, and
 * with -v every frame sent or received is noted in hex. Once the command returns, run finishes a
 * summary for JSON readers unless help was shown, and maps an interruption to the Interrupted exit
 * code.
 */
#include "Cli.h"

#include "modules/FamilyRegistry.h"

#include "Commands.h"
#include "LinkChoice.h"

#include "settings/SettingsPath.h"
#include "link/ExchangeEvents.h"
#include "link/Frame.h"

#include <QCoreApplication>
#include <memory>

namespace orvalis::cli {

namespace {

// The text that --help prints. The exit codes it lists are the ones run and the commands return.
const char* const Help = R"(usage: orvalis-cli [global options] COMMAND [arguments]

Commands:
  scan                              find the modules on the bus
  identify FAMILY N                 identify module N of FAMILY
  status FAMILY N [--watch MS]      what the module's page shows live
  set velm N out.K=on|off           switch an output; blind.B=up|down|stop moves a blind
  fw check FILE [--usb]             check a HEX file and show its address map (no link)
  fw flash FAMILY N[,M,...] FILE    program modules one after another
Global options:
  --link tcp:HOST:PORT | serial:DEVICE | hid:PATH | d2xx:DESCRIPTION
                                    default: the link saved in the tool's Settings.ini
  --timeout MS                      how long a request waits for its answer, in ms on every link
  --format text|json|jsonl          text for people; json and jsonl carry "v": 1
  -q                                no progress, only results and errors
  -v                                every frame in hex on stderr
  --help, COMMAND --help, --version
Families: VELM, VETH, VECK, VEDN, VEWP, VEXC, VEAS; module numbers 0 ... 16.
Exit: 0 done, 1 failed on at least one module, 2 usage error, 3 link unavailable,
      130 interrupted by Ctrl+C (after the summary, which says "interrupted": true).
)";

const char* const FirmwareHelp = R"(usage: orvalis-cli fw check FILE [--usb]
       orvalis-cli fw flash FAMILY N[,M,...] FILE [--continue-on-error] [--resume STATE]

  check   check a HEX file and show its address map (no link)
  flash   program modules one after another
orvalis-cli fw check --help and orvalis-cli fw flash --help tell more.
)";

// link stays empty when --link is absent, in which case the saved settings are used. timeoutMs
// stays 0 when --timeout is not given.
struct Globals {
    std::optional<LinkTarget> link;
    int timeoutMs = 0;
    Format format = Format::Text;
    bool quiet = false;
    bool verbose = false;
    bool version = false;
    QStringList rest;
};

// Takes the global options out of the line wherever they stand. A bad one sets `error` (the
// first of them); the others are still taken, so that a usage error is told in the format asked.
Globals takeGlobals(const QStringList& args, QString* error) {
    Globals globals;
    const auto fail = [error](const QString& text) {
        if (error->isEmpty())
            *error = text;
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const qsizetype equals = arg.indexOf(u'=');
        // "--timeout=500" splits into the name "--timeout" and the value "500". An argument
        // without "--" or "=" keeps the whole text as its name, so "-q" and "--link" are compared
        // as they stand.
        const QString name = arg.startsWith(QLatin1String("--")) && equals > 0 ? arg.left(equals) : arg;
        const bool valued =
            name == QLatin1String("--link") || name == QLatin1String("--timeout") || name == QLatin1String("--format");
        if (!valued) {
            if (arg == QLatin1String("-q"))
                globals.quiet = true;
            else if (arg == QLatin1String("-v"))
                globals.verbose = true;
            else if (arg == QLatin1String("--version"))
                globals.version = true;
            else
                globals.rest.append(arg);
            // Anything that is not a global option, such as --help, --watch or a command word,
            // goes to rest in its original order.
            continue;
        }
        QString value;
        if (equals > 0) {
            value = arg.mid(equals + 1);
        } else if (i + 1 < args.size()) {
            // The following argument is consumed as the value, so in "--link tcp:h:1 scan" only
            // "scan" reaches rest.
            value = args[++i];
        } else {
            fail(QStringLiteral("%1 needs a value").arg(name));
            // A valued option with nothing after it, such as a trailing "--timeout", only records
            // the error.
            continue;
        }
        if (name == QLatin1String("--link")) {
            globals.link = parseLinkTarget(value);
            if (!globals.link)
                fail(QStringLiteral("--link %1: give tcp:HOST:PORT, serial:DEVICE, hid:PATH or d2xx:DESCRIPTION")
                         .arg(value));
        } else if (name == QLatin1String("--timeout")) {
            const auto ms = boundedNumber(value, 1, 60000);
            if (ms)
                globals.timeoutMs = *ms;
            else
                fail(QStringLiteral("--timeout takes 1 ... 60000 ms"));
        } else {
            const QStringList formats{"text", "json", "jsonl"};
            // The format is chosen by its position in the list: text 0, json 1, jsonl 2. Each
            // index is cast to the Format enumerator with that value.
            if (formats.contains(value))
                globals.format = Format(formats.indexOf(value));
            else
                fail(QStringLiteral("--format takes text, json or jsonl"));
        }
    }
    return globals;
}

using CommandFunction = int (*)(Context&, const QStringList&);

// The command named at the start of `rest`, and the arguments after its name.
std::optional<std::pair<CommandFunction, QStringList>> findCommand(const QStringList& rest) {
    // Two-word names are matched by comparing the leading words. For example,
    // ["fw","flash","VELM","3","f.hex"] selects firmwareFlashCommand with ["VELM","3","f.hex"].
    static const std::pair<const char*, CommandFunction> commands[] = {
        {"scan", scanCommand}, {"identify", identifyCommand},      {"status", statusCommand},
        {"set", setCommand},   {"fw check", firmwareCheckCommand}, {"fw flash", firmwareFlashCommand}};
    for (const auto& [name, function] : commands) {
        const QStringList words = QString::fromLatin1(name).split(u' ');
        if (rest.size() >= words.size() && rest.first(words.size()) == words)
            return std::make_pair(function, rest.mid(words.size()));
    }
    return std::nullopt;
}

// "fw" without check or flash: its help when asked for, else a usage error.
int firmwareGroup(const Context& context, const QStringList& rest) {
    const QString command = QStringLiteral("fw");
    // --help anywhere after "fw" shows the group's help.
    if (rest.contains(QLatin1String("--help")))
        return context.help(FirmwareHelp);
    // The unknown subcommand's name is cut to 40 characters in the message.
    return context.usage(command, rest.size() > 1 ? QStringLiteral("unknown fw command %1").arg(rest[1].left(40))
                                                  : QStringLiteral("give fw check or fw flash"));
}

// The command of the line with its link; the exit code.
int runCommand(Context& context, const Globals& globals, const QString& error) {
    // An error in a global option wins over everything else, including --version.
    if (!error.isEmpty())
        return context.usage(QString(), error);
    if (globals.version) {
        context.out.write(QStringLiteral("orvalis-cli %1\n").arg(QCoreApplication::applicationVersion()).toUtf8());
        context.helpShown = true;
        return Done;
    }
    if (globals.rest.isEmpty())
        return context.usage(QString(), QStringLiteral("give a command"));
    // Only a leading --help shows the general help. "status --help" reaches the status command
    // itself.
    if (globals.rest.front() == QLatin1String("--help"))
        return context.help(Help);
    const auto command = findCommand(globals.rest);
    // "fw" followed by no known subcommand is handled as a group here rather than reported as an
    // unknown command.
    if (!command && globals.rest.front() == QLatin1String("fw"))
        return firmwareGroup(context, globals.rest);
    if (!command)
        return context.usage(QString(), QStringLiteral("unknown command %1").arg(globals.rest.join(u' ').left(40)));

    Report& report = context.report;
    // When --link is absent, the settings file is read here, even for a command that never opens
    // the link.
    const LinkTarget chosen = globals.link ? *globals.link : linkFromSettings(settingsPath());
    std::unique_ptr<CliLink> link;
    bool linkFailed = false;
    context.linkSource = chosen.source;
    context.timeoutMs = globals.timeoutMs;
    // The opener captures locals by reference, which is why it is replaced with a null-returning
    // one before they go out of scope. After one failed open it keeps returning nullptr, so the
    // link is not retried and the failure is reported once.
    context.link = [&]() -> CliLink* {
        if (link || linkFailed)
            return link.get();
        auto opened = std::make_unique<CliLink>(chosen);
        if (globals.verbose)
            opened->exchange().observers().add([&report](const ExchangeEvent& event) {
                const bool sent = event.kind == ExchangeEvent::Kind::Sent;
                // Only sent and received events that carry bytes are noted. Every other event kind
                // is ignored.
                if ((!sent && event.kind != ExchangeEvent::Kind::Received) || event.bytes.empty())
                    return;
                // The command's name as the traffic monitor shows it, so a capture read in a
                // terminal says what it is.
                const QString name = registry::commandNameOf(event);
                report.note((sent ? QStringLiteral("-> ") : QStringLiteral("<- ")) + hexDump(event.bytes).trimmed() +
                            (name.isEmpty() ? QString() : QStringLiteral(" ") + name));
            });
        QString reason;
        if (!opened->open(&reason)) {
            linkFailed = true;
            report.error(QStringLiteral("link.unavailable"), {{"link", describe(chosen)}}, reason);
            return nullptr;
        }
        link = std::move(opened);
        return link.get();
    };
    const int exit = command->first(context, command->second);
    // A command that returns LinkUnavailable without finishing the report gets a summary here that
    // names the link.
    if (exit == LinkUnavailable && !report.finished())
        report.finish({{"link", describe(chosen)}, {"exit", exit}}, QString());
    // The link and its opener end with this function.
    context.link = [] { return static_cast<CliLink*>(nullptr); };
    return exit;
}

} // namespace

int run(const QStringList& args, QIODevice& out, QIODevice& err, std::function<bool()> interrupted) {
    QString error;
    const Globals globals = takeGlobals(args, &error);
    Report report(globals.format, out, err, globals.quiet);
    Context context(report, out, err);
    // An empty interrupted function leaves Context's own default in place.
    if (interrupted)
        context.interrupted = std::move(interrupted);
    const int exit = runCommand(context, globals, error);
    // A usage error never counts as an interruption. Otherwise interrupted() is asked only after
    // the command has returned.
    const bool wasInterrupted = exit != UsageError && context.interrupted();
    // Whatever failed, a JSON reader gets its document or summary line; help is text alone.
    if (!report.finished() && !context.helpShown) {
        // When interrupted, the summary carries the Interrupted exit code (130, as the help text
        // says) together with "interrupted": true.
        QJsonObject summary{{"exit", wasInterrupted ? Interrupted : exit}};
        if (wasInterrupted)
            summary.insert(QStringLiteral("interrupted"), true);
        report.finish(summary, QString());
    }
    return wasInterrupted ? Interrupted : exit;
}

} // namespace orvalis::cli
