#pragma once
// Table 9's report on one landscape page: part A, the receipts and minimum applications, as
// two columns side by side at the top (cdsQ9A1 on the left, cdsQ9A2 on the right), and part B,
// the applications with their percentages (cdsQ9B), as the body below them. Every value
// arrives finished from the generator: part A's amounts are texts, and nothing is summed here.
#include "tables/report_frame_partes.h"

namespace tables {

class Quadro9Report : public ReportPartes {
public:
    // `dadosB` is the main pipeline; `dadosA1` and `dadosA2` feed the two columns.
    Quadro9Report(report::Pipeline& cliente, report::Pipeline& logo, report::Pipeline& dadosB,
                  report::Pipeline& dadosA1, report::Pipeline& dadosA2);
    // Over the data module's cdsCliente and cdsLogo and the dialog's three datasets.
    Quadro9Report(ds::Dataset& cliente, ds::Dataset& logo, ds::Dataset& cdsQ9A1, ds::Dataset& cdsQ9A2,
                  ds::Dataset& cdsQ9B);

private:
    void buildBody();
};

}  // namespace tables
