// PERFORMANCE.PDF: the full-throttle performance of the final design as
// plots, one to a landscape US Letter page (11 x 8.5 in).
//
// Every page has the run's title and date, the plot's heading, and one plot
// in the same frame: axes with their units and ticks, the curves, and the
// design point marked. The axes are drawn in pure black along the frame's
// left and bottom edges and nothing else on a page is a black line that
// long, so a test can find them in a rendered page.
#ifndef HELIXOR_DRAWING_PERFORMANCE_PDF_H_
#define HELIXOR_DRAWING_PERFORMANCE_PDF_H_

#include <string>
#include <vector>

#include "drawing/blade_figures.h"
#include "drawing/performance_figures.h"

namespace helixor {

// Page and plot frame, inches from the page's top-left corner.
inline constexpr double kPerformancePageWidthIn = 11.0;
inline constexpr double kPerformancePageHeightIn = 8.5;
inline constexpr double kPlotLeftIn = 1.4;
inline constexpr double kPlotRightIn = 10.2;
inline constexpr double kPlotTopIn = 1.5;
inline constexpr double kPlotBottomIn = 7.1;

enum class PerformancePlot {
  kThrustAndDrag,  // thrust and drag against airspeed
  kRpm,            // engine rpm against airspeed, the rpm range shaded
  kEfficiency,     // efficiency against advance ratio
  kRateOfClimb,    // rate of climb against airspeed (with the weight)
};

// The plots of the file in page order: the first three always, the rate of
// climb when the weight is known.
std::vector<PerformancePlot> performance_plots(const PerformanceChart& chart);

// The heading of a plot's page.
std::string plot_heading(PerformancePlot plot);

// Ticks of an axis over [low, high]: a step of 1, 2 or 5 times a power of
// ten giving 4 to 10 intervals, the axis ends widened to whole steps.
struct AxisTicks {
  double low = 0.0;
  double high = 1.0;
  double step = 1.0;
};
AxisTicks nice_ticks(double low, double high);

// Draws the plots into a PDF file at path. Figures that check_performance
// rejects, or a file that cannot be written, leave path as it was.
WriteResult write_performance_pdf(const PerformanceChart& chart, const std::string& path);

}  // namespace helixor

#endif  // HELIXOR_DRAWING_PERFORMANCE_PDF_H_
