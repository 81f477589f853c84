#include "cad/kit/hatch/modelhatchpattern.h"

#include "cad/kit/hatch/dxfhatchpatterns.h"
#include "model/entities/dxfhatch.h"
#include "model/entities/linedata.h"

namespace Corva::ModelHatch {

void setPattern(LineData& line, const QString& name, double angle, double spacing)
{
    QJsonObject h = line.hatch.isEmpty() ? outline(line) : data(line);
    // The pattern placement works on a y-down frame: view the y-up model through a flip and
    // flip back afterwards, so the stored transform is restored.
    const QTransform flip = QTransform::fromScale(1, -1);
    h = DxfHatch::transformed(h, flip);
    h = DxfHatch::paperPattern(h, name, angle, spacing);
    h = DxfHatch::transformed(h, flip);
    line.hatch = h;
    line.has_fill = true;
}

} // namespace Corva::ModelHatch
