#pragma once
// Fonts and small pictures of the wait window, the inquiry and the date input, drawn at run
// time so that no image files travel with the program.
#include <QFont>
#include <QIcon>
#include <QPixmap>

namespace desenhos {

QFont tahoma(int pixels, bool bold = false);

QPixmap fundoAguarde();  // background of the wait window, 400 x 105
QPixmap ampulheta();     // the wait window's small picture, 76 x 77
QIcon lupa();            // glyph of "Pesquisa"
QIcon calendario();      // drop-down button of a date input

}  // namespace desenhos
