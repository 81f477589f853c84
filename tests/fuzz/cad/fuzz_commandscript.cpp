// Command scripts are outside input (typed, pasted or sent over the control endpoint): every
// function that reads typed text must answer without crashing, and a successful parse must
// produce only finite coordinates and well-formed operations.
#include "cad/command/commandentry.h"
#include "cad/command/commandcatalog.h"
#include "cad/command/commandlexer.h"
#include "cad/command/commandparser.h"
#include "cad/command/syntaxprogress.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void checkFinite(const QJsonValue& value)
{
    if (value.isDouble() && !std::isfinite(value.toDouble()))
        std::abort();
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            checkFinite(item);
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            checkFinite(it.value());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Corva::CommandScript;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const ParseResult result = parse(text);
    if (result.ok != result.error.isEmpty() || (result.ok && result.operations.isEmpty())
        || (!result.ok && !result.operations.isEmpty()))
        std::abort();
    for (const Operation& operation : result.operations) {
        if (!find(operation.verb) || (operation.kind == u"meta") != operation.live.isEmpty())
            std::abort();
        checkFinite(operation.live);
        (void)operationToJson(operation);
    }

    (void)isScriptLine(text);
    (void)syntaxHint(text);
    const SyntaxProgress progress = syntaxProgress(text);
    if (progress.verb.isEmpty() != progress.steps.isEmpty() && progress.verb.isEmpty())
        std::abort();

    QString error;
    const QPointF previous(1.0, -2.0);
    QPointF point;
    if (parsePoint(text, &previous, &point, &error)
        && (!std::isfinite(point.x()) || !std::isfinite(point.y())))
        std::abort();
    (void)cleanColor(text, &error);
    (void)lotReference(text);

    static const QList<Corva::CommandSuggestion> suggestions = [] {
        QList<Corva::CommandSuggestion> list;
        for (const CommandSpec& spec : catalog()) {
            list.append({spec.verb, spec.description, false});
            for (const QString& alias : spec.aliases)
                list.append({alias, spec.description, alias.size() <= 2});
        }
        return list;
    }();
    for (const int index : Corva::CommandEntry::rankedMatches(suggestions, text.left(64))) {
        if (index < 0 || index >= suggestions.size())
            std::abort();
        (void)Corva::CommandEntry::ghostCompletion(text.left(64), suggestions.at(index).command);
    }
    return 0;
}
