#include <gtest/gtest.h>

#include "platform/qt_printers.h"
#include "platform/message_service.h"

using platform::MessageRecorder;
using platform::MessageService;
using platform::MsgIcon;

TEST(MessageRecorder, RecordsEveryMessageAndAnswers)
{
    MessageRecorder recorder;
    EXPECT_EQ(MessageService::show("a\rb", "Cap", MsgIcon::Warning), platform::MsgOk);
    EXPECT_EQ(MessageService::show("q", "Cap", MsgIcon::Question, platform::MsgYes | platform::MsgNo),
              platform::MsgYes);
    recorder.setAnswer(platform::MsgNo);
    EXPECT_EQ(MessageService::show("q2", "", MsgIcon::Question, platform::MsgYes | platform::MsgNo),
              platform::MsgNo);
    ASSERT_EQ(recorder.messages().size(), 3u);
    EXPECT_EQ(recorder.messages()[0].text, "a\rb");  // recorded as the program wrote it
    EXPECT_EQ(recorder.messages()[0].caption, "Cap");
    EXPECT_EQ(recorder.messages()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(recorder.messages()[1].buttons, platform::MsgYes | platform::MsgNo);
    EXPECT_EQ(recorder.texts(), QStringList({"a\rb", "q", "q2"}));
}

TEST(MessageRecorder, NestedRecordersRestoreThePreviousHandler)
{
    MessageRecorder outer;
    {
        MessageRecorder inner(platform::MsgCancel);
        EXPECT_EQ(MessageService::show("inner", "", MsgIcon::None, platform::MsgOk | platform::MsgCancel),
                  platform::MsgCancel);
        EXPECT_EQ(inner.texts(), QStringList{"inner"});
    }
    MessageService::show("outer", "");
    EXPECT_EQ(outer.texts(), QStringList{"outer"});
}

TEST(MessageService, WithoutAnApplicationPrintsAndAnswersTheFirstButton)
{
    const struct {
        int buttons;
        int answer;
    } cases[] = {
        {platform::MsgOk, platform::MsgOk},
        {platform::MsgOk | platform::MsgCancel, platform::MsgOk},
        {platform::MsgYes | platform::MsgNo, platform::MsgYes},
        {platform::MsgYes | platform::MsgNo | platform::MsgCancel, platform::MsgYes},
        {platform::MsgNo | platform::MsgCancel, platform::MsgNo},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        const int answer = MessageService::show("linha 1\rlinha 2", "Aviso", MsgIcon::Warning, c.buttons);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, c.answer) << c.buttons;
        EXPECT_NE(printed.find("Aviso"), std::string::npos);
        EXPECT_NE(printed.find("linha 1\nlinha 2"), std::string::npos) << printed;
    }
}
