#pragma once
#include <exception>

// The program's default error box: an error that ends an action is shown as a critical
// message box with its text, the application's title as caption.
void mostraErro(const std::exception& error);
