#pragma once
// The program block: the start-up steps in their order, then the message loop.
#include <QStringList>

// The message shown when the database driver library is not beside the program.
QString MensagemDriverAusente();

// Runs start-up with the launch arguments (position 0 the program itself) on the existing
// application object. A failed check shows its message, requests the end of the application
// and the program ends without entering normal work. Returns the process exit code.
// A termination signal (SIGTERM, SIGINT) makes the database client cut the connection; the
// program then ends at once with kCodigoEncerradoPorSinal, without showing or writing anything.
int ExecutaPrograma(const QStringList& argumentos);

inline constexpr int kCodigoEncerradoPorSinal = 128 + 15;  // as for SIGTERM
