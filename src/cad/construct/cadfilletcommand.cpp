#include "cad/construct/cadfilletcommand.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>

#include <cmath>
#include <numbers>

namespace Corva::CadFillet {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CadFilletCommand", text);
}

QString fixed4(double value)
{
    return QString::number(value, 'f', 4);
}

double readLength(const QSettings& store, const char* key)
{
    bool ok = false;
    const double value = store.value(QLatin1String(key), 0.0).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0.0;
    return value < 0.0 ? 0.0 : value;
}

bool oneOf(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* w : words) {
        if (text == QLatin1String(w))
            return true;
    }
    return false;
}

} // namespace

Settings loadSettings()
{
    QSettings store;
    Settings s;
    s.radius = readLength(store, "cad/fillet/radius");
    s.trim = store.value(QStringLiteral("cad/fillet/trim"), true).toBool();
    s.distance1 = readLength(store, "cad/chamfer/distance1");
    s.distance2 = readLength(store, "cad/chamfer/distance2");
    s.length = readLength(store, "cad/chamfer/length");
    bool ok = false;
    const double angle = store.value(QStringLiteral("cad/chamfer/angle"), 0.0).toDouble(&ok);
    s.angle = ok && std::isfinite(angle) ? angle : 0.0;
    s.method = store.value(QStringLiteral("cad/chamfer/method"), 0).toInt() == 1 ? ByAngle : ByDistance;
    return s;
}

void saveSettings(const Settings& settings)
{
    QSettings store;
    store.setValue(QStringLiteral("cad/fillet/radius"), settings.radius);
    store.setValue(QStringLiteral("cad/fillet/trim"), settings.trim);
    store.setValue(QStringLiteral("cad/chamfer/distance1"), settings.distance1);
    store.setValue(QStringLiteral("cad/chamfer/distance2"), settings.distance2);
    store.setValue(QStringLiteral("cad/chamfer/length"), settings.length);
    store.setValue(QStringLiteral("cad/chamfer/angle"), settings.angle);
    store.setValue(QStringLiteral("cad/chamfer/method"), settings.method == ByAngle ? 1 : 0);
}

ModelPick pickModel(const QList<LineData>& lines, const QPointF& point, double tolerance,
                    const std::function<bool(int)>& filter, const QList<int>* candidates)
{
    ModelPick best;
    double bestDistance = tolerance;
    const auto consider = [&](int index) {
        if (index < 0 || index >= lines.size())
            return;
        const LineData& line = lines.at(index);
        if (!line.is_visible || (filter && !filter(index)))
            return;
        Object object = objectFromLine(line);
        if (!object.valid())
            return;
        const SegmentHit hit = nearestSegment(object, point);
        if (hit.index < 0 || !(hit.distance <= bestDistance))
            return;
        bestDistance = hit.distance;
        best.lineIndex = index;
        best.pick = Pick{std::move(object), lineIdentity(line, index), hit.index, point};
    };
    if (candidates) {
        for (const int i : *candidates)
            consider(i);
    } else {
        for (int i = 0; i < lines.size(); ++i)
            consider(i);
    }
    return best;
}

void Command::begin(Operation op)
{
    operation = op;
    settings = loadSettings();
    state = FirstPick;
    returnState = FirstPick;
    valueKind = NoValue;
    questionKind = NoQuestion;
    multiple = false;
    input.clear();
    message.clear();
    hasFirst = false;
    first = Pick{};
    pointPending = false;
    appliedCount = 0;
}

void Command::end()
{
    state = Inactive;
    hasFirst = false;
    first = Pick{};
    input.clear();
    pointPending = false;
}

QString Command::prompt() const
{
    if (state == Inactive)
        return QString();
    QString text = commandName(operation) + QStringLiteral("  ") + question();
    if (!input.isEmpty())
        text += QLatin1Char(' ') + input;
    return text;
}

