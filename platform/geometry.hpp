#pragma once
// Angles in degrees, anticlockwise, y downward; exact at multiples of 90.
namespace platform {

double wrap_degrees(double d);  // into [0, 360)
double dcos(double deg);
double dsin(double deg);
// The direction of a vector (h, v) in scene coordinates (v downward), in [0, 360).
double vector_direction(double h, double v);
double point_direction(double x1, double y1, double x2, double y2);
double point_distance(double x1, double y1, double x2, double y2);
double lengthdir_x(double len, double dir);
double lengthdir_y(double len, double dir);

}  // namespace platform
