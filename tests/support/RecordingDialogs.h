#pragma once
// Stands in for every message box, question, file dialog and modal page during a test: keeps
// what the user would have seen and gives the answers the test scripted. A question nobody
// scripted fails the test instead of blocking it.

#include "app/Dialogs.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace orvalis::test {

class RecordingDialogs : public Dialogs {
public:
    struct Shown {
        QString text;
        Icon icon;
        QString caption;
    };

    RecordingDialogs() { setDialogs(this); }
    ~RecordingDialogs() override { setDialogs(nullptr); }

    void message(const QString& text, Icon icon, const QString& caption) override;
    bool question(const QString& text, const QString& caption) override;
    QString openFile(const QString& caption, const QString& directory, const QString& filter) override;
    int showModal(QDialog* dialog) override;
    // Takes the next file of chooseNextFile, like openFile.
    QString saveFile(const QString& caption, const QString& path, const QString& filter) override;

    void answerNextQuestion(bool yes) { answers_.push_back(yes); }
    void chooseNextFile(const QString& path) { files_.push_back(path); }

    std::vector<Shown> messages;
    QStringList questions;
    std::vector<QDialog*> opened;
    // What the last file dialog was asked for.
    QString lastFileDirectory;
    QString lastFileFilter;

    QStringList texts() const;

private:
    std::deque<bool> answers_;
    std::deque<QString> files_;
};

} // namespace orvalis::test
