// The exchange against a scripted module over loopback TCP and over a pseudo-terminal.

#include "support/RecordingDialogs.h"
#include "support/ScriptedPeer.h"

#include "link/Exchange.h"
#include "link/Frame.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"

#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orvalis;
using orvalis::test::ScriptedPeer;

namespace {

// A well-formed answer with its checksum.
QByteArray frame(std::initializer_list<uint8_t> headAndPayload) {
    // Appends a zero checksum byte and sets byte 2 to the whole length including it. It then
    // stores MakeCRC of all bytes, taken while the last is still zero, so version comes out as
    // seven bytes with length 7.
    QByteArray bytes;
    for (uint8_t b : headAndPayload)
        bytes += char(b);
    bytes += char(0);
    bytes[2] = char(bytes.size());
    bytes[bytes.size() - 1] = char(MakeCRC(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()))));
    return bytes;
}

class ExchangeOverLink : public ::testing::TestWithParam<ScriptedPeer::Transport> {
protected:
    // Messages the exchange would show are collected instead. The parameter picks "ETH" with the
    // peer's loopback address, or "COM" with its pseudo-terminal.
    ExchangeOverLink() : peer(GetParam()) {
        exchange.notifier().show = [this](const QString& text) { messages << text; };
        if (GetParam() == ScriptedPeer::Transport::Tcp) {
            exchange.Polaczenie = "ETH";
            exchange.tcpLink().setRemote(peer.host(), peer.port());
        } else {
            exchange.Polaczenie = "COM";
            exchange.PortCOM = peer.devicePath();
        }
    }

    // One request for the firmware version of VELM module 0.
    void request(int timeout = 50) {
        // Address 0x10, command 0x00 and length 4 mean three bytes plus the checksum that SendData
        // adds: 10 00 04 96 on the wire.
        exchange.TBuff[0] = 0x10;
        exchange.TBuff[1] = 0x00;
        exchange.TBuff[2] = 0x04;
        exchange.SendData(exchange.TBuff);
        // ReadData writes the answer into TBuff and its hex dump into dump.
        exchange.ReadData(exchange.TBuff, timeout, dump);
    }
    bool tcp() const { return GetParam() == ScriptedPeer::Transport::Tcp; }

    ScriptedPeer peer;
    Exchange exchange;
    // Starts as "unchanged" so a test can tell whether ReadData wrote the dump.
    QString dump = "unchanged";
    QStringList messages;
};

const QByteArray version = frame({0x10, 0x00, 0x00, 0x02, 0x05, 0x01});

TEST_P(ExchangeOverLink, AnswerArrivesInTBuff) {
    // The reply comes 5 ms after the request.
    peer.queueReply(version, 5);
    request();
    EXPECT_TRUE(exchange.RecvData);
    EXPECT_EQ(dump, hexDump(std::span(reinterpret_cast<const uint8_t*>(version.constData()), 7)));
    // All seven bytes are counted, the checksum included.
    EXPECT_EQ(exchange.receivedCount(), 7);
    EXPECT_EQ(exchange.TBuff[3], 0x02);
    EXPECT_EQ(exchange.TBuff[4], 0x05);
    ASSERT_EQ(peer.requests.size(), 1u);
    EXPECT_EQ(peer.requests[0], QByteArray::fromHex("10000496"));
}

TEST_P(ExchangeOverLink, ChecksumGoesOnTheWireButNotIntoTBuff) {
    exchange.TBuff[3] = 0xEE;
    peer.queueReply(version);
    request();
    // TBuff[3] held 0xEE before; the answer's 0x02 replaced it.
    EXPECT_EQ(exchange.TBuff[3], 0x02); // the answer, not a checksum
    exchange.TBuff[0] = 0x20;
    exchange.TBuff[1] = 0x41;
    exchange.TBuff[2] = 0x05;
    exchange.TBuff[3] = 0x03;
    exchange.TBuff[4] = 0x77;
    // Length 5 means four bytes and the checksum, so 0x43 goes out in place of TBuff[4], which
    // keeps 0x77.
    exchange.SendData(exchange.TBuff);
    // Delayms lets the request reach the peer before it is checked.
    exchange.Delayms(30);
    EXPECT_EQ(exchange.TBuff[4], 0x77);
    ASSERT_EQ(peer.requests.size(), 2u);
    EXPECT_EQ(peer.requests[1], QByteArray::fromHex("2041050343"));
}

