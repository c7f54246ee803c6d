// The thermostat's GSM page against the simulator: the main page's GSM / WIFI action, what Show
// reads in its order and fills (status without the Supla bytes), the writes with their bytes,
// checks and silent failures, Ctrl+D, and the captions of each language.
#include "VethPageFixture.h"

#include "addons/WIFIUnit.h"
#include "app/OknoGlowne.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "modules/veth/VETH_GSMUnit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace orvalis::test {
namespace {

class VethGsmPage : public VethPageFixture {
protected:
    // Connects thermostat `number` of `busText` and runs the main page's GSM / WIFI action.
    void openGsm(const char* busText = "VETH 1 VETH_02GD\n", int number = 1, const char* language = "ENG") {
        open(busText, Line::Tcp, language);
        if (sim::GsmModel* gsm = model(number).gsm()) {
            gsm->setPin("4321");
            gsm->setNumber(0,
                           QByteArray("+4860\0"
                                      "0123456",
                                      13),
                           1);
            gsm->setNumber(4, "123456789", 0);
            gsm->status() = {1, 0x48, 0x02, 17, 1, 0, 0};
        }
        connectModule(number);
        clearLog();
        page->GSMSettingsButtonClick();
        gsmPage = forms().VETHGSMForm;
        pageWindow = dialogs.opened.back();
    }
    QLineEdit* number(int k) { return gsmPage->Numbers->NumberEdit[size_t(k - 1)]; }
    QCheckBox* message(int k) { return gsmPage->Numbers->MessageBox[size_t(k - 1)]; }
    sim::GsmModel& gsm() { return *model(1).gsm(); }
    bool linkClosed() { return !forms().Form1->SerialPort->isOpen() && !forms().Form1->TCPIP->isOpen(); }

