#pragma once
// The serial-number dialog: reads and writes the six-digit serial number of the module behind
// the USB device chosen in the connection dialog.

#include <QDialog>
#include <cstdint>
#include <optional>

class QLineEdit;
class QPushButton;

namespace orvalis {

class TSNForm : public QDialog {
    Q_OBJECT
public:
    explicit TSNForm(QWidget* parent = nullptr);

    QLineEdit* SNEdit = nullptr;
    QPushButton* ReadSNButton = nullptr;
    QPushButton* WriteSNButton = nullptr;

    void FormShow();
    void SNEditKeyPress(QChar& Key);
    void ReadSNButtonClick();
    void WriteSNButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Byte 0 from the connection dialog's device name; none keeps what TBuff holds.
    static std::optional<uint8_t> moduleAddress();
    // Sends the request in TBuff and tells what failed; true when a whole answer came back.
    static bool exchange();
};

} // namespace orvalis
