#pragma once
// Fills the bank-account key (CONDIA_TCE.CONTA) of journal entries that lack it, from the
// bank-account register DESCON. The diary lock date of the entity is lifted while the
// correction runs and restored afterwards, also when it fails.
#include <QDate>
#include <QString>

namespace ds { class Dataset; }

namespace acerta_contas {

// The last character of `texto`, in upper case; empty for an empty text.
QString UltimoCaractere(const QString& texto);

// The audit account number and check digit of the current register row of `descon`
// (fields CONTA, CONTA_XML, DV_CONTA_XML). Leaves both untouched when the row has no key.
void ContaXmlDaConta(const ds::Dataset& descon, QString& numero, QString& digito);

// Clears the entity's lock date (dm->cdsCliente.TRAVADIARIO) and returns its former value
// (an invalid date when the diary was not locked). A change the database refuses stays
// unapplied and the correction goes on.
QDate DesativaTravaDiario();

// Writes the saved lock date back. A restore the database refuses is told to the user:
// the diary must never stay unlocked in silence.
void RestauraTravaDiario(const QDate& salvo);

// The correction itself. An update that fails ends it at that row (the updates already done
// stay) and the error goes on to the caller after the lock date has been restored.
void ACERTA_CONTAS_BANCARIA();

// The count that decides whether the correction runs.
inline constexpr const char* kSqlContaSemChave =
    "SELECT COUNT(*) AS TOT FROM CONDIA_TCE P LEFT JOIN TABEMPRESA E ON E.EMPRESA = P.UG "
    "WHERE (NOT P.CONTA_XML IS NULL) AND (P.CONTA IS NULL) AND COALESCE(E.INCORPORADO,'N') = 'N'";

}  // namespace acerta_contas
