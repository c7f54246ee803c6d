// A 64 KiB image in 16-byte records, erased and programmed into a simulated module through the
// firmware page, over the pseudo-terminal paced at 19200 baud and over loopback TCP. Prints the
// time, the wire time of every byte sent and received, and their ratio; the image read back
// from the module must equal the file.

#include "Bus.h"
#include "BusFile.h"
#include "PtyTransport.h"
#include "TcpTransport.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/OknoGlowne.h"
#include "app/SettingsPath.h"
#include "firmware/FirmwareUnit.h"
#include "firmware/HexLines.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <cstdio>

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
    page->BootModeButtonClick();
    page->OpenFileButtonClick();

    Figures figures;
    bus.log().clear();
    QElapsedTimer clock;
    clock.start();
    page->EraseFlashButtonClick();
    figures.eraseMs = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    page->ProgrammingButtonClick();
    figures.programMs = double(clock.nsecsElapsed()) / 1e6;
    figures.wireMs = wireMsOfLog(bus);
    figures.status = page->StatusLabel->text();

    const sim::Bytes back = bus.module(Module)->bootloader().read(0, size_t(image.size()));
    figures.imageEqual = QByteArray(reinterpret_cast<const char*>(back.data()), qsizetype(back.size())) == image &&
                         bus.module(Module)->bootloader().image().size() == size_t(image.size());
    destroyForms();
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
    setDialogs(nullptr);
    return serial.imageEqual && overTcp.imageEqual && dialogs.shown == 0 ? 0 : 1;
}
