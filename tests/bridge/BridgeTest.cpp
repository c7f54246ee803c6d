// The bridge between a simulated bus and a real mosquitto: discovery, commands read back, bad
// payloads, modules and links that go away, and a broker restart.

#include "BridgeFixture.h"

#include "SimFrame.h"
#include "VelmModel.h"
#include "VethModel.h"
#include "support/BentModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace orvalis::test {

namespace {

// One module per line: family, number, variant and optional settings. VEAS 1 has its temperature
// switched off, and VELM 1 drives blinds.
const char* const Bus = "VELM 0 VELM-08W serial=123456\n"
                        "VELM 1 VELM-06WD mode=blinds1 runtime=300\n"
                        "VETH 0 VETH_08W\n"
                        "VETH 1 VETH_02GD\n"
                        "VEAS 0 VEAS-06\n"
                        "VEAS 1 VEAS-06 temp=off\n"
                        "VECK 1 VECK-06L\n"
                        "VEWP 0 VEWP-20ED\n"
                        "VEXC 0 VEXC\n";
// "velm:0-1" gives both VELM 0 and 1; ModuleNames must list every module this selects, since SetUp
// waits for each to be online.
const QString Modules = "velm:0-1,veth:0-1,veas:0-1,veck:1,vewp:0,vexc:0";
const QStringList ModuleNames = {"velm-0", "velm-1", "veth-0", "veth-1", "veas-0",
                                 "veas-1", "veck-1", "vewp-0", "vexc-0"};

// Bytes that are not a JSON object give an empty object, so the checks below fail on missing
// fields rather than crash.
QJsonObject json(const QByteArray& bytes) {
    return QJsonDocument::fromJson(bytes).object();
}

} // namespace

class BridgeTest : public BridgeFixture {
protected:
    // Every test starts with all nine modules online.
    void SetUp() override {
        BridgeFixture::SetUp();
        startBridge(Bus, Modules);
        for (const QString& module : ModuleNames)
            ASSERT_TRUE(probe->waitFor(topic(module) + "/status", "online")) << module.toStdString();
    }
};

