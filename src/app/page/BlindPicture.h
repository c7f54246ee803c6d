#pragma once
// A blind's position picture on a page: an up or down arrow, or nothing while the blind is
// between its ends. Screen readers get the position in words, in the interface language.

#include <QLabel>
#include <optional>

namespace orvalis {

class BlindPicture : public QLabel {
    Q_OBJECT
    // What the picture stands for ("Blind 2"); the caption tables set it by the control's name.
    Q_PROPERTY(QString meaning READ meaning WRITE setMeaning)
public:
    enum class Position { None, Up, Down };

    explicit BlindPicture(QWidget* parent);

    QString meaning() const { return meaning_; }
    void setMeaning(const QString& meaning);
    // Shows `picture` for Up and Down, nothing for None.
    void showPosition(Position position, const QPixmap& picture);
    std::optional<Position> position() const { return position_; }
    // Back to no picture and no known position, as before the first status reading.
    void forgetPosition();

private:
    void describe();

    QString meaning_;
    // None until the first status reading.
    std::optional<Position> position_;
};

// A page's picture for the screen's pixel ratio: `name`@2x.png above 1, so that it stays sharp
// at scale 2 instead of being the small one enlarged.
QPixmap pictureForRatio(const QString& name, qreal ratio);

} // namespace orvalis
