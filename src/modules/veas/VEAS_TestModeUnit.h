#pragma once
// The VEAS test mode page: puts the alarm module into test mode while it is open and shows the
// live state of its six sensors, once or every half second; a sensor's box switches its test.

#include "VeasTestFrames.h"
#include "app/page/Page.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace orvalis {

class Lamp;

class TVEAS_TestModeForm : public Page {
    Q_OBJECT
public:
    explicit TVEAS_TestModeForm(QWidget* parent = nullptr);

    // Index 0 is sensor 1 (Shape1, Status1Label, Sensor1Box).
    std::array<Lamp*, veas::SensorCount> Shape;
    std::array<QLabel*, veas::SensorCount> StatusLabel;
    std::array<QCheckBox*, veas::SensorCount> SensorBox;
    QLabel* InfoLabel;
    QPushButton* ReadStatusButton;
    QPushButton* CyclicButton;
    QTimer* CyclicTimer;

    // Continuous reading is on.
    bool Cyclic = false;
    // Timer-driven reads since continuous reading was last stopped.
    int32_t CyclicCounter = 0;

    void FormShow() override;
    void FormClose() override;

    // State 1 enters test mode, 0 leaves it.
    void SetTestMode(int State);
    // Sensor k = 1 … 6.
    void SensorBoxClick(int k);
    void ReadStatusButtonClick();
    void CyclicButtonClick();
    void CyclicTimerTimer();

private:
    int moduleNumber() const;
    void cyclicRead();
    void showCyclicCaption();
};

} // namespace orvalis
