#include "geo/localsitecalibration.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

constexpr double kEps = 2.220446049250313e-16;
constexpr double kPi = 3.14159265358979323846;

QString tr(const char* text)
{
    return QCoreApplication::translate("LocalSiteCalibration", text);
}

bool finite3(const Vec3& v, bool withHeight)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && (!withHeight || std::isfinite(v.z));
}

struct Stat
{
    double sumSq = 0.0;
    int count = 0;
    double max = 0.0;
    void add(double v)
    {
        sumSq += v * v;
        ++count;
        max = std::max(max, v);
    }
    double rms() const { return count > 0 ? std::sqrt(sumSq / count) : 0.0; }
};

} // namespace

bool solveSymmetric2x2MinimumNorm(double sxx, double sxy, double syy, double rx, double ry,
                                  double& x, double& y, bool& rankDeficient)
{
    const double tr2 = sxx + syy;
    if (!std::isfinite(tr2) || !(tr2 > 1e-18))
        return false;
    const double g = std::hypot(sxx - syy, 2.0 * sxy);
    const double lmax = (tr2 + g) / 2.0;
    const double tol = std::max(lmax * 1e-14, 1e-18);
    if (!std::isfinite(lmax) || !(lmax > tol))
        return false;
    const double lmin = (tr2 - g) / 2.0;
    if (lmin > tol) {
        const double det = sxx * syy - sxy * sxy;
        if (!std::isfinite(det) || !(std::abs(det) > tol * tol))
            return false;
        x = (syy * rx - sxy * ry) / det;
        y = (sxx * ry - sxy * rx) / det;
        rankDeficient = false;
    } else {
        double vx = sxy;
        double vy = lmax - sxx;
        if (!(std::hypot(vx, vy) > kEps)) {
            vx = lmax - syy;
            vy = sxy;
        }
        const double len = std::hypot(vx, vy);
        if (!std::isfinite(len) || !(len > kEps))
            return false;
        const double wx = vx / len;
        const double wy = vy / len;
        const double t = (wx * rx + wy * ry) / lmax;
        x = wx * t;
        y = wy * t;
        rankDeficient = true;
    }
    return std::isfinite(x) && std::isfinite(y);
}

QJsonObject LocalSiteCalibration::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("utm_zone"), utm_zone);
    o.insert(QStringLiteral("hemisphere"), QString(hemisphere));
    o.insert(QStringLiteral("datum_label"), datum_label);
    o.insert(QStringLiteral("fix_horizontal_scale"), fix_horizontal_scale);
    o.insert(QStringLiteral("fixed_horizontal_scale"), fixed_horizontal_scale);
    o.insert(QStringLiteral("fix_horizontal_rotation"), fix_horizontal_rotation);
    o.insert(QStringLiteral("fixed_horizontal_rotation_degrees"),
             fixed_horizontal_rotation_degrees);
    o.insert(QStringLiteral("vertical_model"), localCalibrationVerticalModelId(vertical_model));
    o.insert(QStringLiteral("use_project_height"), use_project_height);
    o.insert(QStringLiteral("project_height_m"), project_height_m);
    o.insert(QStringLiteral("horizontal_residual_tolerance_m"), horizontal_residual_tolerance_m);
    o.insert(QStringLiteral("vertical_residual_tolerance_m"), vertical_residual_tolerance_m);
    QJsonArray arr;
    for (const LocalCalibrationPointPair& p : pairs)
        arr.append(p.toJson());
    o.insert(QStringLiteral("pairs"), arr);
    return o;
}

LocalSiteCalibration LocalSiteCalibration::fromJson(const QJsonObject& json)
{
    LocalSiteCalibration c;
    const QString nm = json.value(QStringLiteral("name")).toString().trimmed();
    if (!nm.isEmpty())
        c.name = nm;
    c.utm_zone = std::clamp(json.value(QStringLiteral("utm_zone")).toInt(18), 1, 60);
    const QString h =
        json.value(QStringLiteral("hemisphere")).toString(QStringLiteral("S")).trimmed().toUpper();
    c.hemisphere = h.startsWith(QLatin1Char('N')) ? QLatin1Char('N') : QLatin1Char('S');
    const QString dl = json.value(QStringLiteral("datum_label")).toString().trimmed();
    if (!dl.isEmpty())
        c.datum_label = dl;
    c.fix_horizontal_scale = json.value(QStringLiteral("fix_horizontal_scale")).toBool(false);
    c.fix_horizontal_rotation = json.value(QStringLiteral("fix_horizontal_rotation")).toBool(false);
    c.use_project_height = json.value(QStringLiteral("use_project_height")).toBool(false);
    c.fixed_horizontal_scale = json.value(QStringLiteral("fixed_horizontal_scale")).toDouble(1.0);
    c.fixed_horizontal_rotation_degrees =
        json.value(QStringLiteral("fixed_horizontal_rotation_degrees")).toDouble(0.0);
    c.project_height_m = json.value(QStringLiteral("project_height_m")).toDouble(0.0);
    c.vertical_model =
        localCalibrationVerticalModelFromId(json.value(QStringLiteral("vertical_model")).toString(),
                                            LocalCalibrationVerticalModel::None);
    c.horizontal_residual_tolerance_m =
        std::max(json.value(QStringLiteral("horizontal_residual_tolerance_m")).toDouble(0.1), 0.0);
    c.vertical_residual_tolerance_m =
        std::max(json.value(QStringLiteral("vertical_residual_tolerance_m")).toDouble(0.1), 0.0);
    const QJsonArray arr = json.value(QStringLiteral("pairs")).toArray();
    for (const QJsonValue& v : arr)
        if (v.isObject())
            c.pairs.append(LocalCalibrationPointPair::fromJson(v.toObject()));
    return c;
}

