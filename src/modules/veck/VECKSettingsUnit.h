#pragma once
// The VECK settings page: per sensor channel a name, an enable flag and a calibration offset,
// read all at once on show and written one channel per Save; Ctrl+D writes default names. It
// addresses the module the VECK page chose and uses that page's channel count.

#include "VeckFrames.h"
#include "app/page/Page.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvalis {

class TVECKSettingsForm : public Page {
    Q_OBJECT
public:
    explicit TVECKSettingsForm(QWidget* parent = nullptr);

    QLabel* NameLabel;
    QLabel* OffsetLabel;
    // Rows 1 … 16 at index 0 … 15: lbl1, Name1Edit, En1Box, Offset1CB, Read1Button, Save1Button, …
    std::array<QLabel*, veck::MaxRows> lbl;
    std::array<QLineEdit*, veck::MaxRows> NameEdit;
    std::array<QCheckBox*, veck::MaxRows> EnBox;
    std::array<QComboBox*, veck::MaxRows> OffsetCB;
    std::array<QPushButton*, veck::MaxRows> ReadButton;
    std::array<QPushButton*, veck::MaxRows> SaveButton;

    void FormShow() override;
    void FormClose() override;

    // Row k = 1 … 16, channel index k-1.
    void ReadButtonClick(int k);
    void SaveButtonClick(int k);
    // Ctrl+D: after a Yes, names "CH1" … "CH16" and a Save of every channel of the module.
    void DefaultNamesKeyDown();

private:
    void buildControls();
    void enableRows(int count);
    int moduleNumber() const;
    int channelCount() const;
};

} // namespace orvalis
