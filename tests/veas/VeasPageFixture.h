#pragma once
// The VEAS pages against the simulator: the main page's models, a sub-page (options, test mode)
// opened from the main page, and a VEAS model whose answers a test bends.

#include "support/BentModel.h"
#include "support/SimPageFixture.h"

#include "VeasModel.h"
#include "app/OknoGlowne.h"
#include "link/Frame.h"
#include "modules/veas/VEASUnit.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace orvalis::test {

// `frame` with its checksum appended, for frames built from pieces.
inline Bytes framedBytes(Bytes frame) {
    frame.push_back(0);
    frame.back() = MakeCRC(frame);
    return frame;
}

class BentVeas : public BentModel<sim::VeasModel> {
public:
    explicit BentVeas(int number) : BentModel(number, uint8_t(0xC0 + number), *findVariant(QStringLiteral("VEAS-06"))) {}
};

class VeasPageFixture : public SimPageFixture {
protected:
    // Serves `busText`, opens the VEAS page, runs `prepare` (to set the modules up), chooses module
    // `number` and presses `openButton`.
    void openSubPage(const char* busText, const char* openButton, const std::function<void()>& prepare, int number,
                     const char* language) {
        Forms& windows = serve(busText, subPageLine, language);
        openFrom(windows.Form1->VEASButton, windows.VEASForm);
        if (prepare)
            prepare();
        windows.VEASForm->AddrCB->setCurrentIndex(number);
        press(openButton);
        ASSERT_EQ(dialogs.opened.size(), 2u);
        pageWindow = dialogs.opened.back();
    }
    // The link a sub-page is served over; a test sets it before opening.
    Line subPageLine = Line::Tcp;

    sim::VeasModel& model(int number = 0) { return *bus.model<sim::VeasModel>(uint8_t(0xC0 + number)); }
    // Commands sent since the last clear with `code`.
    int sent(uint8_t code) {
        const Bytes all = commands();
        return int(std::count(all.begin(), all.end(), code));
    }
    // Lets the page's timers run for `ms`.
    static void letTimersRun(int ms) { QTest::qWait(ms); }
};

} // namespace orvalis::test
