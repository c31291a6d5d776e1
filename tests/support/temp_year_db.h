#pragma once
// Test support: a year database of the suite in a temporary folder, and the settings file that
// points the program at it.
//
//   TempYearDb db;                       // year 2013, schema and grants, one CADCLI row
//   db.fongrupo("01", "RECURSOS PRÓPRIOS");
//   db.rectab("1112.02.00.00", "IPTU");  // CODRENUMERO filled as the refresh would
//   db.journal({.datae = QDate(2013, 2, 10), .balco = "621200000", .codre = "11120200",
//               .credi = 1500.25});
//   db.journal(rows);                    // many rows, one transaction
//   Tdm module;                          // connects through ZOLV.INI in db.programFolder()
//
// Layout of the temporary folder (removed at the end):
//   <root>/bin/            the program folder: ZOLV.INI and a link to libdbxfb.so;
//                          platform::setProgramFolder() points here while the object lives
//   <root>/dados/ARQ2013/  the year's folder (path codes "B" and "D"): ZOLV2013.FDB
//
// ZOLV.INI holds [ZOLV] ano=<year> and Caminho_Base_Dados=<root>/dados/ (workstation mode);
// setIni() changes or adds keys. Rows are written as SYSDBA through a connection of the
// test's own, opened on first use; closeAdmin() lets it go (a server cannot open a file that
// the embedded engine of the test holds).
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

#include "fbdriver/db_api.h"

namespace yeardb { class YearDb; }

// One row of the journal CONDIA_TCE. Texts left unset are Null; amounts are in reais and are
// stored rounded to the cent. DATAE defaults to 15 January of the database's year, MES to the
// month of DATAE, IE to 4 (a movement of the year).
struct JournalRow {
    QDate datae = {};
    int mes = 0;
    int ie = 4;
    std::optional<int> ug = {};
    std::optional<QString> balco = {};
    std::optional<QString> codre = {};
    double debit = 0;
    double credi = 0;
    std::optional<QString> fongrupo = {};
    std::optional<QString> vingrupo = {};
    std::optional<QString> vincodigo = {};
    std::optional<QString> cdfuncao = {};
    std::optional<QString> cdsubfuncao = {};
    std::optional<QString> cdcatec = {};
    std::optional<int> fichaDes = {};
    std::optional<int> pkemp = {};
    std::optional<QString> conta = {};
    std::optional<QString> contaXml = {};
    std::optional<QString> dvcontaXml = {};
};

// One row of the bank-account register DESCON.
struct DesconRow {
    QString conta = {};
    std::optional<QString> banco = {};
    std::optional<QString> agencia = {};
    std::optional<QString> recur = {};
    std::optional<QString> fongrupo = {};
    std::optional<QString> vingrupo = {};
    std::optional<QString> vincodigo = {};
    std::optional<QString> contaXml = {};
    std::optional<QString> dvContaXml = {};
};

class TempYearDb {
public:
    explicit TempYearDb(int year = 2013);
    ~TempYearDb();
    TempYearDb(const TempYearDb&) = delete;
    TempYearDb& operator=(const TempYearDb&) = delete;

    int year() const { return year_; }
    QString programFolder() const;  // with its final "/"
    QString iniPath() const;        // programFolder() + "ZOLV.INI"
    QString dataFolder() const;     // the year's folder, with its final "/"
    QString dbPath() const;

    // Writes a key of the settings file (creating section and key as needed).
    void setIni(const QString& section, const QString& key, const QString& value);

    // As SYSDBA, each statement committed at once.
    void exec(const QString& sql, const std::vector<fbdriver::Value>& params = {});
    fbdriver::ResultSet query(const QString& sql, const std::vector<fbdriver::Value>& params = {});
    // The first column of the first row (Null when there is no row).
    fbdriver::Value scalar(const QString& sql, const std::vector<fbdriver::Value>& params = {});
    void closeAdmin();

    // Journal rows; the list goes in one transaction.
    void journal(const JournalRow& row);
    void journal(const std::vector<JournalRow>& rows);

    // Register rows. RECTAB gets CODRENUMERO from the digits of CODRE, as the module's refresh
    // leaves it; pass `codrenumero` to store another text (or an empty one for Null).
    void rectab(const QString& codre, const QString& nomre, std::optional<QString> codrenumero = std::nullopt);
    void fongrupo(const QString& fongrupo, const QString& desc);
    void vincodigo(const QString& vingrupo, const QString& vincodigo, const QString& nome);
    void tabcatec(const QString& catec, const QString& nome);
    void tabsubfuncao(const QString& subfuncao, const QString& nome);
    void tabempresa(int empresa, const QString& nome, const QString& adm,
                    std::optional<QString> incorporado = std::nullopt);
    void desdis(int ficha, std::optional<QString> funcao, std::optional<QString> subfuncao,
                std::optional<QString> catec);
    void despes(int pkemp, std::optional<QString> catec, std::optional<QString> catecAnt,
                std::optional<QString> cfproAnt);
    void descon(const DesconRow& row);
    // Replaces the entity record (the database starts with CODCLI 1, CLNT1 "PREFEITURA
    // MUNICIPAL DE TESTE", CGC "00.000.000/0001-00", MEXER = the year, no diary lock).
    void cadcli(const QString& clnt1, const QString& cgc, const QString& mexer,
                const QString& endere = {}, const QDate& travaDiario = {});
    void logo(const QByteArray& picture, const QString& mostra = QStringLiteral("S"));

private:
    yeardb::YearDb& admin();

    int year_;
    QTemporaryDir root_;
    std::unique_ptr<yeardb::YearDb> admin_;
};
