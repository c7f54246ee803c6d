// What the exchange tells its observers, in order, for the answers a faulty module gives.
#include "BusFile.h"
#include "TcpTransport.h"
#include "common/TrafficLog.h"
#include "link/Exchange.h"
#include "link/TcpLink.h"

#include <gtest/gtest.h>

namespace orvalis {
namespace {

using Kind = ExchangeEvent::Kind;
using Result = ExchangeEvent::Result;

// Each test starts with a simulated bus holding one VELM module, served over TCP on a free local
// port, and an exchange pointed at that port. The observer added in SetUp copies every reported
// event into `events` in arrival order.
class ExchangeEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a bus
        // that failed to load or a server that failed to listen.
        ASSERT_TRUE(sim::loadBus(bus, QStringLiteral("VELM 0 VELM-08W"), &error)) << error.toStdString();
        // Port 0 lets the system pick a free port, which tcp.port() reads back for the exchange
        // below.
        ASSERT_TRUE(tcp.listen(QHostAddress::LocalHost, 0, &error)) << error.toStdString();
        exchange.Polaczenie = QStringLiteral("ETH");
        exchange.tcpLink().setRemote(QStringLiteral("127.0.0.1"), QString::number(tcp.port()));
        // The returned id is kept so a test can remove exactly this observer later.
        observer = exchange.observers().add([this](const ExchangeEvent& event) { events.push_back(event); });
    }

    // The firmware version of VELM module 0, waiting `timeout` ms (and the grace) for it.
    void versionRead(int timeout = 50) {
        // TBuff is both the request and the receive buffer, so it is zeroed first to keep bytes of
        // a previous answer out of the next request.
        exchange.TBuff.fill(0);
        exchange.TBuff[0] = 0x10;
        exchange.TBuff[1] = 0x00;
        exchange.TBuff[2] = 0x04;
        QString dump;
        exchange.SendData(exchange.TBuff);
        exchange.ReadData(exchange.TBuff, timeout, dump);
    }

    std::vector<Kind> kinds() const {
        std::vector<Kind> all;
        for (const ExchangeEvent& e : events)
            all.push_back(e.kind);
        return all;
    }

    sim::Bus bus;
    sim::TcpTransport tcp{bus};
    Exchange exchange;
    std::vector<ExchangeEvent> events;
    int observer = 0;
};

TEST_F(ExchangeEventsTest, FirstExchangeOpensTheLinkThenSendsAndIsAnswered) {
    versionRead();
    ASSERT_EQ(kinds(), (std::vector{Kind::LinkOpened, Kind::Sent, Kind::Received}));
    // The fourth byte is compared with itself, so this pins only the three bytes versionRead sets
    // and a frame length of four.
    EXPECT_EQ(events[1].bytes, (std::vector<uint8_t>{0x10, 0x00, 0x04, events[1].bytes.at(3)}));
    EXPECT_EQ(events[2].result, Result::Answered);
    EXPECT_EQ(events[2].bytes.size(), 9u);
    // An answered exchange carries a measured round trip, and its Sent event is timestamped no
    // later than the answer.
    EXPECT_GE(events[2].roundTripUs, 0);
    EXPECT_LE(events[1].timeUs, events[2].timeUs);
    for (const ExchangeEvent& e : events)
        EXPECT_EQ(e.link, QStringLiteral("ETH"));
}

TEST_F(ExchangeEventsTest, EachFaultEndsTheExchangeWithItsVerdict) {
    struct Case {
        const char* name;
        sim::Fault fault;
        Kind kind;
        Result result;
        size_t bytes;
    };
    // A split answer is still reassembled into one Received of nine bytes, one cut short yields
    // eight bytes and the Short verdict, and silence gives a Timeout with no bytes.
    const Case cases[] = {
        {"silent module", {sim::FaultKind::NoAnswer}, Kind::Timeout, Result::NoAnswer, 0},
        {"bad checksum", {sim::FaultKind::WrongChecksum}, Kind::Received, Result::BadChecksum, 9},
        {"split answer", {sim::FaultKind::Split, 1, 3, 10}, Kind::Received, Result::Answered, 9},
        {"one byte short", {sim::FaultKind::CutShort, 1, 1}, Kind::Received, Result::Short, 8},
    };
    // A first read opens the link, so each case below reports only Sent and its verdict, with no
    // LinkOpened.
    versionRead();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // The injected fault is keyed by the same first byte versionRead writes into TBuff[0], so
        // it hits the next request.
        bus.faults().set(0x10, c.fault);
        versionRead();
        ASSERT_EQ(kinds(), (std::vector{Kind::Sent, c.kind}));
        EXPECT_EQ(events[1].result, c.result);
        EXPECT_EQ(events[1].bytes.size(), c.bytes);
        // A receive that took nothing has no round trip.
        EXPECT_EQ(events[1].roundTripUs >= 0, c.bytes > 0);
    }
}

TEST_F(ExchangeEventsTest, ALateAnswerTakenByTheNextRequestIsMarkedMayBeLate) {
    TrafficLog log;
    exchange.observers().add([&log](const ExchangeEvent& event) { log.add(event); });
    // The first answer comes 300 ms after its request, which gave up after 55 ms; the second
    // request gets no answer of its own, so the late one lands in its receive.
    bus.faults().set(0x10, {sim::FaultKind::Late, 1, 0, 300});
    versionRead(5);
    bus.faults().set(0x10, {sim::FaultKind::NoAnswer});
    // Waiting 1000 ms outlasts the 300 ms delay, so the earlier answer reaches this receive while
    // the module itself stays silent.
    versionRead(1000);
    EXPECT_TRUE(exchange.RecvData) << "the exchange takes the late answer as the request's own";
    ASSERT_EQ(kinds(), (std::vector{Kind::LinkOpened, Kind::Sent, Kind::Timeout, Kind::Sent, Kind::Received}));
    // Index 4 is the Received of the second request; only it carries the mark, and the counter
    // confirms there is a single such row.
    EXPECT_EQ(log.marksOf(4), (TrafficMarks{.mayBeLate = true}));
    EXPECT_EQ(log.counters().mayBeLate, 1);
}

TEST_F(ExchangeEventsTest, ALinkThatCannotOpenIsReportedAndNothingIsSent) {
    // The test relies on nothing listening on port 1 of the loopback address, so opening the link
    // fails.
    exchange.tcpLink().setRemote(QStringLiteral("127.0.0.1"), QStringLiteral("1"));
    versionRead();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().kind, Kind::LinkFailed);
    for (const ExchangeEvent& e : events)
        EXPECT_NE(e.kind, Kind::Sent);
}

TEST_F(ExchangeEventsTest, ARemovedObserverHearsNothingMore) {
    exchange.observers().remove(observer);
    versionRead();
    EXPECT_TRUE(events.empty());
    // RecvData still being set shows that the exchange completed; only the removed observer went
    // unheard.
    EXPECT_TRUE(exchange.RecvData);
}

} // namespace
} // namespace orvalis
