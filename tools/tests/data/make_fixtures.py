#!/usr/bin/env python3
"""Writes the language-file fixtures of the langmerge tests and the work
copies expected from them (written out by hand from the file layouts, not by
the tools). Run it in this folder after changing a fixture."""

CRLF = "\r\n"
MARK = "\t <<<"


def write(name, lines, enc):
    text = "".join(l + CRLF for l in lines)
    if enc == "utf16":
        data = b"\xff\xfe" + text.encode("utf-16-le")
    else:
        data = text.encode(enc)
    with open(name, "wb") as f:
        f.write(data)


def msg(date, number, text, english=False):
    return "%8d\t %d\t %s" % (date, number, text) + (MARK if english else "")


def msg_copy(country, records):
    out = ["20070707", str(country), "/*  List of Messages ver 5.2 */", ""]
    for i, r in enumerate(records):
        out.append(msg(*r))
        if i % 10 == 0:
            out.append("")
    return out


def menu(date, key, text, english=False):
    return "%8d\t %-32s \t %s" % (date, key, text) + (MARK if english else "")


# ---------------------------------------------------------------- message files
MESS_EN = [
    "20070707", "44", "/*  List of Messages ver 5.2 */", "",
    "20070707\t 10\t Open the file",
    "070707\t 11\t Close the file",
    "20070707\t 12\t Save",
    "",
    "20070707\t 13\t Caf\u00e9 ready",
    "20070230\t 14\t Bad date",
    "850101\t 15\t Old text",
    "20070707\t 16\t Sixteen",
    "this line is no record",
    "20070707\t 17\t Seventeen",
    "20070707\t 18\t Eighteen",
    "20070707\t 19\t Nineteen",
    "20070707\t 20\t Twenty",
    "20070707\t 21\t Twenty-one",
    "20070707\t 22\t Twenty-two",
]
write("MESS_EN.VXO", MESS_EN, "cp1252")

# Swedish, ANSI: same date, older, newer, a translated wrong-date record, a
# number twice (the later wins) and a number the master does not have.
write("MESS_SE.VXO", [
    "20070707", "46", "/*  List of Messages ver 5.2 */", "",
    "20070707\t 10\t \u00d6ppna filen",
    "20070706\t 11\t St\u00e4ng filen",
    "20080101\t 12\t Spara",
    "20070101\t 14\t Fel datum",
    "20070707\t 15\t F\u00f6rst",
    "20070707\t 15\t Sist",
    "20070707\t 99\t Finns inte",
], "cp1252")


def english(rest):
    return [(20070707, n, t, True) for n, t in rest]


TAIL = [(16, "Sixteen"), (17, "Seventeen"), (18, "Eighteen"), (19, "Nineteen"), (20, "Twenty"),
        (21, "Twenty-one"), (22, "Twenty-two")]

write("MESS_SE.VX_.expected", msg_copy(46, [
    (20070707, 10, "\u00d6ppna filen"),
    (20070707, 11, "Close the file", True),
    (20070707, 12, "Spara"),
    (20070707, 13, "Caf\u00e9 ready", True),
    (0, 14, "Fel datum"),
    (19850101, 15, "Sist"),
] + english(TAIL)), "cp1252")

# Russian in UTF-16: commas between the fields, a text with a tab that runs to
# the end of the line, and a record read back from a work copy with its mark.
write("MESS_RU.VXO", [
    "20070707", "7", "/*  List of Messages ver 5.2 */", "",
    "20070707, 10, \u041e\u0442\u043a\u0440\u044b\u0442\u044c\t\u0444\u0430\u0439\u043b",
    "20070707\t 12\t Save" + MARK,
    "20070707\t 13\t \u0413\u043e\u0442\u043e\u0432\u043e",
], "utf16")
write("MESS_RU.VX_.expected", msg_copy(7, [
    (20070707, 10, "\u041e\u0442\u043a\u0440\u044b\u0442\u044c\t\u0444\u0430\u0439\u043b"),
    (20070707, 11, "Close the file", True),
    (20070707, 12, "Save"),
    (20070707, 13, "\u0413\u043e\u0442\u043e\u0432\u043e"),
    (0, 14, "Bad date", True),
    (19850101, 15, "Old text", True),
] + english(TAIL)), "utf16")

