/*
 * Opens the VETH page from the main window's VETH button against the served bus; a module is
 * connected by picking its number in the address list and pressing Connect.
 */
#include "VethPageFixture.h"

#include "app/OknoGlowne.h"

#include <QComboBox>
#include <QPushButton>

namespace orvalis::test {

void VethPageFixture::open(const char* busText, Line line, const char* language) {
    Forms& windows = serve(busText, line, language);
    page = windows.VETHForm;
    openFrom(windows.Form1->VETHButton, page);
}

void VethPageFixture::connectModule(int number) {
    page->AddrCB->setCurrentIndex(number);
    press("ReadFWButton");
}

} // namespace orvalis::test
