#pragma once
// The GSM page of the relay module: SIM PIN, five authorised numbers, the modem status and GSM
// use, the SMS command words, the calling-line (CLIP) action of each output or blind and the
// ALARM input. It has no module number of its own: it addresses the module chosen on the VELM
// page and takes the channel count, output mode and channel names from there.

#include "GsmControls.h"
#include "GsmFrames.h"
#include "GsmNumberRows.h"
#include "app/page/Page.h"

#include <QHash>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvalis {

// PINGroupBox, PINEdit, ReadPINButton, WritePINButton and the status group's controls
// (StatusGSMLabel, CSQLabel, UseGSMCheckBox, …) come with the shared groups.
class TGSMForm : public Page, public GsmPinGroup, public GsmStatusGroup {
    Q_OBJECT
public:
    explicit TGSMForm(QWidget* parent = nullptr);

    QGroupBox* Numery;
    // Slots 0 … 4: NumberEdit1 … NumberEdit5, Mess1Box … Mess5Box and their buttons.
    std::unique_ptr<GsmNumberRows> Numbers;

    // In the status group, under CSQ.
    QLabel* SuplaLabel;
    // Opens the GSM Supla/GPRS page.
    QPushButton* SuplaConfigButton;

    QGroupBox* SMSCommandGroupBox;
    QComboBox* SMSComboBox;
    QLineEdit* SMSEdit;
    QPushButton* WriteSMSButton;

    QGroupBox* ClipGB;
    // Outputs 1 … 8 at index 0 … 7.
    std::array<QLabel*, 8> OutLabel;
    std::array<QComboBox*, 8> CLIPOUTBox;
    QPushButton* ReadClipButton;
    QPushButton* WriteClipButton;

    QGroupBox* ClipBlindsGB;
    // Blinds 1 … 4 at index 0 … 3.
    std::array<QLabel*, 4> ClipBlindLabel;
    std::array<QComboBox*, 4> CLIPBLBox;
    QPushButton* ReadClipBlindButton;
    QPushButton* SaveClipBlindButton;

    QGroupBox* ALGB;
    QRadioButton* OFFRB;
    QRadioButton* SMSRB;
    QRadioButton* CALLRB;
    QLabel* TimeLabel;
    QLineEdit* TimeEdit;
    QPushButton* ReadALButton;
    QPushButton* SaveALButton;

    void FormShow() override;

    void ReadPINButtonClick();
    void WritePINButtonClick();
    // Slot 0 … 4: the one handler of the five buttons of each kind.
    void ReadNumberButtonClick(int slot);
    void WriteNumberButtonClick(int slot);
    void ReadStatusGSMButtonClick();
    void SuplaConfigButtonClick();
    void WriteUseGSMButtonClick();
    void ReadClipButtonClick();
    void WriteClipButtonClick();
    void ReadClipBlindButtonClick();
    void SaveClipBlindButtonClick();
    void ReadALButtonClick();
    void SaveALButtonClick();
    void SMSComboBoxSelect();
    void WriteSMSButtonClick();
    // Ctrl+D: the factory settings after a Yes/No question. True when the key was taken.
    bool FormKeyDown(QKeyEvent* Key);

private:
    void buildPinAndNumbers();
    void buildStatus();
    void buildSmsCommands();
    void buildClipGroups();
    void buildAlarm();

    // The module chosen on the VELM page.
    static uint8_t address();
    // Rows, group heights and the SMS list for the VELM page's channel count and output mode.
    void layOutForModule();
    // The code of a CLIP row's list, or none for a shown row with nothing chosen (a hidden row
    // without a choice sends 0); `label` names the row in the message.
    std::optional<uint8_t> clipCode(QComboBox* box, const QLabel* label);
    void setClipCode(QComboBox* box, uint8_t code);
    void restoreDefaults();
    void writeSms(int slot, const QString& text);

    // What Write SMS command last wrote to each slot: while SMSEdit shows the confirmation,
    // Save writes the selected slot's text again, never the confirmation itself.
    QHash<int, QString> writtenSms_;
    bool smsConfirmationShown_ = false;
};

} // namespace orvalis
