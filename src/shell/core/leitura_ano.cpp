#include "shell/core/leitura_ano.h"

#include <QElapsedTimer>

#include "platform/app_error.h"
#include "shell/core/base_dados.h"

namespace {
EstatisticaLeitura g_ultima;
}

LeituraDoAno::LeituraDoAno() : base_(dm->conexao())
{
    if (dm->leitura())
        throw platform::AppError(QStringLiteral("Já há uma impressão em andamento."));
    fbdriver::TransactionOptions opcoes;
    opcoes.isolation = fbdriver::TransactionOptions::Isolation::Snapshot;
    opcoes.readOnly = true;
    base_.startTransaction(opcoes);
    dm->defineLeitura(this);
}

LeituraDoAno::~LeituraDoAno()
{
    if (dm && dm->leitura() == this)
        dm->defineLeitura(nullptr);
    g_ultima = estatistica_;
    try {
        // It read only: committing ends it as cheaply as anything, and a lost connection
        // has nothing left to end.
        if (base_.isOpen() && base_.inTransaction())
            base_.commit();
    } catch (const platform::AppError&) {
    }
}

EstatisticaLeitura LeituraDoAno::ultima()
{
    return g_ultima;
}

fbdriver::ResultSet LeituraDoAno::query(const QString& sql, const std::vector<fbdriver::Value>& params)
{
    ++estatistica_.pedidas;
    if (params.empty()) {
        const auto guardado = guardados_.find(sql);
        if (guardado != guardados_.end())
            return guardado->second;
    }
    QElapsedTimer relogio;
    relogio.start();
    fbdriver::ResultSet resultado = base_.query(sql, params);
    estatistica_.nsNoBanco += relogio.nsecsElapsed();
    ++estatistica_.distintas;
    if (params.empty())
        guardados_.emplace(sql, resultado);
    return resultado;
}

qint64 LeituraDoAno::execute(const QString& sql, const std::vector<fbdriver::Value>& params)
{
    // Nothing is written during a print run; a write would also be refused by the read-only
    // transaction, with a less helpful text.
    Q_UNUSED(sql);
    Q_UNUSED(params);
    throw platform::AppError(QStringLiteral("Uma impressão não altera a base de dados."));
}

bool LeituraDoAno::isOpen() const
{
    return base_.isOpen();
}
