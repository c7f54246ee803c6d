// The D2XX layer over the stand-in libftd2xx.so with the simulated bus behind it: the adapter
// lookup of start-up, exchanges, an adapter missing at the first send, one pulled out during a
// run, and a system with no D2XX library at all.

#include "StandinFixture.h"
#include "support/ScriptedPeer.h"

#include "app/OknoGlowne.h"
#include "link/D2xxLayer.h"
#include "link/Frame.h"

#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orvalis;

namespace {

// startWithD2xx writes settings that choose D2XX and the adapter's description, starts the
// application and drains the calls start-up made, so each test's takeCalls starts from its own
// requests.
class D2xxOverStandin : public test::StandinFixture {
protected:
    TForm1& startWithD2xx() {
        writeSettings("[Connect]\nSource=D2XX\nDeviceD2XXName=FT232R USB UART\n[Language]\nActive=ENG\n");
        TForm1& form = *start().Form1;
        takeCalls();
        return form;
    }

    // The firmware version of VELM module 0, or `command` instead.
    void request(TForm1& form, int timeout = 50, uint8_t command = 0x00) {
        // Address 0x10, the command and 0x04. ReadData waits up to timeout and writes the answer's
        // hex into dump only when one arrives, so dump keeps its old text when nothing comes back.
        form.TBuff[0] = 0x10;
        form.TBuff[1] = command;
        form.TBuff[2] = 0x04;
        form.SendData(form.TBuff);
        form.ReadData(form.TBuff, timeout, dump);
    }

    // The bytes the bus answered last.
    QString lastAnswer() {
        // Searched from the newest entry back; empty when the bus never answered.
        for (auto it = bus.log().entries().rbegin(); it != bus.log().entries().rend(); ++it)
            if (it->kind == sim::LogEntry::Kind::Response)
                return hexDump(it->bytes);
        return {};
    }

