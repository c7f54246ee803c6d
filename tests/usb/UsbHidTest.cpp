// The USB HID link against simulated devices: listing, report framing, the read window, and
// losing and finding the device again.

#include "support/SimHidBackend.h"

#include "BusFile.h"
#include "link/Exchange.h"
#include "link/Frame.h"
#include "link/UsbLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

using namespace orvalis;

namespace {

// Each int is narrowed to char, so values such as 0xEE keep their bit pattern.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Keeps list order, so comparing the result also checks how the list is sorted.
QStringList texts(const HIDDeviceList& list) {
    QStringList out;
    for (const HIDDeviceItem& item : list)
        out << item.text;
    return out;
}

// Waits while events run until `done` or two seconds pass.
template <typename Done> bool settle(Done done) {
    // Events are run in 10 ms slices; the final done() call lets a condition met at the deadline
    // still count.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(HidDeviceList, ListsTheMakersDevicesByNameWithoutRegardToCase) {
    sim::Bus bus;
    test::SimHidBackend hid(bus);
    const QString velm = hid.plug("VELM-08W", QStringLiteral("000123"));
    hid.plug("beta", std::nullopt);
    hid.plug("Alpha", QStringLiteral("7"));
    hid.plug("VETH-2", QStringLiteral("1"), QStringLiteral("tavelo electronics"));
    hid.plug("Keyboard", QStringLiteral("K1"), QStringLiteral("Other"), 0x046D, 0xC31C);

    // Entries are sorted by product name regardless of case (Alpha, beta, VELM-08W); VETH-2, whose
    // maker string differs only in case, is left out. The text is the product, plus "_SN: " and
    // the serial when the device has one.
    const HIDDeviceList list = USB_HID::getHIDDeviceList(QStringLiteral("Tavelo Electronics"));
    EXPECT_EQ(texts(list), QStringList({"Alpha_SN: 7", "beta", "VELM-08W_SN: 000123"}));
    // The entry carries the device's path and identifiers, not just its text.
    EXPECT_EQ(list[2].device.getpath(), velm);
    EXPECT_EQ(list[2].device.VID, 0x04D8u);
    EXPECT_EQ(list[2].device.SerialNumber, "000123");

    // Queries by VID/PID or by product name use the long format, with IDs as four upper-case hex
    // digits; beta's missing serial leaves "sn: " empty.
    EXPECT_EQ(texts(USB_HID::getHIDDeviceList(0x046D, 0xC31C)),
              QStringList({"Other | Keyboard | sn: K1 | VID: 046D | PID: C31C"}));
    EXPECT_EQ(texts(USB_HID::getHIDDeviceList(QStringLiteral("Tavelo Electronics"), QStringLiteral("beta"))),
              QStringList({"Tavelo Electronics | beta | sn:  | VID: 04D8 | PID: 003F"}));
    // Without arguments every plugged device is listed, the other maker's keyboard included.
    EXPECT_EQ(USB_HID::getHIDDeviceList().size(), 5u);
    EXPECT_EQ(USB_HID::getHIDDeviceList(0x04D8, 0x003F, QStringLiteral("tavelo electronics")).size(), 1u);
    EXPECT_EQ(USB_HID::getHIDDeviceList(QStringLiteral("Tavelo Electronics"), QStringLiteral("VELM-08W"),
                                        QStringLiteral("000123"))
                  .size(),
              1u);
}

// An exchange over the USB link to a VELM module 0 behind a simulated HID device.
class UsbExchange : public ::testing::Test {
protected:
    // Builds a bus with one VELM module 0, plugs an HID device with the same product and serial,
    // and aims the link at it both by path and by its list name. Notifier texts are collected so
    // tests can check what the user would be told.
    UsbExchange() {
        QString error;
        loadBus(bus, QStringLiteral("VELM 0 VELM-08W serial=000001"), &error);
        path = hid.plug("VELM-08W", QStringLiteral("000001"));
        target = {path, QStringLiteral("VELM-08W_SN: 000001")};
        exchange.notifier().show = [this](const QString& text) { messages << text; };
        exchange.setUsbLink(&link);
        exchange.Polaczenie = QStringLiteral("USB");
    }

