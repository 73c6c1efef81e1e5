#include "data/XlsxReader.h"

#include "data/NumberText.h"
#include "data/SheetGrid.h"
#include "data/ZipParts.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The part a relationship's target names, from the folder of the part that holds it.
QString partName(const QString& folder, const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QString name = folder + target;
    // "../" steps out of the folder
    while (name.contains(QLatin1String("/../"))) {
        const qsizetype up = name.indexOf(QLatin1String("/../"));
        const qsizetype parent = name.lastIndexOf(QLatin1Char('/'), up - 1);
        name.remove(parent + 1, up + 4 - parent - 1);
    }
    return name;
}

struct Relationship
{
    QString id;
    QString type;
    QString target;
};

std::vector<Relationship> relationships(ZipParts& zip, const QString& part)
{
    std::vector<Relationship> found;
    QXmlStreamReader xml(zip.readAll(part));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"Relationship") {
            const QXmlStreamAttributes a = xml.attributes();
            found.push_back({a.value(QLatin1String("Id")).toString(),
                             a.value(QLatin1String("Type")).toString(),
                             a.value(QLatin1String("Target")).toString()});
        }
    }
    return found;
}

// The main workbook part of the package: by its relationship, else where writers put it.
QString workbookPart(ZipParts& zip)
{
    for (const Relationship& r : relationships(zip, QStringLiteral("_rels/.rels"))) {
        if (r.type.endsWith(QLatin1String("/officeDocument")))
            return partName(QString(), r.target);
    }
    return QStringLiteral("xl/workbook.xml");
}

// The text of an element (a shared string or an inline one): its <t> texts, runs included,
// phonetic guides left out. Reads to the element's end.
QString elementText(QXmlStreamReader& xml)
{
    QString text;
    int depth = 1;
    int phonetic = 0;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
            if (xml.name() == u"rPh")
                --phonetic;
        }
    }
    return text;
}

// A cell reference's column and row from 0 ("B3": 1, 2); -1 for what is not one.
void splitReference(QStringView reference, int& column, int& row)
{
    column = -1;
    row = -1;
    qsizetype i = 0;
    long long c = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i) {
        c = c * 26 + (reference[i].toUpper().unicode() - u'A' + 1);
        if (c > SheetGrid::maxColumns * 2)
            return;
    }
    if (i == 0)
        return;
    bool ok = false;
    const long long r = reference.mid(i).toLongLong(&ok);
    if (!ok || r < 1 || r > std::numeric_limits<int>::max())
        return;
    column = static_cast<int>(c - 1);
    row = static_cast<int>(r - 1);
}

// A number as the sheet shows its kind: percentages with '%' (0.405 as 40.5%), codes padded with
// zeros, dates and times as ISO text.
QString shownNumber(double value, XlsxReader::Shown kind, int zeros, bool date1904)
{
    switch (kind) {
    case XlsxReader::Shown::Percent:
        // to fifteen digits: 0.405 * 100 is 40.50000000000001
        return NumberText::shortest(QString::number(value * 100.0, 'g', 15).toDouble()) +
               QLatin1Char('%');
    case XlsxReader::Shown::Zeros:
        if (value >= 0 && value < 1e15 && value == std::floor(value))
            return QStringLiteral("%1").arg(static_cast<qint64>(value), zeros, 10,
                                            QLatin1Char('0'));
        break;
    case XlsxReader::Shown::Date:
        return XlsxReader::serialDate(value, date1904, value != std::floor(value));
    case XlsxReader::Shown::DateTime:
        return XlsxReader::serialDate(value, date1904, true);
    case XlsxReader::Shown::Time: {
        const double seconds = std::round((value - std::floor(value)) * 86400.0);
        return QTime(0, 0).addSecs(static_cast<int>(seconds)).toString(QStringLiteral("HH:mm:ss"));
    }
    case XlsxReader::Shown::Number:
        break;
    }
    return NumberText::shortest(value);
}

struct Styles
{
    std::vector<XlsxReader::Shown> kinds; // per cell format (xf), by its number format
    std::vector<int> zeros;
};

Styles readStyles(ZipParts& zip, const QString& part)
{
    Styles styles;
    QXmlStreamReader xml(zip.readAll(part));
    std::vector<std::pair<int, QString>> formats;
    bool inCellFormats = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"numFmt") {
                formats.emplace_back(
                    xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                    xml.attributes().value(QLatin1String("formatCode")).toString());
            } else if (xml.name() == u"cellXfs") {
                inCellFormats = true;
            } else if (xml.name() == u"xf" && inCellFormats) {
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                XlsxReader::Shown kind = XlsxReader::builtInKind(id);
                int zeros = 0;
                for (const auto& [number, code] : formats) {
                    if (number == id)
                        kind = XlsxReader::formatKind(code, &zeros);
                }
                styles.kinds.push_back(kind);
                styles.zeros.push_back(zeros);
            }
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellFormats = false;
        }
    }
    return styles;
}

} // namespace

