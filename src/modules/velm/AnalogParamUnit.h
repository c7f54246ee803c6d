#pragma once
// The analog parameter dialog of the VELM channel page (Ctrl+P): the two 32-bit parameters of the
// module's analog input. Its captions are English in both languages.

#include "app/page/Page.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvalis {

class TAnalogParamForm : public Page {
    Q_OBJECT
public:
    explicit TAnalogParamForm(QWidget* parent = nullptr);

    QLabel* ParamLabel;
    QLabel* AINTimerLabel;
    QLineEdit* ValueEdit;
    QLineEdit* AINTimerEdit;
    QPushButton* ReadButton;
    QPushButton* SaveButton;

    void FormShow() override;
    void ReadButtonClick();
    void SaveButtonClick();
};

} // namespace orvalis
