/*
 * Runs one bridge per test against a mosquitto started per test, with a simulated bus served on
 * loopback TCP. SetUp starts the broker, a probe that records every topic, and the log capture;
 * startBridge then loads the bus, listens and starts the bridge for the chosen modules. dropLink
 * and restoreLink take the bus away and bring it back on the same port, and TearDown stops the
 * bridge before the log sink goes.
 */
#include "BridgeFixture.h"

#include "BusFile.h"
#include "Log.h"

namespace orvalis::test {

void BridgeFixture::SetUp() {
    ASSERT_TRUE(broker.start()) << broker.error().toStdString();
    probe = std::make_unique<MqttProbe>(broker.port(), "probe");
    ASSERT_TRUE(probe->connect());
    // Subscribed before any bridge starts, so the probe sees each retained and live message from
    // the start.
    probe->subscribe("#");
    bridge::setLogSink([this](const QString& line) { log.append(line); });
}

void BridgeFixture::TearDown() {
    if (bridge)
        bridge->stop();
    bridge.reset();
    // The sink captures `this`, so it is removed once the bridge is gone and the fixture can no
    // longer receive lines.
    bridge::setLogSink({});
}

void BridgeFixture::startBridge(const char* busText, const QString& modules) {
    QString error;
    ASSERT_TRUE(sim::loadBus(bus, QString::fromUtf8(busText), &error)) << error.toStdString();
    tcp = std::make_unique<sim::TcpTransport>(bus);
    // Port 0 picks a free port; it is kept in simPort so restoreLink reopens on the same one the
    // bridge dials.
    ASSERT_TRUE(tcp->listen(QHostAddress::LocalHost, 0));
    simPort = tcp->port();
    const auto config = bridge::configure({"--broker", QStringLiteral("127.0.0.1:%1").arg(broker.port()), "--link",
                                           QStringLiteral("bus=tcp:127.0.0.1:%1").arg(simPort), "--modules", modules,
                                           "--poll", QString::number(PollMs), "--client-id", "bridge-under-test"},
                                          &error);
    ASSERT_TRUE(config) << error.toStdString();
    bridge = std::make_unique<bridge::Bridge>(*config);
    ASSERT_TRUE(bridge->start(&error)) << error.toStdString();
}

void BridgeFixture::dropLink() {
    // Destroying the transport closes its listening socket, which the bridge sees as a lost link.
    tcp.reset();
}

void BridgeFixture::restoreLink() {
    tcp = std::make_unique<sim::TcpTransport>(bus);
    ASSERT_TRUE(tcp->listen(QHostAddress::LocalHost, simPort));
}

// Byte 0 of a request is the address and byte 1 the command; shorter entries are skipped.
int BridgeFixture::requestsWith(uint8_t address, uint8_t command) {
    int count = 0;
    for (const sim::LogEntry& entry : bus.log().entries())
        if (entry.kind == sim::LogEntry::Kind::Request && entry.bytes.size() > 1 && entry.bytes[0] == address &&
            entry.bytes[1] == command)
            ++count;
    return count;
}

bool BridgeFixture::logged(const QString& part) const {
    return std::any_of(log.begin(), log.end(), [&](const QString& line) { return line.contains(part); });
}

} // namespace orvalis::test