QString XlsxReader::title() const
{
    return QStringLiteral("Workbooks");
}

QStringList XlsxReader::patterns() const
{
    return {QStringLiteral("*.xlsx")};
}

TableReader::Fit XlsxReader::fits(const QByteArray& bytes) const
{
    if (!ZipParts::looksLikeZip(bytes))
        return Fit::No;
    ZipParts zip(bytes);
    return zip.valid() && zip.has(workbookPart(zip)) ? Fit::Sure : Fit::No;
}

QString XlsxReader::serialDate(double serial, bool date1904, bool withTime)
{
    const QDate epoch = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const auto seconds = static_cast<qint64>(std::llround(serial * 86400.0));
    const qint64 days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const QDateTime moment(epoch.addDays(days),
                           QTime(0, 0).addSecs(static_cast<int>(seconds - days * 86400)), Qt::UTC);
    return moment.toString(withTime ? QStringLiteral("yyyy-MM-ddTHH:mm:ss")
                                    : QStringLiteral("yyyy-MM-dd"));
}

XlsxReader::Shown XlsxReader::builtInKind(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) ||
        (id >= 50 && id <= 58))
        return Shown::Date;
    if (id == 22)
        return Shown::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47) || id == 32 || id == 33)
        return Shown::Time;
    if (id == 9 || id == 10)
        return Shown::Percent;
    return Shown::Number;
}

XlsxReader::Shown XlsxReader::formatKind(const QString& code, int* zeros)
{
    // only the first section (positive numbers) says what the number is; quoted text, escaped
    // characters and [colours] or [$-locales] are no part of it
    bool date = false;
    bool time = false;
    bool percent = false;
    bool onlyZeros = true;
    int zeroCount = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u';')
            break;
        if (c == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            i = close < 0 ? code.size() : close;
            onlyZeros = false;
            continue;
        }
        if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
            onlyZeros = false;
            continue;
        }
        if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i + 1);
            const QString inside = code.mid(i + 1, close < 0 ? -1 : close - i - 1).toLower();
            // [h], [mm], [ss]: elapsed time
            if (!inside.isEmpty() && (inside[0] == u'h' || inside[0] == u'm' || inside[0] == u's'))
                time = true;
            i = close < 0 ? code.size() : close;
            continue;
        }
        const QChar lower = c.toLower();
        if (lower == u'y' || lower == u'd' || lower == u'e')
            date = true;
        else if (lower == u'h' || lower == u's')
            time = true;
        else if (c == u'%')
            percent = true;
        if (c == u'0')
            ++zeroCount;
        else
            onlyZeros = false;
    }
    if (zeros)
        *zeros = zeroCount;
    if (date && time)
        return Shown::DateTime;
    if (date)
        return Shown::Date;
    if (time)
        return Shown::Time;
    if (percent)
        return Shown::Percent;
    if (onlyZeros && zeroCount >= 2)
        return Shown::Zeros;
    return Shown::Number;
}

