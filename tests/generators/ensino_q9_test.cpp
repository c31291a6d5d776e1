// Table 9's blocks on small source datasets built by hand: which row each line reads, the
// shares, the sums, and TotalVinculados between the parts.
#include <gtest/gtest.h>

#include <QVariant>

#include "generators/ensino_q9.h"
#include "linhas_dataset.h"

namespace {

// A source dataset: the named fields (Integer for the keys, Float for the rest), then rows of
// values; an invalid QVariant stays Null.
std::unique_ptr<ds::Dataset> fonte(const QStringList& campos, const std::vector<QVariantList>& linhas)
{
    auto cds = std::make_unique<ds::Dataset>();
    for (const QString& c : campos)
        cds->addFieldDef(c, c == "SEQ" || c == "ORDEM" ? ds::FieldType::Integer : ds::FieldType::Float);
    cds->createDataset();
    for (const QVariantList& l : linhas) {
        cds->append();
        for (qsizetype i = 0; i < l.size(); ++i)
            cds->field(int(i)).setValue(l[i]);
        cds->post();
    }
    return cds;
}

const QVariant N;

class Quadro9Partes : public ::testing::Test {
protected:
    void SetUp() override
    {
        PreparaDataset(a, TEnsinoQ9::LayoutQuadro9A);
        PreparaDataset(b, TEnsinoQ9::LayoutQuadro9B);
    }
    void TearDown() override { TEnsinoQ9::TotalVinculados = 0; }

