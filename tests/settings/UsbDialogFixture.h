#pragma once
// The tool's windows with a VELM module 0 (serial 000001) behind a simulated USB HID device.

#include "support/FormsFixture.h"
#include "support/SimHidBackend.h"

#include "Bus.h"

#include <ostream>

class QAbstractButton;
class QComboBox;

// Readable failures for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray& bytes, std::ostream* os) { *os << '"' << bytes.toStdString() << '"'; }

namespace orvalis {
class TSettingsForm;
}

namespace orvalis::test {

class UsbDialogFixture : public FormsFixture {
protected:
    static constexpr const char* VelmName = "VELM-08W_SN: 000001";

    void SetUp() override;
    // Settings.ini choosing the USB device `name` at `path`.
    QByteArray usbSettings(const QString& name, const QString& path, const char* language = "POL") const;
    // Starts the tool with `settings` and opens the connection dialog from the main window.
    TSettingsForm* openSettings(const QByteArray& settings);
    // Clicks a radio button on its indicator, where a click always lands.
    static void clickRadio(QAbstractButton* radio);
    // Picks item `index` of a list as the user does.
    static void pick(QComboBox* box, int index);
    // The request frame in the last output report.
    QByteArray lastRequest() const;
    // The enabled family buttons in the order VELM VETH VEAS VECK VEWP VEDN VEXC, as "1"/"0".
    static QString enabledButtons();

    sim::Bus bus;
    SimHidBackend hid{bus};
    QString velmPath;
};

} // namespace orvalis::test