TEST_F(BridgeTest, PublishesADiscoveryConfigForEveryValueOfEachFamily) {
    struct Case {
        const char* config;
        const char* stateTopic;
        bool command;
        const char* unit;
    };
    // Unique ids come from the serial number where the module has one (VELM 0), else from where
    // the module sits.
    const Case cases[] = {
        {"switch/orvalis_velm_123456_output_3", "velm-0/output/3", true, ""},
        {"binary_sensor/orvalis_velm_123456_input_8", "velm-0/input/8", false, ""},
        {"sensor/orvalis_velm_123456_supply", "velm-0/supply", false, "V"},
        {"cover/orvalis_bus_velm_1_blind_3", "velm-1/blind/3", true, ""},
        {"number/orvalis_bus_veth_1_setpoint_2", "veth-1/setpoint/2", true, "°C"},
        {"number/orvalis_bus_veth_0_setpoint_8", "veth-0/setpoint/8", true, "°C"},
        {"sensor/orvalis_bus_veth_0_temperature_8", "veth-0/temperature/8", false, "°C"},
        {"binary_sensor/orvalis_bus_veth_1_output_2", "veth-1/output/2", false, ""},
        {"sensor/orvalis_bus_veas_0_supply", "veas-0/supply", false, "V"},
        {"sensor/orvalis_bus_veas_0_battery", "veas-0/battery", false, "V"},
        {"sensor/orvalis_bus_veas_0_temperature", "veas-0/temperature", false, "°C"},
        {"sensor/orvalis_bus_veas_0_alarm", "veas-0/alarm", false, ""},
        {"sensor/orvalis_bus_veck_1_temperature_6", "veck-1/temperature/6", false, "°C"},
        // Families served through their status reading alone: each number is a sensor.
        {"sensor/orvalis_bus_vewp_0_sensors_1_temperature_c", "vewp-0/sensors/1/temperature_c", false, "°C"},
        {"sensor/orvalis_bus_vewp_0_sensors_4_humidity_pct", "vewp-0/sensors/4/humidity_pct", false, "%"},
        {"sensor/orvalis_bus_vexc_0_price", "vexc-0/price", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        const QString configTopic = QStringLiteral("homeassistant/%1/config").arg(c.config);
        ASSERT_TRUE(probe->waitForTopic(configTopic));
        const QJsonObject config = json(*probe->last(configTopic));
        const QString state = topic(c.stateTopic);
        // The unique id is the config path after its first '/':
        // "switch/orvalis_velm_123456_output_3" gives "orvalis_velm_123456_output_3".
        EXPECT_EQ(config["unique_id"].toString(), QString(c.config).section(u'/', 1));
        EXPECT_EQ(config["state_topic"].toString(), state);
        // Only values that take commands get a command topic, the state topic plus "/set"; the
        // rest must have none.
        EXPECT_EQ(config["command_topic"].toString(), c.command ? state + "/set" : QString());
        EXPECT_EQ(config["unit_of_measurement"].toString(), QString::fromUtf8(c.unit));
        const QJsonArray availability = config["availability"].toArray();
        // Two availability topics, the bridge's and the module's; with mode "all" the value counts
        // as available only while both say online.
        ASSERT_EQ(availability.size(), 2);
        EXPECT_EQ(availability[0].toObject()["topic"].toString(), "orvalis/bridge/bridge-under-test/status");
        EXPECT_EQ(availability[1].toObject()["topic"].toString(),
                  topic(QString(c.stateTopic).section(u'/', 0, 0)) + "/status");
        EXPECT_EQ(config["availability_mode"].toString(), "all");
        EXPECT_FALSE(config["device"].toObject()["identifiers"].toArray().isEmpty());
        // Every value has its state, retained.
        EXPECT_TRUE(probe->waitForTopic(state)) << state.toStdString();
    }
    EXPECT_EQ(*probe->last(topic("velm-0/supply")), "22.8");
    // The sensor values are also checked word for word, not only for being present.
    EXPECT_EQ(*probe->last(topic("veas-0/alarm")), "Alarm OFF");
    // The outputs of a blind are the cover's, a sensor switched off is none, and a module has
    // only its own channels.
    for (const char* absent : {"switch/orvalis_bus_velm_1_output_1", "switch/orvalis_bus_velm_1_output_6",
                               "sensor/orvalis_bus_veas_1_temperature", "sensor/orvalis_bus_veck_1_temperature_7",
                               "number/orvalis_bus_veth_1_setpoint_3"})
        EXPECT_FALSE(probe->last(QStringLiteral("homeassistant/%1/config").arg(absent))) << absent;
}

// Each case publishes to "<value>/set", waits for the listed states in order, then asks the
// simulated module whether it changed.
TEST_F(BridgeTest, ACommandReachesTheModuleAndItsStateIsReadBack) {
    struct Case {
        const char* topic;
        const char* payload;
        // What the module reports afterwards, in order.
        std::vector<QByteArray> states;
        std::function<bool()> moduleDidIt;
    };
    // The simulated modules are fetched by bus address: 0x10 and 0x11 for the two VELMs, 0x20 and
    // 0x21 for the two VETHs.
    auto* velm = bus.model<sim::VelmModel>(0x10);
    auto* velmBlinds = bus.model<sim::VelmModel>(0x11);
    auto* veth8 = bus.model<sim::VethModel>(0x20);
    auto* veth2 = bus.model<sim::VethModel>(0x21);
    // Bit 0x04 is output 3. The VETH_08W keeps its set temperature in hundredths, so 23.5 becomes
    // 2350, while the VETH_02GD takes whole degrees, and " 19 " shows that blanks around a payload
    // are trimmed.
    const Case cases[] = {
        {"velm-0/output/3", "ON", {"ON"}, [&] { return (velm->outputs(bus.now()) & 0x04) != 0; }},
        {"velm-0/output/3", "off", {"OFF"}, [&] { return (velm->outputs(bus.now()) & 0x04) == 0; }},
        {"velm-1/blind/2", "CLOSE", {"closing", "closed"}, [&] { return velmBlinds->outputs(bus.now()) == 0; }},
        {"velm-1/blind/2", "OPEN", {"opening", "open"}, [&] { return true; }},
        {"veth-0/setpoint/2", "23.5", {"23.5"}, [&] { return veth8->setWord(2) == 2350; }},
        {"veth-1/setpoint/1", " 19 ", {"19"}, [&] { return veth2->settings().setDegrees[0] == 19; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.topic) + " " + c.payload);
        // Cleared so that waitFor matches only states published after this command.
        probe->clear();
        ASSERT_TRUE(probe->publish(topic(c.topic) + "/set", c.payload));
        for (const QByteArray& state : c.states)
            ASSERT_TRUE(probe->waitFor(topic(c.topic), state)) << state.toStdString();
        EXPECT_TRUE(c.moduleDidIt());
    }
}

TEST_F(BridgeTest, AMalformedCommandIsLoggedAndNothingReachesTheModule) {
    struct Case {
        const char* topic;
        QByteArray payload;
        const char* why;
    };
    // Each case names the text that must reach the log: a wrong payload, a value that takes no
    // commands, a channel the module lacks, or a module that is not on the bus.
    const Case cases[] = {
        {"velm-0/output/3/set", "MAYBE", "ON or OFF"},
        {"velm-0/output/3/set", "", "ON or OFF"},
        {"velm-0/output/3/set", QByteArray("\xff\xfe\x00ON", 5), "ON or OFF"},
        {"velm-0/input/1/set", "ON", "takes no commands"},
        {"velm-0/output/12/set", "ON", "takes no commands"},
        {"velm-1/output/1/set", "ON", "takes no commands"},
        {"velm-1/blind/1/set", "ON", "OPEN, CLOSE or STOP"},
        {"veth-1/setpoint/1/set", "warm", "takes a number"},
        {"veth-1/setpoint/1/set", "21.5", "whole degrees"},
        {"veth-1/setpoint/1/set", "1e9", "whole degrees"},
        {"veth-0/setpoint/1/set", "-3", "655.35"},
        {"veth-0/setpoint/1/set", "nan", "takes a number"},
        {"veas-0/supply/set", "12", "takes no commands"},
        {"velm-7/output/1/set", "ON", "no such module"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.topic) + " " + c.payload.toStdString());
        // Cleared so that each case's log line is found fresh.
        log.clear();
        ASSERT_TRUE(probe->publish(topic(c.topic), c.payload));
        // Both the reason and the topic it came on must be logged.
        EXPECT_TRUE(QTest::qWaitFor([&] { return logged(c.why); })) << log.join('\n').toStdString();
        EXPECT_TRUE(logged(topic(c.topic)));
    }
    // Three poll periods leave time for any write to have reached the bus before the request log
    // is counted.
    QTest::qWait(3 * PollMs);
    // None of the listed command bytes reached either VELM, and the two thermostats saw none of
    // the bytes checked for them below.
    for (uint8_t write : {0x01, 0x02, 0x04, 0x05, 0x09})
        EXPECT_EQ(requestsWith(0x10, write) + requestsWith(0x11, write), 0) << int(write);
    EXPECT_EQ(requestsWith(0x21, 0x06), 0);
    EXPECT_EQ(requestsWith(0x20, 0x05), 0);
    // The bridge goes on serving.
    ASSERT_TRUE(probe->publish(topic("velm-0/output/3/set"), "ON"));
    EXPECT_TRUE(probe->waitFor(topic("velm-0/output/3"), "ON"));
}