    // Sends `frame` from TBuff and reads the answer.
    bool roundTrip(std::initializer_list<uint8_t> frame, QString& S) {
        // Only the first bytes of TBuff are replaced; the rest keeps whatever the test left there,
        // and the answer is read back into the same buffer.
        std::copy(frame.begin(), frame.end(), exchange.TBuff.begin());
        exchange.SendData(exchange.TBuff);
        return exchange.ReadData_USBHID(exchange.TBuff, S);
    }

    sim::Bus bus;
    test::SimHidBackend hid{bus};
    QString path;
    UsbLink::Target target;
    QStringList messages;
    Exchange exchange;
    USB_HID device{QStringLiteral("Tavelo")};
    // Member order matters: hid needs bus, and link needs device and exchange.notifier(), so these
    // are constructed first. The lambda reads target on each call, so a test can change it later.
    UsbLink link{device, [this] { return target; }, exchange.notifier()};
};

TEST_F(UsbExchange, SendsOneReportOfBytesZeroToSixtyThree) {
    exchange.TBuff.fill(0xEE);
    QString S;
    // A serial-number write of 123456: ten bytes, the checksum filled in on the way out only.
    ASSERT_TRUE(roundTrip({0x10, 0xAC, 0x0A, '1', '2', '3', '4', '5', '6', 0x00}, S));
    const std::vector<QByteArray> reports = hid.reports();
    ASSERT_EQ(reports.size(), 1u);
    // The leading 0x00 is the report ID. The ten frame bytes follow, with the trailing 0x00
    // replaced by 0xF9, the checksum MakeCRC gives for the nine bytes before it. Then come 54
    // untouched 0xEE bytes: TBuff bytes 0 to 63.
    QByteArray expected = bytes({0x00, 0x10, 0xAC, 0x0A, '1', '2', '3', '4', '5', '6', 0xF9});
    expected.append(54, char(0xEE));
    EXPECT_EQ(reports[0].toHex(' '), expected.toHex(' '));
    // The simulated module stored the serial, so the report reached it intact.
    EXPECT_EQ(bus.module(0x10)->serialText(), "123456");
}

TEST_F(UsbExchange, TakesTheFirstReportOfTheReadWindow) {
    QString S;
    EXPECT_TRUE(roundTrip({0x10, 0xAB, 0x04}, S));
    EXPECT_TRUE(exchange.RecvData);
    // S shows only the frame's own bytes, ten as given by its length byte 0x0A, although a whole
    // report arrived.
    EXPECT_EQ(S.toStdString(), "10 AB 0A 30 30 30 30 30 31 FA ");
    // The count covers the whole 64-byte report, padding included.
    EXPECT_EQ(exchange.receivedCount(), 64);
    EXPECT_EQ(exchange.TBuff[10], 0) << "the report is copied whole, padding included";

    // The answer and a second report in the same window: only the first counts.
    std::copy_n(std::begin({0x10, 0x40, 0x04}), 3, exchange.TBuff.begin());
    exchange.SendData(exchange.TBuff);
    // The unasked report carries 0x0F where the module answers 0x00, so the 00 in S shows that the
    // first report was taken.
    hid.sendUnasked(path, bytes({0x10, 0x40, 0x05, 0x0F, 0x00}));
    ASSERT_TRUE(exchange.ReadData_USBHID(exchange.TBuff, S));
    EXPECT_EQ(S.toStdString(), "10 40 05 00 55 ");
}

// A busy machine holds the tool's thread at the read window's end while the module's report
// reaches the reader: it is taken; a report that only comes after the window decided is not.
TEST_F(UsbExchange, AReportThatCameWhileTheThreadWasHeldIsTaken) {
    exchange.setDeadlineHold([] { QThread::msleep(100); });
    struct Case {
        const char* what;
        int lateMs;
        bool taken;
    };
    // The 100 ms hold covers the first case's 20 ms beyond the window but not the second's 500 ms,
    // so only the first answer is taken.
    for (const Case& c : {Case{"answered during the hold", Exchange::UsbReceiveWindowMs + 20, true},
                          Case{"answered after the window decided", Exchange::UsbReceiveWindowMs + 500, false}}) {
        SCOPED_TRACE(c.what);
        bus.faults().set(0x10, {sim::FaultKind::Late, 1, 0, c.lateMs});
        QString S;
        roundTrip({0x10, 0x40, 0x04}, S);
        EXPECT_EQ(exchange.RecvData, c.taken);
    }
}

// The HID read is checked directly, with no exchange in between.
TEST_F(UsbExchange, ReadCollectsEveryReportOfItsWindow) {
    ASSERT_TRUE(link.ensureOpen());
    hid.sendUnasked(path, bytes({1}));
    hid.sendUnasked(path, bytes({2}));
    // Reports that arrive within the 100 ms are joined, each 64 bytes long, so the second starts
    // at index 64 and reciveCount counts both.
    const QByteArray got = device.read(100);
    ASSERT_EQ(got.size(), 128);
    EXPECT_EQ(got[0], 1);
    EXPECT_EQ(got[64], 2);
    EXPECT_EQ(device.reciveCount, 128u);
}

TEST_F(UsbExchange, ChecksumDecidesTheResultButNotRecvData) {
    bus.faults().set(0x10, {sim::FaultKind::WrongChecksum});
    QString S;
    EXPECT_FALSE(roundTrip({0x10, 0x40, 0x04}, S));
    EXPECT_TRUE(exchange.RecvData);
    // The last byte differs from the 55 a correct answer carries; the bytes are still shown, and
    // RecvData reports that something arrived.
    EXPECT_EQ(S.toStdString(), "10 40 05 00 56 ");

    bus.faults().set(0x10, {sim::FaultKind::NoAnswer});
    // Silence clears S and RecvData but tells the user nothing, because the device is still there.
    EXPECT_FALSE(roundTrip({0x10, 0x40, 0x04}, S));
    EXPECT_FALSE(exchange.RecvData);
    EXPECT_EQ(S, "");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(UsbExchange, OpenTwiceKeepsTheHandles) {
    ASSERT_TRUE(device.open(path));
    device.Start();
    // A second open while open fails without disturbing OpenPath or Product.
    EXPECT_FALSE(device.open(path));
    EXPECT_EQ(device.OpenPath, path);
    EXPECT_EQ(device.Product, "VELM-08W");
    // The reader thread started by Start holds the second handle; settle is needed because it
    // opens on its own schedule.
    EXPECT_TRUE(settle([&] { return hid.openHandles(path) == 2; }));

    // Closing releases the reader's handle too, and the reader then sleeps.
    device.close();
    EXPECT_FALSE(device.connected());
    // The reader closes its handle asynchronously, so the count reaches zero only after events
    // run.
    EXPECT_TRUE(settle([&] { return hid.openHandles(path) == 0; }));
}

TEST_F(UsbExchange, UnpluggedDeviceIsFoundAgainUnderItsNewNode) {
    QString S;
    ASSERT_TRUE(roundTrip({0x10, 0x40, 0x04}, S));

    hid.unplug(path);
    // isOpen turns false with no call from the test, once the reader sees the device gone.
    EXPECT_TRUE(settle([&] { return !device.isOpen(); })) << "the reader notices the device is gone";
    EXPECT_FALSE(roundTrip({0x10, 0x40, 0x04}, S));
    EXPECT_EQ(messages, QStringList({"Device not connected !!!"}));
    EXPECT_FALSE(exchange.RecvData);

    // Linux gives it another hidraw node; the saved name still finds it.
    const QString renumbered = hid.replug(path);
    // replug returns the new node's path.
    ASSERT_NE(renumbered, path);
    // The saved name finds the device at its new node, and OpenPath follows it.
    EXPECT_TRUE(roundTrip({0x10, 0x40, 0x04}, S));
    EXPECT_EQ(device.OpenPath, renumbered);

    // Without a saved name the old node is all there is.
    hid.unplug(renumbered);
    settle([&] { return !device.isOpen(); });
    hid.replug(renumbered);
    target.name.clear();
    target.path = renumbered;
    // replug moved the device away from renumbered again, and with no name to search by, the stale
    // path fails.
    EXPECT_FALSE(roundTrip({0x10, 0x40, 0x04}, S));
}

TEST_F(UsbExchange, MissingPermissionIsExplained) {
    hid.denyAccess(path);
    QString S;
    EXPECT_FALSE(roundTrip({0x10, 0x40, 0x04}, S));
    ASSERT_EQ(messages.size(), 1);
    // The text starts like the plain not-connected message and adds the rules file and the device
    // path; nothing was sent.
    EXPECT_TRUE(messages[0].startsWith("Device not connected !!!\n\n"));
    EXPECT_TRUE(messages[0].contains("70-orvalis.rules"));
    EXPECT_TRUE(messages[0].contains(path));
    EXPECT_TRUE(hid.reports().empty());
}

} // namespace
