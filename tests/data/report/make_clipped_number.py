#!/usr/bin/python3
"""Writes clipped_number.pdf with reportlab (not our code): a framed cell
20 mm wide holding the amount 2,769,371,984 in 12 pt, clipped to the cell as
a report engine that cuts at the box would draw it. Its text extracts whole;
on paper the last digits are gone. The glyph check must see it.

    make_clipped_number.py [OUT.pdf]
"""
import os
import sys

from reportlab.lib.pagesizes import A4
from reportlab.lib.units import mm
from reportlab.pdfgen import canvas

HERE = os.path.dirname(os.path.abspath(__file__))


def main(path):
    c = canvas.Canvas(path, pagesize=A4)
    c.setTitle("clipped number")
    x, y, w, h = 30 * mm, 250 * mm, 20 * mm, 7 * mm
    c.rect(x, y, w, h)
    c.saveState()
    clip = c.beginPath()
    clip.rect(x, y, w, h)
    c.clipPath(clip, stroke=0, fill=0)
    c.setFont("Helvetica", 12)
    c.drawString(x + 1 * mm, y + 2 * mm, "2,769,371,984")
    c.restoreState()
    c.showPage()
    c.save()


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "clipped_number.pdf"))