QString Command::question() const
{
    const bool fillet = operation == Fillet;
    switch (state) {
    case Inactive:
        return QString();
    case FirstPick:
        return fillet ? tr("Designe el primer objeto o [Deshacer/Polilínea/RAdio/Recortar/múLtiple]:")
                      : tr("Designe la primera línea o [desHacer/Polilínea/Distancia/ángUlo/Recortar/Método/múLtiple]:");
    case SecondPick:
        return fillet ? tr("Designe el segundo objeto o use la tecla Mayús para aplicar esquina o [Radio]:")
                      : tr("Designe la segunda línea o use la tecla Mayús para aplicar esquina o [Distancia/ángUlo/Método]:");
    case PolylinePick:
        return fillet ? tr("Designe una polilínea 2D o [Radio]:")
                      : tr("Seleccione una polilínea 2D o [Distancia/ángUlo/Método]:");
    case ValueEntry:
        if (pointPending)
            return tr("Precise segundo punto:");
        switch (valueKind) {
        case FilletRadius:
            return tr("Precise radio de empalme <%1>:").arg(fixed4(settings.radius));
        case FirstDistance:
            return tr("Precise primera distancia de chaflán <%1>:").arg(fixed4(settings.distance1));
        case SecondDistance:
            return tr("Precise segunda distancia de chaflán <%1>:").arg(fixed4(settings.distance2));
        case ChamferLength:
            return tr("Precise la longitud de chaflán en la primera línea <%1>:").arg(fixed4(settings.length));
        case ChamferAngle:
            return tr("Precise el ángulo de chaflán a partir de la primera línea <%1>:").arg(fixed4(settings.angle));
        default:
            return QString();
        }
    case OptionQuestion:
        if (questionKind == TrimQuestion) {
            return tr("Indique la opción de modo Recortar [Recortar/Desactivar recortar] <%1>:")
                .arg(settings.trim ? tr("Recortar") : tr("Desactivar recortar"));
        }
        return tr("Indique el método de recorte [Distancia/ángUlo] <%1>:")
            .arg(settings.method == ByAngle ? tr("ángUlo") : tr("Distancia"));
    }
    return QString();
}

QList<Command::MenuOption> Command::menuOptions() const
{
    const bool fillet = operation == Fillet;
    const auto option = [](const char* label, const char* key) {
        return MenuOption{tr(label), QLatin1String(key)};
    };
    switch (state) {
    case FirstPick:
        if (fillet) {
            return {option("Deshacer", "_undo"), option("Polilínea", "_polyline"), option("Radio", "_radius"),
                    option("Recortar", "_trim"), option("Múltiple", "_multiple")};
        }
        return {option("Deshacer", "_undo"), option("Polilínea", "_polyline"), option("Distancia", "_distance"),
                option("Ángulo", "_angle"), option("Recortar", "_trim"), option("Método", "_method"),
                option("Múltiple", "_multiple")};
    case SecondPick:
    case PolylinePick:
        if (fillet)
            return {option("Radio", "_radius")};
        return {option("Distancia", "_distance"), option("Ángulo", "_angle"), option("Método", "_method")};
    case OptionQuestion:
        if (questionKind == TrimQuestion)
            return {option("Recortar", "_trim"), option("Desactivar recortar", "_notrim")};
        if (!fillet)
            return {option("Distancia", "_distance"), option("Ángulo", "_angle")};
        return {};
    case Inactive:
    case ValueEntry:
        break;
    }
    return {};
}

QString Command::fold(const QString& text)
{
    QString f = text.trimmed().toLower();
    f.replace(QChar(0x00E1), QLatin1Char('a'));
    f.replace(QChar(0x00E9), QLatin1Char('e'));
    f.replace(QChar(0x00ED), QLatin1Char('i'));
    f.replace(QChar(0x00F3), QLatin1Char('o'));
    f.replace(QChar(0x00FA), QLatin1Char('u'));
    return f;
}

