#pragma once
// What the table-dialog tests share: a year database, the data module on it once the journal
// is in, the open dialog, and the reports it printed, captured as laid-out pages.
#include <gtest/gtest.h>

#include <QDate>
#include <QRadioButton>
#include <functional>
#include <memory>
#include <vector>

#include "report/engine.h"
#include "report/page_model.h"
#include "shell/core/base_dados.h"
#include "shell/ui/date_edit.h"
#include "support/temp_year_db.h"
#include "tables/dialogo_quadro.h"
#include "tables/lista_quadros.h"
#include "tables/report_frame.h"

class DialogosQuadros : public ::testing::Test {
protected:
    void SetUp() override
    {
        VersaoPlanilha = QStringLiteral(" - Planilha - Versão 05.08.2013)");
        TFrmQuadro::setDestinoRelatorio(
            [this](tables::ReportFrame& r) { documentos.push_back(report::layout(r.relatorio())); });
    }
    void TearDown() override
    {
        dialogo.reset();
        TFrmQuadro::setDestinoRelatorio({});
        dm = nullptr;
        modulo.reset();
    }
    void conecta(const std::function<void(TempYearDb&)>& diario)
    {
        diario(db);
        modulo = std::make_unique<Tdm>();
        dm = modulo.get();
    }
    TFrmQuadro& abre(int linha)
    {
        dialogo.reset(static_cast<TFrmQuadro*>(criaDialogoQuadro(linha)));
        dialogo->show();
        return *dialogo;
    }
    // From `inicio` to `fim`, in R$1 or R$1000.
    static void imprime(TFrmQuadro& d, bool mil = false, const QDate& fim = QDate(2013, 2, 28),
                        const QDate& inicio = QDate(2013, 1, 1))
    {
        d.evDataIni->setDate(inicio);
        d.evDataFim->setDate(fim);
        (mil ? d.grUnidR1000 : d.grUnidR1)->setChecked(true);
        d.BtnImprimirClick();
    }
    void imprime(bool mil = false) { imprime(*dialogo, mil); }

    TempYearDb db;
    std::unique_ptr<Tdm> modulo;
    std::unique_ptr<TFrmQuadro> dialogo;
    std::vector<report::Document> documentos;
};
