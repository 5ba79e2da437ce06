"""The layout of the maps' trim sheets (assets/textures/world/trim_<map>.png),
shared by the script that paints them (textures/make-materials.py) and the one
that lays the houses' UVs onto them (maps/houses.py).

A sheet is SIZE texels a side and covers METRES of wall across (256 texels a
metre). It is cut into horizontal strips, each tiling left to right:

- "wall": the outside wall, also tiling upwards every `repeat` metres;
- "interior": the rooms' walls and ceilings, tiling upwards every 0.75 m;
- "floor": the rooms' floor, tiling every half metre;
- "panel": boards of the shut doors and shutters, tiling every 0.25 m;
- "plinth", "frame", "cornice": trims stretched across their strip's height:
  the wall's foot (PLINTH metres), the frames of doors and windows and the
  window sills, the band under a wall's top (CORNICE metres).

v is 0 at the image's bottom row (as the engine reads UVs).
"""

SIZE = 1024
METRES = 4.0
PLINTH = 0.45
CORNICE = 0.3

# name: (v0, v1, repeat): the strip's rows in v, and the metres of a face one
# strip height covers (None: stretched over the trim's own height).
STRIPS = {
    "wall": (0.0, 0.5, 2.0),
    "interior": (0.5, 0.6875, 0.75),
    "floor": (0.6875, 0.8125, 0.5),
    "panel": (0.8125, 0.875, 0.25),
    "plinth": (0.875, 0.9375, None),
    "frame": (0.9375, 0.96875, None),
    "cornice": (0.96875, 1.0, None),
}


def rows(name):
    """The strip's image rows (top row first, as a PNG is written): (first, end)."""
    v0, v1, _ = STRIPS[name]
    return int(round((1 - v1) * SIZE)), int(round((1 - v0) * SIZE))