    // Starts as "unchanged" so a test can see that a read wrote nothing.
    QString dump = "unchanged";
};

// D2XXNumber is set to 7 before each case, so 7 afterwards means no description matched. Each
// match is opened, set to 19200 and closed; with two matches the later index overwrites the
// earlier one. Descriptions that do not match are never opened.
TEST_F(D2xxOverStandin, LookupVisitsEveryAdapterAndTheLastMatchWins) {
    const struct {
        const char* what;
        const char* adapters;
        int number;
        QStringList calls;
    } cases[] = {
        {"no adapter: no description is asked for", "", 7, {"FT_ListDevices count"}},
        {"one",
         "FT232R USB UART",
         0,
         {"FT_ListDevices count", "FT_ListDevices description 0", "FT_Open 0", "FT_SetBaudRate 19200", "FT_Close"}},
        {"two with the same description: both set, the higher index wins",
         "FT232R USB UART\nFT232R USB UART",
         1,
         {"FT_ListDevices count", "FT_ListDevices description 0", "FT_Open 0", "FT_SetBaudRate 19200", "FT_Close",
          "FT_ListDevices description 1", "FT_Open 1", "FT_SetBaudRate 19200", "FT_Close"}},
        {"none matches",
         "USB Serial\nTTL232R",
         7,
         {"FT_ListDevices count", "FT_ListDevices description 0", "FT_ListDevices description 1"}},
    };
    TForm1& form = startWithD2xx();
    for (const auto& c : cases) {
        attach(c.adapters);
        form.D2XXNumber = 7;
        form.lookupD2XXDevice();
        EXPECT_EQ(form.D2XXNumber, c.number) << c.what;
        EXPECT_EQ(takeCalls(), c.calls) << c.what;
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// The saved description is second in the list, so the number is 1. The lookup closes the adapter
// again, so it is not open before the first send.
TEST_F(D2xxOverStandin, StartUpFindsTheSavedAdapter) {
    attach("USB Serial\nFT232R USB UART");
    writeSettings("[Connect]\nSource=D2XX\nDeviceD2XXName=FT232R USB UART\n");
    TForm1& form = *start().Form1;
    EXPECT_EQ(form.D2XXNumber, 1);
    EXPECT_FALSE(form.D2XXOpen);
    EXPECT_EQ(form.d2xxAdapters->backendName(), "libftd2xx");
}

// The Split fault makes the answer arrive in pieces. The first logged entry is the request as the
// bus received it: the three TBuff bytes and one byte the send added.
TEST_F(D2xxOverStandin, AnExchangeReachesTheModuleAndPollsOnlyWhileItWaits) {
    TForm1& form = startWithD2xx();
    // In pieces, so the receive has to wait for them.
    bus.faults().set(0x10, {sim::FaultKind::Split, 1, 3, 20});
    request(form);
    ASSERT_TRUE(form.RecvData);
    EXPECT_TRUE(form.D2XXOpen);
    EXPECT_EQ(dump, lastAnswer());
    ASSERT_FALSE(bus.log().entries().empty());
    EXPECT_EQ(hexDump(bus.log().entries().front().bytes), "10 00 04 96 ");
    EXPECT_EQ(takeCalls().filter("FT_Open"), QStringList{"FT_Open 0"});

    // Idle: the adapter stays open and nobody asks it for its status.
    form.Delayms(60);
    // After 60 ms with nothing pending, no FT_GetStatus call was made; the next request opens
    // nothing new because the handle stayed open.
    EXPECT_EQ(takeCalls(true).filter("FT_GetStatus"), QStringList{});
    request(form);
    EXPECT_TRUE(form.RecvData);
    EXPECT_EQ(takeCalls().filter("FT_Open"), QStringList{});
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(D2xxOverStandin, NothingAnsweredLeavesTheResultAlone) {
    TForm1& form = startWithD2xx();
    // With no answer, RecvData is false and dump still holds its initial text.
    bus.faults().set(0x10, {sim::FaultKind::NoAnswer, 1});
    request(form, 10);
    EXPECT_FALSE(form.RecvData);
    EXPECT_EQ(dump, "unchanged");
}

TEST_F(D2xxOverStandin, ALateAnswerIsNotTakenForTheNextOne) {
    TForm1& form = startWithD2xx();
    // The answer comes 100 ms late, so a 5 ms wait misses it and it is still in the adapter when
    // the 0x40 request goes out. TBuff[1] being 0x40 shows that the answer taken is the one for
    // the new request.
    bus.faults().set(0x10, {sim::FaultKind::Late, 1, 0, 100});
    request(form, 5);
    EXPECT_FALSE(form.RecvData);
    form.Delayms(150); // the late answer is now waiting in the adapter
    request(form, 50, 0x40);
    ASSERT_TRUE(form.RecvData);
    EXPECT_EQ(form.TBuff[1], 0x40);
    EXPECT_EQ(dump, lastAnswer());
}

// A busy machine holds the tool's thread at a wait's deadline while the answer reaches the
// adapter: it is taken; an answer that only comes after the wait decided is not.
TEST_F(D2xxOverStandin, AnAnswerThatCameWhileTheThreadWasHeldIsTaken) {
    TForm1& form = startWithD2xx();
    // Every deadline now holds the thread for 60 ms. For the first case the deadline falls at 20
    // ms and the hold lasts until about 80 ms, so the answer at 30 ms is waiting in the adapter
    // and is taken; the one at 400 ms is not.
    form.exchange.setDeadlineHold([] { QThread::msleep(60); });
    struct Case {
        const char* what;
        int lateMs;
        bool taken;
    };
    // Two polls of 10 ms: the deadline comes 20 ms after the request.
    for (const Case& c : {Case{"answered during the hold", 30, true}, Case{"answered after the wait decided", 400, false}}) {
        SCOPED_TRACE(c.what);
        bus.faults().set(0x10, {sim::FaultKind::Late, 1, 0, c.lateMs});
        request(form, 2);
        EXPECT_EQ(form.RecvData, c.taken);
    }
}

TEST_F(D2xxOverStandin, AnAdapterMissingAtTheFirstSendIsOpenedByTheNextOne) {
    TForm1& form = startWithD2xx();
    // With an empty list FT_Open 0 fails. There is one error dialog and no write; plug(Adapter)
    // puts the adapter back, the next send opens it and no second dialog appears.
    attach("");
    request(form, 10);
    EXPECT_FALSE(form.RecvData);
    EXPECT_FALSE(form.D2XXOpen);
    // One dialog for the open; nothing is written to a handle that does not exist.
    EXPECT_EQ(dialogs.texts(), QStringList{"FT_Open - Device not found..."});
    EXPECT_EQ(dialogs.messages.at(0).icon, Dialogs::Icon::Error);
    EXPECT_EQ(takeCalls(), QStringList{"FT_Open 0"});

    plug(Adapter);
    request(form);
    EXPECT_TRUE(form.RecvData);
    EXPECT_TRUE(form.D2XXOpen);
    EXPECT_EQ(dialogs.texts().size(), 1);
}

TEST_F(D2xxOverStandin, AnAdapterPulledOutIsReportedOnceAndOpenedAgainLater) {
    const struct {
        const char* what;
        bool duringTheWait;
        const char* message;
    } cases[] = {
        {"before a send", false, "FT_Write - General IO error..."},
        {"while a receive waits", true, "FT_GetStatus - General IO error..."},
    };
    // Both cases run on one form; the first request of each confirms the adapter is open before it
    // is pulled.
    TForm1& form = startWithD2xx();
    for (const auto& c : cases) {
        dialogs.messages.clear();
        request(form);
        ASSERT_TRUE(form.RecvData) << c.what;
        // The answer is held back for 200 ms and the adapter is pulled 20 ms in, so the failure
        // comes from FT_GetStatus inside the 100 ms wait rather than from FT_Write.
        if (c.duringTheWait) {
            bus.faults().set(0x10, {sim::FaultKind::Late, 1, 0, 200});
            QTimer::singleShot(20, [this] { unplug(0); });
        } else {
            unplug(0);
        }
        request(form, 100);
        EXPECT_FALSE(form.RecvData) << c.what;
        EXPECT_FALSE(form.D2XXOpen) << c.what;
        EXPECT_EQ(dialogs.texts(), QStringList{c.message}) << c.what;

        plug(Adapter);
        request(form);
        EXPECT_TRUE(form.RecvData) << c.what;
        EXPECT_TRUE(form.D2XXOpen) << c.what;
    }
}

// After plugging, index 0 is the adapter the exchange holds, 1 is "USB Serial" and 2 is a second
// Adapter. The lookup matches 0 and 2, keeps 2 and closes the exchange's handle first; the next
// send opens 2.
TEST_F(D2xxOverStandin, ALookupLetsGoOfTheAdapterTheExchangeHolds) {
    TForm1& form = startWithD2xx();
    request(form);
    ASSERT_TRUE(form.D2XXOpen);
    // The adapter in use matches again; an adapter cannot be opened twice.
    plug("USB Serial");
    plug(Adapter);
    form.lookupD2XXDevice();
    EXPECT_FALSE(form.D2XXOpen);
    EXPECT_EQ(form.D2XXNumber, 2);
    takeCalls();
    request(form);
    EXPECT_TRUE(form.RecvData);
    EXPECT_EQ(takeCalls().filter("FT_Open"), QStringList{"FT_Open 2"});
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(D2xxOverStandin, AnEmulatorOfYourOwnCanAnswerBehindTheLibrary) {
    using test::ScriptedPeer;
    for (ScriptedPeer::Transport transport : {ScriptedPeer::Transport::Tcp, ScriptedPeer::Transport::Pty}) {
        ScriptedPeer peer(transport);
        const QString where =
            transport == ScriptedPeer::Transport::Tcp ? peer.host() + ':' + peer.port() : peer.devicePath();
        qputenv("ORVALIS_STANDIN_PEER", where.toLocal8Bit());
        TForm1& form = startWithD2xx();
        attach(Adapter, nullptr);
        peer.queueReply(QByteArray::fromHex("10000702050199"), 5);
        request(form);
        // Unset right after the exchange so later tests use the simulated bus again.
        qunsetenv("ORVALIS_STANDIN_PEER");
        EXPECT_TRUE(form.RecvData) << where.toStdString();
        EXPECT_EQ(dump, "10 00 07 02 05 01 99 ");
        ASSERT_EQ(peer.requests.size(), 1u);
        EXPECT_EQ(peer.requests[0], QByteArray::fromHex("10000496"));
        // The forms are destroyed so the next transport starts a new application.
        destroyForms();
    }
}

TEST(D2xxWithoutLibrary, FindsNoAdapterAndTellsWhatToInstall) {
    Exchange exchange;
    QStringList messages;
    exchange.notifier().show = [&](const QString& text) { messages << text; };
    exchange.notifier().polish = [] { return false; };
    // The backend factory returns an empty pointer, so the layer has no library: its name is "no
    // D2XX library" and it counts zero devices.
    D2xxLayer layer(
        exchange.notifier(), [] { return 0; }, [] { return std::unique_ptr<D2xxBackend>(); });
    exchange.setD2xxLink(&layer.link());
    exchange.Polaczenie = "D2XX";

    EXPECT_EQ(layer.backendName(), "no D2XX library");
    EXPECT_EQ(layer.deviceCount(), 0);
    // The third byte is set to 4 as in request(); the rest of TBuff is left as it is.
    exchange.TBuff[2] = 4;
    exchange.SendData(exchange.TBuff);
    QString dump;
    exchange.ReadData(exchange.TBuff, 5, dump);
    EXPECT_FALSE(exchange.RecvData);
    // The send and the read leave two messages with the same text, naming both libftd2xx.so and
    // libftdi1.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains("libftd2xx.so") && messages[0].contains("libftdi1")) << messages[0].toStdString();
    EXPECT_EQ(messages[1], messages[0]);
}

} // namespace
