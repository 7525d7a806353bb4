#!/usr/bin/python3
# Makes the test documents of the virtual printer: mixed.pdf, an A4 portrait page of Latin text and
# vector drawing, an A4 landscape page with Japanese and Latin text, a US Letter page with an image,
# and a blank A4 page; letter.pdf, two US Letter pages of text. make_mixed_document.py FOLDER.
# Needs Debian's python3-reportlab and fonts-ipafont-gothic.
import sys
import zlib
from reportlab.lib.pagesizes import A4, letter, landscape
from reportlab.lib.utils import ImageReader
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas
import io
import struct

folder = sys.argv[1] if len(sys.argv) > 1 else "."
out = folder + "/mixed.pdf"
pdfmetrics.registerFont(TTFont("IPAGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"))


def png(width, height):
    """A colour gradient as a PNG, made without any imaging library."""
    rows = b""
    for y in range(height):
        rows += b"\0" + b"".join(bytes((255 * x // width, 80, 255 * y // height)) for x in range(width))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Tandora mixed test document")


def heading(text, width, height):
    c.setFillColorRGB(0, 0, 0)
    c.setFont("Helvetica-Bold", 28)
    c.drawString(72, height - 100, text)


# 1: A4 portrait, Latin text and vector drawing in colour.
width, height = A4
heading("Quarterly report", width, height)
c.setFont("Helvetica", 14)
for i, line in enumerate(["Tandora prints one document on several printers.",
                          "Every copy keeps its paper and orientation.",
                          "Vector graphics below: boxes, a circle and a line."]):
    c.drawString(72, height - 140 - 20 * i, line)
c.setFillColorRGB(0.9, 0.1, 0.1)
c.rect(72, height - 420, 180, 120, fill=1, stroke=0)
c.setFillColorRGB(0.1, 0.6, 0.2)
c.circle(380, height - 360, 70, fill=1, stroke=0)
c.setStrokeColorRGB(0.1, 0.2, 0.9)
c.setLineWidth(4)
c.line(72, height - 470, width - 72, height - 520)
c.showPage()

# 2: A4 landscape, Japanese and Latin text.
c.setPageSize(landscape(A4))
width, height = landscape(A4)
heading("Landscape page", width, height)
c.setFont("IPAGothic", 26)
c.drawString(72, height - 150, "日本語のテキスト：タンドラで印刷")
c.setFont("Helvetica", 14)
c.drawString(72, height - 190, "Latin text beside Japanese text on a landscape page.")
c.setFillColorRGB(0.2, 0.2, 0.8)
c.rect(72, 72, width - 144, 60, fill=1, stroke=0)
c.showPage()

# 3: US Letter, an image.
c.setPageSize(letter)
width, height = letter
heading("Letter page with a picture", width, height)
c.drawImage(ImageReader(io.BytesIO(png(160, 100))), 72, height - 400, 320, 200)
c.setFont("Helvetica", 14)
c.setFillColorRGB(0, 0, 0)
c.drawString(72, height - 430, "A colour gradient drawn as an image.")
c.showPage()

# 4: a blank A4 page.
c.setPageSize(A4)
c.showPage()
c.save()

# letter.pdf: two US Letter pages.
c = canvas.Canvas(folder + "/letter.pdf", pagesize=letter, invariant=1)
c.setTitle("Tandora letter test document")
width, height = letter
for page in (1, 2):
    heading("Letter document, page %d" % page, width, height)
    c.setFont("Helvetica", 14)
    c.drawString(72, height - 140, "This document is printed on US Letter paper.")
    c.setStrokeColorRGB(0.8, 0.4, 0)
    c.setLineWidth(2)
    c.rect(72, 72, width - 144, height - 260, fill=0)
    c.showPage()
c.save()

# long.pdf: one page of 5 metres, longer than any paper.
c = canvas.Canvas(folder + "/long.pdf", pagesize=(595, 14173), invariant=1)
c.setFont("Helvetica", 14)
c.drawString(72, 14000, "A page of five metres")
c.showPage()
c.save()
