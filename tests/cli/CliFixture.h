#pragma once
// orvalis-cli run in-process against a simulated bus on loopback TCP: what it printed, its exit
// code and the requests the bus saw.

#include "Bus.h"
#include "PtyTransport.h"
#include "TcpTransport.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace orvalis::test {

struct CliRun {
    int exit = -1;
    QString out;
    QString err;
    // Each request on the bus, as "10 00 04 96".
    QStringList requests;
    // The command byte of each request.
    std::vector<uint8_t> commands;
};

class CliFixture : public ::testing::Test {
protected:
    // Serves `busText` on a free port.
    void serve(const char* busText);
    // Runs the command line with --link pointing at the bus (unless `withLink` is false).
    CliRun cli(const QString& line, std::function<bool()> interrupted = {}, bool withLink = true);
    // The same with the arguments as given, for a value with spaces in it; no --link is added.
    CliRun cliArgs(const QStringList& args, std::function<bool()> interrupted = {});
    QString linkOption() const;
    // The same bus on a paced serial line: "--link serial:PATH".
    QString serialLinkOption();
    // A file in the scratch folder.
    QString writeFile(const QString& name, const QByteArray& bytes);

    sim::Bus bus;
    QTemporaryDir dir;

private:
    std::unique_ptr<sim::TcpTransport> tcp;
    std::unique_ptr<sim::PtyTransport> pty;
};

} // namespace orvalis::test
