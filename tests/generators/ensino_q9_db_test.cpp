// Table 9 from a small journal, through the print run of its dialog: every source table runs,
// part A is split into its two columns, and a second print finds both columns full again.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "apoio_diario.h"
#include "diario_composto.h"
#include "generators/ensino_q9.h"
#include "generators/execucao_quadro.h"
#include "linhas_dataset.h"

namespace {

class Quadro9Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempYearDb& db = base.db();
        const QDate fev(2013, 2, 5);
        // Table 1: own taxes 400.00 (line 2), FPM 3000.00 (line 30).
        db.journal({.datae = fev, .balco = "621200000", .codre = "11120200", .credi = 400.00});
        db.journal({.datae = fev, .balco = "621200000", .codre = "17210102", .credi = 3000.00});
        // FUNDEB transfers (table 5, part A, row 1).
        db.journal({.datae = fev, .balco = "621200000", .codre = "17240100", .credi = 1234.56, .fongrupo = "02",
                    .vingrupo = "261", .vincodigo = "000"});
        // FUNDEF balance of earlier years (table 5.1, part A, row 1), and its teaching-staff
        // expense of the year (table 5.1, part B).
        db.journal({.datae = QDate(2013, 1, 10), .ie = 1, .balco = "892110100", .credi = 500.00, .vingrupo = "251",
                    .cdfuncao = "12"});
        expense("02", "251", "000", 100.00, 80.00, 60.00);
        // A FUNDEB expense on teaching staff (table 5, part C) and one of own resources in
        // fundamental education (table 6, part C).
        expense("02", "261", "000", 123.45, 100.00, 61.73);
        expense("01", "220", "000", 200.00, 170.00, 85.00);
        // Other linked resources (table 7).
        db.journal({.datae = fev, .balco = "621200000", .codre = "17610200", .credi = 100.00, .fongrupo = "05",
                    .vingrupo = "220", .vincodigo = "001"});
        expense("05", "220", "001", 40.00, 30.00, 20.00);
        db.closeAdmin();
        base.conecta();
    }

    void expense(const char* fonte, const char* vingrupo, const char* vincodigo, double empenhado,
                 double liquidado, double pago)
    {
        DiarioComposto(base).despesa("361", "3.1.90.11.00", fonte, vingrupo, 0, empenhado, liquidado, pago, vincodigo);
    }

    void imprime()
    {
        const QuadroRegistrado* q9 = ProcuraQuadro("9");
        ASSERT_NE(q9, nullptr);
        PreparaExibicao(*q9);
        ds::Dataset* datasets[] = {&a1, &a2, &b};
        AcompanhamentoImpressao acompanha;
        ASSERT_EQ(ExecutaImpressao(*q9, datasets, {QDate(2013, 1, 1), QDate(2013, 2, 28), 1}, acompanha),
                  ResultadoImpressao::Gerado);
    }

    BaseDiario base;
    ds::Dataset a1{"cdsQ9A1"}, a2{"cdsQ9A2"}, b{"cdsQ9B"};
};

const std::vector<std::string> kEsquerda{
    "1|400,00", "2|3.000,00", "3|3.400,00", "4|850,00", "5|",
    "10|1.234,56", "11|0,00", "12|1.234,56", "20|740,74", "21|1.172,83",
};
const std::vector<std::string> kDireita{
    "30|500,00", "31|0,00", "32|500,00", "40|300,00", "41|500,00",
    "50|100,00", "51|0,00", "52|100,00", "53|", "54|",
};

TEST_F(Quadro9Test, PartAFromItsSources)
{
    TEnsinoQ9::defineParametros({"2013", "'01.01.2013'", "'28.02.2013'", 1});
    TEnsinoQ9::GeraQuadroA(a1);
    std::vector<std::string> todas = kEsquerda;
    todas.insert(todas.end(), kDireita.begin(), kDireita.end());
    EXPECT_EQ(LinhasDataset(a1, {"SEQ", "VALOR"}), todas);
    EXPECT_EQ(a1.indexFieldNames(), "SEQ");
    EXPECT_EQ(TEnsinoQ9::TotalVinculados, 100.00);
    EXPECT_TRUE(QFileInfo::exists(base.db().dataFolder() + "QUORVELQ9.XML"));
}

TEST_F(Quadro9Test, BothColumnsOnEveryPrint)
{
    for (int impressao = 1; impressao <= 2; ++impressao) {
        SCOPED_TRACE(impressao);
        imprime();
        EXPECT_EQ(LinhasDataset(a1, {"SEQ", "VALOR"}), kEsquerda);
        EXPECT_EQ(LinhasDataset(a2, {"SEQ", "VALOR"}), kDireita);
        EXPECT_EQ(a1.rowCountAll(), 20);
        EXPECT_EQ(a2.rowCountAll(), 20);
        EXPECT_EQ(TEnsinoQ9::TotalVinculados, 100.00);

        // Own resources against table 6's tax receipts (3400.00), FUNDEB against its
        // transfers (1234.56), the FUNDEF rows are table 5.1's net applications against its
        // total (500.00), the other linkages against part A's 100.00.
        EXPECT_EQ(LinhasDataset(b, {"QUADRO", "ORDEM", "GRUPO", "TITULO", "EMPENHADO", "EMPENHADO_PER", "LIQUIDADO",
                                    "LIQUIDADO_PER", "PAGO", "PAGO_PER"}),
                  (std::vector<std::string>{
                      "2|1|Recursos Próprios - Ed. Básica|Recursos Próprios - Ed. Básica|200.00|5.88|170.00|5.00|85.00|"
                      "2.50",
                      "2|2|FUNDEB|Magistério|123.45|10.00|100.00|8.10|61.73|5.00",
                      "2|3|FUNDEB|Outras|0.00|0.00|0.00|0.00|0.00|0.00",
                      "2|3|FUNDEB|Total|123.45|10.00|100.00|8.10|61.73|5.00",
                      "2|4|FUNDEF EXERC.ANTERIORES|Magistério|100.00|20.00|80.00|16.00|60.00|12.00",
                      "2|5|FUNDEF EXERC.ANTERIORES|Total|100.00|20.00|80.00|16.00|60.00|12.00",
                      "2|6|OUTRAS VINCULAÇÕES|OUTRAS VINCULAÇÕES|40.00|40.00|30.00|30.00|20.00|20.00",
                  }));
        EXPECT_EQ(b.indexFieldNames(), "ORDEM");
    }
    EXPECT_TRUE(QFileInfo::exists(base.db().dataFolder() + "QUORVELQ9.XML"));
    EXPECT_TRUE(QFileInfo::exists(base.db().dataFolder() + "QUORVELQ9B.XML"));
}

}  // namespace
