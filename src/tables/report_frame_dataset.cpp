// The frame and bodies over the data module's datasets (kept apart from the pipeline-based
// code so that the layouts can be built and tested without a dataset implementation).
#include "dataset/dataset.h"
#include "report/dataset_pipeline.h"
#include "tables/quadro1_report.h"
#include "tables/quadros.h"

namespace tables {

ReportFrame::ReportFrame(const FrameLayout& layout, ds::Dataset& cliente, ds::Dataset& logo, ds::Dataset* dados)
    : layout_(layout),
      ownCliente_(std::make_unique<report::DatasetPipeline>(cliente)),
      ownLogo_(std::make_unique<report::DatasetPipeline>(logo)),
      ownDados_(dados ? std::make_unique<report::DatasetPipeline>(*dados) : nullptr),
      report_(ownDados_.get()) {
    build(*ownCliente_, *ownLogo_);
}

Quadro1Report::Quadro1Report(ds::Dataset& cliente, ds::Dataset& logo, ds::Dataset& cdsQ1)
    : ReportFrame(FrameDoQuadro("1"), cliente, logo, &cdsQ1) {
    buildBody();
}

}  // namespace tables
