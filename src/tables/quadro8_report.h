#pragma once
// Table 8's report: the frame on an A4 portrait page with its own two-line footer, and one
// ruled line per row of cdsQ8 (LayoutQuadro8): the caption and the value as the generator
// wrote it.
#include "tables/report_frame.h"

namespace tables {

class Quadro8Report : public ReportFrame {
public:
    Quadro8Report(report::Pipeline& cliente, report::Pipeline& logo, report::Pipeline& dados);
    // Over the data module's cdsCliente and cdsLogo and the dialog's cdsQ8.
    Quadro8Report(ds::Dataset& cliente, ds::Dataset& logo, ds::Dataset& cdsQ8);

private:
    void buildBody();
};

}  // namespace tables
