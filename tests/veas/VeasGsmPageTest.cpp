// The alarm module's GSM page against the simulator: what Show reads in its order and fills, the
// switches, number, PIN, SMS word and CLIP writes with their bytes, checks and failure reports, a
// second Save of a confirmed word, the word edits' keys, and the captions of each language.
#include "VeasPageFixture.h"

#include "link/SerialLink.h"
#include "modules/veas/VEAS_GSMUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace orvalis::test {
namespace {

// Copies byte for byte, so NULs inside the field survive.
sim::Bytes field(QByteArray text) {
    return sim::Bytes(text.begin(), text.end());
}

class VeasGsmPage : public VeasPageFixture {
protected:
    // Opens the GSM page of VEAS module 1 in the given language, passing prepare so the simulated
    // module is seeded with the values the tests expect the page to read.
    void openGsm(const char* language = "ENG") {
        openSubPage(
            "VEAS 1 VEAS-06\n", "GSM", [this] { prepare(); }, 1, language);
        gsmPage = forms().VEAS_GSMForm;
    }
    void prepare() {
        sim::VeasModel& veas = model(1);
        // The literal is split so the 4 is not taken into the \0 escape as an octal digit; the
        // explicit length keeps the NUL.
        veas.gsm().setPin(QByteArray("12\0"
                                     "4",
                                     4));
        // Number slot 0 has its message flag set; it appears in number(1). Slot 3 appears in
        // number(4) without the flag.
        veas.gsm().setNumber(0,
                             QByteArray("+48\0"
                                        "123456789",
                                        13),
                             1);
        veas.gsm().setNumber(3, "600700800", 0);
        sim::VeasModel::GsmState& g = veas.gsmState();
        // Bits 0 and 2 are set, so the page shows UseGSM and PowerSMS checked and AllNumbersAccess
        // clear; writeGsmSwitches encodes the same order.
        g.switches = 0x05;
        g.modemA = 0x48;
        g.modemB = 0;
        g.signalQuality = 21;
        g.clip = 2;
        // Word 0 is padded with NULs to 16 bytes; word 3 has a NUL inside that the page drops.
        g.smsWords[0] = field(QByteArray("ALARM ON").leftJustified(16, '\0'));
        g.smsWords[3] = field(QByteArray("ST\0ATUS\0\0\0\0\0\0\0\0\0", 16));
    }
    // Both helpers take the 1-based slot number shown on the page.
    QLineEdit* number(int k) { return gsmPage->Numbers->NumberEdit[size_t(k - 1)]; }
    QCheckBox* message(int k) { return gsmPage->Numbers->MessageBox[size_t(k - 1)]; }
    sim::VeasModel::GsmState& gsmState() { return model(1).gsmState(); }

