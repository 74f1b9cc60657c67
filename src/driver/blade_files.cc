#include "driver/blade_files.h"

#include "model/report.h"

namespace helixor {

BladeDrawing blade_drawing(const Model& model) {
  const DesignState& s = model.s;
  const PropellerData& p = s.prop;
  const AirfoilSection& af = s.airfoil;
  BladeDrawing drawing;
  std::string title = s.label.TITLE;
  while (!title.empty() && title.back() == ' ') title.pop_back();
  drawing.title = title;
  drawing.date = s.label.DATSTR;
  drawing.diameter = p.DIAM;
  drawing.pitch = p.PITCH;
  drawing.blades = p.NB;
  drawing.rpm = s.engine_state.RPM / p.GEAR;
  switch (s.run.NPAYOFF) {
    case 2:
      drawing.merit_label = "VELOCITY, MPH";
      drawing.merit_value = s.point.VMPH;
      break;
    case 3:
      drawing.merit_label = "MILES/GALLON";
      drawing.merit_value = s.fuel.MPG;
      break;
    default:
      drawing.merit_label = "CAFE SCORE";
      drawing.merit_value = model.memory.CAFE;
      break;
  }
  const ShopInputs& shop = s.shop;
  drawing.shop.hub_diameter = shop.HUBDIAM;
  drawing.shop.hub_thickness = shop.HUBTHK;
  drawing.shop.bore = shop.BORE;
  drawing.shop.bolt_circle = shop.BOLTCIR;
  drawing.shop.bolts = shop.NBOLT;
  drawing.shop.bolt_hole = shop.BOLTDIA;
  drawing.shop.lamination = shop.LAMTHK;
  drawing.shop.wood_density = shop.WOODRHO;
  drawing.shop.left_hand = shop.LEFTHND;
  drawing.shop.pusher = shop.PUSHER;
  for (int i = 1; i <= p.NSTAT; ++i) {
    ReportedStation reported = reported_station(s, i);
    StationFigures station;
    station.fraction = p.STA(i);
    station.radius = reported.radius;
    station.chord = p.CHORD(i);
    station.chord_angle_deg = reported.chord_angle;
    station.thickness = reported.thickness;
    for (int k = 1; k <= kSectionPoints; ++k) {
      station.x[static_cast<std::size_t>(k - 1)] = af.XC(k) * p.CHORD(i);
      station.yu[static_cast<std::size_t>(k - 1)] = af.YU(k) * reported.thickness;
      station.yl[static_cast<std::size_t>(k - 1)] = af.YL(k) * reported.thickness;
    }
    station.le_radius = af.RLEF * reported.thickness;
    station.te_thickness = 2.0 * af.TTEF * reported.thickness;
    drawing.stations.push_back(station);
  }
  return drawing;
}

}  // namespace helixor
