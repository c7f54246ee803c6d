// The VEAS options page against the simulator: the show sequence and its one write-back of the
// enable mask, the timer's single frame for quick clicks and its wait behind a running exchange,
// the alarm, output 2, name and card commands with their bytes, refused numbers, second saves, the
// RFID rule, and the captions of each language.
#include "VeasPageFixture.h"

#include "link/SerialLink.h"
#include "support/ResponseFrame.h"
#include "modules/veas/VEASOptionsUnit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace orvalis::test {
namespace {

// Opens the options page of module 0 from the main VEAS page and keeps it for the checks. box and
// nameEdit take sensor numbers 1 to 6 and turn them into indexes 0 to 5.
class VeasOptions : public VeasPageFixture {
protected:
    void open(const char* busText, const std::function<void()>& prepare = {}, const char* language = "ENG") {
        openSubPage(busText, "OptionsButton", prepare, 0, language);
        page = forms().VEASOptionsForm;
    }
    QCheckBox* box(int k) { return page->SensorEnableBox[size_t(k - 1)]; }
    QLineEdit* nameEdit(int k) { return page->SensorNameEdit[size_t(k - 1)]; }

    TVEASOptionsForm* page = nullptr;
};

// Showing the page reads the six names (sensors 0 to 5 on the wire), then output 2, the alarm and
// the cards, in that order. Mask 0x15 has bits 0, 2 and 4 set, so boxes 1, 3 and 5 are checked.
// errors=5 appears as sensors 1 and 3 in the alarm text.
TEST_F(VeasOptions, ShowReadsEverythingAndWritesTheMaskJustReadBackOnce) {
    open("VEAS 0 VEAS-06 alarm=3 errors=5\n", [this] {
        sim::VeasModel& veas = model();
        veas.sensorName(0) = textField("Drzwi");
        veas.sensorName(5) = textField("0123456789abcdef");
        veas.setEnableMask(0x15);
        veas.output2() = {1, 0x0001E240, textField("Brama"), textField("Otworz"), textField("Zamknij")};
        veas.card(2) = textField("0000012345", 10);
        veas.alarm().alertTime = 300;
        veas.alarm().armourTime = 65535;
        veas.alarm().useTemperatureSensor = 0;
    });
    // Only the name answers carry the enable mask, so the boxes are set while the names are read.
    EXPECT_EQ(commands(), (Bytes{0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0x01, 0x0E, 0x21}));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(requests()[size_t(i)], framed({0xC0, 0x06, 5, uint8_t(i)}));
    EXPECT_EQ(nameEdit(1)->text(), "Drzwi");
    EXPECT_EQ(nameEdit(6)->text(), "0123456789abcdef");
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(box(k)->isChecked(), k % 2 == 1) << k;
    // Mode 1 checks the impulse button, which is why the timer edit is enabled; the pulse
    // 0x0001E240 shows as 123456.
    EXPECT_TRUE(page->ImpulseRB->isChecked());
    EXPECT_EQ(page->TimerEdit->text(), "123456");
    EXPECT_TRUE(page->TimerEdit->isEnabled());
    EXPECT_EQ(page->Out2NameEdit->text(), "Brama");
    EXPECT_EQ(page->OFFSMSEdit->text(), "Zamknij");
    EXPECT_EQ(label("AlarmStatusLabel"), "Alarm Armour Sensor Error: 1 3 ");
    EXPECT_EQ(page->AlertTimeEdit->text(), "300");
    EXPECT_EQ(page->ArmourTimeEdit->text(), "65535");
    EXPECT_FALSE(page->UseDS18B20Box->isChecked());
    EXPECT_EQ(page->RFIDCardEdit[1]->text(), "0000012345");

    // The boxes the first name read changed start the timer: the mask read is written back once.
    letTimersRun(400);
    // The write is the last command and the only one of its kind, and it carries the same 0x15
    // that was read.
    EXPECT_EQ(commands().back(), 0x09);
    EXPECT_EQ(sent(0x09), 1);
    EXPECT_EQ(requests().back(), framed({0xC0, 0x09, 5, 0x15}));

    // Shown again with the same mask, no box changes and nothing is written.
    page->close();
    // Clearing the log first lets the second showing be counted on its own: six name reads again,
    // and no write.
    clearLog();
    forms().VEASForm->OptionsButton->click();
    letTimersRun(400);
    EXPECT_EQ(sent(0x09), 0);
    EXPECT_EQ(sent(0x06), 6);
}

TEST_F(VeasOptions, QuickClicksMakeOneFrameAndItWaitsForARunningExchange) {
    // The bent model stands at address 0xC0 so that the test can hold back one answer.
    auto slow = std::make_unique<BentVeas>(0);
    BentVeas* veas = slow.get();
    place(std::move(slow));
    // Over COM the read waits long enough for an answer 300 ms late.
    subPageLine = Line::Com;
    open("");
    // Lets whatever the opening set off run out before the log is cleared, so that only the clicks
    // are counted.
    letTimersRun(300);
    clearLog();
    // All six boxes start checked, so the three clicks clear bits 1, 3 and 5 and leave 0x15. They
    // fall within one timer period, so only that final mask goes out.
    for (int k : {2, 4, 6})
        box(k)->click();
    letTimersRun(300);
    EXPECT_EQ(requests(), std::vector<Bytes>{framed({0xC0, 0x09, 5, 0x15})}) << "all boxes were checked";

    // The alarm read answers after 300 ms; the timer falls due while it waits.
    veas->intercept = [veas](const sim::Request& request, std::optional<sim::Answer>& answer) {
        if (request.command() != 0x0E)
            return false;
        veas->intercept = nullptr;
        answer = sim::Answer{framed({0xC0, 0x0E, 12, 4, 0, 0, 1, 0, 2, 0, 0}), 300};
        return true;
    };
    clearLog();
    // Unchecking box 1 clears bit 0, so the pending mask becomes 0x14. The read starts before the
    // timer falls due.
    box(1)->click();
    press("ReadAlarmButton");
    EXPECT_EQ(label("AlarmStatusLabel"), "Alarm Alert ") << "the read got its answer whole";
    letTimersRun(300);
    // The alarm read stays first and the mask write follows it whole, so the timer put no frame
    // into the running exchange.
    EXPECT_EQ(requests(), (std::vector<Bytes>{framed({0xC0, 0x0E, 4}), framed({0xC0, 0x09, 5, 0x14})}));
    EXPECT_FALSE(forms().Form1->SerialPort->isOpen()) << "the mask write closes the port like every command here";
}

// Both times go out high byte first: 65535 as 0xFF 0xFF and 7 as 0x00 0x07. A refused number shows
// its message, sends nothing and leaves the status empty.
TEST_F(VeasOptions, SaveAlarmSendsTimesInRangeOnly) {
    open("VEAS 0 VEAS-06\n");
    struct Case {
        const char* alert;
        const char* armour;
        Bytes frame; // empty: nothing sent
        const char* message;
        const char* status;
    };
    const Case cases[] = {
        {"65535", "7", framed({0xC0, 0x0F, 10, 0xFF, 0xFF, 0, 7, 0, 1}), "", "Save OK"},
        {"65536", "7", {}, "'65536' is out of range 0 - 65535", ""},
        {"10", "", {}, "'' is not a valid integer value", ""},
    };
    for (const Case& c : cases) {
        page->AlertTimeEdit->setText(QString::fromLatin1(c.alert));
        page->ArmourTimeEdit->setText(QString::fromLatin1(c.armour));
        page->AlarmStatusLabel->clear();
        dialogs.messages.clear();
        clearLog();
        press("SaveAlarmButton");
        EXPECT_EQ(requests(), c.frame.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{c.frame}) << c.alert;
        EXPECT_EQ(dialogs.texts().join(QString()), QString::fromLatin1(c.message)) << c.alert;
        EXPECT_EQ(label("AlarmStatusLabel"), QString::fromLatin1(c.status)) << c.alert;
    }
    // The module holds the values of the one save that went out; the refused cases never reached
    // it.
    EXPECT_EQ(model().alarm().alertTime, 65535);
    EXPECT_EQ(model().alarm().armourTime, 7);

    // A silent module turns both the save and the read into "Read Error". The fault is set again
    // before the read so that the read also meets silence.
    bus.faults().set(0xC0, {sim::FaultKind::NoAnswer});
    page->ArmourTimeEdit->setText(QStringLiteral("8"));
    press("SaveAlarmButton");
    EXPECT_EQ(label("AlarmStatusLabel"), "Read Error");
    bus.faults().set(0xC0, {sim::FaultKind::NoAnswer});
    press("ReadAlarmButton");
    EXPECT_EQ(label("AlarmStatusLabel"), "Read Error");
}

TEST_F(VeasOptions, Output2ModesRfidRuleAndSave) {
    open("VEAS 0 VEAS-06\n", [this] {
        // Mode 7 is neither standard nor impulse, so no radio button is checked. With RFID in use,
        // every output 2 control is locked.
        model().output2().mode = 7;
        model().alarm().useRfid = 1;
    });
    EXPECT_FALSE(page->StandardRB->isChecked());
    EXPECT_FALSE(page->ImpulseRB->isChecked());
    EXPECT_TRUE(page->UseRFIDBox->isChecked());
    for (QWidget* locked : std::initializer_list<QWidget*>{page->StandardRB, page->ImpulseRB, page->TimerEdit,
                                                           page->Out2NameEdit, page->ONSMSEdit, page->OFFSMSEdit})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();

    // Unchecking RFID unlocks the output 2 controls, but the timer edit still follows the mode
    // buttons.
    page->UseRFIDBox->click();
    EXPECT_TRUE(page->Out2NameEdit->isEnabled());
    EXPECT_FALSE(page->TimerEdit->isEnabled()) << "impulse mode is not chosen";
    page->Out2NameEdit->setText(QString::fromUtf8("Łąka"));
    clearLog();
    press("SaveOutButton");
    // The model's pulse time, 5 here, goes out as 0, 0, 0, 5 after the mode byte, and the ON and
    // OFF texts follow the name.
    EXPECT_EQ(requests(),
              std::vector<Bytes>{framedBytes(concat({{0xC0, 0x02, 57, 1, 0, 0, 0, 5},
                                                     {0xA3, 0xB9, 'k', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                                     textField("ON"),
                                                     textField("OFF")}))})
        << "no mode chosen sends 1; the name goes in Windows-1250";

    // Standard locks the timer edit and impulse unlocks it again.
    page->StandardRB->click();
    EXPECT_FALSE(page->TimerEdit->isEnabled());
    page->ImpulseRB->click();
    EXPECT_TRUE(page->TimerEdit->isEnabled());
    // 4294967296 is one past the 32-bit top, so the save is refused before anything is sent.
    page->TimerEdit->setText(QStringLiteral("4294967296"));
    clearLog();
    press("SaveOutButton");
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(dialogs.texts().last(), "'4294967296' is out of range 0 - 4294967295");
}

TEST_F(VeasOptions, TypedAndPastedCharactersAreFiltered) {
    open("VEAS 0 VEAS-06\n");
    // Characters an edit does not take are dropped from inserted text and the rest are kept in
    // order. "12ab3" leaves "123", and the name edit drops "ł" but keeps the space.
    page->TimerEdit->clear();
    page->TimerEdit->insert(QStringLiteral("12ab3"));
    EXPECT_EQ(page->TimerEdit->text(), "123");
    nameEdit(2)->clear();
    nameEdit(2)->insert(QString::fromUtf8("Okno ł"));
    EXPECT_EQ(nameEdit(2)->text(), "Okno ");
}

TEST_F(VeasOptions, NameSavesConfirmAndASecondSaveSendsTheNameAgain) {
    open("VEAS 0 VEAS-06\n");
    // Return in a name edit saves the name and puts the confirmation into the edit. The button
    // then sends the name that was saved, not the confirmation, so both frames carry "Garaz", as
    // sensor 2 on the wire for edit 3.
    nameEdit(3)->setText(QStringLiteral("Garaz"));
    clearLog();
    QTest::keyClick(nameEdit(3), Qt::Key_Return);
    EXPECT_EQ(nameEdit(3)->text(), "Save OK");
    press("SaveName3Button");
    EXPECT_EQ(requests(), (std::vector<Bytes>(2, framedBytes(concat({{0xC0, 0x07, 21, 2}, textField("Garaz")})))));
    EXPECT_EQ(model().sensorName(2), textField("Garaz"));
    // A read that brings the confirmation's very text is the module's name, saved as it reads.
    model().sensorName(2) = textField("Save OK");
    press("ReadName3Button");
    clearLog();
    press("SaveName3Button");
    EXPECT_EQ(requests(), std::vector<Bytes>{framedBytes(concat({{0xC0, 0x07, 21, 2}, textField("Save OK")}))});

    // With no answer, the save leaves the edit as typed.
    bus.faults().set(0xC0, {sim::FaultKind::NoAnswer});
    nameEdit(4)->setText(QStringLiteral("Okno"));
    press("SaveName4Button");
    EXPECT_EQ(nameEdit(4)->text(), "Okno") << "without an answer the edit keeps the name";

    clearLog();
    // Card save 4 sends slot byte 4, and the read that follows fills the fourth edit with the card
    // the model holds.
    press("SaveRFIDCard4Button");
    press("ReadRFIDCardsButton");
    EXPECT_EQ(commands(), (Bytes{0x22, 0x21}));
    EXPECT_EQ(requests().front(), framed({0xC0, 0x22, 5, 4}));
    EXPECT_EQ(page->RFIDCardEdit[3]->text(), "1234567890");
}

// In Polish the group titles, labels and buttons change, but the window title stays "VEAS
// Options". The name confirmation becomes "Zapisano", while the alarm status keeps "Save OK".
TEST_F(VeasOptions, PolishCaptionsAndConfirmation) {
    open("VEAS 0 VEAS-06\n", {}, "POL");
    EXPECT_EQ(page->windowTitle(), "VEAS Options");
    EXPECT_EQ(page->SensorsNameGB->title(), QString::fromUtf8("Nazwy sensorów"));
    EXPECT_EQ(page->AlarmGB->title(), "Alarm");
    EXPECT_EQ(page->UseRFIDBox->text(), QString::fromUtf8("Użyj RFID"));
    EXPECT_EQ(page->UseDS18B20Box->text(), "Czujnik temperatury");
    EXPECT_EQ(label("OUT2NameLabel"), "Nazwa");
    EXPECT_EQ(label("ArmourTimeLabel"), "Czas uzbrajania:");
    EXPECT_EQ(label("SMSONLabel"), "SMS ON");
    EXPECT_EQ(button("ReadName6Button")->text(), "Odczytaj");
    EXPECT_EQ(button("SaveRFIDCard5Button")->text(), "Zapisz");
    EXPECT_EQ(button("SaveAlarmButton")->text(), "Zapisz");
    press("SaveName1Button");
    EXPECT_EQ(nameEdit(1)->text(), "Zapisano");
    press("SaveAlarmButton");
    EXPECT_EQ(label("AlarmStatusLabel"), "Save OK") << "one language only";
}

// With English chosen, the same controls carry their English captions.
TEST_F(VeasOptions, EnglishCaptions) {
    open("VEAS 0 VEAS-06\n");
    EXPECT_EQ(page->SensorsNameGB->title(), "Sensors name");
    EXPECT_EQ(label("OUT2NameLabel"), "OUT2");
    EXPECT_EQ(label("AlertTimeLabel"), "Alert time:");
    EXPECT_EQ(page->UseDS18B20Box->text(), "Temperature sensor");
    EXPECT_EQ(button("ReadOutButton")->text(), "Read");
}

} // namespace
} // namespace orvalis::test
