#pragma once
// The VELM channel page: the module's output mode, the channel names and the blind travel times,
// opened from the main page's Options button. It takes ChannelNumber, OutputsMode and the names
// from the main page, and on closing has the main page connect again so that it shows what the
// module now holds. In relay mode it also shows the output configuration group (how each output
// behaves, ChannelOutputs.cpp) and the input configuration group (what each input does to each
// output, ChannelInputs.cpp).

#include "ChannelFrames.h"
#include "InputConfigFrames.h"
#include "OutputConfigFrames.h"
#include "app/page/Page.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvalis {

class TVELMForm;

class TChannelForm : public Page {
    Q_OBJECT
public:
    explicit TChannelForm(QWidget* parent = nullptr);

    QGroupBox* ModeGB;
    QRadioButton* IOModeRB;
    QRadioButton* Blinds1ModeRB;
    QRadioButton* Blinds2ModeRB;
    QPushButton* ReadModeButton;
    QPushButton* SaveModeButton;

    QGroupBox* NamesGB;
    // Channels 1 … 9 at index 0 … 8: Name1Edit, ReadName1Button, SaveName1Button, …
    std::array<QLineEdit*, velm::MaxRows> NameEdit;
    std::array<QPushButton*, velm::MaxRows> ReadNameButton;
    std::array<QPushButton*, velm::MaxRows> SaveNameButton;

    QGroupBox* BLTimesGB;
    QLabel* DownLabel;
    QLabel* UpLabel;
    // Blinds 1 … 4: BL1NameLabel, BLTime1Edit (down time), TIME1UPEdit / Time2UPEdit … (up time).
    std::array<QLabel*, velm::MaxBlinds> BLNameLabel;
    std::array<QLineEdit*, velm::MaxBlinds> BLTimeEdit;
    std::array<QLineEdit*, velm::MaxBlinds> UPTimeEdit;
    QPushButton* ReadBLTimesButton;
    QPushButton* SaveBLTimeButton;

    QGroupBox* OutConfiguregroupBox;
    // OUT1RB … OUT9RB: each channel's output kind, captioned with the channel's name; item 0
    // "Standard", item 1 "Impulse".
    std::array<QGroupBox*, velm::MaxRows> OUTRB;
    std::array<std::array<QRadioButton*, 2>, velm::MaxRows> OUTItem;
    std::array<QLineEdit*, velm::MaxRows> TimeOutEdit;
    std::array<QCheckBox*, velm::MaxRows> MemBox;
    std::array<QCheckBox*, velm::MaxRows> AllOffBox;
    QPushButton* ReadOutModeButton;
    QPushButton* SaveOutModeButton;

    QGroupBox* InputGB;
    std::array<QLabel*, velm::MaxRows> InputLabel;
    std::array<QLabel*, velm::MaxRows> OutLab;
    // InputOutCB[i - 1][j - 1] is Input<i>Out<j>CB: what input i does to output j.
    std::array<std::array<QComboBox*, velm::MaxRows>, velm::MaxRows> InputOutCB;
    std::array<QCheckBox*, velm::MaxRows> NegBox;
    std::array<QCheckBox*, velm::MaxRows> OFFBox;
    std::array<QCheckBox*, velm::MaxRows> BISBox;
    std::array<QCheckBox*, velm::MaxRows> CopyBox;
    // Inputs 1 … 8: Send1SMS …, SendOFFSMS1 ….
    std::array<QCheckBox*, 8> SendSMS;
    std::array<QCheckBox*, 8> SendOFFSMS;
    QPushButton* ReadInputsButton;
    QPushButton* SaveInputsButton;
    QPushButton* DefaultInputButton;
    QPushButton* DefineSMSButton;

    void FormShow() override;
    void FormClose() override;

    void ReadModeButtonClick();
    void SaveModeButtonClick();
    void IOModeRBClick();
    void BlindsModeRBClick();
    // Channel k = 1 … 9.
    void ReadNameButtonClick(int k);
    void SaveNameButtonClick(int k);
    void ReadBLTimesButtonClick();
    void SaveBLTimeButtonClick();
    void ReadOutModeButtonClick();
    void SaveOutModeButtonClick();
    void ReadInputsButtonClick();
    void SaveInputsButtonClick();
    void DefaultInputButtonClick();
    // The copy rule of input i = 1 … 9.
    void CopyBoxClick(int i);
    void DefineSMSButtonClick();
    // Ctrl+P: the analog parameter dialog.
    void openAnalogParameters();
    // Ctrl+D: every setting of the page and of the SMS dialog back to the factory's, written.
    void restoreFactoryDefaults();

private:
    void buildModeGroup();
    void buildNamesGroup();
    void buildBlindTimesGroup();
    void buildOutputGroup();
    void buildInputGroup();
    void buildInputRow(int i);
    // Steps of the show: every control of a group reset and disabled, then those of channel k
    // enabled.
    void resetOutputGroup();
    void enableOutputChannel(int k);
    void resetInputFlags();
    void rebuildInputBoxes();
    void enableInputChannel(int k, int enabledChannels);
    void fillOutputConfig(const velm::OutputConfig& config, int outputs);
    // The record the output group shows; none (and the message shown) for a refused edit.
    std::optional<velm::OutputConfig> outputConfigToSave();
    velm::InputRow inputRow(int i) const;
    velm::InputFlags inputFlags() const;
    static TVELMForm& mainPage();
    static int moduleNumber();
    static int channelNumber();
    void enableNameControls(int k, bool enabled);
    void enableBlindTimes(int blinds);
    void showRelayLayout();
    void showBlindLayout();
    // The times of the blinds the module has; none (and the message shown) when an edit is refused.
    std::optional<velm::BlindTimes> blindTimesToSave();
    void setFactoryValues();
};

// The message of a mode Save with no mode chosen.
void showNoModeSelected();

} // namespace orvalis
