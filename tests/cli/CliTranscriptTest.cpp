// Golden transcripts: a command line against the simulated bus, and what came of it: stdout,
// the exit code and the commands the bus received.

#include "CliFixture.h"
#include "Faults.h"
#include "VednModel.h"
#include "VelmModel.h"
#include "firmware/HexLines.h"

#include "settings/SettingsPath.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

namespace orvalis::test {
namespace {

// The modules served before every test of CliTranscripts: VELM 0 and 1, VEAS 2, VETH 1, VECK 1,
// VEXC 0 and a VEWP 0 with two sensors. Numbers not listed here, such as VELM 5 or VETH 5, have no
// module behind them, and the module.silent rows rely on that.
constexpr const char* Bus = "VELM 0 VELM-08W fw=2.05\n"
                            "VELM 1 VELM-06WD mode=blinds1 fw=2.10\n"
                            "VEAS 2 VEAS-06 fw=1.07\n"
                            "VETH 1 VETH_02GD\n"
                            "VECK 1 VECK-06L\n"
                            "VEXC 0 VEXC\n"
                            "VEWP 0 VEWP-20ED count=2\n";

// Only line, out, exit and commands need a value in a row; a row that leaves err empty passes with
// any stderr, because every text contains the empty one.
struct Transcript {
    const char* line;
    // %FILE% stands for the good HEX file, %BAD% for the bad one.
    const char* out;
    // The table uses 0 for success, 1 for a silent module or a failed file, 2 for a usage error, 3
    // for a link that cannot be opened and 130 for Ctrl+C.
    int exit;
    // The command byte of each frame the bus received, in order; an empty vector means the run
    // sent nothing, as for usage errors caught before any link is used.
    std::vector<uint8_t> commands;
    // A part of stderr, where it matters.
    const char* err = "";
    // A fault of the simulated bus for the run, as "0x10:late:1:0:400".
    const char* fault = "";
    // Ctrl+C pressed from the start.
    bool interrupt = false;
};

// Every test of this fixture serves Bus before its body, so the tables below can name those
// modules by family and number.
class CliTranscripts : public CliFixture {
protected:
    void SetUp() override { serve(Bus); }
};

// The address line, then four 16-byte lines at 0x00, 0x10, 0x20 and 0x30, one 8-byte line at 0x100
// and the end record. The fw check row shows that layout: 4 × 16 + 8 = 72 bytes in 5 records, a
// range 0x00 … 0x3F, a gap 0x40 … 0xFF of 192 bytes and a range 0x100 … 0x107.
QByteArray goodHex() {
    QByteArray text = extendedAddressLine(0);
    for (int at = 0; at < 64; at += 16)
        text += hexLine(0x00, uint16_t(at), counting(16, at));
    text += hexLine(0x00, 0x0100, counting(8));
    return text + ":00000001FF\n";
}

// Line 2 has a wrong checksum, line 4 a character that is no digit; the reader alone would stop at line 2.
QByteArray badHex() {
    return extendedAddressLine(0) + ":1000000000000000000000000000000000000000FF\n" +
           hexLine(0x00, 0x10, counting(16)) + ":10002000G00000000000000000000000000000000\n" + ":00000001FF\n";
}

// Compared whole with stdout, so any change to the tool's fw help text has to be made here as
// well.
constexpr const char* FirmwareHelp = R"(usage: orvalis-cli fw check FILE [--usb]
       orvalis-cli fw flash FAMILY N[,M,...] FILE [--continue-on-error] [--resume STATE]

  check   check a HEX file and show its address map (no link)
  flash   program modules one after another
orvalis-cli fw check --help and orvalis-cli fw flash --help tell more.
)";

// The json format of the silent set in the jsonl row below it: the same error, nested under the
// summary's "events", with the keys in alphabetical order as in the jsonl rows.
constexpr const char* SilentSetDocument = R"({
    "event": "summary",
    "events": [
        {
            "event": "error",
            "family": "VELM",
            "id": "module.silent",
            "message": "no identification answer",
            "number": 5,
            "v": 1
        }
    ],
    "family": "VELM",
    "number": 5,
    "ok": false,
    "set": "out.1=on",
    "v": 1
}
)";

