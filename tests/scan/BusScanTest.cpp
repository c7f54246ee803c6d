// The bus scan against the simulated bus, over loopback TCP and the paced serial line.

#include "modules/FamilyRegistry.h"
#include "common/BusScan.h"
#include "Bus.h"
#include "BusFile.h"
#include "PtyTransport.h"
#include "TcpTransport.h"
#include "link/Frame.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"

#include <QTemporaryDir>
#include <map>
#include <gtest/gtest.h>

using namespace orvalis;

namespace {

// Families scanned whenever a test leaves ScanOptions::families empty.
const QStringList allFamilies{"VELM", "VETH", "VECK", "VEDN", "VEWP", "VEXC", "VEAS"};

// A simulated bus served to an exchange of its own.
class Site {
public:
    // Loads the bus text into the simulated bus and connects the exchange to it. It uses a
    // pseudo-terminal for the paced serial line (COM) or a loopback TCP listener (ETH on the
    // listener's port). The ASSERTs return from this void function at once if loading or opening
    // fails.
    void serve(const char* busText, bool serial = false) {
        QString error;
        ASSERT_TRUE(sim::loadBus(bus, QString::fromLatin1(busText), &error)) << error.toStdString();
        for (sim::Module* module : bus.modules())
            module->bootloader().setEraseDelayMs(0);
        // Collects what the exchange would show the user; the table tests expect nothing here.
        exchange.notifier().show = [this](const QString& text) { messages << text; };
        if (serial) {
            pty = std::make_unique<sim::PtyTransport>(bus);
            ASSERT_TRUE(pty->open(dir.filePath("com")));
            exchange.Polaczenie = "COM";
            exchange.PortCOM = pty->linkPath();
        } else {
            tcp = std::make_unique<sim::TcpTransport>(bus);
            ASSERT_TRUE(tcp->listen());
            exchange.Polaczenie = "ETH";
            exchange.tcpLink().setRemote("127.0.0.1", QString::number(tcp->port()));
        }
    }

    // Fills in the registry's family list and the default families, so callers set only what their
    // test is about.
    std::vector<ScanRow> scan(ScanOptions options = {}) {
        options.known = registry::families();
        if (options.families.isEmpty())
            options.families = allFamilies;
        BusScan scanner(exchange);
        return scanner.run(options);
    }

    // "VELM 3 answering VELM-08W, 8 channels, Lights 2.05" per row, a line each.
    static std::string describe(const std::vector<ScanRow>& rows) {
        QStringList out;
        for (const ScanRow& r : rows)
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r.family)
                       .arg(r.number)
                       .arg(stateName(r.state), r.identification, r.firmware)
                       .trimmed();
        return out.join(u'\n').toStdString();
    }

    // Members are destroyed in reverse order, so the transports that were built on the bus go
    // before the exchange and the bus.
    QTemporaryDir dir;
    sim::Bus bus;
    Exchange exchange;
    std::unique_ptr<sim::TcpTransport> tcp;
    std::unique_ptr<sim::PtyTransport> pty;
    QStringList messages;
};

// Gives each test one Site of its own. The table-driven tests still build a fresh Site per case.
class Scan : public ::testing::Test, public Site {};

// One simulated bus, the faults put on it, and the rows the scan must report, in scan order.
struct BusCase {
    const char* what;
    const char* busText;
    // Faults on one address byte for the whole scan.
    std::vector<std::pair<uint8_t, sim::Fault>> faults;
    QStringList rows;
    // Tries per address. The late-answer cases raise it to 2 so a dropped answer is asked for
    // again.
    int tries = 1;
};

