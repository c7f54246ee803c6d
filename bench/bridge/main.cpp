// orvalis-bridge, run as its service runs it, between the simulator's default bus on loopback
// TCP (in this process) and a real mosquitto on loopback: a command to its frame on the link, a
// module's change to its MQTT message, the bridge's CPU while it polls the bus every 2 s, and a
// broker restart in the middle of a stream of commands. Prints figures; passes nothing.

#include "BrokerProcess.h"
#include "MqttProbe.h"

#include "Bus.h"
#include "BusFile.h"
#include "TcpTransport.h"
#include "VelmModel.h"
#include "link/ExchangeEvents.h"
#include "support/BentModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace orvalis;

namespace {

constexpr int PollMs = 2000;

struct Figures {
    std::vector<double> ms;
    void print(const char* what) {
        if (ms.empty()) {
            std::printf("%-44s no samples\n", what);
            return;
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%-44s median %7.1f ms   max %7.1f ms   (%zu samples)\n", what, ms[ms.size() / 2], ms.back(),
                    ms.size());
    }
};

// Seconds of CPU the process has used (user + system).
double cpuSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
    // After the name: state is field 3, utime 14 and stime 15 of the whole line.
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    test::BrokerProcess broker(true);
    if (!broker.start()) {
        std::printf("mosquitto: %s\n", qPrintable(broker.error()));
        return 1;
    }

