#pragma once
// The VELM channel page opened from the main page's Options button against the simulator, and
// its controls found by objectName.

#include "../velm/VelmPageFixture.h"

#include "app/page/Controls.h"
#include "modules/velm/ChannelUnit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace orvalis::test {

class ChannelPage : public VelmPageFixture {
protected:
    // Connects module `number` on the main page and opens the channel page from Options.
    void openChannels(const char* busText, int number = 0, Line line = Line::Tcp, const char* language = "ENG") {
        open(busText, line, language);
        ASSERT_FALSE(HasFatalFailure());
        connectModule(number);
        showChannels();
    }
    // Options on the main page, with the bus log cleared.
    void showChannels() {
        clearLog();
        press("ChannelSettingsButton");
        channels = forms().ChannelForm;
        ASSERT_EQ(dialogs.opened.back(), channels);
    }
    template <class Widget> Widget* control(const QString& name) {
        auto* found = channels->findChild<Widget*>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    QLineEdit* edit(const QString& name) { return control<QLineEdit>(name); }
    void click(const QString& name) { control<QAbstractButton>(name)->click(); }
    bool checked(const char* radio) { return control<QRadioButton>(QString::fromLatin1(radio))->isChecked(); }
    bool visible(const char* name) { return control<QWidget>(QString::fromLatin1(name))->isVisibleTo(channels); }
    // Channels 1 … 9 whose name edit is enabled, as "1234".
    std::string enabledNames() {
        std::string list;
        for (int k = 1; k <= 9; ++k)
            if (edit(numbered("Name", k, "Edit"))->isEnabled())
                list += char('0' + k);
        return list;
    }
    std::vector<Bytes> requestsOf(uint8_t command) {
        std::vector<Bytes> found;
        for (const Bytes& frame : requests())
            if (frame.size() > 1 && frame[1] == command)
                found.push_back(frame);
        return found;
    }
    // An edit's text that a Save refuses with one message, sending nothing.
    struct Refusal {
        const char* edit;
        const char* text;
        const char* message;
    };
    // Each refusal on its own: `read` first restores what the module holds in every edit.
    void expectRefused(const char* read, const char* save, std::initializer_list<Refusal> refusals) {
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(r.edit);
            click(QString::fromLatin1(read));
            edit(QString::fromLatin1(r.edit))->setText(QString::fromUtf8(r.text));
            dialogs.messages.clear();
            clearLog();
            click(QString::fromLatin1(save));
            EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(r.message)});
            EXPECT_TRUE(requests().empty());
        }
    }
    QString nameLabel(int k) { return page->NameLabel[size_t(k - 1)]->text(); }

    TChannelForm* channels = nullptr;
};

} // namespace orvalis::test
