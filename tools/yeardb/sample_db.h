#pragma once
// The sample year database: a fictitious municipality's accounting journal that reaches every
// line of every education table, deterministic from a seed.
#include <QString>

namespace yeardb {

struct SampleOptions {
    qint64 size = 20000;  // journal entries, about (at least a few thousand are always made)
    quint64 seed = 1;
    int year = 2013;
};

struct SampleSummary {
    qint64 journalRows = 0;
    qint64 commitments = 0;
    double taxBase = 0;           // table 1's tax base collected in the year (R$)
    double ownEducation = 0;      // own resources committed in education (R$)
    double fundebRetention = 0;   // retained for FUNDEB (R$)
    double minimumShare = 0;      // (own education + retention) / tax base, in %
};

// Creates the database file `path` (which must not exist) and fills it.
SampleSummary makeSampleDatabase(const QString& path, const SampleOptions& options);

// The entity's logo: a small bitmap drawn here.
QByteArray sampleLogo();

}  // namespace yeardb
