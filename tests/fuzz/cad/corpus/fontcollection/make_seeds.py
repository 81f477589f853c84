#!/usr/bin/python3
"""Writes the seed files of the font-collection fuzz target beside this script: the small test
variable font, a collection of two fonts, and a collection whose faces share one offset."""
import os
import struct

from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection

here = os.path.dirname(os.path.abspath(__file__))
var = os.path.join(here, "..", "..", "..", "..", "cad", "data", "fonts", "CorvaPruebaVar.ttf")
data = open(var, "rb").read()
open(os.path.join(here, "variable.ttf"), "wb").write(data)

collection = TTCollection()
collection.fonts = [TTFont(var), TTFont(var)]
collection.fonts[1]["name"].setName("Segunda", 1, 3, 1, 0x409)
collection.save(os.path.join(here, "two_faces.ttc"))

name = struct.pack(">HHH", 0, 2, 6 + 24)
name += struct.pack(">HHHHHH", 3, 1, 0x409, 1, 8, 0)
name += struct.pack(">HHHHHH", 1, 0, 0, 1, 3, 8)
name += "Cara".encode("utf-16-be") + b"Mac"
faces = 8
face_offset = 12 + 4 * faces
header = b"ttcf" + struct.pack(">II", 0x00010000, faces) + struct.pack(">I", face_offset) * faces
directory = struct.pack(">IHHHH", 0x00010000, 1, 16, 0, 0)
directory += b"name" + struct.pack(">III", 0, face_offset + 12 + 16, len(name))
open(os.path.join(here, "repeated_offsets.ttc"), "wb").write(header + directory + name)