// All rows run against one served bus; between rows only the faults are cleared, and the bus is
// not served again.
TEST_F(CliTranscripts, CommandLineGivesItsOutputExitCodeAndFrames) {
    // Written once; the paths replace %FILE% and %BAD% in both the command line and the expected
    // stdout.
    const QString good = writeFile(QStringLiteral("good.hex"), goodHex());
    const QString bad = writeFile(QStringLiteral("bad.hex"), badHex());
    const Transcript transcripts[] = {
        {"identify velm 0", "VELM 0\t0x10\tVELM-08W, 8 channels, Lights\t2.05\tanswering\n", 0, {0x00}},
        {"identify VELM 1", "VELM 1\t0x11\tVELM-06WD, 6 channels, Blinds1\t2.10\tanswering\n", 0, {0x00}},
        {"identify velm 5", "", 1, {0x00}, "module.silent: no answer"},
        {"identify velm 17", "", 2, {}, "module numbers of VELM are 0 … 16"},
        {"identify vexc 1", "", 2, {}, "module numbers of VEXC are 0 … 0"},
        {"identify frob 1", "", 2, {}, "unknown family frob"},
        {"frobnicate", "", 2, {}, "unknown command frobnicate"},
        {"identify velm 0 --loud", "", 2, {}, "unknown option --loud"},
        {"fw --help", FirmwareHelp, 0, {}},
        {"fw", "", 2, {}, "give fw check or fw flash"},
        {"fw erase", "", 2, {}, "unknown fw command erase"},
        {"--format jsonl identify velm 17",
         R"({"command":"identify","event":"error","id":"usage","message":"module numbers of VELM are 0 … 16","v":1})"
         "\n"
         R"({"event":"summary","exit":2,"v":1})"
         "\n",
         2,
         {},
         "module numbers of VELM are 0 … 16"},
        // Links that cannot be opened say why.
        {"--link tcp:127.0.0.1:1 identify velm 0", "", 3, {}, "cannot open tcp:127.0.0.1:1: Connection refused"},
        {"--link hid:/dev/nonexistent identify velm 0",
         "",
         3,
         {},
         "cannot open hid:/dev/nonexistent: No such file or directory"},
        // --timeout is milliseconds on a serial line too: an answer after 400 ms misses 100 ms. (The
        // long wait first: the late answer of the short one is left on the line.)
        {"%SERIAL% --timeout 3000 status velm 1",
         "VELM 1: out 000000 in 000000 VIN: 22.8V blinds up,up,up\n",
         0,
         {0x00, 0x03, 0x08},
         "",
         "0x11:late:1:0:400"},
        {"%SERIAL% --timeout 100 status velm 1", "", 1, {0x00}, "module.silent", "0x11:late:1:0:400"},
        {"--format xml scan", "", 2, {}, "--format takes text, json or jsonl"},
        {"set velm 0 out.3=on", "VELM 0: out.3=on\n", 0, {0x00, 0x01}},
        {"set velm 0 out.9=on", "", 2, {0x00}, "module 0 has 8 channels"},
        {"set velm 0 out.3=maybe", "", 2, {}, "out.3=maybe"},
        {"set velm 1 blind.2=down", "VELM 1: blind.2=down\n", 0, {0x00, 0x05}},
        // Only what the page offers for the mode the module reports is sent.
        {"set velm 0 blind.1=up", "", 2, {0x00}, "module 0 is in Lights mode"},
        {"set velm 1 out.3=on", "", 2, {0x00}, "module 1 is in Blinds1 mode"},
        {"set velm 1 blind.4=up", "", 2, {0x00}, "module 1 has 3 blinds"},
        // A silent module: the error, then the summary, in every format.
        {"--format jsonl set velm 5 out.1=on",
         R"({"event":"error","family":"VELM","id":"module.silent","message":"no identification answer","number":5,"v":1})"
         "\n"
         R"({"event":"summary","family":"VELM","number":5,"ok":false,"set":"out.1=on","v":1})"
         "\n",
         1,
         {0x00}},
        {"--format json set velm 5 out.1=on", SilentSetDocument, 1, {0x00}},
        {"set veas 2 out.1=on", "", 2, {}, "set is for VELM modules only"},
        {"status veth 1", "VETH 1: 1 21.3°C set 21.5°C off; 2 21.3°C set 21.5°C off\n", 0, {0x00, 0x03}},
        {"status veck 1", "VECK 1: 1 21.3°C; 2 21.3°C; 3 21.3°C; 4 21.3°C; 5 21.3°C; 6 21.3°C\n", 0, {0x00, 0x01}},
        {"status veas 2", "VEAS 2: VIN 12.25 V VBAT 12.99 V temperature 21.5°C\n", 0, {0x00, 0x05, 0x23}},
        {"status vexc 0", "VEXC: RCE 412.07; on when the RCE is higher than 500; every 15 min; on error off\n", 0,
         {0x01, 0x03}},
        {"status vewp 0", "VEWP-20ED v2.05: 2 sensor(s); 1 Temp: 21.5    Hum: 50; 2 Temp: 21.5    Hum: 50\n", 0,
         {0x00, 0x01, 0x03, 0x03}},
        // Measured values are numbers with their unit in the key.
        {"--format jsonl status veas 2",
         R"({"battery_v":12.99,"event":"status","family":"VEAS","number":2,"sensor":"present","supply_v":12.25,)"
         R"("temperature_c":21.5,"v":1})"
         "\n"
         R"({"event":"summary","family":"VEAS","interrupted":false,"number":2,"ok":true,"readings":1,"v":1})"
         "\n",
         0,
         {0x00, 0x05, 0x23}},
        {"--format jsonl status vewp 0",
         R"({"event":"status","family":"VEWP","model":"VEWP-20ED v2.05","number":0,"sensors":[)"
         R"({"error":false,"humidity_pct":50,"sensor":1,"temperature_c":21.5},)"
         R"({"error":false,"humidity_pct":50,"sensor":2,"temperature_c":21.5}],"v":1})"
         "\n"
         R"({"event":"summary","family":"VEWP","interrupted":false,"number":0,"ok":true,"readings":1,"v":1})"
         "\n",
         0,
         {0x00, 0x01, 0x03, 0x03}},
        {"--format jsonl status vexc 0",
         R"({"event":"status","family":"VEXC","interval_min":15,"number":0,"on_error":"off","on_when":"higher",)"
         R"("price":500,"rce":412.07,"v":1})"
         "\n"
         R"({"event":"summary","family":"VEXC","interrupted":false,"number":0,"ok":true,"readings":1,"v":1})"
         "\n",
         0,
         {0x01, 0x03}},
        {"status veth 5", "", 1, {0x00}, "module.silent: no identification answer"},
        {"status vewp 1", "", 2, {}, "module numbers of VEWP are 0 … 0"},
        {"status frob 1", "", 2, {}, "unknown family frob"},
        {"-q scan --families velm,veas --last 3",
         "VELM 0\t0x10\tVELM-08W, 8 channels, Lights\t2.05\tanswering\n"
         "VELM 1\t0x11\tVELM-06WD, 6 channels, Blinds1\t2.10\tanswering\n"
         "VEAS 2\t0xC2\tVEAS_06\t1.07\tanswering\n"
         "3 module(s) found\n",
         0,
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        // Ctrl+C: the summary says so, and the exit is the shell's 130.
        {"-q scan --families velm,veas --last 2",
         "VELM 0\t0x10\tVELM-08W, 8 channels, Lights\t2.05\tanswering\n1 module(s) found (interrupted)\n",
         130,
         {0x00},
         "",
         "",
         true},
        {"fw check %FILE%",
         "%FILE%: valid, 5 data records, 72 bytes\n"
         "  range 0x00000000 … 0x0000003F  64 bytes\n"
         "  gap   0x00000040 … 0x000000FF  192 bytes\n"
         "  range 0x00000100 … 0x00000107  8 bytes\n"
         "  records: 1 × 8 bytes, 4 × 16 bytes\n",
         0,
         {}},
        {"fw check %BAD%", "%BAD%: 2 problem(s); the file would not be sent\n", 1, {}, "hex.invalid"},
        {"fw flash velm 0 %BAD%", "nothing sent: the file failed its check\n", 1, {}, "hex.invalid"},
        {"fw flash velm 0,18 %FILE%", "", 2, {}, "module numbers of VELM are 0 … 16"},
    };
    for (const Transcript& t : transcripts) {
        // The placeholders are replaced before the run; %SERIAL% becomes the fixture's
        // serialLinkOption().
        const QString line = QString::fromUtf8(t.line)
                                 .replace(QLatin1String("%FILE%"), good)
                                 .replace(QLatin1String("%BAD%"), bad)
                                 .replace(QLatin1String("%SERIAL%"), serialLinkOption());
        // Traced with the row's raw line, so a failure names the row it came from.
        SCOPED_TRACE(t.line);
        // Cleared first so a fault set for one row does not carry over; the two %SERIAL% rows each
        // set their own.
        bus.faults().clearAll();
        if (*t.fault) {
            QString error;
            // A fault text that does not parse stops the test and prints the parser's error.
            const auto fault = sim::parseFault(QString::fromLatin1(t.fault), &error);
            ASSERT_TRUE(fault) << qPrintable(error);
            // In "0x11:late:1:0:400" the address is 0x11, the one identify reports for VELM 1, so
            // only that module is affected.
            bus.faults().set(fault->address, fault->fault);
        }
        // For the interrupt row the callback always returns true, so the scan sees Ctrl+C from its
        // first check: it reports VELM 0 after one 0x00 and ends with 130. The third argument is
        // true only for lines that carry no --link of their own.
        const CliRun run = cli(line, t.interrupt ? std::function<bool()>([] { return true; }) : nullptr,
                               !line.contains(QLatin1String("--link")));
        // Expected stdout gets the same file paths, e.g. the check report begins with the good
        // file's path.
        const QString out =
            QString::fromUtf8(t.out).replace(QLatin1String("%FILE%"), good).replace(QLatin1String("%BAD%"), bad);
        // Stdout must match exactly, while stderr below only has to contain err.
        EXPECT_EQ(run.out.toStdString(), out.toStdString());
        EXPECT_EQ(run.exit, t.exit);
        EXPECT_EQ(run.commands, t.commands);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(t.err))) << qPrintable(run.err);
        // Every exit-2 row must leave exactly one newline on stderr.
        if (t.exit == 2) {
            EXPECT_EQ(run.err.count(u'\n'), 1) << "a usage error is one line";
        }
    }
}

