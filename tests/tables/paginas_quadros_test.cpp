// Every table printed through its dialog on a sample year: no page shows one line twice in a
// row (a group header that broke the page used to stand twice at the top of the next one).
#include <gtest/gtest.h>

#include <QFile>
#include <string>

#include "dialogos_fixture.h"
#include "platform/message_service.h"
#include "report/repeated_lines.h"
#include "tables/quadros.h"
#include "yeardb/sample_db.h"

namespace {

struct AnoDeExemplo {
    qint64 tamanho;
    quint64 semente;
    QDate inicio, fim;
};

class PaginasQuadros : public DialogosQuadros, public ::testing::WithParamInterface<AnoDeExemplo> {};

TEST_P(PaginasQuadros, NoTableOfASampleYearPrintsALineTwiceInARow)
{
    const AnoDeExemplo& c = GetParam();
    // The test's empty year database gives way to a sample year.
    conecta([&c](TempYearDb& db) {
        db.closeAdmin();
        ASSERT_TRUE(QFile::remove(db.dbPath()));
        yeardb::SampleOptions options;
        options.size = c.tamanho;
        options.seed = c.semente;
        yeardb::makeSampleDatabase(db.dbPath(), options);
    });
    const auto& quadros = tables::Quadros();
    for (int linha = 0; linha < int(quadros.size()); ++linha) {
        platform::MessageRecorder mensagens;
        imprime(abre(linha), false, c.fim, c.inicio);
        EXPECT_TRUE(mensagens.messages().empty()) << quadros[size_t(linha)].dialogo.caption.toStdString() << ": "
                                                  << mensagens.texts().join("|").toStdString();
    }
    ASSERT_EQ(documentos.size(), quadros.size());
    int paginas = 0;
    for (size_t i = 0; i < documentos.size(); ++i) {
        paginas += documentos[i].pageCount();
        EXPECT_EQ(report::repeatedLines(documentos[i]), QStringList()) << quadros[i].dialogo.caption.toStdString();
    }
    // Tables that run onto more pages than one: where a header can meet the foot of a page.
    EXPECT_GT(paginas, int(quadros.size()));
}

INSTANTIATE_TEST_SUITE_P(Amostras, PaginasQuadros,
                         ::testing::Values(AnoDeExemplo{20000, 1, QDate(2013, 1, 1), QDate(2013, 12, 31)},
                                           AnoDeExemplo{6000, 3, QDate(2013, 4, 1), QDate(2013, 6, 30)}),
                         [](const ::testing::TestParamInfo<AnoDeExemplo>& i) {
                             return "lancamentos" + std::to_string(i.param.tamanho) + "_semente"
                                    + std::to_string(i.param.semente);
                         });

}  // namespace
