#pragma once
// Table 1's report: the common frame and its body over the table's dataset (LayoutQuadro1),
// one printed line per row, part by part, heading and total rows in bold.
#include <QString>

#include "tables/report_frame.h"

namespace tables {

class Quadro1Report : public ReportFrame {
public:
    Quadro1Report(report::Pipeline& cliente, report::Pipeline& logo, report::Pipeline& dados);
    // Over the data module's cdsCliente and cdsLogo and the dialog's cdsQ1.
    Quadro1Report(ds::Dataset& cliente, ds::Dataset& logo, ds::Dataset& cdsQ1);

    // ppDetailBand1BeforePrint: a caption whose first ten characters are not all blank
    // prints bold, with its amounts (heading and total rows); detail rows print regular.
    static bool linhaNegrito(const QString& titulo);

private:
    void buildBody();
};

// Lays the report out and writes it as the preview's PDF export does.
void imprimePdf(ReportFrame& frame, const QString& arquivo);

}  // namespace tables