    // The default bus, with VELM 0 noting when each switch request reaches it.
    sim::Bus bus;
    QString error;
    QStringList lines = sim::defaultBusText().split(u'\n');
    lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("VELM 0 ")); });
    if (!sim::loadBus(bus, lines.join(u'\n'), &error)) {
        std::printf("default bus: %s\n", qPrintable(error));
        return 1;
    }
    auto velm =
        std::make_unique<test::BentModel<sim::VelmModel>>(0, uint8_t(0x10), *sim::VelmModel::findVariant("VELM-08W"));
    std::vector<qint64> switchesAtUs;
    velm->intercept = [&](const sim::Request& request, std::optional<sim::Answer>&) {
        if (request.command() == 0x01 || request.command() == 0x02)
            switchesAtUs.push_back(monotonicUs());
        return false;
    };
    auto* relay = velm.get();
    bus.add(std::move(velm));
    sim::TcpTransport tcp(bus);
    tcp.listen();

    const QString modules = "velm:0-4,veas:0-1,veth:0-1,veck:0-1,vexc:0,vewp:0";
    QProcess bridge;
    bridge.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    bridge.setStandardErrorFile(QProcess::nullDevice());
    bridge.start(BRIDGE_PATH, {"--broker", QStringLiteral("127.0.0.1:%1").arg(broker.port()), "--link",
                               QStringLiteral("bus=tcp:127.0.0.1:%1").arg(tcp.port()), "--modules", modules, "--poll",
                               QString::number(PollMs), "--client-id", "bench"});
    test::MqttProbe probe(broker.port(), "bench-probe");
    probe.connect();
    probe.subscribe("orvalis/#");
    const QString velm0 = "orvalis/bus/velm-0";
    if (!probe.waitFor("orvalis/bus/veck-1/status", "online", 20000)) {
        std::printf("the bridge did not bring the bus online\n");
        return 1;
    }
    QTest::qWait(PollMs);
    std::printf("bridge of the 13 modules of the default bus, poll %d ms\n\n",
                PollMs);

    // A command to its frame: from the publish to the switch request at the module.
    Figures command;
    for (int i = 0; i < 20; ++i) {
        const size_t seen = switchesAtUs.size();
        const qint64 sentUs = monotonicUs();
        probe.publish(velm0 + "/output/2/set", i % 2 ? "OFF" : "ON", false, 5000);
        if (QTest::qWaitFor([&] { return switchesAtUs.size() > seen; }, 5000))
            command.ms.push_back((switchesAtUs[seen] - sentUs) / 1000.0);
        probe.waitFor(velm0 + "/output/2", i % 2 ? "OFF" : "ON");
        QTest::qWait(int(QRandomGenerator::global()->bounded(300)));
    }
    command.print("command to frame on the link");

    // A change at the module to its message: an input toggled at a random point of the poll.
    Figures change;
    for (int i = 0; i < 10; ++i) {
        QTest::qWait(int(QRandomGenerator::global()->bounded(PollMs)));
        const bool on = i % 2 == 0;
        probe.clear();
        relay->setInputs(on ? 0x01 : 0x00);
        const qint64 changedUs = monotonicUs();
        if (probe.waitFor(velm0 + "/input/1", on ? "ON" : "OFF", 3 * PollMs))
            for (const test::ProbeMessage& m : probe.messages())
                if (m.topic == velm0 + "/input/1") {
                    change.ms.push_back((m.atUs - changedUs) / 1000.0);
                    break;
                }
    }
    change.print("module change to its MQTT message");

    // CPU of the bridge while it only polls.
    const double cpuBefore = cpuSeconds(bridge.processId());
    const qint64 idleFromUs = monotonicUs();
    QTest::qWait(20000);
    const double share = (cpuSeconds(bridge.processId()) - cpuBefore) / ((monotonicUs() - idleFromUs) / 1e6);
    std::printf("%-44s %.2f %% of a core\n", "CPU while polling (20 s)", share * 100);

    // A broker restart in the middle of a stream of commands, every 100 ms.
    std::map<QString, QByteArray> retained;
    {
        test::MqttProbe before(broker.port(), "bench-before");
        before.connect();
        before.subscribe("#");
        QTest::qWait(1000);
        for (const test::ProbeMessage& m : before.messages())
            if (m.retained)
                retained[m.topic] = m.payload;
    }
    test::MqttProbe commander(broker.port(), "bench-commander");
    commander.connect();
    const size_t switchesBefore = switchesAtUs.size();
    int acknowledged = 0;
    qint64 restartedUs = 0;
    std::unique_ptr<test::MqttProbe> after;
    for (int i = 0; i < 60; ++i) {
        if (i == 20) {
            broker.restart();
            restartedUs = monotonicUs();
            // A subscriber that comes right after the restart.
            after = std::make_unique<test::MqttProbe>(broker.port(), "bench-after");
            after->connect();
            after->subscribe("#");
        }
        if (commander.publish(velm0 + QStringLiteral("/output/%1/set").arg(3 + i % 5), i % 2 ? "OFF" : "ON", false,
                              3000))
            ++acknowledged;
        QTest::qWait(100);
    }
    qint64 allBackUs = 0;
    [[maybe_unused]] const bool back = QTest::qWaitFor(
        [&] {
            for (const auto& [topic, payload] : retained)
                if (!after->last(topic))
                    return false;
            allBackUs = monotonicUs();
            return true;
        },
        30000);
    [[maybe_unused]] const bool delivered =
        QTest::qWaitFor([&] { return switchesAtUs.size() - switchesBefore >= size_t(acknowledged); }, 10000);
    std::printf("%-44s %d acknowledged by the broker, %zu reached the module\n", "commands across a broker restart",
                acknowledged, switchesAtUs.size() - switchesBefore);
    if (allBackUs > 0) {
        // The time of the last of them to come back, not of the wait that noticed it.
        qint64 lastUs = 0;
        for (const auto& [topic, payload] : retained)
            for (const test::ProbeMessage& m : after->messages())
                if (m.topic == topic) {
                    lastUs = std::max(lastUs, m.atUs);
                    break;
                }
        std::printf("%-44s all %zu back %.2f s after the restart\n", "retained messages", retained.size(),
                    (lastUs - restartedUs) / 1e6);
    } else {
        std::printf("%-44s not all of %zu back within 30 s\n", "retained messages", retained.size());
    }

    bridge.terminate();
    bridge.waitForFinished(5000);
    return 0;
}
