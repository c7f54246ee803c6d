// The GSM page of the relay module against the simulator: what Show reads and lays out for each
// channel count and mode, the bytes each write sends, the refusals, silence and short answers,
// the SMS words with their confirmation, Ctrl+D, and the page's language exception.
#include "support/SimPageFixture.h"

#include "VelmModel.h"
#include "addons/GSMSuplaUnit.h"
#include "addons/VELM_GSMUnit.h"
#include "app/OknoGlowne.h"
#include "app/page/Controls.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "modules/velm/VELMUnit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace orvalis::test {
namespace {

// 0: relays, 8 channels, ALARM shown; 1: relays, 8, ALARM hidden; 2: blinds, 4 channels;
// 3: relays, 6; 4: blinds, 6; 5: relays, 4; 6: blinds, 8.
const char* const gsmBus = "VELM 0 VELM-08GDA\nVELM 1 VELM-08G\nVELM 2 VELM-04GD mode=blinds1\nVELM 3 VELM-06GD\n"
                           "VELM 4 VELM-06GD mode=blinds2\nVELM 5 VELM-04G\nVELM 6 VELM-08G mode=blinds1\n";

// Each test drives the real pages against the simulated bus. page is the GSM page, and module is
// the VELM module it was last opened for, at bus address 0x10 + module.
class GsmPage : public SimPageFixture {
protected:
    // Connects module `number` on the VELM page and opens the GSM page from there.
    void open(int number = 0, const char* language = "ENG", Line line = Line::Tcp) {
        // serve builds the bus from gsmBus and the windows for the chosen line and language. The
        // VELM page is opened first because the GSM page is reached through its GSMSettingsButton.
        Forms& windows = serve(gsmBus, line, language);
        openFrom(windows.Form1->VELMButton, windows.VELMForm);
        page = windows.GSMForm;
        reopen(number);
    }
    void reopen(int number) {
        // Hiding first makes the next click show the page again, so its Show runs and reads the
        // newly chosen module.
        page->hide();
        TVELMForm* velm = forms().VELMForm;
        velm->AddrCB->setCurrentIndex(number);
        // The firmware read of the VELM page comes before the log is cleared, so shownRequests
        // holds only what opening the GSM page sent.
        velm->ReadFWButton->click();
        clearLog();
        velm->GSMSettingsButton->click();
        // The GSM page must be the last dialog opened, or shownRequests would hold the requests of
        // some other window.
        ASSERT_EQ(static_cast<QWidget*>(dialogs.opened.back()), page);
        pageWindow = page;
        module = number;
        shownRequests = requests();
        // The log is cleared again so each test sees only the requests its own clicks send.
        clearLog();
    }
    Bytes shownCommands() const {
        Bytes codes;
        // Byte 0 of a frame is the module address and byte 1 is the command code.
        for (const Bytes& frame : shownRequests)
            codes.push_back(frame[1]);
        return codes;
    }
    // Module n answers at address 0x10 + n, so module 6 is the model at 0x16.
    sim::GsmModel& gsm() { return *bus.model<sim::VelmModel>(uint8_t(0x10 + module))->gsm(); }
    // The only request since the log was cleared, without its checksum.
    Bytes sentFrame() {
        const std::vector<Bytes> sent = requests();
        // Exactly one request is expected. If none was sent, an empty Bytes comes back, so the
        // comparison fails instead of reading past the end.
        EXPECT_EQ(sent.size(), 1u);
        if (sent.empty())
            return {};
        // The last byte on the wire is the checksum, which the expected frames leave out.
        return Bytes(sent.back().begin(), sent.back().end() - 1);
    }
    int count(uint8_t command) {
        const Bytes codes = commands();
        return int(std::count(codes.begin(), codes.end(), command));
    }
    void chooseSms(int index) {
        page->SMSComboBox->setCurrentIndex(index);
        // setCurrentIndex alone emits no activated signal. The page reads the chosen slot's word
        // only on activated, so it is emitted by hand as a user's choice would.
        emit page->SMSComboBox->activated(index);
    }

