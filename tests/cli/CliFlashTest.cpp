// A batch flash over one bus: the JSON events with one silent module, its --resume, and Ctrl+C
// in the middle of a module.

#include "BusFile.h"
#include "CliFixture.h"
#include "firmware/HexLines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvalis::test {
namespace {

constexpr int ImageBytes = 512;

QByteArray image() {
    return counting(ImageBytes, 7);
}

// The file is an extended address line for 0, then sixteen data lines of 32 bytes covering the
// 512, then the Intel HEX end-of-file record.
QByteArray imageHex() {
    QByteArray text = extendedAddressLine(0);
    for (int at = 0; at < ImageBytes; at += 32)
        text += hexLine(0x00, uint16_t(at), image().sliced(at, 32));
    return text + ":00000001FF\n";
}

std::vector<QJsonObject> events(const QString& jsonl) {
    std::vector<QJsonObject> parsed;
    for (const QString& line : jsonl.split(u'\n', Qt::SkipEmptyParts))
        parsed.push_back(QJsonDocument::fromJson(line.toUtf8()).object());
    return parsed;
}

// Each event but progress as "event number id".
QStringList outline(const std::vector<QJsonObject>& events) {
    QStringList lines;
    for (const QJsonObject& e : events) {
        if (e.value("event").toString() == QLatin1String("progress") ||
            e.value("event").toString() == QLatin1String("summary"))
            continue;
        // With no id the trailing space is trimmed, so a module event reads "module 0".
        lines.append(QStringLiteral("%1 %2 %3")
                         .arg(e.value("event").toString())
                         .arg(e.value("number").toInt())
                         .arg(e.value("id").toString())
                         .trimmed());
    }
    return lines;
}

QList<int> numbers(const QJsonValue& array) {
    QList<int> list;
    for (const QJsonValue& v : array.toArray())
        list.append(v.toInt());
    return list;
}

class CliFlash : public CliFixture {
protected:
    // Reads 512 bytes from address 0 of the module's bootloader memory back and compares them with
    // the image.
    bool holdsImage(uint8_t address) const {
        const sim::Bytes back = bus.module(address)->bootloader().read(0, ImageBytes);
        return QByteArray(reinterpret_cast<const char*>(back.data()), qsizetype(back.size())) == image();
    }
};

TEST_F(CliFlash, SilentModuleFailsAloneAndResumeRetriesOnlyIt) {
    serve("VELM 0 VELM-08W\nVELM 2 VELM-08W\n");
    const QString hex = writeFile(QStringLiteral("fw.hex"), imageHex());
    // Module 1 has no line in the bus text, so it never answers. --continue-on-error goes on to
    // module 2, and the run exits with 1.
    const CliRun first = cli(QStringLiteral("--format jsonl fw flash velm 0,1,2 %1 --continue-on-error").arg(hex));
    EXPECT_EQ(first.exit, 1);
    const auto firstEvents = events(first.out);
    EXPECT_EQ(outline(firstEvents),
              (QStringList{"module 0", "done 0", "module 1", "error 1 module.silent", "module 2", "done 2"}));
    int overall = -1;
    // Every event carries v = 1, and the overall percent of the progress events only stays or
    // rises, ending at 100.
    for (const QJsonObject& e : firstEvents) {
        EXPECT_EQ(e.value("v").toInt(), 1);
        if (e.value("event").toString() != QLatin1String("progress"))
            continue;
        EXPECT_GE(e.value("overall").toInt(), overall) << "progress never goes backwards";
        overall = e.value("overall").toInt();
    }
    EXPECT_EQ(overall, 100);
    const QJsonObject summary = firstEvents.back();
    EXPECT_EQ(summary.value("event").toString(), QStringLiteral("summary"));
    EXPECT_EQ(numbers(summary.value("ok")), (QList<int>{0, 2}));
    EXPECT_EQ(numbers(summary.value("failed")), (QList<int>{1}));
    EXPECT_TRUE(holdsImage(0x10) && holdsImage(0x12));
    EXPECT_FALSE(bus.module(0x10)->bootloader().active()) << "back in its application";

    // The module comes back on the bus; only it is flashed again.
    QString error;
    // Module 1 sits at 0x11, address 0x10 plus its number, and its erase delay is set to 0 as
    // serve does for the others.
    ASSERT_TRUE(sim::loadBus(bus, QStringLiteral("VELM 1 VELM-08W"), &error)) << qPrintable(error);
    bus.module(0x11)->bootloader().setEraseDelayMs(0);
    // The resume state is the JSONL output of the first run, saved to a file.
    const QString state = writeFile(QStringLiteral("run.jsonl"), first.out.toUtf8());
    const CliRun resumed = cli(QStringLiteral("--format jsonl fw flash velm 0,1,2 %1 --resume %2").arg(hex, state));
    EXPECT_EQ(resumed.exit, 0);
    // Every request starts with 11, so modules 0 and 2 are not contacted again.
    for (const QString& request : resumed.requests)
        EXPECT_TRUE(request.startsWith(QStringLiteral("11 "))) << qPrintable(request);
    const auto resumedEvents = events(resumed.out);
    EXPECT_EQ(outline(resumedEvents), (QStringList{"module 1", "done 1"}));
    EXPECT_EQ(numbers(resumedEvents.back().value("ok")), (QList<int>{1}));
    EXPECT_TRUE(numbers(resumedEvents.back().value("failed")).isEmpty());
    EXPECT_TRUE(holdsImage(0x11));

    // A state of another file is refused rather than flashing the wrong modules.
    const QString other = writeFile(QStringLiteral("other.hex"), extendedAddressLine(0) + hexLine(0, 0, counting(4)));
    // The other file has a single 4-byte line; given the old state, the run exits with 2.
    EXPECT_EQ(cli(QStringLiteral("fw flash velm 0,1,2 %1 --resume %2").arg(other, state)).exit, 2);
}

TEST_F(CliFlash, WithoutContinueOnErrorTheRunStopsAndTheRestCountAsFailed) {
    serve("VELM 0 VELM-08W\nVELM 2 VELM-08W\n");
    const QString hex = writeFile(QStringLiteral("fw.hex"), imageHex());
    // Module 1 comes first and is silent. Without --continue-on-error module 0 is never tried, yet
    // the summary lists both as failed, in the order given.
    const CliRun run = cli(QStringLiteral("--format json fw flash velm 1,0 %1").arg(hex));
    EXPECT_EQ(run.exit, 1);
    const QJsonObject summary = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(numbers(summary.value("failed")), (QList<int>{1, 0}));
    for (uint8_t command : run.commands)
        EXPECT_EQ(command, 0x44) << "nothing but the silent module's bootloader request";
}

TEST_F(CliFlash, CtrlCLeavesTheModuleInItsBootloaderAndSaysSo) {
    serve("VELM 0 VELM-08W\nVELM 1 VELM-08W\n");
    const QString hex = writeFile(QStringLiteral("fw.hex"), imageHex());
    // Pressed once three records have gone out: the fourth is about to be sent.
    const CliRun run = cli(QStringLiteral("--format jsonl fw flash velm 0,1 %1").arg(hex), [&] {
        const auto& log = bus.log().entries();
        return std::count_if(log.begin(), log.end(), [](const sim::LogEntry& e) {
                   return e.kind == sim::LogEntry::Kind::Request && e.bytes.size() > 1 && e.bytes[1] == 0xD1;
               }) >= 3;
    });
    // The interrupted run exits with 130. Module 1 is never started but still counts as failed.
    EXPECT_EQ(run.exit, 130);
    const auto all = events(run.out);
    EXPECT_EQ(outline(all), (QStringList{"module 0", "error 0 module.bootloader"}));
    EXPECT_TRUE(all.back().value("interrupted").toBool());
    EXPECT_EQ(numbers(all.back().value("failed")), (QList<int>{0, 1}));
    EXPECT_TRUE(bus.module(0x10)->bootloader().active());
    // No 0x43 request goes out, and module 0 stays in its bootloader.
    EXPECT_EQ(std::count(run.commands.begin(), run.commands.end(), uint8_t(0x43)), 0);
    EXPECT_EQ(std::count(run.commands.begin(), run.commands.end(), uint8_t(0xD1)), 4)
        << "the record on the wire is finished, no other follows";
}

} // namespace
} // namespace orvalis::test
