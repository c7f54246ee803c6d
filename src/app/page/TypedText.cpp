#include "TypedText.h"

#include <QLineEdit>
#include <QValidator>

namespace orvalis {

namespace {

// Filters the part of the new text that the user's change inserted: the characters between the
// prefix and the suffix it shares with the text before the change. Text set by code leaves the
// edit unmodified (Qt validates it too) and passes whole.
class InsertedTextFilter final : public QValidator {
public:
    InsertedTextFilter(QLineEdit* edit, std::function<bool(QChar)> allowed)
        : QValidator(edit), edit_(edit), allowed_(std::move(allowed)), before_(edit->text()) {
        // The edit already holds the new text when it asks; the text before it is kept here.
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
    }

    State validate(QString& input, int& pos) const override {
        if (!edit_->isModified())
            return Acceptable;
        const QString& before = before_;
        qsizetype prefix = 0;
        while (prefix < input.size() && prefix < before.size() && input[prefix] == before[prefix])
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < input.size() - prefix && suffix < before.size() - prefix &&
               input[input.size() - 1 - suffix] == before[before.size() - 1 - suffix])
            ++suffix;
        QString kept = input.left(prefix);
        for (qsizetype i = prefix; i < input.size() - suffix; ++i) {
            if (allowed_(input[i]))
                kept += input[i];
            else if (i < pos)
                --pos;
        }
        kept += input.right(suffix);
        input = kept;
        return Acceptable;
    }

private:
    QLineEdit* edit_;
    std::function<bool(QChar)> allowed_;
    QString before_;
};

} // namespace

void acceptOnly(QLineEdit* edit, std::function<bool(QChar)> allowed) {
    edit->setValidator(new InsertedTextFilter(edit, std::move(allowed)));
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAscii(QChar c) {
    return c.unicode() < 128;
}

} // namespace orvalis
