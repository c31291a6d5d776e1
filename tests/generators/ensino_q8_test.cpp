// Table 8 on small journals: the revenue of table 1, the transfers, the texts and the verdict.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "apoio_diario.h"
#include "generators/ensino_q8.h"
#include "linhas_dataset.h"
#include "platform/app_error.h"

namespace {

const char* const kAtendeu = "REPASSE ATENDEU O INDICE DE 25%";
const char* const kNaoAtendeu = "REPASSE NÃO ATENDEU O INDICE DE 25%";

std::vector<std::string> linhas(const char* r, const char* t, const char* p, const char* veredito)
{
    return {std::string("0|1|Valor da Receita Arrecadada|") + r, std::string("0|2|VALOR DOS REPASSES|") + t,
            std::string("0|3|PERCENTUAL DE REPASSE|") + p, std::string("0|3|") + veredito + "|"};
}

class Diario8 {
public:
    Diario8()
    {
        base.db().descon({.conta = "0001", .banco = "001", .fongrupo = "01", .vingrupo = "220", .vincodigo = "001"});
        base.db().descon({.conta = "0002", .banco = "001", .fongrupo = "01", .vingrupo = "110", .vincodigo = "000"});
    }

    // Revenue collected on IPTU: table 1's line 4, and with it the total of line 50.
    void receita(double valor) { base.lanca(QDate(2013, 1, 10), "621200000", "11120200", 0, valor); }

    // A debit on a bank account of source group 01 under the journal row's linkage group.
    void repasse(double valor, const char* balco = "111110200", const char* vingrupo = "220", int ie = 4,
                 const char* fonte = "01", const char* conta = "9999", QDate data = QDate(2013, 2, 10))
    {
        base.db().journal({.datae = data, .ie = ie, .ug = 1, .balco = balco, .debit = valor, .fongrupo = fonte,
                           .vingrupo = vingrupo, .vincodigo = "001", .conta = conta});
    }

    std::vector<std::string> gera(qint32 divisor = 1)
    {
        base.conecta();
        TEnsinoQ8::defineParametros({"2013", "'01.01.2013'", "'31.03.2013'", divisor});
        TEnsinoQ8::GeraQuadro(cds);
        return LinhasDataset(cds, {"QUADRO", "SEQ", "TITULO", "VALOR"});
    }

    BaseDiario base;
    ds::Dataset cds{"cdsQ8"};
};

// The verdict reads the rounded percentage; a zero base shows zero and misses the index.
TEST(Quadro8, PercentageAndVerdict)
{
    const struct {
        double receita, repasse;
        qint32 divisor;
        std::vector<std::string> esperado;
    } casos[] = {
        {400.00, 100.00, 1, linhas("400,00", "100,00", "25,00 %", kAtendeu)},
        {400.00, 99.96, 1, linhas("400,00", "99,96", "24,99 %", kNaoAtendeu)},
        // 24.995 rounds to 25.00, which meets the index.
        {400.00, 99.98, 1, linhas("400,00", "99,98", "25,00 %", kAtendeu)},
        {0, 100.00, 1, linhas("0,00", "100,00", "0,00 %", kNaoAtendeu)},
        {400.00, 0, 1, linhas("400,00", "0,00", "0,00 %", kNaoAtendeu)},
        {0, 0, 1, linhas("0,00", "0,00", "0,00 %", kNaoAtendeu)},
        {1234567.89, 400000.00, 1, linhas("1.234.567,89", "400.000,00", "32,40 %", kAtendeu)},
        {1234567.89, 308642.00, 1000, linhas("1.234,57", "308,64", "25,00 %", kAtendeu)},
        {1234567.89, 4.99, 1000, linhas("1.234,57", "0,00", "0,00 %", kNaoAtendeu)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.receita << " / " << c.repasse << " / " << c.divisor);
        Diario8 d;
        if (c.receita != 0)
            d.receita(c.receita);
        if (c.repasse != 0)
            d.repasse(c.repasse);
        EXPECT_EQ(d.gera(c.divisor), c.esperado);
        // No index: the rows stay in the order they were appended.
        EXPECT_EQ(d.cds.indexFieldNames(), "");
        d.cds.first();
        for (int i = 0; i < 3; ++i)
            d.cds.next();
        EXPECT_TRUE(d.cds.fieldByName("VALOR").isNull());
    }
}

// Which debits are transfers: banks 1111102 and 1111106, movements of kinds 4 to 32 up to the
// end date, own resources, an education linkage group from the register first.
TEST(Quadro8, WhichDebitsCount)
{
    Diario8 d;
    d.receita(1000.00);
    d.repasse(100.00);                                          // counts
    d.repasse(20.00, "111110600");                              // counts
    d.repasse(1.00, "111110100");                               // cash: no
    d.repasse(2.00, "111110200", "220", 3);                     // brought forward: no
    d.repasse(4.00, "111110200", "220", 33);                    // kind 33: no
    d.repasse(8.00, "111110200", "220", 32);                    // kind 32: counts
    d.repasse(16.00, "111110200", "220", 4, "02");              // other source: no
    d.repasse(32.00, "111110200", "110", 4, "01", "0001");      // register says 220: counts
    d.repasse(64.00, "111110200", "220", 4, "01", "0002");      // register says 110: no
    d.repasse(128.00, "111110200", "110");                      // no register, own group 110: no
    d.repasse(256.00, "111110200", "220", 4, "01", "9999", QDate(2013, 4, 1));  // after the end: no
    d.base.db().journal({.datae = QDate(2013, 2, 10), .ug = 1, .balco = "111110200", .credi = 512.00,
                         .fongrupo = "01", .vingrupo = "220", .vincodigo = "001", .conta = "9999"});  // credit: no
    EXPECT_EQ(d.gera(), linhas("1.000,00", "160,00", "16,00 %", kNaoAtendeu));
}

TEST(Quadro8, SnapshotHoldsTheFieldsOnly)
{
    Diario8 d;
    d.receita(10.00);
    d.gera();
    ds::Dataset lido;
    lido.loadFromFile(d.base.db().dataFolder() + "QUORVELQ8.XML");
    EXPECT_EQ(lido.fieldNames(), QStringList({"QUADRO", "SEQ", "TITULO", "VALOR"}));
    EXPECT_EQ(lido.rowCountAll(), 0);
}

TEST(Quadro8, SnapshotThatCannotBeWrittenStopsTheRun)
{
    Diario8 d;
    d.receita(10.00);
    ASSERT_TRUE(QDir().mkpath(d.base.db().dataFolder() + "QUORVELQ8.XML"));
    EXPECT_THROW(d.gera(), platform::AppError);
    EXPECT_EQ(d.cds.rowCountAll(), 0);
}

}  // namespace