QString Command::canonical(const QString& text) const
{
    const QString t = fold(text);
    // The internal keys of the context menu mean the same in every stage.
    static const std::pair<const char*, const char*> internal[] = {
        {"_u", "undo"}, {"_undo", "undo"}, {"_p", "polyline"}, {"_polyline", "polyline"},
        {"_r", "radius"}, {"_radius", "radius"}, {"_t", "trim"}, {"_trim", "trim"},
        {"_n", "notrim"}, {"_notrim", "notrim"}, {"_m", "multiple"}, {"_multiple", "multiple"},
        {"_d", "distance"}, {"_distance", "distance"}, {"_a", "angle"}, {"_angle", "angle"},
        {"_e", "method"}, {"_method", "method"},
    };
    for (const auto& [key, word] : internal) {
        if (t == QLatin1String(key))
            return QLatin1String(word);
    }

    if (state == OptionQuestion) {
        if (questionKind == TrimQuestion) {
            if (oneOf(t, {"r", "recortar", "t", "trim"}))
                return QStringLiteral("trim");
            if (oneOf(t, {"d", "desactivar", "desactivar recortar", "n", "no", "notrim"}))
                return QStringLiteral("notrim");
        } else if (questionKind == MethodQuestion) {
            if (oneOf(t, {"d", "distancia", "distance"}))
                return QStringLiteral("distance");
            if (oneOf(t, {"u", "angulo", "a", "angle"}))
                return QStringLiteral("angle");
        }
        return QString();
    }

    if (operation == Chamfer) {
        if (oneOf(t, {"d", "distancia", "distance"}))
            return QStringLiteral("distance");
        if (oneOf(t, {"u", "angulo", "a", "angle"}))
            return QStringLiteral("angle");
        if (oneOf(t, {"m", "metodo", "e", "method"}))
            return QStringLiteral("method");
        if (state == FirstPick) {
            if (oneOf(t, {"h", "deshacer", "undo"}))
                return QStringLiteral("undo");
            if (oneOf(t, {"p", "polilinea", "polyline"}))
                return QStringLiteral("polyline");
            if (oneOf(t, {"r", "recortar", "t", "trim"}))
                return QStringLiteral("trim");
            if (oneOf(t, {"l", "multiple"}))
                return QStringLiteral("multiple");
        }
        return QString();
    }

    if (state == FirstPick) {
        if (oneOf(t, {"d", "deshacer", "u", "undo"}))
            return QStringLiteral("undo");
        if (oneOf(t, {"p", "polilinea", "polyline"}))
            return QStringLiteral("polyline");
        if (oneOf(t, {"ra", "radio", "radius"}))
            return QStringLiteral("radius");
        if (oneOf(t, {"r", "recortar", "t", "trim"}))
            return QStringLiteral("trim");
        if (oneOf(t, {"l", "multiple", "m"}))
            return QStringLiteral("multiple");
        return QString();
    }
    if (oneOf(t, {"r", "ra", "radio", "radius"}))
        return QStringLiteral("radius");
    return QString();
}

Command::Action Command::key(int keyCode, const QString& text)
{
    if (state == Inactive)
        return Ignored;
    if (keyCode == Qt::Key_Escape)
        return Finish;
    if (keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter) {
        if (pointPending && input.trimmed().isEmpty()) {
            message = tr("Se requiere un punto.");
            return Refresh;
        }
        pointPending = false;
        return enter();
    }
    if (keyCode == Qt::Key_Backspace) {
        if (!input.isEmpty())
            input.chop(1);
        return Refresh;
    }
    if (text.isEmpty())
        return Ignored;
    const QChar c = text.at(0);
    if (state == ValueEntry) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-')
            || c == QLatin1Char('.'))
            input += c;
        else if (c == QLatin1Char(','))
            input += QLatin1Char('.');
        else if (c.unicode() > 0x7F && c.category() == QChar::Number_DecimalDigit)
            input += c;
        return Refresh;
    }
    if (c.isLetter() || c.isDigit() || c == QLatin1Char('_') || c == QLatin1Char('.')) {
        input += c;
        return Refresh;
    }
    return Ignored;
}

void Command::askValue(int kind)
{
    if (state != ValueEntry && state != OptionQuestion)
        returnState = state;
    state = ValueEntry;
    valueKind = kind;
    questionKind = NoQuestion;
}

void Command::askQuestion(int kind)
{
    if (state != ValueEntry && state != OptionQuestion)
        returnState = state;
    state = OptionQuestion;
    questionKind = kind;
    valueKind = NoValue;
}

double Command::currentValue(int kind) const
{
    switch (kind) {
    case FilletRadius:
        return settings.radius;
    case FirstDistance:
        return settings.distance1;
    case SecondDistance:
        return settings.distance2;
    case ChamferLength:
        return settings.length;
    case ChamferAngle:
        return settings.angle;
    default:
        return 0.0;
    }
}

void Command::storeValue(double value, bool typed)
{
    switch (valueKind) {
    case FilletRadius:
        settings.radius = value;
        back();
        break;
    case FirstDistance:
        settings.distance1 = value;
        if (typed)
            settings.distance2 = value;
        valueKind = SecondDistance;
        break;
    case SecondDistance:
        settings.distance2 = value;
        back();
        break;
    case ChamferLength:
        settings.length = value;
        valueKind = ChamferAngle;
        break;
    case ChamferAngle:
        settings.angle = value;
        back();
        break;
    default:
        back();
        break;
    }
}