    ds::Dataset a, b;
};

TEST_F(Quadro9Partes, PartAReadsTheFirstPassingRow)
{
    // Table 1: line 2 twice (the first counts), no line 30, line 50 twice; line 4 takes 25 %
    // of the row that line 3 read, rounded as Arredonda rounds 2.50499... (the binary 2.505).
    auto q1 = fonte({"SEQ", "ACUMULADO"}, {{1, 5.00}, {2, 100.00}, {2, 999.00}, {50, 10.02}, {50, 400.00}});
    // Table 5 part A: an empty collection reads 0; 60 % and 95 % of 1000.01.
    auto q5a = fonte({"ORDEM", "VALOR1", "VALOR2"}, {{2, 7.00, N}, {1, 3.00, 1000.01}, {1, 0.0, 1.00}});
    auto q51a = fonte({"ORDEM", "VALOR"}, {{1, 10.00}, {2, 0.05}, {3, 10.05}});
    auto q7 = fonte({"SEQ", "ARRECADADO", "SALDO_ANT"}, {{1, 100.10, 0.0}, {1, 0.20, 50.00}, {1, N, 1234.56}});
    TEnsinoQ9::LinhasImpostos(a, *q1);
    TEnsinoQ9::LinhasFundeb(a, *q5a);
    TEnsinoQ9::LinhasFundef(a, *q51a);
    TEnsinoQ9::LinhasVinculados(a, *q7);

    EXPECT_EQ(LinhasDataset(a, {"QUADRO", "SEQ", "GRUPO", "TITULO", "VALOR"}), (std::vector<std::string>{
        "0|1|RECEITAS DE IMPOSTOS|Impostos Próprios|100,00",
        "0|2|RECEITAS DE IMPOSTOS|Transferências Constitucionais|0,00",
        "0|3|RECEITAS DE IMPOSTOS|Total da Receita de Impostos|10,02",
        "0|4|CONSTITUIÇÃO FEDERAL|Aplicação mímima de 25% das Receitas de|2,50",
        "0|5|CONSTITUIÇÃO FEDERAL|Impostos, conforme atigo 212|",
        "0|10|FUNDEB|Transferências do Exercício|1.000,01",
        "0|11|FUNDEB|Aplicações Financeiras|0,00",
        "0|12|FUNDEB|Total do FUNDEB|1.000,01",
        "0|20|LEI Nº 11.494, DE 20/06/07|Magistério - art.22 - mínimo 60%|600,01",
        "0|21|LEI Nº 11.494, DE 20/06/07|Aplicação total - art.21, §2º - mínima de 95%|950,01",
        "0|30|FUNDEF|Saldo de Exer.Anteriores|10,00",
        "0|31|FUNDEF|Aplicações Financeiras|0,05",
        "0|32|FUNDEF|Total do FUNDEF|10,05",
        "0|40|LEI Nº 9424, de 24/12/96|Magistério - mínimo de 60%|6,03",
        "0|41|LEI Nº 9424, de 24/12/96|Total - 100% dos recursos|10,05",
        "0|50|RECURSOS VINCULADOS|Recebidos no Exercício|100,30",
        "0|51|RECURSOS VINCULADOS|Saldo de Exer.Anteriores|1.284,56",
        "0|52|RECURSOS VINCULADOS|Total de Rec.Vinculados|1.384,86",
        "0|53|RECURSOS VINCULADOS|APLICAÇÃO TOTAL DE 100% Eventual saldo não aplicado|",
        "0|54|RECURSOS VINCULADOS|deverá ser aplicado no exercício seguinte|",
    }));
    EXPECT_DOUBLE_EQ(TEnsinoQ9::TotalVinculados, 1384.86);
    a.first();
    for (int i = 0; i < 4; ++i)
        a.next();
    EXPECT_TRUE(a.fieldByName("VALOR").isNull());
}

// The FUNDEB total is the two collections added in binary, and its 95 % is taken of that sum:
// 11948.46 + 310.64 gives 11646.14, where the exact 12259.10 would give 11646.15.
TEST_F(Quadro9Partes, TheFundebSharesOfTheTotalAsAddedUp)
{
    auto q5a = fonte({"ORDEM", "VALOR2"}, {{1, 11948.46}, {2, 310.64}});
    TEnsinoQ9::LinhasFundeb(a, *q5a);
    EXPECT_EQ(LinhasDataset(a, {"SEQ", "VALOR"}), (std::vector<std::string>{
        "10|11.948,46", "11|310,64", "12|12.259,10", "20|7.355,46", "21|11.646,14"}));
}

// Line 4 follows line 3's row: without a line 50 both are zero, whatever else table 1 holds.
TEST_F(Quadro9Partes, EmptySourcesReadZero)
{
    auto q1 = fonte({"SEQ", "ACUMULADO"}, {{2, 100.00}, {30, 40.00}});
    auto q5a = fonte({"ORDEM", "VALOR2"}, {});
    auto q51a = fonte({"ORDEM", "VALOR"}, {});
    auto q7 = fonte({"SEQ", "ARRECADADO", "SALDO_ANT"}, {});
    TEnsinoQ9::TotalVinculados = 99;
    TEnsinoQ9::LinhasImpostos(a, *q1);
    TEnsinoQ9::LinhasFundeb(a, *q5a);
    TEnsinoQ9::LinhasFundef(a, *q51a);
    TEnsinoQ9::LinhasVinculados(a, *q7);
    EXPECT_EQ(LinhasDataset(a, {"SEQ", "VALOR"}), (std::vector<std::string>{
        "1|100,00", "2|40,00", "3|0,00", "4|0,00", "5|", "10|0,00", "11|0,00", "12|0,00", "20|0,00", "21|0,00",
        "30|0,00", "31|0,00", "32|0,00", "40|0,00", "41|0,00", "50|0,00", "51|0,00", "52|0,00", "53|", "54|",
    }));
    EXPECT_EQ(TEnsinoQ9::TotalVinculados, 0);
}

const QStringList kSeis{"ORDEM", "EMPENHADO", "EMPENHADO_PER", "LIQUIDADO", "LIQUIDADO_PER", "PAGO", "PAGO_PER"};
const QStringList kCamposB{"QUADRO", "ORDEM", "GRUPO", "TITULO", "EMPENHADO", "EMPENHADO_PER", "LIQUIDADO",
                           "LIQUIDADO_PER", "PAGO", "PAGO_PER"};

std::unique_ptr<ds::Dataset> quadro7(double empenhado, double liquidado, double pago)
{
    return fonte({"SEQ", "EMPENHADO", "LIQUIDADO", "PAGO"},
                 {{1, empenhado, liquidado, pago}, {1, 0.01, N, 0.0}});
}

TEST_F(Quadro9Partes, PartBFromTheSourcesRows)
{
    // Table 6 part C: the three net rows add up, percentages included (rounded, then summed).
    auto q6c = fonte(kSeis, {{10, 999.00, 99.0, 999.00, 99.0, 999.00, 99.0},
                             {30, 100.00, 33.33, 90.00, 30.00, 80.00, N},
                             {31, 200.00, 33.33, 180.00, 30.00, 160.00, 20.00},
                             {32, 0.05, 33.34, 0.0, 0.0, 0.0, 0.01}});
    // Table 5 part C: the first row of each number; an empty percentage reads 0.00.
    auto q5c = fonte(kSeis, {{30, 300.00, 60.00, 250.00, 50.00, 200.00, N},
                             {31, 180.00, 36.00, 150.00, 30.00, 120.00, 24.00},
                             {31, 1.00, 1.00, 1.00, 1.00, 1.00, 1.00},
                             {32, 120.00, 24.00, 100.00, 20.00, 80.00, 16.00}});
    // Table 5.1 part B: the net rows of the FUNDEF money.
    auto q51b = fonte(kSeis, {{2, 9.0, 9.0, 9.0, 9.0, 9.0, 9.0},
                              {30, 50.00, 50.00, 40.00, 40.00, 30.00, 30.00},
                              {31, 20.00, 20.00, 10.00, 10.00, 5.00, 5.00}});
    TEnsinoQ9::TotalVinculados = 300.00;
    auto q7 = quadro7(100.00, 50.00, 0.99);
    TEnsinoQ9::LinhaRecursosProprios(b, *q6c);
    TEnsinoQ9::LinhasFundebAplicado(b, *q5c);
    TEnsinoQ9::LinhasFundefAplicado(b, *q51b);
    TEnsinoQ9::LinhaOutrasVinculacoes(b, *q7);
    b.setIndexFieldNames("ORDEM");

    // Outras and Total share ORDEM 3 and keep the order in which they came.
    EXPECT_EQ(LinhasDataset(b, kCamposB), (std::vector<std::string>{
        "2|1|Recursos Próprios - Ed. Básica|Recursos Próprios - Ed. Básica|300.05|100.00|270.00|60.00|240.00|20.01",
        "2|2|FUNDEB|Magistério|180.00|36.00|150.00|30.00|120.00|24.00",
        "2|3|FUNDEB|Outras|120.00|24.00|100.00|20.00|80.00|16.00",
        "2|3|FUNDEB|Total|300.00|60.00|250.00|50.00|200.00|0.00",
        "2|4|FUNDEF EXERC.ANTERIORES|Magistério|20.00|20.00|10.00|10.00|5.00|5.00",
        "2|5|FUNDEF EXERC.ANTERIORES|Total|50.00|50.00|40.00|40.00|30.00|30.00",
        // 100.01 / 300 = 33.336..%, 50.00 / 300 = 16.666..%, 0.99 / 300 = 0.33%
        "2|6|OUTRAS VINCULAÇÕES|OUTRAS VINCULAÇÕES|100.01|33.34|50.00|16.67|0.99|0.33",
    }));
}

// Only the last row leaves its percentages empty, when part A found no linked resources; a
// source without the row reads zero.
TEST_F(Quadro9Partes, PartBWithoutLinkedResources)
{
    auto vazio = fonte(kSeis, {});
    TEnsinoQ9::TotalVinculados = 0;
    auto q7 = quadro7(10.00, 5.00, 2.50);
    TEnsinoQ9::LinhaRecursosProprios(b, *vazio);
    TEnsinoQ9::LinhasFundebAplicado(b, *vazio);
    TEnsinoQ9::LinhasFundefAplicado(b, *vazio);
    TEnsinoQ9::LinhaOutrasVinculacoes(b, *q7);
    EXPECT_EQ(LinhasDataset(b, {"ORDEM", "EMPENHADO", "EMPENHADO_PER", "LIQUIDADO", "LIQUIDADO_PER", "PAGO",
                                "PAGO_PER"}),
              (std::vector<std::string>{
                  "1|0.00|0.00|0.00|0.00|0.00|0.00", "2|0.00|0.00|0.00|0.00|0.00|0.00",
                  "3|0.00|0.00|0.00|0.00|0.00|0.00", "3|0.00|0.00|0.00|0.00|0.00|0.00",
                  "4|0.00|0.00|0.00|0.00|0.00|0.00", "5|0.00|0.00|0.00|0.00|0.00|0.00",
                  "6|10.01||5.00||2.50|",
              }));
}

}  // namespace
