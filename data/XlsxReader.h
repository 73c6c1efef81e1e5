#pragma once

#include "data/SpreadsheetReader.h"

// Office Open XML workbooks (.xlsx): the workbook's sheets in order, shared and inline strings,
// numbers, and the number formats that make a number a date, a time, a percentage or a code
// padded with zeros.
class XlsxReader : public SpreadsheetReader
{
public:
    QString title() const override;
    QStringList patterns() const override;
    // Sure for a zip whose package names a workbook.
    Fit fits(const QByteArray& bytes) const override;

    // The date and time of a serial day number of a workbook (days since 1899-12-30, or since
    // 1904-01-01 in a workbook that says so), as "2026-12-30" when `withTime` is false, else as
    // "2026-12-30T14:05:00", to the nearest second.
    static QString serialDate(double serial, bool date1904, bool withTime);

    // What a number format shows a number as.
    enum class Shown { Number, Date, DateTime, Time, Percent, Zeros };
    // The kind of a format code ("yyyy-mm-dd", "0.0%", "00000"); `zeros` is the width of a
    // code of zeros alone.
    static Shown formatKind(const QString& code, int* zeros = nullptr);
    // The kind of a built-in format number (14 a date, 9 a percentage, ...).
    static Shown builtInKind(int id);

protected:
    bool readSheet(ZipParts& zip, const QString& choice, SheetGrid& grid, Sheet& sheet,
                   QString& refusal, const DataTable::Progress& progress,
                   bool& cancelled) const override;
};