TEST_F(CliTranscripts, EveryBadLineOfAHexFileIsNamed) {
    const QString bad = writeFile(QStringLiteral("bad.hex"), badHex());
    const CliRun run = cli(QStringLiteral("--format jsonl fw check ") + bad);
    QList<int> lines;
    // SkipEmptyParts drops the empty piece after the last newline.
    for (const QString& line : run.out.split(u'\n', Qt::SkipEmptyParts)) {
        const QJsonObject event = QJsonDocument::fromJson(line.toUtf8()).object();
        if (event.value("event").toString() == QLatin1String("error")) {
            EXPECT_EQ(event.value("id").toString(), QStringLiteral("hex.invalid"));
            lines.append(event.value("line").toInt());
        }
    }
    EXPECT_EQ(lines, (QList<int>{2, 4}));
}

// The set switches out.3 of VELM 0 first, so the text status of VELM 0 further down must show it.
TEST_F(CliTranscripts, StatusShowsWhatTheModuleReports) {
    cli(QStringLiteral("set velm 0 out.3=on"));
    const CliRun run = cli(QStringLiteral("--format json status velm 1"));
    // The json format prints one document, the summary; its "events" array holds the status event
    // first.
    const QJsonObject summary = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(summary.value("v").toInt(), 1);
    const QJsonObject status = summary.value("events").toArray().first().toObject();
    EXPECT_EQ(status.value("blinds").toArray().size(), 3);
    EXPECT_EQ(status.value("blinds").toArray().first().toString(), QStringLiteral("up"));

    const CliRun relays = cli(QStringLiteral("status velm 0"));
    // The third digit of the out field is 1: out.3 switched on by the set above.
    EXPECT_TRUE(relays.out.startsWith(QStringLiteral("VELM 0: out 00100000 in 00000000 VIN: ")))
        << qPrintable(relays.out);
    EXPECT_EQ(relays.commands, (std::vector<uint8_t>{0x00, 0x03}));
}