TEST_F(Scan, RowsAreTheModulesThatAnswer) {
    // Always fills the second field of each Fault below; per BusCase, these faults last for the
    // whole scan.
    constexpr int Always = 1000;
    // An address byte is the family's base plus the module number. For example, VELM 0 is 0x10 and
    // VELM 1 is 0x11, VETH 1 is 0x21, and VEAS 2 is 0xC2. So VELM 16 and VETH 0 both land on 0x20,
    // and VEWP 0 and VEDN 0 both land on 0x50.
    const BusCase cases[] = {
        {"empty bus", "", {}, {}},
        {"one module of each family",
         "VELM 3 VELM-06WD mode=blinds1 fw=2.10\nVETH 5 VETH_02GD\nVECK 2 VECK-08ED\nVEWP 0 VEWP-20ED\n"
         "VEXC 0 VEXC fw=1.02\nVEAS 16 VEAS-06\n",
         {},
         {"VELM 3 answering VELM-06WD, 6 channels, Blinds1 2.10", "VETH 5 answering VETH_02GD 2.05",
          "VECK 2 answering VECK-08ED, 8 channels 2.05", "VEWP 0 answering VEWP-20ED v2.05 2.05",
          "VEXC 0 answering VEXC 1.02", "VEAS 16 answering VEAS_06 2.05"}},
        {"VEDN at the byte it shares with VEWP", "VEDN 0 VEDN\n", {}, {"VEDN 0 answering VEDN 2.05"}},
        {"two modules set to one number",
         "VELM 0 VELM-08W\nVELM 1 VELM-08W\n",
         {{0x11, {sim::FaultKind::Twin, Always}}},
         {"VELM 0 answering VELM-08W, 8 channels, Lights 2.05", "VELM 1 suspected duplicate"}},
        {"a silent module is no row",
         "VELM 0 VELM-08W\nVEAS 2 VEAS-06\n",
         {{0xC2, {sim::FaultKind::NoAnswer, Always}}},
         {"VELM 0 answering VELM-08W, 8 channels, Lights 2.05"}},
        // Late answers: on a loaded machine one may land just as the next request is sent, which
        // drops it; a second try finds the module then.
        {"answers 40 ms late",
         "VELM 0 VELM-08W\nVETH 1 VETH_08W\n",
         {{0x10, {sim::FaultKind::Late, Always, 0, 40}}, {0x21, {sim::FaultKind::Late, Always, 0, 40}}},
         {"VELM 0 answering VELM-08W, 8 channels, Lights 2.05", "VETH 1 answering VETH_08W 2.05"},
         2},
        {"answers later than a probe waits: asked again",
         "VELM 4 VELM-08W\nVEAS 0 VEAS-06\n",
         {{0x14, {sim::FaultKind::Late, Always, 0, 80}}, {0xC0, {sim::FaultKind::Late, Always, 0, 80}}},
         {"VELM 4 answering VELM-08W, 8 channels, Lights 2.05", "VEAS 0 answering VEAS_06 2.05"},
         2},
        {"VELM 16 is the byte of VETH 0: the thermostat is no relay module, and is one row",
         "VETH 0 VETH_08W\n",
         {},
         {"VETH 0 answering VETH_08W 2.05"}},
        {"an answer no family knows is shown as it came",
         "VELM 2 VELM-08W code=15\n",
         {},
         {"VELM 2 unrecognised answer 12 00 09 02 05 08 0F 00"}},
    };
    // A fresh Site per case keeps one case's faults and bus log out of the next case.
    for (const BusCase& c : cases) {
        SCOPED_TRACE(c.what);
        Site site;
        site.serve(c.busText);
        // Faults go on after serve(), once the modules exist, and before the scan sends anything.
        for (const auto& [address, fault] : c.faults)
            site.bus.faults().set(address, fault);
        ScanOptions options;
        options.known = registry::families();
        options.tries = c.tries;
        // Only tries is set here. Families are left empty, so scan() fills in allFamilies.
        EXPECT_EQ(describe(site.scan(options)), c.rows.join(u'\n').toStdString());
        EXPECT_TRUE(site.messages.isEmpty()) << site.messages.join(" | ").toStdString();
    }
}