# German in the older layout (format date before 20070202: two more header
# lines; records "number, length, "text", digit, date").
write("MESS_GE.VXO", [
    "050101", "49", "header line one", "header line two",
    "10, 12, \"Datei \u00f6ffnen\", 0, 070707",
    "11,14,\"Datei schlie\u00dfen\",0,20070601",
    "12 9 \"Speichern\" 1 20070708",
    "13, 5, \"no date\", 0",
    "16, 8, \"Sechzehn\", 0, 20070707",
], "cp1252")
write("MESS_GE.VX_.expected", msg_copy(49, [
    (20070707, 10, "Datei \u00f6ffnen"),
    (20070707, 11, "Close the file", True),
    (20070707, 12, "Speichern"),
    (20070707, 13, "Caf\u00e9 ready", True),
    (0, 14, "Bad date", True),
    (19850101, 15, "Old text", True),
    (20070707, 16, "Sechzehn"),
] + english(TAIL[1:])), "cp1252")

# Chinese in its ANSI code page: the work copy stays ANSI.
write("MESS_CHS.VXO", [
    "20070707", "86", "/*  List of Messages ver 5.2 */", "",
    "20070707\t 10\t \u6253\u5f00\u6587\u4ef6",
    "20070707\t 12\t \u4fdd\u5b58",
], "gbk")
write("MESS_CHS.VX_.expected", msg_copy(86, [
    (20070707, 10, "\u6253\u5f00\u6587\u4ef6"),
    (20070707, 11, "Close the file", True),
    (20070707, 12, "\u4fdd\u5b58"),
    (20070707, 13, "Caf\u00e9 ready", True),
    (0, 14, "Bad date", True),
    (19850101, 15, "Old text", True),
] + english(TAIL)), "gbk")

# ---------------------------------------------------------------- menu files
LONG_KEY = "Key_with_forty_characters_0123456789ABCD"
assert len(LONG_KEY) == 40
write("MENU_EN.VXO", [
    "Menu texts, English master; lines before the first section are not read.",
    "$$MENU 100",
    "20070707\t #0                               \t File",
    "20070707\t 2101 \t Exit",
    "20070710\t Dup \t First duplicate",
    "20070701\t Dup \t Second duplicate",
    "20070707\t " + LONG_KEY + " \t Long key",
    "",
    "$$BUTTONS",
    "20070707\t 2102 \t Open\\nOpen a file",
    "20070708\t 2103 \t Newer master",
    "20070707\t 2104 \t Say \"hello\" twice",
], "cp1252")

# German, ANSI: sections and keys in other letter case, an older text.
write("MENU_GE.VXO", [
    "$$menu 100",
    "20070707\t #0 \t Datei",
    "20070707\t 2101 \t Beenden",
    "20070705\t dup \t Doppelt",
    "20070707\t " + LONG_KEY.lower() + " \t Langer Schl\u00fcssel",
    "$$Buttons",
    "20070707\t 2102 \t \u00d6ffnen\\nEine Datei \u00f6ffnen",
    "20070707\t 2103 \t \u00c4lter",
    "20070707\t 2104 \t Sag \"hallo\" zweimal",
], "cp1252")
MENU_COPY = lambda t: [
    "$$MENU 100",
    menu(20070707, "#0", t["#0"]),
    menu(20070707, "2101", t["2101"]),
    menu(20070710, "Dup", "First duplicate", True),
    menu(20070701, "Dup", t["dup"]),
    menu(20070707, LONG_KEY, t["long"]),
    "",
    "$$BUTTONS",
    menu(20070707, "2102", t["2102"]),
    menu(20070708, "2103", "Newer master", True),
    menu(20070707, "2104", t["2104"]),
]
write("MENU_GE.VX_.expected", MENU_COPY({
    "#0": "Datei", "2101": "Beenden", "dup": "Doppelt", "long": "Langer Schl\u00fcssel",
    "2102": "\u00d6ffnen\\nEine Datei \u00f6ffnen", "2104": "Sag \"hallo\" zweimal"}), "cp1252")

# Swedish in UTF-16: its byte-order mark is recognised; a record read back
# from a work copy loses its mark; commas end the date and the key.
write("MENU_SE.VXO", [
    "$$MENU 100",
    "20070707, #0, Arkiv",
    "20070707\t 2101 \t Avsluta" + MARK,
    "20070705\t Dup \t Dubbel",
    "20070707\t " + LONG_KEY + " \t L\u00e5ng nyckel",
    "",
    "$$BUTTONS",
    "20070707\t 2102 \t \u00d6ppna\\n\u00d6ppna en fil",
    "20070707\t 2104 \t S\u00e4g \"hej\" tv\u00e5 g\u00e5nger",
], "utf16")
se = MENU_COPY({
    "#0": "Arkiv", "2101": "Avsluta", "dup": "Dubbel", "long": "L\u00e5ng nyckel",
    "2102": "\u00d6ppna\\n\u00d6ppna en fil", "2104": "S\u00e4g \"hej\" tv\u00e5 g\u00e5nger"})
write("MENU_SE.VX_.expected", se, "utf16")
