#!/usr/bin/python3
"""Writes DXF test drawings with ezdxf in every DXF version and several code pages, then reads
each back with ezdxf and writes what it found as JSON beside it (<name>.json), so the test can
compare the native reader with an independent one.

Usage: ezdxf_drawings.py <output folder>
       ezdxf_drawings.py --summary <drawing.dxf> <summary.json>
"""
import json
import math
import os
import sys

import ezdxf

VERSIONS = ["R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]
# (code page, text that needs it); only versions before R2007 store a code page.
CODEPAGES = [("ANSI_1252", "Señor Ñandú áéíóú"), ("ANSI_1251", "Привет мир"),
             ("ANSI_932", "測量の点")]


def build(version, codepage, word):
    doc = ezdxf.new(version)
    if version in ("R12", "R2000", "R2004"):
        doc.encoding = "cp" + codepage[5:]
    doc.layers.add("Lotes", color=3)
    doc.layers.add("Textos", color=5)
    frozen = doc.layers.add("Congelada", color=4)
    frozen.freeze()
    off = doc.layers.add("Apagada", color=6)
    off.off()
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "Lotes", "color": 1})
    msp.add_circle((5, 5), 2.5, dxfattribs={"layer": "Lotes"})
    msp.add_arc((1, 2), 3, 10, 200, dxfattribs={"layer": "Congelada"})
    msp.add_point((7, 8), dxfattribs={"layer": "Apagada"})
    msp.add_text(word, dxfattribs={"layer": "Textos", "height": 2.5, "insert": (3, 4)})
    if version == "R12":
        msp.add_polyline2d([(0, 0), (20, 0), (20, 10), (0, 10)], close=True,
                           dxfattribs={"layer": "Lotes"})
    else:
        msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (20, 0), (20, 10), (0, 10)],
                           format="xyseb", close=True, dxfattribs={"layer": "Lotes"})
        msp.add_lwpolyline([(30, 0), (40, 5), (50, 0)], dxfattribs={"layer": "0"})
        msp.add_ellipse((10, 10), major_axis=(4, 0), ratio=0.5, dxfattribs={"layer": "Lotes"})
        msp.add_spline([(0, 0), (5, 5), (10, 0), (15, 5)], dxfattribs={"layer": "0"})
        msp.add_mtext(word + "\\P" + "segunda", dxfattribs={"layer": "Textos",
                                                          "char_height": 1.5,
                                                          "insert": (1, 1)})
        hatch = msp.add_hatch(color=2, dxfattribs={"layer": "Lotes"})
        hatch.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)
    return doc


def summary(path):
    doc = ezdxf.readfile(path)
    out = {"encoding": doc.encoding, "entities": [], "layers": {}}
    for layer in doc.layers:
        out["layers"][layer.dxf.name] = {"color": layer.get_color(),
                                         "frozen": layer.is_frozen(),
                                         "off": layer.is_off()}
    for e in doc.modelspace():
        if not e.dxf.is_supported("layer"):
            continue
        rec = {"type": e.dxftype(), "layer": e.dxf.layer, "handle": e.dxf.get("handle", "")}
        t = e.dxftype()
        if t == "LINE":
            rec["points"] = [list(e.dxf.start)[:2], list(e.dxf.end)[:2]]
        elif t in ("CIRCLE", "ARC"):
            rec["center"] = list(e.dxf.center)[:2]
            rec["radius"] = e.dxf.radius
        elif t == "LWPOLYLINE":
            rec["points"] = [[p[0], p[1], p[4]] for p in e.get_points("xyseb")]
            rec["closed"] = e.closed
        elif t == "POLYLINE":
            rec["points"] = [[v.dxf.location[0], v.dxf.location[1], v.dxf.bulge]
                             for v in e.vertices]
            rec["closed"] = e.is_closed
        elif t == "TEXT":
            rec["text"] = e.dxf.text
        elif t == "MTEXT":
            rec["text"] = e.plain_text()
        elif t == "HATCH":
            rec["gradient"] = e.has_gradient_data
        out["entities"].append(rec)
    return out


def main():
    if sys.argv[1] == "--summary":
        with open(sys.argv[3], "w", encoding="utf-8") as f:
            json.dump(summary(sys.argv[2]), f, ensure_ascii=False)
        return
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    names = []
    for version in VERSIONS:
        pages = CODEPAGES if version in ("R12", "R2000", "R2004") else CODEPAGES[:1]
        for codepage, word in pages:
            name = "%s_%s" % (version, codepage)
            path = os.path.join(folder, name + ".dxf")
            build(version, codepage, word).saveas(path)
            with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as f:
                json.dump(summary(path), f, ensure_ascii=False)
            names.append(name)
    with open(os.path.join(folder, "index.json"), "w", encoding="utf-8") as f:
        json.dump(names, f)


if __name__ == "__main__":
    main()
