#include "data/OdsReader.h"

#include "data/NumberText.h"
#include "data/SheetGrid.h"
#include "data/ZipParts.h"

#include <QXmlStreamReader>
#include <algorithm>

namespace {

const QByteArray spreadsheetType = "application/vnd.oasis.opendocument.spreadsheet";

// An attribute by its local name: every attribute of the format has a namespace.
QStringView attribute(const QXmlStreamAttributes& attributes, QLatin1String name)
{
    for (const QXmlStreamAttribute& each : attributes) {
        if (each.name() == name)
            return each.value();
    }
    return {};
}

// A repeat count of an attribute, at least 1.
int repeatOf(const QXmlStreamAttributes& a, QLatin1String name)
{
    const long long count = attribute(a, name).toLongLong();
    return static_cast<int>(std::clamp<long long>(count, 1, SheetGrid::maxRows));
}

// The text of a cell: its paragraphs, one line each; spaces, tabs and line breaks as the
// elements write them; notes left out. Reads to the cell's end.
QString cellText(QXmlStreamReader& xml)
{
    QString text;
    int paragraphs = 0;
    int depth = 1;
    int note = 0;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const QStringView name = xml.name();
            if (name == u"annotation") {
                ++note;
            } else if (note > 0) {
                continue;
            } else if (name == u"p" || name == u"h") {
                if (paragraphs++ > 0)
                    text += QLatin1Char('\n');
            } else if (name == u"s") {
                text += QString(
                    std::clamp(attribute(xml.attributes(), QLatin1String("c")).toInt(), 1, 1024),
                    QLatin1Char(' '));
            } else if (name == u"tab") {
                text += QLatin1Char('\t');
            } else if (name == u"line-break") {
                text += QLatin1Char('\n');
            }
        } else if (xml.isEndElement()) {
            --depth;
            if (xml.name() == u"annotation")
                --note;
        } else if (xml.isCharacters() && note == 0 && depth > 1) {
            text += xml.text();
        }
    }
    return text;
}

// "PT14H05M00S" as "14:05:00"; what is not such a duration as it is.
QString timeText(const QString& duration)
{
    int hours = 0;
    int minutes = 0;
    double seconds = 0;
    QString number;
    for (const QChar c : duration) {
        if (c.isDigit() || c == u'.') {
            number += c;
        } else if (c == u'H') {
            hours = number.toInt();
            number.clear();
        } else if (c == u'M') {
            minutes = number.toInt();
            number.clear();
        } else if (c == u'S') {
            seconds = number.toDouble();
            number.clear();
        }
    }
    if (!duration.startsWith(QLatin1String("PT")))
        return duration;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(static_cast<int>(seconds + 0.5), 2, 10, QLatin1Char('0'));
}

// A cell's value as the sheet means it.
QString cellValue(const QXmlStreamAttributes& a, const QString& shown)
{
    const QStringView type = attribute(a, QLatin1String("value-type"));
    if (type == u"float" || type == u"currency") {
        const double number = attribute(a, QLatin1String("value")).toDouble();
        // a code the sheet shows padded with zeros ("01001") stays as shown
        if (shown.size() > 1 && shown.startsWith(QLatin1Char('0')) &&
            std::all_of(shown.begin(), shown.end(), [](QChar c) { return c.isDigit(); }) &&
            shown.toDouble() == number)
            return shown;
        return NumberText::shortest(number);
    }
    if (type == u"percentage")
        return NumberText::shortest(
                   QString::number(attribute(a, QLatin1String("value")).toDouble() * 100.0, 'g', 15)
                       .toDouble()) +
               QLatin1Char('%');
    if (type == u"date") {
        // "2026-12-30", "2026-12-30T14:05:00", maybe with fractions of a second
        QString date = attribute(a, QLatin1String("date-value")).toString();
        if (const qsizetype point = date.indexOf(QLatin1Char('.')); point > 0)
            date.truncate(point);
        if (date.endsWith(QLatin1String("T00:00:00")))
            date.chop(9);
        return date;
    }
    if (type == u"time")
        return timeText(attribute(a, QLatin1String("time-value")).toString());
    if (type == u"boolean")
        return attribute(a, QLatin1String("boolean-value")) == u"true" ? QStringLiteral("TRUE")
                                                                       : QStringLiteral("FALSE");
    return shown;
}

} // namespace

