#pragma once

// An ordered chain of small input handlers: each stage looks at a context and either claims the
// event (returns true, the chain ends) or lets it pass to the next stage. The press, move,
// release and key handling of the canvas are such chains; each stage is a free function of a
// plain context, so a table of cases reaches every stage without a widget.

#include <span>

namespace Corva {

template <class Context>
struct InputStage
{
    const char* name;
    bool (*run)(Context&);
};

// Runs the stages in order; returns the index of the stage that claimed the event, or −1.
template <class Context>
int runInputChain(std::span<const InputStage<Context>> stages, Context& context)
{
    for (size_t i = 0; i < stages.size(); ++i)
        if (stages[i].run(context))
            return int(i);
    return -1;
}

} // namespace Corva
