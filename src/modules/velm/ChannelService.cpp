// The VELM channel page's service commands: the SMS texts dialog of its input group, the analog
// parameter dialog (Ctrl+P) and the factory defaults (Ctrl+D), which put every setting of the
// page and of the SMS dialog back to the factory's and write them all to the module.
#include "ChannelUnit.h"

#include "AnalogParamUnit.h"
#include "InputSMSUnit.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/page/Controls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace orvalis {

using namespace velm;

void TChannelForm::DefineSMSButtonClick() {
    showModal(forms().InputSMSForm);
}

void TChannelForm::openAnalogParameters() {
    showModal(forms().AnalogParamForm);
}

void TChannelForm::setFactoryValues() {
    // Selecting the relay mode runs its click handler, which enables the names it needs.
    setCheckedByCode(IOModeRB, true);
    for (size_t b = 0; b < MaxBlinds; ++b) {
        BLTimeEdit[b]->setText(QStringLiteral("30"));
        UPTimeEdit[b]->setText(QStringLiteral("30"));
    }
    for (size_t i = 0; i < MaxRows; ++i) {
        NameEdit[i]->setText(numbered("OUT", int(i) + 1));
        setCheckedByCode(OUTItem[i][0], true);
        setCheckedByCode(MemBox[i], false);
        setCheckedByCode(AllOffBox[i], true);
        TimeOutEdit[i]->setText(QStringLiteral("1000"));
    }
    TInputSMSForm& sms = *forms().InputSMSForm;
    for (size_t i = 0; i < TInputSMSForm::Inputs; ++i) {
        sms.ONSMSEdit[i]->setText(QStringLiteral("IN%1ON").arg(i + 1));
        sms.OFFSMSEdit[i]->setText(QStringLiteral("IN%1OFF").arg(i + 1));
        setCheckedByCode(SendSMS[i], false);
        setCheckedByCode(SendOFFSMS[i], false);
    }
    // Clearing a copy flag runs the copy rule, as a click does.
    for (QCheckBox* copy : CopyBox)
        setCheckedByCode(copy, false);
}

void TChannelForm::restoreFactoryDefaults() {
    if (!askYesNo(QStringLiteral("Default dettings?"), QStringLiteral("???")))
        return;
    const HandlerScope scope = handler();
    setFactoryValues();
    const int channels = channelNumber();
    // Each write shows its own failures; the sequence goes on regardless.
    SaveOutModeButtonClick();
    // In relay mode this re-reads the input and output configuration, so that Default below sets
    // what is then written.
    SaveModeButtonClick();
    for (int k = 1; k <= MaxRows; ++k)
        if (k <= 4 || (k <= 6 && channels > 4) || (k <= 8 && channels > 6) || channels > 8)
            SaveNameButtonClick(k);
    SaveBLTimeButtonClick();
    DefaultInputButtonClick();
    SaveInputsButtonClick();
    for (int n = 1; n <= TInputSMSForm::Inputs; ++n)
        if (n <= 4 || (n <= 6 && channels > 4) || channels > 6)
            forms().InputSMSForm->SaveButtonClick(n);
    showMessage(QStringLiteral("Done"));
}

} // namespace orvalis