bool XlsxReader::readSheet(ZipParts& zip, const QString& choice, SheetGrid& grid, Sheet& sheet,
                           QString& refusal, const DataTable::Progress& progress,
                           bool& cancelled) const
{
    const QString workbook = workbookPart(zip);
    const QString folder = workbook.left(workbook.lastIndexOf(QLatin1Char('/')) + 1);
    const QString rels = folder + QStringLiteral("_rels/") +
                         workbook.mid(workbook.lastIndexOf(QLatin1Char('/')) + 1) +
                         QStringLiteral(".rels");

    // the sheets in order, and whether days count from 1904
    QStringList names;
    QStringList ids;
    bool date1904 = false;
    {
        QXmlStreamReader xml(zip.readAll(workbook));
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"workbookPr") {
                const QStringView value = xml.attributes().value(QLatin1String("date1904"));
                date1904 = value == u"1" || value == u"true";
            } else if (xml.name() == u"sheet") {
                names << xml.attributes().value(QLatin1String("name")).toString();
                QString id;
                for (const QXmlStreamAttribute& a : xml.attributes()) {
                    if (a.name() == u"id")
                        id = a.value().toString();
                }
                ids << id;
            }
        }
    }
    if (names.isEmpty()) {
        refusal = QStringLiteral("the workbook lists no sheet");
        return false;
    }
    const qsizetype chosen = choice.isEmpty() ? 0 : names.indexOf(choice);
    if (chosen < 0) {
        refusal = noSuchSheet(choice, names);
        return false;
    }
    sheet = {names[chosen], static_cast<int>(names.size())};

    QString sheetPart;
    QString stringsPart = folder + QStringLiteral("sharedStrings.xml");
    QString stylesPart = folder + QStringLiteral("styles.xml");
    for (const Relationship& r : relationships(zip, rels)) {
        if (r.id == ids[chosen])
            sheetPart = partName(folder, r.target);
        else if (r.type.endsWith(QLatin1String("/sharedStrings")))
            stringsPart = partName(folder, r.target);
        else if (r.type.endsWith(QLatin1String("/styles")))
            stylesPart = partName(folder, r.target);
    }
    if (sheetPart.isEmpty() || !zip.has(sheetPart)) {
        refusal = QStringLiteral("the sheet \"%1\" has no part of its own in the file (a chart "
                                 "sheet?)")
                      .arg(sheet.name);
        return false;
    }

    const Styles styles = readStyles(zip, stylesPart);
    std::vector<QString> strings;
    if (QIODevice* device = zip.open(stringsPart)) {
        QXmlStreamReader xml(device);
        qint64 bytes = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"si") {
                strings.push_back(elementText(xml));
                bytes += strings.back().size() * 2 + 16;
                if (bytes > SheetGrid::maxBytes) {
                    refusal = QStringLiteral("its strings take more than 1 GiB");
                    return false;
                }
            }
        }
    }

    QIODevice* device = zip.open(sheetPart);
    if (!device) {
        refusal = QStringLiteral("the sheet \"%1\" cannot be read").arg(sheet.name);
        return false;
    }
    const qint64 size = std::max<qint64>(device->size(), 1);
    QXmlStreamReader xml(device);
    int row = -1;
    int column = -1;
    int rowsRead = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.name();
        if (name == u"row") {
            const int r = xml.attributes().value(QLatin1String("r")).toInt();
            row = r > 0 ? r - 1 : row + 1;
            column = -1;
            if (++rowsRead % 4096 == 0 && progress &&
                !progress(static_cast<int>(device->pos() * 100 / size))) {
                cancelled = true;
                return false;
            }
        } else if (name == u"c") {
            const QXmlStreamAttributes a = xml.attributes();
            int r = -1;
            int c = -1;
            splitReference(a.value(QLatin1String("r")), c, r);
            column = c >= 0 ? c : column + 1;
            const int at = r >= 0 ? r : std::max(row, 0);
            const QStringView type = a.value(QLatin1String("t"));
            const int style = a.value(QLatin1String("s")).toInt();
            QString value;
            QString inlineText;
            bool hasInline = false;
            // the cell's value, its formula and inline text
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == u"c")
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == u"v") {
                    value = xml.readElementText();
                } else if (xml.name() == u"is") {
                    inlineText = elementText(xml);
                    hasInline = true;
                }
            }
            QString text;
            if (type == u"s") {
                bool ok = false;
                const qsizetype index = value.toLongLong(&ok);
                if (ok && index >= 0 && static_cast<size_t>(index) < strings.size())
                    text = strings[static_cast<size_t>(index)];
            } else if (type == u"inlineStr") {
                text = hasInline ? inlineText : value;
            } else if (type == u"str" || type == u"d") {
                text = value;
            } else if (type == u"b") {
                text = value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type == u"e") {
                // #N/A, #DIV/0!: no value
            } else if (!value.isEmpty()) {
                bool ok = false;
                const double number = value.toDouble(&ok);
                const bool styled = style >= 0 && static_cast<size_t>(style) < styles.kinds.size();
                text = !ok ? value
                           : shownNumber(number, styled ? styles.kinds[style] : Shown::Number,
                                         styled ? styles.zeros[style] : 0, date1904);
            }
            grid.setCell(at, column, text);
        } else if (name == u"mergeCell") {
            const QString reference = xml.attributes().value(QLatin1String("ref")).toString();
            const QStringList corners = reference.split(QLatin1Char(':'));
            int top = -1, left = -1, bottom = -1, right = -1;
            splitReference(corners.value(0), left, top);
            splitReference(corners.value(1, corners.value(0)), right, bottom);
            grid.merge(top, left, bottom, right);
        }
    }
    if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        refusal = QStringLiteral("the sheet \"%1\" is no well-formed XML (%2)")
                      .arg(sheet.name, xml.errorString());
        return false;
    }
    if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
        refusal = QStringLiteral("the sheet \"%1\" ends early").arg(sheet.name);
        return false;
    }
    return true;
}
