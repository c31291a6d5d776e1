#pragma once
// A small journal that reaches tables 7, 8 and 9: IPTU collected (400,00), a linked receipt of
// source 05 under 220/001 (1.234,56) with its expense (99,90), and money of source 01 into a
// bank account of linkage 220/001 (100,00); the last entry in February 2013.
#include <QDate>

#include "support/temp_year_db.h"

inline void Diario789(TempYearDb& db)
{
    db.journal({.datae = QDate(2013, 2, 5), .balco = "621200000", .codre = "11120200", .credi = 400.00});
    db.journal({.datae = QDate(2013, 2, 5), .balco = "621200000", .codre = "17610200", .credi = 1234.56,
                .fongrupo = "05", .vingrupo = "220", .vincodigo = "001"});
    db.journal({.datae = QDate(2013, 2, 5), .ug = 1, .balco = "111110200", .debit = 100.00, .fongrupo = "01",
                .vingrupo = "220", .vincodigo = "001", .conta = "0001"});
    db.journal({.datae = QDate(2013, 2, 5), .balco = "622130100", .credi = 99.90, .fongrupo = "05", .vingrupo = "220",
                .vincodigo = "001", .cdfuncao = "12", .cdsubfuncao = "361", .cdcatec = "3.1.90.11.00"});
}
