#!/usr/bin/python3
"""Writes the lot drawing the DXF read benchmark uses: an R2010 file with 100,000 lots
(closed LWPOLYLINEs, every fifth with a bulged side), a TEXT label per lot and a circle per
two lots, about 40 MB.

Usage: make_lots_drawing.py <output.dxf> [lot count]
"""
import random
import sys

import ezdxf


def main():
    path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    rng = random.Random(19)
    doc = ezdxf.new("R2010")
    doc.layers.add("Lotes", color=3)
    doc.layers.add("Textos", color=5)
    doc.layers.add("Puntos", color=1)
    msp = doc.modelspace()
    columns = 400
    for i in range(count):
        x0 = 500000.0 + (i % columns) * 25.0
        y0 = 8600000.0 + (i // columns) * 35.0
        w = 20.0 + rng.random() * 2.0
        h = 30.0 + rng.random() * 3.0
        pts = [(x0, y0, 0, 0, 0.0), (x0 + w, y0, 0, 0, 0.0),
               (x0 + w, y0 + h, 0, 0, 0.0), (x0 + w / 2, y0 + h + 1.5, 0, 0, 0.0),
               (x0, y0 + h, 0, 0, 0.0)]
        if i % 5 == 0:
            pts[1] = (x0 + w, y0, 0, 0, 0.25)
        msp.add_lwpolyline(pts, format="xyseb", close=True, dxfattribs={"layer": "Lotes"})
        msp.add_text("Lote %d" % (i + 1), dxfattribs={"layer": "Textos", "height": 1.8,
                                                     "insert": (x0 + 3.0, y0 + h / 2)})
        if i % 2 == 0:
            msp.add_circle((x0, y0), 0.5, dxfattribs={"layer": "Puntos"})
    doc.saveas(path)


if __name__ == "__main__":
    main()
