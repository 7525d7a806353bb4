#!/usr/bin/python3
# Builds one help PDF from its text source (a small Markdown subset) with reportlab.
"""Usage: make_help_pdf.py --lang ja|en --latin TTF --latin-bold TTF --latin-mono TTF
                          --japanese TTF --japanese-mono TTF SOURCE OUTPUT

The Japanese guide is set in the Japanese fonts throughout (paths show the backslash as the yen sign,
as Japanese Windows does); the English one in the Latin fonts, with Japanese captions in the Japanese
font.

The source knows: "# " title (once, first), "## " and "### " headings, paragraphs (lines joined
up to a blank line), "- " list items (continued by indented lines), tables of "| a | b |" rows whose
first row is the header ("|---|" rows are skipped), **bold** and `code` inline.
"""

import argparse
import os
import re
import sys
import tempfile

from reportlab import rl_config
from reportlab.lib import colors
from reportlab.lib.pagesizes import A4
from reportlab.lib.styles import ParagraphStyle
from reportlab.lib.units import mm
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFError, TTFont
from reportlab.platypus import (
    KeepTogether,
    ListFlowable,
    ListItem,
    Paragraph,
    SimpleDocTemplate,
    Spacer,
    Table,
    TableStyle,
)

# The same source gives the same bytes: no creation date or random document id in the file.
rl_config.invariant = 1

# Japanese punctuation, kana, kanji (also beyond the first plane), full- and half-width forms.
JAPANESE = "\u3000-\u30ff\u3400-\u9fff\uff00-\uffef\U00020000-\U0003ffff"
CJK = re.compile("[%s]" % JAPANESE)
CJK_RUN = re.compile("[%s]+" % JAPANESE)


class SourceError(Exception):
    pass


def join_lines(lines):
    """Joins the lines of one block; no blank between two lines that meet at Japanese text."""
    text = ""
    for line in lines:
        line = line.strip()
        if text and not (CJK.match(text[-1]) or CJK.match(line[:1])):
            text += " "
        text += line
    return text


def inline(text, lang):
    text = text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    text = re.sub(r"\*\*(.+?)\*\*", r"<b>\1</b>", text)
    text = re.sub(r"`(.+?)`", r'<font name="Mono">\1</font>', text)
    if lang == "en":
        # The Latin fonts have no Japanese glyphs: such runs are set in the Japanese font.
        text = CJK_RUN.sub(lambda run: '<font name="Japanese">%s</font>' % run.group(0), text)
    return text


def parse(source):
    """The source as a list of blocks: (kind, payload)."""
    blocks = []
    block = []
    kind = None

    def flush():
        nonlocal block, kind
        if kind == "para":
            blocks.append(("para", join_lines(block)))
        elif kind == "list":
            blocks.append(("list", [join_lines(item) for item in block]))
        elif kind == "table":
            blocks.append(("table", block))
        block, kind = [], None

    for number, raw in enumerate(source.splitlines(), start=1):
        line = raw.rstrip()
        if not line.strip():
            flush()
            continue
        heading = re.match(r"^(#{1,3}) (.+)$", line)
        if heading:
            flush()
            blocks.append(("h%d" % len(heading.group(1)), heading.group(2).strip()))
        elif line.startswith("- "):
            if kind != "list":
                flush()
                kind = "list"
            block.append([line[2:]])
        elif line.startswith("|"):
            if kind != "table":
                flush()
                kind = "table"
            if re.match(r"^\|[\s:|-]+\|$", line):
                continue
            cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
            if block and len(cells) != len(block[0]):
                raise SourceError("line %d: %d cells where the table has %d" % (number, len(cells), len(block[0])))
            block.append(cells)
        elif kind == "list" and raw.startswith("  "):
            block[-1].append(line)
        else:
            if kind != "para":
                flush()
                kind = "para"
            block.append(line)
    flush()
    if not blocks or blocks[0][0] != "h1":
        raise SourceError("the source must begin with its title ('# ...')")
    return blocks


