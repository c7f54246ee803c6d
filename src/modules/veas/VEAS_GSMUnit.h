#pragma once
// The GSM page of the alarm module: SIM PIN, the GSM switches with the modem status, five
// authorised numbers with their message flags, the four SMS command words of the alarm and the
// calling-line (CLIP) action. It addresses the module chosen on the VEAS main page.

#include "VeasGsmFrames.h"
#include "addons/GsmControls.h"
#include "addons/GsmNumberRows.h"
#include "app/page/Page.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvalis {

// PINGroupBox, PINEdit, ReadPINButton, WritePINButton and the status group's controls
// (StatusGSMLabel, CSQLabel, UseGSMCheckBox, …) come with the shared groups.
class TVEAS_GSMForm : public Page, public GsmPinGroup, public GsmStatusGroup {
    Q_OBJECT
public:
    explicit TVEAS_GSMForm(QWidget* parent = nullptr);

    // In the status group, under "All access".
    QCheckBox* PowerSMSBox;

    QGroupBox* Numery;
    // Slots 0 … 4: NumberEdit1 … NumberEdit5, Message1Box … Message5Box and their buttons.
    std::unique_ptr<GsmNumberRows> Numbers;

    QGroupBox* SMSGB;
    QLabel* STATUSLabel;
    QLineEdit* StatusSMSEdit;
    QLabel* ONLabel;
    QLineEdit* ONSMSEdit;
    QLabel* OFFLabel;
    QLineEdit* OFFSMSEdit;
    QLabel* RSTLabel;
    QLineEdit* RSTSMSEdit;
    QPushButton* ReadStatusSMSButton;
    QPushButton* ReadONSMSButton;
    QPushButton* ReadOFFSMSButton;
    QPushButton* ReadRSTSMSButton;
    QPushButton* SaveStatusSMSButton;
    QPushButton* SaveONSMSButton;
    QPushButton* SaveOFFSMSButton;
    QPushButton* SaveRstSMSButton;

    QGroupBox* ClipBox;
    QComboBox* ClipCB;
    QPushButton* ReadClipButton;
    QPushButton* SaveClipButton;

    void FormShow() override;

    void ReadPINButtonClick();
    void WritePINButtonClick();
    void ReadStatusGSMButtonClick();
    void WriteUseGSMButtonClick();
    // Slot 0 … 4: the one handler of the five buttons of each kind.
    void ReadNumberButtonClick(int slot);
    void WriteNumberButtonClick(int slot);
    // The Read and Save buttons of the four words.
    void ReadSMSButtonClick(veas::SmsWord word);
    void SaveSMSButtonClick(veas::SmsWord word);
    void ReadClipButtonClick();
    void SaveClipButtonClick();

private:
    void buildPin();
    void buildStatus();
    void buildSmsWords();
    void buildClip();
    QLineEdit* smsEdit(veas::SmsWord word) const;
    void fillClipList();

    // The word edits in the order of the words' codes: ON, OFF, reset, status.
    std::array<QLineEdit*, 4> smsEdits_{};
};

} // namespace orvalis