QString OdsReader::title() const
{
    return QStringLiteral("OpenDocument spreadsheets");
}

QStringList OdsReader::patterns() const
{
    return {QStringLiteral("*.ods")};
}

TableReader::Fit OdsReader::fits(const QByteArray& bytes) const
{
    if (!ZipParts::looksLikeZip(bytes))
        return Fit::No;
    // the mimetype comes first and stored, so it can be read in place
    if (bytes.mid(30, 8) == "mimetype" && bytes.mid(38, spreadsheetType.size()) == spreadsheetType)
        return Fit::Sure;
    ZipParts zip(bytes);
    return zip.readAll(QStringLiteral("mimetype"), 256).trimmed() == spreadsheetType ? Fit::Sure
                                                                                     : Fit::No;
}

bool OdsReader::readSheet(ZipParts& zip, const QString& choice, SheetGrid& grid, Sheet& sheet,
                          QString& refusal, const DataTable::Progress& progress,
                          bool& cancelled) const
{
    QIODevice* device = zip.open(QStringLiteral("content.xml"));
    if (!device) {
        refusal = QStringLiteral("the spreadsheet has no content");
        return false;
    }
    const qint64 size = std::max<qint64>(device->size(), 1);
    QXmlStreamReader xml(device);
    QStringList names;
    bool reading = false;
    bool done = false;
    int row = 0;
    int column = 0;
    int rowsRead = 0;
    // the repeat count of the row under way
    int rowRepeat = 1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (xml.name() == u"table" && reading) {
                reading = false;
                done = true;
            } else if (xml.name() == u"table-row" && reading) {
                grid.repeatRow(row, rowRepeat - 1);
                row += rowRepeat;
            }
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        if (name == u"table") {
            names << attribute(a, QLatin1String("name")).toString();
            reading = !done && (choice.isEmpty() ? names.size() == 1 : names.back() == choice);
            if (reading)
                sheet.name = names.back();
        } else if (!reading) {
            continue;
        } else if (name == u"table-row") {
            column = 0;
            rowRepeat = repeatOf(a, QLatin1String("number-rows-repeated"));
            if (++rowsRead % 4096 == 0 && progress &&
                !progress(static_cast<int>(device->pos() * 100 / size))) {
                cancelled = true;
                return false;
            }
        } else if (name == u"table-cell" || name == u"covered-table-cell") {
            const int repeat = std::min(repeatOf(a, QLatin1String("number-columns-repeated")),
                                        SheetGrid::maxColumns);
            const int across = repeatOf(a, QLatin1String("number-columns-spanned"));
            const int down = repeatOf(a, QLatin1String("number-rows-spanned"));
            const QString shown = cellText(xml);
            if (name == u"table-cell") {
                grid.setCell(row, column, cellValue(a, shown), repeat);
                if (across > 1 || down > 1)
                    grid.merge(row, column, row + down - 1, column + across - 1);
            }
            column = std::min(column + repeat, SheetGrid::maxColumns);
        }
    }
    if (xml.hasError()) {
        refusal =
            xml.error() == QXmlStreamReader::PrematureEndOfDocumentError
                ? QStringLiteral("its content ends early")
                : QStringLiteral("its content is no well-formed XML (%1)").arg(xml.errorString());
        return false;
    }
    sheet.of = static_cast<int>(names.size());
    if (names.isEmpty()) {
        refusal = QStringLiteral("the spreadsheet holds no sheet");
        return false;
    }
    if (sheet.name.isEmpty()) {
        refusal = noSuchSheet(choice, names);
        return false;
    }
    return true;
}
