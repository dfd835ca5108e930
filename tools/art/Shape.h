// Shapes of the art tool as signed distance functions in pixels (negative inside), with a
// bounding box so filling only visits the pixels that can be touched. Unions and cut-outs of
// distances keep the one-pixel anti-aliased edge exact where shapes meet.
#pragma once
#include <functional>
#include <vector>

namespace tools::art {

struct Pt {
  float x = 0, y = 0;
};

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Box Grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
};

struct Shape {
  std::function<float(float x, float y)> dist;
  Box box;  // every point with dist < 1 lies inside
  float operator()(float x, float y) const { return dist(x, y); }
};

Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape RoundRect(float x, float y, float w, float h, float radius);
Shape Capsule(Pt a, Pt b, float radius);  // a thick line with round ends
Shape Polygon(std::vector<Pt> points);    // any simple or self-touching outline, even-odd filled
// Closed outline through a Catmull-Rom curve of the points (smooth blobs, leaves, waves).
Shape SmoothPolygon(const std::vector<Pt>& points, int stepsPerSegment = 8);
Shape Ring(float cx, float cy, float r, float width);
Shape Star(float cx, float cy, float outer, float inner, int points, float rotationDeg = -90);
// A circle sector (pie) from angle a0 to a1 in degrees, 0 = right, clockwise on screen.
Shape Pie(float cx, float cy, float r, float a0, float a1);

Shape Union(const Shape& a, const Shape& b);
Shape Union(const std::vector<Shape>& shapes);
Shape Subtract(const Shape& a, const Shape& b);
Shape Intersect(const Shape& a, const Shape& b);
Shape Grow(const Shape& a, float d);         // outset (negative: inset)
Shape Outline(const Shape& a, float width);  // a band of the given width along the edge
// The shape scaled about the origin, rotated by deg (clockwise on screen) and then moved by (tx, ty).
Shape Transform(const Shape& a, float scale, float deg, float tx, float ty);

// Card suits, centred at (cx, cy), fitting a square of side size. suit: 0 spade, 1 heart,
// 2 club, 3 diamond.
Shape SuitShape(int suit, float cx, float cy, float size);

}  // namespace tools::art
