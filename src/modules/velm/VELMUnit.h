#pragma once
// The VELM main page: identifies a relay module, shows one row per channel with its name, output
// and input lamps and switch buttons (or a blind picture and STOP in the blind modes), the supply
// voltage, and opens the module's other pages. It also holds what the other VELM pages and the
// add-on pages read: the module number, ChannelNumber, ModuleType, OutputsMode and the names.

#include "VelmFrames.h"
#include "app/page/AddonHost.h"
#include "app/page/Page.h"

#include <QPixmap>
#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace orvalis {

class BlindPicture;
class Lamp;

class TVELMForm : public Page, public AddonHost {
    Q_OBJECT
public:
    explicit TVELMForm(QWidget* parent = nullptr);

    QLabel* AddrLabel;
    QComboBox* AddrCB;
    QPushButton* FirmwareButton;
    QPushButton* ReadFWButton;
    QLabel* FWLabel;
    QPushButton* ChannelSettingsButton;
    QPushButton* GSMSettingsButton;
    QPushButton* ReadStatusButton;
    QLabel* VoltageLabel;
    QLabel* OutLabel;
    QLabel* InLabel;
    // Rows 1 … 9 at index 0 … 8: Name1Label, Shape1, InShape1, ON1Button, OFF1Button, …
    std::array<QLabel*, velm::MaxRows> NameLabel;
    std::array<Lamp*, velm::MaxRows> Shape;
    std::array<Lamp*, velm::MaxRows> InShape;
    std::array<QPushButton*, velm::MaxRows> ONButton;
    std::array<QPushButton*, velm::MaxRows> OFFButton;
    // Blind rows 1 … 4: Stop1Button, Image1 (drawn over the output lamp), …
    std::array<QPushButton*, velm::MaxBlinds> StopButton;
    std::array<BlindPicture*, velm::MaxBlinds> Image;
    // Hidden holders of the two pictures the blind rows show.
    QLabel* UPImage;
    QLabel* DOWNImage;

    // The channel count of the last Connect.
    int ChannelNumber = 0;
    // "GSM", "WIFI" or "LAN" after the last Connect; empty before.
    QString ModuleType;
    // The one output mode text of every VELM page: "Lights" means relay behaviour, any other
    // value blind behaviour; empty until a module reports a known mode.
    QString OutputsMode;

    // The module number chosen in AddrCB, read each time a request is built.
    int moduleNumber() const;

    uint8_t addonAddress() const override;
    int channelCount() const override { return ChannelNumber; }
    bool lightsMode() const override;
    QString channelName(int channel) const override;

    void FormShow() override;
    void FormClose() override;

    void AddrCBChange();
    void ReadFWButtonClick();
    void ReadStatusButtonClick();
    // Row k = 1 … 9.
    void ONButtonClick(int k);
    void OFFButtonClick(int k);
    // Blind row k = 1 … 4.
    void StopButtonClick(int k);
    void ChannelSettingsButtonClick();
    void GSMSettingsButtonClick();
    void FirmwareButtonClick();

private:
    void buildControls();
    void hideAll();
    void loadArrows();
    void showButtons();
    bool relayBehaviour() const { return OutputsMode == QLatin1String(velm::LightsMode); }
    // Connect's steps: the version read (false stops Connect), the mode, the name rows.
    bool identify();
    void applyOutputMode(uint8_t modeByte);
    void loadNames(int count);
    void readRelayStatus();
    void readBlindStatus();
    void switchRelay(int k, bool on);
    void moveBlind(velm::Command command, int k);
    // Output lamps of channels 1 … `channels` from bit k-1 of `bits`.
    void paintOutputs(uint16_t bits, int channels);
    void showPicture(int blind, uint8_t position);
};

} // namespace orvalis
