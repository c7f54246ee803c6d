#pragma once
// The VELM channel page: the module's output mode, the channel names and the blind travel times,
// opened from the main page's Options button. It takes ChannelNumber, OutputsMode and the names
// from the main page, and on closing has the main page connect again so that it shows what the
// module now holds. The output and input configuration groups are filled by their own pages' code.

#include "ChannelFrames.h"
#include "app/page/Page.h"

#include <array>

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
    // OUT1RB … OUT9RB: each channel's output kind, captioned with the channel's name.
    std::array<QGroupBox*, velm::MaxRows> OUTRB;
    QGroupBox* InputGB;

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

private:
    void buildModeGroup();
    void buildNamesGroup();
    void buildBlindTimesGroup();
    void buildOutputGroup();
    static TVELMForm& mainPage();
    static int moduleNumber();
    static int channelNumber();
    void enableNameControls(int k, bool enabled);
    void enableBlindTimes(int blinds);
    void showRelayLayout();
    void showBlindLayout();
    // The times of the blinds the module has; none (and the message shown) when an edit is refused.
    std::optional<velm::BlindTimes> blindTimesToSave();
};

} // namespace orvalis
