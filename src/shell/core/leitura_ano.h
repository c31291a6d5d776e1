#pragma once
// One print run's reading of the year. Composite tables run the base tables again and again;
// while a LeituraDoAno lives, every statement of the data module's query channels sees the
// database as it stood when the run began (one read-only snapshot transaction), and a
// statement text that has already run gives its kept result instead of running again. Each
// reader gets its own copy; nothing is kept past the object, so the next print sees new
// entries. A signed table never mixes figures of two moments.
#include <QString>
#include <QtGlobal>
#include <map>

#include "fbdriver/db_api.h"

struct EstatisticaLeitura {
    int pedidas = 0;          // statements the run asked for
    int distintas = 0;        // statements that reached the database
    qint64 nsNoBanco = 0;     // time spent inside those statements
};

class LeituraDoAno final : public fbdriver::Connection {
public:
    LeituraDoAno();   // on dm's connection; throws when it cannot begin
    ~LeituraDoAno() override;  // ends the transaction and drops the kept results
    LeituraDoAno(const LeituraDoAno&) = delete;
    LeituraDoAno& operator=(const LeituraDoAno&) = delete;

    fbdriver::ResultSet query(const QString& sql, const std::vector<fbdriver::Value>& params = {}) override;
    qint64 execute(const QString& sql, const std::vector<fbdriver::Value>& params = {}) override;
    bool isOpen() const override;
    void close() override {}

    const EstatisticaLeitura& estatistica() const { return estatistica_; }
    // The figures of the last run that ended (benchmarks read them after a print).
    static EstatisticaLeitura ultima();

private:
    fbdriver::Connection& base_;
    std::map<QString, fbdriver::ResultSet> guardados_;
    EstatisticaLeitura estatistica_;
};
