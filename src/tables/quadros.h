#pragma once
// What the program knows of each of the ten tables, in one description per table: its row in
// the table list, its dialog, its report and the particulars of its report's frame. The list,
// the dialogs, the print run and dump-table all read these; each table's file fills its own.
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "tables/report_frame.h"

namespace ds {
class Dataset;
}

namespace tables {

// What a table's dialog is besides the template.
struct DescricaoDialogo {
    enum class Borda {
        Fixa,                    // fixed single border without border icons
        Redimensionavel,         // sizeable, system menu, minimize and maximize
        RedimensionavelComAjuda  // the same with the help icon
    };
    QString nome;             // the dialog's name, "FrmQuadro1"
    QString caption;          // "QUADRO 1"
    QStringList cabecalho;    // the heading, one to three lines
    Borda borda = Borda::Fixa;
    QSize tamanho{343, 252};  // client area; a table whose heading needs more room is wider
};

struct DescricaoQuadro {
    QString id;  // the table in the print-run registry: "1" ... "9", "5.1"
    // The row of the table list (the texts stand as the suite has them).
    QString numero;         // "Nº"
    QString quadro;         // "QUADRO"
    QString demonstrativo;  // "DEMONSTRATIVO"
    DescricaoDialogo dialogo;
    FrameLayout frame;
    // The report (frame and body) over the entity record, the logo and the table's datasets in
    // the order of the print-run registry; `conjuntos` is how many of them it reads.
    using CriaRelatorio = std::unique_ptr<ReportFrame> (*)(ds::Dataset& cliente, ds::Dataset& logo,
                                                           const std::vector<ds::Dataset*>& datasets);
    CriaRelatorio criaRelatorio = nullptr;
    int conjuntos = 1;

    // criaRelatorio, refusing fewer datasets than the report reads.
    std::unique_ptr<ReportFrame> relatorio(ds::Dataset& cliente, ds::Dataset& logo,
                                           const std::vector<ds::Dataset*>& datasets) const;
};

// The ten tables in the order of the table list.
const std::vector<DescricaoQuadro>& Quadros();
// The table `id` ("1" ... "9", "5.1"); an unknown one is an error.
const DescricaoQuadro& DescricaoDoQuadro(const QString& id);
// The frame particulars of table `id`, for its report's constructor.
const FrameLayout& FrameDoQuadro(const char* id);

// The report of a table over one dataset, and over its three parts (A, B, C).
template <class Relatorio>
std::unique_ptr<ReportFrame> relatorioUnico(ds::Dataset& cliente, ds::Dataset& logo,
                                            const std::vector<ds::Dataset*>& d)
{
    return std::make_unique<Relatorio>(cliente, logo, *d[0]);
}
template <class Relatorio>
std::unique_ptr<ReportFrame> relatorioPartes(ds::Dataset& cliente, ds::Dataset& logo,
                                             const std::vector<ds::Dataset*>& d)
{
    return std::make_unique<Relatorio>(cliente, logo, *d[0], *d[1], *d[2]);
}

// Each table's description, defined in its own file.
DescricaoQuadro DescricaoQuadro1();
DescricaoQuadro DescricaoQuadro2();
DescricaoQuadro DescricaoQuadro3();
DescricaoQuadro DescricaoQuadro4();
DescricaoQuadro DescricaoQuadro5();
DescricaoQuadro DescricaoQuadro51();
DescricaoQuadro DescricaoQuadro6();
DescricaoQuadro DescricaoQuadro7();
DescricaoQuadro DescricaoQuadro8();
DescricaoQuadro DescricaoQuadro9();

}  // namespace tables
