#pragma once
// The VEAS options page: the alarm module's stored configuration (alarm times and switches,
// output 2, sensor names and enable flags, RFID card slots), read from the module on every show
// and written back one record at a time.

#include "VeasOptionsFrames.h"
#include "app/page/Page.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace orvalis {

class TVEASOptionsForm : public Page {
    Q_OBJECT
public:
    explicit TVEASOptionsForm(QWidget* parent = nullptr);

    QGroupBox* AlarmGB;
    QLabel* ArmourTimeLabel;
    QLineEdit* ArmourTimeEdit;
    QLabel* AlertTimeLabel;
    QLineEdit* AlertTimeEdit;
    QCheckBox* UseRFIDBox;
    QCheckBox* UseDS18B20Box;
    QLabel* AlarmStatusLabel;
    QPushButton* ReadAlarmButton;
    QPushButton* SaveAlarmButton;

    QGroupBox* OutputsSettingsGB;
    QRadioButton* StandardRB;
    QRadioButton* ImpulseRB;
    QLineEdit* TimerEdit;
    QLabel* OUT2NameLabel;
    QLineEdit* Out2NameEdit;
    QLabel* SMSONLabel;
    QLineEdit* ONSMSEdit;
    QLabel* SMSOFFLabel;
    QLineEdit* OFFSMSEdit;
    QPushButton* ReadOutButton;
    QPushButton* SaveOutButton;

    // Index 0 is sensor 1 (Sensor1NameEdit, SensorEnable1Box, ReadName1Button, …).
    QGroupBox* SensorsNameGB;
    std::array<QLineEdit*, veas::SensorCount> SensorNameEdit;
    std::array<QCheckBox*, veas::SensorCount> SensorEnableBox;
    std::array<QPushButton*, veas::SensorCount> ReadNameButton;
    std::array<QPushButton*, veas::SensorCount> SaveNameButton;

    // Index 0 is slot 1 (RFIDCard1Edit, SaveRFIDCard1Button).
    QGroupBox* RFIDGB;
    std::array<QLineEdit*, veas::CardCount> RFIDCardEdit;
    std::array<QPushButton*, veas::CardCount> SaveRFIDCardButton;
    QPushButton* ReadRFIDCardsButton;

    QTimer* SensorEnableTimer;

    void FormShow() override;

    void ReadAlarmButtonClick();
    void SaveAlarmButtonClick();
    void ReadOutButtonClick();
    void SaveOutButtonClick();
    // Sensor k = 1 … 6.
    void ReadNameButtonClick(int k);
    void SaveNameButtonClick(int k);
    void SensorEnableBoxClick();
    void SensorEnableTimerTimer();
    void ReadRFIDCardsButtonClick();
    // Slot k = 1 … 5.
    void SaveRFIDCardButtonClick(int k);
    void StandardRBClick();
    void ImpulseRBClick();
    void UseRFIDBoxClick();

private:
    void buildAlarmGroup();
    void buildOutputGroup();
    void buildSensorGroup();
    void buildCardGroup();
    int moduleNumber() const;
    // Output 2 serves the RFID reader while RFID is in use: its controls are locked then.
    void applyRfidRule();
    void writeEnableMask();

    // A mask write waits for the exchange running when the timer fired.
    bool maskWriteQueued_ = false;
};

} // namespace orvalis
