// A 64 KiB image in 16-byte records, erased and programmed into a simulated module through the
// firmware page, over the pseudo-terminal paced at 19200 baud and over loopback TCP. Prints the
// time, the wire time of every byte sent and received, and their ratio; the image read back
// from the module must equal the file. Then the same flash by orvalis-cli over the paced line
// against the window's whole run (bootloader, erase, programming, application), and the
// command-line tool's start-up time to its first frame.

#include "Bus.h"
#include "BusFile.h"
#include "Cli.h"
#include "PtyTransport.h"
#include "TcpTransport.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/OknoGlowne.h"
#include "settings/SettingsPath.h"
#include "firmware/FirmwareUnit.h"
#include "firmware/HexLines.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

using namespace orvalis;

namespace {

constexpr int ImageBytes = 64 * 1024;
constexpr int RecordBytes = 16;
constexpr uint8_t Module = 0x10;
constexpr double ByteMs = 10.0 * 1000.0 / 19200.0;

// The file dialog picks the image; any other dialog is printed, since the run must not show one.
class BenchDialogs : public Dialogs {
public:
    QString file;
    int shown = 0;
    void message(const QString& text, Icon, const QString&) override {
        ++shown;
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    bool question(const QString& text, const QString&) override {
        ++shown;
        std::fprintf(stderr, "question: %s\n", qPrintable(text));
        return false;
    }
    QString openFile(const QString&, const QString&, const QString&) override { return file; }
    int showModal(QDialog*) override { return 0; }
};

QByteArray imageBytes() {
    QByteArray bytes(ImageBytes, 0);
    uint32_t state = 12345;
    for (char& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = char(state >> 16);
    }
    return bytes;
}

QByteArray hexText(const QByteArray& image) {
    QByteArray text = test::extendedAddressLine(0);
    for (int at = 0; at < image.size(); at += RecordBytes)
        text += test::hexLine(0x00, uint16_t(at), image.sliced(at, RecordBytes));
    return text + ":00000001FF\n";
}

struct Figures {
    // Bootloader request, erase, programming and the switch back to the application.
    double wholeMs = 0;
    double eraseMs = 0;
    double programMs = 0;
    double wireMs = 0;
    bool imageEqual = false;
    QString status;
};

double wireMsOfLog(sim::Bus& bus) {
    qint64 bytes = 0;
    for (const sim::LogEntry& entry : bus.log().entries())
        if (entry.kind == sim::LogEntry::Kind::Request || entry.kind == sim::LogEntry::Kind::Response)
            bytes += qint64(entry.bytes.size());
    return double(bytes) * ByteMs;
}

Figures runOnce(sim::Bus& bus, const QString& settingsFile, const QByteArray& settings, const QByteArray& image) {
    QFile ini(settingsFile);
    ini.open(QIODevice::WriteOnly);
    ini.write(settings);
    ini.close();
    Forms& windows = createForms();
    windows.Form1->show();
    windows.Form1->DeviceAdress = Module;
    TFirmwareForm* page = windows.FirmwareForm;
    page->show();
    page->OpenFileButtonClick();

    Figures figures;
    QElapsedTimer whole;
    whole.start();
    page->BootModeButtonClick();
    bus.log().clear();
    QElapsedTimer clock;
    clock.start();
    page->EraseFlashButtonClick();
    figures.eraseMs = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    page->ProgrammingButtonClick();
    figures.programMs = double(clock.nsecsElapsed()) / 1e6;
    figures.wireMs = wireMsOfLog(bus);
    page->ApkModeButtonClick();
    figures.wholeMs = double(whole.nsecsElapsed()) / 1e6;
    figures.status = page->StatusLabel->text();

    const sim::Bytes back = bus.module(Module)->bootloader().read(0, size_t(image.size()));
    figures.imageEqual = QByteArray(reinterpret_cast<const char*>(back.data()), qsizetype(back.size())) == image &&
                         bus.module(Module)->bootloader().image().size() == size_t(image.size());
    destroyForms();
    return figures;
}

// The same flash by the command-line tool, in this process as the window ran.
Figures runCli(sim::Bus& bus, const QString& link, const QString& file, const QByteArray& image) {
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    Figures figures;
    QElapsedTimer clock;
    clock.start();
    const int exit = cli::run({QStringLiteral("--link"), link, QStringLiteral("-q"), QStringLiteral("fw"),
                               QStringLiteral("flash"), QStringLiteral("velm"), QStringLiteral("0"), file},
                              out, err);
    figures.wholeMs = double(clock.nsecsElapsed()) / 1e6;
    figures.status = QStringLiteral("exit %1: %2")
                         .arg(exit)
                         .arg(QString::fromUtf8(out.data()).trimmed().replace(u'\n', QLatin1String(" | ")));
    if (exit != 0)
        std::fprintf(stderr, "orvalis-cli: %s", err.data().constData());
    const sim::Bytes back = bus.module(Module)->bootloader().read(0, size_t(image.size()));
    figures.imageEqual =
        exit == 0 && QByteArray(reinterpret_cast<const char*>(back.data()), qsizetype(back.size())) == image;
    return figures;
}

// Milliseconds from starting the orvalis-cli process to its first frame on the wire (its -v
// line for it); the bus answers from this process meanwhile.
double cliStartupMs(quint16 port) {
    QProcess process;
    QElapsedTimer clock;
    double firstFrameMs = -1;
    QObject::connect(&process, &QProcess::readyReadStandardError, [&] {
        if (firstFrameMs < 0 && process.readAllStandardError().contains("-> "))
            firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
    });
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    clock.start();
    process.start(QStringLiteral(ORVALIS_CLI_PATH),
                  {QStringLiteral("-v"), QStringLiteral("--link"), QStringLiteral("tcp:127.0.0.1:%1").arg(port),
                   QStringLiteral("identify"), QStringLiteral("velm"), QStringLiteral("0")});
    loop.exec();
    return firstFrameMs;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each figure shows as soon as it is known, also when the output goes to a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    setSettingsPathOverride(dir.filePath(QStringLiteral("Settings.ini")));
    BenchDialogs dialogs;
    setDialogs(&dialogs);

    sim::Bus bus;
    QString error;
    if (!sim::loadBus(bus, QStringLiteral("VELM 0 VELM-08W"), &error)) {
        std::fprintf(stderr, "bus: %s\n", qPrintable(error));
        return 1;
    }
    const QByteArray image = imageBytes();
    dialogs.file = dir.filePath(QStringLiteral("image.hex"));
    QFile hex(dialogs.file);
    hex.open(QIODevice::WriteOnly);
    hex.write(hexText(image));
    hex.close();
    // Other work on the machine delays the many short waits of a paced run; say how busy it was.
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    if (loadavg.open(QIODevice::ReadOnly))
        std::printf("load average before the run: %s\n", loadavg.readLine().trimmed().constData());
    std::printf("firmware image: %d bytes in %d records of %d bytes, erase takes %d ms in the module\n", ImageBytes,
                ImageBytes / RecordBytes, RecordBytes, bus.module(Module)->bootloader().eraseDelayMs());

    sim::PtyTransport pty(bus);
    if (!pty.open(dir.filePath(QStringLiteral("com")), &error)) {
        std::fprintf(stderr, "pty: %s\n", qPrintable(error));
        return 1;
    }
    const Figures serial = runOnce(bus, dir.filePath(QStringLiteral("Settings.ini")),
                                   "[Connect]\nSource=COM\nDeviceComName=" + pty.linkPath().toUtf8() + "\n", image);
    const double serialTotal = serial.eraseMs + serial.programMs;
    std::printf("paced serial, 19200 baud: erase %.0f ms, programming %.0f ms, total %.1f s; wire time %.1f s\n",
                serial.eraseMs, serial.programMs, serialTotal / 1000, serial.wireMs / 1000);
    std::printf("paced serial ratio total/wire %.3f (goal <= 1.15); image read back %s; status \"%s\"\n",
                serialTotal / serial.wireMs, serial.imageEqual ? "equal" : "DIFFERENT", qPrintable(serial.status));

    // The window and the tool take turns, twice; the best whole run of each is compared, so that
    // a burst of other work on the machine does not decide the figure. On a machine loaded far
    // beyond its cores a record can miss its timeout (either side; they share the run): such a
    // run is shown and not counted.
    const QByteArray serialSettings = "[Connect]\nSource=COM\nDeviceComName=" + pty.linkPath().toUtf8() + "\n";
    std::optional<double> windowBest;
    std::optional<double> cliBest;
    auto keepBest = [](std::optional<double>& best, const Figures& run) {
        if (run.imageEqual)
            best = std::min(best.value_or(run.wholeMs), run.wholeMs);
        return run.imageEqual ? "" : " (the run failed: not counted)";
    };
    for (int round = 1; round <= 2; ++round) {
        const Figures window =
            round == 1 ? serial : runOnce(bus, dir.filePath(QStringLiteral("Settings.ini")), serialSettings, image);
        std::printf("round %d window: %.1f s%s\n", round, window.wholeMs / 1000, keepBest(windowBest, window));
        const Figures cli = runCli(bus, QStringLiteral("serial:") + pty.linkPath(), dialogs.file, image);
        std::printf("round %d orvalis-cli: %.1f s; %s%s\n", round, cli.wholeMs / 1000, qPrintable(cli.status),
                    keepBest(cliBest, cli));
    }
    if (windowBest && cliBest)
        std::printf("paced serial, whole flash (bootloader, erase, programming, application), best of two: window "
                    "%.1f s, orvalis-cli %.1f s, difference %+.2f %% (goal within 2 %%)\n",
                    *windowBest / 1000, *cliBest / 1000, (*cliBest - *windowBest) * 100 / *windowBest);

    sim::TcpTransport tcp(bus);
    if (!tcp.listen(QHostAddress::LocalHost, 0, &error)) {
        std::fprintf(stderr, "tcp: %s\n", qPrintable(error));
        return 1;
    }
    const Figures overTcp =
        runOnce(bus, dir.filePath(QStringLiteral("Settings.ini")),
                "[Connect]\nSource=ETH\nIP=127.0.0.1\nPort=" + QByteArray::number(tcp.port()) + "\n", image);
    std::printf("loopback TCP: erase %.0f ms, programming %.0f ms, total %.1f s (goal <= 10 s); image read back %s; "
                "status \"%s\"\n",
                overTcp.eraseMs, overTcp.programMs, (overTcp.eraseMs + overTcp.programMs) / 1000,
                overTcp.imageEqual ? "equal" : "DIFFERENT", qPrintable(overTcp.status));
    const double startupMs = cliStartupMs(tcp.port());
    std::printf("orvalis-cli start-up to its first frame: %.0f ms (goal < 100 ms)\n", startupMs);
    setDialogs(nullptr);
    return windowBest && cliBest && startupMs >= 0 && serial.imageEqual && overTcp.imageEqual && dialogs.shown == 0 ? 0
                                                                                                                    : 1;
}
