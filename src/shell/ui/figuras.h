#pragma once
// The program's own pictures, drawn at run time in the suite's teal so that no image files
// have to travel with the program.
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace figuras {

// The suite's colours.
inline const QColor kTeal(0, 123, 123);        // banner and navigation bar background
inline const QColor kTealBorda(0, 127, 127);   // bar border, dialog headings (8355584)
inline const QColor kMoneyGreen(192, 220, 192);  // focus colour and wait window

QPixmap banner(const QSize& size);   // the banner picture beside the exit button
QIcon botaoSair();                   // exit button: normal and pressed states
QPixmap demonstrativos();            // picture of the "&Demonstrativos" button
QPixmap itemQuadro();                // small picture shared by the rows of the table list
QIcon ajuda();                       // help button
QIcon imprimir();                    // glyph of "&Imprimir"
QIcon sair();                        // glyph of "Sair"
QIcon iconePrograma();               // window icon of the program

}  // namespace figuras
