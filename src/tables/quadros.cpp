#include "tables/quadros.h"

#include "platform/app_error.h"

namespace tables {

const std::vector<DescricaoQuadro>& Quadros()
{
    static const std::vector<DescricaoQuadro> quadros{
        DescricaoQuadro1(), DescricaoQuadro2(),  DescricaoQuadro3(), DescricaoQuadro4(), DescricaoQuadro5(),
        DescricaoQuadro51(), DescricaoQuadro6(), DescricaoQuadro7(), DescricaoQuadro8(), DescricaoQuadro9(),
    };
    return quadros;
}

const DescricaoQuadro& DescricaoDoQuadro(const QString& id)
{
    for (const DescricaoQuadro& q : Quadros())
        if (q.id == id)
            return q;
    throw platform::AppError(QStringLiteral("Quadro desconhecido: %1").arg(id));
}

const FrameLayout& FrameDoQuadro(const char* id)
{
    return DescricaoDoQuadro(QString::fromLatin1(id)).frame;
}

std::unique_ptr<ReportFrame> DescricaoQuadro::relatorio(ds::Dataset& cliente, ds::Dataset& logo,
                                                        const std::vector<ds::Dataset*>& datasets) const
{
    if (datasets.size() < size_t(conjuntos))
        throw platform::AppError(
            QStringLiteral("O relatório do quadro %1 precisa de %2 conjunto(s) de dados.").arg(id).arg(conjuntos));
    return criaRelatorio(cliente, logo, datasets);
}

}  // namespace tables
