// Routing, the byte stream into frames, untrusted bytes, bus files.
#include "Families.h"
#include "SimTestSupport.h"
#include "VelmModel.h"
#include "link/Frame.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace orvalis::sim::test {
namespace {

// 10 00 04 97 differs from the valid 10 00 04 96 only in its checksum byte. Neither frame draws a
// reply, but each adds one log entry with its reason, in the order the frames were sent.
TEST(Bus, UnknownAddressAndBadLengthGetNoAnswerButAreLogged) {
    BusFixture f("VELM 0 VELM-08W");
    EXPECT_TRUE(f.ask(withChecksum({0x11, 0x00, 0x04})).silent());
    EXPECT_TRUE(f.ask(hex("10 00 04 97")).silent());
    const auto& entries = f.bus.log().entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].note, QStringLiteral("no module"));
    EXPECT_EQ(entries[1].note, QStringLiteral("bad checksum"));
}

TEST(Bus, OneModulePerAddressByte) {
    Bus bus;
    QString error;
    // The VelmModel constructor takes the module number and the address byte separately, so two
    // modules can be handed the same byte. The second add is refused, and its error names the
    // byte.
    EXPECT_TRUE(bus.add(std::make_unique<VelmModel>(16, 0x20, VelmModel::variants().front())));
    // VELM 16 sits on the byte of VETH 0, as VEWP and VEDN share 0x50.
    EXPECT_FALSE(bus.add(std::make_unique<VelmModel>(0, 0x20, VelmModel::variants().front()), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("0x20"))) << error.toStdString();
    EXPECT_EQ(findFamily(QStringLiteral("VEWP"))->base, findFamily(QStringLiteral("VEDN"))->base);
}

TEST(Bus, FramesAreCutFromTheStreamWhateverThePieces) {
    BusFixture f("VELM 0 VELM-08W");
    // A frame with a bad checksum, a report padded with zeros to 64 bytes, then noise and a frame.
    Bytes stream = hex("10 00 04 97 10 00 04 96");
    // 68 bytes are the 4-byte bad frame plus a 64-byte report: the good 4-byte frame followed by
    // 60 zeros.
    stream.resize(68, 0x00);
    for (const char* frame : {"01 20", "10 40 04 56"}) {
        const Bytes bytes = hex(frame);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    std::vector<uint8_t> answeredCommands;
    for (uint8_t byte : stream)
        for (const Response& r : f.endpoint.feed(std::span(&byte, 1)))
            if (!r.silent())
                answeredCommands.push_back(r.joined().at(1));
    EXPECT_EQ(answeredCommands, (std::vector<uint8_t>{0x00, 0x40}));
    // The stream fed in one piece yields three responses, while only two answered commands were
    // collected above, so this count includes at least one silent response.
    EXPECT_EQ(f.endpoint.feed(stream).size(), 3u) << "the same stream in one piece";
    // Once the last frame is complete, no half frame may remain buffered.
    EXPECT_FALSE(f.endpoint.partial());
}

TEST(Bus, RandomBytesNeverCrashTheModules) {
    BusFixture f("VELM 0 VELM-08W mode=blinds1\nVELM 2 VELM-09WD\nVELM 3 VELM-08GDA\nVELM 16 VELM-04E");
    // The fixed seed makes all 3000 rounds repeat identically on every run.
    QRandomGenerator random(7);
    for (int round = 0; round < 3000; ++round) {
        // Valid address bytes and checksums, so the commands themselves see hostile payloads.
        const uint8_t addresses[] = {0x10, 0x12, 0x13, 0x20};
        Bytes frame{addresses[random.bounded(4)], uint8_t(random.bounded(256)), 0};
        const int payload = int(random.bounded(24));
        for (int i = 0; i < payload; ++i)
            frame.push_back(uint8_t(random.bounded(256)));
        // The length byte counts the whole frame, including the checksum still to be appended,
        // hence size + 1. For example, 5 payload bytes give 3 + 5 + 1 = 9.
        frame[2] = uint8_t(frame.size() + 1);
        frame.push_back(MakeCRC(frame));
        f.endpoint.feed(frame);
        // The bus clock reads nowMs, so successive frames arrive 37 ms apart in bus time.
        f.nowMs += 37;
    }
    Bytes noise(4000);
    for (uint8_t& b : noise)
        b = uint8_t(random.bounded(256));
    f.endpoint.feed(noise);
    // The endpoint is reset before the last check, so a partial frame left by the noise cannot
    // absorb the final request.
    f.endpoint.reset();
    EXPECT_FALSE(f.ask(hex("10 00 04 96")).silent()) << "still answering";
}

TEST(BusFile, MalformedLinesNameTheirNumberAndReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each case is parsed on a fresh bus and must fail with exactly this message. Comment lines
    // and blank lines count toward the line number, as the first and last cases show.
    for (const Case& c : {
             Case{"# header\nVELM 0\n", "line 2: expected FAMILY NUMBER VARIANT"},
             Case{"VELM x VELM-08W", "line 1: module number x is not a number"},
             Case{"VELM 17 VELM-08W", "line 1: module number must be 0 to 16"},
             Case{"VELM 0 VELM-10X", "line 1: unknown VELM variant VELM-10X"},
             Case{"VECK 0 VECK-99", "line 1: unknown VECK variant VECK-99"},
             Case{"ABCD 0 X", "line 1: unknown family ABCD"},
             Case{"VELM 0 VELM-08W mode=lights", "line 1: mode must be relays, blinds1, blinds2 or a byte"},
             Case{"VELM 0 VELM-08W serial=12", "line 1: serial must be six digits"},
             Case{"VELM 0 VELM-08W color=red", "line 1: unknown option color for VELM"},
             Case{"VELM 0 VELM-08W\n\nVELM 0 VELM-04E", "line 3: address byte 0x10 is already held by VELM 0"},
         }) {
        Bus bus;
        QString error;
        EXPECT_FALSE(loadBus(bus, QString::fromLatin1(c.text), &error)) << c.text;
        EXPECT_EQ(error, QLatin1String(c.error)) << c.text;
    }
}

TEST(BusFile, DefaultBusHasEveryKindTheIssueAsksFor) {
    Bus bus;
    QString error;
    ASSERT_TRUE(loadBus(bus, defaultBusText(), &error)) << error.toStdString();
    // Each flag gathers over all VELM modules, and every flag must be set by at least one module
    // of the default bus.
    bool relays = false, blinds = false, nine = false, analog = false;
    for (Module* module : bus.modules()) {
        auto* velm = dynamic_cast<VelmModel*>(module);
        // The other families' lines have no relay modes to cover.
        if (!velm)
            continue;
        relays |= velm->modeByte() == VelmModel::Relays;
        // Any mode other than Relays counts as blinds here, including a mode given as a byte.
        blinds |= velm->modeByte() != VelmModel::Relays;
        nine |= velm->channels() == 9;
        analog |= velm->hasAnalogInput();
    }
    EXPECT_TRUE(relays && blinds && nine && analog);
    EXPECT_NE(bus.model<VelmModel>(0x10), nullptr);
}

} // namespace
} // namespace orvalis::sim::test
