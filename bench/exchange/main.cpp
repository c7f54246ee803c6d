// Round trips of one short request over loopback TCP and over a pseudo-terminal paced at
// 19200 baud, next to the bytes' wire time, and the CPU the process spends while a receive
// waits two seconds for an answer that never comes. The TCP round trips are measured without
// and with an observer of the exchange (the traffic monitor's record), and the monitor's cost per
// frame is measured by feeding it frames at a thousand a second.

#include "Bus.h"
#include "BusFile.h"
#include "PtyTransport.h"
#include "TcpTransport.h"
#include "app/TrafficModel.h"
#include "link/Exchange.h"
#include "link/TcpLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace orvalis;

namespace {

constexpr int Rounds = 200;
constexpr double BitsPerByte = 10.0;
constexpr double Baud = 19200.0;

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Figures {
    double medianMs = 0;
    double worstMs = 0;
    int answerBytes = 0;
    int failures = 0;
};

// Firmware version of VELM module 0: a 4-byte request.
Figures roundTrips(Exchange& exchange) {
    std::vector<double> times;
    Figures figures;
    QString dump;
    // The first round trip also opens the port or the connection; it is not counted.
    for (int i = -1; i < Rounds; ++i) {
        exchange.TBuff[0] = 0x10;
        exchange.TBuff[1] = 0x00;
        exchange.TBuff[2] = 0x04;
        QElapsedTimer clock;
        clock.start();
        exchange.SendData(exchange.TBuff);
        exchange.ReadData(exchange.TBuff, 100, dump);
        if (i < 0)
            continue;
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (!exchange.RecvData)
            ++figures.failures;
        figures.answerBytes = exchange.receivedCount();
    }
    std::sort(times.begin(), times.end());
    figures.medianMs = times[times.size() / 2];
    figures.worstMs = times.back();
    return figures;
}

void print(const char* link, const Figures& f, double wireMs) {
    std::printf("%-26s median %7.2f ms  worst %7.2f ms  (request 4 + answer %d bytes", link, f.medianMs, f.worstMs,
                f.answerBytes);
    if (wireMs > 0)
        std::printf(", wire time %.2f ms, median/wire %.2f", wireMs, f.medianMs / wireMs);
    std::printf(")%s\n", f.failures ? "  FAILURES" : "");
    if (f.failures)
        std::printf("  %d of %d round trips got no answer\n", f.failures, Rounds);
}

// A firmware run's rate: a thousand frames a second for two seconds, each a request and its
// answer, taken in batches as the monitor window does; CPU per frame.
void monitorCost() {
    constexpr int Frames = 2000;
    TrafficModel monitor;
    ExchangeEvent request;
    request.kind = ExchangeEvent::Kind::Sent;
    request.link = QStringLiteral("ETH");
    request.bytes.assign(70, 0x5A);
    ExchangeEvent answer = request;
    answer.kind = ExchangeEvent::Kind::Received;
    answer.result = ExchangeEvent::Result::Answered;
    answer.bytes.assign(6, 0xA5);
    ExchangeObservers observers;
    observers.add([&monitor](const ExchangeEvent& event) { monitor.append(event); });
    double spentMs = 0;
    QElapsedTimer wall;
    wall.start();
    for (int frame = 0; frame < Frames; frame += 2) {
        const double before = processCpuMs();
        observers.report(request);
        observers.report(answer);
        if (frame % 100 == 0)
            monitor.flush();
        spentMs += processCpuMs() - before;
        // Paced to a thousand frames a second.
        while (wall.nsecsElapsed() < qint64(frame + 2) * 1000000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    monitor.flush();
    std::printf("monitor at 1000 frames/s: %.1f us CPU per frame, %.2f %% of a core, %zu rows kept\n",
                spentMs * 1e3 / Frames, 100.0 * spentMs / double(wall.elapsed()), monitor.log().size());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    sim::Bus bus;
    QString error;
    if (!sim::loadBus(bus, sim::defaultBusText(), &error)) {
        std::fprintf(stderr, "bus: %s\n", qPrintable(error));
        return 1;
    }

    sim::TcpTransport tcp(bus);
    if (!tcp.listen(QHostAddress::LocalHost, 0, &error)) {
        std::fprintf(stderr, "tcp: %s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir dir;
    sim::PtyTransport pty(bus);
    const QString linkPath = dir.filePath(QStringLiteral("com"));
    if (!pty.open(linkPath, &error)) {
        std::fprintf(stderr, "pty: %s\n", qPrintable(error));
        return 1;
    }

    std::printf("exchange round trips, %d each\n", Rounds);

    Exchange overTcp;
    overTcp.Polaczenie = QStringLiteral("ETH");
    overTcp.tcpLink().setRemote(QStringLiteral("127.0.0.1"), QString::number(tcp.port()));
    print("loopback TCP", roundTrips(overTcp), 0);
    {
        // The same round trips, each of their events taken into the monitor's table as it does.
        TrafficModel monitor;
        const int id = overTcp.observers().add([&monitor](const ExchangeEvent& event) { monitor.append(event); });
        print("loopback TCP, observed", roundTrips(overTcp), 0);
        print("loopback TCP, unobserved", roundTrips(overTcp), 0);
        overTcp.observers().remove(id);
        monitorCost();
    }

    Exchange overSerial;
    overSerial.Polaczenie = QStringLiteral("COM");
    overSerial.PortCOM = linkPath;
    const Figures serial = roundTrips(overSerial);
    const double wireMs = (4 + serial.answerBytes) * BitsPerByte / Baud * 1e3;
    print("paced serial, 19200 baud", serial, wireMs);
    std::printf("  goal: median <= 1.3 x wire + 10 ms = %.2f ms\n", 1.3 * wireMs + Exchange::TickMs);

    // No module 15 on the bus: the receive waits its whole timeout of 200 polls (2 s).
    overSerial.TBuff[0] = 0x1F;
    overSerial.TBuff[1] = 0x00;
    overSerial.TBuff[2] = 0x04;
    QString dump;
    const double cpuBefore = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    overSerial.SendData(overSerial.TBuff);
    overSerial.ReadData(overSerial.TBuff, 200, dump);
    const double wallMs = double(wall.nsecsElapsed()) / 1e6;
    const double cpuMs = processCpuMs() - cpuBefore;
    std::printf("unanswered receive: waited %.0f ms, CPU %.2f ms = %.2f %% of a core (goal <= 2 %%)\n", wallMs, cpuMs,
                100.0 * cpuMs / wallMs);
    return 0;
}