LocalSiteCalibrationResult LocalSiteCalibration::solve() const
{
    using Role = LocalCalibrationPointRole;
    using Model = LocalCalibrationVerticalModel;
    LocalSiteCalibrationResult r;
    r.requestedVerticalModel = vertical_model;
    r.verticalModel = vertical_model;
    QStringList advisories;

    // 1. Classification.
    QList<const LocalCalibrationPointPair*> hControls;
    QList<const LocalCalibrationPointPair*> vControls;
    int missingHeights = 0;
    for (const LocalCalibrationPointPair& p : pairs) {
        const Role vr = p.effectiveVerticalRole();
        if (p.role == Role::Excluded && vr == Role::Excluded)
            continue;
        if (!finite3(p.utm, p.has_height) || !finite3(p.local, p.has_height)) {
            const QString id = p.id.trimmed().isEmpty() ? tr("sin nombre") : p.id;
            r.error = tr("El par %1 contiene coordenadas no numéricas o no finitas.").arg(id);
            return r;
        }
        if (p.role == Role::Control)
            hControls.append(&p);
        else if (p.role == Role::Check)
            ++r.horizontalCheckCount;
        if (vr != Role::Excluded) {
            if (!p.has_height)
                ++missingHeights;
            else if (vr == Role::Control)
                vControls.append(&p);
            else if (vr == Role::Check)
                ++r.verticalCheckCount;
        }
    }
    r.horizontalControlCount = int(hControls.size());
    r.verticalControlCount = int(vControls.size());

    // 2. At least one control.
    if (hControls.isEmpty()) {
        r.error = tr("Se requiere al menos un par usado como control horizontal.");
        return r;
    }

    // 3. Origins.
    const qsizetype nc = hControls.size();
    if (nc >= 3) {
        double se = 0, sn = 0, sx = 0, sy = 0;
        for (const auto* p : hControls) {
            se += p->utm.x;
            sn += p->utm.y;
            sx += p->local.x;
            sy += p->local.y;
        }
        r.utmOrigin = QPointF(se / nc, sn / nc);
        r.localOrigin = QPointF(sx / nc, sy / nc);
    } else {
        r.utmOrigin = QPointF(hControls.first()->utm.x, hControls.first()->utm.y);
        r.localOrigin = QPointF(hControls.first()->local.x, hControls.first()->local.y);
    }

    // 4. Normal sums.
    double sa = 0, sb = 0, s = 0;
    for (const auto* p : hControls) {
        const double dE = p->utm.x - r.utmOrigin.x();
        const double dN = p->utm.y - r.utmOrigin.y();
        const double u = p->local.x - r.localOrigin.x();
        const double v = p->local.y - r.localOrigin.y();
        sa += u * dE + v * dN;
        sb += v * dE - u * dN;
        s += dE * dE + dN * dN;
    }

    // 5. Held values.
    const double sh = fixed_horizontal_scale;
    if (fix_horizontal_scale && !(std::isfinite(sh) && sh > kEps)) {
        r.error = tr("La escala horizontal fijada debe ser positiva y finita.");
        return r;
    }
    if (fix_horizontal_rotation && !std::isfinite(fixed_horizontal_rotation_degrees)) {
        r.error = tr("La rotación horizontal fijada no es válida.");
        return r;
    }
    const double th = fixed_horizontal_rotation_degrees * kPi / 180.0;

    if (nc == 1) {
        // 6. One control: only a translation is observed.
        const double sc = fix_horizontal_scale ? sh : 1.0;
        const double rot = fix_horizontal_rotation ? th : 0.0;
        r.singleControlDefaults = !fix_horizontal_scale || !fix_horizontal_rotation;
        r.a = sc * std::cos(rot);
        r.b = sc * std::sin(rot);
        r.scaleFixed = true;
        r.rotationFixed = true;
    } else {
        // 7. Two or more controls.
        if (!(fix_horizontal_scale && fix_horizontal_rotation) &&
            !(std::isfinite(s) && s > 1e-18)) {
            r.error = tr("Los controles UTM no tienen separación suficiente para definir escala o "
                         "rotación.");
            return r;
        }
        if (!fix_horizontal_scale && !fix_horizontal_rotation) {
            r.a = sa / s;
            r.b = sb / s;
        } else if (fix_horizontal_scale && !fix_horizontal_rotation) {
            if (!(std::hypot(sa, sb) > 1e-18)) {
                r.error =
                    tr("La geometría no permite determinar la rotación con la escala fijada.");
                return r;
            }
            const double rot = std::atan2(sb, sa);
            r.a = sh * std::cos(rot);
            r.b = sh * std::sin(rot);
            r.scaleFixed = true;
        } else if (!fix_horizontal_scale && fix_horizontal_rotation) {
            const double sc = (std::cos(th) * sa + std::sin(th) * sb) / s;
            if (!(std::isfinite(sc) && sc > kEps)) {
                r.error = tr("La geometría no permite determinar una escala positiva con la "
                             "rotación fijada.");
                return r;
            }
            r.a = sc * std::cos(th);
            r.b = sc * std::sin(th);
            r.rotationFixed = true;
        } else {
            r.a = sh * std::cos(th);
            r.b = sh * std::sin(th);
            r.scaleFixed = true;
            r.rotationFixed = true;
        }
    }

    // 8. Derived figures.
    const double scale = std::hypot(r.a, r.b);
    if (!(std::isfinite(scale) && scale > kEps)) {
        r.error = tr("El factor de escala ajustado no es válido.");
        return r;
    }
    r.scale = scale;
    r.inverseScale = 1.0 / scale;
    r.rotationDegrees = std::atan2(r.b, r.a) * 180.0 / kPi;
    double az = -r.rotationDegrees;
    // atan2 keeps the rotation within [−180, 180], so one correction at most.
    if (az > 180.0)
        az -= 360.0;
    if (az <= -180.0)
        az += 360.0;
    r.azimuthDifferenceDegrees = az;
    r.ok = true;

    // 9. Horizontal advisories.
    if (nc == 1)
        advisories << tr("El ajuste horizontal usa un solo control: solo define traslación; no "
                         "tiene comprobación de escala ni orientación.");
    else if (nc == 2)
        advisories << tr("El ajuste horizontal usa solo dos controles: no existe redundancia para "
                         "detectar errores.");
    else if (nc == 3)
        advisories << tr("El ajuste horizontal tiene redundancia limitada; distribuya controles y "
                         "comprobaciones alrededor del área.");
    if (r.horizontalCheckCount == 0)
        advisories << tr("No hay puntos independientes de comprobación; los residuales de control "
                         "no validan por sí solos la exactitud externa.");
    if (std::abs(r.inverseScale - 1.0) > 0.005)
        advisories << tr("La inversa empírica Local→UTM se aleja más de 0,5 % de la unidad. "
                         "Verifique unidades, correspondencias y que ambos sistemas estén en "
                         "metros.");

    // 10. Vertical model.
    if (vertical_model != Model::None) {
        if (vControls.isEmpty()) {
            advisories << tr("No se ajustó la componente vertical porque ningún control contiene "
                             "ambas cotas.");
        } else {
            const qsizetype nv = vControls.size();
            Model applied = vertical_model;
            if (applied == Model::Automatic)
                applied = nv >= 3 ? Model::InclinedPlane : Model::Offset;
            const auto* first = vControls.first();
            const QPointF firstEN(first->utm.x, first->utm.y);
            double md = 0.0;
            for (const auto* p : vControls)
                md += p->local.z - p->utm.z;
            md /= double(nv);
            if (applied == Model::Offset) {
                r.verticalOrigin = firstEN;
                r.verticalOffset = md;
                r.verticalSlopeE = 0.0;
                r.verticalSlopeN = 0.0;
            } else if (nv == 1) {
                applied = Model::Offset;
                r.verticalOrigin = firstEN;
                r.verticalOffset = first->local.z - first->utm.z;
                advisories << tr(
                    "Con una sola cota el plano vertical se reduce a un desplazamiento "
                    "constante.");
            } else {
                double me = 0, mn = 0;
                for (const auto* p : vControls) {
                    me += p->utm.x;
                    mn += p->utm.y;
                }
                me /= double(nv);
                mn /= double(nv);
                double sxx = 0, sxy = 0, syy = 0, rx = 0, ry = 0;
                for (const auto* p : vControls) {
                    const double dx = p->utm.x - me;
                    const double dy = p->utm.y - mn;
                    const double rr = (p->local.z - p->utm.z) - md;
                    sxx += dx * dx;
                    sxy += dx * dy;
                    syy += dy * dy;
                    rx += dx * rr;
                    ry += dy * rr;
                }
                double x = 0, y = 0;
                bool rankDeficient = false;
                if (solveSymmetric2x2MinimumNorm(sxx, sxy, syy, rx, ry, x, y, rankDeficient)) {
                    r.verticalOrigin = firstEN;
                    r.verticalSlopeE = x;
                    r.verticalSlopeN = y;
                    r.verticalOffset = md + x * (firstEN.x() - me) + y * (firstEN.y() - mn);
                    if (rankDeficient)
                        advisories
                            << tr("El plano vertical solo observa pendiente en una dirección "
                                  "(dos puntos o controles alineados); no extrapole fuera "
                                  "de esa línea.");
                    else if (nv == 3)
                        advisories << tr("El plano vertical usa exactamente tres controles y no "
                                         "tiene redundancia; use cuatro o más para comprobarlo.");
                } else {
                    applied = Model::Offset;
                    r.verticalOrigin = firstEN;
                    r.verticalOffset = md;
                    r.verticalSlopeE = 0.0;
                    r.verticalSlopeN = 0.0;
                    advisories << tr("Las posiciones verticales no permiten determinar pendiente; "
                                     "se aplicó solo el desplazamiento medio.");
                }
            }
            r.verticalModel = applied;
            r.verticalApplied = true;
        }
        if (missingHeights >= 1)
            advisories << tr("%1 punto(s) con uso vertical activo no tenían ambas cotas y no "
                             "intervinieron en Z.")
                              .arg(missingHeights);
    }

    // 11. Residuals.
    Stat hCtl, hChk, vCtl, vChk;
    for (const LocalCalibrationPointPair& p : pairs) {
        const Role vr = p.effectiveVerticalRole();
        const bool hUsed = p.role != Role::Excluded;
        const bool vUsed = vr != Role::Excluded && p.has_height && r.verticalApplied;
        if (!hUsed && !vUsed)
            continue;
        LocalCalibrationResidual row;
        row.id = p.id;
        row.role = p.role;
        row.verticalRole = vr;
        row.utm = p.utm;
        row.local = p.local;
        row.calculatedLocal = r.toLocal(p.utm, p.has_height);
        row.horizontalUsed = hUsed;
        row.verticalUsed = vUsed;
        if (hUsed) {
            row.dx = p.local.x - row.calculatedLocal.x;
            row.dy = p.local.y - row.calculatedLocal.y;
            row.horizontalError = std::hypot(row.dx, row.dy);
            (p.role == Role::Control ? hCtl : hChk).add(row.horizontalError);
        }
        if (vUsed) {
            row.dz = p.local.z - row.calculatedLocal.z;
            (vr == Role::Control ? vCtl : vChk).add(std::abs(row.dz));
        }
        r.residuals.append(row);
    }
    r.rmsHorizontalControl = hCtl.rms();
    r.maxHorizontalControl = hCtl.max;
    r.rmsHorizontalCheck = hChk.rms();
    r.maxHorizontalCheck = hChk.max;
    r.rmsVerticalControl = vCtl.rms();
    r.maxVerticalControl = vCtl.max;
    r.rmsVerticalCheck = vChk.rms();
    r.maxVerticalCheck = vChk.max;

    // 12. Alarms.
    const double hMax = std::max(r.maxHorizontalControl, r.maxHorizontalCheck);
    if (horizontal_residual_tolerance_m > 0.0 && hMax > horizontal_residual_tolerance_m)
        advisories
            << tr("El residual horizontal máximo (%1 m) supera la alarma configurada (%2 m).")
                   .arg(QString::number(hMax, 'f', 4),
                        QString::number(horizontal_residual_tolerance_m, 'f', 4));
    const double vMax = std::max(r.maxVerticalControl, r.maxVerticalCheck);
    if (vertical_residual_tolerance_m > 0.0 && r.verticalApplied &&
        vMax > vertical_residual_tolerance_m)
        advisories << tr("El residual vertical máximo (%1 m) supera la alarma configurada (%2 m).")
                          .arg(QString::number(vMax, 'f', 4),
                               QString::number(vertical_residual_tolerance_m, 'f', 4));

    r.warnings = advisories.join(QLatin1Char('\n'));
    return r;
}

} // namespace Corva
