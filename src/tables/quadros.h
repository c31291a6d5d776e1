#pragma once
// The ten tables as the table list shows them, and the dialog of each, by row position.
#include <QString>
#include <array>

class QDialog;
class QWidget;

struct LinhaQuadro {
    const char* numero;         // "Nº"
    const char* quadro;         // "QUADRO" (the texts stand as the suite has them)
    const char* demonstrativo;  // "DEMONSTRATIVO"
    const char* nomeDialogo;    // the dialog's name, e.g. "FrmQuadro1"
    const char* caption;        // the dialog's caption, e.g. "QUADRO 5.1"
};

inline constexpr std::array<LinhaQuadro, 10> kLinhasQuadros{{
    {"01", "QUADRO 1", "RECEITAS DE IMPOSTOS", "FrmQuadro1", "QUADRO 1"},
    {"02", "QUADRO 2", "RECEITAS VINCULADAS", "FrmQuadro2", "QUADRO 2"},
    {"03", "QUADRO 3", "DESPESAS ORÇAMENTÁRIAS", "FrmQuadro3", "QUADRO 3"},
    {"04", "QUADRO 4", "MOVIMENTAÇÃO FINANCEIRA DA EDUCAÇÃO", "FrmQuadro4", "QUADRO 4"},
    {"05", "QUADRO 5", "APLICAÇÕES COM RECURSOS DO FUNDEB", "FrmQuadro5", "QUADRO 5"},
    {"06", "QUADRO 5.1", "DESPESAS COM RECURSOS DO FUNDEF", "FrmQuadro51", "QUADRO 5.1"},
    {"07", "QUAQRO 6", "APLICAÇÕES COM RECURSOS PRÓPRIOS", "FrmQuadro6", "QUADRO 6"},
    {"08", "QUADRO 7", "APLICAÇÕES COM RECURSOS VINCULADOS", "FrmQuadro7", "QUADRO 7"},
    {"09", "QUADRO 8", "CÁLCULO ESTIMADO DO REPASSE DECENDIAL", "FrmQuadro8", "QUADRO 8"},
    {"10", "QUADRO 9", "RESUMO DA APLICAÇÃO EM EDUCAÇÃO", "FrmQuadro9", "QUADRO 9"},
}};

// Creates the dialog of the table in row `linha` (0 to 9), owned by nobody, named after
// kLinhasQuadros[linha].nomeDialogo; nullptr for a table whose dialog this build lacks.
QDialog* criaDialogoQuadro(int linha);