// The analog input's eight bytes come from the module as they are, checksum and all: whatever
// they hold, the JSON value is a number rounded as the page rounds it, or null.
TEST_F(CliFixture, AnalogInputIsANumberOrNull) {
    // A bus of its own with only VELM 3, a VELM-08GDA; its address 0x13 follows 0x10 and 0x11 that
    // identify reports for VELM 0 and 1.
    serve("VELM 3 VELM-08GDA\n");
    auto* velm = bus.model<sim::VelmModel>(0x13);
    ASSERT_NE(velm, nullptr);
    const double huge = std::numeric_limits<double>::max();
    struct Case {
        double sent;
        QJsonValue shown;
    };
    // 3.14159 becomes 3.14 and -0.005 becomes -0.01, two decimals. 1e300 and the largest double
    // come out unchanged, and infinity and NaN, for which JSON has no number, become null.
    const Case cases[] = {
        {3.14159, 3.14},
        {-0.005, -0.01},
        {1e300, 1e300},
        {huge, huge},
        {std::numeric_limits<double>::infinity(), QJsonValue::Null},
        {std::numeric_limits<double>::quiet_NaN(), QJsonValue::Null},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        // Sets the value the model sends in its next status answer.
        velm->setAnalogValue(c.sent);
        const CliRun run = cli(QStringLiteral("--format jsonl status velm 3"));
        EXPECT_EQ(run.exit, 0);
        // The first jsonl line is the status event; the summary follows it.
        const QJsonObject status = QJsonDocument::fromJson(run.out.section(u'\n', 0, 0).toUtf8()).object();
        // Asserted first so that a missing key is told apart from a key whose value is null.
        ASSERT_TRUE(status.contains("analog_v")) << qPrintable(run.out);
        EXPECT_EQ(status.value("analog_v"), c.shown);
    }
}

