// orvalis-sim: serves a bus of simulated modules over TCP and/or a paced pseudo-terminal.
#include "BusFile.h"
#include "PtyTransport.h"
#include "Replay.h"
#include "TcpTransport.h"

#include "common/QuitOnSignals.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

using namespace orvalis::sim;

namespace {

// Splits at the last colon, so an IPv6 literal such as ::1:5025 still works. Fails when there is
// no colon or an empty host, a port that is not a number or is above 65535, or a host that
// setAddress cannot parse as an address literal. port is written only on success.
bool parseHostPort(const QString& text, QHostAddress* host, quint16* port) {
    const qsizetype colon = text.lastIndexOf(u':');
    bool ok = false;
    const uint number = text.mid(colon + 1).toUInt(&ok);
    if (colon <= 0 || !ok || number > 65535 || !host->setAddress(text.left(colon)))
        return false;
    *port = quint16(number);
    return true;
}

// A capture served over TCP; nothing is served from a capture with a bad line.
int serveReplay(QCoreApplication& app, const QString& path, const QString& tcpText) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    QFile file(path);
    // Exit code 2 marks bad input (file, capture or option) and 1 a failed listen, the same as on
    // the bus path.
    if (!file.open(QIODevice::ReadOnly)) {
        err << path << ": " << file.errorString() << Qt::endl;
        return 2;
    }
    Replay replay;
    QString error;
    if (!replay.load(file.readAll(), &error)) {
        err << path << ": " << error << Qt::endl;
        return 2;
    }
    // Without --tcp the replay listens on localhost port 5025.
    QHostAddress host(QHostAddress::LocalHost);
    quint16 port = 5025;
    if (!tcpText.isEmpty() && !parseHostPort(tcpText, &host, &port)) {
        err << "--tcp needs HOST:PORT, e.g. 127.0.0.1:5025" << Qt::endl;
        return 2;
    }
    ReplayServer server(replay);
    if (!server.listen(host, port, &error)) {
        err << "tcp " << host.toString() << ':' << port << ": " << error << Qt::endl;
        return 1;
    }
    // Prints the address the server reports after listening.
    out << "replay " << replay.requestCount() << " requests, tcp " << server.host().toString() << ':'
        << server.port() << Qt::endl;
    orvalis::quitOnSignals(app);
    return app.exec();
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serves a bus of simulated modules."));
    parser.addHelpOption();
    const QCommandLineOption busOption(QStringLiteral("bus"), QStringLiteral("Bus file (default: the built-in bus)."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption tcpOption(QStringLiteral("tcp"),
                                       QStringLiteral("Listen on HOST:PORT (default 127.0.0.1:5025 without --pty)."),
                                       QStringLiteral("HOST:PORT"));
    const QCommandLineOption ptyOption(
        QStringLiteral("pty"), QStringLiteral("Serve a paced pseudo-terminal linked at PATH."), QStringLiteral("PATH"));
    const QCommandLineOption logOption(QStringLiteral("log"), QStringLiteral("Print every frame and connection."));
    // May be given several times; each one is parsed and set on the bus before serving.
    const QCommandLineOption faultOption(QStringLiteral("fault"),
                                         QStringLiteral("ADDRESS:KIND[:COUNT[:VALUE[:PAUSE]]], e.g. 0x10:noanswer:3; "
                                                        "kinds noanswer badcrc badcmd short split trailing late drop twin."),
                                         QStringLiteral("FAULT"));
    const QCommandLineOption eraseOption(QStringLiteral("erase-ms"), QStringLiteral("Flash erase time (default 600)."),
                                         QStringLiteral("MS"));
    const QCommandLineOption replayOption(
        QStringLiteral("replay"),
        QStringLiteral("Serve a JSON Lines capture over TCP instead of the bus: each recorded request gets its "
                       "recorded answer, or silence."),
        QStringLiteral("FILE"));
    parser.addOptions({busOption, tcpOption, ptyOption, logOption, faultOption, eraseOption, replayOption});
    // Qt's process() handles --help and unknown options itself and exits.
    parser.process(app);
    // --replay takes precedence: --bus, --pty, --fault, --erase-ms and --log are then ignored.
    if (parser.isSet(replayOption))
        return serveReplay(app, parser.value(replayOption),
                           parser.isSet(tcpOption) ? parser.value(tcpOption) : QString());

    Bus bus;
    QString error;
    // Without --bus the built-in bus text is loaded.
    const bool loaded = parser.isSet(busOption) ? loadBusFile(bus, parser.value(busOption), &error)
                                                : loadBus(bus, defaultBusText(), &error);
    if (!loaded) {
        err << (parser.isSet(busOption) ? parser.value(busOption) : QStringLiteral("default bus")) << ": " << error
            << Qt::endl;
        return 2;
    }
    for (const QString& faultText : parser.values(faultOption)) {
        const auto setting = parseFault(faultText, &error);
        // The first unparsable fault stops startup with code 2.
        if (!setting) {
            err << "--fault " << faultText << ": " << error << Qt::endl;
            return 2;
        }
        bus.faults().set(setting->address, setting->fault);
    }
    if (parser.isSet(eraseOption)) {
        bool ok = false;
        const int ms = parser.value(eraseOption).toInt(&ok);
        if (!ok || ms < 0) {
            err << "--erase-ms needs a number of milliseconds" << Qt::endl;
            return 2;
        }
        // The erase delay is applied to the bootloader of every module on the loaded bus.
        for (Module* module : bus.modules())
            module->bootloader().setEraseDelayMs(ms);
    }
    orvalis::quitOnSignals(app);
    if (parser.isSet(logOption))
        bus.log().setListener([&out](const LogEntry& entry) { out << FrameLog::format(entry) << Qt::endl; });

    // Both transports are created outside their ifs so they stay alive during app.exec(), even
    // when unused.
    TcpTransport tcp(bus);
    // TCP is served when --tcp is given or --pty is absent, so --tcp with --pty serves both.
    if (parser.isSet(tcpOption) || !parser.isSet(ptyOption)) {
        QHostAddress host(QHostAddress::LocalHost);
        quint16 port = 5025;
        if (parser.isSet(tcpOption) && !parseHostPort(parser.value(tcpOption), &host, &port)) {
            err << "--tcp needs HOST:PORT, e.g. 127.0.0.1:5025" << Qt::endl;
            return 2;
        }
        if (!tcp.listen(host, port, &error)) {
            err << "tcp " << host.toString() << ':' << port << ": " << error << Qt::endl;
            return 1;
        }
        out << "tcp " << tcp.host().toString() << ':' << tcp.port() << Qt::endl;
    }
    PtyTransport pty(bus);
    if (parser.isSet(ptyOption)) {
        // A pty open failure exits with 1, like a TCP listen failure.
        if (!pty.open(parser.value(ptyOption), &error)) {
            err << "pty " << parser.value(ptyOption) << ": " << error << Qt::endl;
            return 1;
        }
        // Prints the link path given by the user and the device it points to.
        out << "pty " << pty.linkPath() << " -> " << pty.devicePath() << Qt::endl;
    }
    return app.exec();
}
