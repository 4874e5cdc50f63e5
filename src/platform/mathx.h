// Degree trigonometry and the small numeric helpers the game uses.
#pragma once

double SinDegrees(double degrees);
double CosDegrees(double degrees);
// -180 to 180.
double ArcTan2Degrees(double y, double x);
double SquareRoot(double value);
double CeilDouble(double value);
int AbsInt(int value);
float AbsFloat(float value);