TEST_P(ExchangeOverLink, TrailingBytesAreTaken) {
    peer.queueReply(version + QByteArray::fromHex("AABBCC"));
    request();
    // Seven answer bytes and the three behind them make ten.
    EXPECT_EQ(exchange.receivedCount(), 10);
    EXPECT_TRUE(dump.endsWith("AA BB CC "));
}

TEST_P(ExchangeOverLink, NoAnswerLeavesTheDumpAsItWas) {
    request(10);
    EXPECT_FALSE(exchange.RecvData);
    EXPECT_EQ(dump, "unchanged");
    EXPECT_EQ(exchange.receivedCount(), 0);
    // No answer is not reported to the user.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_P(ExchangeOverLink, StaleBytesAreDroppedBeforeASend) {
    peer.sendNow(frame({0x10, 0x03, 0x00, 0x11, 0x22})); // a late answer to an earlier request
    // Delayms lets the stray frame arrive before the request, whose send discards it, so TBuff[1]
    // ends up holding 0x00 from version, not 0x03.
    exchange.Delayms(20);
    peer.queueReply(version, 5);
    request();
    EXPECT_TRUE(exchange.RecvData);
    EXPECT_EQ(exchange.TBuff[1], 0x00);
    EXPECT_EQ(exchange.receivedCount(), 7);
}

TEST_P(ExchangeOverLink, FloodDoesNotOverflowTBuff) {
    // 1500 bytes with 0xFF as the length byte, more than either cap.
    QByteArray flood(1500, char(0x5A));
    flood[2] = char(0xFF);
    peer.queueReply(flood);
    request(100);
    // TCP stops at TcpReceiveMax and serial at BufferSize.
    EXPECT_EQ(exchange.receivedCount(), tcp() ? Exchange::TcpReceiveMax : Exchange::BufferSize);
}

TEST_P(ExchangeOverLink, CommandFromATimerWaitsItsTurn) {
    // The answer waits 40 ms so that the 10 ms timer fires inside ReadData's wait.
    peer.queueReply(version, 40);
    bool nestedRan = false;
    bool nestedSawIdle = false;
    QTimer::singleShot(10, [&] {
        // Fires while the first command waits: a send now would take the first command's answer.
        exchange.whenIdle([&] {
            nestedRan = true;
            nestedSawIdle = !exchange.busy();
        });
        exchange.SendData(exchange.TBuff); // refused, not sent
    });
    request();
    EXPECT_TRUE(exchange.RecvData);
    EXPECT_EQ(exchange.TBuff[3], 0x02);
    EXPECT_EQ(peer.requests.size(), 1u);
    // whenIdle holds the callback while the first command runs; qWait lets the event loop run it
    // afterwards, when busy() is false.
    EXPECT_FALSE(nestedRan);
    QTest::qWait(5); // back in the window's own loop
    EXPECT_TRUE(nestedRan);
    EXPECT_TRUE(nestedSawIdle);
}

