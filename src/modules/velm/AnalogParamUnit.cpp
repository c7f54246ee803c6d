/*
 * A dialog that reads and writes the two analog input numbers of the module chosen on the VELM
 * page. Read asks the module and fills both edits; Save parses both and sends them in one write.
 * Each click takes the module number from the VELM page at that moment, so the dialog follows
 * whatever module that page has selected. Showing the page clears both edits.
 */
#include "AnalogParamUnit.h"

#include "VELMUnit.h"
#include "VelmDialogFrames.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/page/CharacterFilter.h"
#include "app/page/Controls.h"
#include "app/page/NumberEntry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvalis {

using namespace velm;

namespace {

QLineEdit* valueEdit(QWidget* parent, const char* name, int top) {
    auto* edit = place(new QLineEdit(parent), QString::fromLatin1(name), {130, top, 120, 24});
    edit->setAlignment(Qt::AlignCenter);
    // Digits are typed; a negative value the module holds is still shown and saved back.
    keepOnlyCharacters(edit, isDigit);
    return edit;
}

} // namespace

TAnalogParamForm::TAnalogParamForm(QWidget* parent) : Page("AnalogParamForm", parent) {
    setWindowTitle(QStringLiteral("Analog Parameter "));
    ParamLabel =
        place(new QLabel(QStringLiteral("AIN Parameter"), this), QStringLiteral("ParamLabel"), {12, 16, 110, 20});
    AINTimerLabel =
        place(new QLabel(QStringLiteral("AIN Timer"), this), QStringLiteral("AINTimerLabel"), {12, 48, 110, 20});
    // Both edits share one column, 32 pixels apart, each level with its label.
    ValueEdit = valueEdit(this, "ValueEdit", 14);
    AINTimerEdit = valueEdit(this, "AINTimerEdit", 46);
    ReadButton = place(new QPushButton(QStringLiteral("Read"), this), QStringLiteral("ReadButton"), {12, 84, 110, 28});
    SaveButton = place(new QPushButton(QStringLiteral("Save"), this), QStringLiteral("SaveButton"), {140, 84, 110, 28});
    connect(ReadButton, &QPushButton::clicked, this, &TAnalogParamForm::ReadButtonClick);
    connect(SaveButton, &QPushButton::clicked, this, &TAnalogParamForm::SaveButtonClick);
    setFixedSize(264, 124);
}

void TAnalogParamForm::FormShow() {
    ValueEdit->clear();
    AINTimerEdit->clear();
}

void TAnalogParamForm::ReadButtonClick() {
    const HandlerScope scope = handler();
    const auto params = askDecoded(analogParamsRead(forms().VELMForm->moduleNumber()), decodeAnalogParams);
    // A failed or undecodable answer leaves both edits as they were.
    if (!params)
        return;
    setTextUncut(ValueEdit, QString::number(params->parameter));
    setTextUncut(AINTimerEdit, QString::number(params->timer));
}

void TAnalogParamForm::SaveButtonClick() {
    const HandlerScope scope = handler();
    AnalogParams params;
    // The loop returns at the first edit that does not parse, so nothing is sent unless both
    // values are valid.
    for (auto [edit, value] : {std::pair{ValueEdit, &params.parameter}, std::pair{AINTimerEdit, &params.timer}}) {
        const auto parsed = exactIntegerValue(edit->text());
        if (!parsed)
            return;
        *value = *parsed;
    }
    ask(analogParamsWrite(forms().VELMForm->moduleNumber(), params));
}

} // namespace orvalis
