#pragma once
#include <QString>
#include <QtGlobal>

// Rounds to `decimals` decimals the way every stored amount is rounded: the value's decimal
// text to 18 significant digits, then halves away from zero (0.125 -> 0.13, 2.675 -> 2.67).
double Arredonda(double value, int decimals);

// The last day (28..31) of `month` in `year`. Throws platform::AppError outside the calendar.
quint16 UltimoDiaMes(quint16 month, quint16 year);

// The digits "0".."9" of `text`, in order.
QString SoNumeros(const QString& text);

// The program's four-number file version, such as "1.0.0.1".
QString VersaoExe();

// Opens the help file next to the program at `topic` (such as "::/zolv8.htm"), or tells the
// user why it cannot.
void AbreAjuda(const QString& topic);
