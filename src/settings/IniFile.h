#pragma once
// Settings.ini with the semantics of the platform's private-profile files, so a file written on
// Windows reads and round-trips: section and key names compared without regard to letter case,
// the first occurrence wins, values trimmed of surrounding blanks, CRLF or LF alike, and a write
// keeps every other line, comment and the line order.

#include <QByteArray>
#include <QString>
#include <vector>

namespace orvalis {

class IniFile {
public:
    // Reads the file; a missing or unreadable file gives an empty one that can still be written.
    explicit IniFile(QString path);

    const QString& path() const { return path_; }
    bool exists() const { return existed_; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    bool hasKey(const QString& section, const QString& key) const;

    // Writes the value and saves the file at once. False when the file cannot be written;
    // errorString() then tells why and the value is kept in memory only.
    bool writeString(const QString& section, const QString& key, const QString& value);
    QString errorString() const { return error_; }

    // The file's bytes as they would be saved.
    QByteArray contents() const;

private:
    struct Line {
        QByteArray text; // without its line end
    };
    // Index of the first header line of the section, or -1.
    int findSection(const QString& section) const;
    // Index of the first line of the key within the section at `header`, or -1.
    int findKey(int header, const QString& key) const;
    // One past the last line that belongs to the section at `header`.
    int sectionEnd(int header) const;
    bool save();

    QString path_;
    bool existed_ = false;
    std::vector<Line> lines_;
    QByteArray eol_ = "\n";
    bool finalNewline_ = true;
    QString error_;
};

} // namespace orvalis
