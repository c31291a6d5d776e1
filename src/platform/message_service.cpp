/*
 * Sends every message box through one replaceable handler. show() first settles the default
 * button, then copies the handler under a mutex and calls it outside the lock. When no handler is
 * set, it shows a Qt box, or writes a line to stderr. setHandler swaps the handler and returns the
 * old one; MessageRecorder keeps that old handler and puts it back on destruction, so recorders
 * nest when destroyed in reverse order. Button values are bit flags, mapped to Qt standard buttons
 * through one table.
 */
#include "platform/message_service.h"

#include <QApplication>
#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>

#include <bit>
#include <cstdio>

namespace platform {

namespace {

QMutex& handlerMutex()
{
    static QMutex mutex;
    return mutex;
}

MessageService::Handler& currentHandler()
{
    static MessageService::Handler handler;
    return handler;
}

// Picks the first flag offered, in the order Ok, Yes, No, Cancel; e.g. MsgNo|MsgCancel gives
// MsgNo, and an empty mask gives MsgOk.
int firstButton(int buttons)
{
    for (int b : {MsgOk, MsgYes, MsgNo, MsgCancel}) {  // the order the box shows them
        if (buttons & b)
            return b;
    }
    return MsgOk;
}

// The suite writes bare carriage returns as line breaks.
QString normalizeBreaks(const QString& text)
{
    QString out = text;
    // CRLF pairs go first, so each becomes one break rather than two after the bare-CR pass.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QMessageBox::Icon boxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonPair {
    int ours;
    QMessageBox::StandardButton theirs;
};
constexpr ButtonPair kButtons[] = {{MsgOk, QMessageBox::Ok}, {MsgYes, QMessageBox::Yes},
                                   {MsgNo, QMessageBox::No}, {MsgCancel, QMessageBox::Cancel}};

int showBox(const Message& message)
{
    QMessageBox box(boxIcon(message.icon), message.caption, normalizeBreaks(message.text));
    box.setTextFormat(Qt::PlainText);
    // A zero mask still shows Ok, so the box always has a button to close it.
    const int buttons = message.buttons ? message.buttons : int(MsgOk);
    QMessageBox::StandardButtons standard;
    for (const ButtonPair& p : kButtons) {
        if (buttons & p.ours)
            standard |= p.theirs;
    }
    box.setStandardButtons(standard);
    for (const ButtonPair& p : kButtons) {
        if (p.ours == message.defaultButton)
            box.setDefaultButton(p.theirs);
    }
    const int pressed = box.exec();
    for (const ButtonPair& p : kButtons) {
        if (pressed == p.theirs)
            return p.ours;
    }
    // Closed without a button (Esc, the window's close box): Cancel or No when offered.
    if (buttons & MsgCancel)
        return MsgCancel;
    if (buttons & MsgNo)
        return MsgNo;
    return firstButton(buttons);
}

int defaultHandler(const Message& message)
{
    // Only a QApplication can show widgets. Without one, the message goes to stderr and the answer
    // is the default button, which show() has already made an offered one.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return showBox(message);
    const QByteArray caption = message.caption.toUtf8();
    const QByteArray text = normalizeBreaks(message.text).toUtf8();
    std::fprintf(stderr, "%s: %s\n", caption.constData(), text.constData());
    std::fflush(stderr);
    return message.defaultButton;
}

}  // namespace

int MessageService::show(const QString& text, const QString& caption, MsgIcon icon, int buttons,
                         int defaultButton)
{
    // The default must be exactly one flag among those offered; 0, MsgYes|MsgNo, or MsgCancel with
    // only MsgOk offered all fall back to firstButton(buttons).
    const bool offered = std::has_single_bit(unsigned(defaultButton)) && (defaultButton & buttons);
    Message message{text, caption, icon, buttons, offered ? defaultButton : firstButton(buttons)};
    Handler handler;
    {
        // The handler is copied under the lock and run after release, so a handler may call show()
        // or setHandler() without deadlocking on this non-recursive mutex.
        QMutexLocker lock(&handlerMutex());
        handler = currentHandler();
    }
    return handler ? handler(message) : defaultHandler(message);
}

MessageService::Handler MessageService::setHandler(Handler handler)
{
    QMutexLocker lock(&handlerMutex());
    Handler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

MessageRecorder::MessageRecorder(int answer)
    : answer_(answer)
{
    // The lambda captures this and reads answer_ at each call, so setAnswer affects later
    // messages; the destructor must run before the recorder's storage goes.
    previous_ = MessageService::setHandler([this](const Message& message) {
        messages_.push_back(message);
        return answer_ ? answer_ : firstButton(message.buttons);
    });
}

MessageRecorder::~MessageRecorder()
{
    MessageService::setHandler(std::move(previous_));
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const Message& m : messages_)
        out << m.text;
    return out;
}

}  // namespace platform
