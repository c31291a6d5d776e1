#include "shell/ui/acerta_contas_bancaria.h"

#include "dataset/dataset.h"
#include "platform/br_format.h"
#include "platform/message_service.h"
#include "shell/core/base_dados.h"
#include "shell/core/funcoes.h"
#include "shell/ui/acoes.h"

#include <QGuiApplication>

namespace acerta_contas {
namespace {

constexpr const char* kSqlDescon = "select * from descon order by conta";
// The register's values are bound, never spliced into the text.
constexpr const char* kSqlAtualiza =
    "update condia_tce set conta = ? where CONTA_XML = ? and DVCONTA_XML = ? and conta is null";

// Posts the lock date and applies it to CADCLI; true when the database took it.
bool gravaTrava(const QDate& valor, QString* erro)
{
    ds::Dataset& cliente = dm->cdsCliente;
    cliente.edit();
    if (valor.isValid())
        cliente.fieldByName(QStringLiteral("TRAVADIARIO")).setAsDate(valor);
    else
        cliente.fieldByName(QStringLiteral("TRAVADIARIO")).clear();
    cliente.post();
    dm->aplicaCliente();  // applied with no error limit: a refusal is kept, not raised
    if (dm->erroAplicacao().isEmpty())
        return true;
    if (erro)
        *erro = dm->erroAplicacao();
    return false;
}

}  // namespace

QString UltimoCaractere(const QString& texto)
{
    if (texto.isEmpty())
        return {};
    return texto.right(1).toUpper();
}

void ContaXmlDaConta(const ds::Dataset& descon, QString& numero, QString& digito)
{
    const QString conta = descon.fieldByName(QStringLiteral("CONTA")).asString();
    if (conta.trimmed().isEmpty())
        return;
    const QString contaXml = descon.fieldByName(QStringLiteral("CONTA_XML")).asString();
    if (!contaXml.trimmed().isEmpty()) {
        numero = contaXml;
        const QString dv = descon.fieldByName(QStringLiteral("DV_CONTA_XML")).asString();
        if (!dv.trimmed().isEmpty())
            digito = dv;
        return;
    }
    numero = SoNumeros(conta.left(conta.size() - 1));
    const QString ultimo = UltimoCaractere(conta);
    digito = ultimo == QLatin1String(" ") ? QString() : ultimo;
}

QDate DesativaTravaDiario()
{
    ds::Dataset& cliente = dm->cdsCliente;
    if (!cliente.isActive())
        cliente.open();
    const ds::Field& trava = cliente.fieldByName(QStringLiteral("TRAVADIARIO"));
    const QDate salvo = trava.isNull() ? QDate() : trava.asDate();
    if (salvo.isValid())
        gravaTrava(QDate(), nullptr);  // refused: stays unapplied, the correction goes on
    return salvo;
}

void RestauraTravaDiario(const QDate& salvo)
{
    if (!salvo.isValid())
        return;
    QString erro;
    if (gravaTrava(salvo, &erro))
        return;
    platform::MessageService::show(
        QStringLiteral("A trava do diário não pôde ser restaurada para %1: o diário está destravado. "
                       "Restaure a trava pelo Módulo Principal.\r\r%2")
            .arg(platform::formatDate(salvo), erro),
        QGuiApplication::applicationDisplayName(), platform::MsgIcon::Critical, platform::MsgOk);
}

void ACERTA_CONTAS_BANCARIA()
{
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
            dm->qrAtualiza.close();
            dm->qrAtualiza.setSql(QString::fromLatin1(kSqlAtualiza));
            dm->qrAtualiza.execSql({conta, numero, digito});
        }
    } catch (...) {
        RestauraTravaDiario(salvo);
        throw;
    }
    RestauraTravaDiario(salvo);
}

}  // namespace acerta_contas
