#include <gtest/gtest.h>

#include "platform/qt_printers.h"
#include "platform/message_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using platform::MessageService;
using platform::MsgIcon;

namespace {

struct Seen {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers the next box by `press` (or closes it with Esc when NoButton) and records what it showed.
void answerNextBox(Seen* seen, QMessageBox::StandardButton press)
{
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            answerNextBox(seen, press);
            return;
        }
        seen->text = box->text();
        seen->title = box->windowTitle();
        seen->icon = box->icon();
        seen->buttons = box->standardButtons();
        seen->defaultButton = box->standardButton(box->defaultButton());
        if (press == QMessageBox::NoButton)
            box->reject();
        else
            box->button(press)->click();
    });
}

}  // namespace

TEST(MessageBox, ShowsTextCaptionIconAndButtonsAndReturnsThePressedOne)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    const struct {
        MsgIcon icon;
        int buttons;
        QMessageBox::StandardButton press;
        QMessageBox::Icon shownIcon;
        QMessageBox::StandardButtons shownButtons;
        int answer;
        QMessageBox::StandardButton defaultButton;
    } cases[] = {
        {MsgIcon::Warning, platform::MsgOk, QMessageBox::Ok, QMessageBox::Warning, QMessageBox::Ok, platform::MsgOk,
         QMessageBox::Ok},
        {MsgIcon::Question, platform::MsgYes | platform::MsgNo, QMessageBox::No, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No, platform::MsgNo, QMessageBox::Yes},
        {MsgIcon::Critical, platform::MsgOk | platform::MsgCancel, QMessageBox::NoButton, QMessageBox::Critical,
         QMessageBox::Ok | QMessageBox::Cancel, platform::MsgCancel, QMessageBox::Ok},
        {MsgIcon::Information, platform::MsgOk, QMessageBox::Ok, QMessageBox::Information, QMessageBox::Ok,
         platform::MsgOk, QMessageBox::Ok},
        {MsgIcon::None, platform::MsgNo | platform::MsgCancel, QMessageBox::Cancel, QMessageBox::NoIcon,
         QMessageBox::No | QMessageBox::Cancel, platform::MsgCancel, QMessageBox::No},
    };
    for (const auto& c : cases) {
        Seen seen;
        answerNextBox(&seen, c.press);
        const int answer = MessageService::show("Primeira,\r\nsegunda\rterceira", "Título", c.icon, c.buttons);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(seen.text, "Primeira,\nsegunda\nterceira");
        EXPECT_EQ(seen.title, "Título");
        EXPECT_EQ(seen.icon, c.shownIcon);
        EXPECT_EQ(seen.buttons, c.shownButtons);
        EXPECT_EQ(seen.defaultButton, c.defaultButton);
    }
}
