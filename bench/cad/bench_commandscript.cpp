// Command language: parsing 100,000 typed statements (one statement per script, as the
// command bar sends them, and the same statements chained 64 to a script), and the syntax
// progress recomputed on every keystroke of a statement.
#include "cad/command/commandparser.h"
#include "cad/command/syntaxprogress.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace Corva::CommandScript;

namespace {

// A mix of what surveyors type: lines and polylines with relative and polar points, circles,
// texts, layer changes, selections, zooms and undos. Fixed seed.
QStringList makeStatements(int count)
{
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<int> coord(-50000, 50000);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> vertices(2, 8);
    const auto number = [&] { return QString::number(coord(rng) / 100.0, 'f', 2); };
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString s;
        switch (kind(rng)) {
        case 0:
        case 1:
        case 2: {
            s = QStringLiteral("linea %1,%2").arg(number(), number());
            const int n = vertices(rng);
            for (int v = 1; v < n; ++v)
                s += (v % 2) ? QStringLiteral(" @%1,%2").arg(number(), number())
                             : QStringLiteral(" @%1<%2").arg(coord(rng) & 0xff).arg(coord(rng) % 360);
            if (n > 3 && i % 2)
                s += QStringLiteral(" c capa=VIAS");
            break;
        }
        case 3:
            s = QStringLiteral("circulo %1,%2 r=%3 color=#C0392B").arg(number(), number()).arg(1 + (i % 40));
            break;
        case 4:
            s = QStringLiteral("texto \"MZ %1 LT-%2\" %3,%4 h=2.5").arg(QChar(u'A' + i % 26)).arg(i % 99).arg(number(), number());
            break;
        case 5:
            s = QStringLiteral("rectangulo %1,%2 @20,10").arg(number(), number());
            break;
        case 6:
            s = QStringLiteral("capa activa CAPA_%1").arg(i % 17);
            break;
        case 7:
            s = QStringLiteral("seleccionar lote:LT-%1").arg(i % 300);
            break;
        case 8:
            s = QStringLiteral("arco %1,%2 r=10 a1=0 a2=%3").arg(number(), number()).arg(i % 360);
            break;
        default:
            s = i % 2 ? QStringLiteral("deshacer") : QStringLiteral("zoom todo");
            break;
        }
        out.append(s);
    }
    return out;
}

const QStringList& statements()
{
    static const QStringList list = makeStatements(100000);
    return list;
}

void BM_Parse100kStatements(benchmark::State& state)
{
    const QStringList& list = statements();
    for (auto _ : state) {
        qsizetype operations = 0;
        for (const QString& statement : list) {
            const ParseResult result = parse(statement);
            operations += result.operations.size();
        }
        if (operations != list.size())
            state.SkipWithError("a generated statement failed to parse");
        benchmark::DoNotOptimize(operations);
    }
    state.SetItemsProcessed(state.iterations() * list.size());
}
BENCHMARK(BM_Parse100kStatements)->Unit(benchmark::kMillisecond);

void BM_Parse100kStatementsChained(benchmark::State& state)
{
    const QStringList& list = statements();
    QStringList scripts;
    for (qsizetype i = 0; i < list.size(); i += kMaxStatements)
        scripts.append(list.mid(i, kMaxStatements).join(QStringLiteral("; ")));
    for (auto _ : state) {
        qsizetype operations = 0;
        for (const QString& script : std::as_const(scripts))
            operations += parse(script).operations.size();
        benchmark::DoNotOptimize(operations);
    }
    state.SetItemsProcessed(state.iterations() * list.size());
}
BENCHMARK(BM_Parse100kStatementsChained)->Unit(benchmark::kMillisecond);

// Every prefix of a statement, as the capsule sees it while the user types.
void BM_SyntaxProgressPerKeystroke(benchmark::State& state)
{
    const QString statement = QStringLiteral("polilinea 10,10 @50<30 @20,0 @0,-15 @-20,0 c capa=VIAS");
    for (auto _ : state) {
        qsizetype steps = 0;
        for (qsizetype n = 1; n <= statement.size(); ++n)
            steps += syntaxProgress(statement.left(n)).steps.size();
        benchmark::DoNotOptimize(steps);
    }
    state.SetItemsProcessed(state.iterations() * statement.size());
}
BENCHMARK(BM_SyntaxProgressPerKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
