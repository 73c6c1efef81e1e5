#!/usr/bin/python3
"""Writes the spreadsheets the reader tests open, with real spreadsheet writers: XlsxWriter
(shared strings, number formats), openpyxl (inline strings, merged cells) and odfpy
(OpenDocument). Run it in this folder after changing it, and commit what it writes:

    /usr/bin/python3 make-spreadsheets.py

Needs Debian's python3-xlsxwriter, python3-openpyxl and python3-odf; the tests need only the
files."""

import datetime
import zipfile

import openpyxl
import xlsxwriter
from odf.opendocument import OpenDocumentSpreadsheet
from odf.table import CoveredTableCell, Table, TableCell, TableRow
from odf.text import P


def shared_strings():
    """Shared strings, a code format, a percentage, date-times, a blank row, two sheets."""
    book = xlsxwriter.Workbook("shared.xlsx")
    book.set_properties({"created": datetime.datetime(2026, 12, 30)})
    sheet = book.add_worksheet("Counties")
    code = book.add_format({"num_format": "00000"})
    percent = book.add_format({"num_format": "0.0%"})
    moment = book.add_format({"num_format": "yyyy-mm-dd hh:mm:ss"})
    day = book.add_format({"num_format": "dd/mm/yyyy"})
    sheet.write_row(0, 0, ["county", "fips", "population", "unemployment", "counted", "opened"])
    rows = [
        ("Autauga", 1001, 55869, 0.039, datetime.datetime(2026, 12, 30, 14, 5), datetime.date(2026, 1, 2)),
        ('Baldwin, "AL"', 1003, 223234, 0.0405, datetime.datetime(2026, 12, 31, 0, 0), datetime.date(1999, 12, 31)),
        # a blank row before the last one
        None,
        ("Barbour", 1005, 24686, 0.1, datetime.datetime(2027, 1, 1, 23, 59, 59), datetime.date(1900, 3, 1)),
    ]
    for r, row in enumerate(rows, start=1):
        if row is None:
            continue
        name, fips, population, rate, counted, opened = row
        sheet.write_string(r, 0, name)
        sheet.write_number(r, 1, fips, code)
        sheet.write_number(r, 2, population)
        sheet.write_number(r, 3, rate, percent)
        sheet.write_datetime(r, 4, counted, moment)
        sheet.write_datetime(r, 5, opened, day)
    notes = book.add_worksheet("Notes")
    notes.write_row(0, 0, ["note", "value"])
    notes.write_row(1, 0, ["first", 1.5])
    book.close()


def inline_strings():
    """Inline strings (openpyxl writes every text so), date cells, a merged range, a gap."""
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Regions"
    sheet.append(["region", "town", "founded", "size"])
    sheet.append(["North", "Alby", datetime.date(2026, 12, 30), 12.5])
    sheet.append([None, "Brent", datetime.date(1970, 1, 1), None])
    sheet.append(["South", "Cole", datetime.date(2000, 2, 29), 800])
    # the region is merged over the first two towns
    sheet.merge_cells("A2:A3")
    book.properties.created = datetime.datetime(2026, 12, 30)
    book.properties.modified = datetime.datetime(2026, 12, 30)
    book.save("inline.xlsx")


def cell(kind=None, value=None, text=None, **extra):
    attributes = dict(extra)
    if kind == "float":
        attributes.update(valuetype="float", value=str(value))
    elif kind == "percentage":
        attributes.update(valuetype="percentage", value=str(value))
    elif kind == "date":
        attributes.update(valuetype="date", datevalue=value)
    elif kind == "string":
        attributes.update(valuetype="string")
    made = TableCell(**attributes)
    shown = text if text is not None else (value if kind == "string" else None)
    if shown is not None:
        made.addElement(P(text=str(shown)))
    return made


def open_document():
    """Float, percentage, date and string cells, repeated rows and cells, a merged range."""
    document = OpenDocumentSpreadsheet()
    data = Table(name="Data")
    rows = [
        [cell("string", "zip"), cell("string", "place"), cell("string", "share"),
         cell("string", "since"), cell("string", "count")],
        [cell("string", "01001"), cell("string", "Agawam", numberrowsspanned=2),
         cell("percentage", 0.25, "25%"), cell("date", "2026-12-30"), cell("float", 3, "3")],
        [cell("string", "08123"), CoveredTableCell(),
         cell("percentage", 0.5, "50%"), cell("date", "2026-12-30T14:05:00"),
         cell("float", 4, "4")],
    ]
    for cells in rows:
        row = TableRow()
        for made in cells:
            row.addElement(made)
        data.addElement(row)
    # three blank rows in one, then a row of two repeated cells, then the trailing blank rows a
    # spreadsheet program writes to the sheet's end
    blank = TableRow(numberrowsrepeated=3)
    blank.addElement(TableCell(numbercolumnsrepeated=5))
    data.addElement(blank)
    last = TableRow()
    last.addElement(cell("string", "02134"))
    last.addElement(cell("string", "Boston"))
    last.addElement(cell("percentage", 0.125, "12.5%"))
    last.addElement(cell("date", "2027-01-01"))
    last.addElement(cell("float", 7, "7", numbercolumnsrepeated=1))
    data.addElement(last)
    twice = TableRow(numberrowsrepeated=2)
    twice.addElement(cell("string", "02135"))
    twice.addElement(cell("string", "Brighton", numbercolumnsrepeated=1))
    data.addElement(twice)
    rest = TableRow(numberrowsrepeated=1048560)
    rest.addElement(TableCell(numbercolumnsrepeated=16384))
    data.addElement(rest)
    document.spreadsheet.addElement(data)
    other = Table(name="Other")
    row = TableRow()
    row.addElement(cell("string", "only"))
    other.addElement(row)
    row = TableRow()
    row.addElement(cell("float", 1, "1"))
    other.addElement(row)
    document.spreadsheet.addElement(other)
    document.save("sheets.ods")


def no_workbook():
    """A zip archive of other things, named as a workbook."""
    with zipfile.ZipFile("no-workbook.xlsx", "w") as archive:
        archive.writestr("readme.txt", "not a workbook\n")


shared_strings()
inline_strings()
open_document()
no_workbook()
