// Each fault as the tool's own exchange sees it, over TCP and over the paced terminal.
#include "PacedLine.h"
#include "PtyTransport.h"
#include "SimTestSupport.h"
#include "TcpTransport.h"
#include "link/Exchange.h"
#include "link/Frame.h"
#include "link/TcpLink.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvalis::sim::test {
namespace {

// Each LinkTest test runs once per kind: through a local TCP listener and through a
// pseudo-terminal link.
enum class LinkKind { Tcp, Pty };

class LinkTest : public ::testing::TestWithParam<LinkKind> {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(loadBus(bus, QStringLiteral("VELM 0 VELM-08W"), &error));
        // Port 0 lets the system pick a free port, which tcp.port() then reports so the exchange
        // can connect to it.
        if (GetParam() == LinkKind::Tcp) {
            ASSERT_TRUE(tcp.listen(QHostAddress::LocalHost, 0, &error)) << error.toStdString();
            exchange.Polaczenie = QStringLiteral("ETH");
            exchange.tcpLink().setRemote(QStringLiteral("127.0.0.1"), QString::number(tcp.port()));
        } else {
            // The terminal link is created inside a temporary directory, which is removed when the
            // fixture ends.
            ASSERT_TRUE(dir.isValid());
            ASSERT_TRUE(pty.open(dir.filePath(QStringLiteral("com")), &error)) << error.toStdString();
            exchange.Polaczenie = QStringLiteral("COM");
            exchange.PortCOM = pty.linkPath();
        }
    }

    // One request (address, command, payload; length and checksum added) and its response.
    Bytes exchangeOnce(std::initializer_list<uint8_t> request) {
        // The first copy places address and command at bytes 0 and 1. Its payload part lands from
        // byte 2 and is overwritten next: byte 2 gets the length, request size + 2 for the length
        // and checksum bytes, and the payload is copied again from byte 3. For {0x10, 0x00} the
        // buffer starts 10 00 04.
        std::copy(request.begin(), request.end(), exchange.TBuff.begin());
        exchange.TBuff[2] = uint8_t(request.size() + 2);
        std::copy(request.begin() + 2, request.end(), exchange.TBuff.begin() + 3);
        QString dump;
        exchange.SendData(exchange.TBuff);
        // ReadData leaves the answer in TBuff in place of the request. receivedCount tells how
        // many of its bytes arrived, so an empty result means nothing came.
        exchange.ReadData(exchange.TBuff, 50, dump);
        return Bytes(exchange.TBuff.begin(), exchange.TBuff.begin() + exchange.receivedCount());
    }
    Bytes versionRead() { return exchangeOnce({0x10, 0x00}); }
    bool tcpLink() const { return GetParam() == LinkKind::Tcp; }

    Bus bus;
    QTemporaryDir dir;
    TcpTransport tcp{bus};
    PtyTransport pty{bus};
    Exchange exchange;
};

TEST_P(LinkTest, PlainAnswersArriveWhole) {
    const Bytes answer = versionRead();
    // A version answer is nine bytes: the echoed address and command, the length 0x09, five data
    // bytes and the checksum.
    EXPECT_EQ(answer, withChecksum({0x10, 0x00, 0x09, 2, 5, 8, 6, 0}));
    EXPECT_TRUE(exchange.RecvData);
    // A name read answers with 20 bytes.
    EXPECT_EQ(exchangeOnce({0x10, 0x52, 1}).size(), 20u);
}

struct FaultCase {
    const char* name;
    Fault fault;
    // minBytes and maxBytes bound how many bytes the exchange collects; equal bounds demand an
    // exact count.
    size_t minBytes, maxBytes;
    // Every link takes an answer only with a valid checksum.
    bool checksumOk;
};

TEST_P(LinkTest, EachFaultAsTheExchangeSeesIt) {
    // The two split cases differ only in the last Fault value, 10 versus 400. The first still
    // yields all nine bytes; the second leaves only three, which fail the checksum. Trailing bytes
    // may be collected or not, so 9 to 11 bytes are accepted.
    const FaultCase cases[] = {
        {"no answer", {FaultKind::NoAnswer}, 0, 0, false},
        {"wrong checksum", {FaultKind::WrongChecksum}, 9, 9, false},
        {"wrong command", {FaultKind::WrongCommand}, 9, 9, true},
        {"cut short", {FaultKind::CutShort, 1, 1}, 8, 8, false},
        {"split, short pauses", {FaultKind::Split, 1, 3, 10}, 9, 9, true},
        {"split, pause past the grace", {FaultKind::Split, 1, 3, 400}, 3, 3, false},
        {"trailing bytes", {FaultKind::Trailing, 1, 2}, 9, 11, true},
        {"dropped mid-frame", {FaultKind::Drop}, 4, 4, false},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case installs its fault on the module at 0x10 just before the version read.
        bus.faults().set(0x10, c.fault);
        const Bytes answer = versionRead();
        EXPECT_GE(answer.size(), c.minBytes);
        EXPECT_LE(answer.size(), c.maxBytes);
        EXPECT_EQ(CheckCRC(answer), c.checksumOk);
        // RecvData must agree with the checksum result. A wrong-command answer with a good
        // checksum still counts as received.
        EXPECT_EQ(exchange.RecvData, c.checksumOk);
        if (c.fault.kind == FaultKind::WrongCommand) {
            // The wrong-command fault answers with command byte 0x80 in place of the version
            // command 0x00.
            EXPECT_EQ(answer.at(1), 0x80);
        }
        // The next exchange gets its own answer whole: nothing of the fault is left behind.
        exchange.Delayms(450);
        const Bytes next = versionRead();
        EXPECT_EQ(next, withChecksum({0x10, 0x00, 0x09, 2, 5, 8, 6, 0}));
    }
}

