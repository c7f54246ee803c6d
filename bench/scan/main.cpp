// A full bus scan (every family, module numbers 0 … 16) of the simulator's default bus over
// loopback TCP and over a pseudo-terminal paced at 19200 baud, with the default probe timeout;
// then the same with every module answering 40, 55, 120 and 250 ms late. Prints the time, the
// modules found and the probes sent.

#include "modules/FamilyRegistry.h"
#include "Bus.h"
#include "BusFile.h"
#include "PtyTransport.h"
#include "TcpTransport.h"
#include "common/BusScan.h"
#include "link/Exchange.h"
#include "link/TcpLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace orvalis;

namespace {

// Names of every family the registry holds, in its order, used as the scan's family list so that
// no family is left out.
QStringList everyFamily() {
    QStringList names;
    for (const FamilyDescriptor* family : registry::families())
        names << QLatin1String(family->name);
    return names;
}

// Runs one timed scan on a freshly loaded bus, so its frame log holds only this scan's probes and
// no fault from an earlier call remains.
void run(const char* line, bool serial, int lateMs) {
    sim::Bus bus;
    QString error;
    if (!sim::loadBus(bus, sim::defaultBusText(), &error)) {
        std::printf("default bus: %s\n", qPrintable(error));
        return;
    }
    // A lateMs of zero leaves every module unfaulted; a positive value sets the same Late fault on
    // each module's address.
    for (sim::Module* module : bus.modules())
        if (lateMs > 0)
            bus.faults().set(module->address(), {sim::FaultKind::Late, 1 << 20, 0, lateMs});
    Exchange exchange;
    QTemporaryDir dir;
    // Only the transport that the chosen link needs is made, and it stays alive until the scan has
    // finished.
    std::unique_ptr<sim::TcpTransport> tcp;
    std::unique_ptr<sim::PtyTransport> pty;
    if (serial) {
        pty = std::make_unique<sim::PtyTransport>(bus);
        pty->open(dir.filePath("com"));
        exchange.Polaczenie = "COM";
        exchange.PortCOM = pty->linkPath();
    } else {
        tcp = std::make_unique<sim::TcpTransport>(bus);
        tcp->listen();
        exchange.Polaczenie = "ETH";
        // The exchange connects to the port the listener reports, so it needs no fixed port.
        exchange.tcpLink().setRemote("127.0.0.1", QString::number(tcp->port()));
    }
    ScanOptions options;
    options.known = registry::families();
    options.families = everyFamily();
    BusScan scan(exchange);
    QElapsedTimer clock;
    // The clock covers only scan.run, not the loading of the bus or the opening of the link.
    clock.start();
    const auto rows = scan.run(options);
    const double seconds = double(clock.elapsed()) / 1000.0;
    int probes = 0;
    // Each Request entry in the bus log counts as one probe sent.
    for (const sim::LogEntry& entry : bus.log().entries())
        probes += entry.kind == sim::LogEntry::Kind::Request;
    int late = 0;
    for (const ScanRow& row : rows)
        late += row.late;
    // The number found is printed next to the bus's module count; the plan size is the number of
    // addresses the options cover, and the bound's probe figure is shown for this link's type.
    std::printf("%-6s late %3d ms: %5.2f s, %2zu of %2zu modules found (%2d late), %3d probes sent (%zu addresses, "
                "bound %d)\n",
                line, lateMs, seconds, rows.size(), bus.modules().size(), late, probes, BusScan::plan(options).size(),
                BusScan::bound(options, exchange.Polaczenie).probes);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Runs a baseline on each link, then each lateness on both links, for ten scans in all.
    std::printf("Full scan of the default bus, default probe timeout\n");
    run("tcp", false, 0);
    run("serial", true, 0);
    for (int lateMs : {40, 55, 120, 250}) {
        run("tcp", false, lateMs);
        run("serial", true, lateMs);
    }
    return 0;
}
