#pragma once
// Key handlers of a window's controls, run before the control sees the key: a character filter
// for edits that accept only some characters, and a key preview for window shortcuts.

#include <QChar>
#include <functional>

class QKeyEvent;
class QWidget;

namespace orvalis {

// `handler` sees the character of every key press on `control` that types one; setting it to
// the null character discards the key. Tab, Delete and Escape act as ever and never reach it.
void filterKeyPress(QWidget* control, std::function<void(QChar& key)> handler);

// `handler` sees every key press in `window` and in the controls it holds now, before they do;
// returning true consumes the key.
void previewKeys(QWidget* window, std::function<bool(QKeyEvent* key)> handler);

} // namespace orvalis
