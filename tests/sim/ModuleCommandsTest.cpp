// Commands every module answers: firmware version, device address, serial number, bootloader.
#include "SimTestSupport.h"
#include "VelmModel.h"
#include "link/Frame.h"

#include <gtest/gtest.h>

namespace orvalis::sim::test {
namespace {

// A family with only the commands every module has.
class PlainModule : public Module {
public:
    using Module::Module;

protected:
    // Returning no answer for every request leaves this module with only the commands all modules
    // share. The C2 and 90 frames in the checksum test show those still answer.
    std::optional<Answer> answer(const Request&, qint64) override { return std::nullopt; }
};

struct ServiceFixture : BusFixture {
    ServiceFixture() : BusFixture("VELM 0 VELM-08W\nVELM 16 VELM-04E\n") {
        // PlainModule takes a family name, a module number and an address byte, so VEAS 2 and VEXC
        // 0 sit at 0xC2 and 0x90 without bus-file lines. The results of add are not checked.
        bus.add(std::make_unique<PlainModule>(QStringLiteral("VEAS"), 2, 0xC2));
        bus.add(std::make_unique<PlainModule>(QStringLiteral("VEXC"), 0, 0x90));
    }
    VelmModel& velm() { return *bus.model<VelmModel>(0x10); }
};

TEST(ModuleCommands, ChecksumExamplesAreAnsweredAndAnyOtherChecksumIsNot) {
    ServiceFixture f;
    // The examples cover several address bytes, and one of them is a write carrying a payload
    // byte, 03.
    for (const char* example : {"10 00 04 96", "10 40 04 56", "20 41 05 03 43", "C2 00 04 E4", "90 00 04 16"}) {
        SCOPED_TRACE(example);
        Bytes frame = hex(example);
        const Bytes answer = f.answer(frame);
        ASSERT_GE(answer.size(), 4u);
        EXPECT_EQ(answer[0], frame[0]);
        EXPECT_EQ(answer[1], frame[1]);
        // The length byte counts the whole answer, checksum included.
        EXPECT_EQ(answer[2], answer.size());
        EXPECT_TRUE(CheckCRC(answer));
        // Adding one to the checksum, wrapping past 0xFF, makes the otherwise unchanged frame
        // invalid, so it must draw no answer.
        frame.back() = uint8_t(frame.back() + 1);
        EXPECT_TRUE(f.ask(frame).silent());
    }
}

TEST(ModuleCommands, SerialNumberWriteIsReadBack) {
    ServiceFixture f;
    // The write is echoed back byte for byte: six ASCII digits after the length 0x0A, then the
    // checksum.
    EXPECT_EQ(f.answer(hex("10 AC 0A 31 32 33 34 35 36 F9")), hex("10 AC 0A 31 32 33 34 35 36 F9"));
    const Bytes read = f.answer(hex("10 AB 04 EB"));
    ASSERT_EQ(read.size(), 10u);
    // Bytes 3 to 8 hold the six serial characters, between the three header bytes and the
    // checksum.
    EXPECT_EQ(Bytes(read.begin() + 3, read.begin() + 9), hex("31 32 33 34 35 36"));
    EXPECT_TRUE(CheckCRC(read));
    EXPECT_EQ(f.velm().serialText(), QStringLiteral("123456"));
    // Five characters are not a serial number.
    EXPECT_TRUE(f.ask(withChecksum({0x10, 0xAC, 0x09, '1', '2', '3', '4', '5'})).silent());
}

TEST(ModuleCommands, SavedDeviceAddressIsReportedWhileTheModuleKeepsItsByte) {
    ServiceFixture f;
    // Byte 3, the first data byte, is the saved address, which is 0 before any write.
    EXPECT_EQ(f.answer(hex("10 40 04 56"))[3], 0);
    EXPECT_EQ(f.answer(withChecksum({0x10, 0x41, 0x05, 0x03}))[3], 3);
    EXPECT_EQ(f.answer(hex("10 40 04 56"))[3], 3);
    // The new address takes effect at power-up only.
    EXPECT_TRUE(f.ask(withChecksum({0x13, 0x40, 0x04})).silent());
    EXPECT_TRUE(f.ask(withChecksum({0x10, 0x41, 0x04})).silent()) << "no address byte";
}

TEST(ModuleCommands, FirmwareVersionCarriesMajorAndMinor) {
    ServiceFixture f;
    // setFirmware(2, 10) appears as the first two data bytes of the version answer, major then
    // minor.
    f.velm().setFirmware(2, 10);
    const Bytes answer = f.answer(hex("10 00 04 96"));
    EXPECT_EQ(answer[3], 2);
    EXPECT_EQ(answer[4], 10);
}

struct BootloaderFixture : ServiceFixture {
    // The record :0400100001020304E2 for VELM module 0 and extended byte 0.
    const Bytes record = hex("10 D1 0C 04 00 00 10 01 02 03 04 CD");
    Bootloader& loader() { return velm().bootloader(); }
    Response toBootloader() { return ask(withChecksum({0x10, 0x44, 0x04})); }
    Response erase() { return ask(withChecksum({0x10, 0xD0, 0x04})); }
};

TEST(Bootloader, RecordIsRefusedOutsideTheBootloaderAndBeforeAnErase) {
    BootloaderFixture f;
    EXPECT_EQ(withChecksum({0x10, 0xD1, 0x0C, 0x04, 0x00, 0x00, 0x10, 1, 2, 3, 4}), f.record);
    EXPECT_TRUE(f.ask(f.record).silent()) << "in the application";
    EXPECT_TRUE(f.erase().silent()) << "erase in the application";
    EXPECT_FALSE(f.toBootloader().silent());
    EXPECT_TRUE(f.ask(f.record).silent()) << "before the erase";
    EXPECT_TRUE(f.loader().image().empty());
}

TEST(Bootloader, ErasedFlashTakesRecordsAtExtendedHighLowAddress) {
    BootloaderFixture f;
    f.toBootloader();
    const Response erased = f.erase();
    ASSERT_EQ(erased.chunks.size(), 1u);
    // The erase answer arrives as a single chunk whose delay is the bootloader's erase delay.
    EXPECT_EQ(erased.chunks[0].delayMs, Bootloader::DefaultEraseDelayMs) << "an erase takes time";
    EXPECT_EQ(f.answer(f.record)[1], 0xD1);
    // Reading from 0x000F, one byte before the record, shows erased FF on both sides of the four
    // stored bytes.
    EXPECT_EQ(f.loader().read(0x000F, 6), hex("FF 01 02 03 04 FF"));
    // 02 01 23 45 stores two bytes at extended 0x01, high 0x23 and low 0x45, that is, at address
    // 0x012345.
    f.answer(withChecksum({0x10, 0xD1, 0x0A, 0x02, 0x01, 0x23, 0x45, 0xAA, 0xBB}));
    EXPECT_EQ(f.loader().read(0x012345, 2), hex("AA BB"));
    // A byte count that disagrees with the length is not stored.
    EXPECT_TRUE(f.ask(withChecksum({0x10, 0xD1, 0x0C, 0x05, 0x00, 0x00, 0x20, 1, 2, 3, 4})).silent());
    EXPECT_EQ(f.loader().image().size(), 6u);
}

TEST(Bootloader, AnswersOnlyItsOwnCommandsUntilTheApplicationRuns) {
    BootloaderFixture f;
    // With the erase delay set to 0, the erase answer's chunk carries delay 0.
    f.loader().setEraseDelayMs(0);
    f.toBootloader();
    EXPECT_TRUE(f.ask(withChecksum({0x10, 0x03, 0x04})).silent());
    EXPECT_TRUE(f.ask(hex("10 40 04 56")).silent());
    EXPECT_FALSE(f.ask(hex("10 00 04 96")).silent()) << "the version is read in the bootloader too";
    EXPECT_EQ(f.erase().chunks.at(0).delayMs, 0);
    // After 0x43 the status command 0x03 answers again and records are refused, so the module is
    // back in its application.
    EXPECT_FALSE(f.ask(withChecksum({0x10, 0x43, 0x04})).silent());
    EXPECT_FALSE(f.ask(withChecksum({0x10, 0x03, 0x04})).silent());
    EXPECT_TRUE(f.ask(f.record).silent()) << "back in the application";
    f.toBootloader();
    EXPECT_TRUE(f.ask(f.record).silent()) << "a new bootloader run needs a new erase";
}

} // namespace
} // namespace orvalis::sim::test
