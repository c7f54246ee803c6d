/*
 * Drives the VELM page for the tests. open serves the bus text, keeps the main window's VELM page
 * and opens it through the VELM button, so it must run before the other helpers use page.
 * connectModule picks the address and presses Connect. lamp reads a named lamp's colour; when the
 * lamp is absent it fails the test and returns an invalid colour. picture compares a blind's
 * pixmap with the page's up and down images.
 */
#include "VelmPageFixture.h"

#include "app/OknoGlowne.h"
#include "app/page/BlindPicture.h"
#include "app/page/Lamp.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace orvalis::test {

void VelmPageFixture::open(const char* busText, Line line, const char* language) {
    Forms& windows = serve(busText, line, language);
    page = windows.VELMForm;
    openFrom(windows.Form1->VELMButton, page);
}

void VelmPageFixture::connectModule(int number) {
    page->AddrCB->setCurrentIndex(number);
    press("ReadFWButton");
}

QColor VelmPageFixture::lamp(const char* name) {
    auto* found = page->findChild<Lamp*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found ? found->brushColor() : QColor();
}

VelmPageFixture::Picture VelmPageFixture::picture(int blind) {
    const QPixmap shownPicture = page->Image[size_t(blind - 1)]->pixmap();
    if (shownPicture.isNull())
        return Picture::None;
    const QImage image = shownPicture.toImage();
    if (image == page->UPImage->pixmap().toImage())
        return Picture::Up;
    if (image == page->DOWNImage->pixmap().toImage())
        return Picture::Down;
    return Picture::Other;
}

} // namespace orvalis::test