    TGSMForm* page = nullptr;
    int module = 0;
    // What the last opening of the page sent.
    std::vector<Bytes> shownRequests;
};

// Copies text into a field of exactly size bytes between head and tail, cutting longer text and
// padding with zeros. For example, "+48123456" in 16 bytes is nine characters and seven zeros.
Bytes withField(Bytes head, const char* text, size_t size, Bytes tail) {
    for (size_t i = 0; i < size; ++i)
        head.push_back(i < strlen(text) ? uint8_t(text[i]) : 0);
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST_F(GsmPage, ShowReadsInOrderAndLaysOutTheModule) {
    struct Case {
        int number;
        int channels;
        bool relays;
        // Relay modules show one CLIP row per channel and blind modules one per two channels.
        // groupHeight and buttonsTop are the laid-out pixel values.
        int rows;
        int groupHeight;
        int buttonsTop;
        bool alarmShown;
    };
    const Case cases[] = {
        {0, 8, true, 8, 280, 240, true},   {1, 8, true, 8, 280, 240, false},  {2, 4, false, 2, 125, 85, false},
        {3, 6, true, 6, 225, 185, false},  {4, 6, false, 3, 145, 105, false}, {5, 4, true, 4, 165, 130, false},
        {6, 8, false, 4, 165, 125, false},
    };
    open(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        if (c.number != 0)
            reopen(c.number);
        Bytes expected;
        if (c.channels == 8)
            expected.push_back(0x36); // eight channels: the ALARM input first, whatever the variant
        // Relay modules read their CLIP choices with 0x26 and blind modules with 0x28. Then come
        // 0x34, 0x32 and five number reads with 0x30.
        expected.push_back(c.relays ? 0x26 : 0x28);
        for (uint8_t command : {0x34, 0x32, 0x30, 0x30, 0x30, 0x30, 0x30})
            expected.push_back(command);
        EXPECT_EQ(shownCommands(), expected);
        // The five number reads come last and carry slots 0 to 4 in byte 3.
        for (int slot = 0; slot < 5; ++slot)
            EXPECT_EQ(shownRequests[expected.size() - 5 + size_t(slot)][3], slot);

        QGroupBox* group = c.relays ? page->ClipGB : page->ClipBlindsGB;
        EXPECT_TRUE(group->isVisibleTo(page));
        EXPECT_FALSE((c.relays ? page->ClipBlindsGB : page->ClipGB)->isVisibleTo(page));
        EXPECT_EQ(group->height(), c.groupHeight);
        EXPECT_EQ((c.relays ? page->ReadClipButton : page->ReadClipBlindButton)->y(), c.buttonsTop);
        for (int k = 1; k <= (c.relays ? 8 : 4); ++k) {
            QLabel* name = c.relays ? page->OutLabel[size_t(k - 1)] : page->ClipBlindLabel[size_t(k - 1)];
            QComboBox* box = c.relays ? page->CLIPOUTBox[size_t(k - 1)] : page->CLIPBLBox[size_t(k - 1)];
            EXPECT_EQ(name->isVisibleTo(page), k <= c.rows) << k;
            EXPECT_EQ(box->isVisibleTo(page), k <= c.rows) << k;
            // The row names are the VELM page's channel labels, not GSM captions.
            EXPECT_EQ(name->text(), QStringLiteral("%1. Channel %1").arg(k)) << "the VELM page's name labels";
        }
        EXPECT_EQ(page->ALGB->isVisibleTo(page), c.alarmShown);
        // Every module gets channels * 7 / 2 SMS commands, 28 for eight channels, and Show leaves
        // none chosen.
        EXPECT_EQ(page->SMSComboBox->count(), c.channels * 7 / 2);
        EXPECT_EQ(page->SMSComboBox->currentIndex(), -1);
        // Show raises no message for any of the seven variants.
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

TEST_F(GsmPage, ShowFillsTheControlsFromTheModule) {
    Forms& windows = serve(gsmBus, Line::Tcp, "ENG");
    openFrom(windows.Form1->VELMButton, windows.VELMForm);
    page = windows.GSMForm;
    sim::GsmModel& g = *bus.model<sim::VelmModel>(0x10)->gsm();
    g.setNumber(0, QByteArray("+48600100200"), 1);
    // The literal is split so that "\0" is not read together with "34" as one octal escape; the
    // field holds five bytes with a zero in the middle.
    g.setNumber(3,
                QByteArray("12\0"
                           "34",
                           5),
                0);
    g.setPin("4321");
    // As the model test shows, bytes 0 and 4 hold the two use flags. Byte 3 is the 17 that the
    // signal label shows.
    g.status() = {1, 0x48, 0, 17, 1, 1, 2};
    // Each channel takes two bits, from the lowest up. 0xE4 is 11 10 01 00, giving codes 0, 1, 2
    // and 3 for channels 1 to 4, and 0x1B gives 3, 2, 1 and 0 for channels 5 to 8.
    g.setClipOutputs(0xE4, 0x1B);
    // ALARM mode 2 checks CALL; the write cases below send 0 for OFF and 1 for SMS.
    g.setAlarm(2, 30);
    reopen(0);

    EXPECT_EQ(page->Numbers->NumberEdit[0]->text(), "+48600100200");
    EXPECT_TRUE(page->Numbers->MessageBox[0]->isChecked());
    EXPECT_EQ(page->Numbers->NumberEdit[3]->text(), "1234") << "zero bytes add nothing";
    EXPECT_FALSE(page->Numbers->MessageBox[3]->isChecked());
    EXPECT_EQ(page->Numbers->NumberEdit[4]->text(), "");
    EXPECT_EQ(page->PINEdit->text(), "4321");
    EXPECT_EQ(page->StatusGSMLabel->text(), "Online");
    EXPECT_EQ(page->CSQLabel->text(), "17");
    EXPECT_EQ(page->SuplaLabel->text(), "Connect");
    EXPECT_TRUE(page->UseGSMCheckBox->isChecked());
    EXPECT_TRUE(page->AllNumbersAccessBox->isChecked());
    const int clip[] = {0, 1, 2, 3, 3, 2, 1, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(page->CLIPOUTBox[size_t(i)]->currentIndex(), clip[i]) << i;
    EXPECT_TRUE(page->CALLRB->isChecked());
    EXPECT_EQ(page->TimeEdit->text(), "30");

    // An ALARM mode above 2 checks none; a blind code 3 selects nothing.
    g.setAlarm(3, 9);
    page->ReadALButton->click();
    EXPECT_FALSE(page->OFFRB->isChecked() || page->SMSRB->isChecked() || page->CALLRB->isChecked());
    EXPECT_EQ(page->TimeEdit->text(), "9");
    // 0xC6 is 11 00 01 10, so blinds 1 to 4 get codes 2, 1, 0 and 3. Code 3 leaves its box at -1.
    bus.model<sim::VelmModel>(0x16)->gsm()->setClipBlinds(0xC6);
    reopen(6);
    const int blinds[] = {2, 1, 0, -1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(page->CLIPBLBox[size_t(i)]->currentIndex(), blinds[i]) << i;
}

TEST_F(GsmPage, EachWriteSendsItsBytes) {
    open(0);
    struct Case {
        const char* what;
        std::function<void()> act;
        Bytes frame;
    };
    // Byte 2 counts the whole frame with its checksum: the PIN frame is seven bytes plus one,
    // hence 8.
    const Case cases[] = {
        {"PIN",
         [&] {
             page->PINEdit->setText("1357");
             page->WritePINButton->click();
         },
         {0x10, 0x33, 8, '1', '3', '5', '7'}},
        {"number 3 with its message flag",
         [&] {
             // Four header bytes, the 16-byte number, the flag and the checksum make 22.
             page->Numbers->NumberEdit[2]->setText("+48123456");
             page->Numbers->MessageBox[2]->setChecked(true);
             page->Numbers->WriteNumberButton[2]->click();
         },
         withField({0x10, 0x31, 22, 2}, "+48123456", 16, {1})},
        {"GSM use",
         [&] {
             page->UseGSMCheckBox->setChecked(true);
             page->AllNumbersAccessBox->setChecked(false);
             page->WriteUseGSMButton->click();
         },
         {0x10, 0x35, 6, 1, 0}},
        {"CLIP outputs",
         [&] {
             // The codes pack two bits each, as in the read. Channels 1 to 4 give 0xE4, and 1, 1,
             // 0, 2 for channels 5 to 8 give 0x01 | 0x04 | 0x80 = 0x85.
             const int codes[] = {0, 1, 2, 3, 1, 1, 0, 2};
             for (int i = 0; i < 8; ++i)
                 page->CLIPOUTBox[size_t(i)]->setCurrentIndex(codes[i]);
             page->WriteClipButton->click();
         },
         {0x10, 0x27, 6, 0xE4, 0x85}},
        {"ALARM: SMS, 120",
         [&] {
             page->SMSRB->click();
             page->TimeEdit->setText("120");
             page->SaveALButton->click();
         },
         {0x10, 0x37, 6, 1, 120}},
        {"ALARM: OFF, 255",
         [&] {
             // OFF takes a time of 255, which the SMS mode refuses in the next test.
             page->OFFRB->click();
             page->TimeEdit->setText("255");
             page->SaveALButton->click();
         },
         {0x10, 0x37, 6, 0, 255}},
        {"SMS word of slot 3",
         [&] {
             // Choosing a command reads its slot's word, so the log is cleared again before the
             // write; index 2 is slot 3.
             chooseSms(2);
             clearLog();
             // Each character goes as one byte: Ś as 0x8C and ł as 0xB3. After the four header
             // bytes, 0x8C and fifteen more bytes fill the 16-byte word field, 21 bytes with the
             // checksum.
             page->SMSEdit->setText("Światło");
             page->WriteSMSButton->click();
         },
         withField({0x10, 0x51, 21, 3, 0x8C}, "wiat\xB3o", 15, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearLog();
        c.act();
        EXPECT_EQ(sentFrame(), c.frame);
        EXPECT_TRUE(dialogs.messages.empty());
    }
    EXPECT_EQ(gsm().pin(), "1357");
    EXPECT_EQ(gsm().number(2).left(9), "+48123456");
    EXPECT_EQ(gsm().clipOutputs()[1], 0x85);
    EXPECT_EQ(gsm().sms(3).left(7), "\x8Cwiat\xB3o");
    // A write that succeeded replaces the edit's text with the confirmation.
    EXPECT_EQ(page->SMSEdit->text(), "Save OK");
    EXPECT_EQ(page->Numbers->NumberEdit[2]->text(), "Save OK");

    // Blinds on a blind module.
    reopen(2);
    // Row 1 code 2 and row 2 code 1 give 0x02 | 0x01 << 2 = 0x06. Length 5 is four bytes and the
    // checksum.
    page->CLIPBLBox[0]->setCurrentIndex(2);
    page->CLIPBLBox[1]->setCurrentIndex(1);
    clearLog();
    page->SaveClipBlindButton->click();
    EXPECT_EQ(sentFrame(), (Bytes{0x12, 0x29, 5, 0x06})) << "hidden rows 3 and 4 without a choice send 0";
}

TEST_F(GsmPage, RefusedInputSendsNothing) {
    open(0);
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* message;
    };
    // Builds a case that turns one ALARM mode on and types the time before saving.
    auto alarm = [this](QRadioButton* mode, const char* time) {
        return [this, mode, time] {
            setCheckedByCode(mode, true);
            page->TimeEdit->setText(QString::fromLatin1(time));
            page->SaveALButton->click();
        };
    };
    // Times out of range and text that is no whole number get different messages. The PIN message
    // is Polish though the page runs in ENG.
    const Case cases[] = {
        {"number of 7 characters",
         [&] {
             // A seven-character number is refused, while nine characters were written in the
             // write test.
             page->Numbers->NumberEdit[1]->setText("1234567");
             page->Numbers->WriteNumberButton[1]->click();
         },
         "Wrong number 2"},
        {"PIN of 3 characters",
         [&] {
             page->PINEdit->setText("123");
             page->WritePINButton->click();
         },
         "Za mało znaków w polu PIN"},
        {"CALL 121", alarm(page->CALLRB, "121"), "Wrong time value"},
        {"SMS 255", alarm(page->SMSRB, "255"), "Wrong time value"},
        {"OFF, empty", alarm(page->OFFRB, ""), "Wrong time value"},
        {"OFF, negative", alarm(page->OFFRB, "-1"), "Wrong time value"},
        {"OFF, not a number", alarm(page->OFFRB, "1a"), "Time: '1a' is not a whole number"},
        {"no ALARM mode",
         [&] {
             for (QRadioButton* mode : {page->OFFRB, page->SMSRB, page->CALLRB})
                 setCheckedByCode(mode, false);
             page->TimeEdit->setText("5");
             page->SaveALButton->click();
         },
         "Choose the ALARM input mode: OFF, SMS or CALL"},
        {"a shown CLIP row without a choice",
         [&] {
             page->CLIPOUTBox[2]->setCurrentIndex(-1);
             page->WriteClipButton->click();
         },
         "No clip function chosen: 3. Channel 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearLog();
        dialogs.messages.clear();
        c.act();
        // No refused input sends anything, and each gives exactly one message.
        EXPECT_TRUE(requests().empty());
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
    }
    EXPECT_EQ(page->TimeEdit->text(), "5") << "nothing typed is cleared";
    EXPECT_EQ(page->Numbers->NumberEdit[1]->text(), "1234567");

    // "Save OK" in a number edit is refused by the same rule.
    page->Numbers->NumberEdit[0]->setText("123456789");
    page->Numbers->WriteNumberButton[0]->click();
    dialogs.messages.clear();
    clearLog();
    // The first click wrote the number and put "Save OK" in the edit; those seven characters then
    // fail the same length rule.
    page->Numbers->WriteNumberButton[0]->click();
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(dialogs.texts(), QStringList{"Wrong number 1"});
}

TEST_F(GsmPage, SilenceAndShortAnswers) {
    open(0);
    page->PINEdit->setText("1234");
    page->Numbers->NumberEdit[0]->setText("123456789");
    struct Case {
        const char* what;
        QPushButton* button;
        const char* message; // nullptr: none
    };
    const Case cases[] = {
        {"write PIN", page->WritePINButton, "Brak komunikacji"},
        {"write number", page->Numbers->WriteNumberButton[0], "Brak komunikacji"},
        {"write use", page->WriteUseGSMButton, "Brak komunikacji"},
        {"write SMS", page->WriteSMSButton, "Brak komunikacji"},
        {"write CLIP outputs", page->WriteClipButton, nullptr},
        {"write CLIP blinds", page->SaveClipBlindButton, nullptr},
        {"write ALARM", page->SaveALButton, nullptr},
        {"read status", page->ReadStatusGSMButton, nullptr},
        {"read CLIP outputs", page->ReadClipButton, nullptr},
        {"read ALARM", page->ReadALButton, nullptr},
        {"read PIN", page->ReadPINButton, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        clearLog();
        // The NoAnswer fault is set again before each click, for the module at 0x10.
        bus.faults().set(0x10, {sim::FaultKind::NoAnswer});
        c.button->click();
        // A click sends one request with no retry, whether or not a message follows.
        EXPECT_EQ(requests().size(), 1u);
        // Only the PIN, number, use and SMS writes tell the user; the CLIP, ALARM and read
        // commands fail without a message.
        EXPECT_EQ(dialogs.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    }
    EXPECT_EQ(page->PINEdit->text(), "") << "a failed read leaves the PIN emptied";
    EXPECT_EQ(page->CLIPOUTBox[0]->currentIndex(), 0) << "a failed read leaves the CLIP choices";

    // An answer that ends before the last byte read is no answer.
    gsm().setNumber(0, "+48111222333", 1);
    gsm().setClipOutputs(0xFF, 0xFF);
    bus.faults().set(0x10, {sim::FaultKind::CutShort, 1, 2});
    page->Numbers->ReadNumberButton[0]->click();
    EXPECT_EQ(page->Numbers->NumberEdit[0]->text(), "");
    EXPECT_FALSE(page->Numbers->MessageBox[0]->isChecked());
    bus.faults().set(0x10, {sim::FaultKind::CutShort, 1, 2});
    page->ReadClipButton->click();
    // 0xFF would have put code 3 in every box, so the kept 0 shows that the cut answer was
    // dropped.
    EXPECT_EQ(page->CLIPOUTBox[0]->currentIndex(), 0);
}

TEST_F(GsmPage, ClipReadAndSmsWriteTakeAnyAnswerThatArrived) {
    open(0);
    gsm().setClipOutputs(0xE4, 0x00);
    bus.faults().set(0x10, {sim::FaultKind::WrongChecksum});
    page->ReadClipButton->click();
    EXPECT_EQ(page->CLIPOUTBox[3]->currentIndex(), 3) << "a TCP answer with a bad checksum counts";

    chooseSms(0);
    page->SMSEdit->setText("ON");
    bus.faults().set(0x10, {sim::FaultKind::WrongChecksum});
    page->WriteSMSButton->click();
    // The SMS write takes the answer with a wrong checksum as success and shows the confirmation.
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(page->SMSEdit->text(), "Save OK");

    // The PIN read tests RecvData: the same answer is none.
    bus.faults().set(0x10, {sim::FaultKind::WrongChecksum});
    page->ReadPINButton->click();
    EXPECT_EQ(page->PINEdit->text(), "");
}

TEST_F(GsmPage, SmsWordsAndTheirConfirmation) {
    open(0);
    gsm().setSms(5, "LAMPA");
    chooseSms(4);
    // Choosing index 4 reads slot 5: address, command 0x50, length 5 and the slot.
    EXPECT_EQ(sentFrame(), (Bytes{0x10, 0x50, 5, 5}));
    EXPECT_EQ(page->SMSEdit->text(), "LAMPA");

    // Enter writes once; the dialog has no default button to press as well.
    clearLog();
    page->SMSEdit->setText("LAMP1");
    QTest::keyClick(page->SMSEdit, Qt::Key_Return);
    // Enter sends exactly one 0x51 write.
    EXPECT_EQ(commands(), Bytes{0x51});
    EXPECT_EQ(page->SMSEdit->text(), "Save OK");

    // Save again while the confirmation shows: the word written last to this slot.
    clearLog();
    page->WriteSMSButton->click();
    // Though the edit shows the confirmation, the page sends "LAMP1", the word last written to
    // slot 5.
    EXPECT_EQ(sentFrame(), withField({0x10, 0x51, 21, 5}, "LAMP1", 16, {}));
    clearLog();
    QTest::keyClicks(page->SMSEdit, "X");
    EXPECT_EQ(page->SMSEdit->text(), "Save OKX") << "typing goes on from the shown text";
    page->WriteSMSButton->click();
    EXPECT_EQ(sentFrame(), withField({0x10, 0x51, 21, 5}, "Save OKX", 16, {})) << "typed text goes as typed";

    // Characters from 128 up are refused when typed.
    page->SMSEdit->clear();
    // The keys arrive as events carrying their text, the way typing does, unlike the setText that
    // put "Światło" in the edit in the write test.
    for (const QString& typed : {QStringLiteral("A"), QStringLiteral("ł"), QStringLiteral("B")}) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(page->SMSEdit, &key);
    }
    EXPECT_EQ(page->SMSEdit->text(), "AB");

    // No command chosen writes slot 0.
    page->SMSComboBox->setCurrentIndex(-1);
    clearLog();
    page->WriteSMSButton->click();
    // Byte 3 is the slot; with no command chosen it is 0.
    EXPECT_EQ(sentFrame()[3], 0);

    // Lists filled or cleared in code never read a word.
    clearLog();
    // Neither the language update nor a fresh Show may send the word read 0x50, and no SMS command
    // stays chosen.
    forms().Form1->UpdateLanguage();
    page->hide();
    page->show();
    EXPECT_EQ(count(0x50), 0);
    EXPECT_EQ(page->SMSComboBox->currentIndex(), -1);
}

TEST_F(GsmPage, WhatEachCommandShutsAfterIt) {
    open(0, "ENG", Line::Com);
    page->ReadClipButton->click();
    // On a serial line the PIN read closes the port after it.
    EXPECT_TRUE(forms().Form1->SerialPort->isOpen()) << "the CLIP and ALARM commands shut nothing";
    page->ReadALButton->click();
    EXPECT_TRUE(forms().Form1->SerialPort->isOpen());
    page->ReadPINButton->click();
    EXPECT_FALSE(forms().Form1->SerialPort->isOpen());
    chooseSms(0);
    // The SMS read on choosing a command reopens the port for its send and closes it again.
    EXPECT_FALSE(forms().Form1->SerialPort->isOpen());
}

TEST_F(GsmPage, WriteSmsAloneDisconnectsTcp) {
    open(0);
    page->Numbers->ReadNumberButton[0]->click();
    // A number read keeps the TCP link open; of these commands, only the SMS write closes it.
    EXPECT_TRUE(forms().Form1->TCPIP->isOpen());
    chooseSms(0);
    page->SMSEdit->setText("ON1");
    page->WriteSMSButton->click();
    EXPECT_FALSE(forms().Form1->TCPIP->isOpen());
}

// firstCommand is item 0 of the SMS list, clipItem is item 1 of the first CLIP box, and
// confirmation is what the SMS edit shows after a write.
struct LanguageCase {
    const char* language;
    const char* save;
    const char* clipGroup;
    const char* firstCommand;
    const char* clipItem;
    const char* confirmation;
};

class GsmPageLanguage : public GsmPage, public ::testing::WithParamInterface<LanguageCase> {};

// The captions follow "POL" or not; the SMS list and its confirmation are English for "ENG" only.
INSTANTIATE_TEST_SUITE_P(Languages, GsmPageLanguage,
                         ::testing::Values(LanguageCase{"POL", "Zapisz", "Funkcja clip \"Wyjścia przekaźnikowe\"",
                                                        "Wyjście 1 włączone", "Załącz wyjście", "Zapisano"},
                                           LanguageCase{"ENG", "Save", "Clip function \"Relay Outputs\"", "Output 1 ON",
                                                        "Enable output", "Save OK"},
                                           LanguageCase{"eng", "Save", "Clip function \"Relay Outputs\"",
                                                        "Wyjście 1 włączone", "Enable output", "Zapisano"}));

TEST_P(GsmPageLanguage, CaptionsListAndConfirmation) {
    const LanguageCase& c = GetParam();
    open(0, c.language);
    EXPECT_EQ(page->WriteSMSButton->text(), QString::fromUtf8(c.save));
    EXPECT_EQ(page->ClipGB->title(), QString::fromUtf8(c.clipGroup));
    EXPECT_EQ(page->SMSComboBox->itemText(0), QString::fromUtf8(c.firstCommand));
    EXPECT_EQ(page->CLIPOUTBox[0]->itemText(1), QString::fromUtf8(c.clipItem));
    chooseSms(0);
    page->SMSEdit->setText("X");
    page->WriteSMSButton->click();
    EXPECT_EQ(page->SMSEdit->text(), QString::fromUtf8(c.confirmation));
    bus.faults().set(0x10, {sim::FaultKind::NoAnswer});
    page->WriteUseGSMButton->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Brak komunikacji"}) << "Polish in every language";
}

TEST_F(GsmPage, CtrlDWritesTheFactorySettings) {
    open(5); // relays, 4 channels
    page->Numbers->MessageBox[1]->setChecked(true);
    page->SMSComboBox->setCurrentIndex(2); // slot 3, chosen without reading its word

    // Ctrl together with Shift must not count as Ctrl+D.
    QTest::keyClick(page->Numbers->NumberEdit[0], Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(dialogs.questions.isEmpty()) << "exactly Ctrl";

    // The question is answered no, so nothing is written.
    dialogs.answerNextQuestion(false);
    QTest::keyClick(page->Numbers->NumberEdit[0], Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(dialogs.questions, QStringList{"Default dettings?"});
    EXPECT_TRUE(requests().empty());

    dialogs.answerNextQuestion(true);
    QTest::keyClick(page->Numbers->NumberEdit[0], Qt::Key_D, Qt::ControlModifier);
    // The writes go PIN, five numbers, use, CLIP blinds, CLIP outputs and ALARM, then one word per
    // SMS slot; the relay module gets the blind write too.
    Bytes expected{0x33, 0x31, 0x31, 0x31, 0x31, 0x31, 0x35, 0x29, 0x27, 0x37};
    // Four channels give 14 slots, hence 14 word writes.
    expected.insert(expected.end(), 14, 0x51);
    EXPECT_EQ(commands(), expected);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(gsm().pin(), "6284");
    for (int slot = 0; slot < 5; ++slot) {
        // Number slot n gets nine copies of the digit n + 1, such as "111111111" for slot 0,
        // padded with zeros to 16 bytes.
        EXPECT_EQ(gsm().number(slot), QByteArray(9, char('1' + slot)).leftJustified(16, '\0'));
        EXPECT_EQ(gsm().messageFlag(slot), 0);
    }
    EXPECT_EQ(gsm().status().useGsm, 0);
    EXPECT_EQ(gsm().clipOutputs()[0], 0);
    EXPECT_EQ(gsm().alarmMode(), 0);
    EXPECT_EQ(gsm().alarmTime(), 5);
    // The default words are ON and then OFF for each of the four outputs, followed by UP, DOWN and
    // STOP for blinds 1 and 2.
    const char* const words[] = {"OUT1ON",  "OUT2ON", "OUT3ON", "OUT4ON", "OUT1OFF", "OUT2OFF", "OUT3OFF",
                                 "OUT4OFF", "1UP",    "2UP",    "1DOWN",  "2DOWN",   "1STOP",   "2STOP"};
    for (int slot = 1; slot <= 14; ++slot)
        EXPECT_EQ(gsm().sms(slot), QByteArray(words[slot - 1]).leftJustified(16, '\0')) << slot;
    EXPECT_EQ(page->SMSEdit->text(), "Save OK");

    // Save while the confirmation shows writes the selected slot's word again.
    clearLog();
    page->WriteSMSButton->click();
    // Slot 3 was chosen without reading its word, yet the save sends its default word "OUT3ON" to
    // module 5 at 0x15.
    EXPECT_EQ(sentFrame(), withField({0x15, 0x51, 21, 3}, "OUT3ON", 16, {}));
}

TEST_F(GsmPage, SuplaConfigurationOpensTheSuplaPageOfTheModule) {
    open(1);
    clearLog();
    press("SuplaConfigButton");
    ASSERT_EQ(static_cast<QWidget*>(dialogs.opened.back()), static_cast<QWidget*>(forms().GSMSuplaForm));
    // The Supla page reads the GPRS access first, from the same module.
    ASSERT_FALSE(requests().empty());
    // 0x11 is module 1, the module the GSM page was opened for.
    EXPECT_EQ(requests().front()[0], 0x11);
    EXPECT_EQ(requests().front()[1], 0x17);
}

} // namespace
} // namespace orvalis::test
