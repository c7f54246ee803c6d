#pragma once
// The input SMS dialog of the VELM channel page: per input the texts the module sends by SMS when
// the input turns on and off. It keeps its texts between showings, and the channel page's factory
// defaults fill and save them even when it was never shown.

#include "VelmDialogFrames.h"
#include "app/page/Page.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvalis {

class TInputSMSForm : public Page {
    Q_OBJECT
public:
    static constexpr int Inputs = 8;

    explicit TInputSMSForm(QWidget* parent = nullptr);

    // Inputs 1 … 8 at index 0 … 7: Input1GB, ON1SMSLabel, ONSMSEdit1, Read1Button, ….
    std::array<QGroupBox*, Inputs> InputGB;
    std::array<QLabel*, Inputs> ONSMSLabel;
    std::array<QLabel*, Inputs> OFFSMSLabel;
    std::array<QLineEdit*, Inputs> ONSMSEdit;
    std::array<QLineEdit*, Inputs> OFFSMSEdit;
    std::array<QPushButton*, Inputs> ReadButton;
    std::array<QPushButton*, Inputs> SaveButton;

    void FormShow() override;
    // Input n = 1 … 8.
    void ReadButtonClick(int n);
    void SaveButtonClick(int n);

private:
    void setCaptions();
    // Shows the groups of inputs `first` and `first` + 1 and reads their texts.
    void showPair(int first);
};

} // namespace orvalis
