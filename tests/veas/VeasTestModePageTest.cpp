// The VEAS test mode page against the simulator: the show sequence (sensor switches left on are
// switched off, names, entering test mode), sensor switches, status reads once and continuously,
// leaving on close (continuous reading stopped first), and a module without test mode.
#include "VeasPageFixture.h"

#include "app/page/Lamp.h"
#include "link/SerialLink.h"
#include "modules/veas/VEAS_TestModeUnit.h"

#include <QCheckBox>
#include <QLabel>

namespace orvalis::test {
namespace {

// Opens the VEAS test mode page from the VEAS page and keeps its form in `page`, which stays null
// until open has run, so every helper below needs open first.
class VeasTestMode : public VeasPageFixture {
protected:
    void open(const char* busText, const std::function<void()>& prepare = {}, const char* language = "ENG") {
        // `prepare` lets a test change the model before the show reads the sensor names, as the
        // first test does.
        openSubPage(busText, "TestModeButton", prepare, 0, language);
        page = forms().VEAS_TestModeForm;
    }
    // Boxes are numbered from one like their captions: box(3) is SensorBox[2].
    QCheckBox* box(int k) { return page->SensorBox[size_t(k - 1)]; }
    // Waits until the cyclic button shows `caption`.
    bool cyclicCaptionBecomes(const QString& caption) {
        // At most 100 rounds of 20 ms of timer time, about two seconds; the last comparison
        // reports whether the caption ever arrived.
        for (int i = 0; i < 100 && page->CyclicButton->text() != caption; ++i)
            letTimersRun(20);
        return page->CyclicButton->text() == caption;
    }

