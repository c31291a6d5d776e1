#pragma once
// Fills the bank-account key (CONDIA_TCE.CONTA) of journal entries that lack it, from the
// bank-account register DESCON. The diary lock date of the entity is lifted while the
// correction runs and restored afterwards, inside the correction's own transaction.
#include <QDate>
#include <QString>

namespace ds { class Dataset; }

namespace acerta_contas {

// The last character of `texto`, in upper case; empty for an empty text.
QString UltimoCaractere(const QString& texto);

// The audit account number and check digit of the current register row of `descon`
// (fields CONTA, CONTA_XML, DV_CONTA_XML). Leaves both untouched when the row has no key.
void ContaXmlDaConta(const ds::Dataset& descon, QString& numero, QString& digito);

// Clears the entity's lock date (dm->cdsCliente.TRAVADIARIO, read again first) and returns its
// former value (an invalid date when the diary was not locked). Throws when the database
// refuses: the correction must not go on with the diary locked.
QDate DesativaTravaDiario();

// Writes the saved lock date back. Throws when the database refuses.
void RestauraTravaDiario(const QDate& salvo);

// The correction itself: the lift of the lock, the updates and the restore in one transaction
// of their own, committed once at the end, so that no other user ever sees the diary
// unlocked and a failure anywhere (a refused statement, a row another user holds longer than
// the module waits, a lost connection) leaves the diary and the journal as they were; the
// error goes on to the caller. It does not start when CADCLI declares no primary key.
void ACERTA_CONTAS_BANCARIA();

// The count that decides whether the correction runs.
inline constexpr const char* kSqlContaSemChave =
    "SELECT COUNT(*) AS TOT FROM CONDIA_TCE P LEFT JOIN TABEMPRESA E ON E.EMPRESA = P.UG "
    "WHERE (NOT P.CONTA_XML IS NULL) AND (P.CONTA IS NULL) AND COALESCE(E.INCORPORADO,'N') = 'N'";

}  // namespace acerta_contas
