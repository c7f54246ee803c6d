// The traffic record and its captures: bounded, read back whole, bad captures refused by line.
#include "modules/FamilyRegistry.h"
#include "modules/velm/VelmFamily.h"
#include "modules/veth/VethFamily.h"
#include "modules/veth/VethFrames.h"
#include "common/TrafficExport.h"
#include "common/TrafficLog.h"
#include "link/Frame.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace orvalis {
namespace {

using Kind = ExchangeEvent::Kind;
using Result = ExchangeEvent::Result;

// A static clock shared by every call advances 1234 µs per event, so timestamps strictly increase
// across the whole test program, and utcMs moves with them. An rtt of -1 means no round trip.
ExchangeEvent event(Kind kind, std::vector<uint8_t> bytes, Result result = Result::None, qint64 rtt = -1) {
    static qint64 clock = 1000;
    ExchangeEvent e;
    e.kind = kind;
    e.result = result;
    e.timeUs = clock += 1234;
    e.utcMs = 1797120000123 + clock / 1000;
    e.link = QStringLiteral("ETH");
    e.bytes = std::move(bytes);
    e.roundTripUs = rtt;
    return e;
}

// The last byte is replaced with MakeCRC of the frame, so callers leave a placeholder in that
// slot.
std::vector<uint8_t> withChecksum(std::vector<uint8_t> frame) {
    frame.back() = MakeCRC(frame);
    return frame;
}

// The session has eight events covering every kind the log counts, including a short answer right
// after a timeout.
std::vector<ExchangeEvent> session() {
    ExchangeEvent failed = event(Kind::LinkFailed, {});
    // The comma and quotes in the note exercise CSV escaping below.
    failed.note = QStringLiteral("Connection refused, \"port\" 1");
    return {
        event(Kind::LinkOpened, {}),
        event(Kind::Sent, {0x10, 0x00, 0x04, 0x10}),
        event(Kind::Received, withChecksum({0x10, 0x00, 0x09, 2, 5, 8, 6, 0, 0}), Result::Answered, 4321),
        event(Kind::Sent, {0x10, 0x03, 0x05, 0x01, 0x77}),
        event(Kind::Timeout, {}, Result::NoAnswer),
        event(Kind::Received, {0x10, 0x03}, Result::Short, 900),
        event(Kind::Discarded, {0x05, 0x01}),
        failed,
    };
}

// With a capacity of 3 and eight events, five are dropped. The oldest row kept is the short
// Received, numbered 6 because numbering counts every event from 1.
TEST(TrafficLog, KeepsTheNewestRowsAndCountsWhatItDropped) {
    TrafficLog log(3);
    for (const ExchangeEvent& e : session())
        log.add(e);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log.counters().dropped, 5);
    EXPECT_EQ(log.at(0).kind, Kind::Received);
    EXPECT_EQ(log.numberOf(0), 6);
    // Counters keep every event, also those the buffer no longer holds.
    EXPECT_EQ(log.counters().sent, 2);
    EXPECT_EQ(log.counters().answered, 1);
    EXPECT_EQ(log.counters().timeouts, 1);
    EXPECT_EQ(log.counters().shortAnswers, 1);
    // Clearing also resets the dropped counter to zero.
    log.clear();
    EXPECT_EQ(log.size(), 0u);
    EXPECT_EQ(log.counters().dropped, 0);
}

TEST(TrafficCapture, JsonLinesReadBackWhole) {
    TrafficLog log;
    for (const ExchangeEvent& e : session())
        log.add(e);
    // After export and read back, every field and the marks of each row must match the log.
    const QByteArray text = trafficJsonLines(log);
    QString error;
    std::vector<TrafficMarks> marks;
    const auto back = readTrafficJsonLines(text, &error, &marks);
    ASSERT_TRUE(back) << error.toStdString();
    ASSERT_EQ(back->size(), log.size());
    ASSERT_EQ(marks.size(), log.size());
    for (size_t i = 0; i < back->size(); ++i) {
        SCOPED_TRACE(i);
        const ExchangeEvent& a = log.at(i);
        const ExchangeEvent& b = (*back)[i];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.result, b.result);
        EXPECT_EQ(a.timeUs, b.timeUs);
        EXPECT_EQ(a.utcMs, b.utcMs);
        EXPECT_EQ(a.link, b.link);
        EXPECT_EQ(a.bytes, b.bytes);
        EXPECT_EQ(a.roundTripUs, b.roundTripUs);
        EXPECT_EQ(a.note, b.note);
        EXPECT_EQ(log.marksOf(i), marks[i]);
    }
    // The Received that follows the Timeout is marked "may be late", another row is marked "late",
    // and both marks appear as lists in the text.
    EXPECT_TRUE(text.contains(R"("marks":["may be late"])")) << text.constData();
    EXPECT_TRUE(text.contains(R"("marks":["late"])")) << text.constData();
    EXPECT_TRUE(text.startsWith("{")) << text.constData();
    EXPECT_TRUE(text.contains("\"utc\":\"2026-")) << text.constData();
    EXPECT_TRUE(text.contains(".") && text.contains("Z\"")) << "RFC 3339 with milliseconds, in UTC";
}

