/*
 * Reads the file once into a list of lines held without their line ends, noting whether it used
 * CRLF and whether its last line ended, so that contents() gives back the same bytes. Lookups scan
 * that list: findSection takes the first header whose name matches without regard to case,
 * sectionEnd stops at the next header, and findKey searches only between the two. writeString
 * either rewrites one line or inserts one, then saves the whole list through QSaveFile. The lines,
 * line end and final-newline flag are shared by every read and write.
 */
#include "IniFile.h"

#include <QFile>
#include <QSaveFile>

namespace orvalis {

namespace {

// The trimmed line must start with '[' and contain a ']'; text after the first ']' is ignored, so
// "[net] x" names "net", and "[net" is not a header.
bool isSectionHeader(const QByteArray& line, QByteArray* name = nullptr) {
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.startsWith('['))
        return false;
    const int close = trimmed.indexOf(']');
    if (close < 0)
        return false;
    if (name)
        *name = trimmed.mid(1, close - 1).trimmed();
    return true;
}

// Blank lines and ';' comments never hold a key. The split is at the first '=', so "a = b=c" gives
// key "a" and value "b=c", while "=x" has an empty key and is skipped.
bool keyOf(const QByteArray& line, QByteArray* key, QByteArray* value = nullptr) {
    const QByteArray trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(';'))
        return false;
    const int equals = line.indexOf('=');
    if (equals < 0)
        return false;
    *key = line.left(equals).trimmed();
    if (key->isEmpty())
        return false;
    if (value)
        *value = line.mid(equals + 1).trimmed();
    return true;
}

bool sameName(const QByteArray& raw, const QString& name) {
    return QString::fromUtf8(raw).compare(name.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    existed_ = true;
    const QByteArray data = file.readAll();
    if (data.isEmpty())
        return;
    // One CRLF anywhere decides the line end for the whole file, so a mixed file is saved with
    // CRLF on every line.
    eol_ = data.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    finalNewline_ = data.endsWith('\n');
    const QList<QByteArray> parts = data.split('\n');
    // Splitting "a\nb\n" gives "a", "b" and an empty last piece; that piece is not a line, so it
    // is dropped when the file ended with a line end.
    const qsizetype count = finalNewline_ ? parts.size() - 1 : parts.size();
    for (qsizetype i = 0; i < count; ++i) {
        QByteArray text = parts[i];
        if (text.endsWith('\r'))
            text.chop(1);
        lines_.push_back({text});
    }
}

int IniFile::findSection(const QString& section) const {
    QByteArray name;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (isSectionHeader(lines_[i].text, &name) && sameName(name, section))
            return int(i);
    return -1;
}

int IniFile::sectionEnd(int header) const {
    // Lines before the first header belong to no section and are never reached from a header; with
    // no later header the section runs to the end of the list.
    size_t i = size_t(header) + 1;
    while (i < lines_.size() && !isSectionHeader(lines_[i].text))
        ++i;
    return int(i);
}

int IniFile::findKey(int header, const QString& key) const {
    const int end = sectionEnd(header);
    QByteArray name;
    for (int i = header + 1; i < end; ++i)
        if (keyOf(lines_[size_t(i)].text, &name) && sameName(name, key))
            return i;
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    const int header = findSection(section);
    if (header < 0)
        return defaultValue;
    const int line = findKey(header, key);
    if (line < 0)
        return defaultValue;
    QByteArray name, value;
    keyOf(lines_[size_t(line)].text, &name, &value);
    return QString::fromUtf8(value);
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    const int header = findSection(section);
    return header >= 0 && findKey(header, key) >= 0;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    int header = findSection(section);
    if (header < 0) {
        // A missing section is appended as a header at the end of the file, and the key is then
        // added under it.
        lines_.push_back({'[' + section.toUtf8() + ']'});
        header = int(lines_.size()) - 1;
    }
    const int line = findKey(header, key);
    if (line >= 0) {
        // Keep the key as it is spelled in the file; only its value changes.
        QByteArray name;
        keyOf(lines_[size_t(line)].text, &name);
        lines_[size_t(line)].text = name + '=' + value.toUtf8();
    } else {
        // A new key goes behind the section's last non-blank line, as the platform puts it.
        int at = sectionEnd(header);
        // Trailing blanks stay between sections: with a header at 0, "a=1" at 1, a blank at 2 and
        // the next header at 3, sectionEnd gives 3, the blank moves it to 2, and the new key lands
        // at 2, right after "a=1".
        while (at - 1 > header && lines_[size_t(at - 1)].text.trimmed().isEmpty())
            --at;
        lines_.insert(lines_.begin() + at, {key.toUtf8() + '=' + value.toUtf8()});
    }
    return save();
}

QByteArray IniFile::contents() const {
    QByteArray data;
    for (size_t i = 0; i < lines_.size(); ++i) {
        data += lines_[i].text;
        // Every line but the last gets a line end; the last gets one only when finalNewline_ is
        // set.
        if (i + 1 < lines_.size() || finalNewline_)
            data += eol_;
    }
    return data;
}

bool IniFile::save() {
    // A file that ended without a line end gets one once something is added behind it.
    finalNewline_ = true;
    QSaveFile file(path_);
    // Where no temporary file can be made beside the target, QSaveFile writes the target directly
    // instead of failing.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents()) < 0 || !file.commit()) {
        // On failure lines_ keeps the change, so later reads in this process still see the new
        // value.
        error_ = file.errorString();
        return false;
    }
    existed_ = true;
    error_.clear();
    return true;
}

} // namespace orvalis
