#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform {

enum class MsgIcon { None, Information, Warning, Critical, Question };

enum MsgButton : int {
    MsgOk = 0x1,
    MsgCancel = 0x2,
    MsgYes = 0x4,
    MsgNo = 0x8,
};

struct Message {
    QString text;
    QString caption;
    MsgIcon icon = MsgIcon::None;
    int buttons = MsgOk;
    int defaultButton = MsgOk;  // the one Enter presses: one of `buttons`
};

// Every message box of the program goes through here. The program shows a real box
// (a bare carriage return in the text is a line break); tests install a recorder.
class MessageService {
public:
    using Handler = std::function<int(const Message&)>;

    // Shows the message and returns the button pressed (one of MsgButton). Enter presses
    // `defaultButton`, or the first button offered when it is 0 or not among them.
    static int show(const QString& text, const QString& caption, MsgIcon icon = MsgIcon::None,
                    int buttons = MsgOk, int defaultButton = 0);
    // Replaces the handler; an empty handler restores the default (a QMessageBox when a
    // QApplication exists, else the text on stderr and the default button's answer). Returns
    // the previous handler.
    static Handler setHandler(Handler handler);
};

// Records every message while alive and answers each with `answer`
// (or the first button offered when answer is 0).
class MessageRecorder {
public:
    explicit MessageRecorder(int answer = 0);
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    const std::vector<Message>& messages() const { return messages_; }
    QStringList texts() const;
    void clear() { messages_.clear(); }
    void setAnswer(int answer) { answer_ = answer; }

private:
    std::vector<Message> messages_;
    int answer_;
    MessageService::Handler previous_;
};

}  // namespace platform
