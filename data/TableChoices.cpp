#include "data/TableChoices.h"

#include "data/DataTable.h"

int TableChoices::typeCode(const QString& word)
{
    const QString w = word.trimmed().toLower();
    if (w == QLatin1String("text") || w == QLatin1String("string"))
        return ColumnType::String;
    if (w == QLatin1String("number") || w == QLatin1String("float"))
        return ColumnType::Float;
    return 0;
}