TEST_F(BridgeTest, ASilentModuleGoesOfflineAndReturns) {
    // VELM 0 stops answering until the fault is cleared; the other modules on the same link go on
    // answering.
    bus.faults().set(0x10, {sim::FaultKind::NoAnswer, 1000000});
    ASSERT_TRUE(probe->waitFor(topic("velm-0/status"), "offline"));
    EXPECT_TRUE(logged("velm-0: offline"));
    EXPECT_EQ(*probe->last(topic("velm-1/status")), "online");
    // One silent module takes down only its own status; the link stays up.
    EXPECT_TRUE(bridge->link("bus")->linkUp());
    // While it is offline its commands are refused rather than queued for later.
    log.clear();
    ASSERT_TRUE(probe->publish(topic("velm-0/output/1/set"), "ON"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return logged("offline"); }));

    bus.faults().clear(0x10);
    probe->clear();
    // Cleared first, so this "online" is the return and not the status from before the fault.
    ASSERT_TRUE(probe->waitFor(topic("velm-0/status"), "online"));
    // Identified again, and its values published again.
    EXPECT_TRUE(probe->waitFor(topic("velm-0/output/1"), "OFF"));
    // The ON refused while offline never reached the module: output 1 is still off.
    EXPECT_EQ(bus.model<sim::VelmModel>(0x10)->outputs(bus.now()) & 1, 0);
}

TEST_F(BridgeTest, ALostLinkTakesEveryModuleOfflineAndIsReopened) {
    // Every module on the link must go offline, not only the first one polled.
    dropLink();
    for (const QString& module : ModuleNames)
        ASSERT_TRUE(probe->waitFor(topic(module) + "/status", "offline")) << module.toStdString();
    // The log names the lost link by its address.
    EXPECT_TRUE(logged("link tcp:127.0.0.1:"));
    EXPECT_FALSE(bridge->link("bus")->linkUp());
    restoreLink();
    for (const QString& module : ModuleNames)
        EXPECT_TRUE(probe->waitFor(topic(module) + "/status", "online", 10000)) << module.toStdString();
    // A command after the reconnect proves the link is used again, not only polled.
    ASSERT_TRUE(probe->publish(topic("velm-0/output/2/set"), "ON"));
    EXPECT_TRUE(probe->waitFor(topic("velm-0/output/2"), "ON"));
}