    TVEAS_GSMForm* gsmPage = nullptr;
};

TEST_F(VeasGsmPage, ShowReadsInItsOrderAndFillsThePage) {
    openGsm();
    // The reads go in this order: PIN (0x32), status (0x34), five numbers (0x30), the four SMS
    // words (0x10 to 0x16) and CLIP (0x36).
    EXPECT_EQ(commands(), (Bytes{0x32, 0x34, 0x30, 0x30, 0x30, 0x30, 0x30, 0x10, 0x12, 0x14, 0x16, 0x36}));
    const std::vector<Bytes> sent = requests();
    EXPECT_EQ(sent[0], framed({0xC1, 0x32, 4}));
    // A number read carries its slot index as its one data byte.
    EXPECT_EQ(sent[2], framed({0xC1, 0x30, 5, 0}));
    EXPECT_EQ(sent[10], framed({0xC1, 0x16, 4}));
    // Zero bytes anywhere in a field are skipped.
    EXPECT_EQ(gsmPage->PINEdit->text(), "124");
    EXPECT_EQ(number(1)->text(), "+48123456789");
    EXPECT_TRUE(message(1)->isChecked());
    EXPECT_EQ(number(4)->text(), "600700800");
    EXPECT_EQ(gsmPage->ONSMSEdit->text(), "ALARM ON");
    EXPECT_EQ(gsmPage->StatusSMSEdit->text(), "STATUS");
    EXPECT_EQ(gsmPage->OFFSMSEdit->text(), "");
    EXPECT_TRUE(gsmPage->UseGSMCheckBox->isChecked());
    EXPECT_FALSE(gsmPage->AllNumbersAccessBox->isChecked());
    EXPECT_TRUE(gsmPage->PowerSMSBox->isChecked());
    EXPECT_EQ(gsmPage->StatusGSMLabel->text(), "Online");
    EXPECT_EQ(gsmPage->CSQLabel->text(), "21");
    // The CLIP list has four entries, and code 2 selects "Disable alarm".
    EXPECT_EQ(gsmPage->ClipCB->count(), 4);
    EXPECT_EQ(gsmPage->ClipCB->currentText(), "Disable alarm");
    EXPECT_FALSE(forms().Form1->SerialPort->isOpen());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(VeasGsmPage, ClipCodeOutsideTheListSelectsNothingAndNoChoiceSendsFF) {
    openGsm();
    gsmState().clip = 7;
    press("ReadClipButton");
    EXPECT_EQ(gsmPage->ClipCB->currentIndex(), -1);
    clearLog();
    press("SaveClipButton");
    // With nothing selected, the save sends 0xFF as the CLIP code.
    EXPECT_EQ(requests(), std::vector<Bytes>{framed({0xC1, 0x37, 5, 0xFF})});
    gsmPage->ClipCB->setCurrentIndex(3);
    press("SaveClipButton");
    EXPECT_EQ(gsmState().clip, 3);
}

TEST_F(VeasGsmPage, SwitchesNumbersAndPinWriteTheirBytesAndReport) {
    openGsm();
    gsmPage->UseGSMCheckBox->setChecked(false);
    gsmPage->AllNumbersAccessBox->setChecked(true);
    gsmPage->PowerSMSBox->setChecked(true);
    number(2)->setText("12345678");
    message(2)->setChecked(true);
    gsmPage->PINEdit->setText("9876");
    clearLog();
    press("WriteUseGSMButton");
    press("WriteNumber2Button");
    press("WritePINButton");
    // Switches 0x06 sets bits 1 and 2. The number frame has length 22: the slot index 1 for number
    // 2, a 16-byte field of digits padded with NULs, and the message flag. The PIN frame has
    // length 8 for four characters.
    EXPECT_EQ(requests(),
              (std::vector<Bytes>{
                  framed({0xC1, 0x35, 5, 0x06}),
                  framed({0xC1, 0x31, 22, 1, '1', '2', '3', '4', '5', '6', '7', '8', 0, 0, 0, 0, 0, 0, 0, 0, 1}),
                  framed({0xC1, 0x33, 8, '9', '8', '7', '6'}),
              }));
    EXPECT_EQ(gsmState().switches, 0x06);
    // A confirmed number write replaces the edit's text with "Save OK".
    EXPECT_EQ(number(2)->text(), "Save OK");
    EXPECT_EQ(model(1).gsm().pin(), "9876");
    EXPECT_TRUE(dialogs.messages.empty());

    struct Case {
        const char* button;
        const char* expected;
    };
    // Unanswered: the switches and a number say so, the PIN write stays silent.
    number(3)->setText("123456789");
    // Without an answer, the switches write reports in English and the number write in Polish,
    // whatever the page's language; the edit keeps its number.
    for (const Case& c : {Case{"WriteUseGSMButton", "No response"}, Case{"WriteNumber3Button", "Brak komunikacji"},
                          Case{"WritePINButton", nullptr}}) {
        dialogs.messages.clear();
        bus.faults().set(0xC1, {sim::FaultKind::NoAnswer});
        press(c.button);
        EXPECT_EQ(dialogs.texts(), c.expected ? QStringList{c.expected} : QStringList{}) << c.button;
    }
    EXPECT_EQ(number(3)->text(), "123456789");

    // Refused before anything is sent.
    for (const Case& c :
         {Case{"WriteNumber3Button", "Wrong number 3"}, Case{"WritePINButton", "Za mało znaków w polu PIN"}}) {
        number(3)->setText("1234567");
        gsmPage->PINEdit->setText("987");
        dialogs.messages.clear();
        clearLog();
        press(c.button);
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.expected)}) << c.button;
        EXPECT_TRUE(requests().empty()) << c.button;
    }
}

