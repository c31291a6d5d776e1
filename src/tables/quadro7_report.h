#pragma once
// Table 7's report: the common frame and its body over the dialog's cdsQ7, grouped by source
// group and linkage code, ten sums in each group header above its rows and grand totals at the
// end. The dialog's dataset carries four sums of its own, computed from each row.
#include <QString>

#include "tables/report_frame.h"

namespace tables {

class Quadro7Report : public ReportFrame {
public:
    Quadro7Report(report::Pipeline& cliente, report::Pipeline& logo, report::Pipeline& dados);
    // Over the data module's cdsCliente and cdsLogo and the dialog's cdsQ7.
    Quadro7Report(ds::Dataset& cliente, ds::Dataset& logo, ds::Dataset& cdsQ7);

private:
    void buildBody();
};

// The order in which the dialog hands cdsQ7 to the report, set once the generator is done
// (the generator's own look-ups rely on the order of appending).
inline const QString kIndiceQuadro7 = QStringLiteral("FONGRUPO;VINGRUPO;VINCODIGO");

// Declares cdsQ7 as the dialog has it before any run: the fourteen fields of LayoutQuadro7 and
// the calculated SOMAF (receipts plus earlier balance) and SOMAH, SOMAJ, SOMAL (that total less
// the committed, liquidated and paid expense), each rounded to two decimals.
void DeclaraCamposQuadro7(ds::Dataset& cdsQ7);

}  // namespace tables
