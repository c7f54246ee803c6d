#pragma once
// The buttons, labels and edits of the VEAS pages, made in one line each with their objectName
// and place.

#include <QRect>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace orvalis::veas {

QPushButton* button(const char* caption, const QString& name, QRect geometry, QWidget* parent);
QLabel* label(const char* caption, const QString& name, QRect geometry, QWidget* parent);
QLineEdit* edit(const QString& name, QRect geometry, QWidget* parent);
QCheckBox* checkBox(const char* caption, const QString& name, QRect geometry, QWidget* parent);

} // namespace orvalis::veas