def register_fonts(lang, fonts):
    """Registers "Body" (with its bold face), "Mono" and "Japanese"; every font is embedded."""
    japanese = lang == "ja"
    pdfmetrics.registerFont(TTFont("Japanese", fonts.japanese))
    pdfmetrics.registerFont(TTFont("Body", fonts.japanese if japanese else fonts.latin))
    # The Japanese fonts have no bold face: there, bold text keeps the regular glyphs.
    pdfmetrics.registerFont(TTFont("Body-Bold", fonts.japanese if japanese else fonts.latin_bold))
    pdfmetrics.registerFont(TTFont("Mono", fonts.japanese_mono if japanese else fonts.latin_mono))
    pdfmetrics.registerFontFamily("Body", normal="Body", bold="Body-Bold", italic="Body", boldItalic="Body-Bold")
    # Otherwise every page names Helvetica as its starting font, a font the file does not carry.
    rl_config.canvas_basefontname = "Body"
    return "Body", "Body-Bold"


def styles(lang, body, bold):
    wrap = "CJK" if lang == "ja" else None
    base = ParagraphStyle("body", fontName=body, fontSize=10, leading=15, spaceAfter=5, wordWrap=wrap)
    return {
        "h1": ParagraphStyle("h1", parent=base, fontName=bold, fontSize=20, leading=26, spaceAfter=4),
        "subtitle": ParagraphStyle("subtitle", parent=base, fontSize=11, textColor=colors.HexColor("#505050"),
                                   spaceAfter=14),
        "h2": ParagraphStyle("h2", parent=base, fontName=bold, fontSize=14, leading=19, spaceBefore=12,
                             spaceAfter=6, textColor=colors.HexColor("#1F4E79")),
        "h3": ParagraphStyle("h3", parent=base, fontName=bold, fontSize=11.5, leading=16, spaceBefore=8,
                             spaceAfter=4),
        "para": base,
        "cell": ParagraphStyle("cell", parent=base, fontSize=9, leading=12.5, spaceAfter=0),
        "head": ParagraphStyle("head", parent=base, fontName=bold, fontSize=9, leading=12.5, spaceAfter=0),
    }


def column_widths(rows, total):
    # Wider columns for longer texts, but no column narrower than a sixth of the share.
    longest = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
    weights = [min(max(length, 6), 60) for length in longest]
    return [total * weight / sum(weights) for weight in weights]


def block_flowables(position, kind, payload, style, width, lang):
    if kind in ("h1", "h2", "h3"):
        return [Paragraph(inline(payload, lang), style[kind])]
    if kind == "para":
        return [Paragraph(inline(payload, lang), style["subtitle" if position == 1 else "para"])]
    if kind == "list":
        items = [ListItem(Paragraph(inline(item, lang), style["para"]), leftIndent=14) for item in payload]
        return [ListFlowable(items, bulletType="bullet", start="\u2022", leftIndent=14,
                             bulletFontName=style["para"].fontName, bulletFontSize=8)]
    cells = [[Paragraph(inline(cell, lang), style["head" if row == 0 else "cell"]) for cell in cells]
             for row, cells in enumerate(payload)]
    table = Table(cells, colWidths=column_widths(payload, width), repeatRows=1, hAlign="LEFT")
    table.setStyle(TableStyle([
        # The table's own cell font (Helvetica) would be named on the page though never drawn.
        ("FONTNAME", (0, 0), (-1, -1), style["cell"].fontName),
        ("GRID", (0, 0), (-1, -1), 0.5, colors.HexColor("#A0A0A0")),
        ("BACKGROUND", (0, 0), (-1, 0), colors.HexColor("#E8EEF4")),
        ("VALIGN", (0, 0), (-1, -1), "TOP"),
        ("TOPPADDING", (0, 0), (-1, -1), 3),
        ("BOTTOMPADDING", (0, 0), (-1, -1), 3),
    ]))
    return [table, Spacer(1, 6)]


