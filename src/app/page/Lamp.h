#pragma once
// A round lamp of a page: a filled circle that shows an output or an input state.

#include <QColor>
#include <QWidget>

namespace orvalis {

class Lamp : public QWidget {
    Q_OBJECT
    // What the lamp stands for; the caption tables set it by the control's name.
    Q_PROPERTY(QString meaning READ meaning WRITE setMeaning)
public:
    static inline const QColor Off{128, 128, 128};
    static inline const QColor OutputOn{255, 255, 0};
    static inline const QColor InputOn{0, 128, 0};

    explicit Lamp(QWidget* parent);

    // What the lamp stands for ("Output 3"), read by screen readers with its state in the
    // interface language: "Output 3: on". Without it the lamp's objectName stands in.
    void setMeaning(const QString& meaning);
    QString meaning() const { return meaning_; }
    bool isLit() const { return color_ != Off; }

    QColor brushColor() const { return color_; }
    void setBrushColor(const QColor& color);
    // `on` paints `onColor`, otherwise the gray of a lamp that is off.
    void setLit(bool on, const QColor& onColor) { setBrushColor(on ? onColor : Off); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describe();

    QColor color_ = Off;
    QString meaning_;
};

} // namespace orvalis
