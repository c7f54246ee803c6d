#pragma once
// Up and down arrows beside an edit, with no text of their own: a click steps the position within
// the range and reports which arrow it was; the page decides what a step does to its edit.

#include <QWidget>

class QToolButton;

namespace orvalis {

class UpDown : public QWidget {
    Q_OBJECT
public:
    enum class Button { Up, Down };

    explicit UpDown(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    int position() const { return position_; }
    void setPosition(int position);

    // What a click on the arrow does, for tests and keyboard use alike.
    void stepUp();
    void stepDown();

signals:
    void clicked(orvalis::UpDown::Button button);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
};

} // namespace orvalis