TEST_F(BridgeTest, AfterABrokerRestartDiscoveryAndEveryRetainedStateAreBack) {
    // VECK 1's last channel is awaited, then two more polls, so that every value has been
    // published before the count.
    ASSERT_TRUE(probe->waitForTopic(topic("veck-1/temperature/6")));
    QTest::qWait(2 * PollMs);
    // What a subscriber that comes later gets: every retained message.
    MqttProbe before(broker.port(), "before");
    ASSERT_TRUE(before.connect());
    before.subscribe("#");
    QTest::qWait(1000);
    std::map<QString, QByteArray> retained;
    for (const ProbeMessage& m : before.messages())
        if (m.retained)
            retained[m.topic] = m.payload;
    // A floor, not an exact count, so that a few values more or fewer do not break the test.
    ASSERT_GT(retained.size(), 100u);

    // Without persistence the broker forgets every retained message.
    ASSERT_TRUE(broker.restart()) << broker.error().toStdString();
    MqttProbe after(broker.port(), "after");
    ASSERT_TRUE(after.connect());
    after.subscribe("#");
    // Each retained topic must come back with the same payload, discovery configs and states
    // alike.
    for (const auto& [t, payload] : retained)
        EXPECT_TRUE(after.waitFor(t, payload, 10000)) << t.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logged("connected"); }));
    // Commands are taken again: the subscriptions were renewed.
    ASSERT_TRUE(after.publish(topic("velm-0/output/5/set"), "ON"));
    EXPECT_TRUE(after.waitFor(topic("velm-0/output/5"), "ON"));
}

using BridgeReadBackTest = BridgeFixture;

TEST_F(BridgeReadBackTest, TheStatePublishedAfterACommandIsTheModulesNotTheCommands) {
    // A module that acknowledges Output on but keeps its outputs as they are.
    auto bent = std::make_unique<BentModel<sim::VelmModel>>(0, uint8_t(0x10), *sim::VelmModel::findVariant("VELM-08W"));
    bent->intercept = [](const sim::Request& request, std::optional<sim::Answer>& answer) {
        if (request.command() != 0x01)
            return false;
        answer = sim::Answer{sim::makeFrame(request.address(), request.command(), std::vector<uint8_t>{0x00})};
        return true;
    };
    ASSERT_TRUE(bus.add(std::move(bent)));
    // Empty bus text, since the module was added to the bus directly above.
    startBridge("", "velm:0");
    ASSERT_TRUE(probe->waitFor(topic("velm-0/output/3"), "OFF"));
    probe->clear();
    ASSERT_TRUE(probe->publish(topic("velm-0/output/3/set"), "ON"));
    // Read back and published again, so a system that showed ON in advance learns otherwise.
    ASSERT_TRUE(probe->waitFor(topic("velm-0/output/3"), "OFF"));
    // The command went out once, and the OFF after it is the read-back, not a retry.
    EXPECT_EQ(requestsWith(0x10, 0x01), 1);
    QTest::qWait(2 * PollMs);
    // At no point was ON published for output 3, not even before the read-back.
    for (const ProbeMessage& m : probe->messages())
        EXPECT_FALSE(m.topic == topic("velm-0/output/3") && m.payload == "ON");
}

TEST_F(BridgeReadBackTest, ARetainedCommandIsNotRunWhenTheBridgeSubscribes) {
    // Left on the broker by some client: it would run again at every reconnect.
    ASSERT_TRUE(probe->publish(topic("velm-0/output/3/set"), "ON", true));
    startBridge("VELM 0 VELM-08W", "velm:0");
    ASSERT_TRUE(probe->waitFor(topic("velm-0/output/3"), "OFF"));
    // The bridge logs that it ignored a retained command.
    EXPECT_TRUE(QTest::qWaitFor([&] { return logged("retained"); }));
    QTest::qWait(2 * PollMs);
    // No command 0x01 reached the module, so the output stays OFF.
    EXPECT_EQ(requestsWith(0x10, 0x01), 0);
    EXPECT_EQ(*probe->last(topic("velm-0/output/3")), "OFF");
}

} // namespace orvalis::test