TEST_F(VeasGsmPage, SmsWordsSaveByButtonOrEnterAndNeverSendTheConfirmation) {
    openGsm();
    struct Case {
        QLineEdit* edit;
        const char* save;
        uint8_t code;
        int word;
    };
    // Each save code is the read code plus one (0x10 to 0x11 and so on). The length is 20: a
    // three-byte header, the 16-byte word padded with NULs, and the checksum.
    for (const Case& c :
         {Case{gsmPage->ONSMSEdit, "SaveONSMSButton", 0x11, 0}, Case{gsmPage->OFFSMSEdit, "SaveOFFSMSButton", 0x13, 1},
          Case{gsmPage->RSTSMSEdit, "SaveRstSMSButton", 0x15, 2},
          Case{gsmPage->StatusSMSEdit, "SaveStatusSMSButton", 0x17, 3}}) {
        c.edit->setText("WORD");
        clearLog();
        press(c.save);
        EXPECT_EQ(requests(), std::vector<Bytes>{framed(
                                  {0xC1, c.code, 20, 'W', 'O', 'R', 'D', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})})
            << c.save;
        EXPECT_EQ(c.edit->text(), "Save OK");
        EXPECT_EQ(gsmState().smsWords[size_t(c.word)], field(QByteArray("WORD").leftJustified(16, '\0')));
    }

    // A second Save while "Save OK" shows writes the word saved last.
    gsmState().smsWords[0] = field(QByteArray(16, '\0'));
    press("SaveONSMSButton");
    EXPECT_EQ(gsmState().smsWords[0], field(QByteArray("WORD").leftJustified(16, '\0')));

    // Enter saves; characters above 127 are refused, typed or pasted.
    gsmPage->OFFSMSEdit->clear();
    // Ł and Ą are above 127 and the key filter drops them; the inserted ó is dropped the same way.
    for (QChar typed : QString::fromUtf8("WYŁĄCZ")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(typed));
        QCoreApplication::sendEvent(gsmPage->OFFSMSEdit, &key);
    }
    EXPECT_EQ(gsmPage->OFFSMSEdit->text(), "WYCZ");
    gsmPage->OFFSMSEdit->insert(QString::fromUtf8("ó1"));
    EXPECT_EQ(gsmPage->OFFSMSEdit->text(), "WYCZ1");
    clearLog();
    // Return in the edit sends only the OFF word's save, command 0x13.
    QTest::keyClick(gsmPage->OFFSMSEdit, Qt::Key_Return);
    EXPECT_EQ(commands(), Bytes{0x13});
    EXPECT_EQ(gsmState().smsWords[1], field(QByteArray("WYCZ1").leftJustified(16, '\0')));

    dialogs.messages.clear();
    gsmPage->RSTSMSEdit->setText("RESET");
    bus.faults().set(0xC1, {sim::FaultKind::NoAnswer});
    press("SaveRstSMSButton");
    // A failed word save reports in Polish and leaves the typed word in the edit.
    EXPECT_EQ(dialogs.texts(), QStringList{"Brak komunikacji"});
    EXPECT_EQ(gsmPage->RSTSMSEdit->text(), "RESET");
}

// Each case holds one language's expected captions for the CLIP item, status label, save button
// and power-SMS box.
struct CaptionCase {
    const char* language;
    const char* clipItem;
    const char* statusLabel;
    const char* save;
    const char* powerSms;
};

class VeasGsmCaptions : public VeasGsmPage, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(VeasGsmCaptions, FollowTheLanguage) {
    const CaptionCase& c = GetParam();
    openGsm(c.language);
    // The window and SMS group titles do not change with the language.
    EXPECT_EQ(gsmPage->windowTitle(), "VEAS_GSM");
    EXPECT_EQ(gsmPage->SMSGB->title(), "SMS");
    EXPECT_EQ(gsmPage->ClipCB->itemText(1), QString::fromUtf8(c.clipItem));
    EXPECT_EQ(gsmPage->STATUSLabel->text(), QString::fromUtf8(c.statusLabel));
    EXPECT_EQ(button("SaveRstSMSButton")->text(), QString::fromUtf8(c.save));
    EXPECT_EQ(gsmPage->PowerSMSBox->text(), QString::fromUtf8(c.powerSms));
    // Status texts are the modem's own, in one language.
    EXPECT_EQ(gsmPage->StatusGSMLabel->text(), "Online");
}

// One case per language the page is opened in, English and Polish.
INSTANTIATE_TEST_SUITE_P(Languages, VeasGsmCaptions,
                         ::testing::Values(CaptionCase{"ENG", "Enable alarm", "Status SMS", "Save", "No power SMS"},
                                           CaptionCase{"POL", "Załączyć alarm", "SMS Statusu", "Zapisz",
                                                       "SMS brak zasilania"}));

} // namespace
} // namespace orvalis::test
