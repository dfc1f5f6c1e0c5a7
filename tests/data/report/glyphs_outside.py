#!/usr/bin/python3
"""Reads a PDF with pdfminer (not our code) and prints, as JSON, every glyph
drawn outside the rectangle it sits in:

- outside the clip path in force when it was drawn (a text cut at its box is
  still whole in the PDF's text, but not on paper);
- across the border of the smallest drawn rectangle (a table cell's frame or
  fill) that holds the glyph's centre.

Usage: glyphs_outside.py FILE.pdf
Output: {"pages": N, "glyphs": G, "outside": [{"page", "char", "kind", "box", "rect"}, ...]}
with boxes in millimetres from the page's top-left corner.
"""
import json
import sys

from pdfminer.converter import PDFPageAggregator
from pdfminer.layout import LTChar, LTCurve
from pdfminer.pdfinterp import PDFGraphicState, PDFPageInterpreter, PDFResourceManager
from pdfminer.pdfpage import PDFPage
from pdfminer.utils import apply_matrix_pt

MM = 25.4 / 72
SLACK = 0.35  # points: a glyph's side box may touch the line it stands by


class ClipState(PDFGraphicState):
    """The graphic state with the clip rectangle, carried by q/Q like the rest."""

    def __init__(self):
        super().__init__()
        self.clip = None

    def copy(self):
        obj = ClipState()
        obj.__dict__.update(super().copy().__dict__)
        obj.clip = self.clip
        return obj


def intersect(a, b):
    if a is None:
        return b
    return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


class ClipInterpreter(PDFPageInterpreter):
    def init_state(self, ctm):
        super().init_state(ctm)
        self.graphicstate = ClipState()

    def _path_box(self):
        pts = [apply_matrix_pt(self.ctm, (seg[-2], seg[-1])) for seg in self.curpath if len(seg) >= 3]
        if not pts:
            return None
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        return (min(xs), min(ys), max(xs), max(ys))

    def do_W(self):
        box = self._path_box()
        if box:
            self.graphicstate.clip = intersect(self.graphicstate.clip, box)

    do_W_a = do_W


class Collector(PDFPageAggregator):
    """Keeps each glyph with the clip it was drawn under."""

    def render_char(self, matrix, font, fontsize, scaling, rise, cid, ncs, graphicstate):
        adv = super().render_char(matrix, font, fontsize, scaling, rise, cid, ncs, graphicstate)
        self.cur_item._objs[-1].clip = getattr(graphicstate, "clip", None)
        return adv


def walk(item):
    yield item
    for child in getattr(item, "_objs", []) or []:
        yield from walk(child)


def rectangles(items):
    """Axis-aligned rectangles drawn on the page (cell frames and fills)."""
    out = []
    for o in items:
        if isinstance(o, LTCurve) and not isinstance(o, LTChar):
            pts = o.pts
            if len(pts) in (4, 5) and o.width > 1 and o.height > 1:
                xs = {round(p[0], 1) for p in pts}
                ys = {round(p[1], 1) for p in pts}
                if len(xs) == 2 and len(ys) == 2:
                    out.append((o.x0, o.y0, o.x1, o.y1))
    return out


def outside(box, rect):
    return (box[0] < rect[0] - SLACK or box[2] > rect[2] + SLACK or box[1] < rect[1] - SLACK
            or box[3] > rect[3] + SLACK)


def main(path):
    manager = PDFResourceManager()
    device = Collector(manager, laparams=None)
    interpreter = ClipInterpreter(manager, device)
    result = {"pages": 0, "glyphs": 0, "outside": []}
    with open(path, "rb") as f:
        for number, page in enumerate(PDFPage.get_pages(f), 1):
            interpreter.process_page(page)
            layout = device.get_result()
            height = page.mediabox[3]
            items = list(walk(layout))
            rects = rectangles(items)

            def mm(b):
                return [round(b[0] * MM, 2), round((height - b[3]) * MM, 2), round(b[2] * MM, 2),
                        round((height - b[1]) * MM, 2)]

            result["pages"] = number
            for ch in items:
                if not isinstance(ch, LTChar) or not ch.get_text().strip():
                    continue
                result["glyphs"] += 1
                # pdfminer's box spans the font's whole ascent and descent; the
                # ink of a letter keeps well inside its middle four fifths.
                h = ch.y1 - ch.y0
                box = (ch.x0, ch.y0 + h * 0.1, ch.x1, ch.y1 - h * 0.1)
                cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
                clip = getattr(ch, "clip", None)
                if clip and outside(box, clip):
                    result["outside"].append({"page": number, "char": ch.get_text(), "kind": "clip",
                                              "box": mm(box), "rect": mm(clip)})
                    continue
                holding = [r for r in rects if r[0] <= cx <= r[2] and r[1] <= cy <= r[3]]
                if holding:
                    cell = min(holding, key=lambda r: (r[2] - r[0]) * (r[3] - r[1]))
                    if outside(box, cell):
                        result["outside"].append({"page": number, "char": ch.get_text(), "kind": "cell",
                                                  "box": mm(box), "rect": mm(cell)})
    json.dump(result, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
