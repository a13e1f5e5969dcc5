#!/usr/bin/python3
"""The browser build's fonts: DejaVu Sans and its bold cut down to the characters the game can show
(every character of the content's text, of the page, and printable ASCII and Latin-1 for numbers and
names), as WOFF2. Run with Debian's python3 and its fontTools and brotli.

    scripts/web_fonts.py OUT_DIR CONTENT_DIR PAGE_FILE...
"""
import pathlib
import sys

from fontTools import subset

FONTS = {
    "DejaVuSans": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "DejaVuSans-Bold": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
}


def characters(content_dir, page_files):
    chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
    chars |= {"\u2026", "\u2013", "\u2014", "\u2018", "\u2019", "\u201c", "\u201d", "\u2022"}
    files = [p for p in pathlib.Path(content_dir).rglob("*") if p.is_file() and p.suffix in (".json", ".txt")]
    for path in files + [pathlib.Path(p) for p in page_files]:
        chars |= set(path.read_text(encoding="utf-8"))
    return "".join(sorted(c for c in chars if c.isprintable()))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    text = characters(sys.argv[2], sys.argv[3:])
    for name, source in FONTS.items():
        options = subset.Options()
        options.flavor = "woff2"
        options.layout_features = ["*"]  # kerning and ligatures as the whole font has them
        options.name_IDs = ["*"]
        options.notdef_outline = True
        font = subset.load_font(source, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
        subset.save_font(font, str(out / f"{name}.woff2"), options)
    print(f"web fonts: {len(text)} characters, {', '.join(f'{n}.woff2' for n in FONTS)}")


if __name__ == "__main__":
    main()
