/*
 * Fills the empty bank-account key of journal entries from the bank-account register, with the
 * diary lock lifted for the work and restored afterwards. ACERTA_CONTAS_BANCARIA first requires a
 * declared primary key on CADCLI. It then opens a TransacaoDaCorrecao, whose destructor rolls back
 * anything not committed and closes the entity dataset. DesativaTravaDiario reads the entity
 * record again and clears its lock date. The register is walked row by row, ContaXmlDaConta
 * deriving the audit number and digit that select the entries to update. RestauraTravaDiario
 * writes the saved date back before the single commit, all through the shared data module dm.
 */
#include "shell/ui/acerta_contas_bancaria.h"

#include "dataset/dataset.h"
#include "platform/app_error.h"
#include "platform/br_format.h"
#include "shell/core/base_dados.h"
#include "shell/core/funcoes.h"

namespace acerta_contas {
namespace {

// Every register row is read; the loop below skips those whose CONTA is blank.
constexpr const char* kSqlDescon = "select * from descon order by conta";
// The register's values are bound, never spliced into the text.
constexpr const char* kSqlAtualiza =
    "update condia_tce set conta = ? where CONTA_XML = ? and DVCONTA_XML = ? and conta is null";

// Appended to errors raised once the transaction has begun, because the destructor of
// TransacaoDaCorrecao has rolled everything back by the time the caller shows them.
const QString kDesfeita = QStringLiteral(
    "A correção das chaves das contas bancárias foi desfeita: o diário e os lançamentos ficaram como estavam.");

// Posts the lock date and applies it to CADCLI; the database's refusal, or an empty text.
QString gravaTrava(const QDate& valor)
{
    ds::Dataset& cliente = dm->cdsCliente;
    // The field change stays in the dataset until post and aplicaCliente send it to CADCLI, and
    // erroAplicacao then tells whether the database took it; the three steps must run in this
    // order.
    cliente.edit();
    // An invalid date clears the field, which is how the lift of the lock is written.
    if (valor.isValid())
        cliente.fieldByName(QStringLiteral("TRAVADIARIO")).setAsDate(valor);
    else
        cliente.fieldByName(QStringLiteral("TRAVADIARIO")).clear();
    cliente.post();
    dm->aplicaCliente();
    return dm->erroAplicacao();
}

// Undoes the correction's transaction unless it was committed; the entity record is read
// again on its next use, since the one in memory may hold the lifted lock.
class TransacaoDaCorrecao {
public:
    // The transaction starts at construction, so the object must exist before the lock is lifted
    // for the lift to be undone with everything else.
    TransacaoDaCorrecao() { dm->iniciaTransacao(); }
    ~TransacaoDaCorrecao()
    {
        // Skips the rollback once the transaction is no longer open, as after a successful
        // confirmaTransacao.
        if (dm->emTransacao())
            dm->desfazTransacao();
        dm->cdsCliente.close();
    }
    // Not copyable, so only one object ends the transaction.
    TransacaoDaCorrecao(const TransacaoDaCorrecao&) = delete;
    TransacaoDaCorrecao& operator=(const TransacaoDaCorrecao&) = delete;
};

}  // namespace

// For example, "12345-x" gives "X" and "7" gives "7".
QString UltimoCaractere(const QString& texto)
{
    if (texto.isEmpty())
        return {};
    return texto.right(1).toUpper();
}

void ContaXmlDaConta(const ds::Dataset& descon, QString& numero, QString& digito)
{
    const QString conta = descon.fieldByName(QStringLiteral("CONTA")).asString();
    // A row without key leaves numero and digito as the caller set them.
    if (conta.trimmed().isEmpty())
        return;
    const QString contaXml = descon.fieldByName(QStringLiteral("CONTA_XML")).asString();
    // A filled CONTA_XML wins; its digit is taken only when DV_CONTA_XML is filled, otherwise
    // digito keeps the caller's value.
    if (!contaXml.trimmed().isEmpty()) {
        numero = contaXml;
        const QString dv = descon.fieldByName(QStringLiteral("DV_CONTA_XML")).asString();
        if (!dv.trimmed().isEmpty())
            digito = dv;
        return;
    }
    // Otherwise numero is SoNumeros of all but the last character of CONTA, and digito is that
    // last character.
    numero = SoNumeros(conta.left(conta.size() - 1));
    const QString ultimo = UltimoCaractere(conta);
    // A trailing blank means the account has no digit, so an empty text is bound instead of " ".
    digito = ultimo == QLatin1String(" ") ? QString() : ultimo;
}

QDate DesativaTravaDiario()
{
    ds::Dataset& cliente = dm->cdsCliente;
    // Read again, so that the date restored is the one the correction found.
    cliente.close();
    cliente.open();
    const ds::Field& trava = cliente.fieldByName(QStringLiteral("TRAVADIARIO"));
    // A null field and an invalid date both count as unlocked: nothing is written, and the invalid
    // date returned makes RestauraTravaDiario do nothing.
    const QDate salvo = trava.isNull() ? QDate() : trava.asDate();
    if (!salvo.isValid())
        return salvo;
    const QString erro = gravaTrava(QDate());
    if (!erro.isEmpty())
        throw platform::AppError(
            QStringLiteral("O diário, travado até %1, não pôde ser destravado para a correção das chaves das "
                           "contas bancárias; a correção não foi feita e nada foi alterado.\r\r%2")
                .arg(platform::formatDate(salvo), erro));
    return salvo;
}

void RestauraTravaDiario(const QDate& salvo)
{
    if (!salvo.isValid())
        return;
    const QString erro = gravaTrava(salvo);
    if (!erro.isEmpty())
        throw platform::AppError(QStringLiteral("A trava do diário em %1 não pôde ser restaurada.\r\r%2\r\r%3")
                                     .arg(platform::formatDate(salvo), erro, kDesfeita));
}

void ACERTA_CONTAS_BANCARIA()
{
    if (dm->chaveCliente().isEmpty())
        throw platform::AppError(QStringLiteral(
            "A correção das chaves das contas bancárias não foi feita: a tabela CADCLI não tem chave primária "
            "declarada, e sem ela a trava do diário não pode ser gravada com segurança. Nada foi alterado."));
    // Declared before the lock is lifted, so any exception from here on rolls back both the lock
    // change and the updates.
    TransacaoDaCorrecao transacao;
    const QDate salvo = DesativaTravaDiario();
    try {
        ds::Dataset& descon = dm->cdsDESCON;
        descon.close();
        descon.setCommandText(QString::fromLatin1(kSqlDescon));
        descon.open();
        for (descon.first(); !descon.eof(); descon.next()) {
            const QString conta = descon.fieldByName(QStringLiteral("CONTA")).asString();
            if (conta.trimmed().isEmpty())
                continue;  // a row without key would write a blank key on unrelated entries
            QString numero;
            QString digito;
            ContaXmlDaConta(descon, numero, digito);
            // The statement is set again for each row and run with conta, number and digit bound
            // in that order. Only entries whose CONTA is still null are touched.
            dm->qrAtualiza.close();
            dm->qrAtualiza.setSql(QString::fromLatin1(kSqlAtualiza));
            dm->qrAtualiza.execSql({conta, numero, digito});
        }
    } catch (const platform::AppError& e) {
        throw platform::AppError(e.message() + QStringLiteral("\r\r") + kDesfeita);
    }
    // Restored before the commit, so the lifted lock is never committed on its own.
    RestauraTravaDiario(salvo);
    try {
        dm->confirmaTransacao();
    } catch (const platform::AppError& e) {
        throw platform::AppError(
            QStringLiteral("A correção das chaves das contas bancárias não pôde ser confirmada.\r\r") + e.message());
    }
}

}  // namespace acerta_contas
