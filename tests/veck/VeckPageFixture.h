#pragma once
// The VECK page opened from the main window and driven against a simulated temperature module;
// the settings page is opened from it.

#include "support/BentModel.h"
#include "support/SimPageFixture.h"

#include "VeckModel.h"
#include "app/OknoGlowne.h"
#include "modules/veck/VECKSettingsUnit.h"
#include "modules/veck/VECKUnit.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <functional>

namespace orvalis::test {

// A temperature module whose answer to chosen requests a test replaces (or silences).
class BentVeck : public BentModel<sim::VeckModel> {
public:
    explicit BentVeck(int number, const char* variant = "VECK-16W")
        : BentModel(number, uint8_t(0x30 + number), *findVariant(QString::fromLatin1(variant))) {}
};

class VeckPageFixture : public SimPageFixture {
protected:
    void open(const char* busText, Line line = Line::Tcp, const char* language = "ENG") {
        Forms& windows = serve(busText, line, language);
        page = windows.VECKForm;
        openFrom(windows.Form1->VECKButton, page);
    }
    // Closes the page and opens it again from the main window: the page resets itself.
    void reopen() {
        page->close();
        forms().Form1->VECKButton->click();
    }
    sim::VeckModel& model(int number = 0) { return *bus.model<sim::VeckModel>(uint8_t(0x30 + number)); }
    void connectModule(int number = 0) {
        page->AddrCB->setCurrentIndex(number);
        press("ReadFWButton");
    }
    // Rows 1 … 16 whose three labels are shown.
    int rowsShown() {
        int rows = 0;
        for (int i = 0; i < veck::MaxRows; ++i) {
            const bool num = page->Num[size_t(i)]->isVisibleTo(page);
            const bool all =
                num && page->NameLabel[size_t(i)]->isVisibleTo(page) && page->TempLabel[size_t(i)]->isVisibleTo(page);
            EXPECT_EQ(num, all) << "row " << i + 1 << " is shown whole or not at all";
            rows += num ? 1 : 0;
        }
        return rows;
    }
    bool rowShown(int k) { return page->Num[size_t(k - 1)]->isVisibleTo(page); }
    QString temp(int k) { return page->TempLabel[size_t(k - 1)]->text(); }
    QString name(int k) { return page->NameLabel[size_t(k - 1)]->text(); }

    TVECKForm* page = nullptr;
};

} // namespace orvalis::test
