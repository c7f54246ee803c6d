// orvalis-bridge as it runs under its service: options only, no file; the broker tells the
// bridge's end, whether it said goodbye or died.

#include "BrokerProcess.h"
#include "MqttProbe.h"

#include "BusFile.h"
#include "TcpTransport.h"

#include <QProcess>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace orvalis::test {

// A SIGTERM must let the bridge publish "offline" itself and exit with 0; a SIGKILL leaves it to
// the broker's last will, with no exit code to check.
TEST(BridgeProcess, TheBridgesStatusGoesOfflineWhenItEndsOrDies) {
    BrokerProcess broker;
    ASSERT_TRUE(broker.start()) << broker.error().toStdString();
    sim::Bus bus;
    QString error;
    ASSERT_TRUE(sim::loadBus(bus, "VELM 0 VELM-08W", &error));
    sim::TcpTransport tcp(bus);
    ASSERT_TRUE(tcp.listen());
    MqttProbe probe(broker.port(), "probe");
    ASSERT_TRUE(probe.connect());
    probe.subscribe("#");

    struct Case {
        const char* how;
        int signal;
    };
    // One broker, bus and probe serve both cases; each case starts its own bridge process.
    for (const Case& c : {Case{"SIGTERM: goodbye", SIGTERM}, Case{"SIGKILL: last will", SIGKILL}}) {
        SCOPED_TRACE(c.how);
        QProcess bridge;
        bridge.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        bridge.start(BRIDGE_PATH, {"--broker", QStringLiteral("127.0.0.1:%1").arg(broker.port()), "--link",
                                   QStringLiteral("tcp:127.0.0.1:%1").arg(tcp.port()), "--modules", "velm:0",
                                   "--client-id", "service"});
        ASSERT_TRUE(bridge.waitForStarted());
        // No link name is given, so the topic carries the one made from the address, which holds
        // the simulator's port.
        const QString module = QStringLiteral("orvalis/tcp-127-0-0-1-%1/velm-0").arg(tcp.port());
        ASSERT_TRUE(probe.waitFor("orvalis/bridge/service/status", "online"));
        ASSERT_TRUE(probe.waitFor(module + "/output/1", "OFF"));
        // Cleared so the "offline" waited for below is this case's, not an earlier one.
        probe.clear();
        ::kill(pid_t(bridge.processId()), c.signal);
        // Ten seconds allow for the broker noticing a killed client before it sends the will.
        EXPECT_TRUE(probe.waitFor("orvalis/bridge/service/status", "offline", 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return bridge.state() == QProcess::NotRunning; }, 5000));
        if (c.signal == SIGTERM) {
            EXPECT_EQ(bridge.exitCode(), 0);
        }
    }
}

// An out-of-range module number is refused before anything connects; the process ends with exit
// code 2 and names the valid numbers on standard error.
TEST(BridgeProcess, ABadOptionEndsItWithTheReasonAndExitCode2) {
    QProcess bridge;
    bridge.start(BRIDGE_PATH, {"--link", "tcp:127.0.0.1:1", "--modules", "velm:99"});
    ASSERT_TRUE(bridge.waitForFinished(5000));
    EXPECT_EQ(bridge.exitCode(), 2);
    EXPECT_TRUE(bridge.readAllStandardError().contains("numbers of VELM are 0"));
}

} // namespace orvalis::test
