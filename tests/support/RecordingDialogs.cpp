/*
 * Records every message, question and file-dialog request, and answers questions and file dialogs
 * from their scripted queues, first in first out. An empty queue adds a gtest failure and returns
 * no or an empty path, so the test continues instead of blocking.
 */
#include "RecordingDialogs.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace orvalis::test {

void RecordingDialogs::message(const QString& text, Icon icon, const QString& caption) {
    messages.push_back({text, icon, caption});
}

bool RecordingDialogs::question(const QString& text, const QString&) {
    questions << text;
    if (answers_.empty()) {
        ADD_FAILURE() << "unscripted question: " << text.toStdString();
        return false;
    }
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

// Save dialogs share the open-file queue and record the same way, with the suggested path stored
// as lastFileDirectory.
QString RecordingDialogs::saveFile(const QString& caption, const QString& path, const QString& filter) {
    return openFile(caption, path, filter);
}

QString RecordingDialogs::openFile(const QString&, const QString& directory, const QString& filter) {
    lastFileDirectory = directory;
    lastFileFilter = filter;
    if (files_.empty()) {
        ADD_FAILURE() << "unscripted file dialog";
        return {};
    }
    const QString path = files_.front();
    files_.pop_front();
    return path;
}

int RecordingDialogs::showModal(QDialog* dialog) {
    // Shown without a nested loop, so the test goes on and can press the page's buttons.
    opened.push_back(dialog);
    dialog->show();
    return QDialog::Accepted;
}

QStringList RecordingDialogs::texts() const {
    QStringList all;
    for (const Shown& shown : messages)
        all << shown.text;
    return all;
}

} // namespace orvalis::test