TEST_P(LinkTest, LateAnswerIsDroppedByTheNextSend) {
    // With the late fault the first read returns nothing. After the 800 ms pause, the test
    // requires that the stale version answer not be taken as the reply to the status request sent
    // next.
    bus.faults().set(0x10, Fault{FaultKind::Late, 1, 0, 700});
    EXPECT_TRUE(versionRead().empty());
    exchange.Delayms(800);
    const Bytes status = exchangeOnce({0x10, 0x03});
    // A status answer is eight bytes, so a nine-byte version answer taken in its place would fail
    // here first.
    ASSERT_EQ(status.size(), 8u);
    EXPECT_EQ(status[1], 0x03) << "the late version answer is not taken for the status";
}

INSTANTIATE_TEST_SUITE_P(Links, LinkTest, ::testing::Values(LinkKind::Tcp, LinkKind::Pty),
                         [](const auto& info) { return info.param == LinkKind::Tcp ? "Tcp" : "Pty"; });

TEST(TcpTransport, ClientLeavingMidFrameDoesNoHarmAndIsLogged) {
    Bus bus;
    loadBus(bus, QStringLiteral("VELM 0 VELM-08W"), nullptr);
    TcpTransport tcp(bus);
    ASSERT_TRUE(tcp.listen());
    {
        QTcpSocket rude;
        rude.connectToHost(QHostAddress::LocalHost, tcp.port());
        ASSERT_TRUE(rude.waitForConnected(2000));
        rude.write("\x10\x00", 2);
        rude.flush();
        rude.disconnectFromHost();
    }
    Exchange exchange;
    exchange.Polaczenie = QStringLiteral("ETH");
    exchange.tcpLink().setRemote(QStringLiteral("127.0.0.1"), QString::number(tcp.port()));
    exchange.TBuff[0] = 0x10;
    exchange.TBuff[1] = 0x00;
    exchange.TBuff[2] = 0x04;
    QString dump;
    exchange.SendData(exchange.TBuff);
    exchange.ReadData(exchange.TBuff, 50, dump);
    EXPECT_TRUE(exchange.RecvData);
    // The dump lists each received byte as two hex digits and a space. The nine bytes show the
    // answer arrived whole, with nothing mixed in from the two stray bytes.
    EXPECT_EQ(dump, QStringLiteral("10 00 09 02 05 08 06 00 9A "));

    exchange.tcpLink().close();
    // The short pause lets the server see the close before the log is counted: one connect and one
    // disconnect for each of the two clients.
    exchange.Delayms(50);
    int connects = 0, disconnects = 0;
    for (const LogEntry& entry : bus.log().entries()) {
        connects += entry.kind == LogEntry::Kind::Connect;
        disconnects += entry.kind == LogEntry::Kind::Disconnect;
    }
    EXPECT_EQ(connects, 2);
    EXPECT_EQ(disconnects, 2);
}

TEST(Pacing, TwentyFourBytesTakeAboutTwelveAndAHalfMilliseconds) {
    // 24 bytes at ByteTimeMs must come to 12.5 ms, about 0.52 ms per byte.
    EXPECT_NEAR(24 * PacedLine::ByteTimeMs, 12.5, 0.01);
    QElapsedTimer clock;
    Bytes delivered;
    qint64 doneAt = -1;
    PacedLine line([&](const Bytes& bytes) {
        delivered.insert(delivered.end(), bytes.begin(), bytes.end());
        if (delivered.size() == 24)
            doneAt = clock.elapsed();
    });
    Bytes frame(24);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = uint8_t(i);
    clock.start();
    line.push(frame);
    Exchange waiter;
    // Waits in 10 ms steps until the 24th byte is delivered, giving up after 100 steps, about one
    // second.
    for (int i = 0; i < 100 && doneAt < 0; ++i)
        waiter.Delayms(10);
    EXPECT_EQ(delivered, frame);
    // The lower bound is 12, because 12.5 ms is measured on a whole-millisecond timer.
    EXPECT_GE(doneAt, 12) << "no faster than the line";
}

TEST(Pacing, RequestAndAnswerOnTheTerminalTakeTheirLineTime) {
    Bus bus;
    loadBus(bus, QStringLiteral("VELM 0 VELM-08W"), nullptr);
    QTemporaryDir dir;
    PtyTransport pty(bus);
    ASSERT_TRUE(pty.open(dir.filePath(QStringLiteral("com"))));
    Exchange exchange;
    exchange.Polaczenie = QStringLiteral("COM");
    exchange.PortCOM = pty.linkPath();
    // Name read: 5 bytes out, 20 back.
    exchange.TBuff[0] = 0x10;
    exchange.TBuff[1] = 0x52;
    exchange.TBuff[2] = 0x05;
    exchange.TBuff[3] = 0x01;
    QString dump;
    exchange.SendData(exchange.TBuff);
    QElapsedTimer clock;
    clock.start();
    // The clock starts only after SendData returns, so the read alone must last at least 12 ms.
    exchange.ReadData(exchange.TBuff, 50, dump);
    EXPECT_EQ(exchange.receivedCount(), 20);
    EXPECT_GE(clock.elapsed(), 12);
}

} // namespace
} // namespace orvalis::sim::test
