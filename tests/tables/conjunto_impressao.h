#pragma once
// A table's dataset as the print run makes it (CriaDatasets, the fields its dialog declares),
// for report tests: rows are given value by value in the order of the columns the test names,
// and a column the generator's layout lacks stops the test, so a changed layout fails it.
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <stdexcept>

#include "dataset/dataset.h"
#include "generators/execucao_quadro.h"
#include "report/dataset_pipeline.h"

namespace fixture {

class ConjuntoImpressao {
public:
    ConjuntoImpressao(const char* quadro, int indice, const char* colunas)
        : colunas_(QString::fromUtf8(colunas).split(QLatin1Char(',')))
    {
        const QuadroRegistrado* registro = ProcuraQuadro(QString::fromUtf8(quadro));
        if (!registro)
            throw std::runtime_error(std::string("no print run for table ") + quadro);
        datasets_ = CriaDatasets(*registro);
        cds_ = datasets_.ponteiros.at(size_t(indice));
        for (const QString& c : colunas_)
            if (!cds_->findField(c))
                throw std::runtime_error("the print run's dataset has no field " + c.toStdString());
        if (!cds_->isActive())
            cds_->open();
        pipeline_ = std::make_unique<report::DatasetPipeline>(*cds_);
    }

    void addRow(std::initializer_list<QVariant> valores)
    {
        cds_->append();
        int i = 0;
        for (const QVariant& v : valores)
            cds_->fieldByName(colunas_.at(i++)).setValue(v);
        cds_->post();
    }

    ds::Dataset& dataset() { return *cds_; }
    operator report::Pipeline&() { return *pipeline_; }

private:
    QStringList colunas_;
    DatasetsDoQuadro datasets_;
    ds::Dataset* cds_ = nullptr;
    std::unique_ptr<report::DatasetPipeline> pipeline_;
};

}  // namespace fixture