// A busy machine holds the tool's thread past a wait's deadline; the module's answer reaches the
// system meanwhile. It is taken, as it arrived before the tool decided; an answer that only comes
// after the wait has decided is still no answer.
TEST_P(ExchangeOverLink, AnswerReceivedWhileTheThreadWasHeldIsTaken) {
    struct Case {
        const char* what;
        int replyDelayMs;
        bool taken;
    };
    for (const Case& c : {Case{"answered during the hold", ScriptedPeer::Held, true},
                          Case{"answered after the wait decided", 400, false}}) {
        SCOPED_TRACE(c.what);
        // The hook runs when the 2 ms wait reaches its deadline. It releases the held reply and
        // sleeps 20 ms, so the bytes are already there when the wait decides.
        exchange.setDeadlineHold([this] {
            peer.releaseHeld();
            QThread::msleep(20); // the bytes cross loopback while the thread sleeps
        });
        peer.queueReply(version, c.replyDelayMs);
        request(2);
        // Cleared so that later waits run without the hook.
        exchange.setDeadlineHold({});
        EXPECT_EQ(exchange.RecvData, c.taken);
        EXPECT_EQ(exchange.receivedCount(), c.taken ? 7 : 0);
        if (!c.taken)
            exchange.Delayms(450); // the late answer comes and is dropped by the next send
    }
}

INSTANTIATE_TEST_SUITE_P(Links, ExchangeOverLink,
                         ::testing::Values(ScriptedPeer::Transport::Tcp, ScriptedPeer::Transport::Pty),
                         [](const auto& info) {
                             return info.param == ScriptedPeer::Transport::Tcp ? "Tcp" : "SerialPort";
                         });

class SerialExchange : public ::testing::Test {
protected:
    SerialExchange() {
        exchange.notifier().show = [this](const QString& text) { messages << text; };
        exchange.Polaczenie = "COM";
        exchange.PortCOM = peer.devicePath();
    }
    void request(int timeout) {
        exchange.TBuff[0] = 0x10;
        exchange.TBuff[1] = 0x00;
        exchange.TBuff[2] = 0x04;
        exchange.SendData(exchange.TBuff);
        exchange.ReadData(exchange.TBuff, timeout, dump);
    }
    ScriptedPeer peer{ScriptedPeer::Transport::Pty};
    Exchange exchange;
    QString dump;
    QStringList messages;
};

// A timeout of 0 fails even with the reply queued at once.
TEST_F(SerialExchange, TimeoutZeroAlwaysFails) {
    peer.queueReply(version);
    request(0);
    EXPECT_FALSE(exchange.RecvData);
}

TEST_F(SerialExchange, BytesAfterTheLastPollDoNotCount) {
    // Five polls of 10 ms: an answer after 150 ms comes too late.
    peer.queueReply(version, 150);
    request(5);
    EXPECT_FALSE(exchange.RecvData);
}

TEST_F(SerialExchange, CorruptAnswerIsNoAnswerButStillDumped) {
    QByteArray bad = version;
    // Every bit of the checksum byte is flipped.
    bad[6] = char(bad[6] ^ 0xFF);
    peer.queueReply(bad);
    request(50);
    EXPECT_FALSE(exchange.RecvData);
    // The seven bytes are still dumped though RecvData is false.
    EXPECT_EQ(dump, hexDump(std::span(reinterpret_cast<const uint8_t*>(bad.constData()), 7)));
}

TEST_F(SerialExchange, PortThatCannotBeOpenedIsToldOnce) {
    exchange.PortCOM = "/dev/orvalis-no-such-port";
    // Two failed opens give one message, which names the port.
    request(100);
    request(100);
    EXPECT_FALSE(exchange.RecvData);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("/dev/orvalis-no-such-port"));
    // Back on a port that opens, and away again: the user is told again.
    exchange.PortCOM = peer.devicePath();
    peer.queueReply(version);
    request(50);
    EXPECT_TRUE(exchange.RecvData) << messages.join('|').toStdString();
    exchange.PortCOM = "/dev/orvalis-no-such-port";
    // After a port that opened, the next failure is told again, making two messages.
    request(10);
    EXPECT_EQ(messages.size(), 2);
}

TEST_F(SerialExchange, ClosedPortIsOpenedByTheNextSend) {
    peer.queueReply(version);
    request(50);
    // After close, the next SendData opens the port again.
    exchange.serialLink().close();
    peer.queueReply(version);
    request(50);
    EXPECT_TRUE(exchange.RecvData);
}