// The VEDN shares its address byte with the VEWP, so it has a bus of its own.
TEST_F(CliFixture, VednStatusReadsBothChannelNames) {
    // VEDN 0 is served at 0x50.
    serve("VEDN 0 VEDN\n");
    auto* vedn = dynamic_cast<sim::VednModel*>(bus.module(0x50));
    ASSERT_NE(vedn, nullptr);
    // Only the first channel gets a name; the second keeps the name the model gives it, "Kanal 2".
    vedn->setNameField(0, "Kuchnia");
    const CliRun run = cli(QStringLiteral("--format jsonl status vedn 0"));
    EXPECT_EQ(run.exit, 0);
    const QJsonObject status = QJsonDocument::fromJson(run.out.section(u'\n', 0, 0).toUtf8()).object();
    const QJsonArray names = status.value("names").toArray();
    ASSERT_EQ(names.size(), 2) << qPrintable(run.out);
    EXPECT_EQ(names[0].toString(), QStringLiteral("Kuchnia"));
    EXPECT_EQ(names[1].toString(), QStringLiteral("Kanal 2"));
    // Unlike most status rows in the table, no 0x00 frame comes first: the bus sees two 0x03
    // frames.
    EXPECT_EQ(run.commands, (std::vector<uint8_t>{0x03, 0x03}));
}

TEST_F(CliTranscripts, LinkComesFromTheOptionOrTheToolsSettings) {
    // A port nobody listens on: the link is unavailable, not the module silent.
    const CliRun refused = cli(QStringLiteral("--format jsonl --link tcp:127.0.0.1:1 identify velm 0"), {}, false);
    EXPECT_EQ(refused.exit, 3);
    // The error is the first jsonl line; only its id is checked.
    const QJsonObject error = QJsonDocument::fromJson(refused.out.split(u'\n').first().toUtf8()).object();
    EXPECT_EQ(error.value("id").toString(), QStringLiteral("link.unavailable"));
    // A link text that cannot be parsed is a usage error, exit 2, not an unavailable link.
    EXPECT_EQ(cli(QStringLiteral("--link bogus identify velm 0"), {}, false).exit, 2);

    // section(':', -1) keeps what follows the last colon of the fixture's link option: its port.
    const QString port = linkOption().section(u':', -1);
    // An ETH source at that port, with CRLF line ends, so a run without --link reaches the served
    // bus through the settings.
    setSettingsPathOverride(writeFile(QStringLiteral("Settings.ini"),
                                      "[Connect]\r\nSource=ETH\r\nIP=127.0.0.1\r\nPort=" + port.toLatin1() + "\r\n"));
    const CliRun fromSettings = cli(QStringLiteral("identify velm 0"), {}, false);
    // Cleared right after the run, before the checks, so later runs read their default settings
    // again.
    setSettingsPathOverride(QString());
    EXPECT_EQ(fromSettings.exit, 0);
    EXPECT_EQ(fromSettings.commands, (std::vector<uint8_t>{0x00}));
}

TEST_F(CliTranscripts, VerboseShowsEveryFrameOnStderr) {
    const CliRun run = cli(QStringLiteral("-v identify velm 0"));
    // One request means one frame went out, and stderr is checked against it.
    ASSERT_EQ(run.requests.size(), 1);
    // Each frame with its command's name, as the traffic monitor shows it.
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("-> ") + run.requests.front() + QStringLiteral(" VersionRead\n")))
        << qPrintable(run.err);
    // The answer line begins with 10 00: the address of VELM 0 and the 0x00 of the request.
    EXPECT_TRUE(run.err.contains(QStringLiteral("<- 10 00 "))) << qPrintable(run.err);
}

} // namespace
} // namespace orvalis::test