    TVETHGSMForm* gsmPage = nullptr;
};

// The button is disabled as ever, but its action is there: a two-channel module's GSM page...
TEST_F(VethGsmPage, GsmCaptionOpensTheGsmPage) {
    openGsm();
    EXPECT_FALSE(page->GSMSettingsButton->isEnabled());
    ASSERT_EQ(dialogs.opened.size(), 2u);
    EXPECT_EQ(pageWindow, static_cast<QWidget*>(gsmPage));
}

// ...and an eight-channel module's WIFI page, addressed to it.
TEST_F(VethGsmPage, WifiCaptionOpensTheWifiPageAtTheModule) {
    open("VETH 3 VETH_08W\n");
    connectModule(3);
    page->GSMSettingsButtonClick();
    ASSERT_EQ(dialogs.opened.size(), 2u);
    EXPECT_EQ(static_cast<QWidget*>(dialogs.opened.back()), forms().WIFIForm);
    EXPECT_EQ(forms().WIFIForm->WifiAddr, 0x23);
}

TEST_F(VethGsmPage, ShowReadsPinNumbersAndStatusWithoutSuplaBytes) {
    openGsm();
    EXPECT_EQ(commands(), (Bytes{0x32, 0x30, 0x30, 0x30, 0x30, 0x30, 0x34}));
    EXPECT_EQ(requests()[0], framed({0x21, 0x32, 4}));
    EXPECT_EQ(requests()[3], framed({0x21, 0x30, 5, 2}));
    EXPECT_EQ(gsmPage->PINEdit->text(), "4321");
    // Zero bytes inside the field add nothing.
    EXPECT_EQ(number(1)->text(), "+48600123456");
    EXPECT_TRUE(message(1)->isChecked());
    EXPECT_EQ(number(2)->text(), "");
    EXPECT_EQ(number(5)->text(), "123456789");
    EXPECT_FALSE(message(5)->isChecked());
    // The SIM error wins over the modem bits.
    EXPECT_EQ(gsmPage->StatusGSMLabel->text(), "SIM PUK");
    EXPECT_EQ(gsmPage->CSQLabel->text(), "17");
    EXPECT_TRUE(gsmPage->UseGSMCheckBox->isChecked());
    EXPECT_TRUE(gsmPage->AllNumbersAccessBox->isChecked());
    EXPECT_TRUE(linkClosed());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(VethGsmPage, FailedReadsLeaveTheFieldsCleared) {
    openGsm();
    // A status answer one byte short of the all-numbers byte is no answer.
    gsm().status() = {0, 0x01, 0, 9, 0, 0, 0};
    bus.faults().set(0x21, {sim::FaultKind::CutShort});
    press("ReadStatusGSMButton");
    EXPECT_EQ(gsmPage->StatusGSMLabel->text(), "SIM PUK");
    EXPECT_TRUE(gsmPage->AllNumbersAccessBox->isChecked());

    bus.faults().set(0x21, {sim::FaultKind::NoAnswer, 2});
    press("ReadPINButton");
    press("ReadNumber1Button");
    EXPECT_EQ(gsmPage->PINEdit->text(), "");
    EXPECT_EQ(number(1)->text(), "");
    EXPECT_FALSE(message(1)->isChecked());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(VethGsmPage, WritesSendTheirBytesAndReportAsThePageDoes) {
    openGsm();
    // Nine characters at most, no key filter.
    number(2)->clear();
    QTest::keyClicks(number(2), "12a4567890123");
    EXPECT_EQ(number(2)->text(), "12a456789");
    message(2)->setChecked(true);
    clearLog();
    press("WriteNumber2Button");
    EXPECT_EQ(requests(), std::vector<Bytes>{framed({0x21, 0x31, 22, 1, '1', '2', 'a', '4', '5', '6', '7',
                                                     '8',  '9',  0,  0, 0,   0,   0,   0,   0,   1})});
    EXPECT_EQ(number(2)->text(), "Save OK");
    EXPECT_EQ(gsm().number(1), QByteArray("12a456789\0\0\0\0\0\0\0", 16));

    struct Refused {
        int row;
        QString text;
    };
    // Seven characters, and the confirmation saved a second time, are no numbers.
    for (const Refused& refused : {Refused{3, "1234567"}, Refused{2, "Save OK"}}) {
        dialogs.messages.clear();
        clearLog();
        number(refused.row)->setText(refused.text);
        press(qPrintable(QStringLiteral("WriteNumber%1Button").arg(refused.row)));
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Wrong number %1").arg(refused.row)});
        EXPECT_TRUE(requests().empty());
    }

    dialogs.messages.clear();
    number(3)->setText("12345678");
    bus.faults().set(0x21, {sim::FaultKind::NoAnswer});
    press("WriteNumber3Button");
    EXPECT_EQ(dialogs.texts(), QStringList{"Brak komunikacji"});
    EXPECT_EQ(number(3)->text(), "12345678");

    // PIN: four characters or nothing sent; PIN and use writes report nothing, even unanswered.
    dialogs.messages.clear();
    clearLog();
    gsmPage->PINEdit->setText("628");
    press("WritePINButton");
    EXPECT_EQ(dialogs.texts(), QStringList{"Za mało znaków w polu PIN"});
    EXPECT_TRUE(requests().empty());
    dialogs.messages.clear();
    gsmPage->PINEdit->setText("6284");
    gsmPage->UseGSMCheckBox->setChecked(true);
    gsmPage->AllNumbersAccessBox->setChecked(false);
    bus.faults().set(0x21, {sim::FaultKind::NoAnswer, 2});
    press("WritePINButton");
    press("WriteUseGSMButton");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(requests(),
              (std::vector<Bytes>{framed({0x21, 0x33, 8, '6', '2', '8', '4'}), framed({0x21, 0x35, 6, 1, 0})}));
    EXPECT_EQ(gsm().pin(), "6284");
    EXPECT_EQ(gsm().status().useGsm, 1);
    EXPECT_EQ(gsm().status().allNumbersAccess, 0);
    EXPECT_TRUE(linkClosed());
}

TEST_F(VethGsmPage, CtrlDWritesPinUseAndTheFiveNumbersOnly) {
    openGsm();
    clearLog();
    dialogs.answerNextQuestion(false);
    QTest::keyClick(number(1), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(dialogs.questions, QStringList{"Default settings???"});
    EXPECT_TRUE(requests().empty());

    dialogs.answerNextQuestion(true);
    QTest::keyClick(number(1), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(commands(), (Bytes{0x33, 0x35, 0x31, 0x31, 0x31, 0x31, 0x31}));
    EXPECT_EQ(requests()[1], framed({0x21, 0x35, 6, 0, 0}));
    EXPECT_EQ(gsm().pin(), "6284");
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(gsm().number(slot), QByteArray(9, char('1' + slot)).leftJustified(16, '\0')) << slot;
        EXPECT_EQ(gsm().messageFlag(slot), 0) << slot;
        EXPECT_EQ(number(slot + 1)->text(), "Save OK");
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

struct CaptionCase {
    const char* language;
    const char* title;
    const char* read;
    const char* useGsm;
    const char* numbers;
};

class VethGsmCaptions : public VethGsmPage, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(VethGsmCaptions, FollowTheLanguage) {
    const CaptionCase& c = GetParam();
    openGsm("VETH 1 VETH_02GD\n", 1, c.language);
    EXPECT_EQ(gsmPage->windowTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(button("ReadNumber4Button")->text(), QString::fromUtf8(c.read));
    EXPECT_EQ(gsmPage->UseGSMCheckBox->text(), QString::fromUtf8(c.useGsm));
    EXPECT_EQ(gsmPage->Numery->title(), QString::fromUtf8(c.numbers));
    // Status texts are the module's own, in one language.
    EXPECT_EQ(gsmPage->StatusGSMLabel->text(), "SIM PUK");
}

INSTANTIATE_TEST_SUITE_P(Languages, VethGsmCaptions,
                         ::testing::Values(CaptionCase{"ENG", "GSM Settings", "Read", "Use GSM", "Numbers"},
                                           CaptionCase{"POL", "Ustawienia GSM", "Odczytaj", "Użyj GSM", "Numery"}));

} // namespace
} // namespace orvalis::test
