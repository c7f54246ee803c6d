/*
 * Shows, reads and saves the ON and OFF SMS texts of up to eight inputs of the module chosen on
 * the VELM page. FormShow clears every box, hides all groups and then reveals them two at a time
 * according to the channel count, reading each revealed input at once. The Read and Save buttons
 * of a group act on that one input.
 */
#include "InputSMSUnit.h"

#include "VELMUnit.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/page/Controls.h"
#include "app/page/Messages.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvalis {

using namespace velm;

namespace {

// Four groups fit the narrow window, eight the wide one.
constexpr int NarrowWidth = 525;
constexpr int WideWidth = 1027;
constexpr int Height = 200;
// Group i starts at 6 + 127 × i, so input 4 ends at 509, inside the narrow 525, and input 8 ends
// at 1017, inside the wide 1027.
constexpr int GroupPitch = 127;

QLineEdit* textEdit(QWidget* parent, const QString& name, int top) {
    auto* edit = place(new QLineEdit(parent), name, {8, top, 106, 24});
    edit->setAlignment(Qt::AlignCenter);
    setTypingLimit(edit, SmsTextSize);
    return edit;
}

} // namespace

TInputSMSForm::TInputSMSForm(QWidget* parent) : Page("InputSMSForm", parent) {
    for (size_t i = 0; i < Inputs; ++i) {
        const int n = int(i) + 1;
        InputGB[i] = place(new QGroupBox(this), numbered("Input", n, "GB"), {6 + int(i) * GroupPitch, 8, 122, 180});
        ONSMSLabel[i] = place(new QLabel(InputGB[i]), numbered("ON", n, "SMSLabel"), {8, 22, 106, 18});
        ONSMSEdit[i] = textEdit(InputGB[i], numbered("ONSMSEdit", n), 42);
        OFFSMSLabel[i] = place(new QLabel(InputGB[i]), numbered("OFF", n, "SMSLabel"), {8, 72, 106, 18});
        OFFSMSEdit[i] = textEdit(InputGB[i], numbered("OFFSMSEdit", n), 92);
        ReadButton[i] = place(new QPushButton(InputGB[i]), numbered("Read", n, "Button"), {8, 138, 52, 28});
        SaveButton[i] = place(new QPushButton(InputGB[i]), numbered("Save", n, "Button"), {62, 138, 52, 28});
        // The lambdas capture the input number 1 … 8, not the array index.
        connect(ReadButton[i], &QPushButton::clicked, this, [this, n] { ReadButtonClick(n); });
        connect(SaveButton[i], &QPushButton::clicked, this, [this, n] { SaveButtonClick(n); });
    }
    setCaptions();
    setFixedSize(NarrowWidth, Height);
}

void TInputSMSForm::setCaptions() {
    setWindowTitle(text("Definicja SMS", "Define SMS"));
    for (size_t i = 0; i < Inputs; ++i) {
        InputGB[i]->setTitle(text("Wejście %1", "Input %1").arg(i + 1));
        ONSMSLabel[i]->setText(QStringLiteral("ON SMS:"));
        OFFSMSLabel[i]->setText(QStringLiteral("OFF SMS:"));
        ReadButton[i]->setText(text("Odczytaj", "Read"));
        SaveButton[i]->setText(text("Zapisz", "Save"));
    }
}

void TInputSMSForm::FormShow() {
    for (size_t i = 0; i < Inputs; ++i) {
        ONSMSEdit[i]->clear();
        OFFSMSEdit[i]->clear();
        InputGB[i]->hide();
    }
    setCaptions();
    setFixedSize(NarrowWidth, Height);
    const int channels = forms().VELMForm->ChannelNumber;
    // Example: 6 channels show inputs 1 … 6 in the wide window, 7 channels show the same, and only
    // 8 or more add inputs 7 and 8; 1 channel shows none.
    if (channels > 1)
        showPair(1);
    if (channels > 3)
        showPair(3);
    if (channels > 5) {
        setFixedSize(WideWidth, Height);
        showPair(5);
    }
    if (channels >= 8)
        showPair(7);
}

void TInputSMSForm::showPair(int first) {
    for (int n = first; n <= first + 1; ++n) {
        InputGB[size_t(n - 1)]->show();
        // Each input is read as it appears, so opening the dialog asks the module once per shown
        // input.
        ReadButtonClick(n);
    }
}

void TInputSMSForm::ReadButtonClick(int n) {
    const HandlerScope scope = handler();
    const auto texts = askDecoded(inputSmsRead(forms().VELMForm->moduleNumber(), n), decodeInputSms);
    // With no answer, or one that does not decode, the boxes keep what they held.
    if (!texts)
        return;
    setTextUncut(ONSMSEdit[size_t(n - 1)], texts->on);
    setTextUncut(OFFSMSEdit[size_t(n - 1)], texts->off);
}

void TInputSMSForm::SaveButtonClick(int n) {
    // The one VELM command that also ends the TCP connection.
    const HandlerScope scope = handler(HandlerScope::Close::SerialPortAndTcp);
    const size_t i = size_t(n - 1);
    const Request request =
        inputSmsWrite(forms().VELMForm->moduleNumber(), n, {ONSMSEdit[i]->text(), OFFSMSEdit[i]->text()});
    // Any bytes at all in the reply count as a save; only a silent module brings the message.
    if (!ask(request).anyBytes())
        showNoCommunication();
}

} // namespace orvalis
