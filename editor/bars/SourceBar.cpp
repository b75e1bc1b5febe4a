#include "editor/bars/SourceBar.h"

#include "engine/processor/KestrovanAudioProcessor.h"

namespace kestrovan
{
SourceBar::SourceBar (KestrovanAudioProcessor& p, const ScopeHistory& history, OfflineRenderer& r)
    : processor (p), scopeHistory (history), renderer (r)
{
    if (! hasPlayer())
        setInterceptsMouseClicks (false, false);
}

bool SourceBar::hasPlayer() const
{
    return processor.filePlayer != nullptr;
}

void SourceBar::tick() {}
} // namespace kestrovan
