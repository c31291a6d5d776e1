#pragma once
#include <QString>
#include <stdexcept>

namespace platform {

// The program's error type: carries the message the user is shown, as it stands.
// Header-only so that the driver library, loaded at run time, throws the same type.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

}  // namespace platform