TEST(TrafficCapture, CsvHasOneRowPerEventWithTheFrameFields) {
    TrafficLog log;
    for (const ExchangeEvent& e : session())
        log.add(e);
    // After one header line, each line holds one event, with commands named by
    // registry::commandNameOf.
    const QStringList lines = QString::fromUtf8(trafficCsv(log, registry::commandNameOf)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + int(log.size()));
    // This is the answered Received: address 10, command 00 VersionRead, length 9, payload 02 05
    // 08 06 00, checksum ok, and a 4321 µs round trip written as 4.321. It ends with the result
    // "answered" and an empty note.
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(",RX,ETH,10,00,VersionRead,9,0205080600,ok,4.321,answered,")))
        << lines[3].toStdString();
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral(",short,may be late"))) << lines[6].toStdString();
    // The note is quoted and its inner quotes are doubled, as CSV requires for a field that holds
    // commas or quotes.
    EXPECT_TRUE(lines[8].endsWith(QStringLiteral("\"Connection refused, \"\"port\"\" 1\","))) << lines[8].toStdString();
}

TEST(TrafficCapture, ABadCaptureIsRefusedWithItsLineAndReason) {
    // With a valid first line, errors after it must report later line numbers. The second case
    // shows that a blank line still counts as a line.
    const QByteArray good = trafficJsonLine(session()[1], 1);
    struct Case {
        QByteArray text;
        const char* error;
    };
    // The reader refuses byte strings that are odd-length or not hex, a "us" outside the 64-bit
    // signed range or below zero, an "rtt_us" that is not a number, and a mark that is not a known
    // string.
    const Case cases[] = {
        {good + "not json\n", "line 2: not JSON"},
        {good + "\n[1,2]\n", "line 3: not a JSON object"},
        {R"({"utc":"2026-12-12T23:00:00.000Z","us":1,"kind":"sent","link":"ETH"})", "line 1: no \"bytes\" field"},
        {R"({"utc":"2026-12-12T23:00:00.000Z","us":1,"kind":"sent","link":"ETH","bytes":"1G"})",
         "line 1: \"bytes\" is no hex"},
        {R"({"utc":"2026-12-12T23:00:00.000Z","us":1,"kind":"sent","link":"ETH","bytes":"100"})",
         "line 1: \"bytes\" is no hex"},
        {R"({"utc":"yesterday","us":1,"kind":"sent","link":"ETH","bytes":""})", "line 1: \"utc\" is no RFC 3339"},
        {R"({"utc":"2026-12-12T23:00:00.000Z","us":1,"kind":"shout","link":"ETH","bytes":""})", "line 1: unknown kind"},
        // Numbers no 64-bit count of microseconds holds, or none the export writes.
        {good + R"({"utc":"2026-12-12T23:00:00.000Z","us":1e19,"kind":"sent","link":"ETH","bytes":""})",
         "line 2: \"us\" is no number of microseconds"},
        {R"({"utc":"2026-12-12T23:00:00.000Z","us":-5,"kind":"sent","link":"ETH","bytes":""})",
         "line 1: \"us\" is no number of microseconds"},
        {R"({"utc":"2026-12-12T23:00:00.000Z","us":1,"kind":"sent","link":"ETH","bytes":"","rtt_us":-1e300})",
         "line 1: \"rtt_us\" is no number of microseconds"},
        {R"({"utc":"2026-12-12T23:00:00.000Z","us":1,"kind":"sent","link":"ETH","bytes":"","rtt_us":"4321"})",
         "line 1: \"rtt_us\" is no number of microseconds"},
        {good +
             R"({"utc":"2026-12-12T23:00:00.000Z","us":1,"kind":"discarded","link":"ETH","bytes":"","marks":["soon"]})",
         "line 2: unknown mark [\"soon\"]"},
        {R"({"utc":"2026-12-12T23:00:00.000Z","us":1,"kind":"received","link":"ETH","bytes":"","marks":["late",7]})",
         "line 1: unknown mark [7]"},
        {R"({"utc":"2026-12-12T23:00:00.000Z","us":1,"kind":"received","link":"ETH","bytes":"","marks":"late"})",
         "line 1: \"marks\" is no list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        QString error;
        EXPECT_FALSE(readTrafficJsonLines(c.text, &error));
        // Only the start of the message is compared, so the reader may add detail after the
        // reason.
        EXPECT_TRUE(error.startsWith(QLatin1String(c.error))) << error.toStdString();
    }
}

TEST(TrafficCapture, FrameFieldsComeOnlyFromBytesThatArrived) {
    struct Case {
        std::vector<uint8_t> bytes;
        size_t payload;
        bool checksum;
        size_t trailing;
    };
    // Worked cases: a length of 9 with four bytes gives one payload byte and no checksum. A length
    // of 2 leaves both extra bytes trailing. A length of 4 puts the checksum at index 3 and leaves
    // 0xEE trailing.
    const Case cases[] = {
        {{}, 0, false, 0},
        {{0x10}, 0, false, 0},
        {{0x10, 0x00, 0x09}, 0, false, 0},
        // Length says 9, four came: the payload is what came, no checksum.
        {{0x10, 0x00, 0x09, 2}, 1, false, 0},
        // A length below 4 has no checksum slot: the rest is trailing.
        {{0x10, 0x00, 0x02, 7, 7}, 0, false, 2},
        {{0x10, 0x00, 0x04, 0x10, 0xEE}, 0, true, 1},
        // Length 255 with only five bytes: nothing is read past them.
        {{0x10, 0x00, 0xFF, 1, 2}, 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        const FrameView view = viewFrame(c.bytes);
        // Any byte at all yields an address.
        EXPECT_EQ(view.address.has_value(), !c.bytes.empty());
        EXPECT_EQ(view.payload.size(), c.payload);
        EXPECT_EQ(view.checksum.has_value(), c.checksum);
        EXPECT_EQ(view.trailing.size(), c.trailing);
    }
}

// Two families share address bytes (VELM 16 and VETH 0, VEDN and VEWP): a frame is named by the
// family that asked, never guessed from its address.
TEST(CommandNames, FramesAreNamedByTheFamilyThatAsked) {
    auto sent = [](const char* asker, std::vector<uint8_t> bytes) {
        ExchangeEvent event;
        event.kind = ExchangeEvent::Kind::Sent;
        event.asker = QLatin1String(asker);
        event.bytes = std::move(bytes);
        return registry::commandNameOf(event);
    };
    // The names come from each family's own table, not from literals in the test.
    const QString velmVersion = QString::fromUtf8(velm::family().command(0x00)->name);
    const QString vethIdentify = QString::fromUtf8(veth::family().command(veth::identify(0).frame[1])->name);
    // Equal names would let the checks below pass without telling the two families apart.
    ASSERT_NE(velmVersion, vethIdentify);
    EXPECT_EQ(sent("VELM", {0x20, 0x00, 0x04, 0x00}), velmVersion);
    EXPECT_EQ(sent("VETH", veth::identify(0).frame), vethIdentify);
    // Nobody said who asked: a byte of one family names from it, a shared byte from no family.
    EXPECT_EQ(sent("", {0x13, 0x00, 0x04, 0x00}), velmVersion);
    EXPECT_NE(sent("", {0x20, 0x00, 0x04, 0x00}), velmVersion);
    // The commands every module answers are named whoever asked.
    EXPECT_EQ(sent("VEAS", {0xC0, 0x40, 0x04, 0x00}), QStringLiteral("ReadDeviceAddress"));
    // An unknown command byte after 0xC0 gives an empty name.
    EXPECT_EQ(sent("VEAS", {0xC0, 0xEE, 0x04, 0x00}), QString());
}

} // namespace
} // namespace orvalis
