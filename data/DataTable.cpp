#include "data/DataTable.h"

bool DataTable::load(const QString& path)
{
    (void)path;
    return false;
}

DataCell DataTable::getCell(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0 ||
        column >= static_cast<int>(rows[static_cast<size_t>(row)].size()))
        return {};
    return rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}
