// The full-throttle performance of the final design handed to the writers of
// PERFORMANCE.CSV and PERFORMANCE.PDF.
#ifndef HELIXOR_DRIVER_PERFORMANCE_CHART_H_
#define HELIXOR_DRIVER_PERFORMANCE_CHART_H_

#include "drawing/performance_figures.h"
#include "model/model.h"

namespace helixor {

// The table the model computed for the last final design, with the figures
// of every row as the printed table has them. Call only when
// model.memory.performance.computed.
PerformanceChart performance_chart(const Model& model);

}  // namespace helixor

#endif  // HELIXOR_DRIVER_PERFORMANCE_CHART_H_