def flowables(blocks, style, width, lang):
    parts = [block_flowables(position, kind, payload, style, width, lang)
             for position, (kind, payload) in enumerate(blocks)]
    story = []
    position = 0
    while position < len(parts):
        kind = blocks[position][0]
        # A heading never stays alone at the foot of a page: it goes with the block that follows.
        if kind in ("h2", "h3") and position + 1 < len(parts) and blocks[position + 1][0] not in ("h2", "h3"):
            story.append(KeepTogether(parts[position] + parts[position + 1]))
            position += 2
        else:
            story.extend(parts[position])
            position += 1
    return story


def check_glyphs(text, lang):
    """A character that its font lacks would print as an empty box: such a source is refused."""
    def font_of(character, role):
        if lang == "en" and CJK.match(character):
            return "Japanese"
        return role

    missing = set()
    code = "".join(re.findall(r"`(.+?)`", text))
    for characters, role in ((text + "\u2022", "Body"), (code, "Mono")):
        for character in set(characters) - set("\r\n\t"):
            face = pdfmetrics.getFont(font_of(character, role)).face
            if ord(character) not in face.charToGlyph:
                missing.add(character)
    if missing:
        listed = ", ".join("U+%04X %s" % (ord(character), character) for character in sorted(missing))
        raise SourceError("no glyph in the fonts for " + listed)


def build(lang, fonts, source_path, output_path):
    with open(source_path, encoding="utf-8") as source:
        text = source.read()
    blocks = parse(text)
    body, bold = register_fonts(lang, fonts)
    check_glyphs(text, lang)
    style = styles(lang, body, bold)
    title = blocks[0][1]

    def footer(canvas, document):
        canvas.saveState()
        canvas.setFont(body, 8)
        canvas.setFillColor(colors.HexColor("#707070"))
        canvas.drawString(document.leftMargin, 10 * mm, title)
        canvas.drawRightString(A4[0] - document.rightMargin, 10 * mm, str(document.page))
        canvas.restoreState()

    folder = os.path.dirname(os.path.abspath(output_path))
    # Written beside the target and renamed at the end, so a failed run leaves no half file.
    handle, temporary = tempfile.mkstemp(suffix=".pdf", dir=folder)
    os.close(handle)
    try:
        document = SimpleDocTemplate(temporary, pagesize=A4, leftMargin=20 * mm, rightMargin=20 * mm,
                                     topMargin=18 * mm, bottomMargin=20 * mm, title=title, author="Ombrix",
                                     subject=title, creator="Tandora")
        document.build(flowables(blocks, style, document.width, lang), onFirstPage=footer, onLaterPages=footer)
        # mkstemp makes the file private; the help is for everybody, as any other file of the build.
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(temporary, 0o666 & ~umask)
        os.replace(temporary, output_path)
    finally:
        if os.path.exists(temporary):
            os.remove(temporary)


def main():
    parser = argparse.ArgumentParser(description="Builds a help PDF from its text source.")
    parser.add_argument("--lang", choices=("ja", "en"), required=True)
    parser.add_argument("--latin", required=True, help="TrueType font of English text")
    parser.add_argument("--latin-bold", required=True, help="its bold face")
    parser.add_argument("--latin-mono", required=True, help="TrueType font of paths and names in English")
    parser.add_argument("--japanese", required=True, help="TrueType font of Japanese text")
    parser.add_argument("--japanese-mono", required=True, help="TrueType font of paths and names in Japanese")
    parser.add_argument("source")
    parser.add_argument("output")
    arguments = parser.parse_args()
    try:
        build(arguments.lang, arguments, arguments.source, arguments.output)
    except (OSError, UnicodeDecodeError, TTFError, SourceError) as error:
        print("make_help_pdf: %s: %s" % (arguments.source, error), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
