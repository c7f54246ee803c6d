/*
 * Keeps a blind's position picture in step with its accessible name and description. Each setter
 * stores its part of the state, then describe() rebuilds both texts from the meaning (or the
 * objectName when no meaning is set) and from the position. pictureForRatio picks the plain or the
 * doubled picture file for a screen's pixel ratio.
 */
#include "BlindPicture.h"

#include "app/Language.h"

#include <QPixmap>

namespace orvalis {

BlindPicture::BlindPicture(QWidget* parent) : QLabel(parent) {
    // Presses fall through to the page, as on any other part of its background.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    describe();
}

void BlindPicture::setMeaning(const QString& meaning) {
    meaning_ = meaning;
    describe();
}

void BlindPicture::showPosition(Position position, const QPixmap& picture) {
    position_ = position;
    // None clears the label and ignores `picture`, but position_ still holds None, which describe
    // tells apart from an empty optional (no reading yet).
    if (position == Position::None)
        clear();
    else
        setPixmap(picture);
    describe();
}

void BlindPicture::forgetPosition() {
    position_.reset();
    clear();
    describe();
}

void BlindPicture::describe() {
    // The objectName stands in until a caption table sets the meaning, so the name is never empty
    // for a named control.
    const QString what = meaning_.isEmpty() ? objectName() : meaning_;
    // No status reading yet: the name carries no position words at all.
    if (!position_) {
        setAccessibleName(what);
        setAccessibleDescription(languageText("Obraz rolety", "Blind picture"));
        return;
    }
    switch (*position_) {
    case Position::Up:
        setAccessibleName(what + languageText(": podniesiona", ": up"));
        setAccessibleDescription(languageText("Obraz rolety, strzałka w górę", "Blind picture, arrow up"));
        break;
    case Position::Down:
        setAccessibleName(what + languageText(": opuszczona", ": down"));
        setAccessibleDescription(languageText("Obraz rolety, strzałka w dół", "Blind picture, arrow down"));
        break;
    case Position::None:
        setAccessibleName(what + languageText(": brak położenia", ": no position"));
        setAccessibleDescription(languageText("Obraz rolety, pusty: roleta w drodze lub zatrzymana",
                                              "Blind picture, empty: the blind is moving or stopped"));
        break;
    }
}

QPixmap pictureForRatio(const QString& name, qreal ratio) {
    const bool sharp = ratio > 1;
    QPixmap picture(sharp ? name + QStringLiteral("@2x.png") : name + QStringLiteral(".png"));
    picture.setDevicePixelRatio(sharp ? 2 : 1);
    return picture;
}

} // namespace orvalis
