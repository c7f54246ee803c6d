#include "SaveConfirmation.h"

#include <QLineEdit>

namespace orvalis {

namespace {

// Lives as a child of its edit and forgets the written value at the first change of the text,
// whether the user typed or a read filled the edit.
class WrittenValue : public QObject {
public:
    explicit WrittenValue(QLineEdit* edit) : QObject(edit) {
        setObjectName(QStringLiteral("orvalisWrittenValue"));
        connect(edit, &QLineEdit::textChanged, this, [this] { value_.reset(); });
    }
    static WrittenValue* of(const QLineEdit* edit) {
        return edit->findChild<WrittenValue*>(QStringLiteral("orvalisWrittenValue"), Qt::FindDirectChildrenOnly);
    }
    void remember(const QString& value) { value_ = value; }
    const std::optional<QString>& value() const { return value_; }

private:
    std::optional<QString> value_;
};

} // namespace

void showSaveConfirmation(QLineEdit* edit, const QString& written, const QString& confirmation) {
    WrittenValue* memory = WrittenValue::of(edit);
    if (!memory)
        memory = new WrittenValue(edit);
    edit->setText(confirmation);
    memory->remember(written);
}

QString valueToSave(const QLineEdit* edit) {
    const WrittenValue* memory = WrittenValue::of(edit);
    return memory && memory->value() ? *memory->value() : edit->text();
}

} // namespace orvalis
