#pragma once
// The bridge in-process between a simulated bus on loopback TCP and a real mosquitto, with a
// probe subscribed to everything, and the bridge's log lines kept.

#include "Bridge.h"
#include "BrokerProcess.h"
#include "MqttProbe.h"

#include "Bus.h"
#include "TcpTransport.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace orvalis::test {

class BridgeFixture : public ::testing::Test {
protected:
    static constexpr int PollMs = 200;

    void SetUp() override;
    void TearDown() override;

    // Serves `busText` and starts a bridge for `modules` ("velm:0,veth:1") on link "bus".
    void startBridge(const char* busText, const QString& modules);
    // The simulator's TCP side goes away (the link is lost) and comes back on the same port.
    void dropLink();
    void restoreLink();

    // orvalis/bus/<module>
    QString topic(const QString& module) const { return QStringLiteral("orvalis/bus/") + module; }
    // The requests the bus saw with this command byte, to `address`.
    int requestsWith(uint8_t address, uint8_t command);
    bool logged(const QString& part) const;

    BrokerProcess broker;
    std::unique_ptr<MqttProbe> probe;
    sim::Bus bus;
    std::unique_ptr<sim::TcpTransport> tcp;
    quint16 simPort = 0;
    std::unique_ptr<bridge::Bridge> bridge;
    QStringList log;
};

} // namespace orvalis::test
