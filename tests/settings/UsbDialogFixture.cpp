/*
 * Builds a settings-dialog fixture on a simulated bus. SetUp loads one module with a fixed serial
 * and plugs a matching simulated HID device, keeping its path in velmPath. A test writes a
 * settings text made by usbSettings, calls openSettings to start the windows and press the options
 * button, drives widgets with clickRadio and pick, and checks the outcome through lastRequest and
 * enabledButtons.
 */
#include "UsbDialogFixture.h"

#include "BusFile.h"
#include "app/OknoGlowne.h"
#include "app/SettingsUnit.h"

#include <QPushButton>
#include <QTest>

namespace orvalis::test {

void UsbDialogFixture::SetUp() {
    FormsFixture::SetUp();
    QString error;
    // ASSERT ends SetUp here if the bus text fails to load, printing the loader's reason, so no
    // device is plugged for a broken bus.
    ASSERT_TRUE(loadBus(bus, QStringLiteral("VELM 0 VELM-08W serial=000001"), &error)) << error.toStdString();
    velmPath = hid.plug(QStringLiteral("VELM-08W"), QStringLiteral("000001"));
}

QByteArray UsbDialogFixture::usbSettings(const QString& name, const QString& path, const char* language) const {
    return QStringLiteral("[Connect]\nSource=USB\nDeviceName=%1\nPathName=%2\n[Language]\nActive=%3\n")
        .arg(name, path, QLatin1String(language))
        .toUtf8();
}

TSettingsForm* UsbDialogFixture::openSettings(const QByteArray& settings) {
    writeSettings(settings);
    start().Form1->OptionsButton->click();
    return forms().SettingsForm;
}

void UsbDialogFixture::clickRadio(QAbstractButton* radio) {
    // The point is 6 pixels from the left edge at half the widget's height, which keeps it off the
    // label text.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

void UsbDialogFixture::pick(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice, so
    // it is emitted by hand to run the same handlers.
    emit box->activated(index);
}

QByteArray UsbDialogFixture::lastRequest() const {
    const auto reports = hid.reports();
    // Byte 0 of the report is skipped and report byte 3, the frame's own length byte, sets how
    // many bytes to take. For example, a report starting 00 10 00 04 96 followed by padding gives
    // 10 00 04 96. With no reports the result is empty.
    return reports.empty() ? QByteArray() : reports.back().mid(1, uint8_t(reports.back()[3]));
}

QString UsbDialogFixture::enabledButtons() {
    const TForm1* form = forms().Form1;
    QString states;
    for (const QPushButton* b : {form->VELMButton, form->VETHButton, form->VEASButton, form->VECKButton,
                                 form->VEWPButton, form->VEDNButton, form->VEXCButton})
        states += b->isEnabled() ? '1' : '0';
    return states;
}

} // namespace orvalis::test
