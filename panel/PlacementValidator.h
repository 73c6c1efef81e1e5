#pragma once

#include <QValidator>

// What a placement field accepts as typed: a whole number within [-limit, limit], optionally
// followed by a point and digits (read as the whole number before the point, as the fields
// always were). Letters, "nan" and numbers beyond the limit cannot be typed; an empty field or a
// lone sign is left as work in progress.
class PlacementValidator : public QValidator
{
    Q_OBJECT

public:
    PlacementValidator(int limit, QObject* parent);

    State validate(QString& input, int& position) const override;

    const int limit;
};
