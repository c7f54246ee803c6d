/*
 * A fixed-size dialog whose widgets are built and wired in the constructor; each button handler
 * talks to the module through the main window's exchange, using the address byte a subclass
 * supplies. A show by the application resets the page. On USB the user must pick a device from a
 * list refreshed on each drop-down. Programming reads and checks the HEX file, then runs
 * FirmwareRun synchronously, with its beforeRecord hook repainting progress between records.
 * Closing during a run asks to stop and sets closeAfterRun_, so finishRun closes the page once the
 * run returns.
 */
#include "FirmwarePage.h"

#include "app/Dialogs.h"
#include "app/Forms.h"
#include "settings/IniFile.h"
#include "app/Language.h"
#include "app/OknoGlowne.h"
#include "settings/SettingsPath.h"
#include "app/SettingsUnit.h"
#include "common/Command.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>

namespace orvalis {

namespace {

TForm1& mainWindow() {
    return *forms().Form1;
}
Exchange& exchange() {
    return mainWindow().exchange;
}

// The language is read at each call, so every text follows the main window's setting at that
// moment.
QString text(const char* polish, const char* english) {
    return QString::fromUtf8(isPolish(mainWindow().Language) ? polish : english);
}

template <class Control> Control* named(Control* control, const char* name, QRect geometry) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

} // namespace

// The object name comes from traits, which tells the two variants apart; captions start in Polish,
// and Aplikacja starts disabled until DevComboBoxSelect sees a bootloader device.
FirmwarePage::FirmwarePage(const Traits& traits, QWidget* parent) : QDialog(parent), traits_(traits) {
    setObjectName(QString::fromLatin1(traits.objectName));
    setWindowTitle(QStringLiteral("Firmware"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(510, 232);

    OpenFileButton = named(new QPushButton(QStringLiteral("Otwórz plik"), this), "OpenFileButton", {10, 10, 120, 30});
    SciezkaLabel = named(new QLabel(this), "SciezkaLabel", {140, 10, 360, 30});
    FirmwareVersionButton =
        named(new QPushButton(QStringLiteral("FW_Ver."), this), "FirmwareVersionButton", {10, 50, 120, 30});
    FirmwareVersionLabel = named(new QLabel(this), "FirmwareVersionLabel", {140, 50, 360, 30});
    DevComboBox = named(new DropDownComboBox(this), "DevComboBox", {10, 90, 490, 26});
    BootModeButton = named(new QPushButton(QStringLiteral("Bootloader"), this), "BootModeButton", {10, 126, 115, 30});
    ApkModeButton = named(new QPushButton(QStringLiteral("Aplikacja"), this), "ApkModeButton", {135, 126, 115, 30});
    ApkModeButton->setEnabled(false);
    EraseFlashButton =
        named(new QPushButton(QStringLiteral("Kasuj Flash"), this), "EraseFlashButton", {260, 126, 115, 30});
    ProgrammingButton =
        named(new QPushButton(QStringLiteral("Programuj"), this), "ProgrammingButton", {385, 126, 115, 30});
    StatusLabel = named(new QLabel(this), "StatusLabel", {10, 166, 400, 24});
    PercentLabel = named(new QLabel(this), "PercentLabel", {420, 166, 80, 24});
    PercentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ProgressBar = named(new QProgressBar(this), "ProgressBar", {10, 198, 490, 22});
    ProgressBar->setTextVisible(false);
    ProgressBar->setValue(0);

    connect(DevComboBox, &DropDownComboBox::dropDown, this, &FirmwarePage::DevComboBoxDropDown);
    connect(DevComboBox, &QComboBox::activated, this, &FirmwarePage::DevComboBoxSelect);
    connect(OpenFileButton, &QPushButton::clicked, this, &FirmwarePage::OpenFileButtonClick);
    connect(FirmwareVersionButton, &QPushButton::clicked, this, &FirmwarePage::FirmwareVersionButtonClick);
    connect(BootModeButton, &QPushButton::clicked, this, &FirmwarePage::BootModeButtonClick);
    connect(ApkModeButton, &QPushButton::clicked, this, &FirmwarePage::ApkModeButtonClick);
    connect(EraseFlashButton, &QPushButton::clicked, this, &FirmwarePage::EraseFlashButtonClick);
    connect(ProgrammingButton, &QPushButton::clicked, this, &FirmwarePage::ProgrammingButtonClick);

    // ProgressBar's maximum is set to the file's text length before each run, so the hook's
    // percentage uses the current file; each failed record gets its own message.
    run_.beforeRecord = [this](const HexDataRecord& record) { showProgress(record, ProgressBar->maximum()); };
    run_.recordFailed = [](const HexDataRecord&) { showMessage(text("Błąd programowania", "Programming error")); };
}

bool FirmwarePage::overUsb() {
    return mainWindow().Polaczenie == QLatin1String("USB");
}

void FirmwarePage::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimizing, and leave
    // the page's state alone; only a show by the application resets it.
    if (!event->spontaneous())
        FormShow();
}

void FirmwarePage::FormShow() {
    // The chosen file is cleared too, so Programuj refuses until a file is opened again.
    SciezkaLabel->clear();
    StatusLabel->clear();
    PercentLabel->clear();
    FirmwareVersionLabel->clear();
    DevComboBox->setCurrentIndex(-1);
    ProgressBar->setValue(0);
    if (overUsb()) {
        // On USB the user first picks the module's device.
        EraseFlashButton->setEnabled(false);
        ProgrammingButton->setEnabled(false);
        DevComboBox->setEnabled(true);
    } else {
        enableForSerialOrNetwork();
    }
}

void FirmwarePage::DevComboBoxDropDown() {
    // The list is rebuilt on every drop-down and usbDevices is replaced with it, so item i is
    // usbDevices[i]; no item stays selected until one is activated.
    DevComboBox->clear();
    usbDevices = USB_HID::getHIDDeviceList(QString::fromLatin1(USB_HID::TaveloManufacturer));
    for (const HIDDeviceItem& item : usbDevices)
        DevComboBox->addItem(item.text);
    DevComboBox->setCurrentIndex(-1);
}

void FirmwarePage::DevComboBoxSelect(int index) {
    // Guards against an index the current list does not have.
    if (index < 0 || size_t(index) >= usbDevices.size())
        return;
    TForm1& form = mainWindow();
    form.HIDSelectedDevice = usbDevices[size_t(index)].device.Path;
    // A device still open under another path would keep taking the requests meant for the chosen one.
    if (form.USB_Device && form.USB_Device->isOpen() && form.USB_Device->OpenPath != form.HIDSelectedDevice)
        form.USB_Device->close();
    // Case-sensitive match on the item text: a bootloader device can erase and go to the
    // application; any other can only go to the bootloader.
    if (DevComboBox->itemText(index).contains(QLatin1String("BOOTLOADER"), Qt::CaseSensitive)) {
        ApkModeButton->setEnabled(true);
        EraseFlashButton->setEnabled(true);
    } else {
        EraseFlashButton->setEnabled(false);
        BootModeButton->setEnabled(true);
        ApkModeButton->setEnabled(false);
    }
}

bool FirmwarePage::command(uint8_t code, int timeout, int needBytes) {
    return bootloaderCommand(exchange(), addressByte(), code, timeout, needBytes);
}

void FirmwarePage::FirmwareVersionButtonClick() {
    Request request = makeRequest(addressByte(), FirmwareVersionCommand, {}, traits_.versionTimeout);
    // Five bytes, so that the two version bytes at 3 and 4 exist.
    request.needBytes = 5;
    const Reply reply = ask(exchange(), request);
    if (!reply.answered())
        return;
    // Major in hex without padding, minor as two hex digits: bytes 0x1A and 0x05 read "1A.05".
    FirmwareVersionLabel->setText(text("Wersja: ", "Version: ") + QString::number(reply.at(3), 16).toUpper() +
                                  QLatin1Char('.') +
                                  QStringLiteral("%1").arg(reply.at(4), 2, 16, QLatin1Char('0')).toUpper());
}

void FirmwarePage::BootModeButtonClick() {
    // No answer leaves the status as it was, with no message.
    if (command(ToBootloaderCommand, traits_.bootTimeout))
        StatusLabel->setText(text("Tryb bootloader-a", "Bootloader mode"));
}

void FirmwarePage::ApkModeButtonClick() {
    if (command(ToApplicationCommand, traits_.applicationTimeout))
        StatusLabel->setText(text("Tryb aplikacji", "Application mode"));
}

void FirmwarePage::EraseFlashButtonClick() {
    if (!eraseFlash(exchange(), addressByte()))
        return;
    StatusLabel->setText(text("Flash skasowany", "Flash erased"));
    // A successful erase is what enables Programuj.
    ProgrammingButton->setEnabled(true);
}

void FirmwarePage::setModeButtons(bool enabled) {
    EraseFlashButton->setEnabled(enabled);
    ApkModeButton->setEnabled(enabled);
    BootModeButton->setEnabled(enabled);
}

void FirmwarePage::ProgrammingButtonClick() {
    if (SciezkaLabel->text().isEmpty()) {
        showMessage(text("Nie wybrano pliku", "No file selected"));
        return;
    }
    // The whole file is checked before the first record goes out: a bad file never reaches the module.
    const HexReadResult read =
        readIntelHexFile(SciezkaLabel->text(), overUsb() ? HexCarrier::UsbReport : HexCarrier::Frame);
    // The file is read in the shape the current link carries, USB reports on USB and frames
    // otherwise; a problem is described in the main window's language.
    if (!read.ok()) {
        showMessage(describe(read.problem, isPolish(mainWindow().Language)), Dialogs::Icon::Warning);
        return;
    }

    // Programuj and the mode buttons stay off for the whole run; finishRun turns only the mode
    // buttons back on.
    ProgrammingButton->setEnabled(false);
    setModeButtons(false);
    ProgressBar->setRange(0, read.image.textLength);
    ProgressBar->setValue(0);
    StatusLabel->setText(text("Programowanie...", "Programming..."));
    // Cleared here so that a stop asked during an earlier run does not close this one.
    closeAfterRun_ = false;

    RunSettings settings;
    settings.addressByte = addressByte();
    settings.recordTimeout = traits_.recordTimeout;
    settings.goOnAfterFailure = traits_.goOnAfterFailure;
    // run blocks until the last record or a stop; meanwhile the page updates only through the
    // beforeRecord hook.
    finishRun(run_.run(exchange(), read.image, settings));
}

void FirmwarePage::showProgress(const HexDataRecord& record, int textLength) {
    // The qint64 cast keeps position×100 out of int range trouble; position 512 of 2048 shows 25%.
    PercentLabel->setText(QString::number(qint64(record.textPosition) * 100 / textLength) + QLatin1Char('%'));
    ProgressBar->setValue(record.textPosition - 1);
    // Repaint now; clicks wait for the end of the run, so none can start a second exchange.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FirmwarePage::finishRun(const RunOutcome& outcome) {
    // Erasing again is the way to a new run; Programuj waits for it.
    setModeButtons(true);
    // The stop was asked through reject(); now that run has returned, reject() is called again to
    // close the page.
    if (closeAfterRun_) {
        StatusLabel->setText(text("Programowanie przerwane", "Programming stopped"));
        reject();
        return;
    }
    // When outcome.failedAndStopped() holds, the bar and status stay where the run left them.
    if (outcome.failedAndStopped())
        return;
    PercentLabel->setText(QStringLiteral("100%"));
    ProgressBar->setValue(ProgressBar->maximum());
    if (outcome.failed > 0)
        StatusLabel->setText(
            text("Zakończono, nieudane rekordy: %1", "Finished, failed records: %1").arg(outcome.failed));
    else
        StatusLabel->setText(text("Zakończono", "Finished"));
}

bool FirmwarePage::confirmStop() {
    return askYesNo(text("Programowanie trwa. Przerwać je po bieżącym rekordzie?\n"
                         "Moduł pozostanie w bootloaderze, gotowy do ponownego programowania.",
                         "Programming is in progress. Stop it after the current record?\n"
                         "The module stays in its bootloader, ready to be programmed again."));
}

void FirmwarePage::reject() {
    // Closing by the window's button or Esc comes here too.
    if (!programming()) {
        QDialog::reject();
        return;
    }
    // closeAfterRun_ keeps a second close from asking again while the stop takes effect; declining
    // leaves the run going and the page open.
    if (!closeAfterRun_ && confirmStop()) {
        closeAfterRun_ = true;
        run_.stop();
    }
}

QString FirmwarePage::startFolder() const {
    const QString saved =
        IniFile(settingsPath())
            .readString(QString::fromLatin1(FolderSection), QString::fromLatin1(FolderKey), QString());
    // Falls back to the home folder when nothing is saved or the saved folder no longer exists.
    return !saved.isEmpty() && QDir(saved).exists() ? saved : QDir::homePath();
}

void FirmwarePage::rememberFolder(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    IniFile ini(settingsPath());
    const QString section = QString::fromLatin1(FolderSection);
    const QString key = QString::fromLatin1(FolderKey);
    // An unchanged folder is not written again.
    if (ini.readString(section, key, QString()) == folder)
        return;
    // A write failure is reported once for the page's lifetime; later failures stay silent.
    if (ini.writeString(section, key, folder) || folderWriteFailureShown_)
        return;
    folderWriteFailureShown_ = true;
    showMessage(text("Nie można zapisać pliku %1: %2", "Cannot write %1: %2").arg(ini.path(), ini.errorString()),
                Dialogs::Icon::Warning);
}

void FirmwarePage::OpenFileButtonClick() {
    const QString file =
        dialogs().openFile(text("Otwórz plik", "Open file"), startFolder(), QStringLiteral("Hex files (*.hex)"));
    // Cancelling keeps the previously chosen file.
    if (file.isEmpty())
        return;
    SciezkaLabel->setText(file);
    rememberFolder(file);
}

} // namespace orvalis
