/*
 * Runs the test mode page. On show it resets every sensor row, reads each sensor's name with a
 * pause after each read, and then puts the module into test mode. On close it stops continuous
 * reading and leaves test mode. A status read colours each lamp and labels each row from the
 * decoded state bytes. In continuous reading each timer tick stops the timer and queues one read
 * for when the exchange is idle, and that read restarts the timer only while Cyclic is still set.
 * SetTestMode disables the page's controls when the module answers that test mode is unavailable.
 */
#include "VEAS_TestModeUnit.h"

#include "VEASUnit.h"
#include "VeasControls.h"
#include "app/Forms.h"
#include "app/page/Controls.h"
#include "app/page/Lamp.h"
#include "link/Exchange.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace orvalis {

using namespace veas;

namespace {
// Sensor row i sits at RowTop + i * RowPitch, so row 0 is at 12 and row 2 at 72.
constexpr int RowTop = 12;
constexpr int RowPitch = 30;
// The pause after each name read of the show sequence.
constexpr int NamePauseMs = 100;
} // namespace

TVEAS_TestModeForm::TVEAS_TestModeForm(QWidget* parent) : Page("VEAS_TestModeForm", parent) {
    setWindowTitle(QStringLiteral("Test mode"));
    for (int i = 0; i < SensorCount; ++i) {
        const int k = i + 1;
        const int top = RowTop + i * RowPitch;
        Shape[i] = place(new Lamp(this), numbered("Shape", k), {10, top, 22, 22});
        SensorBox[i] = checkBox("", numbered("Sensor", k, "Box"), {42, top, 170, 22}, this);
        StatusLabel[i] = label("", numbered("Status", k, "Label"), {220, top + 2, 100, 18}, this);
        // The lambda passes the 1-based number k, and SensorBoxClick turns it back into index k -
        // 1 for the box.
        connect(SensorBox[i], &QCheckBox::clicked, this, [this, k] { SensorBoxClick(k); });
    }
    InfoLabel = label("", QStringLiteral("InfoLabel"), {10, 196, 310, 20}, this);
    ReadStatusButton = button("Read status", QStringLiteral("ReadStatusButton"), {10, 222, 150, 30}, this);
    CyclicButton = button("Read continuity", QStringLiteral("CyclicButton"), {170, 222, 150, 30}, this);
    CyclicTimer = new QTimer(this);
    CyclicTimer->setObjectName(QStringLiteral("CyclicTimer"));
    // Each tick stops the timer, so the next 500 ms period starts only when the read restarts it,
    // and two reads never overlap.
    CyclicTimer->setInterval(500);
    connect(ReadStatusButton, &QPushButton::clicked, this, &TVEAS_TestModeForm::ReadStatusButtonClick);
    connect(CyclicButton, &QPushButton::clicked, this, &TVEAS_TestModeForm::CyclicButtonClick);
    connect(CyclicTimer, &QTimer::timeout, this, &TVEAS_TestModeForm::CyclicTimerTimer);
    setFixedSize(330, 262);
}

// Every request of this page goes to the module chosen on the VEAS main page, looked up again on
// each call.
int TVEAS_TestModeForm::moduleNumber() const {
    return forms().VEASForm->moduleNumber();
}

void TVEAS_TestModeForm::FormShow() {
    // The only handler of this page that closes the serial port when it ends.
    const HandlerScope scope = handler();
    InfoLabel->clear();
    ReadStatusButton->setEnabled(true);
    CyclicButton->setEnabled(true);
    Cyclic = false;
    for (int i = 0; i < SensorCount; ++i) {
        StatusLabel[size_t(i)]->clear();
        // A box still checked from the last visit switches its sensor's test off, as a click does.
        setCheckedByCode(SensorBox[size_t(i)], false);
        SensorBox[size_t(i)]->setEnabled(true);
        Shape[size_t(i)]->show();
    }
    // The captions are set after the reset, in the language that text() picks.
    setWindowTitle(text("Tryb testowy", "Test mode"));
    ReadStatusButton->setText(text("Odczytaj status", "Read status"));
    showCyclicCaption();
    for (int i = 0; i < SensorCount; ++i) {
        // A read that fails or does not decode leaves the box's earlier caption, and the pause
        // follows every read, whether answered or not.
        const Reply reply = ask(readSensorName(moduleNumber(), i, NameRead::NameOnly));
        const auto sensor = reply.answered() ? decodeSensorName(reply.bytes, NameRead::NameOnly) : std::nullopt;
        if (sensor)
            SensorBox[size_t(i)]->setText(sensor->name);
        exchange().Delayms(NamePauseMs);
    }
    // Test mode is entered only after the name reads, so an "unavailable" answer disables the rows
    // whose names were just filled in.
    SetTestMode(1);
}

