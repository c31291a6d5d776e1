#pragma once
// One dataset of a table as its print run makes it, for report tests: created by CriaDatasets
// (the fields the dialog declares), then given the layout the registry states for its
// generator, as the generator's own PreparaDataset does. Rows are given value by value in the
// order of the columns the test names; a column the layout lacks stops the test, so a changed
// layout fails it.
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "dataset/dataset.h"
#include "generators/dataset_quadro.h"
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
        PreparaDataset(*cds_, registro->layouts.at(size_t(indice)));
        for (const QString& c : colunas_)
            if (!cds_->findField(c))
                throw std::runtime_error("the print run's dataset has no field " + c.toStdString());
        pipeline_ = std::make_unique<report::DatasetPipeline>(*cds_);
    }

    void addRow(std::initializer_list<QVariant> valores)
    {
        addRow(std::span<const QVariant>(valores.begin(), valores.size()));
    }
    void addRow(std::span<const QVariant> valores)
    {
        if (valores.size() != size_t(colunas_.size()))
            throw std::runtime_error("a row of " + std::to_string(valores.size()) + " values for "
                                     + std::to_string(colunas_.size()) + " columns");
        cds_->append();
        int i = 0;
        for (const QVariant& v : valores)
            cds_->fieldByName(colunas_.at(i++)).setValue(v);
        cds_->post();
    }

    ds::Dataset& dataset() { return *cds_; }
    report::Pipeline& pipeline() { return *pipeline_; }
    operator report::Pipeline&() { return *pipeline_; }

private:
    QStringList colunas_;
    DatasetsDoQuadro datasets_;
    ds::Dataset* cds_ = nullptr;
    std::unique_ptr<report::DatasetPipeline> pipeline_;
};

}  // namespace fixture
