// Table 3 on a small journal whose figures are worked out by hand.
#include <gtest/gtest.h>

#include "apoio_diario.h"
#include "generators/ensino_q3.h"
#include "generators/execucao_quadro.h"
#include "linhas_dataset.h"

namespace {

struct Lancamento {
    const char* balco;
    double debito, credito;
};

// One expense: commitment, liquidation and payment as the journal books them.
std::vector<Lancamento> despesa(double empenhado, double liquidado, double pago)
{
    return {{"622130100", 0, empenhado},
            {"622130100", liquidado, 0}, {"622130300", 0, liquidado},
            {"622130300", pago, 0}, {"622130400", 0, pago}};
}

class Quadro3Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempYearDb& db = base.db();
        db.tabsubfuncao("361", "Ensino Fundamental");
        db.tabsubfuncao("365", "Educação Infantil");
        db.tabsubfuncao("122", "Administração Geral");
        db.tabcatec("3.1.90.11.00", "Vencimentos e Vantagens Fixas");
        db.tabcatec("3.3.90.30.00", "Material de Consumo");
        db.tabcatec("3.3.90.39.00", "Outros Serviços de Terceiros - PJ");
        db.fongrupo("01", "TESOURO");
        db.desdis(10, "12", "365", "3.3.90.30.00");
        db.despes(500, std::nullopt, "3.3.90.39.00", "12.361.0001.2001");
    }

    // A journal row whose function, sub-function and category are its own.
    void lanca(const char* funcao, const char* sub, const char* catec, std::optional<QString> fonte,
               std::optional<QString> vingrupo, const std::vector<Lancamento>& ls, QDate data = QDate(2013, 2, 1))
    {
        for (const Lancamento& l : ls)
            base.db().journal({.datae = data, .balco = l.balco, .debit = l.debito, .credi = l.credito,
                               .fongrupo = fonte, .vingrupo = vingrupo, .vincodigo = vingrupo ? "000" : std::optional<QString>(),
                               .cdfuncao = funcao, .cdsubfuncao = sub, .cdcatec = catec});
    }

    void gera()
    {
        base.conecta();
        TEnsinoQ3::defineParametros({"2013", "'01.01.2013'", "'31.03.2013'", 1});
        TEnsinoQ3::GeraQuadro(cds);
    }

    BaseDiario base;
    ds::Dataset cds{"cdsQ3"};
};

const QStringList kCampos{"QUADRO", "SEQ", "FUNCAO", "SUBFUNCAO", "FONGRUPO", "VINGRUPO", "VINCODIGO", "CATEC",
                          "INICIAL", "ATUALIZADO", "EMPENHADO", "LIQUIDADO", "PAGO"};

TEST_F(Quadro3Test, StagesFallbackChainAndParts)
{
    // Codes on the journal row: every stage. The 52213 account is no appropriation; an entry of
    // April is after the period.
    lanca("12", "361", "3.1.90.11.00", "01", "220",
          {{"522110000", 1000.00, 0}, {"522120100", 200.00, 0}, {"522130000", 999.00, 0}});
    lanca("12", "361", "3.1.90.11.00", "01", "220", despesa(900.00, 700.00, 650.00));
    lanca("12", "361", "3.1.90.11.00", "01", "220", {{"522110000", 8.00, 0}}, QDate(2013, 4, 2));
    // Codes only on the allocation (DESDIS): function 12, sub-function 365, material.
    base.db().journal({.balco = "522110000", .debit = 300.00, .fongrupo = "02", .vingrupo = "220",
                       .vincodigo = "001", .fichaDes = 10});
    base.db().journal({.balco = "622130100", .credi = 120.00, .fongrupo = "02", .vingrupo = "220",
                       .vincodigo = "001", .fichaDes = 10});
    // Codes only on the commitment (DESPES): former programme 12.361, former category. An
    // expense without appropriation gets a row of its own.
    for (const Lancamento& l : despesa(80.00, 80.00, 0))
        base.db().journal({.balco = l.balco, .debit = l.debito, .credi = l.credito, .fongrupo = "05",
                           .vingrupo = "220", .vincodigo = "001", .pkemp = 500});
    // The expense stages want linkage group 2xx, the appropriations do not.
    lanca("12", "361", "3.1.90.11.00", "01", "110", {{"522110000", 50.00, 0}});
    lanca("12", "361", "3.1.90.11.00", "01", "110", despesa(30.00, 30.00, 30.00));
    // No linkage on the journal row: keyed and shown as 000.
    lanca("12", "365", "3.3.90.30.00", "02", std::nullopt, {{"522110000", 10.00, 0}});
    // Sub-function bounds of part 1, and another function.
    lanca("12", "368", "3.1.90.11.00", "01", "220", {{"522110000", 5.00, 0}});
    lanca("12", "360", "3.1.90.11.00", "01", "220", {{"522110000", 6.00, 0}});
    lanca("12", "369", "3.1.90.11.00", "01", "220", {{"522110000", 6.50, 0}});
    lanca("10", "361", "3.1.90.11.00", "01", "220", {{"522110000", 7.00, 0}});
    // Part 2: 122 and 306 of sources not beginning with 9; an empty source is left out too.
    lanca("12", "122", "3.1.90.11.00", "01", "220", {{"522110000", 400.00, 0}});
    lanca("12", "122", "3.1.90.11.00", "01", "220", despesa(100.00, 0, 0));
    lanca("12", "306", "3.3.90.30.00", "91", "220", {{"522110000", 60.00, 0}});
    lanca("12", "306", "3.3.90.30.00", "91", "220", despesa(60.00, 0, 0));
    lanca("12", "122", "3.1.90.11.00", std::nullopt, "220", {{"522110000", 70.00, 0}});
    gera();

    EXPECT_EQ(LinhasDataset(cds, kCampos), (std::vector<std::string>{
        "1|1|12|361|01|110|000|3.1.90.11.00|50.00|50.00|0.00|0.00|0.00",
        "1|1|12|361|01|220|000|3.1.90.11.00|1000.00|1200.00|900.00|700.00|650.00",
        "1|1|12|361|05|220|001|3.3.90.39.00|0.00|0.00|80.00|80.00|0.00",
        "1|1|12|365|02|000|000|3.3.90.30.00|10.00|10.00|0.00|0.00|0.00",
        "1|1|12|365|02|220|001|3.3.90.30.00|300.00|300.00|120.00|0.00|0.00",
        "1|1|12|368|01|220|000|3.1.90.11.00|5.00|5.00|0.00|0.00|0.00",
        "2|3|12|122|01|220|000|3.1.90.11.00|400.00|400.00|100.00|0.00|0.00",
    }));
    EXPECT_EQ(cds.indexFieldNames(), "QUADRO;FUNCAO;SUBFUNCAO;FONGRUPO;VINGRUPO;VINCODIGO;CATEC");

    // Names of the sub-function and category follow the chosen codes; captions by part.
    ASSERT_TRUE(cds.locate("QUADRO;SUBFUNCAO;FONGRUPO", {1, "361", "05"}));
    EXPECT_EQ(cds.fieldByName("FUNCAONOME").asString().toStdString(), "Ensino Fundamental");
    EXPECT_EQ(cds.fieldByName("NOME").asString().toStdString(), "Outros Serviços de Terceiros - PJ");
    EXPECT_EQ(cds.fieldByName("TITULO").asString().toStdString(), "FUNÇÃO: 12 - EDUCAÇÃO / SUBFUNÇÕES TÍPICAS DE EDUCAÇÃO");
    ASSERT_TRUE(cds.locate("QUADRO;SUBFUNCAO;VINGRUPO", {1, "365", "220"}));
    EXPECT_EQ(cds.fieldByName("FUNCAONOME").asString().toStdString(), "Educação Infantil");
    EXPECT_EQ(cds.fieldByName("NOME").asString().toStdString(), "Material de Consumo");
    ASSERT_TRUE(cds.locate("QUADRO", {2}));
    EXPECT_EQ(cds.fieldByName("TITULO").asString().toStdString(), "FUNÇÃO: 12 - EDUCAÇÃO / SUBFUNÇÕES ATÍPICAS DE EDUCAÇÃO");
    EXPECT_EQ(cds.fieldByName("FUNCAONOME").asString().toStdString(), "Administração Geral");
}

