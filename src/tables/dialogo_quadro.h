#pragma once
// The one dialog design that all ten tables share: the quarter or a period, the unit, and
// "&Imprimir", which checks the period against the journal, runs the table's generators behind
// the wait window and starts the table's report. What differs from table to table comes from
// the table's description (tables/quadros.h).
#include <QDate>
#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "tables/quadros.h"

namespace ds { class Dataset; }
struct QuadroRegistrado;
class DateEdit;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QGroupBox;

class TFrmQuadro : public QDialog {
    Q_OBJECT
public:
    explicit TFrmQuadro(tables::DescricaoQuadro descricao, QWidget* parent = nullptr);
    ~TFrmQuadro() override;

    // The dialog's datasets, in the order the table's generators take them ("cdsQ1"...).
    ds::Dataset& dataset(int i) const { return *datasets_.at(size_t(i)); }
    ds::Dataset* datasetPorNome(const QString& nome) const;
    int quantidadeDatasets() const { return int(datasets_.size()); }

    const QString& Exercicio() const { return exercicio_; }
    tables::ReportFrame& Relatorio() const { return *relatorio_; }
    const tables::DescricaoQuadro& descricao() const { return descricao_; }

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

    tables::DescricaoQuadro descricao_;
    const QuadroRegistrado* quadro_ = nullptr;
    std::vector<std::unique_ptr<ds::Dataset>> datasets_;
    std::unique_ptr<tables::ReportFrame> relatorio_;
    QString exercicio_;
    bool trimestreMudou_ = false;  // the quarter changed in this turn of the event loop
};