    TVEAS_TestModeForm* page = nullptr;
};

TEST_F(VeasTestMode, ShowNamesTheSensorsEntersAndCloseLeaves) {
    open("VEAS 0 VEAS-06\n",
         [this] { model().sensorName(2) = sim::Bytes{'O', 'k', 'n', 'o', 0, 'x', 'y', 'z', 0, 0, 0, 0, 0, 0, 0, 0}; });
    // Six name reads, one per sensor box, then the request that enters test mode.
    EXPECT_EQ(commands(), (Bytes{0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0x80}));
    EXPECT_EQ(requests().back(), framed({0xC0, 0x80, 5, 1}));
    EXPECT_TRUE(model().inTestMode());
    EXPECT_EQ(box(3)->text(), "Okno");
    EXPECT_EQ(box(1)->text(), "Sensor 1");
    EXPECT_EQ(page->windowTitle(), "Test mode");
    EXPECT_EQ(page->ReadStatusButton->text(), "Read status");
    EXPECT_EQ(page->CyclicButton->text(), "Read continuity");

    clearLog();
    box(3)->click();
    // One click sends exactly one switch request, with no name or status read after it.
    EXPECT_EQ(requests(), std::vector<Bytes>{framed({0xC0, 0x82, 5, 3})});
    EXPECT_TRUE(model().sensorTest(3));
    page->close();
    // Leaving test mode uses the same command as entering, with the last payload byte 0 instead of
    // 1.
    EXPECT_EQ(requests().back(), framed({0xC0, 0x80, 5, 0}));
    EXPECT_FALSE(model().inTestMode());

    // Shown again, the box left checked switches its sensor off before the names are read.
    clearLog();
    bus.faults().set(0xC0, {sim::FaultKind::NoAnswer, 2});
    forms().VEASForm->TestModeButton->click();
    // The switch-off of box 3 goes out before the first name read.
    EXPECT_EQ(requests().front(), framed({0xC0, 0x82, 5, 9}));
    EXPECT_EQ(commands(), (Bytes{0x82, 0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0x80}));
    EXPECT_FALSE(box(3)->isChecked());
    EXPECT_EQ(box(1)->text(), "Sensor 1") << "a failed name read leaves the caption";
}

TEST_F(VeasTestMode, OnlyTheShowSequenceClosesTheSerialPort) {
    subPageLine = Line::Com;
    open("VEAS 0 VEAS-06\n");
    // The show sequence ends with the port closed; the status read and the switch below leave it
    // open.
    EXPECT_FALSE(forms().Form1->SerialPort->isOpen());
    for (const char* name : {"ReadStatusButton", "Sensor2Box"}) {
        // Buttons are found by object name, so "Sensor2Box" switches sensor 2, as the check below
        // confirms.
        pageWindow->findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
        EXPECT_TRUE(forms().Form1->SerialPort->isOpen()) << name;
    }
    EXPECT_TRUE(model().sensorTest(2));
    page->close();
    // Closing still reaches the module and leaves test mode, yet the port stays open.
    EXPECT_TRUE(forms().Form1->SerialPort->isOpen());
    EXPECT_FALSE(model().inTestMode());
}

TEST_F(VeasTestMode, StatusShowsEachSensorAndUnknownStatesChangeNothing) {
    open("VEAS 0 VEAS-06 states=1,1,3,0,4,2\n");
    press("ReadStatusButton");
    // States 1, 3, 0, 4 and 2 map to Normal, Move, OFF, Error and Sabotage, each with its own
    // brush colour.
    const char* texts[] = {"Normal", "Normal", "Move", "OFF", "Error", "Sabotage"};
    const QColor colours[] = {QColor(0x008000), QColor(0x008000), QColor(0x800080),
                              QColor(0x808080), QColor(0xFF0000), QColor(0xFFFF00)};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(page->StatusLabel[size_t(i)]->text(), texts[i]) << i;
        EXPECT_EQ(page->Shape[size_t(i)]->brushColor(), colours[i]) << i;
    }
    // setSensorState counts from one: sensor 3 gets the unknown state 5 and keeps Move with its
    // colour, while sensor 4 goes from OFF to Normal.
    model().setSensorState(3, 5);
    model().setSensorState(4, 1);
    press("ReadStatusButton");
    EXPECT_EQ(page->StatusLabel[2]->text(), "Move");
    EXPECT_EQ(page->Shape[2]->brushColor(), QColor(0x800080));
    EXPECT_EQ(page->StatusLabel[3]->text(), "Normal");
}

TEST_F(VeasTestMode, StoppingContinuousReadingMakesOneMoreRead) {
    open("VEAS 0 VEAS-06\n");
    clearLog();
    press("CyclicButton");
    ASSERT_TRUE(cyclicCaptionBecomes(QStringLiteral("2")));
    press("CyclicButton");
    // Taken right after the stop press, so the one extra 0x84 read after the stop is measured from
    // here.
    const int readsAtStop = sent(0x84);
    ASSERT_TRUE(cyclicCaptionBecomes(QStringLiteral("Read continuity")));
    letTimersRun(700);
    EXPECT_EQ(sent(0x84), readsAtStop + 1);
    EXPECT_EQ(page->CyclicCounter, 1);

    press("CyclicButton");
    EXPECT_TRUE(cyclicCaptionBecomes(QStringLiteral("2"))) << "the next run counts on from the read after the stop";
    press("CyclicButton");
    ASSERT_TRUE(cyclicCaptionBecomes(QStringLiteral("Read continuity")));
}

TEST_F(VeasTestMode, ClosingStopsContinuousReadingBeforeLeavingTestMode) {
    open("VEAS 0 VEAS-06\n");
    press("CyclicButton");
    ASSERT_TRUE(cyclicCaptionBecomes(QStringLiteral("1")));
    // Closed while reading continuously: the reading stops first, so the leave request stays the
    // last one sent.
    page->close();
    EXPECT_EQ(requests().back(), framed({0xC0, 0x80, 5, 0}));
    EXPECT_FALSE(page->Cyclic);
    EXPECT_EQ(page->CyclicButton->text(), "Read continuity");
    clearLog();
    letTimersRun(700);
    EXPECT_TRUE(requests().empty()) << "no status read after test mode was left";
}

TEST_F(VeasTestMode, UnavailableTestModeDisablesThePageInPolish) {
    open("VEAS 0 VEAS-06 testmode=no\n", {}, "POL");
    EXPECT_EQ(label("InfoLabel"), QString::fromUtf8("Tryb testowy niedostępny"));
    EXPECT_EQ(page->windowTitle(), "Tryb testowy");
    EXPECT_EQ(page->ReadStatusButton->text(), "Odczytaj status");
    EXPECT_EQ(page->CyclicButton->text(), QString::fromUtf8("Odczyt ciągły"));
    EXPECT_FALSE(page->ReadStatusButton->isEnabled());
    EXPECT_FALSE(page->CyclicButton->isEnabled());
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(page->SensorBox[size_t(i)]->isEnabled());
        EXPECT_FALSE(page->Shape[size_t(i)]->isVisibleTo(page));
    }
    clearLog();
    page->close();
    // Even with test mode unavailable, closing sends the leave request and nothing else.
    EXPECT_EQ(requests(), std::vector<Bytes>{framed({0xC0, 0x80, 5, 0})});

    // Available again: the next show enables everything.
    model().setTestModeAvailable(true);
    forms().VEASForm->TestModeButton->click();
    EXPECT_EQ(label("InfoLabel"), "");
    EXPECT_TRUE(page->ReadStatusButton->isEnabled());
    EXPECT_TRUE(page->SensorBox[0]->isEnabled());
    EXPECT_TRUE(page->Shape[0]->isVisibleTo(page));
}

} // namespace
} // namespace orvalis::test
