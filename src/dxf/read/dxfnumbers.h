#pragma once

#include <QString>
#include <QStringView>

#include <cmath>

// Number reading of DXF group values. A value that does not parse reads 0; an integer is
// decimal and must fit 32 bits. Entity parsers also track whether a value was non-finite or
// absurdly large: such an entity is unparsable and is skipped, never converted.
namespace Corva::NativeDxfReader {

// Magnitude beyond which a number in an entity field is taken as corrupt.
constexpr double kAbsurdDxfValue = 1e15;

// Parses a double; `ok` false when the text is not a number (then 0).
double dxfDouble(QStringView text, bool* ok = nullptr);
// Parses a 32-bit decimal integer; `ok` false when the text is not one (then 0).
int dxfInt(QStringView text, bool* ok = nullptr);

// True for a finite value of sane magnitude.
inline bool dxfSane(double v)
{
    return std::isfinite(v) && std::abs(v) <= kAbsurdDxfValue;
}

// Reads doubles of one entity and remembers whether any was non-finite or absurd.
struct DxfValueGuard
{
    bool bad = false;
    double operator()(const QString& text)
    {
        bool ok = false;
        const double v = dxfDouble(text, &ok);
        if (ok && !dxfSane(v)) {
            bad = true;
            return 0.0;
        }
        return v;
    }
};

// `v` as an int when it is a whole number within 32 bits; otherwise `ok` false.
inline int checkedInt(double v, bool* ok)
{
    if (!std::isfinite(v) || v < -2147483648.0 || v > 2147483647.0 || std::floor(v) != v) {
        *ok = false;
        return 0;
    }
    *ok = true;
    return int(v);
}

} // namespace Corva::NativeDxfReader
