#pragma once
// The GSM page of the thermostat: SIM PIN, five authorised numbers with their message flags, GSM
// use and all-numbers access, and the modem status. It addresses the module chosen on the VETH
// main page.

#include "addons/GsmControls.h"
#include "addons/GsmNumberRows.h"
#include "app/page/Page.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvalis {

// PINGroupBox, PINEdit, ReadPINButton, WritePINButton and the status group's controls
// (StatusGSMLabel, CSQLabel, UseGSMCheckBox, …) come with the shared groups.
class TVETHGSMForm : public Page, public GsmPinGroup, public GsmStatusGroup {
    Q_OBJECT
public:
    explicit TVETHGSMForm(QWidget* parent = nullptr);

    QGroupBox* Numery;
    // Slots 0 … 4: NumberEdit1 … NumberEdit5, Mess1Box … Mess5Box and their buttons.
    std::unique_ptr<GsmNumberRows> Numbers;

    void FormShow() override;

    void ReadPINButtonClick();
    void WritePINButtonClick();
    void ReadStatusGSMButtonClick();
    void WriteUseGSMButtonClick();
    // Slot 0 … 4: the one handler of the five buttons of each kind.
    void ReadNumberButtonClick(int slot);
    void WriteNumberButtonClick(int slot);
    // Ctrl+D: the factory PIN, GSM use and numbers after a Yes/No question.
    void DefaultSettingsKeyDown();

private:
    void buildPin();
    void buildStatus();
};

} // namespace orvalis