Command::Action Command::enter()
{
    const QString typed = input.trimmed();
    input.clear();

    if (state == OptionQuestion) {
        if (!typed.isEmpty()) {
            const QString word = canonical(typed);
            if (word.isEmpty()) {
                message = tr("Se requiere una opción de palabra clave.");
                return Refresh;
            }
            if (questionKind == TrimQuestion) {
                if (word == QLatin1String("notrim"))
                    settings.trim = false;
                else if (word == QLatin1String("trim"))
                    settings.trim = true;
            } else if (questionKind == MethodQuestion) {
                if (word == QLatin1String("angle"))
                    settings.method = ByAngle;
                else if (word == QLatin1String("distance"))
                    settings.method = ByDistance;
            }
        }
        back();
        return Refresh;
    }

    if (state == ValueEntry) {
        double value = currentValue(valueKind);
        if (!typed.isEmpty()) {
            bool ok = false;
            value = QLocale::c().toDouble(typed, &ok);
            if (!ok || !std::isfinite(value)) {
                message = tr("Requiere un valor numérico.");
                return Refresh;
            }
        }
        if (value < 0.0 && valueKind != ChamferAngle) {
            message = tr("El valor debe ser cero o positivo.");
            return Refresh;
        }
        storeValue(value, !typed.isEmpty());
        return Refresh;
    }

    if (state != FirstPick && state != SecondPick && state != PolylinePick)
        return Ignored;

    if (typed.isEmpty()) {
        if (state == PolylinePick) {
            state = FirstPick;
            return Refresh;
        }
        return Finish;
    }

    const QString word = canonical(typed);
    if (word == QLatin1String("polyline")) {
        state = PolylinePick;
        hasFirst = false;
        first = Pick{};
    } else if (word == QLatin1String("multiple")) {
        multiple = true;
    } else if (word == QLatin1String("undo")) {
        if (appliedCount <= 0) {
            message = tr("No hay nada que deshacer.");
            return Refresh;
        }
        return Undo;
    } else if (word == QLatin1String("trim") && state == FirstPick) {
        askQuestion(TrimQuestion);
    } else if (operation == Chamfer && word == QLatin1String("angle")) {
        settings.method = ByAngle;
        askValue(ChamferLength);
    } else if (operation == Chamfer && word == QLatin1String("distance")) {
        settings.method = ByDistance;
        askValue(FirstDistance);
    } else if (operation == Chamfer && word == QLatin1String("method")) {
        askQuestion(MethodQuestion);
    } else if (operation == Fillet && word == QLatin1String("radius")) {
        askValue(FilletRadius);
    } else {
        message = tr("Se requiere un punto o una opción de palabra clave.");
    }
    return Refresh;
}

Command::Action Command::point(const QPointF& p)
{
    if (state != ValueEntry)
        return Ignored;
    if (!pointPending) {
        firstPoint = p;
        pointPending = true;
        input.clear();
        return Refresh;
    }
    pointPending = false;
    const QPointF d = p - firstPoint;
    double value = 0.0;
    if (valueKind == ChamferAngle) {
        value = std::atan2(d.y(), d.x()) * 180.0 / std::numbers::pi;
        if (value < 0.0)
            value += 360.0;
    } else {
        value = std::hypot(d.x(), d.y());
        if (!(value > 0.0)) {
            message = tr("Se requiere una distancia distinta de cero.");
            return Refresh;
        }
    }
    input = QString::number(value, 'g', 15);
    return enter();
}

void Command::setFirst(const Pick& pick)
{
    first = pick;
    hasFirst = true;
    state = SecondPick;
    input.clear();
}

void Command::clearFirst()
{
    hasFirst = false;
    first = Pick{};
    if (state == SecondPick)
        state = FirstPick;
}

bool Command::applied()
{
    ++appliedCount;
    hasFirst = false;
    first = Pick{};
    input.clear();
    state = multiple ? FirstPick : Inactive;
    return multiple;
}

void Command::back()
{
    state = returnState == SecondPick && !hasFirst ? FirstPick : returnState;
    valueKind = NoValue;
    questionKind = NoQuestion;
    pointPending = false;
    saveSettings(settings);
}

} // namespace Corva::CadFillet
