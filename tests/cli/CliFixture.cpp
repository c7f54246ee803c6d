/*
 * Builds the simulated bus from text, serves it on a loopback TCP port and, when asked, on a
 * serial path, then runs the command line in-process with its output and error captured in memory
 * buffers. After each run the bus log is turned into request strings and command bytes in a
 * CliRun. serve must come before cli, since linkOption reads the port from the listener.
 */
#include "CliFixture.h"

#include "BusFile.h"
#include "Cli.h"

#include <QBuffer>
#include <QFile>

namespace orvalis::test {

void CliFixture::serve(const char* busText) {
    QString error;
    ASSERT_TRUE(sim::loadBus(bus, QString::fromUtf8(busText), &error)) << qPrintable(error);
    // Erasing takes no time worth waiting for here.
    for (sim::Module* module : bus.modules())
        module->bootloader().setEraseDelayMs(0);
    tcp = std::make_unique<sim::TcpTransport>(bus);
    // Port 0 lets the system choose a free port, and linkOption reads the chosen one back.
    ASSERT_TRUE(tcp->listen(QHostAddress::LocalHost, 0, &error)) << qPrintable(error);
}

QString CliFixture::linkOption() const {
    // With no listener, before serve or after it failed, the option points at port 1.
    return QStringLiteral("--link tcp:127.0.0.1:%1").arg(tcp ? tcp->port() : 1);
}

QString CliFixture::serialLinkOption() {
    if (!pty) {
        pty = std::make_unique<sim::PtyTransport>(bus);
        QString error;
        EXPECT_TRUE(pty->open(dir.filePath(QStringLiteral("com")), &error)) << qPrintable(error);
    }
    return QStringLiteral("--link serial:") + pty->linkPath();
}

QString CliFixture::writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

CliRun CliFixture::cli(const QString& line, std::function<bool()> interrupted, bool withLink) {
    QStringList args = line.split(u' ', Qt::SkipEmptyParts);
    if (withLink)
        args = linkOption().split(u' ') + args;
    return cliArgs(args, std::move(interrupted));
}

CliRun CliFixture::cliArgs(const QStringList& args, std::function<bool()> interrupted) {
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    // Clearing the log first means requests and commands hold only this run.
    bus.log().clear();
    CliRun run;
    run.exit = cli::run(args, out, err, std::move(interrupted));
    run.out = QString::fromUtf8(out.data());
    run.err = QString::fromUtf8(err.data());
    for (const sim::LogEntry& entry : bus.log().entries()) {
        if (entry.kind != sim::LogEntry::Kind::Request)
            continue;
        QStringList bytes;
        for (uint8_t b : entry.bytes)
            bytes.append(QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper());
        run.requests.append(bytes.join(u' '));
        // An entry of one byte has no command byte and is counted as 0.
        run.commands.push_back(entry.bytes.size() > 1 ? entry.bytes[1] : 0);
    }
    return run;
}

} // namespace orvalis::test
