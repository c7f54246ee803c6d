// Both firmware pages against the simulated bus, over the paced serial line and loopback TCP.

#include "Bus.h"
#include "BusFile.h"
#include "HexLines.h"
#include "PtyTransport.h"
#include "TcpTransport.h"
#include "app/OknoGlowne.h"
#include "app/SettingsUnit.h"
#include "firmware/FirmwareUnit.h"
#include "firmware/VETHFirmwareUnit.h"
#include "support/FormsFixture.h"
#include "support/SimHidBackend.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orvalis;

namespace {

// The common page reaches this bus address through Form1->DeviceAdress, and the full-run case
// reads the programmed image back from the module registered here.
constexpr uint8_t Velm = 0x10;
constexpr int VethNumber = 2;
// The VETH module sits on the bus at 0x20 plus its number, 0x22, while its page is given only the
// number 2; the full-run case reads the image back from 0x22, so it passes only when the page
// reaches that address.
constexpr uint8_t Veth = 0x20 + VethNumber;

// A thermostat with nothing but what every module answers: the bootloader is what matters here.
class BareModule : public sim::Module {
public:
    using Module::Module;

protected:
    // Answering std::nullopt to every request at any time adds no answers of this module's own on
    // top of those every module gives.
    std::optional<sim::Answer> answer(const sim::Request&, qint64) override { return std::nullopt; }
};

// 64 bytes at 0x000000 and 32 at 0x010100, with the end record: both extended address bytes reach the module.
// `upper` goes into the top byte of the type 04 records, which the module's 24-bit address leaves out.
QByteArray testImage(int recordBytes = 16, uint8_t upper = 0) {
    // With the default 16-byte records the first block is four records and the second two, six
    // data records for 96 bytes; with 32-byte records it is two and one. Both loops stop only once
    // `at` reaches 64 and 32, so a recordBytes that does not divide them adds bytes past those
    // lengths.
    QByteArray text = test::extendedAddressLine(0, upper);
    for (int at = 0; at < 64; at += recordBytes)
        text += test::hexLine(0x00, uint16_t(at), test::counting(recordBytes, at));
    // The second type 04 record sets extended byte 1, so the records at 0x0100 land at 0x010100 in
    // the module; their data counts up from 0x80 so the two blocks can be told apart on read-back.
    text += test::extendedAddressLine(1, upper);
    for (int at = 0; at < 32; at += recordBytes)
        text += test::hexLine(0x00, uint16_t(0x100 + at), test::counting(recordBytes, 0x80 + at));
    // The end record carries no data, and the request counts below show it sends nothing to the
    // module.
    return text + ":00000001FF\n";
}

// Copies the bootloader's bytes into a QByteArray so they compare directly with test::counting.
QByteArray bytesOf(const sim::Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

class FirmwarePages : public test::FormsFixture {
protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so a bus that fails to load
    // stops the test here.
    void SetUp() override {
        FormsFixture::SetUp();
        QString error;
        ASSERT_TRUE(sim::loadBus(bus, QStringLiteral("VELM 0 VELM-08W"), &error)) << error.toStdString();
        ASSERT_TRUE(bus.add(std::make_unique<BareModule>(QStringLiteral("VETH"), VethNumber, Veth), &error));
        // Erase answers come at once for both modules; EraseAnsweredLateOrNever raises the delay
        // itself to test a late answer.
        for (uint8_t address : {Velm, Veth})
            bus.module(address)->bootloader().setEraseDelayMs(0);
    }

    // Serves the bus over `link` ("COM" or "ETH"), points Settings.ini at it and starts the tool.
    void connectOver(const QString& link, const char* language = "ENG") {
        QByteArray settings = "[Connect]\nSource=" + link.toLatin1() + "\n";
        // COM serves the bus on a link file under the temporary folder and stores its path as
        // DeviceComName; ETH listens on a port the transport reports and stores it with IP
        // 127.0.0.1. Any other link, such as USB, gets only its Source line and no transport.
        if (link == QLatin1String("COM")) {
            pty = std::make_unique<sim::PtyTransport>(bus);
            // An ASSERT in this void helper returns only from connectOver, so the calling test
            // goes on after a failed open.
            ASSERT_TRUE(pty->open(dir.filePath(QStringLiteral("com"))));
            settings += "DeviceComName=" + pty->linkPath().toUtf8() + "\n";
        } else if (link == QLatin1String("ETH")) {
            tcp = std::make_unique<sim::TcpTransport>(bus);
            ASSERT_TRUE(tcp->listen());
            settings += "IP=127.0.0.1\nPort=" + QByteArray::number(tcp->port()) + "\n";
        }
        writeSettings(settings + "[Language]\nActive=" + language + "\n");
        start();
        // After start(), the common page's bus address and the VETH page's module number are set
        // so each page reaches its module on the bus.
        forms().Form1->DeviceAdress = Velm;
        forms().VETHFirmwareForm->ModuleNumber = VethNumber;
    }

    QString writeHex(const QByteArray& text, const QString& name = QStringLiteral("image.hex")) {
        // The file goes into a hex subfolder, whose absolute path the full-run case later expects
        // as LastFolder; the path is returned even if opening fails, which is only an EXPECT.
        QDir(dir.path()).mkpath(QStringLiteral("hex"));
        const QString path = dir.filePath(QStringLiteral("hex/") + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    void chooseFile(FirmwarePage* page, const QString& path) {
        // The path is queued for the next file dialog before the click, so the dialog the page
        // opens takes it.
        dialogs.chooseNextFile(path);
        page->OpenFileButton->click();
    }

    // Byte 0 of a request is the address and byte 1 the command, as in "10 D1 ..."; entries of one
    // byte or less are skipped. In these tests 0xD1 counts programming records and 0xD0 erase
    // requests.
    int requestsOf(uint8_t command) {
        int count = 0;
        for (const sim::LogEntry& entry : bus.log().entries())
            if (entry.kind == sim::LogEntry::Kind::Request && entry.bytes.size() > 1 && entry.bytes[1] == command)
                ++count;
        return count;
    }

    // "1" or "0" for DevComboBox, Kasuj Flash, Programuj, Aplikacja, Bootloader.
    static QString enabled(const FirmwarePage* page) {
        // Callers mostly compare mid(1), dropping the DevComboBox digit, which depends on the link
        // rather than on the run.
        QString states;
        for (const QWidget* w :
             std::initializer_list<const QWidget*>{page->DevComboBox, page->EraseFlashButton, page->ProgrammingButton,
                                                   page->ApkModeButton, page->BootModeButton})
            states += w->isEnabled() ? '1' : '0';
        return states;
    }

    FirmwarePage* page(bool veth) const {
        // The VETH form is cast to its FirmwarePage base so both pages go through the same helpers
        // and checks.
        return veth ? static_cast<FirmwarePage*>(forms().VETHFirmwareForm) : forms().FirmwareForm;
    }

    // The bus and its module images persist across the cases of one test; only the log is cleared
    // between them.
    sim::Bus bus;
    // Only the transport matching the link passed to connectOver is made; resetting both between
    // cases closes whichever was open.
    std::unique_ptr<sim::PtyTransport> pty;
    std::unique_ptr<sim::TcpTransport> tcp;
};

// One row per full run: record size and upper address byte of the image, the page and link, the UI
// language with the texts expected in it, and the bus address whose bootloader is read back.
struct FullRunCase {
    int recordBytes;
    uint8_t upper;
    bool veth;
    const char* link;
    const char* language;
    uint8_t address;
    const char* bootloaderMode;
    const char* erased;
    const char* finished;
    const char* applicationMode;
    const char* version;
};

TEST_F(FirmwarePages, FullRunProgramsTheImageTheModuleReadsBack) {
    // The first row runs the common page over COM in English with 16-byte records; the second runs
    // the VETH page over ETH in Polish with 32-byte records and upper byte 0x08, which must not
    // change where the data lands.
    const FullRunCase cases[] = {
        {16, 0x00, false, "COM", "ENG", Velm, "Bootloader mode", "Flash erased", "Finished", "Application mode",
         "Version: 2.05"},
        {32, 0x08, true, "ETH", "POL", Veth, "Tryb bootloader-a", "Flash skasowany", "Zakończono", "Tryb aplikacji",
         "Wersja: 2.05"},
    };
    for (const FullRunCase& c : cases) {
        SCOPED_TRACE(c.link);
        connectOver(QString::fromLatin1(c.link), c.language);
        FirmwarePage* p = page(c.veth);
        p->show();
        const QString file = writeHex(testImage(c.recordBytes, c.upper));

        // Bootloader mode, erase, file and programming follow in this order, and each step's
        // status text is checked before the next.
        p->BootModeButton->click();
        EXPECT_EQ(p->StatusLabel->text(), QString::fromUtf8(c.bootloaderMode));
        p->EraseFlashButton->click();
        EXPECT_EQ(p->StatusLabel->text(), QString::fromUtf8(c.erased));
        chooseFile(p, file);
        EXPECT_EQ(p->SciezkaLabel->text(), file);
        EXPECT_EQ(dialogs.lastFileFilter, "Hex files (*.hex)");
        p->ProgrammingButton->click();

        EXPECT_EQ(p->StatusLabel->text(), QString::fromUtf8(c.finished));
        EXPECT_EQ(p->PercentLabel->text(), "100%");
        EXPECT_EQ(p->ProgressBar->value(), p->ProgressBar->maximum());
        // After a run the erase, application and bootloader buttons stay enabled while Programuj
        // is off until the flash is erased again.
        EXPECT_EQ(enabled(p).mid(1), "1011") << "Programuj waits for the next erase";
        const sim::Bootloader& boot = bus.module(c.address)->bootloader();
        // Finding the data at 0x000000 and 0x010100 even with upper byte 0x08 shows that byte is
        // left out of the 24-bit address.
        EXPECT_EQ(bytesOf(boot.read(0x000000, 64)), test::counting(64));
        EXPECT_EQ(bytesOf(boot.read(0x010100, 32)), test::counting(32, 0x80));
        // 96 bytes in all means nothing beyond the two blocks was stored.
        EXPECT_EQ(boot.image().size(), 96u);
        // One 0xD1 request per data record: 96 / 16 = 6 over COM and 96 / 32 = 3 over ETH; the
        // type 04 and end records send none.
        EXPECT_EQ(requestsOf(0xD1), 96 / c.recordBytes);

        p->ApkModeButton->click();
        EXPECT_EQ(p->StatusLabel->text(), QString::fromUtf8(c.applicationMode));
        EXPECT_FALSE(boot.active());
        p->FirmwareVersionButton->click();
        EXPECT_EQ(p->FirmwareVersionLabel->text(), QString::fromUtf8(c.version));
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join(" | ").toStdString();

        // The folder is kept in a section of its own and the next dialog starts there.
        const QByteArray settings = readSettings();
        EXPECT_TRUE(settings.contains("[Firmware]\nLastFolder=" + QFileInfo(file).absolutePath().toUtf8()));
        EXPECT_TRUE(settings.contains("Source=" + QByteArray(c.link)));
        chooseFile(p, file);
        EXPECT_EQ(dialogs.lastFileDirectory, QFileInfo(file).absolutePath());

        // Forms, log and transports are torn down so the next case starts a fresh tool and counts
        // only its own requests.
        destroyForms();
        bus.log().clear();
        pty.reset();
        tcp.reset();
    }
}

TEST_F(FirmwarePages, RecordLeftUnansweredStopsOrIsCounted) {
    connectOver(QStringLiteral("ETH"));
    const QString file = writeHex(testImage());
    // Both pages run in turn on one connection with the same file and one lost answer each, and
    // they react differently.
    for (bool veth : {false, true}) {
        SCOPED_TRACE(veth ? "VETH" : "common");
        FirmwarePage* p = page(veth);
        const uint8_t address = veth ? Veth : Velm;
        p->show();
        p->BootModeButton->click();
        p->EraseFlashButton->click();
        chooseFile(p, file);
        // Log and messages are cleared after setup so the counts below cover only the programming
        // run.
        bus.log().clear();
        dialogs.messages.clear();
        // The module programs the first record, but its answer is lost.
        bus.faults().set(address, {sim::FaultKind::NoAnswer, 1});
        p->ProgrammingButton->click();

        EXPECT_EQ(dialogs.texts(), QStringList{"Programming error"});
        EXPECT_EQ(enabled(p).mid(1), "1011");
        // The VETH page goes on through all six records and counts the unanswered one as failed.
        if (veth) {
            EXPECT_EQ(requestsOf(0xD1), 6);
            EXPECT_EQ(p->StatusLabel->text(), "Finished, failed records: 1");
            EXPECT_EQ(p->PercentLabel->text(), "100%");
        } else {
            // The common page stops after the first request. The file has 299 line characters: two
            // 15-character type 04 lines, six 43-character data lines and an 11-character end
            // line; the first data record sits at position 16, and 16 / 299 is about 5.4%, shown
            // as 5%.
            EXPECT_EQ(requestsOf(0xD1), 1);
            EXPECT_EQ(p->StatusLabel->text(), "Programming...");
            // The first data record follows the 15 characters of the extended address record.
            EXPECT_EQ(p->PercentLabel->text(), "5%");
            // The module stored that first record, 16 bytes, even though its answer was lost.
            EXPECT_EQ(bus.module(address)->bootloader().image().size(), 16u);
        }
        p->hide();
    }
}

TEST_F(FirmwarePages, EraseAnsweredLateOrNever) {
    connectOver(QStringLiteral("ETH"));
    FirmwarePage* p = page(false);
    p->show();
    p->BootModeButton->click();

    // Longer than a few reads: the answer comes during a later one.
    bus.module(Velm)->bootloader().setEraseDelayMs(1500);
    // Programuj is disabled first so that its being enabled afterwards proves the late erase
    // answer was taken.
    p->ProgrammingButton->setEnabled(false);
    p->EraseFlashButton->click();
    EXPECT_EQ(p->StatusLabel->text(), "Flash erased");
    EXPECT_TRUE(p->ProgrammingButton->isEnabled());

    // Never: every read stays empty, nothing is shown and the request went out once.
    p->StatusLabel->setText(QStringLiteral("Bootloader mode"));
    p->ProgrammingButton->setEnabled(false);
    bus.log().clear();
    bus.faults().set(Velm, {sim::FaultKind::NoAnswer, 1});
    p->EraseFlashButton->click();
    EXPECT_EQ(p->StatusLabel->text(), "Bootloader mode");
    EXPECT_FALSE(p->ProgrammingButton->isEnabled());
    // A single 0xD0 request: the page does not send the erase again.
    EXPECT_EQ(requestsOf(0xD0), 1);
    EXPECT_TRUE(dialogs.messages.empty());
}

struct RefusedCase {
    const char* what;
    QByteArray hex; // empty: no file chosen
    const char* messageStart;
};

// Every case runs with the flash erased, so a refused file must leave the status at "Flash erased"
// and all four run buttons enabled.
TEST_F(FirmwarePages, BadFileIsRefusedBeforeAnyRecord) {
    connectOver(QStringLiteral("ETH"));
    FirmwarePage* p = page(false);
    p->show();
    p->BootModeButton->click();
    p->EraseFlashButton->click();
    // In the checksum case the bytes 01 00 01 00 22 sum to 0x24, whose two's complement is 0xDC,
    // not DD. The short line ":01000100DC" has 10 digits, while a byte count of 1 needs 2 + 4 + 2
    // + 2 + 2 = 12.
    const RefusedCase cases[] = {
        {"no file chosen", {}, "No file selected"},
        {"bad checksum on line 2", ":0100000011EE\n:0100010022DD\n",
         "Line 2: wrong record checksum DD, it should be DC."},
        {"lower case accepted, but no data record", ":00000001ff\n", "The file holds no data record."},
        {"short line", ":0100000011EE\n:01000100DC\n", "Line 2: the record has 10 digits, its byte count needs 12."},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case chooses no file, relying on nothing having been chosen yet on this page.
        if (!c.hex.isEmpty())
            chooseFile(p, writeHex(c.hex));
        dialogs.messages.clear();
        bus.log().clear();
        p->ProgrammingButton->click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, QString::fromLatin1(c.messageStart));
        EXPECT_EQ(requestsOf(0xD1), 0);
        EXPECT_EQ(p->StatusLabel->text(), "Flash erased");
        EXPECT_EQ(enabled(p).mid(1), "1111");
    }
    // A path that was never written; the message begins with it and goes on with a system reason,
    // so only its start is compared.
    chooseFile(p, dir.filePath(QStringLiteral("gone.hex")));
    dialogs.messages.clear();
    p->ProgrammingButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(
        dialogs.messages[0].text.startsWith("Cannot read the file " + dir.filePath(QStringLiteral("gone.hex"))));
}

TEST_F(FirmwarePages, ClosingDuringARunAsksAndStopsAfterTheCurrentRecord) {
    connectOver(QStringLiteral("COM"));
    FirmwarePage* p = page(false);
    p->show();
    p->BootModeButton->click();
    p->EraseFlashButton->click();
    // 100 records with no type 04 or end line make a run long enough over the paced COM link that
    // it is still going when the timer fires.
    QByteArray hex;
    for (int i = 0; i < 100; ++i)
        hex += test::hexLine(0x00, uint16_t(16 * i), test::counting(16));
    chooseFile(p, writeHex(hex));
    // The close question is answered yes in advance.
    dialogs.answerNextQuestion(true);
    // The close can only happen during the run if the page processes events while programming.
    QTimer::singleShot(100, p, [p] { p->close(); });
    p->ProgrammingButton->click();

    EXPECT_EQ(dialogs.questions.size(), 1);
    EXPECT_FALSE(p->isVisible());
    // A count between 1 and 99 shows the run began and then stopped early.
    const int sent = requestsOf(0xD1);
    EXPECT_GT(sent, 0);
    EXPECT_LT(sent, 100);
    // Every record sent was answered and stored; the module waits in its bootloader for a new run.
    EXPECT_EQ(bus.module(Velm)->bootloader().image().size(), size_t(16 * sent));
    EXPECT_TRUE(bus.module(Velm)->bootloader().active());
    EXPECT_EQ(enabled(p).mid(1), "1011");
    EXPECT_TRUE(dialogs.messages.empty());
}

struct ShowCase {
    bool veth;
    const char* link;
    const char* states; // DevComboBox, Kasuj Flash, Programuj, Aplikacja, Bootloader
};

TEST_F(FirmwarePages, ShowingResetsTheLabelsAndEnablesByLink) {
    // Over ETH only the VETH page enables the device list; over USB both pages enable just the
    // list and the bootloader button.
    const ShowCase cases[] = {
        {false, "ETH", "01111"},
        {true, "ETH", "11111"},
        {false, "USB", "10001"},
        {true, "USB", "10001"},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(std::string(c.veth ? "VETH " : "common ") + c.link);
        connectOver(QString::fromLatin1(c.link));
        FirmwarePage* p = page(c.veth);
        // The labels are preset so that empty text after show() proves show() cleared them.
        for (QLabel* label : {p->SciezkaLabel, p->StatusLabel, p->PercentLabel, p->FirmwareVersionLabel})
            label->setText(QStringLiteral("old"));
        p->show();
        EXPECT_EQ(enabled(p), QString::fromLatin1(c.states));
        for (QLabel* label : {p->SciezkaLabel, p->StatusLabel, p->PercentLabel, p->FirmwareVersionLabel})
            EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString();
        EXPECT_EQ(p->windowTitle(), "Firmware");
        // Under the default ENG language this button keeps the text Programuj.
        EXPECT_EQ(p->ProgrammingButton->text(), "Programuj");
        destroyForms();
        // USB made no transport, so only tcp needs resetting here.
        tcp.reset();
    }
}

// Over USB the module leaves its application device for a BOOTLOADER one, which the user picks
// from the list before erasing; a record too long for one report is refused before any request.
TEST_F(FirmwarePages, UsbDeviceListLeadsToTheBootloaderDevice) {
    test::SimHidBackend usb(bus);
    const QString application = usb.plug(QStringLiteral("VELM-08"), QStringLiteral("1"));
    // A device from another maker, which the list must leave out.
    usb.plug(QStringLiteral("Keyboard"), QStringLiteral("9"), QStringLiteral("Other Maker"));
    writeSettings("[Connect]\nSource=USB\nDeviceName=VELM-08_SN: 1\nPathName=" + application.toUtf8() +
                  "\n[Language]\nActive=ENG\n");
    start();
    forms().Form1->DeviceAdress = Velm;
    FirmwarePage* p = page(false);
    p->show();
    EXPECT_EQ(enabled(p), "10001");

    // The list is checked after its popup is opened.
    p->DevComboBox->showPopup();
    ASSERT_EQ(p->DevComboBox->count(), 1);
    EXPECT_EQ(p->DevComboBox->itemText(0), "VELM-08_SN: 1");
    p->DevComboBox->hidePopup();
    p->DevComboBoxSelect(0);
    EXPECT_EQ(forms().Form1->HIDSelectedDevice, application);
    // Picking the application device leaves erase and programming disabled.
    EXPECT_EQ(enabled(p), "10001");
    p->BootModeButton->click();
    EXPECT_EQ(p->StatusLabel->text(), "Bootloader mode");

    // The module starts again as its bootloader's device.
    usb.unplug(application);
    const QString bootloader = usb.plug(QStringLiteral("VELM BOOTLOADER"), std::nullopt);
    p->DevComboBox->showPopup();
    p->DevComboBox->hidePopup();
    ASSERT_EQ(p->DevComboBox->count(), 1);
    EXPECT_EQ(p->DevComboBox->itemText(0), "VELM BOOTLOADER");
    p->DevComboBoxSelect(0);
    EXPECT_EQ(forms().Form1->HIDSelectedDevice, bootloader);
    // With the bootloader device picked, erase becomes enabled while Programuj stays off until the
    // flash is erased.
    EXPECT_EQ(enabled(p), "11011");
    p->EraseFlashButton->click();
    EXPECT_EQ(p->StatusLabel->text(), "Flash erased");

    // The second record holds 64 data bytes, above the 56 a USB record may carry, so the file is
    // refused while reading.
    chooseFile(p, writeHex(test::hexLine(0x00, 0, test::counting(16)) + test::hexLine(0x00, 16, test::counting(64))));
    p->ProgrammingButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(
        dialogs.messages[0].text.startsWith("Line 2: a record of 64 data bytes cannot travel in one USB report"));
    EXPECT_EQ(requestsOf(0xD1), 0);

    dialogs.messages.clear();
    // The 16-byte records of testImage fit one USB report each, and the run completes over USB.
    chooseFile(p, writeHex(testImage()));
    p->ProgrammingButton->click();
    EXPECT_EQ(p->StatusLabel->text(), "Finished");
    EXPECT_EQ(bytesOf(bus.module(Velm)->bootloader().read(0x010100, 32)), test::counting(32, 0x80));
    EXPECT_EQ(bus.module(Velm)->bootloader().image().size(), 96u);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join(" | ").toStdString();
}

} // namespace