// Modules that answer after their probe stopped waiting, and answers that are not the
// identification: each module is one row at its own number, found once, and no address is asked
// more than tries + 1 times.
TEST_F(Scan, LateAndWrongAnswersMakeRowsOnlyForTheirOwnNumber) {
    constexpr int Always = 1000;
    const char* bus = "VELM 0 VELM-08W\nVELM 3 VELM-04WD\nVETH 1 VETH_08W\nVECK 2 VECK-08ED\nVEWP 0 VEWP-20ED\n"
                      "VEXC 0 VEXC\nVEAS 4 VEAS-06\n";
    const QString everyModule = "VELM 0 answering VELM-08W, 8 channels, Lights 2.05\n"
                                "VELM 3 answering VELM-04WD, 4 channels, Lights 2.05\n"
                                "VETH 1 answering VETH_08W 2.05\nVECK 2 answering VECK-08ED, 8 channels 2.05\n"
                                "VEWP 0 answering VEWP-20ED v2.05 2.05\nVEXC 0 answering VEXC 2.05\n"
                                "VEAS 4 answering VEAS_06 2.05";
    // The address bytes of the seven modules in the bus text, e.g. VELM 3 at 0x13 and VEAS 4 at
    // 0xC4. The late cases delay every one of them.
    const uint8_t addresses[] = {0x10, 0x13, 0x21, 0x32, 0x50, 0x90, 0xC4};
    struct Case {
        const char* what;
        // Every module late by this much; 0 for none.
        int lateMs;
        std::vector<std::pair<uint8_t, sim::Fault>> faults;
        QString rows;
        bool serial = false;
    };
    const Case cases[] = {
        {"every module 55 ms late", 55, {}, everyModule},
        {"every module 120 ms late", 120, {}, everyModule},
        {"every module 250 ms late", 250, {}, everyModule},
        {"every module 55 ms late on the paced line", 55, {}, everyModule, true},
        {"another command code is no identification",
         0,
         {{0x13, {sim::FaultKind::WrongCommand, Always}}, {0x21, {sim::FaultKind::WrongCommand, Always}}},
         QString(everyModule).remove("VELM 3 answering VELM-04WD, 4 channels, Lights 2.05\n")
             .remove("VETH 1 answering VETH_08W 2.05\n")},
        {"two modules at one number, and a late one beside them",
         0,
         {{0x13, {sim::FaultKind::Twin, Always}}, {0x50, {sim::FaultKind::Late, Always, 0, 120}}},
         QString(everyModule).replace("VELM 3 answering VELM-04WD, 4 channels, Lights 2.05", "VELM 3 suspected duplicate")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Site site;
        site.serve(bus, c.serial);
        // In the cases below, lateMs stays 0 and their own faults are the only ones set.
        if (c.lateMs > 0)
            for (uint8_t address : addresses)
                site.bus.faults().set(address, {sim::FaultKind::Late, Always, 0, c.lateMs});
        for (const auto& [address, fault] : c.faults)
            site.bus.faults().set(address, fault);
        ScanOptions options;
        options.known = registry::families();
        options.families = allFamilies;
        // Numbers 0 to 5 cover every module here and keep the plan short.
        options.lastNumber = 5;
        BusScan scanner(site.exchange);
        const auto rows = scanner.run(options);
        EXPECT_EQ(describe(rows), c.rows.toStdString());

        // The first byte of each logged request is the address it probed. The count per byte shows
        // how often an address was asked.
        std::map<uint8_t, int> probes;
        int requests = 0;
        for (const sim::LogEntry& entry : site.bus.log().entries())
            if (entry.kind == sim::LogEntry::Kind::Request) {
                ++probes[entry.bytes[0]];
                ++requests;
            }
        for (const auto& [address, count] : probes)
            EXPECT_LE(count, options.tries + 1) << "address " << int(address);
        // The scanner's own count of probes must agree with what actually reached the bus.
        EXPECT_EQ(scanner.probesSent(), requests);
        for (const ScanRow& row : rows) {
            // Each answering row in a late case must be flagged late and carry a round trip at
            // least as long as the injected delay.
            if (c.lateMs == 0 || row.state != ScanRow::State::Answering)
                continue;
            EXPECT_TRUE(row.late) << row.family.toStdString() << " " << row.number;
            EXPECT_GE(row.roundTripMs, c.lateMs) << row.family.toStdString() << " " << row.number;
        }
    }
}

TEST_F(Scan, ModuleInItsBootloaderShowsItsFirmwareOnly) {
    serve("VELM 2 VELM-08W fw=1.07\n");
    // A command sent straight to the bus, addressed to 0x12 (VELM 2), that puts that module into
    // its bootloader before the scan runs.
    const std::array<uint8_t, 4> toBootloader{0x12, 0x44, 0x04, 0x00};
    std::array<uint8_t, 4> frame = toBootloader;
    // The last byte is filled with the CRC that MakeCRC computes for the frame.
    frame[3] = MakeCRC(frame);
    bus.handle(frame, "test");
    ASSERT_TRUE(bus.module(0x12)->bootloader().active());
    // In the bootloader the row has no identification, only the firmware taken from fw=1.07.
    EXPECT_EQ(describe(scan()), "VELM 2 bootloader  1.07");
}

TEST_F(Scan, OverThePacedSerialLineOneFrameAtATime) {
    serve("VELM 0 VELM-08W\nVELM 7 VELM-04WD\nVETH 3 VETH_02GD\nVEAS 1 VEAS-06\n", true);
    ScanOptions options;
    options.known = registry::families();
    options.families = {"VELM", "VETH", "VEAS"};
    BusScan scanner(exchange);
    std::vector<int> progress;
    QObject::connect(&scanner, &BusScan::progress, [&](int done, int total, qint64) {
        progress.push_back(done);
        // Three families with numbers 0 to 16 each give 3 × 17 = 51 probes.
        EXPECT_EQ(total, 51);
    });
    const auto rows = scanner.run(options);
    EXPECT_EQ(describe(rows), "VELM 0 answering VELM-08W, 8 channels, Lights 2.05\n"
                              "VELM 7 answering VELM-04WD, 4 channels, Lights 2.05\n"
                              "VETH 3 answering VETH_02GD 2.05\nVEAS 1 answering VEAS_06 2.05");
    // 0x20 is probed as VELM 16 (index 16) and again as VETH 0 (index 17), but progress fires once
    // for that byte. So there are 50 signals, and the last one still reports 51.
    EXPECT_EQ(progress.size(), 50u) << "once per address byte; VELM 16 and VETH 0 share 0x20";
    EXPECT_EQ(progress.back(), 51);
    EXPECT_FALSE(exchange.serialLink().isOpen()) << "the port closes when the scan ends";

    // Each request is answered (or not) before the next one goes out, in the order of the plan.
    std::vector<uint8_t> requested;
    // Holds the address of the latest request. Every response must echo that address, which shows
    // that no second request went out while one was unanswered.
    uint8_t awaiting = 0;
    for (const sim::LogEntry& entry : bus.log().entries()) {
        if (entry.kind == sim::LogEntry::Kind::Request) {
            requested.push_back(entry.bytes[0]);
            awaiting = entry.bytes[0];
        } else if (entry.kind == sim::LogEntry::Kind::Response) {
            EXPECT_EQ(entry.bytes[0], awaiting);
        }
    }
    ASSERT_EQ(requested.size(), 51u);
    EXPECT_EQ(requested.front(), 0x10);
    EXPECT_EQ(requested[17], 0x20);
    // The plan ends at VEAS 16, which is 0xC0 + 16.
    EXPECT_EQ(requested.back(), 0xD0);
}

TEST_F(Scan, StopEndsAfterTheProbeUnderWayAndNumbersLimitThePlan) {
    serve("VELM 0 VELM-08W\nVELM 1 VELM-08W\nVELM 2 VELM-08W\nVETH 0 VETH_08W\n");
    ScanOptions options;
    options.known = registry::families();
    options.families = allFamilies;
    BusScan scanner(exchange);
    // Stopping from the second row found means the scan ends after the probe already under way.
    QObject::connect(&scanner, &BusScan::rowFound, [&](const ScanRow& row) {
        if (row.number == 1)
            scanner.stop();
    });
    bool stopped = false;
    QObject::connect(&scanner, &BusScan::finished, [&](bool s) { stopped = s; });
    EXPECT_EQ(scanner.run(options).size(), 2u);
    EXPECT_TRUE(stopped);
    int requests = 0;
    for (const sim::LogEntry& entry : bus.log().entries())
        requests += entry.kind == sim::LogEntry::Kind::Request;
    // Only the two probes for VELM 0 and VELM 1 reached the bus, so no further request was sent
    // after stop().
    EXPECT_EQ(requests, 2);

    options.families = {"VETH"};
    options.firstNumber = 0;
    options.lastNumber = 3;
    // Numbers 0 to 3 for one family give a four-entry plan. The same scanner is then run again
    // after it was stopped.
    EXPECT_EQ(BusScan::plan(options).size(), 4u);
    EXPECT_EQ(describe(scanner.run(options)), "VETH 0 answering VETH_08W 2.05");
}

TEST_F(Scan, LinkThatCannotOpenEndsTheScanWithItsReason) {
    exchange.notifier().show = [this](const QString& text) { messages << text; };
    exchange.Polaczenie = "COM";
    // A serial port path that does not exist makes the link fail to open.
    exchange.PortCOM = dir.filePath("no-such-port");
    ScanOptions options;
    options.known = registry::families();
    options.families = allFamilies;
    BusScan scanner(exchange);
    int failures = 0;
    QObject::connect(&scanner, &BusScan::linkFailed, [&](const QString&) { ++failures; });
    EXPECT_TRUE(scanner.run(options).empty());
    // The failure is reported once through linkFailed, and the scan returns no rows.
    EXPECT_EQ(failures, 1);
    EXPECT_LE(messages.size(), 1) << "one message, not one per address";
}

} // namespace
