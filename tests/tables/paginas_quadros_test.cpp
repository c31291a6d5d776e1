// Every table printed through its dialog on a sample year: no page shows one line twice in a
// row (a group header that broke the page used to stand twice at the top of the next one).
#include <gtest/gtest.h>

#include <QFile>
#include <QRadioButton>

#include "platform/message_service.h"
#include "report/engine.h"
#include "report/page_model.h"
#include "report/qstring_printer.h"
#include "report/repeated_lines.h"
#include "shell/core/base_dados.h"
#include "shell/ui/date_edit.h"
#include "support/temp_year_db.h"
#include "tables/dialogo_quadro.h"
#include "tables/lista_quadros.h"
#include "tables/quadros.h"
#include "tables/report_frame.h"
#include "yeardb/sample_db.h"

namespace {

// Replaces the test's empty year database by a sample year of `size` journal entries.
void anoDeExemplo(TempYearDb& db, qint64 size, quint64 seed)
{
    db.closeAdmin();
    ASSERT_TRUE(QFile::remove(db.dbPath()));
    yeardb::SampleOptions options;
    options.size = size;
    options.seed = seed;
    yeardb::makeSampleDatabase(db.dbPath(), options);
}

// The reports of the ten tables for the period, as "&Imprimir" of each dialog sends them.
std::vector<std::pair<QString, report::Document>> imprimeTodos(const QDate& inicio, const QDate& fim)
{
    std::vector<std::pair<QString, report::Document>> documentos;
    QString atual;
    TFrmQuadro::setDestinoRelatorio(
        [&](tables::ReportFrame& r) { documentos.emplace_back(atual, report::layout(r.relatorio())); });
    for (int linha = 0; linha < int(tables::Quadros().size()); ++linha) {
        atual = tables::Quadros()[size_t(linha)].dialogo.caption;
        std::unique_ptr<TFrmQuadro> d(static_cast<TFrmQuadro*>(criaDialogoQuadro(linha)));
        d->show();
        d->evDataIni->setDate(inicio);
        d->evDataFim->setDate(fim);
        d->grUnidR1->setChecked(true);
        platform::MessageRecorder mensagens;
        d->BtnImprimirClick();
        EXPECT_TRUE(mensagens.messages().empty()) << atual.toStdString() << ": "
                                                  << mensagens.texts().join("|").toStdString();
    }
    TFrmQuadro::setDestinoRelatorio({});
    return documentos;
}

TEST(PaginasQuadros, NoTableOfASampleYearPrintsALineTwiceInARow)
{
    const struct {
        qint64 tamanho;
        quint64 semente;
        QDate inicio, fim;
    } casos[] = {
        {20000, 1, QDate(2013, 1, 1), QDate(2013, 12, 31)},
        {6000, 3, QDate(2013, 4, 1), QDate(2013, 6, 30)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 entries, seed %2, until %3")
                         .arg(c.tamanho)
                         .arg(c.semente)
                         .arg(c.fim.toString(Qt::ISODate))
                         .toStdString());
        TempYearDb db;
        anoDeExemplo(db, c.tamanho, c.semente);
        auto modulo = std::make_unique<Tdm>();
        dm = modulo.get();
        const auto documentos = imprimeTodos(c.inicio, c.fim);
        dm = nullptr;
        modulo.reset();
        ASSERT_EQ(documentos.size(), tables::Quadros().size());
        int paginas = 0;
        for (const auto& [quadro, doc] : documentos) {
            paginas += doc.pageCount();
            EXPECT_EQ(report::repeatedLines(doc), QStringList()) << quadro.toStdString();
        }
        // Tables that run onto more pages than one: where a header can meet the foot of a page.
        EXPECT_GT(paginas, int(tables::Quadros().size()));
    }
}

}  // namespace
