// The simulated VEDN, VEWP and VEXC modules: what they store and send back, the requests they
// stay silent to, and the VEWP confirmation that comes with no request, after the
// acknowledgement, on the in-process USB link as on the bus.
#include "BusFile.h"
#include "VednModel.h"
#include "VewpModel.h"
#include "VexcModel.h"
#include "link/Frame.h"
#include "link/HidBackend.h"
#include "support/SimHidBackend.h"
#include "support/SimPageFixture.h"

#include <gtest/gtest.h>

namespace orvalis::test {
namespace {

// Loads a bus description and fails the test with the loader's error if it is rejected. ask
// returns the whole Response, including any unasked bytes, while answer joins only its chunks.
struct SmallBus {
    explicit SmallBus(const char* text) {
        QString error;
        EXPECT_TRUE(sim::loadBus(bus, QString::fromLatin1(text), &error)) << error.toStdString();
    }
    sim::Response ask(const Bytes& frame) { return bus.handle(frame, QStringLiteral("test")); }
    Bytes answer(const Bytes& frame) { return ask(frame).joined(); }
    sim::Bus bus;
};

TEST(SmallModels, VednKeepsNameFieldAndPowerPerChannel) {
    SmallBus f("VEDN 0 VEDN\n");
    Bytes write{0x50, 0x04, 22, 1, 'L', 'a', 'm', 'p', 0, 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 49};
    write.push_back(0);
    write.back() = MakeCRC(write);
    // The write is acknowledged with an empty frame carrying the same command.
    EXPECT_EQ(f.answer(write), framed({0x50, 0x04, 0x04}));
    // The read answers the whole 16-byte field as written, 'x' after the zero included, so this
    // model keeps the raw field.
    EXPECT_EQ(f.answer(framed({0x50, 0x03, 0x05, 0x01})),
              framed({0x50, 0x03, 20, 'L', 'a', 'm', 'p', 0, 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(f.bus.model<sim::VednModel>(0x50)->power(1), 49);
    EXPECT_EQ(f.answer(framed({0x50, 0x00, 0x04})), framed({0x50, 0x00, 0x06, 2, 5})) << "version alone";
    // These are, in turn, a read of channel index 2, a read without an index, and a write whose
    // payload is far shorter than 17 bytes; none of them is answered.
    for (const Bytes& silent :
         {framed({0x50, 0x03, 0x05, 0x02}), framed({0x50, 0x03, 0x04}), framed({0x50, 0x04, 0x06, 0x00, 0x01})})
        EXPECT_TRUE(f.ask(silent).silent());
}

TEST(SmallModels, VexcStoresSettingsAndReportsRce) {
    SmallBus f("VEXC 0 VEXC\n");
    // The record is stored byte for byte and answered unchanged by the 0x01 read.
    const Bytes record{0x00, 0x0D, 0xBB, 0xA0, 0xFF, 0xFF, 0xFF, 0x88, 1, 0};
    Bytes write{0x90, 0x02, 14};
    write.insert(write.end(), record.begin(), record.end());
    write.push_back(0);
    write.back() = MakeCRC(write);
    EXPECT_EQ(f.answer(write), framed({0x90, 0x02, 0x04}));
    EXPECT_EQ(f.answer(framed({0x90, 0x01, 0x04})),
              framed({0x90, 0x01, 14, 0x00, 0x0D, 0xBB, 0xA0, 0xFF, 0xFF, 0xFF, 0x88, 1, 0}));
    f.bus.model<sim::VexcModel>(0x90)->setRce({1, -2, 5, 1});
    // setRce({1, -2, 5, 1}) goes out as availability 1, integer FFFFFFFE, fraction 00000005, then
    // 1.
    EXPECT_EQ(f.answer(framed({0x90, 0x03, 0x04})), framed({0x90, 0x03, 14, 1, 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 5, 1}));
    EXPECT_EQ(f.answer(framed({0x90, 0x04, 0x05, 0x01})), framed({0x90, 0x04, 0x04}));
    EXPECT_EQ(f.bus.model<sim::VexcModel>(0x90)->testMode(), 1);
    // A settings write with a 1-byte payload instead of the 10-byte record gets no answer.
    EXPECT_TRUE(f.ask(framed({0x90, 0x02, 0x05, 0x01})).silent());
}

TEST(SmallModels, VewpConfirmsAnAddressChangeOnItsOwnInAddressingModeOnly) {
    SmallBus f("VEWP 0 VEWP-20ED fw=1.5\n");
    EXPECT_EQ(f.answer(framed({0x50, 0x00, 0x04})), framed({0x50, 0x00, 0x08, 1, 5, 0, 0x30}));
    // Payload: old address 2, new address 5. The confirmation is only produced after mode 0x05 has
    // been set to 1.
    const Bytes change = framed({0x50, 0x06, 0x06, 0x02, 0x05});
    EXPECT_TRUE(f.ask(change).unasked.empty()) << "not in addressing mode";
    f.ask(framed({0x50, 0x05, 0x05, 0x01}));

    auto& model = *f.bus.model<sim::VewpModel>(0x50);
    // In framed form the confirmation arrives as 50 06 07 01 02 03 59, sent 700 ms after the
    // acknowledgement as an unasked entry.
    model.setConfirmation(sim::VewpModel::ConfirmationForm::Framed, 700);
    sim::Response response = f.ask(change);
    EXPECT_EQ(response.joined(), framed({0x50, 0x06, 0x04})) << "acknowledged at once";
    ASSERT_EQ(response.unasked.size(), 1u);
    EXPECT_EQ(response.unasked[0].delayMs, 700);
    EXPECT_EQ(response.unasked[0].bytes, (Bytes{0x50, 0x06, 0x07, 0x01, 0x02, 0x03, 0x59}));

    // A fault reshapes the acknowledgement; the sensor's confirmation still comes.
    f.bus.faults().set(0x50, {sim::FaultKind::NoAnswer});
    // NoAnswer empties the chunks but leaves the unasked confirmation in place.
    response = f.ask(framed({0x50, 0x06, 0x06, 0x01, 0x14}));
    EXPECT_TRUE(response.chunks.empty());
    EXPECT_EQ(response.unasked.size(), 1u);
    EXPECT_TRUE(f.ask(framed({0x50, 0x06, 0x06, 0x00, 0x05})).unasked.empty()) << "address 0";
}

TEST(SmallModels, InProcessUsbCarriesTheConfirmationInAReportOfItsOwn) {
    sim::Bus bus;
    QString error;
    ASSERT_TRUE(sim::loadBus(bus, QStringLiteral("VEWP 0 VEWP-20ED\n"), &error));
    bus.model<sim::VewpModel>(0x50)->setConfirmation(sim::VewpModel::ConfirmationForm::Raw, 30);
    SimHidBackend hid(bus);
    std::unique_ptr<HidDevice> device = hid.open(hid.plug("VEWP-20ED", QStringLiteral("1")), nullptr);
    ASSERT_TRUE(device);
    auto send = [&](const Bytes& frame) {
        // Byte 0 stays zero as the report ID, and the frame starts at byte 1 of the 65-byte
        // report.
        std::array<uint8_t, 65> report{};
        std::copy(frame.begin(), frame.end(), report.begin() + 1);
        device->write(report);
    };
    auto receive = [&] {
        std::array<uint8_t, 64> report{};
        const int n = device->read(report, 500);
        // Only the first seven bytes are compared. A read that returns nothing within 500 ms gives
        // an empty result.
        return n > 0 ? Bytes(report.begin(), report.begin() + 7) : Bytes{};
    };
    send(framed({0x50, 0x05, 0x05, 0x01}));
    EXPECT_EQ(receive(), (Bytes{0x50, 0x05, 0x04, MakeCRC(Bytes{0x50, 0x05, 0x04}), 0, 0, 0}));
    send(framed({0x50, 0x06, 0x06, 0x02, 0x05}));
    EXPECT_EQ(receive(), (Bytes{0x50, 0x06, 0x04, 0x58, 0, 0, 0}));
    // In raw form the confirmation comes as a report of its own, after the acknowledgement,
    // holding just 01 02 03.
    EXPECT_EQ(receive(), (Bytes{0x01, 0x02, 0x03, 0, 0, 0, 0}));
}

} // namespace
} // namespace orvalis::test