void TVEAS_TestModeForm::FormClose() {
    // Status reads stop with the page: they must not go on between other pages' frames once test
    // mode is left.
    CyclicTimer->stop();
    Cyclic = false;
    showCyclicCaption();
    // If the module answers "unavailable" here too, SetTestMode disables the controls, and the
    // next FormShow enables them again.
    SetTestMode(0);
}

void TVEAS_TestModeForm::SetTestMode(int State) {
    // The method returns unless an answer came and the codec judges it as unavailable, so no
    // answer leaves the page as it is.
    const Reply reply = ask(setTestMode(moduleNumber(), State == 1));
    if (!reply.answered() || !testModeUnavailable(reply.bytes))
        return;
    InfoLabel->setText(text("Tryb testowy niedostępny", "Test mode unavailable"));
    for (int i = 0; i < SensorCount; ++i) {
        Shape[size_t(i)]->hide();
        StatusLabel[size_t(i)]->clear();
        SensorBox[size_t(i)]->setEnabled(false);
    }
    ReadStatusButton->setEnabled(false);
    CyclicButton->setEnabled(false);
}

void TVEAS_TestModeForm::SensorBoxClick(int k) {
    // Sends the box's new checked state for sensor k and ignores the answer, so the box keeps its
    // state whatever comes back.
    ask(switchSensorTest(moduleNumber(), k, SensorBox[size_t(k - 1)]->isChecked()));
}

void TVEAS_TestModeForm::ReadStatusButtonClick() {
    // The result is empty when the read fails or does not decode, and then no row changes.
    const auto states = askDecoded(readSensorStates(moduleNumber()), decodeSensorStates);
    if (!states)
        return;
    for (int i = 0; i < SensorCount; ++i) {
        const auto look = sensorLook((*states)[size_t(i)]);
        // A state byte that sensorLook does not know leaves that row's lamp and label as they
        // were.
        if (!look)
            continue;
        Shape[size_t(i)]->setBrushColor(QColor::fromRgb(QRgb(look->colour)));
        StatusLabel[size_t(i)]->setText(look->text);
    }
}

void TVEAS_TestModeForm::CyclicButtonClick() {
    if (!Cyclic) {
        Cyclic = true;
        CyclicTimer->start();
    } else {
        // The timer runs out its period: one more read follows.
        Cyclic = false;
        // Because the counter is reset here, the last timer-driven read brings it to 1, shows that
        // number, and then the caption replaces it.
        CyclicCounter = 0;
    }
}

void TVEAS_TestModeForm::CyclicTimerTimer() {
    CyclicTimer->stop();
    // A tick during a sensor switch's exchange reads when that one is done.
    exchange().whenIdle([this] { cyclicRead(); });
}

void TVEAS_TestModeForm::cyclicRead() {
    // A page that was hidden while the read waited does nothing and does not restart the timer,
    // which ends the cycle.
    if (!isVisible())
        return;
    ReadStatusButtonClick();
    ++CyclicCounter;
    // While continuous reading runs, the button shows the count in place of its caption.
    CyclicButton->setText(QString::number(CyclicCounter));
    if (Cyclic)
        CyclicTimer->start();
    else
        showCyclicCaption();
}

void TVEAS_TestModeForm::showCyclicCaption() {
    CyclicButton->setText(text("Odczyt ciągły", "Read continuity"));
}

} // namespace orvalis