TEST_F(Quadro3Test, NoEducationEntries)
{
    lanca("10", "361", "3.1.90.11.00", "01", "220", {{"522110000", 7.00, 0}});
    gera();
    EXPECT_TRUE(cds.isActive());
    EXPECT_EQ(cds.recordCount(), 0);
    EXPECT_EQ(cds.fieldCount(), 18);
    EXPECT_EQ(cds.indexFieldNames(), "QUADRO;FUNCAO;SUBFUNCAO;FONGRUPO;VINGRUPO;VINCODIGO;CATEC");
}

class Acompanha : public AcompanhamentoImpressao {
public:
    void mostraAguarde() override { eventos << "mostra"; }
    void liberaAguarde() override { eventos << "libera"; }
    void recusaPeriodo(const QString&, DataRecusada) override { eventos << "recusa"; }
    QStringList eventos;
};

// A function or sub-function code that is not a number: Firebird refuses its comparison with
// a number. The error names the statement and keeps Firebird's reason; the wait window goes.
class Quadro3Recusa : public Quadro3Test {
protected:
    void recusa(const char* funcao, const char* sub, const char* valor)
    {
        base.db().exec("ALTER TABLE CONDIA_TCE DROP CONSTRAINT CK_CONDIA_TCE_CDFUNCAO");
        base.db().exec("ALTER TABLE CONDIA_TCE DROP CONSTRAINT CK_CONDIA_TCE_CDSUBFUNCAO");
        lanca("12", "361", "3.1.90.11.00", "01", "220", {{"522110000", 10.00, 0}});
        lanca(funcao, sub, "3.1.90.11.00", "01", "220", {{"522110000", 1.00, 0}});
        base.conecta();

        const QuadroRegistrado* q3 = ProcuraQuadro("3");
        ASSERT_NE(q3, nullptr);
        PreparaExibicao(*q3);
        ds::Dataset* datasets[] = {&cds};
        Acompanha acompanha;
        try {
            ExecutaImpressao(*q3, datasets, {QDate(2013, 1, 1), QDate(2013, 2, 28), 1}, acompanha);
            FAIL() << "no error";
        } catch (const fbdriver::DbError& e) {
            const std::string m = e.message().toStdString();
            EXPECT_NE(m.find("conversion error from string \"" + std::string(valor) + "\""), std::string::npos) << m;
            EXPECT_NE(m.find("Instrução recusada (parte 1, linha 1, coluna INICIAL):\r"
                             "SELECT COALESCE(P.CDFUNCAO,"),
                      std::string::npos)
                << m;
            EXPECT_NE(m.find("WHERE (P.BALCO LIKE '5221100%')   AND (P.DATAE <= '28.02.2013')"), std::string::npos);
        }
        EXPECT_EQ(acompanha.eventos, QStringList({"mostra", "libera"}));
    }
};

TEST_F(Quadro3Recusa, FunctionCodeThatIsNotANumber) { recusa("AB", "361", "AB"); }
TEST_F(Quadro3Recusa, SubFunctionCodeThatIsNotANumber) { recusa("12", "3A1", "3A1"); }

}  // namespace
