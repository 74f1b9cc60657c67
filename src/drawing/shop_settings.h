// The workshop's choices that the shop drawings and the solid need beside
// the blade's figures: the hub and its bolt pattern, the blank's boards,
// the wood, and which way the propeller turns. Lengths in inches.
#ifndef HELIXOR_DRAWING_SHOP_SETTINGS_H_
#define HELIXOR_DRAWING_SHOP_SETTINGS_H_

namespace helixor {

struct ShopSettings {
  double hub_diameter = 6.5;
  double hub_thickness = 4.5;  // the blank's depth at the hub
  double bore = 2.25;          // centre bore diameter
  double bolt_circle = 4.75;   // diameter of the circle through the bolt centres
  int bolts = 6;
  double bolt_hole = 0.4375;     // bolt-hole diameter
  double lamination = 0.75;      // thickness of one board of the blank
  double wood_density = 43.0;    // lb per cubic foot
  bool left_hand = false;        // anticlockwise seen from behind, looking forward
  bool pusher = false;           // behind the engine, the face away from it
  bool stl_millimetres = false;  // the solid in millimetres, as printers and slicers assume
};

}  // namespace helixor

#endif  // HELIXOR_DRAWING_SHOP_SETTINGS_H_
