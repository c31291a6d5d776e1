#pragma once
#include <QString>
#include <exception>

// The program's default error box: an error that ends an action is shown as a critical
// message box with its text, the application's title as caption. `consequencia`, when given,
// follows the text after a blank line: what the failure leaves behind.
void mostraErro(const std::exception& error, const QString& consequencia = QString());
