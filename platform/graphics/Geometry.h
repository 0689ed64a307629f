/*
 * Plain value types for 2D layout, compared field by field with exact double equality. Rect's
 * extents are read through min/max, so a rectangle with a negative width or height still gives
 * ordered bounds, though isEmpty counts it as empty. Transform keeps the six free entries of a 3x3
 * affine matrix under the row-vector convention shown on the struct. concat composes them, so the
 * receiver acts first and `o` second.
 */
#pragma once
// Points, sizes, rectangles, insets and affine transforms, in points.
#include <cmath>
#include <string>

namespace ui {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(Point o, Size s) : origin(o), size(s) {}
  Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}

  double x() const { return origin.x; }
  double y() const { return origin.y; }
  double width() const { return size.width; }
  double height() const { return size.height; }
  // Taking the lesser of the two edges makes a negative size work. Rect(10,0,-4,1) gives minX 6
  // and maxX 10.
  double minX() const { return std::fmin(origin.x, origin.x + size.width); }
  double minY() const { return std::fmin(origin.y, origin.y + size.height); }
  double maxX() const { return std::fmax(origin.x, origin.x + size.width); }
  double maxY() const { return std::fmax(origin.y, origin.y + size.height); }
  // Unlike minX and maxX, the middle needs no ordering. For Rect(10,0,-4,1), midX is 8 either way.
  double midX() const { return origin.x + size.width / 2; }
  double midY() const { return origin.y + size.height / 2; }
  Point center() const { return {midX(), midY()}; }
  // A negative size counts as empty here, even though the min/max accessors still give it an area.
  bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
  // Half-open bounds: the max edges are outside, so neighbouring rects sharing an edge never both
  // contain a point on it.
  bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
  // Strict comparisons, so rects that only touch along an edge do not intersect.
  bool intersects(const Rect& o) const {
    return minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
  }
  Rect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
  // Positive insets shrink the rect on every side. An inset larger than half a side leaves a
  // negative size, which isEmpty then reports.
  Rect insetBy(double dx, double dy) const {
    return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy};
  }
  bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct EdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  bool operator==(const EdgeInsets& o) const {
    return top == o.top && left == o.left && bottom == o.bottom && right == o.right;
  }
};

// Affine transform [a b 0; c d 0; tx ty 1], applied as p' = (a x + c y + tx, b x + d y + ty).
struct Transform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Transform identity() { return {}; }
  // Maps (1,0) to (cos angle, sin angle) and (0,1) to (-sin angle, cos angle). An angle of pi/2
  // sends (1,0) to about (0,1).
  static Transform rotation(double angle) {
    Transform t;
    t.a = std::cos(angle);
    t.b = std::sin(angle);
    t.c = -std::sin(angle);
    t.d = std::cos(angle);
    return t;
  }
  static Transform scale(double sx, double sy) {
    Transform t;
    t.a = sx;
    t.d = sy;
    return t;
  }
  static Transform translation(double x, double y) {
    Transform t;
    t.tx = x;
    t.ty = y;
    return t;
  }
  // This transform followed by `o`.
  Transform concat(const Transform& o) const {
    // Row-vector product this × o. For example, translation(1,0).concat(scale(2,2)) sends (0,0)
    // first to (1,0) and then to (2,0), giving tx = 2.
    Transform r;
    r.a = a * o.a + b * o.c;
    r.b = a * o.b + b * o.d;
    r.c = c * o.a + d * o.c;
    r.d = c * o.b + d * o.d;
    r.tx = tx * o.a + ty * o.c + o.tx;
    r.ty = tx * o.b + ty * o.d + o.ty;
    return r;
  }
  // The rotation comes first, before this transform's own effect, because it is the left factor of
  // concat.
  Transform rotated(double angle) const { return rotation(angle).concat(*this); }
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The rotation angle in radians, in (-pi, pi].
  double rotationAngle() const { return std::atan2(b, a); }
  // Exact comparison: a transform built from rotation(2π) fails this because of rounding.
  bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
  bool operator==(const Transform& o) const {
    return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
  }
};

std::string describe(const Rect& r);
// A coordinate as short text ("%g"); minus zero and rounding dust read as "0".
std::string numberText(double v);

}  // namespace ui