class TcpExchange : public ::testing::Test {
protected:
    TcpExchange() {
        exchange.notifier().show = [this](const QString& text) { messages << text; };
        exchange.Polaczenie = "ETH";
        exchange.tcpLink().setRemote(peer.host(), peer.port());
    }
    void request() {
        exchange.TBuff[0] = 0x10;
        exchange.TBuff[1] = 0x00;
        exchange.TBuff[2] = 0x04;
        exchange.SendData(exchange.TBuff);
        exchange.ReadData(exchange.TBuff, 50, dump);
    }
    ScriptedPeer peer{ScriptedPeer::Transport::Tcp};
    Exchange exchange;
    QString dump;
    QStringList messages;
};

TEST_F(TcpExchange, BadChecksumFillsTheDumpButIsNotReceived) {
    QByteArray bad = version;
    bad[6] = char(bad[6] ^ 0x01);
    peer.queueReply(bad);
    request();
    EXPECT_FALSE(exchange.RecvData);
    // Seven bytes at three characters each, two hex digits and a space, make 21.
    EXPECT_EQ(dump.size(), 21);
}

TEST_F(TcpExchange, LengthBytePastTheAnswerIsNotReceived) {
    // Byte 2 says 9 but only 7 bytes come: the bytes of TBuff behind them are no part of it.
    QByteArray shortFrame = version;
    shortFrame[2] = 9;
    peer.queueReply(shortFrame);
    request();
    EXPECT_FALSE(exchange.RecvData);
    // The seven bytes count as received, but without the two more that the length byte claims, the
    // frame is no answer.
    EXPECT_EQ(exchange.receivedCount(), 7);
}

TEST_F(TcpExchange, NobodyListeningIsNoResponse) {
    // Port 1 on loopback refuses at once, so the wait is short and the peer sees nothing.
    exchange.tcpLink().setRemote("127.0.0.1", "1"); // refused at once on loopback
    request();
    EXPECT_FALSE(exchange.RecvData);
    // A refused connection gets no message.
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(peer.requests.empty());
}

TEST_F(TcpExchange, DisconnectedLinkConnectsAgain) {
    peer.queueReply(version);
    request();
    // Closing the link makes the next send connect again, so the peer sees both requests.
    exchange.tcpLink().close();
    peer.queueReply(version);
    request();
    EXPECT_TRUE(exchange.RecvData);
    EXPECT_EQ(peer.requests.size(), 2u);
}

TEST(ExchangeWithoutLink, SendsAndReceivesNothing) {
    // Empty, "Com Port" and lower-case "usb" select no link, unlike "COM", "ETH" and "USB".
    for (const char* link : {"", "Com Port", "usb"}) {
        Exchange exchange;
        exchange.Polaczenie = link;
        // RecvData starts true to show that ReadData clears it even with no link.
        exchange.RecvData = true;
        exchange.TBuff[2] = 4;
        exchange.SendData(exchange.TBuff);
        QString dump = "unchanged";
        exchange.ReadData(exchange.TBuff, 10, dump);
        EXPECT_FALSE(exchange.RecvData) << link;
        EXPECT_EQ(dump, "unchanged") << link;
    }
}

TEST(ExchangeWithoutLink, UsbWithoutDeviceSaysSo) {
    Exchange exchange;
    QStringList messages;
    exchange.notifier().show = [&](const QString& text) { messages << text; };
    // "USB" without a device tells the user and empties the dump, unlike the values that select no
    // link.
    exchange.Polaczenie = "USB";
    exchange.TBuff[2] = 4;
    exchange.SendData(exchange.TBuff);
    QString dump = "x";
    exchange.ReadData(exchange.TBuff, 10, dump);
    EXPECT_EQ(messages, QStringList{"Device not connected !!!"});
    EXPECT_FALSE(exchange.RecvData);
    EXPECT_TRUE(dump.isEmpty());
}

} // namespace
