"""Reads the stand-in manifests: the names and sizes every drawing must match."""
import os

import render

MANIFESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "standins")
_cache = {}


def entries(folder=None):
    """{name: {"size": (w, h), "color": "#rrggbb"}} of every manifest in the folder."""
    folder = folder or MANIFESTS
    if folder not in _cache:
        out = {}
        for fn in sorted(os.listdir(folder)):
            if fn.endswith(".txt"):
                for name, e in render.read_manifest(os.path.join(folder, fn), with_keys=True).items():
                    out[name] = dict(size=(e[0], e[1]), color=e[3].get("color", "#cccccc")[:7])
        _cache[folder] = out
    return _cache[folder]
