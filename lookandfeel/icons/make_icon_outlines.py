#!/usr/bin/env python3
"""Draws the icon buttons' outlines and writes them as JUCE path data (Path::loadPathFromData).

    make_icon_outlines.py OUTPUT_DIR      writes IconOutlines.h and IconOutlines.cpp

Each icon is built below from named points, lines and cubic curves in its own drawing units,
then moved and scaled so that its bounds (control points included, as juce::Path counts them)
are the icon's box. A change to an icon is a change to this file; the build runs it and fails
when an outline no longer has its sub-path and segment counts or its byte size.

Coordinates are y-down; angles are measured clockwise from twelve o'clock, as JUCE does.
"""

import math
import pathlib
import struct
import sys


# ----------------------------------------------------------------------------------------------
# Outline building blocks


def f32(value):
    """The value as the single-precision float stored in the data."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def add(p, q):
    return (p[0] + q[0], p[1] + q[1])


def sub(p, q):
    return (p[0] - q[0], p[1] - q[1])


def mul(p, k):
    return (p[0] * k, p[1] * k)


def lerp(p, q, t):
    return add(p, mul(sub(q, p), t))


def unit(p):
    length = math.hypot(p[0], p[1])
    return (p[0] / length, p[1] / length)


def polar(centre, radius, angle_degrees):
    a = math.radians(angle_degrees)
    return (centre[0] + radius * math.sin(a), centre[1] - radius * math.cos(a))


def intersect(line_a, line_b):
    """Crossing point of two lines, each given as (point, direction)."""
    (p, d), (q, e) = line_a, line_b
    cross = d[0] * e[1] - d[1] * e[0]
    t = ((q[0] - p[0]) * e[1] - (q[1] - p[1]) * e[0]) / cross
    return add(p, mul(d, t))


def offset_line(line, distance):
    """The line moved sideways by distance, towards its right in y-down coordinates."""
    (p, d) = line
    n = unit((-d[1], d[0]))
    return (add(p, mul(n, distance)), d)


# Share of a corner's cut length at which a rounding curve's control points sit.
ROUNDING = 0.55


class SubPath:
    """One closed sub-path: a start point and segments ('l', p) or ('b', c1, c2, p)."""

    def __init__(self, start):
        self.start = start
        self.segments = []

    def end(self):
        return self.segments[-1][-1] if self.segments else self.start

    def line(self, p):
        self.segments.append(("l", p))
        return self

    def cubic(self, c1, c2, p):
        self.segments.append(("b", c1, c2, p))
        return self

    def arc(self, centre, radius, from_degrees, to_degrees, pieces):
        """Circular arc from the current point (which must lie on it) in equal cubic pieces."""
        step = (to_degrees - from_degrees) / pieces
        k = 4.0 / 3.0 * math.tan(math.radians(step) / 4.0) * radius
        for i in range(pieces):
            a0 = from_degrees + i * step
            a1 = a0 + step
            p0, p1 = polar(centre, radius, a0), polar(centre, radius, a1)
            t0 = (math.cos(math.radians(a0)), math.sin(math.radians(a0)))
            t1 = (math.cos(math.radians(a1)), math.sin(math.radians(a1)))
            self.cubic(add(p0, mul(t0, k)), sub(p1, mul(t1, k)), p1)
        return self

    def rounded_corner(self, corner, leaving_towards, cut):
        """Cuts the corner the path is heading into and rounds it: a line stopping `cut` short
        of the corner, then a curve to the point `cut` along the next edge."""
        arrive = lerp(corner, self.end(), cut / math.dist(corner, self.end()))
        leave = lerp(corner, leaving_towards, cut / math.dist(corner, leaving_towards))
        self.line(arrive)
        self.cubic(lerp(arrive, corner, ROUNDING), lerp(leave, corner, ROUNDING), leave)
        return self

    def points(self):
        yield self.start
        for segment in self.segments:
            yield from segment[1:]

    def transformed(self, fn):
        result = SubPath(fn(self.start))
        result.segments = [(s[0],) + tuple(fn(p) for p in s[1:]) for s in self.segments]
        return result

    def reversed(self):
        result = SubPath(self.end())
        starts = [self.start] + [s[-1] for s in self.segments[:-1]]
        for segment, start in reversed(list(zip(self.segments, starts))):
            if segment[0] == "l":
                result.line(start)
            else:
                result.cubic(segment[2], segment[1], start)
        return result

    def area(self):
        """Signed area of the polygon through all points (positive: clockwise on screen)."""
        pts = list(self.points())
        return 0.5 * sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(pts, pts[1:] + pts[:1]))

    def clockwise(self, wanted=True):
        return self if (self.area() > 0) == wanted else self.reversed()


def polygon(points):
    path = SubPath(points[0])
    for p in points[1:]:
        path.line(p)
    return path


def rounded_polygon(corners, cut):
    """Closed polygon with every corner rounded, starting just after the first corner."""
    n = len(corners)
    path = SubPath(lerp(corners[0], corners[1], cut / math.dist(corners[0], corners[1])))
    for i in range(1, n + 1):
        path.rounded_corner(corners[i % n], corners[(i + 1) % n], cut)
    # The last curve ends where the path started: drop the zero-length closing line.
    return path


def ellipse(centre, radius, to_screen=lambda p: p):
    """A circle of four cubics, optionally mapped by an affine function (a pip on a face)."""
    path = SubPath(polar(centre, radius, 0)).arc(centre, radius, 0, 360, 4)
    return path.transformed(to_screen)


class Outline:
    def __init__(self, subpaths):
        self.subpaths = subpaths

    def bounds(self):
        pts = [(f32(x), f32(y)) for s in self.subpaths for (x, y) in s.points()]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        return (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))

    def fitted(self, box):
        """Moved and scaled on each axis so that its bounds become box = (x, y, w, h)."""
        bx, by, bw, bh = self.bounds()
        x, y, w, h = box
        fn = lambda p: (x + (p[0] - bx) * w / bw, y + (p[1] - by) * h / bh)
        return Outline([s.transformed(fn) for s in self.subpaths])

    def mirrored(self, axis_x):
        return Outline([s.transformed(lambda p: (2.0 * axis_x - p[0], p[1])) for s in self.subpaths])

    def counts(self):
        segments = [seg[0] for s in self.subpaths for seg in s.segments]
        return len(self.subpaths), segments.count("l"), segments.count("b")

    def encoded(self):
        """JUCE path data: non-zero winding, the sub-paths, the end mark and two zero bytes."""
        out = bytearray(b"n")
        xy = lambda p: struct.pack("<ff", p[0], p[1])
        for s in self.subpaths:
            out += b"m" + xy(s.start)
            for seg in s.segments:
                out += seg[0].encode() + b"".join(xy(p) for p in seg[1:])
            out += b"c"
        return bytes(out + b"e\0\0")


# ----------------------------------------------------------------------------------------------
# The icons


def die():
    """A die seen from a corner: the silhouette, its three faces as holes, 6 + 5 + 3 pips."""
    radius = 256.0
    centre = (0.0, 0.0)
    top, upper_right, lower_right = (polar(centre, radius, a) for a in (0, 60, 120))
    bottom, lower_left, upper_left = (polar(centre, radius, a) for a in (180, 240, 300))
    edge = 30.0  # width of the drawn edges
    corner_cut = 14.0

    silhouette = rounded_polygon([top, upper_right, lower_right, bottom, lower_left, upper_left],
                                 corner_cut).clockwise()

    def face(corners, outer_sides):
        """A face as a hole: each side moved inwards by a whole edge width where it is part of
        the silhouette and by half of one where it borders another face."""
        sides = []
        for i, p in enumerate(corners):
            q = corners[(i + 1) % 4]
            inset = edge if i in outer_sides else edge / 2
            sides.append(offset_line((p, sub(q, p)), inset))
        inner = [intersect(sides[i - 1], sides[i]) for i in range(4)]
        return rounded_polygon(inner, corner_cut).clockwise(False)

    # Each face is the parallelogram origin + u * across + v * down, u and v in 0..1.
    faces = {
        "top": (top, sub(upper_right, top), sub(upper_left, top)),
        "left": (upper_left, sub(centre, upper_left), sub(lower_left, upper_left)),
        "right": (centre, sub(upper_right, centre), sub(bottom, centre)),
    }
    pip_places = {
        "top": [(0.27, 0.27), (0.5, 0.27), (0.73, 0.27), (0.27, 0.73), (0.5, 0.73), (0.73, 0.73)],
        "left": [(0.26, 0.26), (0.74, 0.26), (0.5, 0.5), (0.26, 0.74), (0.74, 0.74)],
        "right": [(0.25, 0.25), (0.5, 0.5), (0.75, 0.75)],
    }
    pip_radius = 0.085  # in face units

    def on_face(name):
        origin, across, down = faces[name]
        return lambda p: add(origin, add(mul(across, p[0]), mul(down, p[1])))

    pips = [ellipse(place, pip_radius, on_face(name)).clockwise()
            for name in ("top", "left", "right") for place in pip_places[name]]

    holes = [face([top, upper_right, centre, upper_left], {0, 3}),
             face([upper_left, centre, bottom, lower_left], {2, 3}),
             face([centre, upper_right, lower_right, bottom], {1, 2})]
    return Outline([silhouette] + holes + pips)


def eraser():
    """An eraser tilted by 45 degrees, in a larger and a smaller part, standing on a base line."""
    along = unit((1.0, -1.0))  # from the eraser's foot towards its head
    across = unit((1.0, 1.0))  # from its upper-left side to its lower-right side
    width, length, edge = 420.0, 860.0, 62.0
    foot = (250.0, 975.0 - width / 2 * across[1])  # centre of the end that stands on the base
    head = add(foot, mul(along, length))
    divide_at = 0.36 * length  # where the smaller part ends
    base_top, base_bottom, base_right = 925.0, 990.0, 990.0
    bevel = 40.0

    head_left, head_right = add(head, mul(across, -width / 2)), add(head, mul(across, width / 2))
    foot_left, foot_right = add(foot, mul(across, -width / 2)), add(foot, mul(across, width / 2))
    upper_side, lower_side = (foot_left, along), (foot_right, along)
    foot_end, base_line = (foot_left, across), ((0.0, base_top), (1.0, 0.0))
    lower_side_on_base = intersect(lower_side, base_line)
    foot_on_base = intersect(foot_end, base_line)
    base_left = foot_on_base[0] - edge

    outline = polygon([
        foot_left,
        sub(head_left, mul(along, bevel)), add(head_left, mul(across, bevel)),
        sub(head_right, mul(across, bevel)), sub(head_right, mul(along, bevel)),
        lower_side_on_base, (base_right, base_top), (base_right, base_bottom),
        (base_left, base_bottom), (base_left, base_top), foot_on_base,
    ]).clockwise()

    inner_upper = offset_line(upper_side, edge)
    inner_lower = offset_line(lower_side, -edge)
    head_end = offset_line((head, across), edge)
    divider = (add(foot, mul(along, divide_at)), across)
    larger = polygon([intersect(head_end, inner_upper), intersect(inner_upper, offset_line(divider, -edge / 2)),
                      intersect(offset_line(divider, -edge / 2), inner_lower), intersect(inner_lower, head_end)])
    foot_sides = [offset_line(divider, edge / 2), inner_upper, offset_line(foot_end, -edge),
                  offset_line(base_line, -edge), inner_lower]
    smaller = polygon([intersect(foot_sides[i], foot_sides[(i + 1) % 5]) for i in range(5)])
    return Outline([outline, larger.clockwise(False), smaller.clockwise(False)])


def undo_arrow():
    """A band along most of a circle, turning anticlockwise from the lower right over the top to
    the left, where it ends in an arrowhead pointing down."""
    centre = (11.0, 10.0)
    outer, inner = 7.6, 5.0
    tail_angle, head_angle = 160.0, -90.0  # where the band starts and ends
    shaft = 0.6  # straight run of the band before the head
    barb, head_length, head_round = 2.4, 5.2, 0.45
    middle = (outer + inner) / 2

    neck_y = centre[1] + shaft
    outer_barb = (centre[0] - outer - barb, neck_y)
    inner_barb = (centre[0] - inner + barb, neck_y)
    tip = (centre[0] - middle, neck_y + head_length)

    path = SubPath(polar(centre, outer, tail_angle))
    path.arc(centre, outer, tail_angle, head_angle, 6)
    path.line((centre[0] - outer, neck_y))
    path.rounded_corner(outer_barb, tip, head_round)
    path.rounded_corner(tip, inner_barb, head_round)
    path.rounded_corner(inner_barb, (centre[0] - inner, neck_y), head_round)
    path.line((centre[0] - inner, neck_y))
    path.line(polar(centre, inner, head_angle))
    path.arc(centre, inner, head_angle, tail_angle, 6)
    # Round end of the band.
    path.arc(polar(centre, middle, tail_angle), (outer - inner) / 2, tail_angle + 180, tail_angle, 2)
    return Outline([path.clockwise(False)])


def padlock(closed):
    """A padlock: shackle, body and keyhole. Open, the shackle is raised and free on the right."""
    body_left, body_right, body_top, body_bottom = 0.0, 430.0, 220.0, 512.0
    body_round = 40.0
    middle = (body_left + body_right) / 2
    shackle_outer, shackle_inner = 140.0, 92.0
    raise_by = 0.0 if closed else 58.0
    arc_centre = (middle, shackle_outer - raise_by)
    left_outer, left_inner = middle - shackle_outer, middle - shackle_inner
    right_inner, right_outer = middle + shackle_inner, middle + shackle_outer
    free_end = body_top - 30.0  # the open shackle's free leg stops short of the body
    leg_end = body_top + 40.0  # the closed shackle's legs reach into the body

    body_corners = [(body_right, body_top), (body_right, body_bottom), (body_left, body_bottom),
                    (body_left, body_top)]

    def shackle_arcs(path, right_leg_end):
        path.line((left_outer, arc_centre[1]))
        path.arc(arc_centre, shackle_outer, -90, 90, 3)
        path.line((right_outer, right_leg_end))
        path.line((right_inner, right_leg_end))
        path.line((right_inner, arc_centre[1]))
        path.arc(arc_centre, shackle_inner, 90, -90, 3)

    if closed:
        shackle = SubPath((left_outer, leg_end))
        shackle_arcs(shackle, leg_end)
        shackle.line((left_inner, leg_end))
        shackle.line((left_outer, leg_end))
        body = SubPath((body_left + body_round, body_top))
        for i, corner in enumerate(body_corners):
            body.rounded_corner(corner, body_corners[(i + 1) % 4], body_round)
        parts = [shackle.clockwise(), body.clockwise()]
    else:
        body = SubPath((body_left + body_round, body_top))
        body.line((left_outer, body_top))
        shackle_arcs(body, free_end)
        body.line((left_inner, body_top))
        for i, corner in enumerate(body_corners):
            body.rounded_corner(corner, body_corners[(i + 1) % 4], body_round)
        parts = [body.clockwise()]

    # Keyhole: a round head over a neck that widens into a foot with rounded corners.
    head_centre, head_radius = (middle, body_top + 112.0), 38.0
    neck, foot_half, foot_y, foot_round = 15.0, 30.0, body_top + 215.0, 10.0
    neck_y = head_centre[1] + 58.0
    side_angle = 180.0 - math.degrees(math.asin(neck / head_radius))
    keyhole = SubPath(polar(head_centre, head_radius, side_angle))
    keyhole.arc(head_centre, head_radius, side_angle, -side_angle, 4)
    keyhole.line((middle - neck, neck_y))
    keyhole.rounded_corner((middle - foot_half, foot_y), (middle + foot_half, foot_y), foot_round)
    keyhole.rounded_corner((middle + foot_half, foot_y), (middle + neck, neck_y), foot_round)
    keyhole.line((middle + neck, neck_y))
    keyhole.line(keyhole.start)
    return Outline(parts + [keyhole.clockwise(False)])


# ----------------------------------------------------------------------------------------------
# The icon set: C++ name, button text it serves, outline, and the figures it must have
# (sub-paths, lines, cubics, bounds, bytes).

UNDO = undo_arrow().fitted((-0.048, 2.0, 20.05, 17.0))

ICONS = [
    ("die", '"random"', die().fitted((31.828, 0.0, 448.344, 512.0)), (18, 18, 74, 2196)),
    ("eraser", '"reset"', eraser().fitted((10.0, 10.0, 980.0, 980.0)), (3, 17, 0, 187)),
    ("undoArrow", '"undo"', UNDO, (1, 6, 17, 493)),
    ("redoArrow", '"redo" (undo mirrored about x = 10)', UNDO.mirrored(10.0), (1, 6, 17, 493)),
    ("padlockClosed", '"lock", toggled on', padlock(True).fitted((41.812, -0.016, 428.376, 512.016)),
     (3, 15, 16, 569)),
    ("padlockOpen", '"lock", toggled off', padlock(False).fitted((62.843, -0.016, 386.313, 512.016)),
     (2, 15, 16, 559)),
]


def check(name, outline, data, expected):
    found = outline.counts() + (len(data),)
    if found != expected:
        sys.exit(f"{name}: sub-paths, lines, cubics, bytes are {found}, must be {expected}")


def c_array(data):
    rows = [", ".join(str(b) for b in data[i:i + 24]) for i in range(0, len(data), 24)]
    return ",\n    ".join(rows)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out_dir = pathlib.Path(sys.argv[1])
    out_dir.mkdir(parents=True, exist_ok=True)
    note = "// Written by lookandfeel/icons/make_icon_outlines.py: change the generator, not this file.\n"

    header = [note, "#pragma once\n\n#include <cstddef>\n\n",
              "// Icon outlines in JUCE's path data format (juce::Path::loadPathFromData).\n",
              "namespace IconOutlines\n{\nstruct Data\n{\n    const unsigned char* bytes;\n",
              "    size_t size;\n};\n\n"]
    source = [note, '#include "IconOutlines.h"\n\nnamespace IconOutlines\n{\n']
    for name, serves, outline, expected in ICONS:
        data = outline.encoded()
        check(name, outline, data, expected)
        header.append(f"extern const Data {name}; // {serves}\n")
        source.append(f"static const unsigned char {name}Bytes[{len(data)}] = {{\n    {c_array(data)}}};\n")
        source.append(f"const Data {name}{{{name}Bytes, sizeof ({name}Bytes)}};\n\n")
    header.append("} // namespace IconOutlines\n")
    source.append("} // namespace IconOutlines\n")

    for file_name, text in (("IconOutlines.h", "".join(header)), ("IconOutlines.cpp", "".join(source))):
        (out_dir / file_name).write_text(text)


if __name__ == "__main__":
    main()
