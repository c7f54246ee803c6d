#pragma once
// A small module's page opened from the main window and driven against the simulator.
// The main window offers VEDN and VEXC on a USB link only; the pages themselves work on any link,
// so the tests enable the family button on the TCP or COM link they drive.

#include "support/SimPageFixture.h"

#include "app/OknoGlowne.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace orvalis::test {

class SmallPageFixture : public SimPageFixture {
protected:
    // Serves `busText` in `language` and opens `page` through the main window's `familyButton`
    // (the test leaves the link as it is).
    template <class Page>
    Page* openPage(const char* busText, QPushButton* TForm1::*familyButton, Page* Forms::*page,
                   const char* language = "ENG", Line line = Line::Tcp) {
        Forms& windows = serve(busText, line, language);
        QPushButton* family = windows.Form1->*familyButton;
        family->setEnabled(true);
        openFrom(family, windows.*page);
        return windows.*page;
    }

    QLineEdit* edit(const char* name) { return found<QLineEdit>(name); }
    QComboBox* combo(const char* name) { return found<QComboBox>(name); }
    bool checked(const char* name) { return found<QAbstractButton>(name)->isChecked(); }
    void click(const char* name) { found<QAbstractButton>(name)->click(); }
    QStringList messages() { return dialogs.texts(); }

    template <class Control> Control* found(const char* name) {
        auto* control = pageWindow->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_TRUE(control) << name;
        return control;
    }
};

} // namespace orvalis::test
