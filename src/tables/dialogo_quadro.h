#pragma once
// The one dialog design that all ten tables share: the quarter or a period, the unit, and
// "&Imprimir", which checks the period against the journal, runs the table's generators behind
// the wait window and starts the table's report. Each table adds a small file with its
// particulars (DescricaoDialogo and its report).
#include <QDate>
#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace ds { class Dataset; }
namespace tables { class ReportFrame; }
struct QuadroRegistrado;
class DateEdit;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QGroupBox;

// What a table's dialog is besides the template.
struct DescricaoDialogo {
    enum class Borda {
        Fixa,                    // fixed single border without border icons
        Redimensionavel,         // sizeable, system menu, minimize and maximize
        RedimensionavelComAjuda  // the same with the help icon
    };
    QString id;              // the table in the print-run registry: "1" ... "9", "5.1"
    QString nome;            // the dialog's name, "FrmQuadro1"
    QString caption;         // "QUADRO 1"
    QStringList cabecalho;   // the heading, one to three lines
    Borda borda = Borda::Fixa;
    QSize tamanho{343, 252};  // client area; a table whose heading needs more room is wider
    // Builds the table's report (frame and body) over the dialog's datasets, in the order of
    // the print-run registry, and the data module's entity record and logo.
    std::function<std::unique_ptr<tables::ReportFrame>(const std::vector<ds::Dataset*>&)> criaRelatorio;
};

class TFrmQuadro : public QDialog {
    Q_OBJECT
public:
    explicit TFrmQuadro(DescricaoDialogo descricao, QWidget* parent = nullptr);
    ~TFrmQuadro() override;

    // The dialog's datasets, in the order the table's generators take them ("cdsQ1"...).
    ds::Dataset& dataset(int i) const { return *datasets_.at(size_t(i)); }
    ds::Dataset* datasetPorNome(const QString& nome) const;
    int quantidadeDatasets() const { return int(datasets_.size()); }

    const QString& Exercicio() const { return exercicio_; }
    tables::ReportFrame& Relatorio() const { return *relatorio_; }
    const DescricaoDialogo& descricao() const { return descricao_; }

    // Where "&Imprimir" sends the report: the screen preview unless replaced (tests capture it).
    using Destino = std::function<void(tables::ReportFrame&)>;
    static void setDestinoRelatorio(Destino destino);

    QLabel* Label1 = nullptr;
    QComboBox* cbMesRef = nullptr;
    DateEdit* evDataIni = nullptr;
    DateEdit* evDataFim = nullptr;
    QGroupBox* grUnid = nullptr;
    QRadioButton* grUnidR1 = nullptr;     // "R$1", item 0
    QRadioButton* grUnidR1000 = nullptr;  // "R$1000", item 1
    QPushButton* BtnImprimir = nullptr;
    QPushButton* btncancel = nullptr;

    int DivisorUnidade() const;  // 1 for item 0, 1000 otherwise

public slots:
    void cbMesRefChange();
    void BtnImprimirClick();
    void btncancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void RelatorioBeforePrint();
    void montaJanela();

    DescricaoDialogo descricao_;
    const QuadroRegistrado* quadro_ = nullptr;
    std::vector<std::unique_ptr<ds::Dataset>> datasets_;
    std::unique_ptr<tables::ReportFrame> relatorio_;
    QString exercicio_;
    bool trimestreMudou_ = false;  // the quarter changed in this turn of the event loop
};
