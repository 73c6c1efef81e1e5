#!/usr/bin/env python3
"""Decodes the state outlines of a projected TopoJSON atlas into plain text.

Usage: extract_usa_states.py states-albers-10m.json > states.txt

Output, one record per line:
    state <name>          starts a state
    polygon               starts one polygon of the current state
    ring x,y x,y ...      one closed ring of the current polygon, first the outer one, then holes
Coordinates are the atlas's own layout units (975 x 610, x to the right, y downwards), decoded
from the quantised, delta-coded arcs with the file's transform.
"""
import json
import sys


def decode_arcs(topology):
    scale_x, scale_y = topology["transform"]["scale"]
    shift_x, shift_y = topology["transform"]["translate"]
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x * scale_x + shift_x, y * scale_y + shift_y))
        arcs.append(points)
    return arcs


def ring_points(arcs, indices):
    points = []
    for index in indices:
        # a negative index is the one's complement of an arc taken backwards
        arc = arcs[index] if index >= 0 else list(reversed(arcs[~index]))
        # consecutive arcs share their joining point
        points.extend(arc if not points else arc[1:])
    return points


def main():
    with open(sys.argv[1], encoding="utf-8") as source:
        topology = json.load(source)
    arcs = decode_arcs(topology)
    out = sys.stdout
    out.write("# State outlines in a 975 x 610 layout (x right, y down); see NOTICE.\n")
    geometries = sorted(topology["objects"]["states"]["geometries"],
                        key=lambda g: g["properties"]["name"])
    for geometry in geometries:
        if geometry["type"] == "Polygon":
            polygons = [geometry["arcs"]]
        elif geometry["type"] == "MultiPolygon":
            polygons = geometry["arcs"]
        else:
            continue
        out.write("state %s\n" % geometry["properties"]["name"])
        for polygon in polygons:
            out.write("polygon\n")
            for ring in polygon:
                coords = " ".join("%.3f,%.3f" % p for p in ring_points(arcs, ring))
                out.write("ring %s\n" % coords)


if __name__ == "__main__":
    main()
