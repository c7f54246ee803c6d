#include "Cli.h"

#include "Commands.h"
#include "LinkChoice.h"

#include "app/SettingsPath.h"
#include "link/ExchangeEvents.h"
#include "link/Frame.h"

#include <QCoreApplication>
#include <memory>

namespace orvalis::cli {

namespace {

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
  --timeout MS                      how long a request waits for its answer
  --format text|json|jsonl          text for people; json and jsonl carry "v": 1
  -q                                no progress, only results and errors
  -v                                every frame in hex on stderr
  --help, COMMAND --help, --version
Families: VELM, VETH, VECK, VEDN, VEWP, VEXC, VEAS; module numbers 0 ... 16.
Exit: 0 done, 1 failed on at least one module, 2 usage error, 3 link unavailable.
)";

struct Globals {
    std::optional<LinkTarget> link;
    int timeoutMs = 0;
    Format format = Format::Text;
    bool quiet = false;
    bool verbose = false;
    bool version = false;
    QStringList rest;
};

// Takes the global options out of the line wherever they stand; `error` on a bad one.
std::optional<Globals> takeGlobals(const QStringList& args, QString* error) {
    Globals globals;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const qsizetype equals = arg.indexOf(u'=');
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
            continue;
        }
        QString value;
        if (equals > 0) {
            value = arg.mid(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            *error = QStringLiteral("%1 needs a value").arg(name);
            return std::nullopt;
        }
        if (name == QLatin1String("--link")) {
            globals.link = parseLinkTarget(value);
            if (!globals.link) {
                *error = QStringLiteral("--link %1: give tcp:HOST:PORT, serial:DEVICE, hid:PATH or d2xx:DESCRIPTION")
                             .arg(value);
                return std::nullopt;
            }
        } else if (name == QLatin1String("--timeout")) {
            const auto ms = boundedNumber(value, 1, 60000);
            if (!ms) {
                *error = QStringLiteral("--timeout takes 1 ... 60000 ms");
                return std::nullopt;
            }
            globals.timeoutMs = *ms;
        } else {
            const QStringList formats{"text", "json", "jsonl"};
            if (!formats.contains(value)) {
                *error = QStringLiteral("--format takes text, json or jsonl");
                return std::nullopt;
            }
            globals.format = Format(formats.indexOf(value));
        }
    }
    return globals;
}

using CommandFunction = int (*)(Context&, const QStringList&);

// The command named at the start of `rest`, and the arguments after its name.
std::optional<std::pair<CommandFunction, QStringList>> findCommand(const QStringList& rest) {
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

} // namespace

int run(const QStringList& args, QIODevice& out, QIODevice& err, std::function<bool()> interrupted) {
    QString error;
    const auto globals = takeGlobals(args, &error);
    Report quietReport(Format::Text, out, err, true);
    Context bare(quietReport, out, err);
    if (!globals)
        return bare.usage(QString(), error);
    if (globals->version) {
        out.write(QStringLiteral("orvalis-cli %1\n").arg(QCoreApplication::applicationVersion()).toUtf8());
        return Done;
    }
    if (globals->rest.isEmpty() || globals->rest.front() == QLatin1String("--help"))
        return globals->rest.isEmpty() ? bare.usage(QString(), QStringLiteral("give a command")) : bare.help(Help);
    const auto command = findCommand(globals->rest);
    if (!command)
        return bare.usage(QString(), QStringLiteral("unknown command %1").arg(globals->rest.join(u' ').left(40)));

    Report report(globals->format, out, err, globals->quiet);
    const LinkTarget chosen = globals->link ? *globals->link : linkFromSettings(settingsPath());
    std::unique_ptr<CliLink> link;
    bool linkFailed = false;
    Context context(report, out, err);
    context.linkSource = chosen.source;
    context.timeoutMs = globals->timeoutMs;
    if (interrupted)
        context.interrupted = std::move(interrupted);
    context.link = [&]() -> CliLink* {
        if (link || linkFailed)
            return link.get();
        auto opened = std::make_unique<CliLink>(chosen);
        if (globals->verbose)
            opened->exchange().observers().add([&report](const ExchangeEvent& event) {
                const bool sent = event.kind == ExchangeEvent::Kind::Sent;
                if ((sent || event.kind == ExchangeEvent::Kind::Received) && !event.bytes.empty())
                    report.note((sent ? QStringLiteral("-> ") : QStringLiteral("<- ")) +
                                hexDump(event.bytes).trimmed());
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
    if (exit == LinkUnavailable && !report.finished())
        report.finish({{"link", describe(chosen)}, {"exit", exit}}, QString());
    return exit;
}

} // namespace orvalis::cli
